/*
 * Turns a condition into a one-statement program, if(condition);, with a missing condition read as
 * 1.
 */
#include "language/condition_text.h"

#include "core/str_functions.h"
#include "language/compile_error.h"

cString conditionProgram(const char* condition) {
  if (!condition) condition = "1";
  if (strLen(condition) > kMaxConditionLength) compileFail("조건식이 너무 깁니다.");
  return cString("if(") + condition + ");";
}
