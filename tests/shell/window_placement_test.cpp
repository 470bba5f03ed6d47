#include "shell/window_placement.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/testkit/ui_driver.h"
#include "platform/window/paint.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "shell/drawing.h"
#include "tests/shell/scripted_windows.h"

namespace {

TEST(WindowPlacement, CentresOnTheScreenKeepingTheSize) {
  shelltest::ScriptedWindows windows;
  qoplat::testkit::UiDriver ui;
  HWND top = windows.top();
  for (SIZE size : {SIZE{301, 201}, SIZE{400, 300}}) {
    MoveWindow(top, 5, 7, size.cx, size.cy, TRUE);
    qoCenterWindow(top);
    RECT r{};
    GetWindowRect(top, &r);
    EXPECT_EQ(r.left, GetSystemMetrics(SM_CXSCREEN) / 2 - size.cx / 2);
    EXPECT_EQ(r.top, GetSystemMetrics(SM_CYSCREEN) / 2 - size.cy / 2);
    EXPECT_EQ(r.right - r.left, size.cx);
    EXPECT_EQ(r.bottom - r.top, size.cy);
  }
}

// A dialog of a window in a corner of the screen stands over that window.
TEST(WindowPlacement, CentresAnOwnedWindowOverItsOwner) {
  shelltest::ScriptedWindows windows;
  HWND top = windows.top();
  MoveWindow(top, 0, 0, 600, 400, TRUE);
  HWND dialog = windows.popup(top);
  MoveWindow(dialog, 900, 700, 201, 101, TRUE);
  qoCenterWindow(dialog);
  RECT r{};
  GetWindowRect(dialog, &r);
  EXPECT_EQ(r.left, (600 - 201) / 2);
  EXPECT_EQ(r.top, (400 - 101) / 2);
  EXPECT_EQ(r.right - r.left, 201);
  // An owner out of sight: the middle of the screen.
  ShowWindow(top, SW_HIDE);
  qoCenterWindow(dialog);
  GetWindowRect(dialog, &r);
  EXPECT_EQ(r.left, GetSystemMetrics(SM_CXSCREEN) / 2 - 201 / 2);
}

// A window painted in bands of 4 rows (black, white, ...), scrolled below a
// margin of 8 rows.
class Scrolling : public testing::Test {
 protected:
  void SetUp() override {
    top = windows.top();
    area = windows.child(top, 1, RECT{0, 0, 40, 40}, [](HWND w, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (message != WM_PAINT) return std::nullopt;
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(w, &paint);
      for (int y = 0; y < 40; y += 4) qoFillRect(dc, 0, y, 40, y + 4, (y / 4) % 2 ? RGB(255, 255, 255) : RGB(0, 0, 0));
      EndPaint(w, &paint);
      return 0;
    });
    ui.runUntilIdle();
  }
  // The colour of each row at x = 10, as letters; rows the scroll left to be
  // painted again are not looked at (painting is held back).
  std::string rowsNow() {
    std::string out;
    HDC dc = GetDC(area);
    for (int y = 0; y < 40; ++y) out += GetPixel(dc, 10, y) == RGB(0, 0, 0) ? 'K' : 'W';
    ReleaseDC(area, dc);
    return out;
  }
  shelltest::ScriptedWindows windows;
  qoplat::testkit::UiDriver ui;
  HWND top{}, area{};
};

TEST_F(Scrolling, ScrollsOnlyBelowTheMarginDownOrUp) {
  std::string before = rowsNow();
  ASSERT_EQ(before.substr(0, 12), "KKKKWWWWKKKK");
  qoScrollDown(area, 8, 2);
  std::string down = rowsNow();
  EXPECT_EQ(down.substr(0, 8), before.substr(0, 8));      // the margin stays
  EXPECT_EQ(down.substr(10, 30), before.substr(8, 30));   // moved two rows down
  ui.runUntilIdle();
  std::string between = rowsNow();  // only the rows the scroll uncovered were painted again
  qoScrollUp(area, 8, 3);
  std::string up = rowsNow();
  EXPECT_EQ(up.substr(0, 8), before.substr(0, 8));
  EXPECT_EQ(up.substr(8, 29), between.substr(11, 29));    // moved three rows up
}

}  // namespace
