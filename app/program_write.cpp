// Writing a program file in the current version, and the logo that
// follows it in a package.
// Exercised by tests/app/program_file_test.cpp.
#include <cstring>
#include <vector>

#include "app/program.h"
#include "core/alias_list.h"
#include "core/file_list.h"
#include "core/files.h"
#include "core/image.h"
#include "core/little_endian.h"
#include "language/variables/dll_functions.h"
#include "language/variables/variables.h"

namespace {

// The bytes of a program file, gathered before they are written.
class ProgramBytes {
 public:
  void i16(int16_t v) {
    unsigned char b[2];
    qole::putI16(b, v);
    raw(b, 2);
  }
  void i32(int32_t v) {
    unsigned char b[4];
    qole::putI32(b, v);
    raw(b, 4);
  }
  // A four-byte length and then the bytes, with no terminator, so "abc" takes seven bytes. A null
  // pointer is written like an empty text: the length 0 alone.
  void text(const char* t) {
    int32_t n = t ? static_cast<int32_t>(std::strlen(t)) : 0;
    i32(n);
    raw(t, static_cast<size_t>(n));
  }
  void raw(const void* p, size_t n) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    bytes.insert(bytes.end(), b, b + n);
  }
  std::vector<unsigned char> bytes;
};

// The counter is added to, not set, and only after the write succeeded.
int writeAll(HFILE file, const ProgramBytes& out, long* written) {
  if (!out.bytes.empty() && !qoWrite(file, out.bytes.data(), static_cast<DWORD>(out.bytes.size()))) return 0;
  if (written) *written += static_cast<long>(out.bytes.size());
  return 1;
}

}  // namespace

int cProgram::save(HFILE file, cVarList* variables, cDllFuncList& functions, cAliasList& aliases, cFileList& files,
                   long* written) {
  // Has to come before the gathering, since projectStamp is one of the texts written below.
  setProjectStamp(0);
  if (written) *written = 0;
  ProgramBytes out;
  // The bytes not named are zero: three letters, the version in bytes 3 and 4, then eleven zero
  // bytes.
  unsigned char header[16] = {'Q', 'O', 'P'};
  qole::putI16(header + 3, kProgramVersion);
  out.raw(header, sizeof header);
  // Nothing in the file names a field, so the order here and below is the format and a reader must
  // follow it exactly.
  for (const cString* t : {&fileName1, &helpFile, &fileName2, &fileName3, &title, &projectStamp, &text1,
                           &startDocument, &fileName4, &text2, &text3})
    out.text(*t);
  out.i32(number1);
  out.i32(round);
  out.i32(flags);
  out.text(defaultFontFace);
  out.i32(defaultFontSize);

  int varCount = variables ? variables->count() : 0;
  out.i32(varCount);
  for (int i = 0; i < varCount; ++i) {
    const cVar* var = variables->get(i);
    out.text(var->name());
    out.i16(static_cast<int16_t>(var->type()));
    out.i16(static_cast<int16_t>(var->format()));
    out.i16(static_cast<int16_t>(var->decimal()));
    out.text(var->remark());
  }
  out.i32(functions.count());
  for (int i = 0; i < functions.count(); ++i) {
    const cDllFunc* func = functions.item(i);
    out.text(func->namesText());
    out.i16(static_cast<int16_t>(func->returnType));
    // Unlike the lists, the argument types get no count in front, so a reader must already know
    // how many there are.
    for (uint16_t arg : func->argTypes) out.i16(static_cast<int16_t>(arg));
  }
  out.i32(aliases.count());
  for (int i = 0; i < aliases.count(); ++i) out.text(aliases.alias(i) + ";" + aliases.path(i));
  out.i32(files.count());
  for (int i = 0; i < files.count(); ++i) out.text(files.item(i));
  return writeAll(file, out, written);
}

// A logo that is not named or cannot be loaded is no failure: the size 0 stands in its place. The
// counter is not reset as in save, so one counter passed to both ends up with the total.
int cProgram::saveLogoImage(HFILE file, const char* imageFile, long* written) {
  cImage logo;
  ProgramBytes out;
  if (imageFile && *imageFile && logo.loadFile(imageFile, nullptr) && logo.dib()) {
    out.i32(logo.dataSize());
    out.raw(logo.dib(), static_cast<size_t>(logo.dataSize()));
  } else {
    out.i32(0);
  }
  return writeAll(file, out, written);
}
