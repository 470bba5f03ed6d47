// Exercised by tests/language/executor/executor_test.cpp.
#include "language/code/executor_values.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/date_time.h"
#include "core/str_functions.h"
#include "core/value_type.h"
#include "language/code/instruction_set.h"

namespace {

// Half away from zero of a non-negative value, decided on its writing with
// ten decimals (so 2.4999999999999 rounds as 2.5000000000).
double roundHalfUp(double value) {
  char text[400];
  std::snprintf(text, sizeof text, "%.10f", value);
  char* point = std::strchr(text, '.');
  int firstDecimal = point ? point[1] - '0' : 0;
  if (point) *point = 0;
  double whole = std::strtod(text, nullptr);
  return firstDecimal >= 5 ? whole + 1.0 : whole;
}

// The rounded magnitude, or a negative number when the result is empty.
double roundedMagnitude(double magnitude, int mode, double largest, bool& empty) {
  empty = false;
  if (mode == 1) return std::trunc(magnitude);
  if (mode == 2) {
    double whole = std::trunc(magnitude);
    if (whole < magnitude) {
      if (whole >= largest) empty = true;
      whole += 1.0;
    }
    return whole;
  }
  return roundHalfUp(magnitude);
}

}  // namespace

int32_t realToInt(double value, int mode) {
  if (std::isnan(value) || value == QO_EMPTY_DOUBLE) return QO_EMPTY_INT;
  bool negative = value < 0;
  bool empty = false;
  double rounded = roundedMagnitude(negative ? -value : value, mode, 2147483647.0, empty);
  if (empty || rounded > 2147483647.0) return QO_EMPTY_INT;
  int32_t result = static_cast<int32_t>(rounded);
  return negative ? -result : result;
}

int64_t realToBigInt(double value, int mode) {
  if (std::isnan(value) || value == QO_EMPTY_DOUBLE) return QO_EMPTY_BIGINT;
  bool negative = value < 0;
  bool empty = false;
  constexpr double kTwo63 = 9223372036854775808.0;
  // The largest 8-byte integer is not a double; the largest double below
  // 2^63 stands for it.
  double rounded = roundedMagnitude(negative ? -value : value, mode, std::nextafter(kTwo63, 0.0), empty);
  if (empty || rounded >= kTwo63) return QO_EMPTY_BIGINT;
  int64_t result = static_cast<int64_t>(rounded);
  return negative ? -result : result;
}

int32_t dateToDayNumber(int32_t date) {
  if (date == 0) return 0;
  if (!qoCheckDate(date, false)) return QO_EMPTY_INT;
  int year, month, day;
  dbGetYMD(date, &year, &month, &day);
  return _GetXdayFromYMD(year, month, day);
}

int32_t dayNumberToDate(int32_t days) {
  if (days < 0) return QO_EMPTY_DATE;
  return static_cast<int32_t>(_GetDateFromXday(days));
}

int32_t timeToSeconds(int32_t time) {
  if (time == 0) return 0;
  if (!qoCheckTime(time, false)) return QO_EMPTY_INT;
  int hour, minute, second;
  dbGetHMS(time, &hour, &minute, &second);
  return hour * 3600 + minute * 60 + second;
}

int32_t secondsToTime(int32_t seconds) {
  if (seconds == QO_EMPTY_INT) return QO_EMPTY_TIME;
  constexpr int32_t kDay = 86400;
  int32_t inDay = seconds % kDay;
  if (inDay < 0) inDay += kDay;
  return static_cast<int32_t>(dbToTime(inDay));
}

// A byte below 0x80 always ends a character (alone, or as the trail of
// the lead before it), so the character after it starts a pair run: the
// bytes of 0x80 and above that end the text pair up from there, and an odd
// count of them ends in a lead byte without its trail. Only that run is
// read, not the whole text.
int withoutTrailingLead(const char* text, int length) {
  if (!text || length <= 0) return 0;
  int run = 0;
  while (run < length && static_cast<unsigned char>(text[length - 1 - run]) >= 0x80) ++run;
  return run % 2 ? length - 1 : length;
}

namespace {
void copyCut(char* destination, uint32_t room, const char* text) {
  int length = text ? static_cast<int>(std::strlen(text)) : 0;
  int limit = static_cast<int>(room);
  int kept = length < limit ? length : strCharBoundary(text, length, limit);
  if (kept > 0) std::memcpy(destination, text, static_cast<size_t>(kept));
  std::memset(destination + kept, 0, room - static_cast<uint32_t>(kept));
}
}  // namespace

void storeFixedText(char* destination, uint32_t width, const char* text) { copyCut(destination, width, text); }

void appendFixedText(char* destination, uint32_t width, const char* text) {
  uint32_t existing = static_cast<uint32_t>(strnlen(destination, width));
  if (existing >= width) return;
  copyCut(destination + existing, width - existing, text);
}
