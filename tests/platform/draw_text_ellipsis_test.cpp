#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/text_canvas.h"

using qotest::TextCanvas;

namespace {

int widthOf(HDC dc, const std::string& s) {
  SIZE size{};
  GetTextExtentPoint32A(dc, s.data(), static_cast<int>(s.size()), &size);
  return size.cx;
}

// What DrawTextEx leaves in the caller's buffer with DT_MODIFYSTRING.
std::string modified(HDC dc, const std::string& text, int width, UINT format) {
  std::vector<char> buffer(text.size() + 4, 0);
  std::copy(text.begin(), text.end(), buffer.begin());
  RECT r{0, 0, width, 40};
  DrawTextExA(dc, buffer.data(), static_cast<int>(text.size()), &r, format | DT_MODIFYSTRING | DT_SINGLELINE, nullptr);
  return std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
}

}  // namespace

TEST(DrawTextEllipsis, EndAndPathEllipsesOfOneLine) {
  TextCanvas c(300, 40);
  struct Case {
    const char* text;
    const char* fitsJust;  // the result when the width is exactly this text's width
    UINT format;
  } cases[] = {
      {"abcdefghij", "abcd...", DT_END_ELLIPSIS},
      {"가나다라마바", "가나...", DT_END_ELLIPSIS},                       // whole double-byte characters
      {"C:\\folder\\sub\\file.txt", "C:\\fol...\\file.txt", DT_PATH_ELLIPSIS},  // the name after the last "\" stays
      {"/usr/share/doc/readme", "/usr/sh.../readme", DT_PATH_ELLIPSIS},
      {"C:\\자료실\\보고서.txt", "C:\\자...\\보고서.txt", DT_PATH_ELLIPSIS},
      {"C:\\x\\가나다라마바사아자차", "...\\가나다라마...", DT_PATH_ELLIPSIS | DT_END_ELLIPSIS},  // then the end
  };
  for (const Case& k : cases) {
    int w = widthOf(c.dc, k.fitsJust);
    EXPECT_EQ(modified(c.dc, k.text, w, k.format), k.fitsJust) << k.text;
    // One pixel less never cuts a double-byte character in two.
    std::string tighter = modified(c.dc, k.text, w - 1, k.format);
    EXPECT_LE(widthOf(c.dc, tighter), w - 1) << k.text;
    EXPECT_NE(tighter, k.fitsJust);
    // Wide enough: the text is left alone.
    EXPECT_EQ(modified(c.dc, k.text, 1000, k.format), k.text);
  }
}

TEST(DrawTextEllipsis, ModifyStringOnlyWithEndOrPathEllipsis) {
  TextCanvas c(300, 40);
  int w = widthOf(c.dc, "abc...");
  EXPECT_EQ(modified(c.dc, "abcdefgh", w, DT_WORD_ELLIPSIS), "abcdefgh");
  EXPECT_EQ(modified(c.dc, "abcdefgh", w, 0), "abcdefgh");
  // The text may grow by the ellipsis into the four spare characters.
  EXPECT_EQ(modified(c.dc, "WW\\c", widthOf(c.dc, "...\\c"), DT_PATH_ELLIPSIS), "...\\c");
}

// Several lines: DT_END_ELLIPSIS marks only the end of the text; a word too
// long for an earlier line is clipped. DT_WORD_ELLIPSIS marks every word
// that does not fit.
TEST(DrawTextEllipsis, EndEllipsisOnlyAtTheEndWordEllipsisOnEveryLongWord) {
  const int W = 200, H = 60;
  TextCanvas c(W, H);
  TEXTMETRICA tm;
  GetTextMetricsA(c.dc, &tm);
  int width = widthOf(c.dc, "abc...");
  const char* text = "abcdefghijkl mnopqrstuvwx";
  // The longest head of the second word that leaves room for "...".
  std::string second = "mnopqrstuvwx";
  while (widthOf(c.dc, second + "...") > width) second.pop_back();
  second += "...";
  struct Case {
    UINT format;
    std::string first;
    std::string second;
  } cases[] = {
      {DT_END_ELLIPSIS, "abcdefghijkl", second},
      {DT_WORD_ELLIPSIS, "abc...", second},
  };
  for (const Case& k : cases) {
    TextCanvas got(W, H), want(W, H);
    RECT r{0, 0, width, H};
    DrawTextA(got.dc, text, -1, &r, DT_WORDBREAK | k.format);
    RECT clip{0, 0, width, H};
    ExtTextOutA(want.dc, 0, 0, ETO_CLIPPED, &clip, k.first.data(), static_cast<UINT>(k.first.size()), nullptr);
    ExtTextOutA(want.dc, 0, tm.tmHeight, ETO_CLIPPED, &clip, k.second.data(), static_cast<UINT>(k.second.size()),
                nullptr);
    EXPECT_TRUE(got.samePixels(want, W, H)) << k.first;
  }
}

// A line that fits its box is drawn alike whether or not an ellipsis is
// asked for (none is needed), in every alignment, broken at words or not,
// clipped or not; so is a line of several words that breaks.
TEST(DrawTextEllipsis, ALineThatFitsIsDrawnAsWithoutAnEllipsis) {
  struct Case {
    const char* text;
    int width;
    UINT format;
  } cases[] = {
      {"Person 500123", 120, DT_WORDBREAK | DT_LEFT},
      {"1234567", 120, DT_WORDBREAK | DT_RIGHT},
      {"가나 다라 Ab", 120, DT_WORDBREAK | DT_CENTER},
      {"가나다라", 120, DT_SINGLELINE | DT_CENTER | DT_VCENTER},
      {"Seoul", 120, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM},
      {"Seoul", 120, DT_LEFT | DT_NOCLIP},
      {"a\tb", 120, DT_SINGLELINE | DT_NOPREFIX},
      {"Person 500123 in Seoul", 60, DT_WORDBREAK | DT_LEFT},
  };
  for (const Case& c : cases) {
    TextCanvas plain(140, 40), asked(140, 40);
    RECT box{4, 2, 4 + c.width, 38};
    RECT box2 = box;
    const int drawn = DrawTextA(plain.dc, c.text, -1, &box, c.format);
    const int drawn2 = DrawTextA(asked.dc, c.text, -1, &box2, c.format | DT_WORD_ELLIPSIS);
    EXPECT_EQ(drawn, drawn2) << c.text;
    EXPECT_TRUE(plain.samePixels(asked, 140, 40)) << c.text;
    EXPECT_GT(plain.inked(RECT{0, 0, 140, 40}), 10) << c.text;
  }
}
