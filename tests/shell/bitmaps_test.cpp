// Bitmaps drawn through masks, the bitmap holder, and the radio look,
// checked pixel by pixel.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/window/system_metrics.h"
#include "platform/window/window.h"
#include "shell/bitmap_holder.h"
#include "shell/gray_bitmaps.h"
#include "shell/masked_bitmap.h"
#include "shell/radio_look.h"
#include "tests/shell/pixel_map.h"

namespace {

using Rows = std::vector<std::string>;

// A colour bitmap of the screen's kind with each pixel's colour given.
HBITMAP paintedBitmap(int w, int h, const std::function<COLORREF(int, int)>& colour) {
  // The bitmap is made from the screen's DC because a new memory DC holds a monochrome bitmap, and
  // one made compatible with that would lose the colours.
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) SetPixel(dc, x, y, colour(x, y));
  // The bitmap must leave the DC before it is returned, since a bitmap can be selected into only
  // one DC at a time. The caller owns it and deletes it.
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

// Reads through a memory DC of its own, so the bitmap must not be selected into another DC when
// this is called.
COLORREF pixelOf(HBITMAP bitmap, int x, int y) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  COLORREF c = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteDC(dc);
  return c;
}

// The colours differ from one another, so a wrong pixel can't pass for a right one. The tests
// expect kBack wherever a canvas was left undrawn.
const COLORREF kKey = RGB(255, 0, 255), kRed = RGB(200, 0, 0), kGreen = RGB(0, 150, 0);
const COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255), kBack = RGB(0, 0, 255);

// 4 x 3: the corner colour also stands at (2, 1).
COLORREF smallPicture(int x, int y) {
  if ((x == 0 && y == 0) || (x == 2 && y == 1)) return kKey;
  return y == 2 ? kGreen : kRed;
}

TEST(MaskedBitmap, TheCornerColourIsTransparentWhereverItStands) {
  HBITMAP picture = paintedBitmap(4, 3, smallPicture);
  HBITMAP masked{}, mask{};
  // The colour returned is the one found at (0, 0), which serves as the key for the whole picture.
  EXPECT_EQ(qoCreateBitmapMasked(picture, nullptr, &masked, &mask), kKey);
  ASSERT_TRUE(masked);
  ASSERT_TRUE(mask);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      bool transparent = smallPicture(x, y) == kKey;
      // The two bitmaps complement each other: a transparent pixel is white in the mask and black
      // in the picture, an opaque one is black in the mask and keeps its colour in the picture.
      EXPECT_EQ(pixelOf(mask, x, y), transparent ? kWhite : kBlack) << x << "," << y;
      EXPECT_EQ(pixelOf(masked, x, y), transparent ? kBlack : smallPicture(x, y)) << x << "," << y;
    }
  qotest::PixelCanvas canvas(6, 5);
  // The target starts at (1, 1), so the key pixels (0, 0) and (2, 1) fall on canvas (1, 1) and (3,
  // 2), the two gaps in the rows expected below.
  RECT target{1, 1, 6, 5};
  EXPECT_EQ(qoShowBitmapTransParent(canvas.dc, masked, mask, nullptr, 0, 4, 3, &target, 100, 0), 1);
  EXPECT_EQ(canvas.rows({{kRed, 'R'}, {kGreen, 'G'}}),
            (Rows{"......", "..RRR.", ".RR.R.", ".GGGG.", "......"}));
  // A missing picture is answered with 0 instead of 1.
  EXPECT_EQ(qoShowBitmapTransParent(canvas.dc, nullptr, mask, nullptr, 0, 4, 3, &target, 100, 0), 0);
  DeleteObject(masked);
  DeleteObject(mask);
  DeleteObject(picture);
}

TEST(MaskedBitmap, TheSetMakesBothPairsAndTheSize) {
  HBITMAP picture = paintedBitmap(4, 3, smallPicture);
  HBITMAP masked{}, mask{}, grey{}, greyMask{};
  int w = -1, h = -1;
  qoCreateBitmapSet(picture, nullptr, &masked, &mask, &grey, &greyMask, &w, &h);
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 3);
  // Four separate bitmaps come back, and the caller has to delete each of them as well as the
  // source picture.
  ASSERT_TRUE(masked && mask && grey && greyMask);
  // The grey mask is 0 (black) at the key colour and 1 (white) elsewhere.
  EXPECT_EQ(pixelOf(greyMask, 0, 0), kBlack);
  EXPECT_EQ(pixelOf(greyMask, 2, 1), kBlack);
  EXPECT_EQ(pixelOf(greyMask, 1, 1), kWhite);
  for (HBITMAP b : {masked, mask, grey, greyMask}) DeleteObject(b);
  // Without a bitmap every output is cleared.
  masked = HBITMAP(static_cast<uint32_t>(5));
  // The 5 and the 9 are leftovers that must be overwritten with null and 0. Outputs passed as
  // nullptr are skipped.
  w = 9;
  qoCreateBitmapSet(nullptr, nullptr, &masked, nullptr, nullptr, nullptr, &w, nullptr);
  EXPECT_FALSE(masked);
  EXPECT_EQ(w, 0);
  DeleteObject(picture);
}

