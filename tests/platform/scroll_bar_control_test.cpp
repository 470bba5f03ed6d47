/*
 * Drives scroll bar controls with simulated clicks, drags and keys and checks what reaches their
 * parent window. The fixture makes a vertical and a horizontal bar in one window; the parent's
 * WM_VSCROLL and WM_HSCROLL handlers append each message to a shared list, and the tests compare
 * its codes in order. The handlers never set a position, so a bar's position changes only when a
 * test sets it. Tests with several stages empty the list between them. The rest cover limits on
 * position and range, when a bar is drawn again, disabled arrows and the alignment styles.
 */
#include <gtest/gtest.h>

#include "platform/controls/dialog_codes.h"
#include "platform/controls/scroll_bar_control.h"
#include "tests/platform/control_test_support.h"
#include "tests/platform/focused_window.h"

using qotest::makeControl;

namespace {

// One scroll message as the parent received it.
struct Scrolled {
  HWND from;
  UINT message;
  int code;
  // The high word of wParam read as a signed short, so it holds 16 bits at most.
  int pos;
  // Asked of the bar while the message is being handled, because during a drag it differs from the
  // position the bar keeps.
  int trackPos;
};

// A vertical bar (16 x 200, range 0..99, page 10) and a horizontal one; the
// parent records what they tell it.
struct ScrollBarControls : qotest::FocusedWindow {
  HWND bar{}, across{};
  std::vector<Scrolled> seen;
  void SetUp() override {
    FocusedWindow::SetUp();
    // Only this bar has WS_TABSTOP; the focus checks rely on the horizontal one being without it.
    bar = makeControl("scrollbar", "", SBS_VERT | WS_TABSTOP, RECT{20, 10, 36, 210}, w, 7);
    across = makeControl("scrollbar", "", SBS_HORZ, RECT{50, 10, 250, 26}, w, 8);
    // Range 0..99 with a page of 10 leaves the positions 0 to 99 - 10 + 1 = 90.
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
    SetScrollInfo(bar, SB_CTL, &si, TRUE);
    SetScrollInfo(across, SB_CTL, &si, TRUE);
    // Builds one handler for each message. The inner lambda copies the message number, since the
    // outer call has returned by the time the handler runs.
    auto record = [this](UINT message) {
      return [this, message](HWND, WPARAM wp, LPARAM lp) -> LRESULT {
        // For a scroll bar control lParam carries the control's handle, which tells apart bars
        // that share a parent.
        HWND from(static_cast<uint32_t>(lp));
        SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
        GetScrollInfo(from, SB_CTL, &info);
        seen.push_back(Scrolled{from, message, LOWORD(wp), static_cast<short>(HIWORD(wp)), info.nTrackPos});
        return 0;
      };
    };
    log.handlers[WM_VSCROLL] = record(WM_VSCROLL);
    log.handlers[WM_HSCROLL] = record(WM_HSCROLL);
    ui.runUntilIdle();
  }
  // The bars are children of w and are destroyed with it.
  void TearDown() override { DestroyWindow(w); }
  std::vector<int> codes() const {
    std::vector<int> out;
    for (const Scrolled& s : seen) out.push_back(s.code);
    return out;
  }
};

TEST_F(ScrollBarControls, ArrowsStepAndRepeatWhileHeld) {
  // The arrows are 16 pixels long, so on the 200-pixel bar y = 195 falls in the down arrow, which
  // covers 184 to 199.
  ui.click(bar, 8, 195);
  ui.runUntilIdle();
  EXPECT_EQ(codes(), (std::vector<int>{SB_LINEDOWN, SB_ENDSCROLL}));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].from, bar) << "the control's handle comes in lParam";
  EXPECT_EQ(seen[0].message, static_cast<UINT>(WM_VSCROLL));
  EXPECT_EQ(GetFocus(), bar) << "a tab-stop bar takes the focus when clicked";
  seen.clear();
  // Held: one step, a pause of 200 ms, then a step every 50 ms.
  ui.press(across, 5, 8);
  // 199 ms pass without a step, and the 1 ms after them completes the pause and gives the second
  // step. Two waits of 50 ms give one more each, so with the step at the press there are four
  // before the release.
  ui.whenWaiting([&] { ui.wait(199); });
  ui.whenWaiting([&] { ui.wait(1); });
  ui.whenWaiting([&] { ui.wait(50); });
  ui.whenWaiting([&] { ui.wait(50); });
  ui.whenWaiting([&] { ui.release(across, 5, 8); });
  ui.runUntilIdle();
  EXPECT_EQ(codes(), (std::vector<int>{SB_LINEUP, SB_LINEUP, SB_LINEUP, SB_LINEUP, SB_ENDSCROLL}));
  EXPECT_EQ(seen[0].message, static_cast<UINT>(WM_HSCROLL));
  EXPECT_EQ(GetFocus(), bar) << "a bar without WS_TABSTOP leaves the focus alone";
  EXPECT_EQ(GetCapture(), HWND());
}

