// Dates inside the calendar: day numbers counted from 1 January of year 1
// of the proleptic Gregorian calendar (day 0), and the packed date the
// calendar trades with its host (year << 16 | month << 8 | day).
#pragma once

#include <cstdint>

namespace qocal {

typedef uint32_t CALDATE;

constexpr CALDATE packDate(int year, int month, int day) {
  return static_cast<CALDATE>(year) << 16 | static_cast<CALDATE>(month & 0xFF) << 8 | static_cast<CALDATE>(day & 0xFF);
}
constexpr int dateYear(CALDATE date) { return static_cast<int>(date >> 16); }
constexpr int dateMonth(CALDATE date) { return static_cast<int>((date >> 8) & 0xFF); }
constexpr int dateDay(CALDATE date) { return static_cast<int>(date & 0xFF); }

bool isLeapYear(int year);
// The days of a month (1-12) of a year.
int monthLength(int year, int month);

// A month of 0 or less, or above 12, moves into the previous or next years;
// a day beyond the month's length (or 0 and below) carries into the
// following (or preceding) months. Year, month and day all 0 give day 0.
long dayNumber(int year, int month, int day);
long dayNumber(CALDATE date);
// The date of a day number; day 0 gives the packed date 0.
CALDATE dateOf(long day);
void splitDay(long day, int* year, int* month, int* dayOfMonth);

// The column of a day in a week starting on Sunday (0) to Saturday (6).
inline int weekColumn(long day) {
  long c = (day + 1) % 7;
  return static_cast<int>(c < 0 ? c + 7 : c);
}

}  // namespace qocal
