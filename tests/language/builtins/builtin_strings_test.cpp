// The text built-ins and the number texts, run from procedure source through
// the compiler and the interpreter: methods of a text and their global twins,
// cuts and searches on two-byte characters, conversions both ways.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/date_time.h"
#include "core/error_state.h"
#include "core/value_type.h"
#include "language/executor/run_procedures.h"
#include "language/start/language_start.h"
#include "tests/language/builtin_fixtures.h"

namespace {

class StringBuiltins : public BuiltinRun {};

// In the method test the expression is a whole run of statements that sets the text field 글자, not
// a single expression.
struct Case {
  const char* expression;
  const char* expected;
};

// Positions and lengths count bytes from 1, two for a Korean character. In "a-b-c" the hyphens
// stand at 2 and 4: a start of 4 replaces the second, while 3 replaces nothing. Replaced text is
// not searched again, so "aaa" with "aa" turned into "a" gives "aa". A cut that ends inside a
// character drops its half: three bytes of "가나" give "가".
TEST_F(StringBuiltins, TextResults) {
  const Case cases[] = {
      {R"(strReplace("a-b-c", "-", "+", 0))", "a+b+c"},
      {R"(strReplace("a-b-c", "-", "+", 4))", "a-b+c"},
      {R"(strReplace("a-b-c", "-", "+", 3))", "a-b-c"},
      {R"(strReplace("a-b-c", "-", "+", 9))", "a-b-c"},
      {R"(strReplace("aaa", "aa", "a", 0))", "aa"},
      {R"(strReplace("abc   ", "b", "x", 0))", "axc"},
      {R"(strReplace("abc   ", "", "x", 0))", "abc   "},
      {"strReplace(\"a\tb\", \"b\", \"\", 0)", "a "},
      {R"(strReplace("가나다나", "나", "라", 0))", "가라다라"},
      {R"(strReplace("가나다나", "나", "라", 4))", "가나다나"},
      {R"(strSubStr("abcdef", 2, 3))", "bcd"},
      {R"(strSubStr("abcdef", 4, 99))", "def"},
      {R"(strSubStr("abcdef", 0, 3))", ""},
      {R"(strSubStr("abcdef", 7, 1))", ""},
      {R"(strSubStr("abcdef", 2, 0))", ""},
      {R"(strSubStr("abcdef", 2, -1))", ""},
      {R"(strSubStr("가나", 1, 3))", "가"},
      {R"(strRepeat("ab", 3))", "ababab"},
      {R"(strRepeat("ab", 0))", ""},
      {R"(strRepeat("", 5))", ""},
      {"strTrimL(\"  \tab  \")", "ab  "},
      {"strTrimR(\"  ab \t \")", "  ab"},
      {R"(strUpper("abc가z"))", "ABC가Z"},
      {R"(strLower("ABC가Z"))", "abc가z"},
      {R"(String(strInt("  -42abc")))", "-42"},
      {R"(String(strInt("+17")))", "17"},
      {R"(String(strInt("")))", ""},
      {R"(String(strInt("x9")))", ""},
      {R"(String(strDouble("2.5e1")))", "25.000000"},
      {R"(String(strDouble("")))", ""},
      {R"(String(2.5))", "2.500000"},
      {R"(String(0))", ""},
      {R"(String(-123456789012))", "-123456789012"},
      {R"(StringF(1234.5, "2,"))", "1,234.50"},
      {R"(StringF(1234567.891, "3,"))", "1,234,567.891"},
      {R"(StringF(1234.56, "#,##0.00"))", "1,235"},
      {R"(StringF(1234.56, "0.00"))", "1235"},
      {R"(Char(65))", "A"},
      {R"(Char(0))", ""},
      {R"(Char(256))", ""},
      {R"(Char(-3))", ""},
      {R"(CurrencyKorean(12345))", "일만이천삼백사십오"},
      {R"(CurrencyKorean(10010))", "일만일십"},
      {R"(CurrencyKorean(100000000))", "일억"},
      {R"(CurrencyKorean(9223372036854775807))", "구백이십이경삼천삼백칠십이조삼백육십팔억오천사백칠십칠만오천팔백칠"},
      {R"(CurrencyKorean(0))", ""},
      {R"(CurrencyKorean(-5))", ""},
      {R"(CurrencyChinese(12345))", "壹萬貳阡參百四拾五"},
      {R"(CurrencyChinese(1000))", "壹阡"},
  };
  // The expression is printed with a failure, since the loop alone would not tell which row it
  // was.
  for (const Case& c : cases) EXPECT_EQ(textOf(c.expression), c.expected) << c.expression;
}

// In "가나다나" the characters begin at 1, 3, 5 and 7. A start of 0 searches the whole text, but any
// other start in these rows must be the place of the match itself: 3 finds the one at 3, while 5
// gives 0 although another follows at 7. An empty search text matches at its start unless that
// falls inside a character, as 2 does in "가나".
TEST_F(StringBuiltins, PositionsAndLengths) {
  const struct {
    const char* expression;
    int32_t expected;
  } cases[] = {
      {R"(strSize("가나다"))", 6},
      {R"(strSize(""))", 0},
      {R"(strSearch("가나다나", "나", 0))", 3},
      {R"(strSearch("가나다나", "나", 3))", 3},
      {R"(strSearch("가나다나", "나", 4))", 0},
      {R"(strSearch("가나다나", "나", 5))", 0},
      {R"(strSearch("abc", "B", 0))", 0},
      {R"(strSearch("abc", "", 0))", 1},
      {R"(strSearch("가나", "", 3))", 3},
      {R"(strSearch("가나", "", 2))", 0},
      {R"(strSearch("", "", 0))", 1},
      {R"(strSearch("abc", "c", 9))", 0},
      {R"(strSearch("ab", "abc", 0))", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(intOf(c.expression), c.expected) << c.expression;
}

TEST_F(StringBuiltins, MethodsShareTheirGlobalTwinsBehaviour) {
  EXPECT_EQ(textOf(R"(strSubStr("가나다", 3, 2))"), "나");
  // Eight bytes times 100, plus 5 for the place of the third character, gives 805.
  EXPECT_EQ(intIn(run(R"(문자 s; s = "가나다나"; 값 = s.size() * 100 + s.find("다", 0);)")), 805);
  const Case cases[] = {
      {"정수 i; i = 0; 글자 = i.toString();", ""},
      {"정수 i; i = -7; 글자 = i.toString();", "-7"},
      {"큰정수 b; b = 5000000000; 글자 = b.toString();", "5000000000"},
      {"실수 r; r = 3.14159; 글자 = r.toString(2);", "3.14"},
      {R"(문자 s; s = " ab "; 글자 = s.trimLeft();)", "ab "},
      {R"(문자 s; s = "aBc"; 글자 = s.toUpper();)", "ABC"},
      {R"(문자 s; s = "ab"; 글자 = s.repeat(2);)", "abab"},
      {R"(문자 s; s = "x-y"; 글자 = s.replace("-", "=", 0);)", "x=y"},
      {R"(문자 s; s = "가나다"; 글자 = s.substring(3, 3);)", "나"},
  };
  // substring(3, 3) takes bytes 3 to 5, which is 나 and half of 다; the half is dropped. An integer
  // of 0 turns into an empty text, not "0".
  for (const Case& c : cases) EXPECT_EQ(textIn(run(c.expression)), c.expected) << c.expression;
}

TEST_F(StringBuiltins, TextsReadAsDatesAndTimes) {
  // An int field takes a date as its day number and a time as its seconds.
  EXPECT_EQ(intOf(R"(strDate("2024.2.29"))"), _GetXdayFromYMD(2024, 2, 29));
  EXPECT_EQ(intOf(R"(strTime("13:05:09"))"), _GetXtimeFromHMS(13, 5, 9));
  // Cleared here so that the message found at the end can come from the refused date and not from
  // the reads before it.
  qoErrorClear();
  // Refused: 0, and the run goes on.
  EXPECT_EQ(intIn(run(R"(날짜 d; d = strDate("2024.13.40"); if (d == 0) 값 = 1;)")), 1);
  // A refused date leaves its message behind although the run itself succeeded and reached the
  // assignment of 1.
  EXPECT_NE(errorMessage(), "");
}

TEST_F(StringBuiltins, AnImpossibleRepeatFailsInsteadOfExhaustingMemory) {
  // Eight bytes repeated 2,000,000,000 times make 16,000,000,000, more than a 32-bit length can
  // hold. The request has to end as a failed run with this message, not as a wrapped, smaller
  // size.
  EXPECT_EQ(failure(R"(글자 = strRepeat("abcdefgh", 2000000000);)"), "메모리가 부족합니다.");
}

}  // namespace