TEST_F(ScrollBarControls, TheThumbIsDraggedWithTrackingPositions) {
  // The thumb starts just below the up arrow; drag it down 84 pixels of the
  // 168 - 16 the track leaves it.
  ui.drag(bar, POINT{8, 20}, POINT{8, 104}, 2);
  // At least one tracking message, then the landing and the end; the checks below that count back
  // from the end need all three. The expected landing place is 84 * 90 / 152 = 49.7, which MulDiv
  // rounds to 50.
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.front().code, SB_THUMBTRACK);
  EXPECT_EQ(seen.front().trackPos, seen.front().pos) << "SIF_TRACKPOS follows the thumb";
  EXPECT_EQ(seen[seen.size() - 2].code, SB_THUMBPOSITION);
  EXPECT_EQ(seen.back().code, SB_ENDSCROLL);
  // 84 of the 152 pixels the thumb can travel, over the 90 positions a page leaves.
  EXPECT_EQ(seen[seen.size() - 2].pos, MulDiv(84, 90, 152));
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0) << "the parent moves the position, not the bar";
}

TEST_F(ScrollBarControls, KeysScrollAFocusedBar) {
  EXPECT_EQ(SendMessageA(bar, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
  SetFocus(bar);
  ui.runUntilIdle();
  // Each key gives its scroll code followed by SB_ENDSCROLL. VK_RIGHT steps a vertical bar too, as
  // SB_LINEDOWN, and VK_UP and VK_HOME are reported even though the position is still 0.
  for (int key : {VK_DOWN, VK_UP, VK_NEXT, VK_PRIOR, VK_HOME, VK_END, VK_RIGHT}) ui.pressKey(key);
  ui.runUntilIdle();
  EXPECT_EQ(codes(), (std::vector<int>{SB_LINEDOWN, SB_ENDSCROLL, SB_LINEUP, SB_ENDSCROLL, SB_PAGEDOWN, SB_ENDSCROLL,
                                       SB_PAGEUP, SB_ENDSCROLL, SB_TOP, SB_ENDSCROLL, SB_BOTTOM, SB_ENDSCROLL,
                                       SB_LINEDOWN, SB_ENDSCROLL}));
}

TEST_F(ScrollBarControls, PositionAndRangeThroughTheControlCalls) {
  EXPECT_EQ(SetScrollPos(bar, SB_CTL, 40, TRUE), 0);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 40);
  // The call returns the position before it, 40, while 500 is cut to 99 - 10 + 1 = 90.
  EXPECT_EQ(SetScrollPos(bar, SB_CTL, 500, TRUE), 40);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 90) << "the position stays within what the page leaves";
  // The page of 10 is kept, so the last position becomes 50 - 10 + 1 = 41 and the old 90 is pulled
  // down to it.
  EXPECT_TRUE(SetScrollRange(bar, SB_CTL, 10, 50, TRUE));
  int min = 0, max = 0;
  EXPECT_TRUE(GetScrollRange(bar, SB_CTL, &min, &max));
  EXPECT_EQ(min, 10);
  EXPECT_EQ(max, 50);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 41);
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  EXPECT_TRUE(GetScrollInfo(bar, SB_CTL, &si));
  EXPECT_EQ(si.nPage, 10u);
  // With no drag going on, the tracking position equals the position.
  EXPECT_EQ(si.nTrackPos, 41);
  // With no room to scroll and SIF_DISABLENOSCROLL the bar is disabled, not hidden.
  SCROLLINFO none{sizeof none, SIF_RANGE | SIF_DISABLENOSCROLL, 0, 5, 0, 0, 0};
  // The range 0..5 holds six positions, fewer than the page of 10 still in force, so nothing is
  // left to scroll.
  SetScrollInfo(bar, SB_CTL, &none, TRUE);
  EXPECT_TRUE(IsWindowVisible(bar));
  ui.click(bar, 8, 195);
  ui.runUntilIdle();
  EXPECT_TRUE(seen.empty()) << "a bar without room takes no clicks";
  SCROLLINFO room{sizeof room, SIF_RANGE, 0, 99, 0, 0, 0};
  // Setting a range with room enables the bar again without a call to EnableScrollBar.
  SetScrollInfo(bar, SB_CTL, &room, TRUE);
  ui.click(bar, 8, 195);
  ui.runUntilIdle();
  EXPECT_EQ(codes(), (std::vector<int>{SB_LINEDOWN, SB_ENDSCROLL}));
  // A stale handle fails quietly.
  HWND gone = makeControl("scrollbar", "", SBS_HORZ, RECT{0, 0, 50, 16}, w, 9);
  DestroyWindow(gone);
  EXPECT_EQ(SetScrollPos(gone, SB_CTL, 3, TRUE), 0);
  EXPECT_FALSE(GetScrollInfo(gone, SB_CTL, &si));
}

