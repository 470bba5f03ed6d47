// The calculator's arithmetic: an expression of numbers, brackets, the four
// operations, powers ("^" or "@", as binding as "*" and "/", all of one
// line to the left), a percent sign after a number, and the prefixes "+",
// "-", the root sign, SIN, COS, TAN and LOG (natural), one before each
// number or bracket. Parsing stops at the first token the grammar cannot go
// on with; the rest is ignored.
#pragma once

#include <string>

struct CalcOutcome {
  bool ok = false;
  double value = 0;
  const char* message = nullptr;  // what was refused, when not ok
};

CalcOutcome calcEvaluate(const char* text);

// A value as the edit line shows it: 15 significant digits.
std::string calcValueText(double value);
// The memory register's display: "0", the value with its thousands
// grouped when it has neither a decimal point nor an exponent, or the
// too-large message.
std::string calcMemoryText(double value);
