// The table of built-in function handlers that CALL reaches by number
// (0-510). Every entry starts as a handler that raises the run-time error
// "Built-in function '<name>' is not built."; the built-in families
// install their handlers with setBuiltinHandler as they are built.
#pragma once

#include <cstdint>

#include "language/vocabulary/vocabulary_tables.h"

class cExecutor;

// One call: the arguments are the 32-bit words the code pushed, the first
// argument first; an 8-byte argument takes two words, low word first.
struct BuiltinCall {
  cExecutor* executor;
  int32_t number;
  const uint32_t* args;
  int32_t count;
  int32_t resultType;
};

// The result by the call's result type: real for 3, wide for 7 and 8,
// word for every other type.
struct BuiltinResult {
  uint32_t word = 0;
  uint64_t wide = 0;
  double real = 0.0;
};

using BuiltinHandler = void (*)(const BuiltinCall& call, BuiltinResult& result);

// The handler of a number, or null outside 0-510.
BuiltinHandler builtinHandler(int32_t number);
// Whether a handler other than the "not built" one serves the number.
bool builtinIsBuilt(int32_t number);
// Installs a handler (null puts back the "not built" handler); numbers
// outside 0-510 are ignored.
void setBuiltinHandler(int32_t number, BuiltinHandler handler);

// A built-in of two reals to a real, called with the values where the
// decoded loop holds them instead of through the argument words: what the
// handler of its number does on the same values. Installed after the
// handler; installing a handler for the number takes it away.
using RealBuiltin = double (*)(cExecutor& executor, double a, double b);
// The function of a number, or null.
RealBuiltin realBuiltin(int32_t number);
bool hasRealBuiltin(int32_t number);
void setRealBuiltin(int32_t number, RealBuiltin function);
