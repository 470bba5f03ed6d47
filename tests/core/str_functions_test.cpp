/*
 * Checks the text functions on plain and on two-byte Korean text: comparing, copying, trimming,
 * searching and joining. What they share is the rule that a lead byte and its trail byte form one
 * character. A trail byte can look like an ASCII letter, so it must not be folded, matched on its
 * own or cut from its lead. Many cases also pass null, which the functions must accept. The
 * expected byte counts rely on Korean literals of two bytes a character, 가 being B0 A1.
 */
#include "core/str_functions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "core/cstring.h"
#include "core/memory.h"
#include "platform/text/charcase.h"

namespace {

TEST(StrCompare, EmptyRuleComesFirst) {
  EXPECT_EQ(strCompare(nullptr, ""), 0);
  // With one side empty the answer is plainly 1 or -1, not a difference of bytes; two filled texts
  // give the difference, here 'a' - 'c' = -2. Null counts as empty.
  EXPECT_EQ(strCompare("a", nullptr), 1);
  EXPECT_EQ(strCompare("", "b"), -1);
  EXPECT_EQ(strCompare("a", "c"), -2);
  // The rule for empty texts comes before the length: even with 0 bytes to compare, an empty text
  // sorts first, while two filled texts are equal.
  EXPECT_EQ(strnCompare("", "x", 0), -1);
  EXPECT_EQ(strnCompare("abc", "abd", 2), 0);
  EXPECT_EQ(strnCompare("abc", "abd", 0), 0);
  EXPECT_EQ(strnCompare("abc", "abd", -3), 0);
}

TEST(StrCompare, BytesAreUnsigned) {
  EXPECT_GT(strCompare("\xB0\xA1", "z"), 0);
  // 0xB0 - 0x7E is 176 - 126 = 50. With signed bytes it would be -80 - 126 and the order would
  // turn round.
  EXPECT_EQ(strCompare("\xB0\xA1", "~"), 0xB0 - '~');
  EXPECT_GT(strCompare("ab", "a"), 0);
  EXPECT_LT(strCompare("a", "ab"), 0);
}

TEST(StrCompare, NoCaseFoldsAsciiButNotTrailBytes) {
  EXPECT_EQ(strCompareNoCase("ABC", "abc"), 0);
  EXPECT_LT(strCompare("ABC", "abc"), 0);
  // Trail byte 'A' (0x41) and trail byte 'a' (0x61) are different characters.
  EXPECT_NE(strCompareNoCase("\x81" "A", "\x81" "a"), 0);
  // The A after 0x81 is a trail byte and equal on both sides; the B after it is a letter of its
  // own and is folded.
  EXPECT_EQ(strCompareNoCase("\x81" "AB", "\x81" "Ab"), 0);
  EXPECT_TRUE(strIsEqualNoCase("Table", "TABLE"));
  EXPECT_FALSE(strIsEqual("Table", "TABLE"));
  EXPECT_EQ(strnCompareNoCase("ABCx", "abcy", 3), 0);
}

// Fixed-width texts (keys) compare a word at a time over equal beginnings;
// the answer's sign is always that of the byte-by-byte rule: bytes after a
// NUL do not count, a trail byte is never folded, also where a character
// straddles two words.
TEST(StrCompare, FixedWidthTextsOrderAsTheByteRule) {
  // Mixes letters in both cases, a NUL and high bytes, so that random texts hold early ends, lone
  // lead bytes and letters standing as trail bytes.
  const unsigned char alphabet[] = {'a', 'A', 'z', 'Z', '0', 0, 0x81, 0xB0, 0xA1, 0xFE, 'q'};
  std::mt19937 random(7);
  std::uniform_int_distribution<int> letter(0, sizeof alphabet - 1);
  std::uniform_int_distribution<int> width(1, 40);
  auto sign = [](int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); };
  for (int round = 0; round < 20000; ++round) {
    int n = width(random);
    std::string a(static_cast<size_t>(n), 'x');
    for (char& c : a) c = static_cast<char>(alphabet[letter(random)]);
    // Mostly one long plain beginning, then a change or two.
    if (round % 2) std::fill(a.begin(), a.begin() + n / 2, 'm');
    std::string b = a;
    // Makes no, one or two changes, so that equal texts turn up as well.
    for (int k = round % 3; k > 0; --k)
      b[static_cast<size_t>(std::uniform_int_distribution<int>(0, n - 1)(random))] =
          static_cast<char>(alphabet[letter(random)]);
    if (round % 5 == 0) b[static_cast<size_t>(n - 1)] ^= 0x20;  // a case change at the end
    for (bool fold : {false, true}) {
      // compareText serves as the byte-by-byte reference. Only signs are compared, since the size
      // of the result is not part of the rule.
      int expected = sign(qoplat::compareText(a.data(), b.data(), n, fold));
      ASSERT_EQ(sign(qoplat::compareTextWithin(a.data(), b.data(), n, fold)), expected)
          << round << " fold " << fold;
    }
  }
  // The bytes after the NUL differ, but the texts end there and so are equal once case is folded.
  EXPECT_EQ(qoplat::compareTextWithin("name0000000000001\0xy", "NAME0000000000001\0ab", 20, true), 0);
  EXPECT_GT(qoplat::compareTextWithin("name0000000000001\0xy", "NAME0000000000001\0ab", 20, false), 0);
  // A lead byte ending the first word: its trail 'A' is not folded.
  EXPECT_NE(qoplat::compareTextWithin("abcdefg\x81" "Ahijklmn", "abcdefg\x81" "ahijklmn", 16, true), 0);
  // Two whole words differ only in case, and a two-byte character is left over after them.
  EXPECT_EQ(qoplat::compareTextWithin("abcdefgh" "IJKLMNOP" "\x81" "A", "ABCDEFGH" "ijklmnop" "\x81" "A", 18, true), 0);
}

