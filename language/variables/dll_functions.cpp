/*
 * Keeps the declarations of user library functions and ties them to loaded code. setNamesText
 * fills a declaration's three names, bindDllFunctions turns the library name into a host path,
 * loads it and looks up the address, and unbindDllFunctions releases it again. Copies of a list
 * carry the bound handles and addresses along, so they depend on the list that did the loading
 * staying bound.
 */
#include "language/variables/dll_functions.h"

#include <cstring>
#include <string>

#include "core/error_state.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/str_functions.h"
#include "platform/files/host_path.h"
#include "platform/text/cp949.h"
#include "services/app_info.h"

cDllFunc::cDllFunc() {}

cDllFunc::cDllFunc(const cDllFunc& other) { *this = other; }

cDllFunc::~cDllFunc() {}

cDllFunc& cDllFunc::operator=(const cDllFunc& other) {
  if (this == &other) return *this;
  alias = other.alias;
  library = other.library;
  function = other.function;
  returnType = other.returnType;
  std::memcpy(argTypes, other.argTypes, sizeof argTypes);
  // Only the handle's value is copied and the library is not loaded again, so one FreeLibrary for
  // the original can leave this handle and address stale.
  module = other.module;
  address = other.address;
  return *this;
}

int cDllFunc::argCount() const {
  // The bound matters when all kDllMaxArgs types are used, since no 0 then ends the array.
  int n = 0;
  while (n < kDllMaxArgs && argTypes[n]) ++n;
  return n;
}

void cDllFunc::setNamesText(const char* joined) {
  cString* parts[] = {&alias, &library, &function};
  const char* p = joined ? joined : "";
  for (int i = 0; i < 3; ++i) {
    // The last part takes all that remains, further ";" included: "a;b;c;d" gives alias "a",
    // library "b" and function "c;d".
    const char* end = i < 2 ? std::strchr(p, ';') : nullptr;
    size_t n = end ? static_cast<size_t>(end - p) : std::strlen(p);
    std::string part(p, n);
    *parts[i] = part.c_str();
    p += n;
    if (*p == ';') ++p;
  }
}

cString cDllFunc::namesText() const { return alias + ";" + library + ";" + function; }

cDllFuncList::cDllFuncList(const cDllFuncList& other) : cBase() { *this = other; }

cDllFuncList& cDllFuncList::operator=(const cDllFuncList& other) {
  // Without this test, removeAll would empty the very list that is about to be copied.
  if (this == &other) return *this;
  removeAll();
  for (int i = 0; i < other.count(); ++i) append(new cDllFunc(*other.item(i)));
  return *this;
}

cDllFunc* cDllFuncList::findByAlias(const char* name, int* index) const {
  // Searching from the end lets a later declaration win over an earlier one with the same alias.
  // When none matches, index is left untouched.
  for (int i = count() - 1; i >= 0; --i) {
    cDllFunc* func = item(i);
    if (strIsEqual(func->alias, name)) {
      if (index) *index = i;
      return func;
    }
  }
  return nullptr;
}

namespace {

bool isAbsolute(const char* path) {
  if (!path || !*path) return false;
  if (path[0] == '/' || path[0] == '\\') return true;
  return isAlpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

// The library's path with drive letters and network prefixes mapped onto
// the host, as the loader expects it (CP949).
std::string hostLibraryName(const char* library) {
  cString path = userLibraryPath(library);
  std::string host;
  // A path that cannot be mapped is passed on as it stands; an empty result tells bindDllFunctions
  // that there is nothing to load.
  if (!path.data() || !qoplat::hostPathLiteral(path, host)) return path.data() ? path.data() : "";
  return qoplat::utf8ToCp949(host);
}

// Whether a relative name stays inside the folder it is taken in: no ".."
// step leads above where the name started.
bool staysInside(const char* relative) {
  // The depth counts folders below the start: "a\..\b" goes 1, 0, 1 and passes, while "a\..\..\b"
  // goes 1, 0, -1 and fails. Empty and "." steps do not count.
  int depth = 0;
  const char* p = relative;
  while (*p) {
    const char* end = p;
    while (*end && *end != '\\' && *end != '/') ++end;  // never a second byte of a Korean character
    size_t n = static_cast<size_t>(end - p);
    if (n == 2 && p[0] == '.' && p[1] == '.') {
      if (--depth < 0) return false;
    } else if (n && !(n == 1 && p[0] == '.')) {
      ++depth;
    }
    p = *end ? end + 1 : end;
  }
  return true;
}

}  // namespace

cString userLibraryPath(const char* library) {
  if (isAbsolute(library)) return cString(library);
  if (!library || !staysInside(library)) return cString();
  // The two are joined without a separator, so the application folder must already end in one.
  return cString(qoApp()->appDir()) + library;
}

int bindDllFunctions(cDllFuncList* list) {
  if (!list) return 1;
  // A failure leaves the declarations before it bound; they are not rolled back here.
  for (int i = 0; i < list->count(); ++i) {
    cDllFunc* func = list->item(i);
    std::string host = hostLibraryName(func->library);
    if (host.empty()) {
      // No name, or a relative one that climbs out of the application folder.
      qoErrorSetMsg(kMsgCannotLoadLibrary);
      qoErrorSetFile(func->library);
      return 0;
    }
    func->module = qoLoadLibrary(host.c_str());
    if (!func->module) return 0;
    func->address = qoGetProcAddress(func->module, func->function);
    if (!func->address) {
      FreeLibrary(func->module);
      // Cleared so that a later unbindDllFunctions does not free the same library a second time.
      func->module = nullptr;
      return 0;
    }
  }
  return 1;
}

void unbindDllFunctions(cDllFuncList* list) {
  if (!list) return;
  for (int i = 0; i < list->count(); ++i) {
    cDllFunc* func = list->item(i);
    if (func->module) FreeLibrary(func->module);
    // Clearing both keeps a second call from freeing the library again.
    func->module = nullptr;
    func->address = nullptr;
  }
}
