// The calendar's settings sheet as a person uses it: a block that is no
// record made one with the defaults, the mode page's lists, a colour chosen
// and kept by leaving its page before a cancel, and the font page's copies
// of the font colours written last.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/controls/combobox.h"
#include "platform/controls/property_sheet.h"
#include "platform/system/global_memory.h"
#include "plugins/calendar/calendar.h"
#include "plugins/calendar/calendar_settings.h"
#include "plugins/calendar/color_picker.h"
#include "tests/calendar/calendar_window_fixture.h"

namespace {

using namespace qocal;

// CreatePropertySheet returns only once the sheet is closed, so a test queues its steps with
// whenWaiting beforehand and they run, in order, while the sheet waits for input. The last step
// has to close the sheet, or the call would not come back.
class CalendarSheet : public testing::Test {
 protected:
  void SetUp() override {
    owner = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 20, 20, 400, 300, HWND(), HMENU(), HINSTANCE(),
                            nullptr);
  }
  // Frees the block whether blockOf or the test itself allocated it.
  void TearDown() override {
    if (block) GlobalFree(block);
  }
  // Puts a settings record into movable global memory, the form in which the sheet takes it. The
  // handle is kept for TearDown, so call this once in a test: a second call would overwrite the
  // first handle.
  HGLOBAL blockOf(void (*change)(CalSettings&)) {
    std::vector<unsigned char> bytes = qotest::calendarProps(change);
    block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
  }
  // The settings are read into a local before the unlock, as the locked pointer must not be used
  // after it.
  CalSettings settings() {
    CalSettings s = readBlock(static_cast<const unsigned char*>(GlobalLock(block)));
    GlobalUnlock(block);
    return s;
  }
  // The sheet is found as the active window, so this and page() work only inside the queued steps
  // and while no other window, such as the picker, is active.
  HWND sheet() const { return GetActiveWindow(); }
  HWND page() const { return PropSheet_GetCurrentPageHwnd(sheet()); }
  // A failed ASSERT returns from this helper alone; the step that called it goes on and can still
  // close the sheet.
  void picture(const char* name) { ASSERT_TRUE(ui.writePng(sheet(), qotest::pngPathOf(name))); }

  qoplat::testkit::UiDriver ui;
  HWND owner{};
  HGLOBAL block{};
};

TEST_F(CalendarSheet, ABlockThatIsNoRecordIsMadeOneWithTheDefaults) {
  // Four bytes cannot hold a record.
  block = GlobalAlloc(GMEM_MOVEABLE, 4);
  ui.whenWaiting([&] {
    char caption[32] = {};
    GetWindowTextA(sheet(), caption, sizeof caption);
    EXPECT_STREQ(caption, "Property");
    picture("calendar_sheet_mode.png");
    // The sheet is cancelled, yet the block must come back as a full record of defaults.
    PropSheet_PressButton(sheet(), PSBTN_CANCEL);
  });
  EXPECT_EQ(CreatePropertySheet(owner, block), 1);
  // Asserted, since settings() reads the whole record and would run past a block that had not
  // grown. The handle is still the same one.
  ASSERT_EQ(GlobalSize(block), size_t(kPropsSize));
  const CalSettings s = settings();
  EXPECT_EQ(s.backColor, RGB(192, 192, 192));
  EXPECT_EQ(s.selectColor, RGB(0, 255, 0));
  EXPECT_EQ(s.style3D, 1);
  EXPECT_STREQ(s.dayFont.font.lfFaceName, "\xB1\xBC\xB8\xB2");  // "굴림"
  EXPECT_EQ(s.customColors[15], 0xFFFFFFFFu);
  // Nothing is queued to close a sheet, so a null handle has to return 0 without opening one.
  EXPECT_EQ(CreatePropertySheet(owner, HGLOBAL()), 0);
}

TEST_F(CalendarSheet, AnUnknownModeShowsNoEntryAndIsWrittenAsTheListsRead) {
  blockOf([](CalSettings& s) { s.mode = MODE_VERTICAL; });
  ui.whenWaiting([&] {
    // CB_GETCURSEL answers -1 when nothing is selected.
    EXPECT_EQ(SendDlgItemMessageA(page(), 1025, CB_GETCURSEL, 0, 0), -1);
    EXPECT_EQ(IsDlgButtonChecked(page(), 1041), UINT(BST_CHECKED));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page(), 1041)));
    SendDlgItemMessageA(page(), 1026, CB_SETCURSEL, 0, 0);
    // CB_SETCURSEL does not notify the parent, so the message a person's choice would cause is
    // sent by hand. CheckRadioButton below needs the same.
    SendMessageA(page(), WM_COMMAND, MAKEWPARAM(1026, CBN_SELCHANGE), 0);
    CheckRadioButton(page(), 1038, 1039, 1039);
    SendMessageA(page(), WM_COMMAND, MAKEWPARAM(1039, 0), 0);
    PropSheet_PressButton(sheet(), PSBTN_OK);
  });
  EXPECT_EQ(CreatePropertySheet(owner, block), 1);
  const CalSettings s = settings();
  // The list had no selection, and its -1 is written as the mode, replacing MODE_VERTICAL.
  EXPECT_EQ(s.mode, -1);
  EXPECT_EQ(s.style3D, 0);
  EXPECT_EQ(s.englishWeekdays, 1);
  EXPECT_EQ(s.monthOnly, 1);
  // readBlock hands back the stored -1, while takeSettings turns it into a mode that can be drawn.
  EXPECT_EQ(takeSettings(GlobalLock(block)).mode, MODE_FULL) << "a calendar takes -1 as the full month";
  GlobalUnlock(block);
}

