/*
 * Checks the calendar arithmetic, the validation and the formatting of dates and times. Dates are
 * packed as year, month and day digits (20240305), times as hour, minute and second digits
 * (130509), and INT_MIN marks an empty value. Between packed forms the code goes through day
 * numbers and second numbers, which is where parts out of range carry over. Constructors that take
 * a packed value validate it and leave a message in the shared error state, whereas those that
 * take separate parts carry instead.
 */
#include "core/date_time.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/error_state.h"
#include "core/memory.h"
#include "platform/testkit/manual_clock.h"
#include "tests/support/error_text.h"

namespace {

// Clears the shared error state before each test, since a message left by one rejected value would
// otherwise show up in a later comparison.
class DateTime : public testing::Test {
 protected:
  void SetUp() override { qoErrorClear(); }
};

TEST_F(DateTime, DayNumbersStartAtYearOne) {
  EXPECT_EQ(_GetXdayFromYMD(1, 1, 1), 0);
  // Day 0 is 1 January of year 1, so the last day of that 365-day year is 364.
  EXPECT_EQ(_GetXdayFromYMD(1, 12, 31), 364);
  EXPECT_EQ(_GetXdayFromYMD(2, 1, 1), 365);
  EXPECT_EQ(_GetXdayFromYMD(0, 0, 0), INT_MIN);
  EXPECT_EQ(_GetXdayFromYMD(INT_MIN, 1, 1), INT_MIN);
  EXPECT_EQ(_GetXdayFromYMD(0, 12, 30), INT_MIN);  // before year 1
}

TEST_F(DateTime, PartsOutOfRangeCarry) {
  EXPECT_EQ(_GetXdayFromYMD(2024, 13, 1), _GetXdayFromYMD(2025, 1, 1));
  EXPECT_EQ(_GetXdayFromYMD(2024, 0, 1), _GetXdayFromYMD(2023, 12, 1));
  EXPECT_EQ(_GetXdayFromYMD(2024, 1, 32), _GetXdayFromYMD(2024, 2, 1));
  // Month 0 is December of the year before, so month -12 lies twelve months earlier still, in
  // December 2022.
  EXPECT_EQ(_GetXdayFromYMD(2024, -12, 1), _GetXdayFromYMD(2022, 12, 1));
  EXPECT_EQ(_GetXdayFromYMD(2024, 25, 1), _GetXdayFromYMD(2026, 1, 1));
  // Day 0 is the last day of the month before, here 29 February of a leap year.
  EXPECT_EQ(_GetXdayFromYMD(2024, 3, 0), _GetXdayFromYMD(2024, 2, 29));
  // Huge months are brought into range arithmetically, not step by step.
  EXPECT_EQ(_GetXdayFromYMD(1, 12 * 100000 + 1, 1), _GetXdayFromYMD(100001, 1, 1));
}

TEST_F(DateTime, DayNumberRoundTrip) {
  EXPECT_EQ(_GetDateFromXday(_GetXdayFromYMD(2000, 2, 29)), 20000229);
  EXPECT_EQ(_GetDateFromXday(-1), INT_MIN);
  EXPECT_EQ(_GetDateFromXday(0), 10101);
  // Every day from 1899 to 2101 comes back as itself.
  int n = _GetXdayFromYMD(1899, 1, 1);
  // n is counted up separately from the function, so a skipped or doubled day fails at once. The
  // range takes in 1900 and 2100, which are not leap years, and 2000, which is.
  for (int y = 1899; y <= 2101; ++y)
    for (int m = 1; m <= 12; ++m)
      for (int d = 1; d <= qoDaysInMonth(y, m); ++d) {
        ASSERT_EQ(_GetXdayFromYMD(y, m, d), n);
        ASSERT_EQ(_GetDateFromXday(n), y * 10000 + m * 100 + d);
        ++n;
      }
}

TEST_F(DateTime, DatesBeyondThirtyTwoBitsAreEmpty) {
  // 214748 * 10000 + 1231 is 2147481231 and still fits in 32 bits; the next day would need
  // 2147490101.
  EXPECT_EQ(_GetDateFromXday(_GetXdayFromYMD(214748, 12, 31)), 2147481231);
  EXPECT_EQ(_GetDateFromXday(_GetXdayFromYMD(214749, 1, 1)), INT_MIN);
  EXPECT_EQ(_GetDateFromXday(INT_MAX), INT_MIN);
  EXPECT_EQ(_GetXdayFromYMD(INT_MAX, 12, 31), INT_MIN);
}

TEST_F(DateTime, SplittersGiveEmptyPartsForShortNumbers) {
  int y, m, d;
  dbGetYMD(20240305, &y, &m, &d);
  EXPECT_EQ(y * 10000 + m * 100 + d, 20240305);
  // 10100 is one less than the first date, 10101. It gives three empty parts, not year 1, month 1,
  // day 0.
  dbGetYMD(10100, &y, &m, &d);
  EXPECT_EQ(y, INT_MIN);
  EXPECT_EQ(m, INT_MIN);
  EXPECT_EQ(d, INT_MIN);
  int h, mi, s;
  // The splitter only takes the digits apart; second 60 passes through, as range checks belong to
  // validation.
  dbGetHMS(235960, &h, &mi, &s);
  EXPECT_EQ(h, 23);
  EXPECT_EQ(mi, 59);
  EXPECT_EQ(s, 60);
}

struct DateCase {
  LONG value;
  const char* message;  // null: valid
};

TEST_F(DateTime, DateValidationMessagesInOrder) {
  // The month is reported before the day. For 10100 the month is blamed although the digits read
  // month 1, day 0, in line with the empty parts dbGetYMD gives for it; 20240100 does get the day
  // message. Zero and negative numbers have messages of their own.
  const DateCase cases[] = {
      {20240229, nullptr},
      {10101, nullptr},
      {20230229, "2월은 28까지 있습니다."},
      {20240431, "4월은 30까지 있습니다."},
      {10100, "월은 1부터 시작합니다."},
      {5, "월은 1부터 시작합니다."},
      {0, "날짜값으로 적당하지 않습니다."},
      {-20240101, "날짜값은 음수를 사용할 수 없습니다."},
      {20240001, "월은 1부터 시작합니다."},
      {20241301, "월이 12보다 큽니다."},
      {20240100, "일은 1부터 시작합니다."},
  };
  for (const DateCase& c : cases) {
    // Without this, a valid case would still find the message of the rejected case before it.
    qoErrorClear();
    cDate date(c.value);
    if (c.message) {
      EXPECT_EQ(static_cast<LONG>(date), INT_MIN) << c.value;
      EXPECT_FALSE(date.isValid());
      EXPECT_EQ(message(), c.message) << c.value;
    } else {
      EXPECT_EQ(static_cast<LONG>(date), c.value);
      EXPECT_EQ(message(), "");
    }
  }
  EXPECT_FALSE(qoCheckDate(5000000000LL));  // not a 32-bit number
  qoErrorClear();
  // With false as second argument the check still fails but leaves no message.
  EXPECT_FALSE(qoCheckDate(20230229, false));
  EXPECT_FALSE(qoErrorPending());
}

TEST_F(DateTime, TimeValidationMessagesInOrder) {
  // In 246060 hour, minute and second are all too large and the second is reported, so it is
  // tested first. Unlike a date, 0 is valid: it is midnight.
  const DateCase cases[] = {
      {0, nullptr},
      {235959, nullptr},
      {236000, "분은 59까지 쓸 수 있습니다."},
      {240000, "시는 23까지 쓸 수 있습니다."},
      {246060, "초는 59까지 쓸 수 있습니다."},
      {-1, "시간에는 음수를 사용할 수 없습니다."},
  };
  for (const DateCase& c : cases) {
    qoErrorClear();
    cTime time(c.value);
    if (c.message) {
      EXPECT_EQ(static_cast<LONG>(time), INT_MIN) << c.value;
      EXPECT_EQ(message(), c.message) << c.value;
    } else {
      EXPECT_EQ(static_cast<LONG>(time), c.value);
      EXPECT_TRUE(time.isValid());
    }
  }
}

TEST_F(DateTime, DateParts) {
  cDate date(20240305);
  EXPECT_EQ(date.year(), 2024);
  EXPECT_EQ(date.month(), 3);
  EXPECT_EQ(date.day(), 5);
  // Weekdays run from 0 for Sunday to 6 for Saturday, so 2 is a Tuesday.
  EXPECT_EQ(date.dayOfWeek(), 2);
  EXPECT_EQ(date.daysInMonth(), 31);
  EXPECT_EQ(date.isLeapYear(), 1);
  EXPECT_EQ(date.xday(), _GetXdayFromYMD(2024, 3, 5));
  EXPECT_EQ(cDate(19951224).dayOfWeek(), 0);
  EXPECT_EQ(cDate(19951223).dayOfWeek(), 6);
  EXPECT_EQ(cDate(10101).dayOfWeek(), 1);  // 1 January of year 1 was a Monday
  EXPECT_EQ(cDate(19000228).isLeapYear(), 0);
  EXPECT_EQ(cDate(20000228).isLeapYear(), 1);
  EXPECT_EQ(cDate(20230201).daysInMonth(), 28);

  cDate empty(0);
  EXPECT_EQ(empty.year(), INT_MIN);
  EXPECT_EQ(empty.month(), INT_MIN);
  EXPECT_EQ(empty.xday(), INT_MIN);
  // An empty date also gives weekday 0, the same as a Sunday, so a caller who cares has to test
  // isValid first.
  EXPECT_EQ(empty.dayOfWeek(), 0);
  EXPECT_EQ(empty.isLeapYear(), 0);

  cDate raw = cDate(20240101);
  // Assignment skips the validation that the constructor does, so methods must cope with odd
  // numbers: 0 gives day number 0, but 5 gives an empty one.
  raw = 0;  // stored without a test
  EXPECT_EQ(raw.xday(), 0);
  raw = 5;
  EXPECT_EQ(raw.xday(), INT_MIN);
  EXPECT_EQ(raw.dayOfWeek(), qoDayOfWeek(5));
}

TEST_F(DateTime, DateFromPartsCarries) {
  // February 2024 has 29 days, so day 30 becomes 1 March. The same date in packed form would be
  // refused.
  EXPECT_EQ(static_cast<LONG>(cDate(2024, 2, 30)), 20240301);
  EXPECT_EQ(static_cast<LONG>(cDate(2024, 14, 1)), 20250201);
  EXPECT_EQ(static_cast<LONG>(cDate(2024, 1, 0)), 20231231);
  EXPECT_EQ(static_cast<LONG>(cDate(0, 0, 0)), INT_MIN);
}

TEST_F(DateTime, SecondNumbers) {
  EXPECT_EQ(_GetXtimeFromHMS(1, 2, 3), 3723);
  // Second numbers wrap within one day: -1 becomes 86400 - 1.
  EXPECT_EQ(_GetXtimeFromHMS(0, 0, -1), 86399);
  EXPECT_EQ(_GetXtimeFromHMS(0, 61, 61), 3721);
  EXPECT_EQ(_GetXtimeFromHMS(-1, 0, 0), 23 * 3600);
  EXPECT_EQ(dbToTime(86399), 235959);
  // One whole day is dropped and 61 seconds remain, which is 00:01:01, packed as 101.
  EXPECT_EQ(dbToTime(86400 + 61), 101);
  EXPECT_EQ(dbToTime(-1), -1);  // the C remainder keeps the sign
  // Hour 25 becomes 01:00:00. The extra day is lost here, whereas a cTimestamp carries it into the
  // date.
  EXPECT_EQ(static_cast<LONG>(cTime(25, 0, 0)), 10000);
  EXPECT_EQ(static_cast<LONG>(cTime(0, 0, -1)), 235959);
  cTime t(123456);
  EXPECT_EQ(t.hour(), 12);
  EXPECT_EQ(t.minute(), 34);
  EXPECT_EQ(t.second(), 56);
  EXPECT_EQ(t.xtime(), 12 * 3600 + 34 * 60 + 56);
  EXPECT_EQ(cTime(0L).xtime(), 0);
  cTime empty(-5);
  EXPECT_EQ(empty.xtime(), INT_MIN);
  EXPECT_EQ(empty.hour(), INT_MIN);
  EXPECT_FALSE(empty.isValid());
}

TEST_F(DateTime, TimestampNormalises) {
  EXPECT_EQ(static_cast<int64_t>(cTimestamp(2024, 12, 31, 23, 59, 60)), 20250101000000LL);
  EXPECT_EQ(static_cast<int64_t>(cTimestamp(2024, 3, 1, -1, 0, 0)), 20240229230000LL);
  EXPECT_EQ(static_cast<int64_t>(cTimestamp(2024, 3, 5, 12, 30, 15)), 20240305123015LL);
  EXPECT_EQ(static_cast<int64_t>(cTimestamp(2024, 1, 1, 48, 0, 0)), 20240103000000LL);
  // An empty date keeps the whole timestamp empty, whatever the time is.
  EXPECT_EQ(static_cast<int64_t>(cTimestamp(0, 0, 0, 1, 0, 0)), QO_EMPTY_TIMESTAMP);
  // The third field is the weekday. It is 0 here although 14 July 2023 was a Friday, so the result
  // must come from the other fields.
  SYSTEMTIME st{2023, 7, 0, 14, 8, 9, 10, 0};
  cTimestamp ts(1L, 1L, 1L, 0L, 0L, 0L);
  ts.set(st);
  EXPECT_EQ(static_cast<int64_t>(ts), 20230714080910LL);
  EXPECT_EQ(static_cast<LONG>(ts.date()), 20230714);
  EXPECT_EQ(static_cast<LONG>(ts.time()), 80910);
}

TEST_F(DateTime, TimestampValidatesBothParts) {
  EXPECT_EQ(static_cast<int64_t>(cTimestamp(int64_t{20240229235959})), 20240229235959LL);
  EXPECT_EQ(static_cast<int64_t>(cTimestamp(int64_t{20230229000000})), QO_EMPTY_TIMESTAMP);
  EXPECT_EQ(message(), "2월은 28까지 있습니다.");
  qoErrorClear();
  EXPECT_EQ(static_cast<int64_t>(cTimestamp(int64_t{20240229240000})), QO_EMPTY_TIMESTAMP);
  EXPECT_EQ(message(), "시는 23까지 쓸 수 있습니다.");
  qoErrorClear();
  // The last six digits are the time, so the date part is 0 and its message appears.
  EXPECT_EQ(static_cast<int64_t>(cTimestamp(int64_t{123456})), QO_EMPTY_TIMESTAMP);
  EXPECT_EQ(message(), "날짜값으로 적당하지 않습니다.");
}

TEST_F(DateTime, NowComesFromTheClock) {
  SYSTEMTIME start{2026, 12, 0, 14, 9, 8, 7, 0};
  // The clock has to be set before the default constructors run, because they read the current
  // time.
  qoplat::testkit::ManualClock clock(start);
  EXPECT_EQ(static_cast<LONG>(cDate()), 20261214);
  EXPECT_EQ(static_cast<LONG>(cTime()), 90807);
  EXPECT_EQ(static_cast<int64_t>(cTimestamp()), 20261214090807LL);
}

struct PatternCase {
  LONG value;
  const char* pattern;
  const char* expected;
};

// The caller owns the block qoDateStr returns, so the text is copied out before the block is
// released.
std::string dateStr(LONG date, const char* pattern) {
  char* block = qoDateStr(date, pattern);
  std::string text = block;
  qo_free(block);
  return text;
}

std::string timeStr(LONG time, const char* pattern) {
  char* block = qoTimeStr(time, pattern);
  std::string text = block;
  qo_free(block);
  return text;
}

// Y, M and D set the order, and YY writes the year in four digits. E asks for an English month
// name, W for a weekday, and L right after either lengthens it: WLEM gives "Tuesday, Mar". 0 pads
// with zeros, K and C add Korean and Chinese units, and other characters serve as separator in
// place of the dot. Letters work in either case.
TEST_F(DateTime, DatePatterns) {
  // A single Y shortens the year: 2024 becomes 24 and 101 becomes 1, but 100 stays 100. A null or
  // empty pattern acts as YMD with dots, and date 0 gives an empty text.
  const PatternCase cases[] = {
      {20240305, "YYMDK", "2024년3월5일"},
      {20240305, "YYMD K", "2024년 3월 5일"},
      {20240305, "MDYY/0", "03/05/2024"},
      {20240305, "ELMDYY, ", "March 5, 2024"},
      {20240305, "", "24.3.5"},
      {20240305, nullptr, "24.3.5"},
      {20240305, "dmyy-", "5-3-2024"},
      {20240305, "DMY0", "05.03.24"},
      {20240305, "mdy", "3.5.24"},
      {20240305, "YYMDC", "2024年3月5日"},
      {20240305, "YYMD0W", "2024.03.05화"},
      {20240305, "YYMDKWL", "2024년3월5일화요일"},
      {20240305, "YYMDCWL", "2024年3月5日火曜日"},
      {20240305, "YYMD, W", "2024 3 5, 화"},
      {20240305, "WLEMDYY, ", "Tuesday, Mar 5, 2024"},
      {20240305, "WEDMYY", "Tue5.Mar.2024"},
      {20240305, "YYMD:0", "2024:03:05"},
      {500305, "YMD0", "50.03.05"},
      {1000101, "YMD", "100.1.1"},
      {1010101, "YMD", "1.1.1"},
      {10101, "YYMD0", "0001.01.01"},
      {0, "YYMD", ""},
      {20241305, "EMDYY", ".5.2024"},  // a month without a name writes nothing
  };
  // The failure text swaps a null pattern for "(null)", as streaming a null character pointer is
  // undefined.
  for (const PatternCase& c : cases)
    EXPECT_EQ(dateStr(c.value, c.pattern), c.expected) << c.value << " " << (c.pattern ? c.pattern : "(null)");
}

TEST_F(DateTime, TimePatterns) {
  // A switches to the 12-hour clock, where hour 0 is written as 12 AM and hour 12 as 12 PM. The
  // mark stands behind the time in English but in front of it with K or C. Without A the hours run
  // to 23, and the default separator is a colon.
  const PatternCase cases[] = {
      {130509, "A0", "01:05:09 PM"},
      {130509, "AK", "오후 1시5분9초"},
      {130509, "", "13:5:9"},
      {130509, nullptr, "13:5:9"},
      {90000, "ac", "午前 9時0分0秒"},
      {5, "A", "12:0:5 AM"},
      {120000, "A", "12:0:0 PM"},
      {130509, "0-", "13-05-09"},
      {130509, "0 ", "13 05 09"},
      {130509, "K", "13시5분9초"},
      {130509, ".", "13.5.9"},
  };
  for (const PatternCase& c : cases)
    EXPECT_EQ(timeStr(c.value, c.pattern), c.expected) << c.value << " " << (c.pattern ? c.pattern : "(null)");
}

TEST_F(DateTime, NameTables) {
  // The weekday tables begin with Sunday, matching dayOfWeek, and the month table is indexed by
  // month - 1.
  EXPECT_STREQ(qoWeekdayNamesEnglish[0], "Sunday");
  EXPECT_STREQ(qoWeekdayNamesKorean[6], "토");
  EXPECT_STREQ(qoWeekdayNamesChinese[3], "水");
  EXPECT_STREQ(qoMonthNamesEnglish[11], "December");
}

}  // namespace

