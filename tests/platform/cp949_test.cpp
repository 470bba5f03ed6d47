#include "platform/text/cp949.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <link.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "platform/gdi/fonts.h"
#include "platform/text/charcase.h"

namespace {

// Whether a module of the system's converter is in the process.
int withConverterModule(dl_phdr_info* info, size_t, void*) {
  std::string_view name = info->dlpi_name ? info->dlpi_name : "";
  return name.find("/gconv/") != std::string_view::npos;
}

// A Korean title or file name goes to the display and the disk without
// the converter's modules read and linked into the process. First of the
// file: the tests after it load the converter.
TEST(Cp949, KoreanTextDecodesWithoutLoadingTheConverter) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // 2: loaded already by what ran before in this process.
    if (dl_iterate_phdr(withConverterModule, nullptr)) _exit(2);
    bool same = qoplat::cp949ToUtf8("주소록 (가나다) 一") ==
                    "\xEC\xA3\xBC\xEC\x86\x8C\xEB\xA1\x9D (\xEA\xB0\x80\xEB\x82\x98\xEB\x8B\xA4) \xE4\xB8\x80" &&
                qoplat::isValidCp949("주소록");
    _exit(!same ? 3 : dl_iterate_phdr(withConverterModule, nullptr) ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "the converter was loaded before the test";
  EXPECT_NE(WEXITSTATUS(status), 3) << "the text decoded differently";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the converter's modules were loaded";
}

TEST(Cp949, RoundTripsKoreanText) {
  const char* cp949 = "하던 일";  // compiled as CP949 bytes
  EXPECT_EQ(static_cast<unsigned char>(cp949[0]), 0xC7);
  std::string utf8 = qoplat::cp949ToUtf8(cp949);
  EXPECT_EQ(utf8, "\xED\x95\x98\xEB\x8D\x98 \xEC\x9D\xBC");
  EXPECT_EQ(qoplat::utf8ToCp949(utf8), cp949);
  EXPECT_TRUE(qoplat::isValidCp949(cp949));
}

// What the system's converter makes of a CP949 text alone ('?' for each
// byte it cannot take).
std::string bySystemConverter(std::string_view cp949) {
  iconv_t cd = iconv_open("UTF-8", "CP949");
  if (cd == reinterpret_cast<iconv_t>(-1)) return "no converter";
  std::string out;
  char* from = const_cast<char*>(cp949.data());
  size_t fromLeft = cp949.size();
  while (fromLeft > 0) {
    char buf[64];
    char* to = buf;
    size_t toLeft = sizeof buf;
    size_t r = iconv(cd, &from, &fromLeft, &to, &toLeft);
    out.append(buf, static_cast<size_t>(to - buf));
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      out.push_back('?');
      if (fromLeft == 0) break;  // it took the bad sequence already
      ++from;
      --fromLeft;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

// Text is decoded for drawing and for the edges from a table made when the
// platform is built: every pair decodes to what the converter makes of it
// alone, and a pair that is no character (or none of the first plane) to
// '?'.
TEST(Cp949, EveryTwoByteCharacterDecodesAsTheConverterHasIt) {
  int decoded = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead)
    for (int trail = 0x41; trail <= 0xFE; ++trail) {
      unsigned char pair[2] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
      std::string_view text(reinterpret_cast<const char*>(pair), 2);
      std::string utf8 = bySystemConverter(text);
      ASSERT_EQ(qoplat::cp949ToUtf8(text), utf8) << std::hex << lead << " " << trail;
      const auto* u = reinterpret_cast<const unsigned char*>(utf8.data());
      unsigned expected = '?';
      if (utf8.size() == 3 && (u[0] & 0xF0) == 0xE0) expected = ((u[0] & 0x0F) << 12) | ((u[1] & 0x3F) << 6) | (u[2] & 0x3F);
      else if (utf8.size() == 2 && (u[0] & 0xE0) == 0xC0) expected = ((u[0] & 0x1F) << 6) | (u[1] & 0x3F);
      int bytes = 0;
      unsigned got = qoplat::gdi::decodeCp949(pair, 2, &bytes);
      ASSERT_EQ(got, expected) << std::hex << lead << " " << trail;
      ASSERT_EQ(bytes, 2);
      decoded += expected != '?';
    }
  // All of KS X 1001 and the 8822 further syllables.
  EXPECT_GT(decoded, 17000);
  int bytes = 0;
  const unsigned char ga[2] = {0xB0, 0xA1};
  EXPECT_EQ(qoplat::gdi::decodeCp949(ga, 2, &bytes), 0xAC00u);
  EXPECT_EQ(qoplat::gdi::decodeCp949(ga, 1, &bytes), static_cast<unsigned>('?'));
  EXPECT_EQ(bytes, 1);
}

// Broken input and characters beyond the table still go through the
// converter, with its replacements.
TEST(Cp949, TextsTheTableDoesNotCoverDecodeAsTheConverterHasThem) {
  for (std::string_view text : {std::string_view("\xB0\xA1\x80z"), std::string_view("a\xFF\xB0\xA1"),
                                std::string_view("\xB0\x20\xB0\xA1"), std::string_view("\xC9\xA1x")})
    EXPECT_EQ(qoplat::cp949ToUtf8(text), bySystemConverter(text)) << text;
}

TEST(Cp949, BrokenInputIsReplacedNotDropped) {
  EXPECT_EQ(qoplat::cp949ToUtf8("ab\xB0"), "ab?");
  EXPECT_FALSE(qoplat::isValidCp949("ab\xB0"));
  EXPECT_EQ(qoplat::utf8ToCp949("a\xFFz"), "a?z");
  EXPECT_EQ(qoplat::cp949ToUtf8(""), "");
}

TEST(Cp949, ACharacterOutsideCp949BecomesOneQuestionMark) {
  struct Case {
    const char* utf8;
    const char* cp949;
  } cases[] = {
      {"\xF0\x9F\x98\x80", "?"},                        // an emoji, four bytes
      {"\xEC\x9D\xBC\xE0\xA4\x85\xED\x95\x98", "일?하"},  // a Devanagari letter between Korean ones
      {"a\xF0\x9F\x98\x80\xF0\x9F\x98\x81z", "a??z"},
      {"a\xE2\x82z", "a??z"},  // a character cut short loses its bytes one by one
  };
  for (const Case& c : cases) EXPECT_EQ(qoplat::utf8ToCp949(c.utf8), c.cp949) << c.utf8;
}

TEST(CharCase, FoldsAsciiOnly) {
  char text[] = "Ab\x81" "Ac";
  CharUpperA(text);
  EXPECT_STREQ(text, "AB\x81" "AC");
  CharLowerA(text);
  EXPECT_STREQ(text, "ab\x81" "Ac");
  char buf[4] = {'A', 0, 'B', '\x81'};
  EXPECT_EQ(CharLowerBuffA(buf, 4), 4u);
  EXPECT_EQ(buf[2], 'b');
  EXPECT_TRUE(IsDBCSLeadByte(0xB0));
  EXPECT_FALSE(IsDBCSLeadByte('A'));
}

}  // namespace
