// The date and time built-ins: building dates and times from their parts,
// the parts of a date or time (each method of a value and its global twin
// share one handler), weekdays, leap years, the lunar calendar and the
// pattern texts.
#include <cstdint>

#include "core/date_time.h"
#include "core/lunar_calendar.h"
#include "core/memory.h"
#include "core/value_type.h"
#include "language/builtins/builtin_args.h"
#include "language/builtins/builtin_families.h"

namespace {

// Dates at or below this value have no parts.
constexpr int32_t kLowestDateWithParts = 10100;

void result(BuiltinResult& r, int32_t value) { r.word = static_cast<uint32_t>(value); }

void toDate(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  int32_t year = a.integer();
  int32_t month = a.integer();
  int32_t day = a.integer();
  result(r, _GetDateFromXday(_GetXdayFromYMD(year, month, day)));
}

void today(const BuiltinCall&, BuiltinResult& r) { result(r, cDate()); }
void now(const BuiltinCall&, BuiltinResult& r) { result(r, cTime()); }

// A refused lunar date gives 0 with the calendar's message left behind.
void solarDate(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  int32_t year = a.integer();
  int32_t month = a.integer();
  int32_t day = a.integer();
  int32_t leap = a.integer();
  int y = 0, m = 0, d = 0;
  result(r, lunarToSolar(year, month, day, leap, &y, &m, &d) ? y * 10000 + m * 100 + d : 0);
}

void toTime(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  int32_t hour = a.integer();
  int32_t minute = a.integer();
  int32_t second = a.integer();
  // Null parts are very large negative counts; they are wrapped like any
  // other, in 64 bits so that nothing overflows.
  int64_t seconds = (static_cast<int64_t>(hour) * 3600 + static_cast<int64_t>(minute) * 60 + second) % 86400;
  if (seconds < 0) seconds += 86400;
  result(r, static_cast<int32_t>(seconds / 3600 * 10000 + seconds / 60 % 60 * 100 + seconds % 60));
}

struct DateParts {
  int year = QO_EMPTY_INT, month = QO_EMPTY_INT, day = QO_EMPTY_INT;
  bool valid() const { return year != QO_EMPTY_INT; }
};

// The parts of the date argument; none for a value of 10100 or less.
DateParts dateParts(BuiltinArgs& a) {
  int32_t date = a.integer();
  DateParts parts;
  if (date > kLowestDateWithParts) dbGetYMD(date, &parts.year, &parts.month, &parts.day);
  return parts;
}

void year(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  result(r, dateParts(a).year);
}
void month(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  result(r, dateParts(a).month);
}
void day(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  result(r, dateParts(a).day);
}
void quarter(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  DateParts parts = dateParts(a);
  result(r, parts.valid() ? (parts.month - 1) / 3 + 1 : QO_EMPTY_INT);
}
void daysInMonth(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  DateParts parts = dateParts(a);
  int days = parts.valid() ? qoDaysInMonth(parts.year, parts.month) : 0;
  result(r, days ? days : QO_EMPTY_INT);
}
void isLeapYear(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  DateParts parts = dateParts(a);
  result(r, parts.valid() && qoIsLeapYear(parts.year));
}

// Weekdays count from a known Sunday by day numbers; the null date reads
// as that Sunday.
int weekday(BuiltinArgs& a) { return qoDayOfWeek(a.integer()); }

void dayOfWeek(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  cString& text = a.result();
  text = qoWeekdayNamesKorean[weekday(a)];
}
void dayValueOfWeek(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  result(r, weekday(a) + 1);
}

// A pattern text of the core's date or time writer; the null value (and
// the date 0) has none.
void patternText(const BuiltinCall& call, char* (*writer)(LONG, const char*), bool zeroIsEmpty) {
  BuiltinArgs a(call);
  cString& text = a.result();
  int32_t value = a.integer();
  std::string pattern = a.text();
  if ((zeroIsEmpty && value == 0) || value == QO_EMPTY_INT) {
    text = "";
    return;
  }
  char* written = writer(value, pattern.c_str());
  text = written ? written : "";
  qo_free(written);
}
void dateText(const BuiltinCall& call, BuiltinResult&) { patternText(call, qoDateStr, true); }
void timeText(const BuiltinCall& call, BuiltinResult&) { patternText(call, qoTimeStr, false); }

// The parts of a time; the null time has none.
void timePart(const BuiltinCall& call, BuiltinResult& r, int32_t divisor, int32_t modulus) {
  BuiltinArgs a(call);
  int32_t time = a.integer();
  result(r, time == QO_EMPTY_TIME ? QO_EMPTY_INT : (modulus ? time / divisor % modulus : time / divisor));
}
void hour(const BuiltinCall& call, BuiltinResult& r) { timePart(call, r, 10000, 0); }
void minute(const BuiltinCall& call, BuiltinResult& r) { timePart(call, r, 100, 100); }
void second(const BuiltinCall& call, BuiltinResult& r) { timePart(call, r, 1, 100); }

}  // namespace

void installDateBuiltins() {
  const BuiltinEntry entries[] = {
      {{0, -1}, toDate},        {{1, -1}, today},         {{2, -1}, solarDate},      {{3, -1}, toTime},
      {{4, -1}, now},           {{132, 465}, year},       {{133, 466}, month},       {{134, 467}, day},
      {{135, 468}, quarter},    {{136, 469}, dayOfWeek},  {{137, -1}, daysInMonth},  {{138, -1}, dayValueOfWeek},
      {{139, 470}, dateText},   {{140, 471}, isLeapYear}, {{141, 472}, hour},        {{142, 473}, minute},
      {{143, 474}, second},     {{144, 475}, timeText},
  };
  installBuiltins(entries);
}
