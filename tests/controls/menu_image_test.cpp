// Menu items with pictures, drawn into a memory canvas and read pixel by
// pixel.
#include "controls/menu_image.h"

#include <gtest/gtest.h>

#include "controls/button_face.h"
#include "platform/gdi/gdi.h"
#include "platform/window/paint.h"
#include "platform/window/system_metrics.h"

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kInk = RGB(0, 128, 0);

// A canvas of 200 x 60 in white, with a 12 x 10 picture whose middle
// (2..9 x 2..7) is ink.
class MenuImage : public testing::Test {
 protected:
  void SetUp() override {
    screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    canvas = CreateCompatibleBitmap(screen, 200, 60);
    old = SelectObject(dc, canvas);
    RECT all{0, 0, 200, 60};
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    source = CreateCompatibleBitmap(screen, 12, 10);
    HDC s = CreateCompatibleDC(screen);
    HGDIOBJ o = SelectObject(s, source);
    RECT pic{0, 0, 12, 10}, ink{2, 2, 10, 8};
    HBRUSH key = CreateSolidBrush(kKey), green = CreateSolidBrush(kInk);
    FillRect(s, &pic, key);
    FillRect(s, &ink, green);
    DeleteObject(key);
    DeleteObject(green);
    SelectObject(s, o);
    DeleteDC(s);
    makePictureSet(source, nullptr, &set);
  }
  void TearDown() override {
    freePictureSet(&set);
    DeleteObject(source);
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
  }
  MENUIMAGE image(RECT item, const char* caption) {
    return MENUIMAGE{item, caption, set.masked, set.mask, set.grey, set.greyMask, set.cx, set.cy};
  }

  HDC screen, dc;
  HBITMAP canvas, source;
  HGDIOBJ old;
  cPictureSet set;
};

TEST_F(MenuImage, APictureSitsCentredInItsEighteenPixelBoxInEveryState) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE), high = GetSysColor(COLOR_BTNHIGHLIGHT),
                 shadow = GetSysColor(COLOR_BTNSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW);
  struct Case {
    unsigned state;
    COLORREF ink;        // at the ink's first pixel (box + 3 + 2, box + 4 + 2)
    COLORREF corner;     // the box's top-left pixel
    COLORREF farCorner;  // its bottom-right pixel
  } cases[] = {
      {0, kInk, face, face},
      {1, kInk, high, dark},
      {8, kInk, dark, high},
      {2, shadow, face, face},
      {4, shadow, face, face},
  };
  for (POINT at : {POINT{0, 0}, POINT{37, 21}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << at.x << "," << at.y << " state " << c.state);
      RECT all{0, 0, 200, 60};
      FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
      MENUIMAGE m = image(RECT{at.x, at.y, at.x + 150, at.y + 18}, "열기");
      qoDrawMenuImage(dc, c.state, &m);
      EXPECT_EQ(GetPixel(dc, at.x + 5, at.y + 6), c.ink);
      EXPECT_EQ(GetPixel(dc, at.x, at.y), c.corner);
      EXPECT_EQ(GetPixel(dc, at.x + 17, at.y + 17), c.farCorner);
      // Nothing of the picture leaves its box; the caption's area starts 21
      // pixels in.
      EXPECT_EQ(GetPixel(dc, at.x + 18, at.y + 6), RGB(255, 255, 255));
      EXPECT_EQ(GetPixel(dc, at.x + 5, at.y + 18), RGB(255, 255, 255));
      EXPECT_EQ(GetPixel(dc, at.x + 21, at.y + 1), c.state & 1 ? GetSysColor(COLOR_HIGHLIGHT) : face);
    }
  }
  EXPECT_EQ(GetPixel(dc, 37 + 20, 21 + 6), RGB(255, 255, 255));  // the gap before the caption
  qoDrawMenuImage(dc, 0, nullptr);
}

}  // namespace
