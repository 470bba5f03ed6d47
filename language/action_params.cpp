/*
 * Cuts a parameter text at its separators and keeps each piece both as text and as a decimal
 * number.
 */
#include "language/action_params.h"

#include <cstdlib>

#include "core/token.h"

cActionParams::cActionParams(const char* param, const char* separators) {
  cToken cutter(param, separators);
  for (char* piece = cutter.next(); piece; piece = cutter.next()) {
    tokens_.emplace_back(piece);
    numbers_.push_back(actionNumber(piece));
  }
}

const cString& cActionParams::text(int index) const {
  static const cString empty;
  return has(index) ? tokens_[static_cast<size_t>(index)] : empty;
}

// Text without leading digits gives 0, as null does.
long actionNumber(const char* text) {
  if (!text) return 0;
  return std::strtol(text, nullptr, 10);
}