// 100 x 50, each column its own colour; the corner is the key.
COLORREF columnColour(int x) { return RGB(x + 10, 100, 50); }
// The red part carries the column number, so a pixel read from the canvas tells which image column
// landed there: column 20 has red 30. The rows are alike but for the key corner.
COLORREF wideImage(int x, int y) { return x == 0 && y == 0 ? kKey : columnColour(x); }

// One way of placing the 100 x 50 image in a target rectangle. A zoom of 100 is the image's own
// size, and 0 fits it to the rectangle.
struct ZoomCase {
  const char* name;
  RECT target;
  int zoom;
  int centre;
  // Expected: the image column shown at target x, and the rows inked.
  std::function<int(int)> columnAt;
  // All three are the last or first places still drawn, not one past them.
  int firstRow, lastRow, lastColumn;
};

TEST(TransparentDrawing, PlacesTheImageByZoomAndCentring) {
  HBITMAP picture = paintedBitmap(100, 50, wideImage);
  HBITMAP masked{}, mask{};
  qoCreateBitmapMasked(picture, nullptr, &masked, &mask);
  // Centring leaves out (100 - 60) / 2 = 20 columns on the left and starts at row (80 - 50) / 2 =
  // 15, so the last row is 15 + 50 - 1 = 64. At zoom 200 the image is 200 x 100 and is cut to the
  // 60 x 80 rectangle, so column 59 shows image column 29. Fitted, the height is 50 * 60 / 100 =
  // 30 rows.
  const ZoomCase cases[] = {
      // Centred in a narrower, taller rectangle: the middle columns 20 to
      // 79 fill the width, the rows sit from y = 15 for 50 rows.
      {"centred", {0, 0, 60, 80}, 100, 1, [](int x) { return x + 20; }, 15, 64, 59},
      {"cut at the rectangle", {0, 0, 60, 80}, 100, 0, [](int x) { return x; }, 0, 49, 59},
      {"zoom 200 from the corner", {0, 0, 60, 80}, 200, 0, [](int x) { return x / 2; }, 0, 79, 59},
      // Fitted: the width fills the rectangle, 30 rows high (which source
      // column a shrunk column shows is the stretching's business).
      {"fitted", {0, 0, 60, 80}, 0, 0, nullptr, 0, 29, 59},
  };
  for (const ZoomCase& c : cases) {
    // The canvas is 10 pixels larger each way than the largest target, so drawing past the
    // rectangle would show.
    qotest::PixelCanvas canvas(70, 90);
    qoShowBitmapTransParent(canvas.dc, masked, mask, nullptr, 0, 100, 50, &c.target, c.zoom, c.centre);
    std::vector<int> rows = canvas.inkedRows();
    ASSERT_FALSE(rows.empty()) << c.name;
    EXPECT_EQ(rows.front(), c.firstRow) << c.name;
    EXPECT_EQ(rows.back(), c.lastRow) << c.name;
    // The key corner covers image row 0 only, which is rows 0 and 1 at zoom 200, so two rows
    // further down every column has its own colour.
    int y = c.firstRow + 2;  // below the key corner, also when doubled
    for (int x : {1, 7, 30, c.lastColumn})
      if (c.columnAt) {
        EXPECT_EQ(GetPixel(canvas.dc, x, y), columnColour(c.columnAt(x))) << c.name << " x " << x;
      }
    EXPECT_NE(GetPixel(canvas.dc, c.lastColumn, y), kBack) << c.name;
    // The column just past the last one must still be background, which proves the cut at the
    // rectangle's right edge.
    EXPECT_EQ(GetPixel(canvas.dc, c.lastColumn + 1, y), kBack) << c.name;
  }
  DeleteObject(masked);
  DeleteObject(mask);
  DeleteObject(picture);
}

