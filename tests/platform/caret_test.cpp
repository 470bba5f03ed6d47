#include <gtest/gtest.h>

#include "platform/window/paint.h"
#include "tests/platform/focused_window.h"
#include "tests/platform/canvas.h"

using qotest::MessageLog;
using qotest::kBlack;
using qotest::kWhite;

namespace {

struct CaretFixture : qotest::FocusedWindow {
  void SetUp() override {
    FocusedWindow::SetUp();
    ASSERT_TRUE(CreateCaret(w, nullptr, 2, 16));
    SetCaretPos(10, 10);
  }
  void TearDown() override { SetCaretBlinkTime(530); }
  COLORREF at() { return ui.pixel(w, 10, 10); }
  // The window's paints note the pixel at x, y as they find it once begun.
  void notePixelWhilePainting(COLORREF& seen, int x, int y) {
    log.handlers[WM_PAINT] = [&seen, x, y](HWND hwnd, WPARAM, LPARAM) -> LRESULT {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      seen = GetPixel(dc, x, y);
      EndPaint(hwnd, &ps);
      return 0;
    };
  }
};

TEST_F(CaretFixture, BlinksEveryBlinkTimeByInvertingItsRectangle) {
  EXPECT_EQ(GetCaretBlinkTime(), 530u);
  EXPECT_EQ(at(), kWhite);  // a new caret is hidden
  ASSERT_TRUE(ShowCaret(w));
  EXPECT_EQ(at(), kBlack);  // shown at once, inverted over the white
  EXPECT_EQ(ui.pixel(w, 12, 10), kWhite);  // two pixels wide
  ui.advance(529);
  EXPECT_EQ(at(), kBlack);
  ui.advance(1);
  EXPECT_EQ(at(), kWhite);
  ui.advance(530);
  EXPECT_EQ(at(), kBlack);
  // Moving the caret shows it at once in the new place and restarts the blink.
  ui.advance(500);
  SetCaretPos(30, 10);
  EXPECT_EQ(at(), kWhite);
  EXPECT_EQ(ui.pixel(w, 30, 10), kBlack);
  ui.advance(529);
  EXPECT_EQ(ui.pixel(w, 30, 10), kBlack);
  // A time no one read the queue: the blinks missed fold into one change.
  ui.advance(1 + 530 * 2);
  EXPECT_EQ(ui.pixel(w, 30, 10), kWhite);
}

TEST_F(CaretFixture, BlinkTimeCanBeChangedOrStopped) {
  ShowCaret(w);
  EXPECT_TRUE(SetCaretBlinkTime(200));
  EXPECT_EQ(GetCaretBlinkTime(), 200u);
  ui.advance(200);
  EXPECT_EQ(at(), kWhite);
  ui.advance(200);
  EXPECT_EQ(at(), kBlack);
  SetCaretBlinkTime(INFINITE);
  ui.advance(5000);
  EXPECT_EQ(at(), kBlack);  // steady
}

TEST_F(CaretFixture, HideAndShowCount) {
  ShowCaret(w);
  HideCaret(w);
  HideCaret(w);
  EXPECT_EQ(at(), kWhite);
  ShowCaret(w);
  EXPECT_EQ(at(), kWhite);  // still hidden once
  ui.advance(2000);
  EXPECT_EQ(at(), kWhite);  // a hidden caret does not blink
  ShowCaret(w);
  EXPECT_EQ(at(), kBlack);
  EXPECT_FALSE(ShowCaret(qotest::makeTopLevel()));  // not the caret's window
  DestroyCaret();
  EXPECT_EQ(at(), kWhite);  // destroying erases it
  EXPECT_FALSE(ShowCaret(w));
}

// While the window paints, its caret is off; it comes back after EndPaint.
TEST_F(CaretFixture, HiddenWhilePainting) {
  ShowCaret(w);
  ui.runUntilIdle();
  COLORREF seen = CLR_INVALID;
  notePixelWhilePainting(seen, 10, 10);
  InvalidateRect(w, nullptr, TRUE);
  UpdateWindow(w);
  EXPECT_EQ(seen, kWhite);
  EXPECT_EQ(at(), kBlack);
}

// A caret placed where a paint of its window is due over the whole of it is
// left for that paint, which shows it at its end (drawn before, it would be
// taken down when the paint begins and drawn again at its end). Where no
// paint is due over it any more without one having come (the area
// validated, or moved away by a scroll), it is drawn at once.
TEST_F(CaretFixture, APaintDueOverTheCaretShowsIt) {
  ShowCaret(w);
  ui.runUntilIdle();
  // The pixel as it stands, before any paint due (ui.pixel paints first).
  auto now = [&](int x, int y) {
    HDC dc = GetDC(w);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(w, dc);
    return c;
  };
  COLORREF seen = CLR_INVALID;
  notePixelWhilePainting(seen, 30, 10);
  InvalidateRect(w, nullptr, FALSE);
  SetCaretPos(30, 10);
  EXPECT_EQ(now(10, 10), kWhite);  // taken down where it stood
  EXPECT_EQ(now(30, 10), kWhite);  // left for the paint
  UpdateWindow(w);
  EXPECT_EQ(seen, kWhite);  // not drawn under the paint
  EXPECT_EQ(now(30, 10), kBlack);
  EXPECT_EQ(now(32, 10), kWhite);

  InvalidateRect(w, nullptr, FALSE);
  SetCaretPos(50, 10);
  EXPECT_EQ(now(50, 10), kWhite);
  ValidateRect(w, nullptr);
  EXPECT_EQ(now(50, 10), kBlack);

  // A paint due over part of it only: drawn at once.
  RECT part{0, 0, 51, 40};
  InvalidateRect(w, &part, FALSE);
  SetCaretPos(50, 20);
  EXPECT_EQ(now(50, 20), kBlack);
  ui.runUntilIdle();
  EXPECT_EQ(now(50, 20), kBlack);

  // The area due moved away from it by a scroll: drawn at once.
  RECT strip{0, 0, 200, 40};
  InvalidateRect(w, &strip, FALSE);
  SetCaretPos(60, 20);
  EXPECT_EQ(now(60, 20), kWhite);
  RECT band{0, 0, 200, 100};
  ScrollWindowEx(w, 0, 60, &band, &band, nullptr, nullptr, 0);
  EXPECT_EQ(now(60, 20), kBlack);
  ui.runUntilIdle();
  EXPECT_EQ(now(60, 20), kBlack);

  // Hidden before the paint came, it stays hidden through it.
  InvalidateRect(w, nullptr, FALSE);
  SetCaretPos(70, 10);
  HideCaret(w);
  UpdateWindow(w);
  EXPECT_EQ(now(70, 10), kWhite);
  ShowCaret(w);
  EXPECT_EQ(now(70, 10), kBlack);
}

// The paint scope ends the bracket on an early way out as at its end, and
// once only when it was ended before: the caret comes back each time and
// hides again at the next HideCaret.
TEST_F(CaretFixture, PaintScopeEndsThePaintOnEveryWayOut) {
  ShowCaret(w);
  ui.runUntilIdle();
  for (bool early : {true, false}) {
    COLORREF seen = CLR_INVALID;
    log.handlers[WM_PAINT] = [&](HWND hwnd, WPARAM, LPARAM) -> LRESULT {
      PaintScope painting(hwnd);
      seen = GetPixel(painting.dc(), 10, 10);
      if (early) return 0;
      painting.end();
      return 0;
    };
    InvalidateRect(w, nullptr, TRUE);
    UpdateWindow(w);
    EXPECT_EQ(seen, kWhite) << early;
    EXPECT_EQ(at(), kBlack) << early;
    RECT left{};
    EXPECT_FALSE(GetUpdateRect(w, &left, FALSE)) << early;
  }
  HideCaret(w);
  EXPECT_EQ(at(), kWhite);
}

}  // namespace
