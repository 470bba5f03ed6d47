/*
 * Pins down how a cString stores, shares and changes its characters. An empty text shows a null
 * pointer, copies point at one block until either side changes, and an unshared text reuses its
 * block. Many tests therefore compare data() pointers as well as contents. Text is handled as
 * bytes in which a character may take two, which matters for case changes and for cutting.
 */
#include "core/cstring.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// A null pointer becomes "<null>", so an empty text is not mistaken for one holding an empty
// string.
std::string text(const cString& s) { return s.data() ? std::string(s.data()) : std::string("<null>"); }

TEST(CString, EmptyTextHasNoCharacterBlock) {
  cString a;
  cString b("");
  cString c(nullptr);
  cString d("x");
  d = "";
  for (const cString* s : {&a, &b, &c, &d}) {
    EXPECT_EQ(static_cast<const char*>(*s), nullptr);
    EXPECT_EQ(s->length(), 0);
    EXPECT_EQ((*s)[0], 0);
    EXPECT_TRUE(s->isBlank());
    EXPECT_FALSE(s->hasContent());
  }
}

TEST(CString, CopiesShareUntilOneChanges) {
  cString a("하나");
  cString b(a);
  EXPECT_EQ(a.data(), b.data());
  a = "둘";
  EXPECT_EQ(text(b), "하나");
  EXPECT_EQ(text(a), "둘");
  cString c;
  c = b;
  EXPECT_EQ(c.data(), b.data());
  // append separates b from the block it shares with c before writing, or c would change as well.
  b.append("!");
  EXPECT_EQ(text(c), "하나");
  EXPECT_EQ(text(b), "하나!");
}

TEST(CString, AssigningOwnCharactersOrSelfChangesNothing) {
  cString a("abc");
  const char* before = a.data();
  // The source is the block being assigned to, so it must be recognised before anything is
  // released.
  a = a.data();
  EXPECT_EQ(a.data(), before);
  a = a;
  EXPECT_EQ(a.data(), before);
  cString e1, e2;
  e1 = e2;
  EXPECT_EQ(e1.data(), nullptr);
}

// A text that shares its characters with nobody takes a new value in them
// while they have room, even after it was emptied; one that shares them
// leaves the other text alone.
TEST(CString, AnUnsharedTextIsSetInItsOwnCharacters) {
  cString a("abcdefgh");
  const char* block = a.data();
  a = "xyz";
  EXPECT_EQ(a.data(), block);
  EXPECT_EQ(text(a), "xyz");
  EXPECT_EQ(a.length(), 3);
  a.setBlank();
  EXPECT_EQ(a.data(), nullptr);
  EXPECT_EQ(a.length(), 0);
  // setBlank hid the block without giving it up. The three syllables take 6 bytes and fit where 8
  // letters were.
  a = "가나다";
  EXPECT_EQ(a.data(), block);
  EXPECT_EQ(text(a), "가나다");
  // Two bytes skip one syllable. Source and target overlap here, so the move has to cope with
  // that.
  a = a.data() + 2;  // its own characters, moved to the front
  EXPECT_EQ(text(a), "나다");
  cString shared(a);
  a = "q";
  EXPECT_EQ(text(shared), "나다");
  EXPECT_EQ(text(a), "q");
  EXPECT_NE(a.data(), shared.data());
  a = "longer than the first block";
  EXPECT_EQ(text(a), "longer than the first block");
}

TEST(CString, AppendMayTakeItsOwnCharacters) {
  cString a("ab");
  a.append(a.data());
  EXPECT_EQ(text(a), "abab");
  // The source is "bab", from index 1 of "abab". It must stay readable even if the block has to
  // grow during the append.
  a.append(a.data() + 1);
  EXPECT_EQ(text(a), "ababbab");
  a.append(nullptr);
  a.append("");
  EXPECT_EQ(text(a), "ababbab");
}

TEST(CString, StreamingNumbersAndBytes) {
  cString s;
  // A zero character adds nothing, so x follows the last comma directly.
  s << "n=" << 12 << ',' << -7 << ',' << 3000000000UL << ',' << static_cast<char>(0) << 'x';
  EXPECT_EQ(text(s), "n=12,-7,3000000000,x");
  cString big;
  // LLONG_MIN writes nothing, which leaves the two bars side by side; the number just above it is
  // written in full, and so is INT_MIN below.
  big << 0LL << "|" << LLONG_MIN << "|" << -9223372036854775807LL;
  EXPECT_EQ(text(big), "0||-9223372036854775807");
  cString minInt;
  minInt << INT_MIN;
  EXPECT_EQ(text(minInt), "-2147483648");
}

TEST(CString, FreeOperatorsLeaveOperandsAlone) {
  cString a("가");
  cString b("b");
  EXPECT_EQ(text(a + b), "가b");
  EXPECT_EQ(text(a + "c"), "가c");
  EXPECT_EQ(text("c" + a), "c가");
  EXPECT_EQ(text(a + 5), "가5");
  EXPECT_EQ(text(-5 + b), "-5b");
  EXPECT_EQ(text(7UL + b), "7b");
  EXPECT_EQ(text(a), "가");
  cString empty;
  EXPECT_EQ((empty + empty).data(), nullptr);
}

TEST(CString, Comparisons) {
  cString a("ABC");
  EXPECT_FALSE(a.equals("abc"));
  EXPECT_TRUE(a.equalsIgnoreCase("abc"));
  EXPECT_TRUE(cString().equals(""));
  EXPECT_TRUE(cString().equals(cString(nullptr)));
}

TEST(CString, CaseChangesOnlyAsciiLettersNeverTrailBytes) {
  // 0x81 0x41 is a two-byte character whose trail byte is 'A'.
  cString s("\x81" "Ab\x81" "a");
  s.toLower();
  EXPECT_EQ(text(s), "\x81" "Ab\x81" "a");
  s = "\x81" "Ab";
  // The b after the two-byte character is a letter of its own and changes, while the trail byte A
  // is stepped over.
  s.toUpper();
  EXPECT_EQ(text(s), "\x81" "AB");
  cString empty;
  empty.toUpper();
  EXPECT_EQ(empty.data(), nullptr);
}

TEST(CString, TrimmingAndInterim) {
  cString s("  가 \t ");
  s.trimLeft();
  EXPECT_EQ(text(s), "가 \t ");
  s.trimRight();
  EXPECT_EQ(text(s), "가");
  cString blanks("   ");
  blanks.trimRight();
  EXPECT_EQ(blanks.data(), nullptr);
  cString lone("ab\xB0");
  // 0xB0 begins a two-byte character whose second byte is absent, so it is dropped and 2 bytes
  // remain.
  lone.removeInterim();
  EXPECT_EQ(text(lone), "ab");
  EXPECT_EQ(lone.length(), 2);
}

TEST(CString, WindowTextOfNoWindowIsEmpty) {
  cString s("old");
  // The old text must go even though there is no window to read from.
  s.getWindowText(nullptr);
  EXPECT_EQ(s.data(), nullptr);
}

}  // namespace
