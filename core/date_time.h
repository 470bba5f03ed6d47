// Dates, times and timestamps as plain numbers whose decimal digits spell the
// calendar fields (YYYYMMDD, hhmmss, YYYYMMDDhhmmss), so that they sort and
// compare as numbers. Day numbers count days from 1 January of year 1 (day
// 0) in the Gregorian calendar; second numbers count seconds from midnight.
#pragma once

#include <cstdint>

#include "core/memory.h"
#include "core/value_type.h"
#include "platform/wintypes.h"

extern "C" {

// Day number of a date; parts out of range carry into the neighbouring
// months and years. -2147483648 for an empty part, for all three 0, and for
// a date before year 1 or beyond the 32-bit day range.
int _GetXdayFromYMD(int year, int month, int day);
// Date of a day number; -2147483648 below 0 or when the date would not fit
// in 32 bits.
LONG _GetDateFromXday(int dayNumber);
// The three parts of a date above 10100; otherwise all -2147483648.
void dbGetYMD(LONG date, int* year, int* month, int* day);
// Second number of a time; parts out of range carry, hours wrap by 24.
int _GetXtimeFromHMS(int hour, int minute, int second);
// Time of a second number (seconds mod 86400, the C remainder).
LONG dbToTime(int seconds);
// The date or time written by a pattern, in a block from qo_malloc that the
// caller frees with qo_free.
char* qoDateStr(LONG date, const char* pattern);
char* qoTimeStr(LONG time, const char* pattern);
}

// The parts of a time, without any test.
void dbGetHMS(LONG time, int* hour, int* minute, int* second);

// Validation: 1 for a valid date (time), otherwise 0 with the validation
// message in the error state (when report is set).
int qoCheckDate(int64_t date, bool report = true);
int qoCheckTime(int64_t time, bool report = true);

bool qoIsLeapYear(int64_t year);
// Weekday of a date number, 0 Sunday to 6 Saturday (cDate::dayOfWeek).
int qoDayOfWeek(LONG date);
// Days of a month of a year; 0 for a month outside 1 to 12.
int qoDaysInMonth(int64_t year, int64_t month);

// Name tables, indexed by weekday (0 Sunday) or month - 1.
extern const char* const qoWeekdayNamesEnglish[7];
extern const char* const qoWeekdayNamesKorean[7];
extern const char* const qoWeekdayNamesChinese[7];
extern const char* const qoMonthNamesEnglish[12];

class cTimestamp;

class cDate : public cBase {
 public:
  // Today's local date.
  cDate();
  // The date when it is valid, otherwise empty with the message left in the
  // error state.
  cDate(LONG date);
  cDate(int year, int month, int day);
  cDate(const cDate& other) = default;
  cDate& operator=(const cDate& other) = default;
  // Stores the number without any test.
  cDate& operator=(LONG date) {
    value = date;
    return *this;
  }
  operator LONG() const { return value; }

  int xday() const;
  int year() const;
  int month() const;
  int day() const;
  int isLeapYear() const;
  int isValid() const { return value != QO_EMPTY_DATE; }
  // 0 Sunday to 6 Saturday; 0 for the empty date.
  int dayOfWeek() const;
  int daysInMonth() const;

 private:
  friend class cTimestamp;
  friend int qoDayOfWeek(LONG date);
  struct Unchecked {};
  cDate(LONG date, Unchecked) : value(date) {}

  LONG value;
};

class cTime : public cBase {
 public:
  // The current local time.
  cTime();
  // The time when it is valid, otherwise empty with the message left in the
  // error state.
  cTime(LONG time);
  cTime(int hour, int minute, int second);
  cTime(const cTime& other) = default;
  cTime& operator=(const cTime& other) = default;
  // Stores the number without any test.
  cTime& operator=(LONG time) {
    value = time;
    return *this;
  }
  operator LONG() const { return value; }

  int xtime() const;
  int hour() const;
  int minute() const;
  int second() const;
  int isValid() const { return value != QO_EMPTY_TIME; }

 private:
  friend class cTimestamp;
  struct Unchecked {};
  cTime(LONG time, Unchecked) : value(time) {}

  LONG value;
};

class cTimestamp : public cBase {
 public:
  // The current local date and time.
  cTimestamp();
  // The value when its date and time parts are both valid, otherwise empty
  // with the validation message left in the error state.
  cTimestamp(int64_t value);
  // Seconds carry into minutes, minutes into hours, hours into days.
  cTimestamp(LONG year, LONG month, LONG day, LONG hour, LONG minute, LONG second);
  cTimestamp(const cTimestamp& other) = default;
  cTimestamp& operator=(const cTimestamp& other) = default;

  void set(const SYSTEMTIME& time);
  operator int64_t() const { return value; }
  // The parts, stored without any test.
  cDate date() const;
  cTime time() const;

 private:
  int64_t value;
};
