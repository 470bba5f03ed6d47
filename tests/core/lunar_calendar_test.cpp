/*
 * Checks the conversion between lunar and solar dates for the lunar years 1841 to 2043, against
 * dates written out here and by a walk over the solar days of the range. toSolar and toLunar wrap
 * the library calls, expect them to succeed and return the result as one value; the cases that
 * must be refused call the library directly. Solar dates travel as one decimal number, so 22
 * January 2023 is 20230122. A refusal is recognised by a return of 0 and by the message left in
 * the error state, which is therefore cleared before each case. The last test covers the names of
 * years and days in the sixty-part cycle.
 */
#include "core/lunar_calendar.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/date_time.h"
#include "core/error_state.h"
#include "tests/support/error_text.h"

namespace {

// Compared as a whole with the pending message, so its spelling has to stay exactly that of the
// library's text.
const char kOutOfRange[] = "입력된 데이타가 지정된 범위를 벗어났습니다.";

// The month is the number of the ordinary month that the leap month repeats: {2023, 2, 20230322}
// says that the second month of 2023 came twice and that its repetition began on 22 March.
struct LeapMonth {
  int year;
  int month;
  LONG firstDay;
};

// Solar dates of lunar new year's day, 1841 to 2043.
const LONG kNewYears[LUNAR_YEARS] = {
    18410123, 18420210, 18430130, 18440218, 18450207, 18460127, 18470215, 18480205,
    18490124, 18500212, 18510201, 18520220, 18530208, 18540129, 18550217, 18560206,
    18570126, 18580214, 18590203, 18600123, 18610210, 18620130, 18630218, 18640208,
    18650127, 18660215, 18670205, 18680125, 18690211, 18700131, 18710219, 18720209,
    18730129, 18740217, 18750206, 18760126, 18770213, 18780202, 18790122, 18800210,
    18810130, 18820218, 18830208, 18840128, 18850215, 18860204, 18870124, 18880212,
    18890131, 18900121, 18910209, 18920130, 18930217, 18940206, 18950126, 18960213,
    18970202, 18980122, 18990210, 19000131, 19010219, 19020208, 19030129, 19040216,
    19050204, 19060125, 19070213, 19080202, 19090122, 19100210, 19110130, 19120218,
    19130206, 19140126, 19150214, 19160204, 19170123, 19180211, 19190201, 19200220,
    19210208, 19220128, 19230216, 19240205, 19250124, 19260213, 19270202, 19280123,
    19290210, 19300130, 19310217, 19320206, 19330126, 19340214, 19350204, 19360124,
    19370211, 19380131, 19390219, 19400208, 19410127, 19420215, 19430205, 19440126,
    19450213, 19460202, 19470122, 19480210, 19490129, 19500217, 19510206, 19520127,
    19530214, 19540204, 19550124, 19560212, 19570131, 19580219, 19590208, 19600128,
    19610215, 19620205, 19630125, 19640213, 19650202, 19660122, 19670209, 19680130,
    19690217, 19700206, 19710127, 19720215, 19730203, 19740123, 19750211, 19760131,
    19770218, 19780207, 19790128, 19800216, 19810205, 19820125, 19830213, 19840202,
    19850220, 19860209, 19870129, 19880218, 19890206, 19900127, 19910215, 19920204,
    19930123, 19940210, 19950131, 19960219, 19970208, 19980128, 19990216, 20000205,
    20010124, 20020212, 20030201, 20040122, 20050209, 20060129, 20070218, 20080207,
    20090126, 20100214, 20110203, 20120123, 20130210, 20140131, 20150219, 20160208,
    20170128, 20180216, 20190205, 20200125, 20210212, 20220201, 20230122, 20240210,
    20250129, 20260217, 20270207, 20280127, 20290213, 20300203, 20310123, 20320211,
    20330131, 20340219, 20350208, 20360128, 20370215, 20380204, 20390124, 20400212,
    20410201, 20420122, 20430210,
};

// Every leap month: lunar year, month and the solar date of its first day.
const LeapMonth kLeapMonths[] = {
    {1841, 3, 18410421}, {1843, 7, 18430825}, {1846, 5, 18460624}, {1849, 4, 18490522},
    {1851, 8, 18510925}, {1854, 7, 18540824}, {1857, 5, 18570622}, {1860, 3, 18600421},
    {1862, 8, 18620924}, {1865, 5, 18650623}, {1868, 4, 18680522}, {1870, 10, 18701123},
    {1873, 6, 18730724}, {1876, 5, 18760622}, {1879, 3, 18790421}, {1881, 7, 18810825},
    {1884, 5, 18840623}, {1887, 4, 18870523}, {1890, 2, 18900321}, {1892, 6, 18920724},
    {1895, 5, 18950623}, {1898, 3, 18980421}, {1900, 8, 19000924}, {1903, 5, 19030625},
    {1906, 4, 19060523}, {1909, 2, 19090322}, {1911, 6, 19110726}, {1914, 5, 19140624},
    {1917, 2, 19170323}, {1919, 7, 19190826}, {1922, 5, 19220625}, {1925, 4, 19250523},
    {1928, 2, 19280322}, {1930, 6, 19300726}, {1933, 5, 19330623}, {1936, 3, 19360421},
    {1938, 7, 19380825}, {1941, 6, 19410724}, {1944, 4, 19440522}, {1947, 2, 19470323},
    {1949, 7, 19490824}, {1952, 5, 19520622}, {1955, 3, 19550422}, {1957, 8, 19570924},
    {1960, 6, 19600724}, {1963, 4, 19630523}, {1966, 3, 19660421}, {1968, 7, 19680824},
    {1971, 5, 19710623}, {1974, 4, 19740522}, {1976, 8, 19760924}, {1979, 6, 19790724},
    {1982, 4, 19820523}, {1984, 10, 19841123}, {1987, 6, 19870726}, {1990, 5, 19900623},
    {1993, 3, 19930422}, {1995, 8, 19950925}, {1998, 5, 19980624}, {2001, 4, 20010523},
    {2004, 2, 20040321}, {2006, 7, 20060824}, {2009, 5, 20090623}, {2012, 3, 20120421},
    {2014, 9, 20141024}, {2017, 5, 20170624}, {2020, 4, 20200523}, {2023, 2, 20230322},
    {2025, 6, 20250725}, {2028, 5, 20280623}, {2031, 3, 20310422}, {2033, 11, 20331222},
    {2036, 6, 20360723}, {2039, 5, 20390622}, {2042, 2, 20420322},
};

struct Solar {
  int year, month, day;
  // Packs the date into decimal digits: 2023, 1, 22 gives 20230000 + 100 + 22 = 20230122. Sums on
  // such a number are only good within one month.
  LONG date() const { return year * 10000 + month * 100 + day; }
};

// A failed conversion is reported here but does not stop the test. The fields start at 0, so
// outputs left unset give a date of 0, which matches no expected date.
Solar toSolar(int year, int month, int day, int leap) {
  Solar s{0, 0, 0};
  EXPECT_EQ(lunarToSolar(year, month, day, leap, &s.year, &s.month, &s.day), 1)
      << year << "-" << month << "-" << day << " leap " << leap;
  return s;
}

// leap is 1 in a leap month and 0 in an ordinary one. Equality covers all four fields, so the same
// day of month 2 and of its leap month are different dates.
struct Lunar {
  int year, month, day, leap;
  bool operator==(const Lunar&) const = default;
};

// Splits the decimal date again: 20230322 gives 2023, then 202303 % 100 = 3, then 22.
Lunar toLunar(LONG date) {
  // leap starts at -1, so a conversion that never sets it cannot pass for 0 or 1.
  Lunar l{0, 0, 0, -1};
  EXPECT_EQ(solarToLunar(date / 10000, date / 100 % 100, date % 100, &l.year, &l.month, &l.day, &l.leap), 1) << date;
  return l;
}

class LunarCalendar : public testing::Test {
 protected:
  // An error message outlasts the call that set it, which is also why the loops over refused dates
  // clear it again for each entry.
  void SetUp() override { qoErrorClear(); }
};

TEST_F(LunarCalendar, TableCountsOfKinds) {
  int counts[7] = {};
  for (const auto& row : lunarMonthTable)
    for (unsigned char kind : row) {
      // The range is asserted before the count, because the kind is used as an index into counts;
      // entry 0 stays unused.
      ASSERT_GE(kind, 1);
      ASSERT_LE(kind, 6);
      ++counts[kind];
    }
  // The six counts add up to 2436, which is 203 years of 12 months. Kinds 3 to 6 mark a month
  // followed by its leap month, and their counts add up to 75, the length of kLeapMonths.
  EXPECT_EQ(counts[1], 1095);
  EXPECT_EQ(counts[2], 1266);
  EXPECT_EQ(counts[3], 13);
  EXPECT_EQ(counts[4], 13);
  EXPECT_EQ(counts[5], 45);
  EXPECT_EQ(counts[6], 4);
  // The third cell is 4: month 3 of 1841 has 29 days and is followed by a leap month of 30. The 5
  // in the second cell of 2023 is the reverse, 30 days and then 29. Kinds 1 and 2 are plain months
  // of 29 and 30 days.
  const unsigned char y1841[12] = {1, 2, 4, 1, 1, 2, 1, 2, 1, 2, 2, 1};
  const unsigned char y2023[12] = {1, 5, 2, 1, 2, 1, 2, 2, 1, 2, 1, 2};
  const unsigned char y2043[12] = {1, 2, 1, 1, 2, 1, 1, 2, 2, 1, 2, 2};
  for (int m = 0; m < 12; ++m) {
    EXPECT_EQ(lunarMonthTable[0][m], y1841[m]);
    EXPECT_EQ(lunarMonthTable[2023 - LUNAR_FIRST_YEAR][m], y2023[m]);
    EXPECT_EQ(lunarMonthTable[LUNAR_YEARS - 1][m], y2043[m]);
  }
}

TEST_F(LunarCalendar, KnownDates) {
  EXPECT_EQ(toSolar(2023, 1, 1, 0).date(), 20230122);
  // Month 2 of 2023 occurs twice, and only the leap argument tells the two apart. Their first days
  // lie 30 days apart, the length of the ordinary month: 20 February and 22 March.
  EXPECT_EQ(toSolar(2023, 2, 1, 1).date(), 20230322);
  EXPECT_EQ(toSolar(2023, 2, 1, 0).date(), 20230220);
  EXPECT_EQ(toSolar(1841, 1, 1, 0).date(), 18410123);
  EXPECT_EQ(toSolar(2000, 1, 1, 0).date(), 20000205);
  // The last lunar day lies in January 2044, beyond the last solar day that solarToLunar accepts.
  // Days 2 to 30 of this month can therefore be converted in this direction only.
  EXPECT_EQ(toSolar(2043, 12, 30, 0).date(), 20440129);
  EXPECT_EQ(toSolar(1984, 10, 1, 1).date(), 19841123);
  EXPECT_EQ(toLunar(20230122), (Lunar{2023, 1, 1, 0}));
  EXPECT_EQ(toLunar(20230322), (Lunar{2023, 2, 1, 1}));
  // The day before lunar new year still belongs to the lunar year before.
  EXPECT_EQ(toLunar(20230121), (Lunar{2022, 12, 30, 0}));
  EXPECT_EQ(toLunar(18410123), (Lunar{1841, 1, 1, 0}));
  EXPECT_EQ(toLunar(20431231), (Lunar{2043, 12, 1, 0}));
}

TEST_F(LunarCalendar, NewYearOfEveryYear) {
  for (int year = LUNAR_FIRST_YEAR; year <= LUNAR_LAST_YEAR; ++year) {
    // Entry 0 is 1841, so 2023 reads entry 182, which is 20230122.
    LONG newYear = kNewYears[year - LUNAR_FIRST_YEAR];
    ASSERT_EQ(toSolar(year, 1, 1, 0).date(), newYear) << year;
    ASSERT_EQ(toLunar(newYear), (Lunar{year, 1, 1, 0})) << year;
  }
}

TEST_F(LunarCalendar, EveryLeapMonth) {
  // Guards the list itself: without the count, a row lost from it would go unnoticed, as the loop
  // checks only the rows it finds.
  EXPECT_EQ(std::size(kLeapMonths), 75u);
  for (const LeapMonth& leap : kLeapMonths) {
    ASSERT_EQ(toSolar(leap.year, leap.month, 1, 1).date(), leap.firstDay) << leap.year << "-" << leap.month;
    ASSERT_EQ(toLunar(leap.firstDay), (Lunar{leap.year, leap.month, 1, 1})) << leap.firstDay;
    // The day before is the last day of the month it belongs to.
    int kind = lunarMonthTable[leap.year - LUNAR_FIRST_YEAR][leap.month - 1];
    // Gives the length of the ordinary month that comes before the leap month: 29 for kinds 3 and
    // 4, 30 for 5 and 6. In 2023 the second cell is 5, so 21 March must be day 30 of month 2 with
    // leap 0.
    int days = kind == 3 || kind == 4 ? 29 : 30;
    // The step back is made on the running day number, not on the decimal date, so it would also
    // hold across the end of a solar month.
    LONG before = _GetDateFromXday(_GetXdayFromYMD(leap.firstDay / 10000, leap.firstDay / 100 % 100, leap.firstDay % 100) - 1);
    ASSERT_EQ(toLunar(before), (Lunar{leap.year, leap.month, days, 0})) << leap.firstDay;
  }
}

// Walks every solar day of the range: each lunar date follows the one before
// by a day or begins the next month, and converts back to the same day.
TEST_F(LunarCalendar, EveryDayRoundTrips) {
  int first = _GetXdayFromYMD(1841, 1, 23);
  int last = _GetXdayFromYMD(2043, 12, 31);
  Lunar previous{1840, 12, 29, 0};
  for (int n = first; n <= last; ++n) {
    LONG date = _GetDateFromXday(n);
    Lunar l = toLunar(date);
    // leap has to match as well, so a run of days cannot slip from an ordinary month into its leap
    // month unnoticed.
    bool nextDay = l.year == previous.year && l.month == previous.month && l.leap == previous.leap &&
                   l.day == previous.day + 1;
    // Lunar months have 29 or 30 days, so a new one may begin only after day 29 or 30. The month
    // number is not compared here; the conversion back, made on every first day of a month, covers
    // it.
    bool nextMonth = l.day == 1 && previous.day >= 29;
    ASSERT_TRUE(nextDay || nextMonth) << date;
    // Converts back one day number in five, and in addition the days 1, 29 and 30, where a wrong
    // month length would show.
    if (n % 5 == 0 || l.day == 1 || l.day >= 29) {
      ASSERT_EQ(toSolar(l.year, l.month, l.day, l.leap).date(), date);
    }
    previous = l;
  }
  // The last solar day of the range is only the first day of lunar month 12, so the walk ends
  // there and not at the end of the lunar year.
  EXPECT_EQ(previous, (Lunar{2043, 12, 1, 0}));
}

TEST_F(LunarCalendar, MonthEnds) {
  // 1841: month 3 has 29 days and a leap month of 30.
  EXPECT_EQ(toSolar(1841, 3, 29, 0).date() + 1, toSolar(1841, 3, 1, 1).date());
  EXPECT_EQ(toSolar(1841, 3, 30, 1).date(), 18410520);
  EXPECT_EQ(toLunar(18410521), (Lunar{1841, 4, 1, 0}));
  // 2023: month 2 has 30 days and a leap month of 29.
  EXPECT_EQ(toSolar(2023, 2, 30, 0).date(), 20230321);
  EXPECT_EQ(toSolar(2023, 2, 29, 1).date(), 20230419);
  EXPECT_EQ(toLunar(20230420), (Lunar{2023, 3, 1, 0}));
}

struct BadLunar {
  int year, month, day, leap;
};

TEST_F(LunarCalendar, LunarDatesOutsideTheTable) {
  const BadLunar cases[] = {
      {2023, 3, 1, 1},   // no leap third month in 2023
      {2023, 4, 30, 0},  // a 29-day month
      {2023, 2, 30, 1},  // the leap month has 29 days
      {1840, 1, 1, 0},  {2044, 1, 1, 0}, {2023, 13, 1, 0}, {2023, 0, 1, 0},
      {1841, 1, INT_MIN, 0},  // before the first day the calendar counts
  };
  for (const BadLunar& c : cases) {
    // Without this, the message of the entry before would satisfy the comparison even if this call
    // set none.
    qoErrorClear();
    int y = -1, m = -1, d = -1;
    EXPECT_EQ(lunarToSolar(c.year, c.month, c.day, c.leap, &y, &m, &d), 0) << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(message(), kOutOfRange);
    // A refused conversion must leave the caller's year as it was; the month and day are not
    // compared.
    EXPECT_EQ(y, -1);
  }
}

TEST_F(LunarCalendar, SolarDatesOutsideTheTable) {
  // The first entry is the day before lunar new year of 1841 and the third the day after the last
  // accepted one. 2023 is no solar leap year, so its 29 February does not exist.
  const Solar cases[] = {{1841, 1, 22}, {1840, 12, 31}, {2044, 1, 1}, {2023, 2, 29}, {2023, 13, 1}, {1841, 1, INT_MIN}};
  for (const Solar& c : cases) {
    qoErrorClear();
    int y, m, d, leap;
    EXPECT_EQ(solarToLunar(c.year, c.month, c.day, &y, &m, &d, &leap), 0) << c.date();
    EXPECT_EQ(message(), kOutOfRange);
  }
}

// Day 0 is the day before the 1st, in both directions: the last day of the
// month before (of the lunar month itself for a leap month).
TEST_F(LunarCalendar, DayZeroIsTheDayBefore) {
  EXPECT_EQ(toSolar(2023, 1, 0, 0).date(), 20230121);
  EXPECT_EQ(toSolar(2023, 2, 0, 1).date(), 20230321);
  // This direction reaches one day before the calendar begins, although solarToLunar refuses the
  // same 22 January 1841.
  EXPECT_EQ(toSolar(1841, 1, 0, 0).date(), 18410122);
  // Days below zero go on counting back: 0 is 21 January, so -1 is the 20th.
  EXPECT_EQ(toSolar(2023, 1, -1, 0).date(), 20230120);
  EXPECT_EQ(toLunar(20230300), toLunar(20230228));
  // Day 0 of January is 31 December 2022. 21 January 2023 is day 30 of lunar month 12, and 21 days
  // earlier gives day 9.
  EXPECT_EQ(toLunar(20230100), (Lunar{2022, 12, 9, 0}));
  EXPECT_EQ(toLunar(18410200), (Lunar{1841, 1, 9, 0}));
}

// Reads the raw buffer as a record of three texts, each ended by its own NUL, and joins them. This
// relies on the record having no padding, which the size check at the end of CycleNames supports.
std::string cycle(const char* record) {
  const LunarCycleName* name = reinterpret_cast<const LunarCycleName*>(record);
  return std::string(name->stem) + name->branch + name->animal;
}

TEST_F(LunarCalendar, CycleNames) {
  // Stem and branch take one two-byte character and a NUL each, which puts them at 0 and 3 and the
  // animal at 6. The 7 bytes left hold the longest animal tested, three characters and a NUL.
  char out[13];
  yearCycleName(1984, out);
  EXPECT_EQ(cycle(out), "갑자쥐");
  EXPECT_STREQ(out, "갑");
  EXPECT_STREQ(out + 3, "자");
  EXPECT_STREQ(out + 6, "쥐");
  // 1984 opens a cycle of sixty, and 2023 is 39 years on: 39 % 10 = 9 gives the tenth stem and 39
  // % 12 = 3 the fourth branch.
  yearCycleName(2023, out);
  EXPECT_EQ(cycle(out), "계묘토끼");
  yearCycleName(2028, out);
  EXPECT_EQ(cycle(out), "무신원숭이");
  dayCycleName(1949, 10, 1, out);
  // The first four bytes are the stem and the branch, two bytes each; the animal is left out of
  // the comparison.
  EXPECT_EQ(cycle(out).substr(0, 4), "갑자");
  dayCycleName(1949, 10, 2, out);
  EXPECT_EQ(cycle(out), "을축소");
  // Year 4 also opens a cycle, and -7 lies 11 years before it. Wrapped into range, -11 gives stem
  // 9 and branch 1, whereas the plain % of C++ would give -1 and -11, neither of them a row.
  yearCycleName(-7, out);  // years before the era still name a row
  EXPECT_EQ(cycle(out), "계축소");
  EXPECT_EQ(sizeof(LunarCycleName), 13u);
}

}  // namespace
