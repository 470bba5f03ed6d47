// Exercised by tests/language/compiler/token_stack_test.cpp.
#include "language/compiler/condition_text.h"

#include "core/messages.h"
#include "core/str_functions.h"
#include "language/code/compile_error.h"

cString conditionProgram(const char* condition) {
  if (!condition) condition = "1";
  // Tested before wrapping, so 32767 bytes of the caller's own text still pass; "a" then becomes
  // "if(a);".
  if (strLen(condition) > kMaxConditionLength) compileFail(kMsgConditionTooLong);
  return cString("if(") + condition + ");";
}
