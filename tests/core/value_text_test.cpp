/*
 * Checks both directions between stored values and their text: formatting integers, reals, dates,
 * times and truth values, and parsing typed text back. Formatting takes a format word and a mode
 * that decide on commas, zeros, date order and how an empty value looks. The strict parsers return
 * 1 or 0, store 0 on refusal and leave a reason in the shared error state, which the tests read
 * through message(). That state outlives a call, so it is cleared before each test and again
 * inside loops that check messages. The last test joins the two directions and expects the value
 * to come back unchanged.
 */
#include "core/value_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "core/error_state.h"
#include "core/value_type.h"
#include "platform/testkit/message_boxes.h"
#include "tests/support/error_text.h"

namespace {

// The error state is shared by all calls, so a message left by one test would show up in the next
// unless it is cleared first.
class ValueText : public testing::Test {
 protected:
  void SetUp() override { qoErrorClear(); }
};

// Formats an int with no decimals. In format, bit 1 groups digits with commas and bit 2 shows a
// zero. Mode 1 shows zeros too, and mode 2 leaves an empty value blank instead of writing "?".
std::string formatInt(int32_t v, unsigned short format, int mode) {
  return str(formatValueToStr(&v, TYPE_INT, 0, format, mode));
}

// Same as formatInt for a double, with the number of decimals to write.
std::string formatReal(double v, int decimals, unsigned short format, int mode) {
  return str(formatValueToStr(&v, TYPE_DOUBLE, decimals, format, mode));
}

TEST_F(ValueText, Integers) {
  EXPECT_EQ(formatInt(1234567, 1, 0), "1,234,567");
  EXPECT_EQ(formatInt(-1234, 1, 0), "-1,234");
  // The sign does not count as a digit when commas are placed, or this would read "-,123".
  EXPECT_EQ(formatInt(-123, 1, 0), "-123");
  EXPECT_EQ(formatInt(123456, 1, 0), "123,456");
  EXPECT_EQ(formatInt(1234567, 0, 0), "1234567");
  // Zero is blank by default and needs format bit 2 or mode 1 to appear, while INT_MIN is the
  // empty int and is written as "?".
  EXPECT_EQ(formatInt(0, 0, 0), "");
  EXPECT_EQ(formatInt(0, 2, 0), "0");
  EXPECT_EQ(formatInt(0, 0, 1), "0");
  EXPECT_EQ(formatInt(INT_MIN, 0, 0), "?");
  EXPECT_EQ(formatInt(INT_MIN, 0, 2), "");
  EXPECT_EQ(formatInt(INT_MAX, 1, 0), "2,147,483,647");
  int16_t s = 0;
  EXPECT_EQ(str(formatValueToStr(&s, TYPE_SHORT, 0, 2, 0)), "0");
  EXPECT_EQ(str(formatValueToStr(&s, TYPE_SHORT, 0, 0, 0)), "");
  s = -32768;
  EXPECT_EQ(str(formatValueToStr(&s, TYPE_SHORT, 0, 1, 0)), "-32,768");  // no empty value for short
  int64_t b = INT64_MIN;
  EXPECT_EQ(str(formatValueToStr(&b, TYPE_BIGINT, 0, 0, 0)), "?");
  b = 9223372036854775807LL;
  // The 5 decimals asked for have no effect on a whole number.
  EXPECT_EQ(str(formatValueToStr(&b, TYPE_BIGINT, 5, 1, 0)), "9,223,372,036,854,775,807");
  b = 0;
  EXPECT_EQ(str(formatValueToStr(&b, TYPE_BIGINT, 0, 0, 1)), "0");
}

TEST_F(ValueText, Reals) {
  EXPECT_EQ(formatReal(1234.5, 2, 1, 0), "1,234.50");
  EXPECT_EQ(formatReal(-1234.5, 1, 1, 0), "-1,234.5");
  // A zero that is shown keeps its decimals, so mode 1 gives "0.000", not "0".
  EXPECT_EQ(formatReal(0, 3, 0, 1), "0.000");
  EXPECT_EQ(formatReal(0, 3, 0, 0), "");
  EXPECT_EQ(formatReal(0, 0, 2, 0), "0");
  // These large values switch to exponent form. Neither commas nor the two decimals asked for are
  // applied, so 1.5e16 stays "1.5e+16", while fifteen digits are still written out and grouped.
  EXPECT_EQ(formatReal(1e16, 0, 1, 0), "1e+16");
  EXPECT_EQ(formatReal(1.5e16, 2, 1, 0), "1.5e+16");
  EXPECT_EQ(formatReal(999999999999999.0, 0, 1, 0), "999,999,999,999,999");
  EXPECT_EQ(formatReal(QO_EMPTY_DOUBLE, 2, 0, 0), "?");
  EXPECT_EQ(formatReal(INFINITY, 2, 0, 2), "");
  EXPECT_EQ(formatReal(2.0, 5, 0, 0).size(), 7u);  // decimals only for reals
  int32_t i = 7;
  EXPECT_EQ(str(formatValueToStr(&i, TYPE_INT, 3, 0, 0)), "7");
}

TEST_F(ValueText, HugeNegativeRealsAreWrittenWhole) {
  // Far beyond any fixed working area: the whole fixed-point text is shown.
  std::string text = formatReal(-1e300, 2, 1, 0);
  // One sign, 301 digits, 100 commas from (301 - 1) / 3, and ".00".
  EXPECT_EQ(text.size(), 1 + 301 + 100 + 3);
  // 301 digits leave a first group of a single digit, hence "-1,000". At the other end, the last
  // comma stands seven characters from the end: itself, three digits and ".00".
  EXPECT_EQ(text.substr(0, 6), "-1,000");
  EXPECT_EQ(text.substr(text.size() - 7, 1), ",");
  EXPECT_EQ(text.substr(text.size() - 3), ".00");
  EXPECT_EQ(formatReal(-1e300, 0, 0, 0).size(), 302u);
}

TEST_F(ValueText, DatesTimesAndTruth) {
  // A date is the number yyyymmdd. The low bits of format choose the order, with 0 for year first,
  // 1 for month first and 2 for day first, and 0x20 replaces the dots with slashes.
  int32_t d = 20240305;
  EXPECT_EQ(str(formatValueToStr(&d, TYPE_DATE, 0, 0, 0)), "2024.03.05");
  EXPECT_EQ(str(formatValueToStr(&d, TYPE_DATE, 0, 1, 0)), "03.05.2024");
  EXPECT_EQ(str(formatValueToStr(&d, TYPE_DATE, 0, 2, 0)), "05.03.2024");
  EXPECT_EQ(str(formatValueToStr(&d, TYPE_DATE, 0, 0x21, 0)), "03/05/2024");
  EXPECT_EQ(str(formatValueToStr(&d, TYPE_DATE, 0, 0x20, 0)), "2024/03/05");
  // Date 0 is simply blank and leaves no error. 20230229 is blank too, but the check of the day
  // leaves its message behind.
  d = 0;
  EXPECT_EQ(str(formatValueToStr(&d, TYPE_DATE, 0, 0, 0)), "");
  EXPECT_FALSE(qoErrorPending());
  d = 20230229;
  EXPECT_EQ(str(formatValueToStr(&d, TYPE_DATE, 0, 0, 0)), "");
  EXPECT_EQ(message(), "2월은 28까지 있습니다.");  // the validation message is left
  // dateString lays out the digits without checking them, so February 29 of 2023 is written as it
  // stands, and the year is padded to four digits. timeString further down does the same with
  // minute 60.
  EXPECT_EQ(str(dateString(20230229, 0, 0)), "2023.02.29");
  EXPECT_EQ(str(dateString(10101, 0, 1)), "0001.01.01");
  int32_t t = 93005;
  EXPECT_EQ(str(formatValueToStr(&t, TYPE_TIME, 0, 0, 0)), "09:30:05");
  // For a time 0 is midnight and is shown, unlike a date. Only the empty value INT_MIN turns
  // blank.
  t = 0;
  EXPECT_EQ(str(formatValueToStr(&t, TYPE_TIME, 0, 0, 0)), "00:00:00");
  t = INT_MIN;
  EXPECT_EQ(str(formatValueToStr(&t, TYPE_TIME, 0, 0, 0)), "");
  EXPECT_EQ(str(timeString(236000, 0, 0)), "23:60:00");
  // Any nonzero byte counts as true and shows a star; false is blank.
  char truth = 2;
  EXPECT_EQ(str(formatValueToStr(&truth, TYPE_BOOL, 0, 0, 0)), "*");
  truth = 0;
  EXPECT_EQ(str(formatValueToStr(&truth, TYPE_BOOL, 0, 0, 0)), "");
}

TEST_F(ValueText, UnknownTypes) {
  int64_t stamp = 20240305123456LL;
  // Codes 8, 16 and 32 have rows in the type table, yet formatValueToStr has no text for them and
  // reports them just like code 0.
  for (unsigned short type : {0, 8, 16, 32}) {
    qoErrorClear();
    EXPECT_EQ(str(formatValueToStr(&stamp, type, 0, 0, 0)), "");
    EXPECT_EQ(message(), "알 수 없는 형식입니다.");
  }
}

TEST_F(ValueText, FieldTexts) {
  // The field has no terminator: four bytes are taken from the six, so "xy" stays out. In the next
  // case a zero byte ends the text before the size does.
  char text[6] = {'a', 'b', ' ', ' ', 'x', 'y'};
  EXPECT_EQ(str(qoFieldValueText(text, TYPE_STR, 4, 0, 0, 0)), "ab  ");  // trailing blanks stay
  EXPECT_EQ(str(qoFieldValueText("ab\0cd", TYPE_STR, 5, 0, 0, 0)), "ab");
  // Text, image and OLE fields hold a reference, not the content. Any nonzero one shows a fixed
  // word and 0 shows nothing.
  uint32_t ref = 5;
  EXPECT_EQ(str(qoFieldValueText(reinterpret_cast<char*>(&ref), TYPE_TEXT, 4, 0, 0, 0)), "글");
  EXPECT_EQ(str(qoFieldValueText(reinterpret_cast<char*>(&ref), TYPE_IMAGE, 4, 0, 0, 0)), "그림");
  EXPECT_EQ(str(qoFieldValueText(reinterpret_cast<char*>(&ref), TYPE_OLE, 4, 0, 0, 0)), "OLE object");
  ref = 0;
  EXPECT_EQ(str(qoFieldValueText(reinterpret_cast<char*>(&ref), TYPE_TEXT, 4, 0, 0, 0)), "");
  EXPECT_EQ(str(qoFieldValueText("\1", TYPE_BOOL, 1, 0, 0, 0)), "*");
  double real = 1234.5;
  EXPECT_EQ(str(qoFieldValueText(reinterpret_cast<char*>(&real), TYPE_DOUBLE, 8, 1, 1, 0)), "1,234.5");
  int64_t stamp = 20240305123456LL;
  EXPECT_EQ(str(qoFieldValueText(reinterpret_cast<char*>(&stamp), TYPE_TIMESTAMP, 8, 0, 0, 0)), "");
  EXPECT_EQ(message(), "알 수 없는 형식입니다.");
}

// A text with the value to be stored and, when it must be refused, the reason that follows the
// quoted text in the message.
struct IntCase {
  const char* text;
  int32_t value;
  const char* reason;  // null: parses
};

TEST_F(ValueText, IntegerParser) {
  // Commas and leading blanks are skipped, but a trailing blank is refused. A "?" gives the empty
  // value when only digits come before it, so "12?x" is accepted while "x?" fails at the x.
  // -2147483648 is out of range because that number is the empty value itself.
  const IntCase cases[] = {
      {"1,234", 1234, nullptr},
      {"  -2147483647", -2147483647, nullptr},
      {"+17", 17, nullptr},
      {"-", 0, nullptr},
      {"", 0, nullptr},
      {"   ", 0, nullptr},
      {nullptr, 0, nullptr},
      {"?", INT_MIN, nullptr},
      {"12?x", INT_MIN, nullptr},
      {"000000000000000000000000123", 123, nullptr},  // the whole text is read
      {"12 ", 0, "정수 항목에는 쓸 수 없는 자료입니다."},
      {"1-2", 0, "정수 항목에는 쓸 수 없는 자료입니다."},
      {"abc", 0, "정수 항목에는 쓸 수 없는 자료입니다."},
      {"x?", 0, "정수 항목에는 쓸 수 없는 자료입니다."},
      {"가12", 0, "정수 항목에는 쓸 수 없는 자료입니다."},
      {"2147483648", 0, "정수 범위를 벗어나는 자료입니다."},
      {"-2147483648", 0, "정수 범위를 벗어나는 자료입니다."},
      {"99999999999999999999999999", 0, "정수 범위를 벗어나는 자료입니다."},
  };
  for (const IntCase& c : cases) {
    qoErrorClear();
    // 99 is neither an expected value nor 0, so the next check shows that the parser stores 0 even
    // when it refuses the text.
    int32_t value = 99;
    EXPECT_EQ(qoParseInt(c.text, &value), c.reason ? 0 : 1) << (c.text ? c.text : "(null)");
    EXPECT_EQ(value, c.value) << (c.text ? c.text : "(null)");
    if (c.reason) {
      EXPECT_EQ(message(), std::string("\"") + c.text + "\"\n" + c.reason);
    }
  }
}

struct BigCase {
  const char* text;
  int64_t value;
  const char* reason;
};

TEST_F(ValueText, BigIntegerParser) {
  // Nineteen digits are more than a double can hold exactly, so these cases fail if the value ever
  // passes through one. Both ends of the range are tested one step inside and one step outside;
  // the lowest number is taken by the empty value.
  const BigCase cases[] = {
      {"9,223,372,036,854,775,807", INT64_MAX, nullptr},
      {"-9223372036854775807", -INT64_MAX, nullptr},
      {"-1234567890123456789", -1234567890123456789LL, nullptr},
      {"?", INT64_MIN, nullptr},
      {"", 0, nullptr},
      {"9223372036854775808", 0, "BIGINT 범위를 벗어나는 자료입니다."},
      {"-9223372036854775808", 0, "BIGINT 범위를 벗어나는 자료입니다."},
      {"1e5", 0, "BIGINT 항목에는 쓸 수 없는 자료입니다."},
  };
  for (const BigCase& c : cases) {
    qoErrorClear();
    int64_t value = 99;
    EXPECT_EQ(qoParseBigInt(c.text, &value), c.reason ? 0 : 1) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
    if (c.reason) {
      EXPECT_EQ(message(), std::string("\"") + c.text + "\"\n" + c.reason);
    }
  }
}

TEST_F(ValueText, RealParser) {
  double v = 9;
  EXPECT_EQ(qoParseDouble("1.5e3", &v), 1);
  EXPECT_EQ(v, 1500);
  EXPECT_EQ(qoParseDouble("  -1,234.25", &v), 1);
  EXPECT_EQ(v, -1234.25);
  EXPECT_EQ(qoParseDouble("", &v), 1);
  EXPECT_EQ(v, 0.0);
  EXPECT_EQ(qoParseDouble("?", &v), 1);
  EXPECT_EQ(v, QO_EMPTY_DOUBLE);
  // Sixty-three characters in all. The .5 is far below the precision of a double near 1e60, so the
  // expected value leaves it out.
  std::string longText = "1" + std::string(60, '0') + ".5";  // longer than any fixed working area
  EXPECT_EQ(qoParseDouble(longText.c_str(), &v), 1);
  EXPECT_DOUBLE_EQ(v, 1e60);
  EXPECT_EQ(qoParseDouble("1.5x", &v), 0);
  // A refused real overwrites the earlier result with 0, as the integer parsers do.
  EXPECT_EQ(v, 0.0);
  EXPECT_EQ(message(), "\"1.5x\"\n실수 항목에는 쓸 수 없는 자료입니다..");
  EXPECT_EQ(qoParseDouble("1.5 ", &v), 0);
}

struct TextDateCase {
  const char* text;
  unsigned short format;
  int32_t value;
  const char* message;  // the whole message; null: parses
};

// Runs each case of a table and checks the result, the stored value and the message, which must be
// empty after a successful parse. The caller passes a lambda because the time parser takes no
// format.
template <size_t N, class Parse>
void checkCases(const TextDateCase (&cases)[N], Parse parse) {
  for (const TextDateCase& c : cases) {
    qoErrorClear();
    int32_t value = 99;
    EXPECT_EQ(parse(c, &value), c.message ? 0 : 1) << (c.text ? c.text : "(null)");
    EXPECT_EQ(value, c.value) << (c.text ? c.text : "(null)");
    EXPECT_EQ(message(), c.message ? c.message : "");
  }
}

TEST_F(ValueText, DateParser) {
  // Dots, dashes and slashes separate the parts in any order format, and blanks around them are
  // skipped. An empty or null text gives the empty date. A year alone fails as a month below 1,
  // with the plain message of the date check, while text that cannot be split into three parts is
  // quoted in its message.
  const TextDateCase cases[] = {
      {"2024-3-5", 0, 20240305, nullptr},
      {"3/5/2024", 1, 20240305, nullptr},
      {"5.3.2024", 2, 20240305, nullptr},
      {"2024 . 03 . 05", 0, 20240305, nullptr},
      {"23.1.2", 0, 230102, nullptr},  // short years are not widened
      {"", 0, INT_MIN, nullptr},
      {nullptr, 0, INT_MIN, nullptr},
      {"2024.2.30", 0, 0, "2월은 29까지 있습니다."},
      {"2024.13.1", 0, 0, "월이 12보다 큽니다."},
      {"2024", 0, 0, "월은 1부터 시작합니다."},
      {"2024/3/5x", 0, 0, "\"2024/3/5x\"\n날짜를 잘못 썼습니다."},
      {"2024.1.2.3", 0, 0, "\"2024.1.2.3\"\n날짜를 잘못 썼습니다."},
  };
  checkCases(cases, [](const TextDateCase& c, int32_t* v) { return qoParseDate(c.text, c.format, v); });
}

TEST_F(ValueText, TimeParser) {
  // Seconds may be left out, so "9.30" becomes 93000. An empty text means midnight here, and only
  // a null pointer gives the empty time, whereas the date parser treats both as empty.
  const TextDateCase cases[] = {
      {"9.30", 0, 93000, nullptr},
      {"23:59:59", 0, 235959, nullptr},
      {" 7 : 05 ", 0, 70500, nullptr},
      {"", 0, 0, nullptr},
      {nullptr, 0, INT_MIN, nullptr},
      {"25:00", 0, 0, "\"25:00\"\n시간을 잘못 썼습니다."},
      {"12:60", 0, 0, "\"12:60\"\n시간을 잘못 썼습니다."},
      {"12:00:60", 0, 0, "\"12:00:60\"\n시간을 잘못 썼습니다."},
      {"12h", 0, 0, "\"12h\"\n시간을 잘못 썼습니다."},
  };
  checkCases(cases, [](const TextDateCase& c, int32_t* v) { return qoParseTime(c.text, v); });
}

TEST_F(ValueText, ShortsOutOfRangeAreRefused) {
  int16_t v = 9;
  // A short has no empty value, so its whole range can be typed, -32768 included.
  EXPECT_EQ(qoParseShort("-32768", &v), 1);
  EXPECT_EQ(v, -32768);
  EXPECT_EQ(qoParseShort("32768", &v), 0);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(message(), "\"32768\"\n정수 범위를 벗어나는 자료입니다.");
  EXPECT_EQ(qoParseShort("12abc", &v), 1);  // atoi rules: digits up to the first other byte
  EXPECT_EQ(v, 12);
  // strToInt never fails: null gives 0, reading stops at the first byte that is not a digit, and
  // numbers too long for an int end at INT_MAX or INT_MIN.
  EXPECT_EQ(strToInt(nullptr), 0);
  EXPECT_EQ(strToInt("  -42z"), -42);
  EXPECT_EQ(strToInt("99999999999999999999"), INT_MAX);
  EXPECT_EQ(strToInt("-99999999999999999999"), INT_MIN);
}

TEST_F(ValueText, GetValueFromStr) {
  char out[16];
  int32_t i;
  // The result is true although "abc" is no number. A bad text shows only in the error message and
  // the stored 0, so a caller who needs to know must look at the error state.
  EXPECT_TRUE(getValueFromStr(out, "abc", TYPE_INT, 0));
  // The buffer is a plain char array, so the value is copied out and not read through a cast
  // pointer, which would break alignment and aliasing rules.
  std::memcpy(&i, out, 4);
  EXPECT_EQ(i, 0);
  EXPECT_EQ(message(), "\"abc\"\n정수 항목에는 쓸 수 없는 자료입니다.");

  EXPECT_TRUE(getValueFromStr(out, "1,234", TYPE_INT, 0));
  std::memcpy(&i, out, 4);
  EXPECT_EQ(i, 1234);
  EXPECT_TRUE(getValueFromStr(out, "3/5/2024", TYPE_DATE, 1));
  std::memcpy(&i, out, 4);
  EXPECT_EQ(i, 20240305);
  EXPECT_TRUE(getValueFromStr(out, "12:34", TYPE_TIME, 0));
  std::memcpy(&i, out, 4);
  EXPECT_EQ(i, 123400);
  double d;
  EXPECT_TRUE(getValueFromStr(out, "2.5", TYPE_DOUBLE, 0));
  std::memcpy(&d, out, 8);
  EXPECT_EQ(d, 2.5);
  int64_t b;
  EXPECT_TRUE(getValueFromStr(out, "-5", TYPE_BIGINT, 0));
  std::memcpy(&b, out, 8);
  EXPECT_EQ(b, -5);
  int16_t s;
  EXPECT_TRUE(getValueFromStr(out, "-7", TYPE_SHORT, 0));
  std::memcpy(&s, out, 2);
  EXPECT_EQ(s, -7);
  // Any text that is not empty means true, even "0" or a single blank. Only "" and null give
  // false.
  for (const char* text : {"0", "x", " "}) {
    EXPECT_TRUE(getValueFromStr(out, text, TYPE_BOOL, 0));
    EXPECT_EQ(out[0], 1) << text;
  }
  EXPECT_TRUE(getValueFromStr(out, "", TYPE_BOOL, 0));
  EXPECT_EQ(out[0], 0);
  EXPECT_TRUE(getValueFromStr(out, nullptr, TYPE_BOOL, 0));
  EXPECT_EQ(out[0], 0);
  EXPECT_TRUE(getValueFromStr(out, "hello", TYPE_STR, 0));
  EXPECT_STREQ(out, "hello");
  EXPECT_TRUE(getValueFromStr(out, nullptr, TYPE_STR, 0));
  EXPECT_STREQ(out, "");
  qoErrorClear();
  // False is kept for a call that cannot work at all, such as a type with no conversion, not for
  // text that fails to parse.
  EXPECT_FALSE(getValueFromStr(out, "1", TYPE_TEXT, 0));
  EXPECT_EQ(message(), "Invalid data type in getValueFromStr().");
}

TEST_F(ValueText, FixedTextNeverPassesTheField) {
  char out[8];
  std::memset(out, 'Z', sizeof out);
  // The width of 5 includes the terminator: four letters and a zero byte are written, and the mark
  // at index 5 must still be there.
  EXPECT_TRUE(getValueFromStr(out, "abcdefghij", TYPE_STR, 0, 5));
  EXPECT_STREQ(out, "abcd");
  EXPECT_EQ(out[5], 'Z');
  // A two-byte character that does not fit whole is left out.
  EXPECT_TRUE(getValueFromStr(out, "abc가", TYPE_STR, 0, 5));
  EXPECT_STREQ(out, "abc");
}

TEST_F(ValueText, NoBufferIsShownAtOnce) {
  // The recorder has to exist before the call, because a null buffer is reported in a message box
  // during the call itself.
  qoplat::testkit::MessageBoxRecorder boxes;
  EXPECT_FALSE(getValueFromStr(nullptr, "1", TYPE_INT, 0));
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "No buffer designate!!");
}

