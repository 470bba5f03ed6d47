#include <gtest/gtest.h>

#include "platform/clock/clock.h"
#include "platform/testkit/ui_driver.h"
#include "tests/platform/window_test_support.h"

using qotest::MessageLog;

namespace {

struct ScrollSeen {
  int code;
  int pos;
  DWORD tick;
  int trackPos;  // GetScrollInfo SIF_TRACKPOS while the message is handled
};

// A window with both scroll bars: range 0..99, a page of 10, at 0. Its
// procedure records WM_VSCROLL and, when asked, moves the position the way
// a program does.
struct ScrollBars : ::testing::Test {
  MessageLog log;
  qoplat::testkit::UiDriver ui;
  HWND w;
  std::vector<ScrollSeen> seen;
  bool follow = false;  // line and page steps move the position
  int cw = 0, ch = 0;   // client size: the vertical bar is right of it, 16 wide

  void SetUp() override {
    w = qotest::makeTopLevel("QoTestRecorder", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE);
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
    SetScrollInfo(w, SB_VERT, &si, TRUE);
    SetScrollInfo(w, SB_HORZ, &si, TRUE);
    RECT c;
    GetClientRect(w, &c);
    cw = c.right;
    ch = c.bottom;
    log.handlers[WM_VSCROLL] = [this](HWND hwnd, WPARAM wp, LPARAM) -> LRESULT {
      SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
      GetScrollInfo(hwnd, SB_VERT, &info);
      seen.push_back(ScrollSeen{LOWORD(wp), static_cast<short>(HIWORD(wp)), GetTickCount(), info.nTrackPos});
      int step = LOWORD(wp) == SB_LINEDOWN ? 1 : LOWORD(wp) == SB_PAGEDOWN ? 10 : LOWORD(wp) == SB_LINEUP ? -1 : 0;
      if (follow && step) SetScrollPos(hwnd, SB_VERT, GetScrollPos(hwnd, SB_VERT) + step, TRUE);
      return 0;
    };
    ui.runUntilIdle();
  }
  std::vector<int> codes() const {
    std::vector<int> out;
    for (const ScrollSeen& s : seen) out.push_back(s.code);
    return out;
  }
  int count(int code) const {
    std::vector<int> all = codes();
    return static_cast<int>(std::count(all.begin(), all.end(), code));
  }
  // Points on the vertical bar, in client coordinates of the window.
  POINT downArrow() const { return POINT{cw + 8, ch - 8}; }
  POINT upArrow() const { return POINT{cw + 8, 8}; }
  POINT screen(POINT client) const {
    ClientToScreen(w, &client);
    return client;
  }
  void holdFor(std::initializer_list<ULONGLONG> waits) {
    for (ULONGLONG ms : waits) ui.whenWaiting([this, ms] { ui.wait(ms); });
  }
};

TEST_F(ScrollBars, ClickOnAnArrowStepsOnceThenEnds) {
  ui.click(w, downArrow().x, downArrow().y);
  ui.runUntilIdle();
  EXPECT_EQ(codes(), (std::vector<int>{SB_LINEDOWN, SB_ENDSCROLL}));
  seen.clear();
  ui.click(w, upArrow().x, upArrow().y);
  ui.runUntilIdle();
  EXPECT_EQ(codes(), (std::vector<int>{SB_LINEUP, SB_ENDSCROLL}));
  EXPECT_EQ(GetCapture(), HWND());
  // A disabled bar takes no clicks.
  seen.clear();
  EnableScrollBar(w, SB_VERT, ESB_DISABLE_BOTH);
  ui.click(w, downArrow().x, downArrow().y);
  ui.runUntilIdle();
  EXPECT_TRUE(seen.empty());
}

// Held, an arrow repeats after a first delay of 200 ms, then every 50 ms,
// driven by the clock; the release ends it.
TEST_F(ScrollBars, HeldArrowRepeatsAfterAFirstDelay) {
  COLORREF pushedCorner = 0;
  ui.press(w, downArrow().x, downArrow().y);
  holdFor({199, 1, 50, 50});
  ui.whenWaiting([&] { pushedCorner = ui.pixel(w, cw, ch - 16); });
  ui.whenWaiting([&] { ui.release(w, downArrow().x, downArrow().y); });
  ui.runUntilIdle();
  ASSERT_EQ(codes(), (std::vector<int>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}));
  DWORD t0 = seen[0].tick;
  EXPECT_EQ(seen[1].tick - t0, 200u);
  EXPECT_EQ(seen[2].tick - t0, 250u);
  EXPECT_EQ(seen[3].tick - t0, 300u);
  EXPECT_EQ(pushedCorner, GetSysColor(COLOR_BTNSHADOW));  // drawn pushed while held
  EXPECT_EQ(ui.pixel(w, cw, ch - 16), GetSysColor(COLOR_3DLIGHT));  // raised again
  EXPECT_EQ(GetCapture(), HWND());
}

