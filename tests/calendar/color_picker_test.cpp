// The colour picker as the calendar's colour page uses it: shown beside a
// button, kept on the desktop, the current colour marked, a cell clicked or
// another colour chosen in the standard dialog, and hidden when the person
// goes elsewhere.
#include "plugins/calendar/color_picker.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/testkit/common_dialogs.h"
#include "platform/window/system_metrics.h"
#include "tests/calendar/calendar_window_fixture.h"

namespace {

struct Chosen {
  WPARAM id;
  COLORREF colour;
};
// Filled by recordChoices, which has no access to the fixture; SetUp() empties it so that no
// choice carries over from an earlier test.
std::vector<Chosen> gChosen;

// Stands in for the colour page: the picker reports with the id it was given in wParam and the
// colour in lParam.
LRESULT CALLBACK recordChoices(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kColorChosen) {
    gChosen.push_back({wParam, static_cast<COLORREF>(lParam)});
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Gives each test an owner window at 100, 80 on the screen and a set of 16 custom colours, all
// white, to hand to ShowColor.
class ColorPicker : public testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA wc{};
    wc.lpfnWndProc = recordChoices;
    wc.lpszClassName = "QoColorPickerOwner";
    RegisterClassA(&wc);
    // A popup without a border, so its client area starts at the window's own corner; the expected
    // screen positions rely on that.
    owner = CreateWindowExA(0, "QoColorPickerOwner", "", WS_POPUP | WS_VISIBLE, 100, 80, 300, 200, HWND(), HMENU(),
                            HINSTANCE(), nullptr);
    for (COLORREF& c : custom) c = 0xFFFFFF;
    gChosen.clear();
    ui.runUntilIdle();
  }
  // Client coordinates of the middle of a palette cell.
  static POINT cell(int row, int col) { return POINT{col * 18 + 4 + 9, row * 18 + 4 + 9}; }
  // The second that passes first keeps two clicks in a row from counting as a double click.
  void clickCell(HWND popup, int row, int col) {
    POINT p = cell(row, col);
    ui.advance(1000);
    ui.click(popup, p.x, p.y);
    ui.runUntilIdle();
  }

  qoplat::testkit::UiDriver ui;
  HWND owner{};
  COLORREF custom[16];
};

