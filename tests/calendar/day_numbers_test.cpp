// The calendar's day numbers, leap years and 42-cell grids of every month
// of the years 1 to 9999, against an independent count: the Julian day
// number (Fliegel and Van Flandern) and Zeller's congruence, anchored by
// values read from Python's datetime.
#include <gtest/gtest.h>

#include "plugins/calendar/calendar_state.h"
#include "plugins/calendar/day_numbers.h"

namespace {

using namespace qocal;

// Julian day number of a Gregorian date, integer arithmetic only.
long julianDay(long y, long m, long d) {
  return (1461 * (y + 4800 + (m - 14) / 12)) / 4 + (367 * (m - 2 - 12 * ((m - 14) / 12))) / 12 -
         (3 * ((y + 4900 + (m - 14) / 12) / 100)) / 4 + d - 32075;
}

long independentDay(int y, int m, int d) { return julianDay(y, m, d) - julianDay(1, 1, 1); }

// Zeller's congruence: 0 Sunday ... 6 Saturday.
int zellerColumn(int y, int m, int d) {
  if (m < 3) {
    m += 12;
    --y;
  }
  int k = y % 100, j = y / 100;
  int h = (d + 13 * (m + 1) / 5 + k + k / 4 + j / 4 + 5 * j) % 7;  // 0 Saturday
  return (h + 6) % 7;
}

int independentLength(int y, int m) {
  if (m == 2) {
    // The days between 1 March and 1 February of the same year.
    return static_cast<int>(julianDay(y, 3, 1) - julianDay(y, 2, 1));
  }
  return static_cast<int>(julianDay(m == 12 ? y + 1 : y, m == 12 ? 1 : m + 1, 1) - julianDay(y, m, 1));
}

TEST(DayNumbers, MatchPythonsOrdinals) {
  // datetime.date(y, m, d).toordinal() - 1 and isoweekday() % 7.
  const struct {
    int y, m, d;
    long day;
    int column;
  } known[] = {{1, 1, 2, 1, 2},           {2011, 5, 1, 734257, 0},     {2026, 12, 16, 739965, 3},
               {9999, 12, 31, 3652058, 5}, {1600, 2, 29, 584081, 2}, {1900, 3, 1, 693654, 4}};
  for (const auto& k : known) {
    SCOPED_TRACE(testing::Message() << k.y << "-" << k.m << "-" << k.d);
    EXPECT_EQ(dayNumber(k.y, k.m, k.d), k.day);
    EXPECT_EQ(independentDay(k.y, k.m, k.d), k.day);
    EXPECT_EQ(weekColumn(k.day), k.column);
    EXPECT_EQ(zellerColumn(k.y, k.m, k.d), k.column);
  }
  EXPECT_EQ(dayNumber(1, 1, 1), 0);
}

TEST(DayNumbers, EveryDayOfTheYearsOneTo9999) {
  long expected = 0;
  for (int y = 1; y <= 9999; ++y)
    for (int m = 1; m <= 12; ++m) {
      const int length = independentLength(y, m);
      ASSERT_EQ(monthLength(y, m), length) << y << "-" << m;
      ASSERT_EQ(dayNumber(y, m, 1), independentDay(y, m, 1)) << y << "-" << m;
      for (int d = 1; d <= length; ++d, ++expected) {
        if (d == 1 || d == length || d == 15) {
          ASSERT_EQ(dayNumber(y, m, d), expected);
        }
        // 1 January of year 1 is day 0, which packs as no date.
        ASSERT_EQ(dateOf(expected), expected == 0 ? 0u : packDate(y, m, d)) << y << "-" << m << "-" << d;
      }
    }
}

TEST(DayNumbers, LeapYears) {
  const struct {
    int year;
    bool leap;
  } cases[] = {{4, true},     {100, false},  {400, true},   {1600, true},  {1700, false}, {1900, false},
               {2000, true},  {2011, false}, {2012, true},  {2100, false}, {2400, true},  {9996, true},
               {9999, false}, {1, false},    {200, false},  {8000, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(isLeapYear(c.year), c.leap) << c.year;
    EXPECT_EQ(monthLength(c.year, 2), c.leap ? 29 : 28) << c.year;
  }
  int leaps = 0;
  for (int y = 1; y <= 9999; ++y) {
    ASSERT_EQ(isLeapYear(y), independentLength(y, 2) == 29) << y;
    leaps += isLeapYear(y);
  }
  EXPECT_EQ(leaps, 2424);  // 2499 fourth years less the 75 centuries not divisible by 400
}

TEST(DayNumbers, MonthsAndDaysOutOfRangeCarry) {
  const struct {
    int y, m, d;
    int ey, em, ed;
  } cases[] = {
      {2011, 0, 15, 2010, 12, 15},  {2011, -11, 1, 2010, 1, 1}, {2011, -12, 1, 2009, 12, 1},
      {2011, 13, 1, 2012, 1, 1},    {2011, 25, 3, 2013, 1, 3},  {2011, 1, 32, 2011, 2, 1},
      {2011, 3, 0, 2011, 2, 28},    {2012, 3, 0, 2012, 2, 29},  {2011, 1, 31 + 28 + 3, 2011, 3, 3},
      {2011, 2, 29, 2011, 3, 1},    {2011, 1, -30, 2010, 12, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(dateOf(dayNumber(c.y, c.m, c.d)), packDate(c.ey, c.em, c.ed)) << c.y << "-" << c.m << "-" << c.d;
  EXPECT_EQ(dayNumber(0, 0, 0), 0);
  EXPECT_EQ(dateOf(0), 0u);
}

TEST(MonthGrid, EveryMonthOfTheYearsOneTo9999) {
  cCalWnd state(nullptr);
  for (int y = 1; y <= 9999; ++y)
    for (int m = 1; m <= 12; ++m) {
      state.buildMonth(dayNumber(y, m, 10));
      int f = zellerColumn(y, m, 1);
      if (f == 0) f = 7;
      ASSERT_EQ(state.firstCell, f) << y << "-" << m;
      ASSERT_EQ(state.monthFirst, independentDay(y, m, 1));
      ASSERT_EQ(state.monthLast - state.monthFirst + 1, independentLength(y, m));
      ASSERT_EQ(state.firstShown, state.monthFirst - f);
      ASSERT_EQ(state.lastShown, state.firstShown + 41);
      // Cell 0 holds the previous month's day, the first of the month cell f.
      const int previous = m == 1 ? 31 : independentLength(y, m - 1);
      const int first = previous - f + 1;
      char expected[3];
      snprintf(expected, sizeof expected, first < 10 ? "%d " : "%d", first);
      ASSERT_STREQ(state.days[0].label, expected) << y << "-" << m;
      ASSERT_STREQ(state.days[f].label, "1 ");
      const int after = 41 - (f + independentLength(y, m) - 1);
      snprintf(expected, sizeof expected, after < 10 ? "%d " : "%d", after);
      ASSERT_STREQ(state.days[41].label, expected) << y << "-" << m;
    }
}

TEST(MonthGrid, MonthsStartingOnSundayAndSaturday) {
  cCalWnd state(nullptr);
  state.buildMonth(dayNumber(2011, 5, 1));  // a Sunday: a whole week of April first
  EXPECT_EQ(state.firstCell, 7);
  EXPECT_EQ(dateOf(state.firstShown), packDate(2011, 4, 24));
  EXPECT_EQ(dateOf(state.lastShown), packDate(2011, 6, 4));
  state.buildMonth(dayNumber(2011, 1, 1));  // a Saturday: six days of December
  EXPECT_EQ(state.firstCell, 6);
  EXPECT_EQ(dateOf(state.firstShown), packDate(2010, 12, 26));
  const char* labels[] = {"26", "27", "28", "29", "30", "31", "1 ", "2 "};
  for (int i = 0; i < 8; ++i) EXPECT_STREQ(state.days[i].label, labels[i]);
}

}  // namespace