// Off the arrow the repeat pauses; back on it, it goes on.
TEST_F(ScrollBars, RepeatPausesWhileTheMouseIsOffTheArrow) {
  ui.press(w, downArrow().x, downArrow().y);
  holdFor({200});
  ui.whenWaiting([&] { ui.moveTo(w, downArrow().x - 100, downArrow().y); });
  holdFor({500});
  ui.whenWaiting([&] { ui.moveTo(w, downArrow().x, downArrow().y); });
  holdFor({50});
  ui.whenWaiting([&] { ui.release(w, downArrow().x, downArrow().y); });
  ui.runUntilIdle();
  EXPECT_EQ(count(SB_LINEDOWN), 3);
  EXPECT_EQ(codes().back(), SB_ENDSCROLL);
}

// Held in the track, paging repeats until the thumb reaches the mouse.
TEST_F(ScrollBars, HeldTrackPagesUntilTheThumbReachesTheMouse) {
  follow = true;
  // The track is 225 pixels below the 16-pixel arrow, the thumb 22 long; a
  // page moves it about 22.5 pixels, so the sixth page brings it under the
  // mouse at 150 pixels into the track.
  ASSERT_EQ(ch, 257);
  POINT at{cw + 8, 16 + 150};
  ui.press(w, at.x, at.y);
  holdFor({200, 50, 50, 50, 50, 50, 50, 50, 50});
  ui.whenWaiting([&] { ui.release(w, at.x, at.y); });
  ui.runUntilIdle();
  EXPECT_EQ(count(SB_PAGEDOWN), 6);
  EXPECT_EQ(GetScrollPos(w, SB_VERT), 60);
  EXPECT_EQ(codes().back(), SB_ENDSCROLL);
}

// Dragging the thumb: SB_THUMBTRACK with each new place (the tracking
// position readable through SIF_TRACKPOS), SB_THUMBPOSITION at the release,
// then SB_ENDSCROLL; the position itself is the program's to set.
TEST_F(ScrollBars, ThumbDragTracksThenLandsThenEnds) {
  POINT thumb{cw + 8, 16 + 5};
  ui.dragScreen(screen(thumb), screen(POINT{thumb.x, thumb.y + 45}), 3);
  ui.runUntilIdle();
  ASSERT_EQ(codes(), (std::vector<int>{SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
  // 15, 30 and 45 pixels of the 203 the thumb can travel, over positions 0..90.
  EXPECT_EQ(seen[0].pos, 7);
  EXPECT_EQ(seen[1].pos, 13);
  EXPECT_EQ(seen[2].pos, 20);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(seen[i].trackPos, seen[i].pos);
  EXPECT_EQ(seen[3].pos, 20);
  EXPECT_EQ(GetScrollPos(w, SB_VERT), 0);
  SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
  GetScrollInfo(w, SB_VERT, &info);
  EXPECT_EQ(info.nTrackPos, 0);  // no drag: the position
  // Far to the side of the bar the thumb goes back to where it started.
  seen.clear();
  ui.dragScreen(screen(thumb), screen(POINT{thumb.x - 300, thumb.y + 45}), 3);
  ui.runUntilIdle();
  ASSERT_EQ(codes(), (std::vector<int>{SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
  EXPECT_EQ(seen[0].pos, 7);  // 100 pixels to the side is still near
  EXPECT_EQ(seen[1].pos, 0);
  EXPECT_EQ(seen[2].pos, 0);
}

TEST_F(ScrollBars, ScrollInfoKeepsThePositionInsideRangeAndPage) {
  SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, 95, 0};
  EXPECT_EQ(SetScrollInfo(w, SB_HORZ, &si, TRUE), 90);  // the last page starts at 90
  si = SCROLLINFO{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(w, SB_HORZ, &si));
  EXPECT_EQ(si.nMin, 0);
  EXPECT_EQ(si.nMax, 99);
  EXPECT_EQ(si.nPage, 10u);
  EXPECT_EQ(si.nPos, 90);
  EXPECT_EQ(si.nTrackPos, 90);
  si = SCROLLINFO{sizeof si, SIF_PAGE, 0, 0, 500, 0, 0};
  SetScrollInfo(w, SB_HORZ, &si, TRUE);
  EXPECT_EQ(GetScrollPos(w, SB_HORZ), 0);  // a page wider than the range
  EXPECT_FALSE(GetWindowLongA(w, GWL_STYLE) & WS_HSCROLL);  // nothing to scroll: the bar goes
}

}  // namespace