TEST_F(ValueText, RoundTripsThroughText) {
  const int32_t ints[] = {1, -1, 999, 1000, -1000, 123456789, -2147483647, 2147483647};
  for (int32_t v : ints) {
    int32_t back = 0;
    std::string text = formatInt(v, 1, 0);
    ASSERT_EQ(qoParseInt(text.c_str(), &back), 1) << text;
    EXPECT_EQ(back, v);
  }
  // Each of these reals is exact in binary and needs at most three decimals, so the text loses
  // nothing and plain equality is fair.
  const double reals[] = {0.25, -1234567.5, 999999.125};
  for (double v : reals) {
    double back = 0;
    std::string text = formatReal(v, 3, 1, 0);
    ASSERT_EQ(qoParseDouble(text.c_str(), &back), 1) << text;
    EXPECT_EQ(back, v);
  }
  for (unsigned short format : {0, 1, 2, 0x20, 0x21}) {
    int32_t date = 20241231, back = 0;
    std::string text = str(formatValueToStr(&date, TYPE_DATE, 0, format, 0));
    // The parser accepts either separator, so only the two order bits are passed on: 0x21 becomes
    // 1 and still reads "12/31/2024".
    ASSERT_EQ(qoParseDate(text.c_str(), format & 3, &back), 1) << text;
    EXPECT_EQ(back, date);
  }
}

}  // namespace
