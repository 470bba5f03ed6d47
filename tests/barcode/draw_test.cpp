// DrawBarcode's pictures: where bars fall, the text line, margins, and
// what it refuses without drawing.
#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/text.h"
#include "plugins/barcode/symbol.h"
#include "tests/barcode/barcode_canvas.h"

namespace {

using qotest::BarcodeCanvas;

// Takes part as half-open: right and bottom are not looked at. Only pure white passes, so a grey
// or coloured pixel fails here though black() would miss it.
bool allWhite(const BarcodeCanvas& canvas, const RECT& part) {
  for (int y = part.top; y < part.bottom; ++y) {
    for (int x = part.left; x < part.right; ++x) {
      if (GetPixel(canvas.dc(), x, y) != RGB(255, 255, 255)) return false;
    }
  }
  return true;
}

// Measured with the font selected in the DC, so the expected positions follow that font and not
// fixed pixel counts.
int lineHeight(HDC dc) {
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  return metrics.tmHeight + metrics.tmExternalLeading;
}

// Each refusal must return 0 and leave the canvas untouched; a drawing that starts before its
// input is checked would fail the second expectation.
TEST(DrawBarcodeRefuses, WithoutDrawingAnything) {
  struct Case {
    const char* what;
    int type;
    const char* text;
    bool nullDc;
  };
  const Case cases[] = {
      {"no DC", qobar::kEan13, "590123412345", true},  {"no text", qobar::kEan13, nullptr, false},
      {"type 9", 9, "590123412345", false},             {"type -1", -1, "590123412345", false},
      {"13 digits", qobar::kEan13, "5901234123457", false}, {"lower case", qobar::kCode39, "abc", false},
      {"letter in 3 out of 5", qobar::kThreeOutOfFive, "12A", false},
  };
  for (const Case& c : cases) {
    BarcodeCanvas canvas(120, 40);
    BARCODEPARAMS p = qotest::barcodeParams(canvas, c.type, c.text);
    // With the text line on, digits drawn for a refused text would be caught as well as bars.
    p.showText = 1;
    if (c.nullDc) p.hdc = nullptr;
    EXPECT_EQ(DrawBarcode(&p), 0) << c.what;
    EXPECT_TRUE(allWhite(canvas, RECT{0, 0, 120, 40})) << c.what;
  }
  EXPECT_EQ(DrawBarcode(nullptr), 0);
}

TEST(DrawBarcodeBars, BoundariesRoundHalfUpOnTheFirstDecimal) {
  // Interleaved 2 of 5 without digits: 1 1 1 1 2 1 1, doubled by the unit:
  // 16 units over 20 pixels, boundaries at 2.5 5 7.5 10 15 17.5 20.
  BarcodeCanvas canvas(20, 10);
  BARCODEPARAMS p = qotest::barcodeParams(canvas, qobar::kInterleaved25, "");
  ASSERT_EQ(DrawBarcode(&p), 1);
  // The rounded boundaries are 0 3 5 8 10 15 18 20, and the widths are their differences. Rounding
  // each width by itself would let the errors add up.
  EXPECT_EQ(canvas.runs(5, 0, 20), (std::vector<int>{3, 2, 3, 2, 5, 3, 2}));
  // Opposite corners: the pattern fills the canvas from its first pixel to its last in both
  // directions.
  EXPECT_TRUE(canvas.black(0, 0));
  EXPECT_TRUE(canvas.black(19, 9));
}

TEST(DrawBarcodeBars, AnyUnitGivesTheSamePicture) {
  BarcodeCanvas two(190, 20), one(190, 20), none(190, 20);
  // Unit 2 is the reference the other two are compared with; 0 must draw as well and not be
  // refused or collapse the bars.
  for (auto [canvas, unit] : {std::pair{&two, 2}, {&one, 1}, {&none, 0}}) {
    BARCODEPARAMS p = qotest::barcodeParams(*canvas, qobar::kEan13, "590123412345");
    p.unit = unit;
    ASSERT_EQ(DrawBarcode(&p), 1) << unit;
  }
  EXPECT_EQ(one.runs(10, 0, 190), two.runs(10, 0, 190));
  EXPECT_EQ(none.runs(10, 0, 190), two.runs(10, 0, 190));
  // 95 modules over 190 pixels: start guard 1 1 1, then the first digit 9
  // of the left half in set A (3 1 1 2, space first).
  std::vector<int> runs = two.runs(10, 0, 190);
  // Each module is 2 pixels wide, so the guard reads 2 2 2 and the digit's 3 1 1 2 reads 6 2 2 4.
  EXPECT_EQ(std::vector<int>(runs.begin(), runs.begin() + 7), (std::vector<int>{2, 2, 2, 6, 2, 2, 4}));
}

TEST(DrawBarcodeBars, StayInsideTheMarginsEvenWhenNarrowerThanThePattern) {
  // Width 60 leaves 60 - 2 * 12 = 36 pixels for a pattern of more than a hundred modules, so
  // several modules share a pixel and rounding has the most chance to cross a margin.
  for (int width : {300, 60}) {
    BarcodeCanvas canvas(width, 60);
    BARCODEPARAMS p = qotest::barcodeParams(canvas, qobar::kCode128, "QO-2026", 0);
    p.marginX = 12;
    p.marginY = 7;
    ASSERT_EQ(DrawBarcode(&p), 1) << width;
    EXPECT_TRUE(allWhite(canvas, RECT{0, 0, 12, 60})) << width;
    EXPECT_TRUE(allWhite(canvas, RECT{width - 12, 0, width, 60})) << width;
    EXPECT_TRUE(allWhite(canvas, RECT{0, 0, width, 7})) << width;
    // The bottom margin starts at 60 - 7 = 53.
    EXPECT_TRUE(allWhite(canvas, RECT{0, 53, width, 60})) << width;
    EXPECT_TRUE(canvas.black(12, 7)) << width;
  }
}

TEST(DrawBarcodeText, SitsUnderTheBarsOnAWhiteStripOfItsOwnWidth) {
  BarcodeCanvas canvas(300, 100);
  BARCODEPARAMS p = qotest::barcodeParams(canvas, qobar::kEan13, "590123412345", 10);
  p.showText = 1;
  ASSERT_EQ(DrawBarcode(&p), 1);
  ASSERT_TRUE(canvas.writePng(qotest::pngPath("barcode_text_line.png")));
  // The area ends at 100 - 10 = 90 and the text line takes its height from the bottom of it; the
  // bars get the rest.
  int barsBottom = 90 - lineHeight(canvas.dc());
  EXPECT_TRUE(canvas.black(10, barsBottom - 1));  // the start guard
  EXPECT_FALSE(canvas.black(10, barsBottom));
  bool inked = false;
  // One row a little below the middle of the text line is enough: some glyph stroke must cross it
  // in black.
  for (int x = 10; x < 290; ++x) inked |= canvas.black(x, barsBottom + 1 + lineHeight(canvas.dc()) / 2);
  EXPECT_TRUE(inked);
}

TEST(DrawBarcodeText, GivesWayWhenTheAreaIsNoTallerThanALine) {
  BarcodeCanvas canvas(200, 100);
  // The first canvas serves only to measure a line, so that the second can be made exactly that
  // tall.
  int height = lineHeight(canvas.dc());
  BarcodeCanvas low(200, height);
  BARCODEPARAMS p = qotest::barcodeParams(low, qobar::kEan8, "9638507");
  p.showText = 1;
  ASSERT_EQ(DrawBarcode(&p), 1);
  // Column 0 lies in the first guard bar. Black in every row means the bars took the whole height
  // and no strip was kept for text.
  for (int y = 0; y < height; ++y) EXPECT_TRUE(low.black(0, y)) << y;
}

TEST(DrawBarcodeThreeOutOfFive, SlotsRunFromTheLastDigitToTheCheckDigit) {
  // 4 3 2 1 and the check digit 0: 30 slots of 9 pixels, bars 3 wide.
  BarcodeCanvas canvas(270, 60);
  BARCODEPARAMS p = qotest::barcodeParams(canvas, qobar::kThreeOutOfFive, "12-34");
  p.showText = 1;
  ASSERT_EQ(DrawBarcode(&p), 1);
  ASSERT_TRUE(canvas.writePng(qotest::pngPath("barcode_3of5.png")));
  // Six slots for each digit, four of them bars, in drawing order: 4, 3, 2, 1, then the check
  // digit 0.
  const std::string slots = std::string("011011") + "100111" + "010111" + "001111" + "111001";
  for (int k = 0; k < 30; ++k) {
    bool bar = slots[k] == '1';
    // Offsets 0 and 2 are the edges of a 3 pixel bar and offset 3 is the first pixel after it, so
    // a bar that is shifted or too wide fails.
    EXPECT_EQ(canvas.black(k * 9, 0), bar) << k;
    EXPECT_EQ(canvas.black(k * 9 + 2, 0), bar) << k;
    EXPECT_FALSE(canvas.black(k * 9 + 3, 0)) << k;
  }
  // The empty text is the check digit 0 alone.
  BarcodeCanvas empty(54, 10);
  BARCODEPARAMS q = qotest::barcodeParams(empty, qobar::kThreeOutOfFive, "");
  ASSERT_EQ(DrawBarcode(&q), 1);
  // The digit 0 is 111001: after the third bar come 6 white pixels of its own slot and two empty
  // slots, 6 + 9 + 9 = 24. The 6 white pixels after the last bar are dropped by runs().
  EXPECT_EQ(empty.runs(5, 0, 54), (std::vector<int>{3, 6, 3, 6, 3, 24, 3}));
}

}  // namespace
