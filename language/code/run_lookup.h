// Finding the code of a named procedure or condition for a run: stored
// compiled code when the application runs precompiled, else the source
// text compiled for the run.
// Exercised by tests/language/executor/run_named_test.cpp.
#pragma once

#include <cstdint>

#include "core/cstring.h"

class cBuffer;
struct cRunContext;

// The compiled code of a named procedure for the context: the stored code
// when there is one of the current version, else the source compiled with
// the compile flags. 1 with the code in code, 1 with an empty code when the
// source is empty (nothing to run), or 0 with the message.
int namedProcedureCode(const char* name, const cRunContext& context, int32_t compileFlags, cBuffer& code);

// Whether a text holds no code at all (only blanks and comments).
bool isBlankCode(const char* text);

// "Conditional '" + name + "' has no expression." in the error state; 0.
int conditionHasNoExpression(const char* name);
