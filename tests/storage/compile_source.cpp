/*
 * Has runCompile fill a local buffer, then returns that buffer by value.
 */
#include "compile_source.h"

#include "language/compiler.h"

cBuffer compileSource(const char* source, cTable* table, int flags) {
  cBuffer code;
  runCompile(&code, source, table, nullptr, 0, flags, nullptr);
  return code;
}
