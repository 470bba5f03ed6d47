// The library's list box and static superclasses, driven as a person would
// inside a parent that records what reaches it.
#include "shell/dialog_classes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document_messages.h"
#include "core/notification.h"
#include "platform/controls/listbox.h"
#include "platform/controls/static.h"
#include "platform/testkit/ui_driver.h"
#include "platform/window/keys.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_styles.h"
#include "services/app_info.h"
#include "shell/control_wrappers.h"
#include "tests/shell/scripted_windows.h"

namespace {

// One recorded message. The key stays 0 except for NOTI_KEYDOWN, where it is copied out of the
// cNoti, so the record does not depend on the notification living on.
struct Reached {
  UINT message;
  WPARAM wParam;
  int key;  // of a key-down notification
};

// Holds a top window with a child that acts as the parent of the controls under test. The child's
// handler appends focus, command and key messages to reached and answers font queries from
// queryFont. A test makes a control, drives it through ui, lets the queue run empty and then reads
// reached.
class DialogClasses : public testing::Test {
 protected:
  void SetUp() override {
    top = windows.top();
    parent = windows.child(top, 3, RECT{0, 0, 300, 220},
                           [this](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
                             if (message == DOC_FOCUSNEXT || message == DOC_FOCUSPREV || message == WM_COMMAND)
                               reached.push_back({message, wParam, 0});
                             // Only for DOC_NOTIFY is lParam taken as a cNoti pointer, so the cast
                             // stays inside this branch.
                             if (message == DOC_NOTIFY) {
                               auto* noti = reinterpret_cast<cNoti*>(lParam);
                               if (wParam == NOTI_KEYDOWN) reached.push_back({message, wParam, noti->key});
                               // Control 41 alone gets queryFont; another control gets 0, which
                               // lets one test compare an answered static with an unanswered one.
                               if (wParam == NOTI_QUERYFONT) return noti->value == 41 ? queryFont : 0;
                             }
                             return std::nullopt;
                           });
  }
  // Makes a list with control id 7 and the given number of rows. What its creation and filling
  // sent is dropped at the end, so a test starts with an empty record.
  HWND list(int rows) {
    HWND box = CreateWindowExA(0, "qoListBoxClass", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY, 10, 10,
                               120, 80, parent, HMENU(static_cast<uint32_t>(7)), nullptr, nullptr);
    for (int i = 0; i < rows; ++i) LbAddString(box, ("항목 " + std::to_string(i)).c_str());
    ui.runUntilIdle();
    reached.clear();
    return box;
  }

