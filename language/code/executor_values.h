// The value rules of the interpreter's instructions, free of machine
// state: empty-value arithmetic with wrap-around, real-to-integer rounding,
// date and time conversions, and the text store and append rules of
// fixed-width destinations.
#pragma once

#include <cmath>
#include <cstdint>

#include "core/value_type.h"
#include "language/code/instruction_set.h"

// Integer arithmetic by the operation's index 0..4 (+ - * / %): an empty
// operand gives empty, division and modulo by 0 give empty, division
// truncates toward 0, overflow wraps. Inline: the instruction loop runs it
// for every arithmetic instruction.
template <typename T, typename U>
inline T integerArithmetic(int32_t op, T d, T s, T empty) {
  if (d == empty || s == empty) return empty;
  // Wrap-around through the unsigned type: no signed overflow.
  U ud = static_cast<U>(d), us = static_cast<U>(s);
  switch (op) {
    case 0: return static_cast<T>(ud + us);
    case 1: return static_cast<T>(ud - us);
    case 2: return static_cast<T>(ud * us);
    case 3:
      if (s == 0) return empty;
      if (s == -1) return static_cast<T>(U{0} - ud);  // the lowest value / -1 wraps
      return d / s;
    default:
      if (s == 0) return empty;
      if (s == -1) return 0;
      return d % s;
  }
}

// 4-byte and 8-byte integer arithmetic (opcodes PLUS..MOD and their 8-byte
// forms).
inline int32_t intArithmetic(int32_t opcode, int32_t d, int32_t s) {
  return integerArithmetic<int32_t, uint32_t>(opcode - Op::PLUS, d, s, QO_EMPTY_INT);
}
inline int64_t bigArithmetic(int32_t opcode, int64_t d, int64_t s) {
  return integerArithmetic<int64_t, uint64_t>(opcode - Op::BIGPLUS, d, s, QO_EMPTY_BIGINT);
}
// Minus infinity in either operand, or a division by 0.0, gives minus
// infinity.
inline double realArithmetic(int32_t opcode, double d, double s) {
  if (d == QO_EMPTY_DOUBLE || s == QO_EMPTY_DOUBLE) return QO_EMPTY_DOUBLE;
  switch (opcode - Op::DPLUS) {
    case 0: return d + s;
    case 1: return d - s;
    case 2: return d * s;
    case 3: return s == 0.0 ? QO_EMPTY_DOUBLE : d / s;
    default: return s == 0.0 ? QO_EMPTY_DOUBLE : std::fmod(d, s);
  }
}

// Comparisons: the index 0..5 of EQ LS GR LE GE NE, on an order below,
// at or above 0. Each comparison is the set of orders it holds for (bit 0
// less, 1 equal, 2 greater): no branch on the index.
inline bool compareResult(int index, int order) {
  static constexpr uint8_t kHolds[6] = {0b010, 0b001, 0b100, 0b011, 0b110, 0b101};
  int bit = (order > 0) - (order < 0) + 1;
  return (kHolds[index] >> bit) & 1;
}
// strcmp-like order of two values (0 when unordered).
template <typename T>
int orderOf(T a, T b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}

// Real to integer by rounding mode (1 truncate, 2 away from zero, other:
// half away from zero on the value written with ten decimals).
int32_t realToInt(double value, int mode);
int64_t realToBigInt(double value, int mode);

int32_t dateToDayNumber(int32_t date);
int32_t dayNumberToDate(int32_t days);
int32_t timeToSeconds(int32_t time);
// Wraps within the day, negative numbers included.
int32_t secondsToTime(int32_t seconds);

// Stores text into a fixed-width destination: at most width bytes, never
// ending inside a two-byte character, zero bytes after it.
void storeFixedText(char* destination, uint32_t width, const char* text);
// Appends text after the destination's own text (up to its first zero
// byte, at most width), by the same rule.
void appendFixedText(char* destination, uint32_t width, const char* text);
// The length of text without a trailing lead byte that has lost its trail.
int withoutTrailingLead(const char* text, int length);
