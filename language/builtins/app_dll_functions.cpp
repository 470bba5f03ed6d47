// The application's user-library functions, which the application-
// information object hands out: the language keeps the list that every
// compilation and executor reads, so the members that fill it are defined
// here.
// Exercised by tests/services/app_info_test.cpp.
#include "language/variables/dll_functions.h"
#include "language/compiler/compiler.h"
#include "services/app_info.h"

namespace {

cDllFuncList& heldFunctions() {
  static cDllFuncList list;
  return list;
}

}  // namespace

void cAppInfo::setDllFunc(const cDllFuncList& functions) {
  heldFunctions() = functions;
  setApplicationDllFunctions(&heldFunctions());
}

void cAppInfo::setDllFunc() {
  heldFunctions().removeAll();
  setApplicationDllFunctions(&heldFunctions());
}

const cDllFuncList& cAppInfo::dllFunc() const {
  const cDllFuncList* functions = applicationDllFunctions();
  return functions ? *functions : heldFunctions();
}