TEST(StrCopy, BoundedCopyFillsAndTerminates) {
  char buf[8];
  std::memset(buf, 'z', sizeof buf);
  // Fills up to the given length with zeros and puts a terminator behind it, so n = 5 writes
  // buf[0] to buf[5]. The target needs n + 1 bytes; buf[6] stays as it was.
  strCopyN(buf, "ab", 5);
  EXPECT_EQ(std::string(buf), "ab");
  EXPECT_EQ(buf[3], 0);
  EXPECT_EQ(buf[5], 0);
  EXPECT_EQ(buf[6], 'z');
  strCopyN(buf, "abcdefgh", 3);
  EXPECT_EQ(std::string(buf), "abc");
  strCopyN(buf, nullptr, 3);
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(strCopyN(nullptr, "a", 3), nullptr);
  strCopy(buf, "whole");
  EXPECT_EQ(std::string(buf), "whole");
  strCat(buf, "!");
  strCat(buf, nullptr);
  EXPECT_EQ(std::string(buf), "whole!");
  EXPECT_EQ(strCat(nullptr, "x"), nullptr);
}

TEST(StrDuplicate, EmptyGivesNoBlock) {
  // An empty text gives null and not an empty block, so a caller has to be ready for null.
  EXPECT_EQ(strDuplicate(""), nullptr);
  EXPECT_EQ(strDuplicate(nullptr), nullptr);
  char* copy = strDuplicate("가나");
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy, "가나");
  qo_free(copy);
}

TEST(StrWhite, SkipTrimAndClasses) {
  EXPECT_TRUE(qoIsWhiteChar('\t'));
  EXPECT_TRUE(qoIsWhiteChar(' '));
  // The NUL must not count as white space, or a skip over blanks would run past the end of the
  // text.
  EXPECT_FALSE(qoIsWhiteChar(0));
  EXPECT_FALSE(qoIsWhiteChar(0xA0));
  EXPECT_TRUE(qoIsWhiteString(nullptr));
  EXPECT_TRUE(qoIsWhiteString(" \r\n"));
  // A1 A1 is the two-byte blank of the Korean character set, and it does not count as white space
  // here.
  EXPECT_FALSE(qoIsWhiteString(" \xA1\xA1"));
  // Only the low byte is looked at, so 0x137 still counts as '7'.
  EXPECT_TRUE(isDigit('7' + 0x100));
  EXPECT_FALSE(isAlpha(0xC1));
  EXPECT_TRUE(isAlnum('z'));
  char s[] = "  \tab c  ";
  // Returns a place inside the same text, whereas strTrimLeft moves the characters to the front of
  // the buffer.
  EXPECT_STREQ(strSkipWhite(s), "ab c  ");
  strTrimLeft(s);
  EXPECT_STREQ(s, "ab c  ");
  strTrimRight(s);
  EXPECT_STREQ(s, "ab c");
  EXPECT_EQ(strSkipWhite(nullptr), nullptr);
  EXPECT_EQ(strLen(nullptr), 0);
}

TEST(StrNullPad, FixedFieldsBecomeTexts) {
  // The X lies just behind the six bytes of the field and must not become part of the text.
  char field[7] = {'a', 'b', ' ', ' ', ' ', ' ', 'X'};
  EXPECT_EQ(strNullPad(field, 6), 2);
  EXPECT_STREQ(field, "ab");

  char blanks[5] = {' ', ' ', ' ', ' ', 'X'};
  EXPECT_EQ(strNullPad(blanks, 4), 0);
  EXPECT_STREQ(blanks, "");

  char inner[8] = {'a', '\t', 'b', '\r', '\n', 'c', ' ', 0};
  // The tab becomes a blank, the line break stays and the blank at the end goes, which leaves 6
  // bytes.
  EXPECT_EQ(strNullPad(inner, 7), 6);
  EXPECT_STREQ(inner, "a b\r\nc");

  char korean[5] = {'\xB0', '\xA1', ' ', ' ', 'X'};
  EXPECT_EQ(strNullPad(korean, 4), 2);
}

