/*
 * Finds resources in the table a module returns from its exported qoResources function, and copies
 * strings out of it. A request goes from the module handle to the table, then through its entries
 * one by one until type and name agree. The bytes handed out point into the module's own table and
 * are not copied, so they must not be used after the module is unloaded. LoadStringA is built on
 * the same search and copies its result into the caller's buffer.
 */
#include "platform/system/resources.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/system/last_error.h"
#include "platform/system/modules.h"
#include "platform/text/charcase.h"

namespace {

// The look-up in the program also sees the libraries it loaded: the
// program's own table is the one defined in its own file.
bool definedByProgram(void* symbol) {
  Dl_info where{};
  if (!dladdr(symbol, &where) || !where.dli_fname) return false;
  // Both paths are resolved first, so a symbolic link or a relative spelling does not make the
  // same file look different.
  char* found = realpath(where.dli_fname, nullptr);
  char* program = realpath("/proc/self/exe", nullptr);
  bool same = found && program && std::strcmp(found, program) == 0;
  std::free(found);
  std::free(program);
  return same;
}

const QoResourceTable* tableOf(HINSTANCE module) {
  if (!module) module = GetModuleHandleA(nullptr);
  DWORD saved = GetLastError();
  auto resources = reinterpret_cast<QoResourcesFunction>(reinterpret_cast<void*>(GetProcAddress(module, "qoResources")));
  // A module without the function makes GetProcAddress set an error; the earlier code is put back
  // and findResource reports its own.
  SetLastError(saved);
  if (!resources) return nullptr;
  if (module == GetModuleHandleA(nullptr) && !definedByProgram(reinterpret_cast<void*>(resources))) return nullptr;
  const QoResourceTable* table = resources();
  // Only layout version 1 is understood. A table with another version counts as no table, so its
  // entries are not read.
  return table && table->version == 1 ? table : nullptr;
}

bool sameName(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (qoplat::asciiUpper(static_cast<unsigned char>(*a)) != qoplat::asciiUpper(static_cast<unsigned char>(*b)))
      return false;
  // The loop stops at the end of the shorter name, so both must have ended: "ABC" against "ABCD"
  // compares the NUL with 'D' and fails.
  return *a == *b;
}

// "#123" names resource number 123, as in Windows.
bool numberOfName(LPCSTR name, unsigned* number) {
  // This test must precede any look at name[0], since a small number passed as a pointer is not a
  // readable address.
  if (IS_INTRESOURCE(name)) {
    *number = static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(name));
    return true;
  }
  if (name[0] != '#' || !name[1]) return false;
  char* end = nullptr;
  unsigned long v = std::strtoul(name + 1, &end, 10);
  // "#123" gives 123, while "#12x" and "#70000" are no numbers and are searched for as ordinary
  // text names.
  if (*end || v > 0xFFFF) return false;
  *number = static_cast<unsigned>(v);
  return true;
}

}  // namespace

namespace qoplat {

bool findResource(HINSTANCE module, LPCSTR type, LPCSTR name, ResourceBytes* out) {
  // A null name would otherwise pass as resource number 0.
  if (!name || !IS_INTRESOURCE(type)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  const QoResourceTable* table = tableOf(module);
  if (!table) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return false;
  }
  unsigned typeNumber = static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(type));
  unsigned number = 0;
  bool byNumber = numberOfName(name, &number);
  bool typeSeen = false;
  for (unsigned i = 0; i < table->count; ++i) {
    const QoResourceEntry& e = table->entries[i];
    if (e.type != typeNumber) continue;
    typeSeen = true;
    if (byNumber ? (!e.name && e.number == number) : (e.name && sameName(e.name, name))) {
      out->data = e.data;
      out->size = e.size;
      return true;
    }
  }
  SetLastError(typeSeen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
  return false;
}

}  // namespace qoplat

extern "C" {

int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
  if (!buffer || size <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  buffer[0] = '\0';
  qoplat::ResourceBytes bytes;
  // MAKEINTRESOURCEA keeps only 16 bits, so without the range test id 65537 would fetch string 1.
  if (id > 0xFFFF || !qoplat::findResource(instance, RT_STRING, MAKEINTRESOURCEA(id), &bytes)) return 0;
  size_t length = strnlen(reinterpret_cast<const char*>(bytes.data), bytes.size);
  if (length > static_cast<size_t>(size - 1)) {
    // With size 6 and a longer text of double-byte characters, length becomes 5. The walk goes 2,
    // 4, 6, passing 5, so the last byte is half a character and length drops to 4.
    length = static_cast<size_t>(size - 1);
    // Never half a double-byte character.
    size_t i = 0;
    while (i < length) i += bytes.data[i] >= 0x81 ? 2 : 1;
    if (i > length) length -= 1;
  }
  std::memcpy(buffer, bytes.data, length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}
}