TEST_F(CalendarSheet, AColourLeftOnItsPageStaysAfterACancel) {
  blockOf(nullptr);
  ui.whenWaiting([&] {
    PropSheet_SetCurSel(sheet(), nullptr, 1);
    // Sends the page the picker's own message, with the colour's place in wParam and its value in
    // lParam, so no picker need open.
    SendMessageA(page(), kColorChosen, 0, LPARAM(RGB(255, 255, 200)));  // the background, from the picker
    SendMessageA(page(), kColorChosen, 3, LPARAM(RGB(255, 128, 0)));    // the selection
  });
  ui.whenWaiting([&] {
    picture("calendar_sheet_colours.png");
    // Leaving the colour page is what writes its colours; the cancel on the next page does not
    // take them back.
    PropSheet_SetCurSel(sheet(), nullptr, 2);
  });
  ui.whenWaiting([&] {
    picture("calendar_sheet_fonts.png");
    PropSheet_PressButton(sheet(), PSBTN_CANCEL);
  });
  EXPECT_EQ(CreatePropertySheet(owner, block), 1);
  EXPECT_EQ(settings().backColor, RGB(255, 255, 200));
  EXPECT_EQ(settings().selectColor, RGB(255, 128, 0));
}

TEST_F(CalendarSheet, AColourButtonOpensThePickerBesideItAndTakesItsChoice) {
  blockOf(nullptr);
  // Kept across the steps, because page() starts from the active window and that may be the picker
  // later on.
  HWND colourPage{};
  ui.whenWaiting([&] { PropSheet_SetCurSel(sheet(), nullptr, 1); });
  ui.whenWaiting([&] {
    colourPage = page();
    HWND button = GetDlgItem(colourPage, 1007);  // the selection colour
    RECT r{};
    GetClientRect(button, &r);
    ui.click(button, r.right / 2, r.bottom / 2);
  });
  ui.whenWaiting([&] {
    HWND picker = FindWindowA("color", "color");
    ASSERT_TRUE(picker && IsWindowVisible(picker));
    RECT button{}, popup{};
    GetWindowRect(GetDlgItem(colourPage, 1007), &button);
    GetWindowRect(picker, &popup);
    EXPECT_EQ(popup.left, button.right);
    EXPECT_EQ(popup.top, button.top);
    // The picker's squares are 18 pixels wide after a margin of 4. Column 2 and row 6 give 36 + 4
    // + 9 = 49 and 108 + 4 + 9 = 121, the middle of the square.
    ui.click(picker, 2 * 18 + 4 + 9, 6 * 18 + 4 + 9);  // 0000C0
  });
  // The sheet is reached as the page's parent, which does not depend on the window that is active
  // after the picker.
  ui.whenWaiting([&] { PropSheet_PressButton(GetParent(colourPage), PSBTN_OK); });
  EXPECT_EQ(CreatePropertySheet(owner, block), 1);
  EXPECT_EQ(settings().selectColor, RGB(0, 0, 0xC0));
}

TEST_F(CalendarSheet, TheFontPageWritesTheFontColoursItOpenedWith) {
  blockOf([](CalSettings& s) { s.dayFont.color = RGB(0, 0, 128); });
  // The font page must be opened before the colour changes, since it takes its copy of the colours
  // then.
  ui.whenWaiting([&] { PropSheet_SetCurSel(sheet(), nullptr, 2); });
  ui.whenWaiting([&] { PropSheet_SetCurSel(sheet(), nullptr, 1); });
  ui.whenWaiting([&] {
    SendMessageA(page(), kColorChosen, 1, LPARAM(RGB(200, 0, 0)));  // the day colour
    PropSheet_PressButton(sheet(), PSBTN_OK);
  });
  EXPECT_EQ(CreatePropertySheet(owner, block), 1);
  // The red chosen on the colour page is overwritten by the font page's older copy, so the colour
  // from the start wins.
  EXPECT_EQ(settings().dayFont.color, RGB(0, 0, 128));
}

}  // namespace