namespace {

// Extreme numbers give empty or odd values, never overflow.
TEST(DateTimeExtremes, NothingOverflows) {
  // INT_MIN is the empty marker and INT_MIN + 1 its nearest neighbour; 10100 and 10101 lie on
  // either side of the first valid date.
  const int extremes[] = {INT_MIN, INT_MIN + 1, -1, 0, 1, 10100, 10101, INT_MAX};
  for (int a : extremes) {
    for (int b : extremes) {
      for (int c : extremes) {
        int n = _GetXdayFromYMD(a, b, c);
        // A day number is either empty or not negative. The other results are dropped, as those
        // calls only have to get through the arithmetic.
        EXPECT_TRUE(n == INT_MIN || n >= 0);
        _GetXtimeFromHMS(a, b, c);
        cTimestamp(a, b, c, a, b, c);
        cTime(a, b, c);
      }
    }
    _GetDateFromXday(a);
    dbToTime(a);
    cDate date(10101);
    // Assigning, not constructing, lets the extreme number past validation and into the methods
    // below.
    date = a;
    date.xday();
    date.dayOfWeek();
    date.daysInMonth();
    cTime time(0L);
    time = a;
    time.xtime();
    qo_free(qoDateStr(a, "WLELDMYY0, KC"));
    qo_free(qoTimeStr(a, "A0 KC"));
  }
  // Keeps messages caused by these values from reaching a later test.
  qoErrorClear();
}

}  // namespace
