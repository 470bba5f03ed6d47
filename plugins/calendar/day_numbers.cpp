/*
 * Converts dates to and from a running count of days in which 1 January of year 1 is day 0. The
 * count adds up the days of the years and months before the date, and splitDay inverts this. Day 0
 * doubles as the empty date: 0/0/0 gives 0, and dateOf gives 0 back for it.
 */
#include "plugins/calendar/day_numbers.h"

namespace qocal {

namespace {

// Floor division, so that the years before year 1 count as the rule says.
long floorDiv(long a, long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Days from 1 January of year 1 to 1 January of the year.
long daysBeforeYear(long year) {
  long y = year - 1;
  // For 2001, y is 2000 and this gives 730000 + 500 - 20 + 5 = 730485.
  return 365 * y + floorDiv(y, 4) - floorDiv(y, 100) + floorDiv(y, 400);
}

const int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

long daysBeforeMonth(int year, int month) {
  long days = 0;
  for (int m = 1; m < month; ++m) days += monthLength(year, m);
  return days;
}

}  // namespace

bool isLeapYear(int year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }

int monthLength(int year, int month) {
  if (month < 1 || month > 12) return 0;
  return month == 2 && isLeapYear(year) ? 29 : kMonthDays[month - 1];
}

long dayNumber(int year, int month, int day) {
  if (year == 0 && month == 0 && day == 0) return 0;
  long y = year;
  long m = month;
  // Months outside 1 to 12 carry into the year: month 0 of 2024 becomes month 12 of 2023.
  if (m <= 0) {
    long back = (-m) / 12 + 1;
    m += 12 * back;
    y -= back;
  }
  if (m > 12) {
    long ahead = (m - 1) / 12;
    m -= 12 * ahead;
    y += ahead;
  }
  return daysBeforeYear(y) + daysBeforeMonth(static_cast<int>(y), static_cast<int>(m)) + day - 1;
}

long dayNumber(CALDATE date) { return dayNumber(dateYear(date), dateMonth(date), dateDay(date)); }

void splitDay(long day, int* year, int* month, int* dayOfMonth) {
  // Whole 400-year cycles of 146097 days first, then the year inside.
  long cycles = floorDiv(day, 146097);
  long rest = day - cycles * 146097;
  // This estimate can be a year too high: the last day of the first cycle has rest 146096, which
  // gives 400 and so year 401, and the loops bring it back to 400.
  long y = 1 + cycles * 400 + rest / 365;
  while (daysBeforeYear(y) > day) --y;
  while (daysBeforeYear(y + 1) <= day) ++y;
  long inYear = day - daysBeforeYear(y);
  int m = 1;
  while (m < 12 && inYear >= monthLength(static_cast<int>(y), m)) inYear -= monthLength(static_cast<int>(y), m++);
  *year = static_cast<int>(y);
  *month = m;
  *dayOfMonth = static_cast<int>(inYear) + 1;
}

CALDATE dateOf(long day) {
  if (day == 0) return 0;
  int y = 0, m = 0, d = 0;
  splitDay(day, &y, &m, &d);
  return packDate(y, m, d);
}

}  // namespace qocal
