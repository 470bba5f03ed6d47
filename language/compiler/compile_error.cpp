/*
 * Records a compile error's message, then throws CompileError, so callers never continue past it.
 */
#include "language/compiler/compile_error.h"

#include "core/error_state.h"

void compileFail(const char* message) {
  qoErrorSetMsg(message);
  qoErrorChangeMsg(cString("Compile Error: ") + cString(message));
  throw CompileError{};
}

void compileFail(const cString& message) { compileFail(message.data()); }