TEST(BitmapHolder, KnowsItsSizeDrawsAPartAndNeverDeletesTheBitmap) {
  HBITMAP picture = paintedBitmap(4, 3, smallPicture);
  {
    cBitmap holder(picture);
    EXPECT_EQ(holder.cx(), 4);
    EXPECT_EQ(holder.cy(), 3);
    EXPECT_EQ(static_cast<HBITMAP>(holder), picture);
    cBitmap copy = holder;  // copies share the bitmap and own none of it
    qotest::PixelCanvas canvas(6, 4);
    // Draws only the 2 x 2 part from the picture's corner at (1, 1). No mask takes part, so the
    // key colour is painted like the others and shows as K.
    copy.show(canvas.dc, 1, 1, 2, 2);
    EXPECT_EQ(canvas.rows({{kRed, 'R'}, {kKey, 'K'}}), (Rows{"......", ".KR...", ".RR...", "......"}));
    // Emptying one holder brings its size to 0 and leaves the bitmap itself alone.
    holder.set(nullptr);
    EXPECT_EQ(holder.cx(), 0);
    EXPECT_EQ(holder.cy(), 0);
  }
  // Both holders are gone by now, and the handle still answers, so neither of them deleted the
  // bitmap.
  BITMAP info{};
  EXPECT_TRUE(GetObjectA(picture, sizeof info, &info));
  DeleteObject(picture);
}

TEST(RadioLook, RingDotAndInsideFollowTheState) {
  const COLORREF shadow = RGB(128, 0, 0), high = RGB(0, 128, 0), dark = RGB(0, 0, 128), light = RGB(128, 128, 0);
  // Each colour of the ring has a letter of its own, so the expected rows tell the outer and inner
  // arcs apart on both the lit and the shaded side. The dot uses the same dark colour as the inner
  // upper arc.
  std::map<COLORREF, char> legend{{shadow, 'S'}, {high, 'H'},  {dark, 'D'},
                                  {light, 'L'},  {kWhite, 'W'}, {GetSysColor(COLOR_BTNFACE), 'F'}};
  // The ring takes 12 x 12 pixels of the 14 x 13 area, so the last two columns and the last row
  // stay background in each picture.
  struct Case {
    int enabled, checked, pressed;
    Rows expected;
  } cases[] = {
      // Enabled: a window-coloured inside, the dot when checked.
      {1, 1, 0,
       {"....SSSS......", "..SSDDDDSS....", ".SDDWWWWDDH...", ".SDWWWWWWLH...", "SDWWWDDWWWLH..",
        "SDWWDDDDWWLH..", "SDWWDDDDWWLH..", "SDWWWDDWWWLH..", ".SDWWWWWWLH...", ".SLLWWWWLLH...",
        "..HHLLLLHH....", "....HHHH......", ".............."}},
      // Disabled, or held down: a button-face inside.
      {0, 0, 0,
       {"....SSSS......", "..SSDDDDSS....", ".SDDFFFFDDH...", ".SDFFFFFFLH...", "SDFFFFFFFFLH..",
        "SDFFFFFFFFLH..", "SDFFFFFFFFLH..", "SDFFFFFFFFLH..", ".SDFFFFFFLH...", ".SLLFFFFLLH...",
        "..HHLLLLHH....", "....HHHH......", ".............."}},
      {1, 0, 1,
       {"....SSSS......", "..SSDDDDSS....", ".SDDFFFFDDH...", ".SDFFFFFFLH...", "SDFFFFFFFFLH..",
        "SDFFFFFFFFLH..", "SDFFFFFFFFLH..", "SDFFFFFFFFLH..", ".SDFFFFFFLH...", ".SLLFFFFLLH...",
        "..HHLLLLHH....", "....HHHH......", ".............."}},
  };
  for (const Case& c : cases) {
    RADIOSTATE state{};
    state.enabled = c.enabled;
    state.checked = c.checked;
    state.pressed = c.pressed;
    state.shadow = shadow;
    state.high = high;
    state.dark = dark;
    state.light = light;
    qotest::PixelCanvas canvas(14, 13);
    // The state is filled anew for each case, with fields not named here left at zero.
    qoDrawCheckBox(canvas.dc, 0, 0, 14, 13, &state);
    EXPECT_EQ(canvas.rows(legend), c.expected) << c.enabled << c.checked << c.pressed;
  }
}

TEST(RadioLook, TheCaptionAreaIsFilledUnlessTransparent) {
  RADIOSTATE state{};
  state.enabled = 1;
  state.fill = kGreen;
  qotest::PixelCanvas filled(40, 13);
  qoDrawCheckBox(filled.dc, 0, 0, 40, 13, &state);
  // The fill begins at column 18. Column 17 lies between the ring and the caption and keeps the
  // background.
  EXPECT_EQ(GetPixel(filled.dc, 18, 6), kGreen);
  EXPECT_EQ(GetPixel(filled.dc, 17, 6), kBack);
  state.transparent = 1;
  qotest::PixelCanvas clear(40, 13);
  qoDrawCheckBox(clear.dc, 0, 0, 40, 13, &state);
  EXPECT_EQ(GetPixel(clear.dc, 18, 6), kBack);
}

}  // namespace
