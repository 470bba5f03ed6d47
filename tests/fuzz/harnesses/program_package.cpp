// The program file and its package: the input read as a plain program
// file (every stored version, its lists), then written as a package file
// as it is, and once more scrambled, and read back through the package
// reader with its logo.
#include <string>

#include "app/program.h"
#include "app/program_package.h"
#include "core/alias_list.h"
#include "core/file_list.h"
#include "core/image.h"
#include "language/variables/dll_functions.h"
#include "language/variables/variables.h"
#include "tests/fuzz/harnesses/harnesses.h"
#include "tests/fuzz/support/fuzz_support.h"

namespace {

void readPackage(const std::string& application) {
  cProgram program;
  cVarList variables;
  cDllFuncList functions;
  cAliasList aliases;
  cImage logo;
  if (readProgramPackage(application.c_str(), &program, &variables, &functions, &aliases, &logo) && logo.dib())
    (void)logo.width();
}

}  // namespace

int fuzzProgramPackage(const uint8_t* data, size_t size) {
  fuzz::resetProcess();
  cProgram program;
  cVarList variables;
  cDllFuncList functions;
  cAliasList aliases;
  cFileList files;
  size_t used = 0;
  program.readBytes(data, size, &used, &variables, functions, aliases, files, 20261215102000LL);

  std::string application = fuzz::pathOf("app");
  std::string package = application + ".qopi";
  if (!fuzz::writeFile(package, fuzz::Part{data, size})) return 0;
  readPackage(application);
  if (encodeFile(package.c_str())) readPackage(application);
  return 0;
}
