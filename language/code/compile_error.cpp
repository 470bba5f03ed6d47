// Exercised by tests/language/compiler/compiler_test.cpp.
#include "language/code/compile_error.h"

#include "core/error_state.h"
#include "core/messages.h"

void compileFail(const char* message) {
  qoErrorSetMsg(message);
  // The head is joined to the message here, so callers pass the bare text without a prefix of
  // their own.
  qoErrorChangeMsg(cString(kMsgCompileErrorHead) + cString(message));
  throw CompileError{};
}

void compileFail(const cString& message) { compileFail(message.data()); }