  // What the parent's handler writes lives longer than the windows.
  std::vector<Reached> reached;
  LRESULT queryFont = 0;
  shelltest::ScriptedWindows windows;
  qoplat::testkit::UiDriver ui;
  HWND top{}, parent{};
};

TEST_F(DialogClasses, AListBoxTakesTheSharedFontAndWantsAllKeys) {
  HWND box = list(3);
  EXPECT_EQ(SendMessageA(box, WM_GETFONT, 0, 0), static_cast<LRESULT>(qoApp()->fontQOL().id));
  EXPECT_EQ(SendMessageA(box, WM_GETDLGCODE, 0, 0), 4);
}

TEST_F(DialogClasses, TabMovesOnAndDeleteReachesTheParentAsAKey) {
  HWND box = list(3);
  SetFocus(box);
  SendMessageA(box, LB_SETCURSEL, 1, 0);
  ui.runUntilIdle();
  // Taking the focus can itself send a WM_COMMAND to the parent, which would upset the exact count
  // of three below.
  reached.clear();
  ui.pressKey(VK_TAB);
  ui.pressKey(VK_TAB, {VK_SHIFT});
  ui.pressKey(VK_DELETE);
  ui.runUntilIdle();
  // An assertion that stops the test, since the lines below index the three entries.
  ASSERT_EQ(reached.size(), 3u);
  EXPECT_EQ(reached[0].message, UINT(DOC_FOCUSNEXT));
  EXPECT_EQ(reached[1].message, UINT(DOC_FOCUSPREV));
  EXPECT_EQ(reached[2].message, UINT(DOC_NOTIFY));
  EXPECT_EQ(reached[2].key, VK_DELETE);
  // The list removed nothing by itself.
  EXPECT_EQ(SendMessageA(box, LB_GETCOUNT, 0, 0), 3);
  // Item 1 was selected before the Delete key, so an unchanged selection and count show that the
  // key was only passed on.
  EXPECT_EQ(SendMessageA(box, LB_GETCURSEL, 0, 0), 1);
}

// Twelve rows do not fit into a box 80 pixels high, so there is something to scroll. Each click on
// the down arrow moves the top item by one: three clicks give three notifications and top index 3.
TEST_F(DialogClasses, ScrollingTellsTheParentOncePerMoveOfTheTopItem) {
  HWND box = list(12);
  RECT outer{};
  GetWindowRect(box, &outer);
  // Four pixels in from the lower right corner lies on the scroll bar's down arrow, in screen
  // coordinates as clickScreen takes them.
  POINT downArrow{outer.right - 4, outer.bottom - 4};
  for (int i = 0; i < 3; ++i) {
    ui.clickScreen(downArrow);
    ui.runUntilIdle();
  }
  int scrolled = 0;
  // The notification code is in the high word and the control id in the low word; other commands,
  // such as one for the focus, are not counted.
  for (const Reached& r : reached)
    if (r.message == WM_COMMAND && HIWORD(r.wParam) == kListBoxScrolled && LOWORD(r.wParam) == 7) ++scrolled;
  EXPECT_EQ(scrolled, 3);
  EXPECT_EQ(SendMessageA(box, LB_GETTOPINDEX, 0, 0), 3);
  // At the end the top item stays: no more notifications.
  SendMessageA(box, WM_VSCROLL, SB_BOTTOM, 0);
  // The jump to the bottom may have notified the parent as well, so the record is emptied before
  // the click that must stay silent.
  reached.clear();
  ui.clickScreen(downArrow);
  ui.runUntilIdle();
  EXPECT_TRUE(reached.empty());
}

TEST_F(DialogClasses, AStaticAsksItsParentForItsFont) {
  HFONT bold = qoApp()->fontQOLBOLD();
  // Set before the static is created, so the answer is ready whenever the control asks.
  queryFont = static_cast<LRESULT>(bold.id);
  HWND asked = CreateWindowExA(0, "qoStaticClass", "제목", WS_CHILD | WS_VISIBLE, 10, 100, 100, 16, parent,
                               HMENU(static_cast<uint32_t>(41)), nullptr, nullptr);
  HWND other = CreateWindowExA(0, "qoStaticClass", "다른", WS_CHILD | WS_VISIBLE, 10, 120, 100, 16, parent,
                               HMENU(static_cast<uint32_t>(42)), nullptr, nullptr);
  EXPECT_EQ(SendMessageA(asked, WM_GETFONT, 0, 0), queryFont);
  EXPECT_NE(SendMessageA(other, WM_GETFONT, 0, 0), queryFont);
}

TEST_F(DialogClasses, AStaticOfStyleFifteenIsATwoToneLineWhateverItsText) {
  HWND line = CreateWindowExA(0, "qoStaticClass", "글자", WS_CHILD | WS_VISIBLE | 15, 10, 150, 60, 6, parent,
                              HMENU(static_cast<uint32_t>(43)), nullptr, nullptr);
  ui.runUntilIdle();
  // Both ends and the middle of the 60 pixel width are sampled, so a line that stops short is
  // noticed.
  for (int x : {0, 30, 59}) {
    EXPECT_EQ(ui.pixel(line, x, 0), RGB(128, 128, 128)) << x;
    EXPECT_EQ(ui.pixel(line, x, 1), RGB(255, 255, 255)) << x;
  }
  // Below the line nothing is drawn on the background, the text neither.
  COLORREF background = ui.pixel(line, 0, 2);
  // Rows 2 to 5 of the 6 pixel height are compared with the pixel at (0, 2); the assertion stops
  // at the first difference instead of reporting up to 240 of them.
  for (int y = 2; y < 6; ++y)
    for (int x = 0; x < 60; ++x) ASSERT_EQ(ui.pixel(line, x, y), background) << x << "," << y;
}

}  // namespace