// A new position, range or page draws the bar again only when its thumb
// moves on the screen: over a long range most steps move it by less than a
// pixel.
TEST_F(ScrollBarControls, ANewPositionDrawsTheBarOnlyWhenItsThumbMoves) {
  // The thumb has at most 168 pixels for 99990 positions, so a step from 0 to 1 is far below one
  // pixel, while 50000 takes it to about the middle.
  SCROLLINFO longRange{sizeof longRange, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99999, 10, 0, 0};
  SetScrollInfo(bar, SB_CTL, &longRange, TRUE);
  ui.runUntilIdle();
  const COLORREF mark = RGB(255, 0, 0);
  // Paints one pixel of the track directly, behind the bar's back. It lasts until the bar draws
  // itself, so its colour tells whether a redraw took place.
  auto markTrack = [&] {
    HDC dc = GetDC(bar);
    SetPixel(dc, 8, 150, mark);
    ReleaseDC(bar, dc);
  };
  markTrack();
  ASSERT_EQ(ui.pixel(bar, 8, 150), mark);
  SetScrollPos(bar, SB_CTL, 1, TRUE);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 1);
  EXPECT_EQ(ui.pixel(bar, 8, 150), mark) << "the thumb stayed where it was drawn";
  SetScrollPos(bar, SB_CTL, 50000, TRUE);
  EXPECT_NE(ui.pixel(bar, 8, 150), mark) << "the thumb moved: the bar was drawn again";
  markTrack();
  // SIF_RANGE alone keeps the page of 10 and cuts the position from 50000 to 90, which takes the
  // thumb from the middle to the end of the track.
  SCROLLINFO shortRange{sizeof shortRange, SIF_RANGE, 0, 99, 0, 0, 0};
  SetScrollInfo(bar, SB_CTL, &shortRange, TRUE);
  EXPECT_NE(ui.pixel(bar, 8, 150), mark) << "a new range moved the thumb";
  markTrack();
  EnableScrollBar(bar, SB_CTL, ESB_DISABLE_BOTH);
  EXPECT_NE(ui.pixel(bar, 8, 150), mark) << "disabled, the bar is drawn again";
}

// A grid sets its bar's range without drawing and then enables it: the
// range alone enabled it, and the bar shows so once the queue is idle.
TEST_F(ScrollBarControls, ABarEnabledByANewRangeIsDrawnEnabled) {
  EnableScrollBar(across, SB_CTL, ESB_DISABLE_BOTH);
  ui.runUntilIdle();
  const COLORREF mark = RGB(255, 0, 0);
  HDC dc = GetDC(across);
  SetPixel(dc, 100, 8, mark);
  ReleaseDC(across, dc);
  ASSERT_EQ(ui.pixel(across, 100, 8), mark);
  // FALSE asks for no drawing, but the range has room and so enables the bar. The EnableScrollBar
  // call that follows finds nothing to change and returns FALSE, yet the bar must still lose its
  // disabled look.
  SetScrollRange(across, SB_CTL, 0, 50, FALSE);
  EXPECT_FALSE(EnableScrollBar(across, SB_CTL, ESB_ENABLE_BOTH)) << "the range enabled it";
  EXPECT_NE(ui.pixel(across, 100, 8), mark) << "the enabled bar was drawn again";
}

