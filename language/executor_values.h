// The value rules of the interpreter's instructions, free of machine
// state: empty-value arithmetic with wrap-around, real-to-integer rounding,
// date and time conversions, and the text store and append rules of
// fixed-width destinations.
#pragma once

#include <cstdint>

// 4-byte and 8-byte integer arithmetic (opcodes PLUS..MOD and their 8-byte
// forms): an empty operand gives empty, division and modulo by 0 give empty,
// division truncates toward 0, overflow wraps.
int32_t intArithmetic(int32_t opcode, int32_t d, int32_t s);
int64_t bigArithmetic(int32_t opcode, int64_t d, int64_t s);
double realArithmetic(int32_t opcode, double d, double s);

// Comparisons: the index 0..5 of EQ LS GR LE GE NE.
bool compareResult(int index, int order);
// strcmp-like order of two values.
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
