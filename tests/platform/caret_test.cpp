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
  log.handlers[WM_PAINT] = [&](HWND hwnd, WPARAM, LPARAM) -> LRESULT {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    seen = GetPixel(dc, 10, 10);
    EndPaint(hwnd, &ps);
    return 0;
  };
  InvalidateRect(w, nullptr, TRUE);
  UpdateWindow(w);
  EXPECT_EQ(seen, kWhite);
  EXPECT_EQ(at(), kBlack);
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
