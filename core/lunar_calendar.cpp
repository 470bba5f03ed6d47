/*
 * Converts dates between the lunar and solar calendars and names years and days in the sixty-fold
 * cycle. Both conversions go through a count of days from lunar 1841-01-01: one adds up month
 * lengths from the table, the other subtracts them until the rest fits in a month. Outputs are
 * written only on success, and a null one is skipped. The cycle names use arithmetic on the solar
 * calendar and not the lunar table.
 */
#include "core/lunar_calendar.h"

#include <array>
#include <climits>
#include <cstdint>
#include <cstring>

#include "core/date_time.h"
#include "core/error_state.h"
#include "core/messages.h"

namespace {

const char* const kStems[10] = {"갑", "을", "병", "정", "무", "기", "경", "신", "임", "계"};
const char* const kBranches[12] = {"자", "축", "인", "묘", "진", "사", "오", "미", "신", "유", "술", "해"};
const char* const kAnimals[12] = {"쥐", "소", "범", "토끼", "용", "뱀", "말", "양", "원숭이", "닭", "개", "돼지"};

// Days of a month of the given kind, and of its leap month (0 for none).
int monthDays(int kind) { return kind == 1 || kind == 3 || kind == 4 ? 29 : 30; }

// Only kinds 3 to 6 have a leap month. Kind 4, for example, is a month of 29 days followed by a
// leap month of 30, 59 in all.
int leapDays(int kind) {
  switch (kind) {
    case 3:
    case 5:
      return 29;
    case 4:
    case 6:
      return 30;
    default:
      return 0;
  }
}

// Nothing is checked here; callers must pass a year and month inside the table.
int kindOf(int year, int month) { return lunarMonthTable[year - LUNAR_FIRST_YEAR][month - 1]; }

int bothDays(int year, int month) {
  int kind = kindOf(year, month);
  return monthDays(kind) + leapDays(kind);
}

int yearTotal(int year) {
  int total = 0;
  for (int month = 1; month <= 12; ++month) total += bothDays(year, month);
  return total;
}

// Days from lunar 1841-01-01 to the first day of each lunar year, worked
// out once from the table.
const int* yearStarts() {
  // The extra last entry is the total of all years, which lets solarToLunar read the end of the
  // final year too.
  static const std::array<int, LUNAR_YEARS + 1> starts = [] {
    std::array<int, LUNAR_YEARS + 1> s{};
    for (int y = 0; y < LUNAR_YEARS; ++y) s[y + 1] = s[y] + yearTotal(LUNAR_FIRST_YEAR + y);
    return s;
  }();
  return starts.data();
}

// Day number of lunar 1841-01-01.
int firstDayNumber() { return _GetXdayFromYMD(LUNAR_FIRST_YEAR, 1, 23); }

int fail() { return qoErrorSetMsg(kMsgLunarDateOutOfRange); }

int floorMod(long long a, int b) {
  // The remainder takes the sign of a: -3 % 10 is -3, which becomes 7, a valid index.
  int r = static_cast<int>(a % b);
  return r < 0 ? r + b : r;
}

void writeCycleName(long long stem, long long branch, char* out) {
  if (!out) return;
  // Starting from zeros and copying one byte less than each field keeps every name terminated. The
  // caller's buffer must hold a whole LunarCycleName.
  LunarCycleName name{};
  int s = floorMod(stem, 10);
  int b = floorMod(branch, 12);
  std::strncpy(name.stem, kStems[s], sizeof name.stem - 1);
  std::strncpy(name.branch, kBranches[b], sizeof name.branch - 1);
  std::strncpy(name.animal, kAnimals[b], sizeof name.animal - 1);
  std::memcpy(out, &name, sizeof name);
}

void put(int* out, int value) {
  if (out) *out = value;
}

}  // namespace

extern "C" {

int lunarToSolar(int year, int month, int day, int leap, int* solarYear, int* solarMonth, int* solarDay) {
  // The day is not held to 1 or more: day 0 is the day before the 1st.
  if (year < LUNAR_FIRST_YEAR || year > LUNAR_LAST_YEAR || month < 1 || month > 12) return fail();
  int kind = kindOf(year, month);
  if (leap) {
    // The test of the kind refuses a missing leap month even for day 0, which the length test
    // alone would let through.
    if (kind < 3 || day > leapDays(kind)) return fail();
  } else if (day > monthDays(kind)) {
    return fail();
  }
  // Days from lunar 1841-01-01 (day 0) to the date.
  int64_t days = yearStarts()[year - LUNAR_FIRST_YEAR];
  for (int m = 1; m < month; ++m) days += bothDays(year, m);
  // A leap month follows the ordinary month of the same number, so that month's days have passed.
  if (leap) days += monthDays(kind);
  days += static_cast<int64_t>(day) - 1;
  int64_t dayNumber = firstDayNumber() + days;
  if (dayNumber < 0) return fail();
  LONG date = _GetDateFromXday(static_cast<int>(dayNumber));
  // The date is packed in decimal: 18410123 splits into 1841, 1 and 23.
  put(solarYear, date / 10000);
  put(solarMonth, date / 100 % 100);
  put(solarDay, date % 100);
  return 1;
}

int solarToLunar(int year, int month, int day, int* lunarYear, int* lunarMonth, int* lunarDay, int* leap) {
  // As above, day 0 is the last day of the month before.
  if (year < LUNAR_FIRST_YEAR || year > LUNAR_LAST_YEAR || month < 1 || month > 12 || day > qoDaysInMonth(year, month))
    return fail();
  int dayNumber = _GetXdayFromYMD(year, month, day);
  if (dayNumber == INT_MIN) return fail();
  // Counted from 1: solar 1841-01-23 gives 1, and the day before gives 0 and is refused.
  int r = dayNumber - firstDayNumber() + 1;
  if (r < 1) return fail();

  const int* starts = yearStarts();
  int index = 0;
  while (index < LUNAR_YEARS && r > starts[index + 1]) ++index;
  if (index == LUNAR_YEARS) return fail();
  int y = LUNAR_FIRST_YEAR + index;
  r -= starts[index];
  int isLeap = 0;
  int m = 1;
  // The loop needs no upper limit because r is at most the year's total, so some month up to the
  // 12th takes it.
  for (;; ++m) {
    int kind = kindOf(y, m);
    if (r <= monthDays(kind)) break;
    r -= monthDays(kind);
    // With kind 4 and r 35, 29 days come off and the remaining 6 is day 6 of the leap month.
    if (leapDays(kind)) {
      if (r <= leapDays(kind)) {
        isLeap = 1;
        break;
      }
      r -= leapDays(kind);
    }
  }
  put(lunarYear, y);
  put(lunarMonth, m);
  put(lunarDay, r);
  put(leap, isLeap);
  return 1;
}

// For 1984, 1990 mod 10 and 1992 mod 12 are both 0, the first stem and first branch.
void yearCycleName(int year, char* out) { writeCycleName(static_cast<long long>(year) + 6, static_cast<long long>(year) + 8, out); }

void dayCycleName(int year, int month, int day, char* out) {
  long long y = static_cast<long long>(year) - 1;
  // Counts days with 1 January of year 1 as day 1. 2000-01-01 is 730120, giving stem index 4 and
  // branch index 6.
  long long n = y * 365 + y / 4 + y / 400 - y / 100 + day;
  for (int m = 1; m < month && m <= 12; ++m) n += qoDaysInMonth(year, m);
  writeCycleName(n + 4, n + 2, out);
}
}
