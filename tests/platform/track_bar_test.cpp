/*
 * Exercises a track bar with simulated keys and mouse and with TBM_ messages, and checks the thumb
 * position, the WM_HSCROLL codes its parent hears, the ticks, the selection and a few drawn
 * pixels. The fixture builds a fresh bar for each test and installs a handler that appends what
 * arrives to a shared list, which codes() reduces to the codes alone. Input goes in through ui,
 * queued messages are run until idle where needed, and the list and pos() are compared afterwards.
 * The auto-repeat test moves time on with ui.advance instead of sleeping.
 */
#include <gtest/gtest.h>

#include "platform/controls/dialog_codes.h"
#include "platform/controls/track_bar.h"
#include "tests/platform/control_test_support.h"
#include "tests/platform/focused_window.h"

using qotest::makeControl;

namespace {

// A horizontal track bar 216 wide (channel from 8 to 208: two pixels a
// position over 0..100) with ticks every 10; the parent records what it hears.
struct TrackBars : qotest::FocusedWindow {
  HWND bar{};
  std::vector<std::pair<int, int>> seen;  // code, position in the message
  void SetUp() override {
    FocusedWindow::SetUp();
    bar = makeControl(TRACKBAR_CLASSA, "", TBS_AUTOTICKS | WS_TABSTOP, RECT{10, 10, 226, 40}, w, 6);
    SendMessageA(bar, TBM_SETTICFREQ, 10, 0);
    // The low word of wParam is the code and lParam the control's handle. The high word is read as
    // a signed short, so a negative position would keep its sign.
    log.handlers[WM_HSCROLL] = [this](HWND, WPARAM wp, LPARAM lp) -> LRESULT {
      EXPECT_EQ(HWND(static_cast<uint32_t>(lp)), bar);
      seen.push_back({LOWORD(wp), static_cast<short>(HIWORD(wp))});
      return 0;
    };
    ui.runUntilIdle();
  }
  void TearDown() override { DestroyWindow(w); }
  int pos() const { return static_cast<int>(SendMessageA(bar, TBM_GETPOS, 0, 0)); }
  std::vector<int> codes() const {
    std::vector<int> out;
    for (auto& s : seen) out.push_back(s.first);
    return out;
  }
};

TEST_F(TrackBars, KeysMoveTheThumbAndTellTheParent) {
  EXPECT_EQ(SendMessageA(bar, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
  SetFocus(bar);
  struct Case {
    int key;
    int code;
    int after;
  };
  // The rows depend on their order, as each starts where the last one left the thumb: 0, 1, 2, 1,
  // then a page of 20 up to 21 and back to 1, then the two ends.
  const Case cases[] = {{VK_RIGHT, TB_LINEDOWN, 1},  {VK_DOWN, TB_LINEDOWN, 2}, {VK_LEFT, TB_LINEUP, 1},
                        {VK_NEXT, TB_PAGEDOWN, 21},  {VK_PRIOR, TB_PAGEUP, 1},  {VK_END, TB_BOTTOM, 100},
                        {VK_HOME, TB_TOP, 0}};
  for (const Case& c : cases) {
    seen.clear();
    ui.pressKey(c.key);
    ui.runUntilIdle();
    EXPECT_EQ(pos(), c.after) << c.key;
    EXPECT_EQ(codes(), (std::vector<int>{c.code, TB_ENDTRACK})) << c.key;
  }
  // At the start of the range nothing moves; the release still ends.
  seen.clear();
  ui.pressKey(VK_LEFT);
  ui.runUntilIdle();
  EXPECT_EQ(codes(), std::vector<int>{TB_ENDTRACK});
}

TEST_F(TrackBars, TheThumbIsDraggedByTheMouse) {
  RECT thumb;
  SendMessageA(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  int y = (thumb.top + thumb.bottom) / 2;
  // The end point is (108 - 8) / 2 = position 50. The two moves give two TB_THUMBTRACK messages,
  // the first halfway at x 58, which is position 25.
  ui.drag(bar, POINT{8, y}, POINT{108, y}, 2);
  EXPECT_EQ(pos(), 50);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], std::make_pair(static_cast<int>(TB_THUMBTRACK), 25));
  EXPECT_EQ(seen[1], std::make_pair(static_cast<int>(TB_THUMBTRACK), 50));
  EXPECT_EQ(seen[2], std::make_pair(static_cast<int>(TB_THUMBPOSITION), 50));
  EXPECT_EQ(seen[3].first, TB_ENDTRACK);
  EXPECT_EQ(GetFocus(), bar);
  EXPECT_EQ(GetCapture(), HWND());
}

TEST_F(TrackBars, HoldingTheChannelPagesTowardsTheMouse) {
  RECT thumb;
  SendMessageA(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  int y = (thumb.top + thumb.bottom) / 2;
  ui.press(bar, 8 + 2 * 45, y);  // at position 45: two pages and a bit
  ui.runUntilIdle();
  // The press pages once by itself, before any time has passed.
  EXPECT_EQ(pos(), 20);
  ui.advance(200);
  EXPECT_EQ(pos(), 40);
  ui.advance(50);
  // A full page from 40 would reach 60, so the step is cut at the mouse.
  EXPECT_EQ(pos(), 45) << "not past the mouse";
  // The thumb is already under the mouse, so this interval must add no fourth TB_PAGEDOWN to the
  // list.
  ui.advance(50);
  ui.release(bar, 8 + 2 * 45, y);
  ui.runUntilIdle();
  EXPECT_EQ(codes(), (std::vector<int>{TB_PAGEDOWN, TB_PAGEDOWN, TB_PAGEDOWN, TB_ENDTRACK}));
}

TEST_F(TrackBars, TicksAndSelection) {
  EXPECT_EQ(SendMessageA(bar, TBM_GETNUMTICS, 0, 0), 11) << "nine every 10, and the two ends";
  EXPECT_EQ(SendMessageA(bar, TBM_GETTIC, 0, 0), 10);
  // Index 0 is the first tick after the start, at position 10, hence 10 * 2 pixels into the
  // channel.
  EXPECT_EQ(SendMessageA(bar, TBM_GETTICPOS, 0, 0), 8 + 20);
  EXPECT_EQ(SendMessageA(bar, TBM_GETTIC, 9, 0), -1);
  SendMessageA(bar, TBM_CLEARTICS, TRUE, 0);
  EXPECT_EQ(SendMessageA(bar, TBM_GETNUMTICS, 0, 0), 2);
  EXPECT_TRUE(SendMessageA(bar, TBM_SETTIC, 0, 33));
  EXPECT_FALSE(SendMessageA(bar, TBM_SETTIC, 0, 300));
  EXPECT_EQ(SendMessageA(bar, TBM_GETTIC, 0, 0), 33);
  // The position was 0, below the new minimum, so it is pulled up to 10. The page follows the
  // range too: (60 - 10) / 5 = 10.
  SendMessageA(bar, TBM_SETRANGE, TRUE, MAKELPARAM(10, 60));
  EXPECT_EQ(SendMessageA(bar, TBM_GETRANGEMIN, 0, 0), 10);
  EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), 10);
  EXPECT_EQ(SendMessageA(bar, TBM_GETPAGESIZE, 0, 0), 10) << "a fifth of the range";
  EXPECT_EQ(SendMessageA(bar, TBM_SETLINESIZE, 0, 3), 1);
  SendMessageA(bar, TBM_SETSEL, FALSE, MAKELPARAM(20, 40));
  EXPECT_EQ(SendMessageA(bar, TBM_GETSELSTART, 0, 0), 20);
  EXPECT_EQ(SendMessageA(bar, TBM_GETSELEND, 0, 0), 40);
  SendMessageA(bar, TBM_SETPOS, TRUE, 500);
  EXPECT_EQ(pos(), 60);
  EXPECT_TRUE(seen.empty()) << "TBM_SETPOS tells nobody";
}

TEST_F(TrackBars, PictureOfTrackBars) {
  SendMessageA(bar, TBM_SETPOS, TRUE, 30);
  HWND both = makeControl(TRACKBAR_CLASSA, "", TBS_AUTOTICKS | TBS_BOTH | TBS_ENABLESELRANGE, RECT{10, 50, 226, 90}, w, 7);
  SendMessageA(both, TBM_SETTICFREQ, 20, 0);
  SendMessageA(both, TBM_SETSEL, TRUE, MAKELPARAM(20, 70));
  SendMessageA(both, TBM_SETPOS, TRUE, 70);
  HWND top = makeControl(TRACKBAR_CLASSA, "", TBS_TOP, RECT{10, 100, 226, 135}, w, 8);
  SendMessageA(top, TBM_SETPOS, TRUE, 100);
  HWND upright = makeControl(TRACKBAR_CLASSA, "", TBS_VERT | TBS_AUTOTICKS, RECT{240, 10, 275, 200}, w, 9);
  SendMessageA(upright, TBM_SETTICFREQ, 25, 0);
  SendMessageA(upright, TBM_SETPOS, TRUE, 25);
  SetFocus(bar);
  ui.runUntilIdle();
  // The picture is written for a person to look at; only the two pixels below are compared, the
  // light left edge and the dark right edge of the raised thumb.
  EXPECT_TRUE(ui.writePng(w, std::string(QO_TEST_BINARY_DIR) + "/track_bars.png"));
  RECT thumb;
  SendMessageA(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  EXPECT_EQ(ui.pixel(bar, thumb.left, thumb.top + 3), GetSysColor(COLOR_3DHILIGHT));
  EXPECT_EQ(ui.pixel(bar, thumb.right - 1, thumb.top + 3), GetSysColor(COLOR_3DDKSHADOW));
}

}  // namespace