TEST_F(ScrollBarControls, ArrowsAreDisabledOneByOneOrBoth) {
  EXPECT_TRUE(EnableScrollBar(bar, SB_CTL, ESB_DISABLE_DOWN));
  EXPECT_FALSE(EnableScrollBar(bar, SB_CTL, ESB_DISABLE_DOWN)) << "nothing changed";
  // The disabled down arrow sends nothing, not even SB_ENDSCROLL, while the up arrow goes on
  // working.
  ui.click(bar, 8, 195);
  ui.click(bar, 8, 5);
  ui.runUntilIdle();
  EXPECT_EQ(codes(), (std::vector<int>{SB_LINEUP, SB_ENDSCROLL}));
  seen.clear();
  EXPECT_TRUE(EnableScrollBar(bar, SB_CTL, ESB_DISABLE_BOTH));
  ui.click(bar, 8, 5);
  // This point lies in the track: with both arrows disabled, paging stops as well.
  ui.click(bar, 8, 100);
  ui.runUntilIdle();
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(EnableScrollBar(bar, SB_CTL, ESB_ENABLE_BOTH));
  ui.click(bar, 8, 195);
  ui.runUntilIdle();
  EXPECT_EQ(codes(), (std::vector<int>{SB_LINEDOWN, SB_ENDSCROLL}));
}

TEST_F(ScrollBarControls, AlignmentStylesGiveTheStandardThickness) {
  HWND right = makeControl("scrollbar", "", SBS_VERT | SBS_RIGHTALIGN, RECT{100, 50, 200, 150}, w, 11);
  HWND bottom = makeControl("scrollbar", "", SBS_HORZ | SBS_BOTTOMALIGN, RECT{100, 160, 200, 260}, w, 12);
  HWND grip = makeControl("scrollbar", "", SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN, RECT{300, 200, 380, 260}, w, 13);
  // Gives a window's rectangle in the parent's client coordinates, the ones makeControl was given.
  // MapWindowPoints treats the RECT as two points.
  auto placed = [this](HWND h) {
    RECT r;
    GetWindowRect(h, &r);
    MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&r), 2);
    return std::vector<LONG>{r.left, r.top, r.right, r.bottom};
  };
  int v = GetSystemMetrics(SM_CXVSCROLL), h = GetSystemMetrics(SM_CYHSCROLL);
  // The style keeps the named edge and replaces the thickness: the rectangle is 100 wide, but only
  // the v pixels up to its right edge at 200 are used.
  EXPECT_EQ(placed(right), (std::vector<LONG>{200 - v, 50, 200, 150}));
  EXPECT_EQ(placed(bottom), (std::vector<LONG>{100, 260 - h, 200, 260}));
  EXPECT_EQ(placed(grip), (std::vector<LONG>{380 - v, 260 - h, 380, 260}));
  // Pressing the grip asks the parent to be sized from its bottom-right corner.
  std::vector<WPARAM> commands;
  log.handlers[WM_SYSCOMMAND] = [&](HWND, WPARAM wp, LPARAM) -> LRESULT {
    commands.push_back(wp);
    return 0;
  };
  ui.click(grip, 5, 5);
  ui.runUntilIdle();
  // The low bits of an SC_SIZE command name the edge or corner to size from; 8 is the bottom
  // right.
  EXPECT_EQ(commands, std::vector<WPARAM>{SC_SIZE | 8});
}

TEST_F(ScrollBarControls, PictureOfBars) {
  SetScrollPos(bar, SB_CTL, 50, TRUE);
  HWND off = makeControl("scrollbar", "", SBS_HORZ, RECT{50, 40, 250, 56}, w, 21);
  EnableWindow(off, FALSE);
  HWND half = makeControl("scrollbar", "", SBS_HORZ, RECT{50, 70, 250, 86}, w, 22);
  EnableScrollBar(half, SB_CTL, ESB_DISABLE_LEFT);
  makeControl("scrollbar", "", SBS_SIZEGRIP, RECT{260, 190, 276, 206}, w, 23);
  // Holds the right arrow, which covers x = 184 to 199 of the bar, so that the picture shows it
  // pushed. The release comes in the same step as the picture and ends the hold.
  ui.press(across, 195, 8);
  ui.whenWaiting([&] {
    EXPECT_TRUE(ui.writePng(w, std::string(QO_TEST_BINARY_DIR) + "/scroll_bar_controls.png"));
    // The bar starts at (50, 10) in the window, so this is its pixel (190, 0), on the arrow's top
    // edge.
    EXPECT_EQ(ui.pixel(w, 240, 10), GetSysColor(COLOR_3DSHADOW)) << "the held arrow is flat";
    ui.release(across, 195, 8);
  });
  ui.runUntilIdle();
}

}  // namespace
