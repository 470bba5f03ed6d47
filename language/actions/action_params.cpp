// Exercised by tests/language/actions/action_test.cpp.
#include "language/actions/action_params.h"

#include <cstdlib>

#include "core/token.h"

// Cuts a parameter text into its tokens and reads a number from each in the same pass, so the two
// lists keep equal length and one index check serves both.
cActionParams::cActionParams(const char* param, const char* separators) {
  cToken cutter(param, separators);
  for (char* piece = cutter.next(); piece; piece = cutter.next()) {
    tokens_.emplace_back(piece);
    numbers_.push_back(actionNumber(piece));
  }
}

const cString& cActionParams::absent() {
  static const cString empty;
  return empty;
}

long actionNumber(const char* text) {
  if (!text) return 0;
  return std::strtol(text, nullptr, 10);
}
