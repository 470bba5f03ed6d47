// Day numbers, second numbers and the validation of dates and times.
// Exercised by tests/core/date_time_test.cpp.
#include <climits>
#include <cstdio>

#include "core/date_time.h"
#include "core/error_state.h"
#include "core/messages.h"

namespace {

// February has its length in a common year; qoDaysInMonth answers for leap years before it reads
// the table.
const int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Day number of the first day of year y (year 1 is day 0), with the
// divisions of the calendar rule truncating as C does.
int64_t firstDayOfYear(int64_t year) {
  // Only the years already finished count: year 5 starts after 4 * 365 + 1 = 1461 days.
  int64_t y = year - 1;
  return y * 365 + y / 4 + y / 400 - y / 100;
}

int64_t floorMod(int64_t a, int64_t b) {
  int64_t r = a % b;
  return r < 0 ? r + b : r;
}

// The largest year whose dates still fit a 32-bit YYYYMMDD number.
const int64_t kLastYear = INT_MAX / 10000;

}  // namespace

bool qoIsLeapYear(int64_t year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }

int qoDaysInMonth(int64_t year, int64_t month) {
  if (month < 1 || month > 12) return 0;
  if (month == 2 && qoIsLeapYear(year)) return 29;
  return kMonthDays[month - 1];
}

extern "C" {

int _GetXdayFromYMD(int year, int month, int day) {
  if (year == INT_MIN || month == INT_MIN || day == INT_MIN) return INT_MIN;
  if (year == 0 && month == 0 && day == 0) return INT_MIN;
  int64_t y = year;
  int64_t m = month;
  if (m <= 0) {
    // Month 0 is December of the year before: one year is borrowed and m becomes 12. Month -12
    // borrows two years and is December again.
    int64_t years = -m / 12 + 1;
    m += 12 * years;
    y -= years;
  } else if (m > 12) {
    // Subtracting 1 first keeps a multiple of 12 in its own year: month 24 carries one year and
    // stays 12, month 14 carries one and becomes 2.
    int64_t years = (m - 1) / 12;
    m -= 12 * years;
    y += years;
  }
  int64_t days = firstDayOfYear(y);
  for (int64_t i = 1; i < m; ++i) days += qoDaysInMonth(y, i);
  // The day is added without a range test, so day 0 is the last day of the month before and day 32
  // of January is 1 February.
  days += static_cast<int64_t>(day) - 1;
  if (days < 0 || days > INT_MAX) return INT_MIN;
  return static_cast<int>(days);
}

LONG _GetDateFromXday(int dayNumber) {
  if (dayNumber < 0) return INT_MIN;
  int64_t n = dayNumber;
  // No year is shorter than 365 days, so this guess is never too early and the loop only has to
  // step back. Day 1460 guesses year 5, which starts at 1461, and ends at year 4.
  int64_t year = n / 365 + 1;
  while (n < firstDayOfYear(year)) --year;
  if (year > kLastYear) return INT_MIN;
  int64_t rest = n - firstDayOfYear(year);
  // From here rest is the day within the year, from 0; each finished month is taken off until it
  // is the day within the month.
  int month = 1;
  while (month < 12 && rest >= qoDaysInMonth(year, month)) rest -= qoDaysInMonth(year, month++);
  return static_cast<LONG>(year * 10000 + month * 100 + rest + 1);
}

void dbGetYMD(LONG date, int* year, int* month, int* day) {
  int y = INT_MIN, m = INT_MIN, d = INT_MIN;
  // 10101, the first day of year 1, is the smallest number with parts.
  if (date > 10100) {
    y = date / 10000;
    m = date / 100 % 100;
    d = date % 100;
  }
  if (year) *year = y;
  if (month) *month = m;
  if (day) *day = d;
}

int _GetXtimeFromHMS(int hour, int minute, int second) {
  int64_t total = static_cast<int64_t>(hour) * 3600 + static_cast<int64_t>(minute) * 60 + second;
  // The remainder is made positive, so a second of -1 becomes 86399.
  return static_cast<int>(floorMod(total, 86400));
}

LONG dbToTime(int seconds) {
  int s = seconds % 86400;
  // Second 3661 gives 1 * 10000 + 1 * 100 + 1 = 10101, which is 01:01:01.
  return s / 3600 * 10000 + s % 3600 / 60 * 100 + s % 60;
}
}

void dbGetHMS(LONG time, int* hour, int* minute, int* second) {
  if (hour) *hour = time / 10000;
  if (minute) *minute = time / 100 % 100;
  if (second) *second = time % 100;
}

namespace {

// Returns the 0 of a failed check, so that each test can report and leave in one statement.
int fail(bool report, const char* message) {
  if (report) qoErrorSetMsg(message);
  return 0;
}

}  // namespace

int qoCheckDate(int64_t date, bool report) {
  // A date is a 32-bit number: anything larger cannot be one.
  if (date == 0 || date > INT_MAX) return fail(report, kMsgInvalidDateValue);
  if (date < 0) return fail(report, kMsgNegativeDate);
  int64_t month = date / 100 % 100;
  int64_t day = date % 100;
  // The month is tested before the day because the length of the month is needed for the last
  // test.
  if (date <= 10100 || month < 1) return fail(report, kMsgMonthBelowOne);
  if (month > 12) return fail(report, kMsgMonthAboveTwelve);
  if (day < 1) return fail(report, kMsgDayBelowOne);
  // For 20230229 the length is 28, so day 29 is refused and the message names month 2 and 28 days.
  int length = qoDaysInMonth(date / 10000, month);
  if (day > length) {
    if (report) {
      char message[64];
      std::snprintf(message, sizeof message, kMsgMonthLengthFormat, static_cast<int>(month), length);
      qoErrorSetMsg(message);
    }
    return 0;
  }
  return 1;
}

int qoCheckTime(int64_t time, bool report) {
  // Midnight is a valid time, whereas the date 0 is refused.
  if (time == 0) return 1;
  if (time < 0) return fail(report, kMsgNegativeTime);
  // The first failing part decides the message: 246060 is reported for its seconds.
  if (time % 100 > 59) return fail(report, kMsgSecondAbove59);
  if (time / 100 % 100 > 59) return fail(report, kMsgMinuteAbove59);
  if (time / 10000 > 23) return fail(report, kMsgHourAbove23);
  return 1;
}
