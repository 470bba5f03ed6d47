// Functions of an outside library the platform loads when first needed
// (printing, workbooks) instead of linking it into every process.
// Exercised by tests/platform/xls_workbook_test.cpp.
// Exercised by tests/platform/printing_test.cpp.
#pragma once

#include <dlfcn.h>

namespace qoplat {

// Points `into` at the library's function of that name; false when the
// library has none.
template <typename F>
bool resolveFunction(void* library, const char* name, F& into) {
  into = reinterpret_cast<F>(dlsym(library, name));
  return into != nullptr;
}

}  // namespace qoplat
