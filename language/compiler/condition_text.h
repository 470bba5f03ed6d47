// A condition is compiled as the program "if(" + condition + ");". Its text
// is held to 32767 bytes; a longer one is a compile error, so that no fixed
// buffer of a condition is ever overrun.
#pragma once

#include "core/cstring.h"

constexpr int kMaxConditionLength = 32767;
// Bytes that the wrapping puts before the condition's own text.
constexpr int kConditionPrefixLength = 3;

// The program text of a condition (a null text stands for "1"). A text
// longer than 32767 bytes is the compile error "조건식이 너무 깁니다.".
cString conditionProgram(const char* condition);
