// The button face as the form and report item painters draw it: into any
// device context, enabled or disabled, with or without caption and picture.
#include "controls/button_face.h"

#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/window/paint.h"
#include "platform/window/system_metrics.h"
#include "shell/library_objects.h"

namespace {

// Draws button faces into an 80 by 30 memory bitmap and judges them by pixels: the two outer
// corners show the frame, and counts of blue and white inside it show caption ink and embossing.
// Each row of the table draws over the one before it on the same canvas.
constexpr int kW = 80, kH = 30;

class ButtonFace : public testing::Test {
 protected:
  void SetUp() override {
    screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    canvas = CreateCompatibleBitmap(screen, kW, kH);
    old = SelectObject(dc, canvas);
    RECT all{0, 0, kW, kH};
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
  }
  void TearDown() override {
    // The old bitmap goes back in first, because a bitmap still selected into a device context
    // cannot be deleted.
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
  }
  int countOf(COLORREF colour, RECT area) {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) n += GetPixel(dc, x, y) == colour;
    return n;
  }

  // No two entries are alike, so the colour of a pixel tells which entry painted it.
  const COLORREF colours[7] = {RGB(192, 192, 192), RGB(0, 0, 255),     RGB(0, 0, 0),      RGB(255, 255, 255),
                               RGB(224, 224, 224), RGB(128, 128, 128), RGB(64, 64, 64)};
  HDC screen, dc;
  HBITMAP canvas;
  HGDIOBJ old;
};

TEST_F(ButtonFace, DrawsTheFaceFrameAndCaptionInTheGivenColours) {
  struct Case {
    const char* caption;
    int border;
    int enabled;
    COLORREF topLeft, bottomRight;
    bool textInk, embossed;
  } cases[] = {
      {"확인", 4, 1, RGB(255, 255, 255), RGB(64, 64, 64), true, false},
      {"확인", 4, 0, RGB(255, 255, 255), RGB(64, 64, 64), false, true},
      {"확인", 0, 1, RGB(192, 192, 192), RGB(192, 192, 192), true, false},
      {"", 4, 1, RGB(255, 255, 255), RGB(64, 64, 64), false, false},
      {nullptr, 0, 0, RGB(192, 192, 192), RGB(192, 192, 192), false, false},
  };
  // Three pixels are left off on every side, so the white line of the frame is not counted as
  // embossing.
  const RECT inside{3, 3, kW - 3, kH - 3};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.caption ? c.caption : "null") << " border " << c.border << " enabled "
                                    << c.enabled);
    RECT r{0, 0, kW, kH};
    // The canvas is not cleared between rows. The third row follows an embossed one and expects no
    // white inside, so the face must cover everything drawn earlier.
    drawButtonFace(dc, &r, c.caption, nullptr, nullptr, qolObjects().fontQOL, c.border, c.enabled, colours);
    EXPECT_EQ(GetPixel(dc, 0, 0), c.topLeft);
    EXPECT_EQ(GetPixel(dc, kW - 1, kH - 1), c.bottomRight);
    EXPECT_EQ(countOf(RGB(0, 0, 255), inside) > 0, c.textInk);
    EXPECT_EQ(countOf(RGB(255, 255, 255), inside) > 0, c.embossed);
  }
  drawButtonFace(nullptr, nullptr, "x", nullptr, nullptr, nullptr, 4, 1, colours);  // harmless
}

}  // namespace
