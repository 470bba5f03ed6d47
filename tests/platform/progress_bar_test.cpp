/*
 * Drives real progress bar controls through their window messages and checks the answers, the
 * repainted area and the drawn pixels. Each test adds bars to the window it inherits, sends PBM_
 * messages straight to them, and runs the UI until idle when it needs painting to have happened.
 * Setting a position returns the previous one, so many expectations check the state left by the
 * line before, and the order of messages matters.
 */
#include <gtest/gtest.h>

#include "platform/controls/progress_bar.h"
#include "tests/platform/control_test_support.h"
#include "tests/platform/focused_window.h"

using qotest::makeControl;

namespace {

struct ProgressBars : qotest::FocusedWindow {
  void TearDown() override { DestroyWindow(w); }
  HWND add(DWORD style, RECT r) { return makeControl(PROGRESS_CLASSA, "", style, r, w, 100); }
};

TEST_F(ProgressBars, RangePositionAndSteps) {
  HWND bar = add(0, RECT{10, 10, 210, 30});
  EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 0);
  EXPECT_EQ(SendMessageA(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 50)), MAKELRESULT(0, 100));
  EXPECT_EQ(SendMessageA(bar, PBM_SETPOS, 20, 0), 0) << "the previous position comes back";
  EXPECT_EQ(SendMessageA(bar, PBM_SETPOS, 80, 0), 20);
  EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 50) << "kept within the range";
  // The negative step travels as an unsigned WPARAM and must be read back as signed: 50 - 15 = 35.
  EXPECT_EQ(SendMessageA(bar, PBM_DELTAPOS, static_cast<WPARAM>(-15), 0), 50);
  EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 35);
  EXPECT_EQ(SendMessageA(bar, PBM_SETSTEP, 10, 0), 10) << "the default step";
  EXPECT_EQ(SendMessageA(bar, PBM_STEPIT, 0, 0), 35);
  EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 45);
  SendMessageA(bar, PBM_STEPIT, 0, 0);
  // 45 + 10 = 55 passes the upper limit of 50, and the excess of 5 becomes the new position.
  EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 5) << "past the end the bar starts over";
  // 70000 does not fit the 16-bit halves that PBM_SETRANGE packs into one LPARAM, so this needs
  // the 32-bit message.
  SendMessageA(bar, PBM_SETRANGE32, 1000, 70000);
  PBRANGE range{};
  EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), 1000);
  EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, FALSE, 0), 70000);
  EXPECT_EQ(range.iLow, 1000);
  EXPECT_EQ(range.iHigh, 70000);
  // The old position 5 lies below the new range and is raised to its lower limit.
  EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 1000);
}

TEST_F(ProgressBars, AMoveRepaintsOnlyTheChangedBand) {
  HWND bar = add(PBS_SMOOTH, RECT{10, 10, 210, 30});
  ui.runUntilIdle();
  SendMessageA(bar, PBM_SETPOS, 50, 0);
  ui.runUntilIdle();
  SendMessageA(bar, PBM_SETPOS, 60, 0);
  RECT update;
  // The update region is read before the UI runs again, since painting would empty it. In a well
  // of 198 pixels the fill moves from about x = 100 to about x = 120, inside the 90 to 130 allowed
  // here.
  EXPECT_TRUE(GetUpdateRect(bar, &update, FALSE));
  EXPECT_GT(update.left, 90);
  EXPECT_LT(update.right, 130);
  SendMessageA(bar, PBM_SETPOS, 50, 0);
  ui.runUntilIdle();
  // Half of the 198-pixel well is filled.
  EXPECT_EQ(ui.pixel(bar, 50, 10), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(ui.pixel(bar, 150, 10), GetSysColor(COLOR_3DFACE));
}

TEST_F(ProgressBars, PictureOfBlocksAndSmoothBars) {
  HWND blocks = add(0, RECT{10, 10, 210, 28});
  HWND smooth = add(PBS_SMOOTH, RECT{10, 40, 210, 58});
  HWND upright = add(PBS_VERTICAL, RECT{230, 10, 248, 110});
  for (HWND b : {blocks, smooth, upright}) SendMessageA(b, PBM_SETPOS, 62, 0);
  ui.runUntilIdle();
  EXPECT_TRUE(ui.writePng(w, std::string(QO_TEST_BINARY_DIR) + "/progress_bars.png"));
  // Blocks of 10 pixels (two thirds of 16) with 2-pixel gaps.
  EXPECT_EQ(ui.pixel(blocks, 5, 8), GetSysColor(COLOR_HIGHLIGHT));
  // Blocks repeat every 12 pixels, so x = 5 is in the first block, 12 in the gap after it and 14
  // in the second block.
  EXPECT_EQ(ui.pixel(blocks, 12, 8), GetSysColor(COLOR_3DFACE));
  EXPECT_EQ(ui.pixel(blocks, 14, 8), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(ui.pixel(upright, 8, 95), GetSysColor(COLOR_HIGHLIGHT)) << "a vertical bar fills from the bottom";
  EXPECT_EQ(ui.pixel(upright, 8, 5), GetSysColor(COLOR_3DFACE));
}

}  // namespace