TEST_F(ColorPicker, StaysOnTheDesktopNearItsCorner) {
  cColor picker;
  const RECT desktop{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  ASSERT_GT(desktop.right, 400);
  // This corner lies at or beyond the far edge of the desktop, so the whole popup has to be moved
  // back until its right and bottom edges touch the desktop's.
  HWND popup = picker.ShowColor(desktop.right, desktop.bottom, owner, RGB(255, 0, 0), 3, custom);
  ASSERT_TRUE(popup);
  RECT r{};
  GetWindowRect(popup, &r);
  EXPECT_EQ(r.right, desktop.right);
  EXPECT_EQ(r.bottom, desktop.bottom);
  EXPECT_EQ(r.right - r.left, cColor::kWidth);
  EXPECT_EQ(r.bottom - r.top, cColor::kHeight);
  popup = picker.ShowColor(50, 20, owner, RGB(255, 0, 0), 3, custom);
  GetWindowRect(popup, &r);
  // The position is relative to the owner: 100 + 50 = 150 across and 80 + 20 = 100 down.
  EXPECT_EQ(r.left, 150);
  EXPECT_EQ(r.top, 100);
}

TEST_F(ColorPicker, MarksThePaletteColourOrShowsAnotherBesideTheButton) {
  cColor picker;
  HWND popup = picker.ShowColor(0, 0, owner, paletteColor(1, 3), 3, custom);  // FF0000
  ui.runUntilIdle();
  const POINT red = cell(1, 3);
  // Going back 9 from the middle reaches the cell's top left pixel: cell(1, 3) is 67, 31, so the
  // corner is 58, 22.
  EXPECT_EQ(ui.pixel(popup, red.x - 9, red.y - 9), RGB(0, 0, 0)) << "sunken: black top-left";
  EXPECT_EQ(ui.pixel(popup, red.x, red.y), RGB(255, 0, 0));
  ASSERT_TRUE(ui.writePng(popup, qotest::pngPathOf("color_picker_palette.png")));
  picker.ShowColor(0, 0, owner, RGB(10, 200, 30), 3, custom);
  ui.runUntilIdle();
  // The same window is shown again with a colour outside the palette, so the earlier mark must be
  // gone after the repaint.
  EXPECT_NE(ui.pixel(popup, red.x - 9, red.y - 9), RGB(0, 0, 0));
  // The sample is at x = 7 * 18 + 13 = 139 and y = 148 + 19 = 167, where 148 is the bottom of row
  // 7.
  EXPECT_EQ(ui.pixel(popup, 7 * 18 + 4 + 9, 7 * 18 + 4 + 18 + 10 + 9), RGB(10, 200, 30));
  ASSERT_TRUE(ui.writePng(popup, qotest::pngPathOf("color_picker_other.png")));
}

TEST_F(ColorPicker, AClickChoosesAColourAndClosesThePicker) {
  cColor picker;
  HWND popup = picker.ShowColor(0, 0, owner, paletteColor(1, 3), 7, custom);
  ui.runUntilIdle();
  clickCell(popup, 1, 3);  // the marked cell: nothing, the picker stays
  EXPECT_TRUE(gChosen.empty());
  EXPECT_TRUE(IsWindowVisible(popup));
  clickCell(popup, 6, 5);
  ASSERT_EQ(gChosen.size(), 1u);
  // The id is the 7 passed to ShowColor; it tells the owner which request is being answered.
  EXPECT_EQ(gChosen[0].id, 7u);
  EXPECT_EQ(gChosen[0].colour, RGB(0x66, 0x66, 0xFF));
  EXPECT_FALSE(IsWindowVisible(popup));
  // Shown again, it is the same window.
  EXPECT_EQ(picker.ShowColor(0, 0, owner, paletteColor(6, 5), 8, custom), popup);
}

TEST_F(ColorPicker, TheStandardDialogAnswersEvenWhenCancelled) {
  // The answers are set up before any click and used in order: the first dialog is cancelled, the
  // second returns 1, 2, 3.
  qoplat::testkit::CommonDialogRecorder dialogs;
  dialogs.cancel();
  dialogs.chooseColor(RGB(1, 2, 3));
  cColor picker;
  HWND popup = picker.ShowColor(0, 0, owner, RGB(10, 20, 30), 4, custom);
  ui.runUntilIdle();
  HWND other = GetDlgItem(popup, cColor::kOtherButtonId);
  ASSERT_TRUE(other);
  for (int i = 0; i < 2; ++i) {
    ui.advance(1000);
    ui.click(other, 20, 10);
    ui.runUntilIdle();
  }
  ASSERT_EQ(gChosen.size(), 2u);
  EXPECT_EQ(gChosen[0].colour, RGB(10, 20, 30)) << "cancelled: the colour unchanged";
  EXPECT_EQ(gChosen[1].colour, RGB(1, 2, 3));
  ASSERT_EQ(dialogs.asked().size(), 2u);
  // Masked so that further flags don't matter. CC_RGBINIT makes the dialog start from the given
  // colour and CC_FULLOPEN shows its custom colour part at once.
  EXPECT_EQ(dialogs.asked()[0].flags & (CC_FULLOPEN | CC_RGBINIT), DWORD(CC_FULLOPEN | CC_RGBINIT));
}

TEST_F(ColorPicker, GoingElsewhereHidesItWithoutAChoice) {
  cColor picker;
  HWND popup = picker.ShowColor(0, 0, owner, RGB(0, 0, 0), 1, custom);
  ui.runUntilIdle();
  // The popup must be active first, or activating the other window would take nothing away from
  // it.
  SetActiveWindow(popup);
  // Uses the owner's class, so a choice sent to either window would end up in gChosen.
  HWND elsewhere = CreateWindowExA(0, "QoColorPickerOwner", "", WS_POPUP | WS_VISIBLE, 600, 400, 100, 100, HWND(),
                                   HMENU(), HINSTANCE(), nullptr);
  SetActiveWindow(elsewhere);
  ui.runUntilIdle();
  EXPECT_FALSE(IsWindowVisible(popup));
  EXPECT_TRUE(gChosen.empty());
}

}  // namespace