TEST(StrRemoveInterim, CutsALoneLeadByte) {
  char a[] = "ab\xB0";
  // A length of -1 takes the whole text.
  EXPECT_EQ(strRemoveInterim(a, -1), 2);
  EXPECT_STREQ(a, "ab");
  char b[] = "a\xB0\xA1" "c";
  EXPECT_EQ(strRemoveInterim(b, 2), 1);  // n ends between lead and trail
  EXPECT_STREQ(b, "a");
  char c[] = "a\xB0\xA1" "c";
  // A length beyond the end is cut to the text's own 4 bytes.
  EXPECT_EQ(strRemoveInterim(c, 10), 4);
  EXPECT_STREQ(c, "a\xB0\xA1" "c");
}

// With pos -1 the text is searched from its start and the byte offset of the match is expected.
// With pos 0 or more the pattern must stand exactly there: 나 in 가나 gives 2 at pos 2, but -1 at pos
// 0. An empty pattern gives the text's length at -1 and no match at a given place.
struct SearchCase {
  const char* text;
  const char* pattern;
  int pos;
  int expected;
};

class StrSearch : public testing::TestWithParam<SearchCase> {};

TEST_P(StrSearch, FindsOnlyOnCharacterBoundaries) {
  const SearchCase& c = GetParam();
  EXPECT_EQ(strSearch(c.text, c.pattern, c.pos), c.expected) << c.text << " / " << c.pattern << " @" << c.pos;
}

// "가나" is B0 A1 B3 AA; the trail of 가 and lead of 나 (A1 B3) must not match.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrSearch,
    testing::Values(SearchCase{"x가나", "나", -1, 3}, SearchCase{"가나", "\xA1\xB3", -1, -1},
                    SearchCase{"abc", "", -1, 3}, SearchCase{"abc", "c", -1, 2}, SearchCase{"abc", "abcd", -1, -1},
                    SearchCase{nullptr, "a", -1, -1}, SearchCase{"a", nullptr, -1, -1},
                    SearchCase{"가나", "나", 2, 2}, SearchCase{"가나", "나", 1, -1},  // a trail byte
                    SearchCase{"가나", "나", 0, -1}, SearchCase{"abc", "b", 5, -1}, SearchCase{"abc", "", 1, -1},
                    SearchCase{"abc", "c", 3, -1}, SearchCase{"ab\xB0", "x", 3, -1}, SearchCase{"abc", "bc", 1, 1}));

TEST(StrBigInt, ReadsLeadingDecimal) {
  EXPECT_EQ(strBigInt("  -12x"), -12);
  EXPECT_EQ(strBigInt("abc"), 0);
  EXPECT_EQ(strBigInt(nullptr), 0);
  EXPECT_EQ(strBigInt("+42"), 42);
  EXPECT_EQ(strBigInt("9223372036854775807"), 9223372036854775807LL);
  // The lowest value is built from its bits, because 9223372036854775808 does not fit a long long
  // before the minus is applied.
  EXPECT_EQ(strBigInt("-9223372036854775808"), static_cast<long long>(0x8000000000000000ULL));
}

TEST(StrConcat, NeverWritesPastTheBufferNorSplitsACharacter) {
  char out[6];
  std::memset(out, 'z', sizeof out);
  // Six bytes hold five and a terminator. ab and 가 take four, and 나 would need two more, so one
  // byte stays unused rather than half a character being written.
  EXPECT_EQ(strConcat(out, sizeof out, "ab", "가나", nullptr), 4);  // 나 does not fit whole
  EXPECT_STREQ(out, "ab가");
  EXPECT_EQ(strConcat(out, sizeof out, "a", "b", "c", nullptr), 3);
  EXPECT_STREQ(out, "abc");
  // The null ends the list of parts, so here there are none and the buffer becomes empty.
  EXPECT_EQ(strConcat(out, sizeof out, nullptr), 0);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(strConcat(out, sizeof out, "abcdefgh", nullptr), 5);
  EXPECT_STREQ(out, "abcde");
}

TEST(GetWindowString, NoWindowGivesEmpty) {
  cString s("x");
  // The string starts out filled, so the check shows that it is emptied and not merely left alone.
  GetWindowString(nullptr, s);
  EXPECT_TRUE(s.isBlank());
}

}  // namespace
