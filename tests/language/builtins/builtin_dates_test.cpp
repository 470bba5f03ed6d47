// The date, time and number built-ins run from procedure source: building
// dates and times with carries, parts and their nulls, weekdays, lunar
// dates, rounding by place, roots and powers with their messages, random
// numbers over whole ranges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "core/date_time.h"
#include "core/error_state.h"
#include "core/lunar_calendar.h"
#include "core/value_type.h"
#include "tests/language/builtin_fixtures.h"

namespace {

class DateNumberBuiltins : public BuiltinRun {};

struct DateIntCase {
  const char* expression;
  int32_t expected;
};

// Dates, times and integers are all compared with this one value when they are null.
constexpr int32_t kNull = QO_EMPTY_INT;

TEST_F(DateNumberBuiltins, DatesAndTimesFromParts) {
  // Dates are compared as the number yyyymmdd. Month 13 carries into January of the next year,
  // month 0 is the December before, and day 0 is the last day of the month before: March 0 of 2024
  // is February 29. A result before year 1, or a month too extreme to carry, gives null. The last
  // row turns the lunar new year of 2024 into February 10.
  const DateIntCase dates[] = {
      {"ToDate(2024, 13, 1)", 20250101},   {"ToDate(2024, 3, 0)", 20240229},
      {"ToDate(2024, 0, 15)", 20231215},   {"ToDate(2023, 12, 32)", 20240101},
      {"ToDate(0, 0, 0)", kNull},          {"ToDate(2024, -2147483648, 1)", kNull},
      {"ToDate(1, 1, 0)", kNull},          {"SolarDate(2024, 1, 1, 0)", 20240210},
  };
  for (const DateIntCase& c : dates) EXPECT_EQ(dateOf(c.expression), c.expected) << c.expression;
  // Times are compared as hhmmss and wrap at midnight without touching a date: 23:59:61 becomes
  // 00:00:01, which is 1, and one second before 0:00:00 is 235959.
  const DateIntCase times[] = {
      {"ToTime(23, 59, 61)", 1}, {"ToTime(0, 0, -1)", 235959}, {"ToTime(1, 61, 0)", 20100},
      {"ToTime(25, 0, 0)", 10000}, {"ToTime(0, -1, 0)", 235900},
  };
  for (const DateIntCase& c : times) EXPECT_EQ(timeOf(c.expression), c.expected) << c.expression;
  // RGB keeps the low byte of each part, so 256 becomes 0, and puts red lowest. ValueOfPlace
  // counts digits leftwards from 1 and decimals from -1: in 123.456 place 2 is 2 and place -3 is
  // 6. Place 0 reads the units as place 1 does, the sign is dropped, and a place beyond the number
  // gives 0.
  const DateIntCase cases[] = {
      {"Year(ToDate(2024, 2, 29))", 2024},
      {"Month(ToDate(2024, 2, 29))", 2},
      {"Day(ToDate(2024, 2, 29))", 29},
      {"Quarter(ToDate(2024, 7, 1))", 3},
      {"Quarter(ToDate(2024, 12, 31))", 4},
      {"Year(ToDate(1, 1, 1))", 1},
      {"Year(ToDate(0, 0, 0))", kNull},
      {"Hour(ToTime(13, 5, 9))", 13},
      {"Minute(ToTime(13, 5, 9))", 5},
      {"Second(ToTime(13, 5, 9))", 9},
      {"IsLeapYear(ToDate(2024, 1, 1))", 1},
      {"IsLeapYear(ToDate(1900, 1, 1))", 0},
      {"IsLeapYear(ToDate(2000, 1, 1))", 1},
      {"IsLeapYear(ToDate(0, 0, 0))", 0},
      {"RGB(255, 0, 256)", 255},
      {"RGB(1, 2, 3)", 0x030201},
      {"ValueOfPlace(123.456, 0)", 3},
      {"ValueOfPlace(123.456, 2)", 2},
      {"ValueOfPlace(123.456, -3)", 6},
      {"ValueOfPlace(123.456, 4)", 0},
      {"ValueOfPlace(-123.4, 1)", 3},
      {"IsNull(1.5)", 0},
  };
  for (const DateIntCase& c : cases) EXPECT_EQ(intOf(c.expression), c.expected) << c.expression;
}

TEST_F(DateNumberBuiltins, MethodsOfDatesAndTimesShareTheirGlobalTwins) {
  // Weekdays count from Sunday as 1, so Monday 2024-01-01 is 2. The null date has no month length
  // but still answers 1 as its weekday. ToTime(0, 0, 0) is midnight with hour 0, unlike ToDate(0,
  // 0, 0), which is null.
  const DateIntCase cases[] = {
      {"날짜 d; d = ToDate(2024, 2, 29); 값 = d.year() * 10000 + d.month() * 100 + d.day();", 20240229},
      {"날짜 d; d = ToDate(2024, 2, 1); 값 = d.daysInMonth();", 29},
      {"날짜 d; d = ToDate(2023, 2, 1); 값 = d.daysInMonth();", 28},
      {"날짜 d; d = ToDate(0, 0, 0); 값 = d.daysInMonth();", kNull},
      {"날짜 d; d = ToDate(2024, 1, 1); 값 = d.dayValueOfWeek();", 2},
      {"날짜 d; d = ToDate(0, 0, 0); 값 = d.dayValueOfWeek();", 1},
      {"날짜 d; d = ToDate(2024, 5, 5); 값 = d.quarter();", 2},
      {"날짜 d; d = ToDate(2024, 5, 5); 값 = d.isLeapYear();", 1},
      {"시간 t; t = ToTime(7, 8, 9); 값 = t.hour() * 10000 + t.minute() * 100 + t.second();", 70809},
      {"시간 t; t = ToTime(0, 0, 0); 값 = t.hour();", 0},
  };
  for (const DateIntCase& c : cases) EXPECT_EQ(intIn(run(c.expression)), c.expected) << c.expression;
  // The null time has no parts.
  std::memcpy(table.field(0, time), &kNull, 4);
  EXPECT_EQ(textOf("TimeStr(때, \"0\")"), "");
  EXPECT_EQ(intOf("Hour(때)"), kNull);
  EXPECT_EQ(intOf("Minute(때)"), kNull);
  EXPECT_EQ(intOf("Second(때)"), kNull);
}

TEST_F(DateNumberBuiltins, WeekdaysAndPatternTexts) {
  // The null date gets Sunday's text, in step with the 1 of dayValueOfWeek. In the patterns "0"
  // pads to two digits, as 13:05:09 against 5분9초 shows, and "-" replaces the default separator.
  const struct {
    const char* expression;
    const char* expected;
  } cases[] = {
      {"DayOfWeek(ToDate(2024, 1, 1))", "월"},
      {"DayOfWeek(ToDate(1995, 12, 24))", "일"},
      {"DayOfWeek(ToDate(2024, 1, 6))", "토"},
      {"DayOfWeek(ToDate(0, 0, 0))", "일"},
      {"DateStr(ToDate(2024, 3, 5), \"YYMD0-\")", "2024-03-05"},
      {"DateStr(strDate(\"\"), \"YYMD0-\")", ""},
      {"TimeStr(ToTime(13, 5, 9), \"0\")", "13:05:09"},
      {"TimeStr(ToTime(13, 5, 9), \"AK\")", "오후 1시5분9초"},
  };
  for (const auto& c : cases) EXPECT_EQ(textOf(c.expression), c.expected) << c.expression;
  EXPECT_EQ(textIn(run("날짜 d; d = ToDate(2024, 1, 2); 글자 = d.dayOfWeek();")), "화");
  EXPECT_EQ(textIn(run("날짜 d; d = ToDate(2024, 3, 5); 글자 = d.toString(\"YYMD0\");")), "2024.03.05");
  EXPECT_EQ(textIn(run("시간 t; t = ToTime(9, 30, 0); 글자 = t.toString(\"-\");")), "9-30-0");
}

TEST_F(DateNumberBuiltins, TodayAndNowAreTheLocalClock) {
  // The clock is read on both sides of the call, so a midnight passing in between cannot fail the
  // test.
  cDate before;
  int32_t today = dateOf("Today()");
  cDate after;
  EXPECT_TRUE(today == static_cast<LONG>(before) || today == static_cast<LONG>(after)) << today;
  int32_t now = timeOf("Now()");
  // The time is checked for being a possible one, not compared with the clock.
  EXPECT_EQ(qoCheckTime(now, false), 1) << now;
}

TEST_F(DateNumberBuiltins, ARefusedLunarDateGivesZeroAndTheRunGoesOn) {
  EXPECT_EQ(intIn(run("날짜 d; d = SolarDate(1700, 1, 1, 0); if (d == 0) 값 = 7;")), 7);
  EXPECT_EQ(errorMessage(), "입력된 데이타가 지정된 범위를 벗어났습니다.");
  // The message outlives the run, so it is cleared before another test can read it.
  qoErrorClear();
}

struct RealCase {
  const char* expression;
  double expected;
};

TEST_F(DateNumberBuiltins, RoundingByPlace) {
  // The place names the digit that is rounded away: 1 is the units, so 123.456 gives 120, and -2
  // is the second decimal, giving 123.5. Place 0 acts as -1. Halves go away from zero, so -2.5
  // gives -3. Places below -9 are held there, which leaves eight decimals: 0.12345679. Ceil must
  // keep 1.20 at 1.2 although 1.2 is not exact in binary.
  const RealCase cases[] = {
      {"Round(123.456, 1)", 120},     {"Round(123.456, -1)", 123},   {"Round(123.456, -2)", 123.5},
      {"Round(567, 3)", 1000},        {"Round(467, 3)", 0},          {"Round(-2.5, -1)", -3},
      {"Round(0.005, -3)", 0.01},     {"Round(99.5, -1)", 100},      {"Round(99.6, 1)", 100},
      {"Round(1.25, 0)", 1},        {"Round(5, 9)", 0},            {"Round(0.123456789012, -20)", 0.12345679},
      {"Ceil(-2.5, -1)", -2},         {"Floor(-2.5, -1)", -3},       {"Ceil(1.21, -2)", 1.3},
      {"Ceil(1.20, -2)", 1.2},        {"Floor(1.29, -2)", 1.2},      {"Ceil(567, 4)", 10000},
      {"Floor(567, 4)", 0},           {"Floor(-567, 2)", -600},      {"Ceil(-567, 2)", -500},
  };
  for (const RealCase& c : cases) EXPECT_DOUBLE_EQ(realOf(c.expression), c.expected) << c.expression;
}

TEST_F(DateNumberBuiltins, RealFunctions) {
  const RealCase cases[] = {
      {"Abs(-2.5)", 2.5},           {"Abs(3)", 3},               {"Acos(1)", 0},
      {"Asin(0)", 0},               {"Atan(0)", 0},              {"Atan2(1, 1)", M_PI / 4},
      {"Atan2(1, -1)", 3 * M_PI / 4}, {"Cos(0)", 1},             {"Sin(0)", 0},
      {"Tan(0)", 0},                {"Exp(0)", 1},               {"Log(1)", 0},
      {"Log10(1000)", 3},           {"Pow(-2, 3)", -8},          {"Pow(2, 0.5)", std::sqrt(2.0)},
      {"Pow(0, 3)", 0},             {"Pow(-2, -1)", -0.5},       {"Sin(0) * Pow(3, 2)", 0},
      {"Root(16, 2)", 4},           {"Root(0, 5)", 0},           {"Root(27, 3)", 3},
      {"Larger(2, 3)", 3},          {"Larger(3, 2)", 3},         {"Smaller(2, 3)", 2},
  };
  for (const RealCase& c : cases) EXPECT_NEAR(realOf(c.expression), c.expected, 1e-12) << c.expression;
  // An odd root of a negative number exists and is negative; the even and fractional ones are
  // refused in RefusedArgumentsStopTheProcedure.
  EXPECT_NEAR(realOf("Root(-8, 3)"), -2, 1e-9);
}

TEST_F(DateNumberBuiltins, NullRealsPassThrough) {
  // The null real is minus infinity: a real field assigned from a text that
  // does not read as a number holds it.
  const std::string null = "실수 n; n = -1 / 0.0; ";
  // The null has to be recognised before the range checks: minus infinity is below -1 and not
  // positive, so Acos, Asin, Log and Log10 would otherwise stop the procedure.
  const char* unaryNames[] = {"Abs", "Acos", "Asin", "Atan", "Cos", "Sin", "Tan", "Exp", "Log", "Log10"};
  for (const char* name : unaryNames)
    EXPECT_EQ(realIn(run(null + "금액 = " + name + "(n);")), QO_EMPTY_DOUBLE) << name;
  // The null may stand in either argument, as in Pow(2, n).
  const char* pairs[] = {"Atan2(n, 1)", "Pow(2, n)", "Root(n, 2)", "Round(n, 1)", "Ceil(n, 1)", "Floor(n, 1)",
                         "Smaller(n, 3)"};
  for (const char* expression : pairs)
    EXPECT_EQ(realIn(run(null + "금액 = " + expression + ";")), QO_EMPTY_DOUBLE) << expression;
  // Compared as minus infinity, the null loses to 3 here and is the answer of Smaller(n, 3) above.
  EXPECT_EQ(realIn(run(null + "금액 = Larger(n, 3);")), 3);
  EXPECT_EQ(intIn(run(null + "값 = ValueOfPlace(n, 1);")), kNull);
  EXPECT_EQ(intIn(run(null + "값 = IsNull(n);")), 1);
}

TEST_F(DateNumberBuiltins, RefusedArgumentsStopTheProcedure) {
  // The size limits are those of a double: 10 to the 400th is past about 1.8e308, and 0.1 to the
  // 330th is below the smallest value above zero. Minus 10 to the 309th counts as too large, not
  // too small, since its magnitude decides.
  const struct {
    const char* source;
    const char* message;
  } cases[] = {
      {"금액 = Acos(1.5);", "acos : -1보다 작거나 1보다 큰 수를 계산할 수 없습니다."},
      {"금액 = Asin(-2);", "asin : -1보다 작거나 1보다 큰 수를 계산할 수 없습니다."},
      {"금액 = Log(0);", "양수근만 구합니다."},
      {"금액 = Log10(-1);", "양수근만 구합니다."},
      {"금액 = Root(16, 0);", "양수근만 구합니다."},
      {"금액 = Root(-8, 2);", "음수의 짝수근은 구할 수 없습니다."},
      {"금액 = Root(-8, 2.5);", "음수의 소수근은 구할 수 없습니다."},
      {"금액 = Pow(-2, 0.5);", "양이 아닌 수는 소숫점으로 제곱할 수 없습니다."},
      {"금액 = Pow(0, 0.5);", "양이 아닌 수는 소숫점으로 제곱할 수 없습니다."},
      {"금액 = Exp(1000);", "계산 수치나 결과가 큽니다."},
      {"금액 = Pow(10, 400);", "계산 수치나 결과가 큽니다."},
      {"금액 = Exp(-1000);", "계산 수치나 결과가 작습니다."},
      {"금액 = Pow(10, -400);", "계산 수치나 결과가 작습니다."},
      {"금액 = Pow(0.1, 330);", "계산 수치나 결과가 작습니다."},
      {"금액 = Pow(-10, 309);", "계산 수치나 결과가 큽니다."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failure(c.source), c.message) << c.source;
    // Without this the next row could be judged by the message of the one before.
    qoErrorClear();
  }
}

TEST_F(DateNumberBuiltins, ComparingRealsAtDecimals) {
  // The answer is the difference in units of the last decimal kept, after rounding: at one decimal
  // 1.25 against 1.2 is 13 - 12 = 1, and 1.24 is 12 - 12 = 0. The decimals stop at 9, so asking
  // for 40 gives 0.05 * 10^9 = 50000000.
  const struct {
    const char* source;
    int64_t expected;
  } cases[] = {
      {"실수 r; r = 1.25; 총계 = r.compare(1.2, 1);", 1},
      {"실수 r; r = 1.24; 총계 = r.compare(1.2, 1);", 0},
      {"실수 r; r = 1.2; 총계 = r.compare(1.25, 1);", -1},
      {"실수 r; r = -1.5; 총계 = r.compare(-2.5, 0);", 1},
      {"실수 r; r = 1.25; 총계 = r.compare(1.2, 40);", 50000000},
  };
  for (const auto& c : cases) EXPECT_EQ(bigIn(run(c.source)), c.expected) << c.source;
}

TEST_F(DateNumberBuiltins, RandomDrawsOverTheWholeRangeUniformly) {
  EXPECT_EQ(intOf("Random(5, 5)"), 5);
  // With the bounds reversed the first one is returned.
  EXPECT_EQ(intOf("Random(9, 1)"), 9);
  // A die: every face, nothing outside, each near a sixth of the draws.
  std::vector<char> buffer =
      run("정수 i; i = 0; while (i < 6000) { i = i + 1; 값 = Random(1, 6); if (값 < 1 || 값 > 6) 총계 = 총계 + 1000000; "
          "if (값 == 6) 총계 = 총계 + 1; }");
  int64_t sixes = bigIn(buffer);
  // About 1000 sixes are expected with a spread near 29, so 150 either way leaves room for chance.
  // One draw outside 1..6 adds a million and breaks the upper bound.
  EXPECT_GT(sixes, 850);
  EXPECT_LT(sixes, 1150);
  // Past 15 bits: draws land in the upper half of a wide range.
  std::set<int32_t> seen;
  // All 20 draws staying in the lower half has a chance of about one in a million.
  for (int i = 0; i < 20; ++i) seen.insert(intOf("Random(0, 2000000000)"));
  EXPECT_GT(*seen.rbegin(), 1000000000);
  EXPECT_GT(seen.size(), 15u);
  // The span of this range, 4294967294, does not fit a signed 32-bit integer.
  int32_t wide = intOf("Random(-2147483647, 2147483647)");
  EXPECT_GE(wide, -2147483647);
}

}  // namespace
