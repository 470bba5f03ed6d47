// Exercised by tests/language/builtins/builtin_dates_test.cpp.
#include "language/executor/place_digits.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/value_type.h"

namespace {

// The magnitude's digits with the decimal point taken out, and where the
// point stood.
struct Digits {
  bool negative = false;
  std::string digits;
  long integerDigits = 0;

  explicit Digits(double value) {
    // The longest finite double needs 309 integer digits, a sign, the point, ten decimals and the
    // ending zero, 322 bytes in all, so the text is never cut.
    char text[400];
    std::snprintf(text, sizeof text, "%.10f", value);
    const char* p = text;
    if (*p == '-') {
      negative = true;
      ++p;
    }
    for (; *p; ++p) {
      if (*p == '.')
        integerDigits = static_cast<long>(digits.size());
      else
        digits += *p;
    }
  }
  // The index of a place's digit; negative left of the leading digit.
  long indexOf(int place) const { return place >= 1 ? integerDigits - place : integerDigits - place - 1; }
  // A negative index clears the whole number, since the place lies left of its leading digit.
  void clearFrom(long index) {
    for (size_t i = static_cast<size_t>(index < 0 ? 0 : index); i < digits.size(); ++i) digits[i] = '0';
  }
  bool anyFrom(long index) const {
    for (size_t i = static_cast<size_t>(index < 0 ? 0 : index); i < digits.size(); ++i)
      if (digits[i] != '0') return true;
    return false;
  }
  // Adds one unit at the digit of an index, carrying leftwards; an index
  // left of the leading digit grows the number to reach it.
  void addUnitAt(long index) {
    // With 7 raised at place 3 the index is -3: three zeros go in front, integerDigits becomes 4,
    // and the unit lands on the thousands, giving 1000.
    while (index < 0) {
      digits.insert(digits.begin(), '0');
      ++integerDigits;
      ++index;
    }
    for (long i = index; i >= 0; --i) {
      char& d = digits[static_cast<size_t>(i)];
      if (d != '9') {
        ++d;
        return;
      }
      d = '0';
    }
    // The carry ran past the leading digit: 99 becomes 00 and then 100, so the point moves one
    // digit right.
    digits.insert(digits.begin(), '1');
    ++integerDigits;
  }
  double value() const {
    std::string text = digits.substr(0, static_cast<size_t>(integerDigits)) + "." +
                       digits.substr(static_cast<size_t>(integerDigits));
    double magnitude = std::strtod(text.c_str(), nullptr);
    // A negative value rounded to nothing, such as -0.4, comes back as plain 0 and not as -0.
    return negative && magnitude != 0 ? -magnitude : magnitude;
  }
};

// Stopping at -9 keeps the index inside the ten decimals written, so a digit can be read there
// without an upper check.
int clampPlace(int place, int zeroMeans) {
  if (place == 0) return zeroMeans;
  return place < -9 ? -9 : place;
}

}  // namespace

double roundAtPlace(double value, int place, PlaceRounding how) {
  if (value == QO_EMPTY_DOUBLE) return QO_EMPTY_DOUBLE;
  // Infinities and NaN print as letters, which the digit arithmetic cannot handle.
  if (!std::isfinite(value)) return value;
  Digits d(value);
  long index = d.indexOf(clampPlace(place, -1));
  bool raise = false;
  switch (how) {
    case PlaceRounding::kHalfAwayFromZero:
      raise = index >= 0 && d.digits[static_cast<size_t>(index)] >= '5';
      break;
    case PlaceRounding::kUp:
      // Clearing digits moves a negative value up already, so only a positive one needs the extra
      // unit: 2.3 gives 3, -2.3 gives -2. kDown mirrors this.
      raise = !d.negative && d.anyFrom(index);
      break;
    case PlaceRounding::kDown:
      raise = d.negative && d.anyFrom(index);
      break;
  }
  d.clearFrom(index);
  // The digit at the place is itself cleared and the unit goes to its left neighbour: 2.5 at place
  // -1 gives 3, 7 at place 1 gives 10.
  if (raise) d.addUnitAt(index - 1);
  return d.value();
}

int digitAtPlace(double value, int place) {
  if (value == QO_EMPTY_DOUBLE) return QO_EMPTY_INT;
  if (!std::isfinite(value)) return 0;
  Digits d(value);
  long index = d.indexOf(clampPlace(place, 1));
  return index >= 0 && index < static_cast<long>(d.digits.size()) ? d.digits[static_cast<size_t>(index)] - '0' : 0;
}
