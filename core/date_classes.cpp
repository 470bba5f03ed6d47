// The value classes cDate, cTime and cTimestamp.
// Exercised by tests/core/date_time_test.cpp.
#include <climits>

#include "core/date_time.h"
#include "platform/clock/clock.h"

namespace {

SYSTEMTIME localNow() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return now;
}

// Division rounding down instead of toward zero. For -1 and 86400 the C quotient is 0 with a
// remainder of -1; the signs differ, so the result is -1.
int64_t floorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The day number of 24 December 1995, a Sunday.
const int kSundayReference = _GetXdayFromYMD(1995, 12, 24);

}  // namespace

cDate::cDate() {
  SYSTEMTIME now = localNow();
  value = now.wYear * 10000 + now.wMonth * 100 + now.wDay;
}

cDate::cDate(LONG date) : value(qoCheckDate(date) ? date : QO_EMPTY_DATE) {}

// Going through the day number lets parts out of range carry: 2023, 2, 30 becomes 20230302. When
// there is no day number, INT_MIN passes through both calls.
cDate::cDate(int year, int month, int day) : value(_GetDateFromXday(_GetXdayFromYMD(year, month, day))) {}

int cDate::xday() const {
  if (value == QO_EMPTY_DATE) return INT_MIN;
  // Date 0 is answered here because dbGetYMD gives no parts for it. It shares day number 0 with 1
  // January of year 1.
  if (value == 0) return 0;
  int y, m, d;
  dbGetYMD(value, &y, &m, &d);
  return _GetXdayFromYMD(y, m, d);
}

int cDate::year() const { return value == QO_EMPTY_DATE ? INT_MIN : value / 10000; }

int cDate::month() const { return value == QO_EMPTY_DATE ? INT_MIN : value / 100 % 100; }

int cDate::day() const { return value == QO_EMPTY_DATE ? INT_MIN : value % 100; }

int cDate::isLeapYear() const { return value != QO_EMPTY_DATE && qoIsLeapYear(value / 10000) ? 1 : 0; }

int cDate::dayOfWeek() const { return qoDayOfWeek(value); }

int qoDayOfWeek(LONG date) {
  if (date == QO_EMPTY_DATE) return 0;
  // Subtracted in 64 bits, since xday can return INT_MIN and an int would overflow. The Unchecked
  // constructor keeps the number from being validated, so no message is set.
  int64_t d = static_cast<int64_t>(cDate(date, cDate::Unchecked{}).xday()) - kSundayReference;
  int64_t r = (d < 0 ? -d : d) % 7;
  // Days before the reference count backwards: 23 December 1995 has d = -1 and r = 1, which gives
  // 6, Saturday.
  return static_cast<int>(d < 0 && r != 0 ? 7 - r : r);
}

int cDate::daysInMonth() const { return qoDaysInMonth(value / 10000, value / 100 % 100); }

cTime::cTime() {
  SYSTEMTIME now = localNow();
  value = now.wHour * 10000 + now.wMinute * 100 + now.wSecond;
}

cTime::cTime(LONG time) : value(qoCheckTime(time) ? time : QO_EMPTY_TIME) {}

// Hours wrap within the day and no date is carried: 25, 0, 0 is second 3600, stored as 10000.
cTime::cTime(int hour, int minute, int second) : value(dbToTime(_GetXtimeFromHMS(hour, minute, second))) {}

int cTime::xtime() const {
  if (value == QO_EMPTY_TIME) return INT_MIN;
  int h, m, s;
  dbGetHMS(value, &h, &m, &s);
  return h * 3600 + m * 60 + s;
}

int cTime::hour() const { return value == QO_EMPTY_TIME ? INT_MIN : value / 10000; }

int cTime::minute() const { return value == QO_EMPTY_TIME ? INT_MIN : value / 100 % 100; }

int cTime::second() const { return value == QO_EMPTY_TIME ? INT_MIN : value % 100; }

cTimestamp::cTimestamp() { set(localNow()); }

cTimestamp::cTimestamp(int64_t v) : value(QO_EMPTY_TIMESTAMP) {
  // The date is tested first, and a bad date skips the time test, so the message left is the one
  // for the date.
  if (qoCheckDate(v / 1000000) && qoCheckTime(v % 1000000)) value = v;
}

cTimestamp::cTimestamp(LONG year, LONG month, LONG day, LONG hour, LONG minute, LONG second)
    : value(QO_EMPTY_TIMESTAMP) {
  int64_t seconds = static_cast<int64_t>(hour) * 3600 + static_cast<int64_t>(minute) * 60 + second;
  // Rounding down keeps the time of day within 0 to 86399. A second of -1 at midnight gives -1 day
  // and 86399, which is 23:59:59 of the day before; 23:59:60 gives one day more and 0.
  int64_t carriedDays = floorDiv(seconds, 86400);
  int64_t timeOfDay = seconds - carriedDays * 86400;
  int firstDay = _GetXdayFromYMD(year, month, day);
  if (firstDay == INT_MIN) return;  // no date: no timestamp
  int64_t dayNumber = firstDay + carriedDays;
  // Tested while still 64 bits wide, because the cast to int below would otherwise cut the number
  // off.
  if (dayNumber < 0 || dayNumber > INT_MAX) return;
  LONG date = _GetDateFromXday(static_cast<int>(dayNumber));
  if (date == QO_EMPTY_DATE) return;
  value = static_cast<int64_t>(date) * 1000000 + dbToTime(static_cast<int>(timeOfDay));
}

void cTimestamp::set(const SYSTEMTIME& time) {
  *this = cTimestamp(time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond);
}

cDate cTimestamp::date() const { return cDate(static_cast<LONG>(value / 1000000), cDate::Unchecked{}); }

cTime cTimestamp::time() const { return cTime(static_cast<LONG>(value % 1000000), cTime::Unchecked{}); }
