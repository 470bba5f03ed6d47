/*
 * Draws frames, fills, lines and buttons on small canvases, reads the pixels back as rows of
 * letters and compares them. The frame cases each bring a drawing function, a legend that turns
 * colours into letters and the rows expected, and one parameterised test runs them and checks that
 * pen and brush are put back. The other tests compare pictures with each other: the lines of a
 * thick dotted stroke, a picture before and after drawing twice in XOR mode, and a holder's
 * drawing against that of the free functions. In the expected rows a dot is a pixel the drawing
 * left alone.
 */
#include "shell/drawing.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/window/system_metrics.h"
#include "shell/draw_objects.h"
#include "tests/shell/pixel_map.h"

namespace {

using Rows = std::vector<std::string>;

// Fixed colours, used where a look does not follow the system colours, as with the raised and
// sunken boxes; the etched box and the button take their letters from systemLegend().
const COLORREF kLight = RGB(192, 192, 192), kGrey = RGB(128, 128, 128);
const COLORREF kBlackC = RGB(0, 0, 0), kWhiteC = RGB(255, 255, 255);

// The name also becomes part of the test's name, and expected has one string per row from the top,
// six of six letters to match the canvas.
struct FrameCase {
  const char* name;
  std::function<void(HDC)> draw;
  std::map<COLORREF, char> legend;
  Rows expected;
};

class Frames : public testing::TestWithParam<FrameCase> {};

TEST_P(Frames, DrawExactlyTheirPixels) {
  const FrameCase& c = GetParam();
  qotest::PixelCanvas canvas(6, 6);
  // Noted before drawing. A function that left its own pen or brush selected could not delete it
  // properly, and the next drawing in this context would use it.
  HGDIOBJ penBefore = GetCurrentObject(canvas.dc, OBJ_PEN);
  HGDIOBJ brushBefore = GetCurrentObject(canvas.dc, OBJ_BRUSH);
  c.draw(canvas.dc);
  EXPECT_EQ(canvas.rows(c.legend), c.expected);
  // What was selected before is selected again.
  EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_PEN), penBefore);
  EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_BRUSH), brushBefore);
}

// A function and not a constant, so the colours are read from the system when a legend is needed.
std::map<COLORREF, char> systemLegend() {
  return {{GetSysColor(COLOR_BTNSHADOW), 'S'}, {GetSysColor(COLOR_BTNHIGHLIGHT), 'H'},
          {GetSysColor(COLOR_3DDKSHADOW), 'D'}, {GetSysColor(COLOR_BTNFACE), 'F'}};
}

// Right and bottom lie outside the drawing: the fill from 1,2 to 4,3 colours x 1 to 3 of row 2,
// and the fill from x 2 to x 2 colours nothing. Thick lines grow down or to the right from the
// line given and are not centred on it: a count of 3 at y = 1 covers rows 1, 2 and 3. A count of 0
// draws nothing.
INSTANTIATE_TEST_SUITE_P(
    Looks, Frames,
    testing::Values(
        FrameCase{"raised", [](HDC dc) { qoBoxRaised(dc, 0, 0, 6, 6); },
                  {{kLight, 'L'}, {kBlackC, 'K'}, {kWhiteC, 'W'}, {kGrey, 'G'}},
                  {"LLLLLK", "LWWWGK", "LW..GK", "LW..GK", "LWGGGK", "LKKKKK"}},
        FrameCase{"sunken", [](HDC dc) { qoBoxSunken(dc, 0, 0, 6, 6); },
                  {{kLight, 'L'}, {kBlackC, 'K'}, {kWhiteC, 'W'}, {kGrey, 'G'}},
                  {"GGGGGG", "GKKKKW", "GK..LW", "GK..LW", "GKLLLW", "GWWWWW"}},
        FrameCase{"etched", [](HDC dc) { qoBoxGroup(dc, 0, 0, 6, 6); }, systemLegend(),
                  {"SSSSSH", "SHHHSH", "SH..SH", "SH..SH", "SSSSSH", "HHHHHH"}},
        FrameCase{"button face", [](HDC dc) { qoButton(dc, 0, 0, 5, 4, nullptr); }, systemLegend(),
                  {"HHHHD.", "HFFFD.", "HFFFD.", "DDDDD.", "......", "......"}},
        FrameCase{"box", [](HDC dc) { qoBox(dc, 1, 1, 5, 4, kBlackC); }, {{kBlackC, 'K'}},
                  {"......", ".KKKK.", ".K..K.", ".KKKK.", "......", "......"}},
        FrameCase{"fill", [](HDC dc) { qoFillRect(dc, 1, 2, 4, 3, kBlackC); }, {{kBlackC, 'K'}},
                  {"......", "......", ".KKK..", "......", "......", "......"}},
        FrameCase{"empty fill", [](HDC dc) { qoFillRect(dc, 2, 1, 2, 5, kBlackC); }, {{kBlackC, 'K'}},
                  {"......", "......", "......", "......", "......", "......"}},
        FrameCase{"line stops before its end", [](HDC dc) { qoLine(dc, 0, 0, 4, 0, kBlackC); },
                  {{kBlackC, 'K'}}, {"KKKK..", "......", "......", "......", "......", "......"}},
        FrameCase{"thick horizontal line", [](HDC dc) { qoLineEx(dc, 1, 1, 5, 1, PS_SOLID, 3, kBlackC); },
                  {{kBlackC, 'K'}}, {"......", ".KKKK.", ".KKKK.", ".KKKK.", "......", "......"}},
        FrameCase{"thick vertical line", [](HDC dc) { qoLineEx(dc, 1, 1, 1, 5, PS_SOLID, 3, kBlackC); },
                  {{kBlackC, 'K'}}, {"......", ".KKK..", ".KKK..", ".KKK..", ".KKK..", "......"}},
        FrameCase{"no line of count 0", [](HDC dc) { qoLineEx(dc, 1, 1, 5, 1, PS_SOLID, 0, kBlackC); },
                  {{kBlackC, 'K'}}, {"......", "......", "......", "......", "......", "......"}}),
    [](const testing::TestParamInfo<FrameCase>& info) {
      std::string name;
      // Test names may hold only letters, digits and underscores, so "button face" becomes
      // button_face. The cast is needed because isalnum must not be given a negative char.
      for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

TEST(ThickLines, KeepTheirPenStyleInEveryLine) {
  qotest::PixelCanvas canvas(24, 4);
  SetBkMode(canvas.dc, TRANSPARENT);  // the gaps keep what is there
  // A count of 2 from y = 1 fills rows 1 and 2 and must leave rows 0 and 3 empty. Equal rows show
  // that the dot pattern starts afresh for the second line.
  qoLineEx(canvas.dc, 0, 1, 24, 1, PS_DOT, 2, kBlackC);
  Rows rows = canvas.rows({{kBlackC, 'K'}});
  EXPECT_EQ(rows[0], std::string(24, '.'));
  EXPECT_EQ(rows[1], rows[2]);  // the same dots on both lines
  EXPECT_NE(rows[1].find('K'), std::string::npos);
  EXPECT_NE(rows[1].find('.'), std::string::npos);  // with gaps
  EXPECT_EQ(rows[3], std::string(24, '.'));
}

TEST(XorDrawing, TwiceRestoresThePictureAndTheRasterOperationStays) {
  qotest::PixelCanvas canvas(8, 8);
  // Only the left half is white, so the lines below cross two different backgrounds and must
  // restore both.
  qoFillRect(canvas.dc, 0, 0, 4, 8, kWhiteC);
  std::map<COLORREF, char> legend{{kWhiteC, 'W'}, {kBlackC, 'K'}};
  Rows before = canvas.rows(legend);
  // The mode stores the inverse of pen xor screen. Doing the same again with the same pen gives
  // the first screen value back, whatever it was.
  qoLineXor(canvas.dc, 0, 3, 8, 3, kBlackC);
  // The mode is left set in the context, so a caller that wants ordinary drawing afterwards has to
  // set it back.
  EXPECT_EQ(GetROP2(canvas.dc), R2_NOTXORPEN);
  Rows once = canvas.rows(legend);
  EXPECT_NE(once, before);
  EXPECT_EQ(once[3].substr(0, 4), "KKKK");  // not-xor of black over white is black
  qoLineXor(canvas.dc, 0, 3, 8, 3, kBlackC);
  EXPECT_EQ(canvas.rows(legend), before);
  // The corners matter here: a corner pixel drawn by two sides would have to come out even as
  // well.
  qoBoxXor(canvas.dc, 1, 1, 7, 7, kBlackC);
  qoBoxXor(canvas.dc, 1, 1, 7, 7, kBlackC);
  EXPECT_EQ(canvas.rows(legend), before);
}

}  // namespace

namespace {

// A painter's kept pens and brushes: one of each colour for as long as the
// holder stands, the oldest let go for a ninth colour, all let go with the
// holder; what it draws is what the exported functions draw.
TEST(KeptDrawObjects, OneOfEachColourWhileTheHolderStands) {
  // Declared outside the block so that the handles can still be examined after the holder is gone.
  HPEN firstPen;
  HBRUSH firstBrush, lastBrush;
  {
    cDrawObjects kept;
    firstPen = kept.pen(kBlackC);
    firstBrush = kept.brush(kBlackC);
    EXPECT_EQ(kept.pen(kBlackC), firstPen);
    EXPECT_EQ(kept.brush(kBlackC), firstBrush);
    EXPECT_EQ(GetObjectType(firstPen), static_cast<DWORD>(OBJ_PEN));
    EXPECT_EQ(GetObjectType(firstBrush), static_cast<DWORD>(OBJ_BRUSH));
    // Black and eight reds make nine brush colours; the request for RGB(8, 0, 0) is the one that
    // pushes black out.
    for (int i = 1; i <= 8; ++i) lastBrush = kept.brush(RGB(i, 0, 0));
    // GetObjectType answers 0 for a handle that no longer names a drawing object.
    EXPECT_EQ(GetObjectType(firstBrush), 0u) << "the oldest brush was kept past eight colours";
    EXPECT_EQ(GetObjectType(lastBrush), static_cast<DWORD>(OBJ_BRUSH));
    // The black pen outlives the black brush, so brushes do not use up the room for pens.
    EXPECT_EQ(GetObjectType(firstPen), static_cast<DWORD>(OBJ_PEN));

    // The same three shapes go onto both canvases and do not overlap: the button takes rows 0 to
    // 3, the fill part of row 4 and the line row 5.
    qotest::PixelCanvas made(6, 6), held(6, 6);
    HGDIOBJ penBefore = GetCurrentObject(held.dc, OBJ_PEN);
    qoButton(made.dc, 0, 0, 5, 4, nullptr);
    qoLine(made.dc, 0, 5, 6, 5, kBlackC);
    qoFillRect(made.dc, 1, 4, 4, 5, kGrey);
    kept.button(held.dc, 0, 0, 5, 4, nullptr);
    kept.line(held.dc, 0, 5, 6, 5, kBlackC);
    kept.fill(held.dc, 1, 4, 4, 5, kGrey);
    std::map<COLORREF, char> legend = systemLegend();
    legend[kBlackC] = 'K';
    legend[kGrey] = 'G';
    // Both pictures are read with one legend, so a system colour that happens to equal kGrey or
    // black changes its letter in both alike.
    EXPECT_EQ(held.rows(legend), made.rows(legend));
    // The holder has to take its pen out of the context again, as it cannot properly delete a pen
    // that is still selected somewhere.
    EXPECT_EQ(GetCurrentObject(held.dc, OBJ_PEN), penBefore);
  }
  EXPECT_EQ(GetObjectType(firstPen), 0u);
  EXPECT_EQ(GetObjectType(lastBrush), 0u);
}

}  // namespace
