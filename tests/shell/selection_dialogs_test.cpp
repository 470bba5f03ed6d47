// The record range and group dialogs answered as a person would: typed
// values, the messages with their exact texts while the dialog stays, and
// cancelling that leaves the caller's buffers as they were.
#include "shell/selection_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/dialog.h"
#include "platform/testkit/message_boxes.h"
#include "platform/testkit/ui_driver.h"
#include "platform/window/window.h"
#include "tests/shell/scripted_windows.h"

namespace {

// The tests find the edits by these ids, so they must stay equal to the ids in the two dialog
// templates.
constexpr int kStartEdit = 2062, kEndEdit = 2063, kGroupEdit = 2023;

// Both dialogs are modal, so a test first queues its answers as steps and then makes the call. The
// steps run while the call waits, and the call's results are checked once it has returned. boxes
// collects the messages a dialog puts up, which lets a refused entry be checked without a box to
// close by hand.
class SelectionDialogs : public testing::Test {
 protected:
  void SetUp() override { top = windows.top(); }

  // The buffer starts zeroed, so a failed read gives an empty string. It has room for 599
  // characters, more than the 499 the group dialog takes.
  static std::string textOf(HWND dialog, int id) {
    char text[600] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
  }
  // Replaces what the edit holds with the typed text. Keys go to the window
  // that has the focus when they are given: the click is taken first.
  void typeOver(HWND dialog, int id, const std::string& text) {
    HWND edit = GetDlgItem(dialog, id);
    RECT r{};
    GetClientRect(edit, &r);
    ui.click(edit, r.right / 2, r.bottom / 2);
    ui.runUntilIdle();
    // Home followed by Shift+End selects the whole line, so the first typed character replaces the
    // old text. Without the selection, typing 50 into an edit holding 1 would leave both texts
    // mixed.
    ui.pressKey(VK_HOME);
    ui.pressKey(VK_END, {VK_SHIFT});
    ui.typeText(text.c_str());
  }
  // Clicks the middle of the button and does not run the queue itself, so what the click brings
  // about is looked at in a later step.
  void press(HWND dialog, int button) {
    HWND control = GetDlgItem(dialog, button);
    RECT r{};
    GetClientRect(control, &r);
    ui.click(control, r.right / 2, r.bottom / 2);
  }
  int focusedId() { return GetDlgCtrlID(GetFocus()); }

  shelltest::ScriptedWindows windows;
  qoplat::testkit::UiDriver ui;
  qoplat::testkit::MessageBoxRecorder boxes;
  HWND top{};
};

// Each refused pair takes two steps, one to type and press OK and one to note the focus, and all
// pairs run in a single dialog. That shows a refusal leaves the dialog open and usable.
TEST_F(SelectionDialogs, TheRangeStartsAtTheBoundsAndIsCheckedInOrderUntilItHolds) {
  struct Try {
    const char* start;
    const char* end;
    const char* message;
    int focus;
  };
  // Each row fails one check after passing those before it. 50 and 20 are out of order; 0 and 20
  // are in order but 0 is under 1; 5 and 101 pass both of these but 101 is over 100.
  const std::vector<Try> refused = {
      {"50", "20", "Start value is greater than end value.", kStartEdit},
      {"0", "20", "Start value must be greater than or equal to 1.", kStartEdit},
      {"5", "101", "End value must be less than or equal to 100.", kEndEdit},
      // The order of the checks: an end below the start is said first.
      {"0", "-3", "Start value is greater than end value.", kStartEdit},
  };
  int bounds[2] = {1, 100};
  int range[2] = {-7, -7};
  std::vector<std::string> first;
  std::vector<int> focus;
  std::vector<std::function<void()>> steps;
  steps.push_back([&] {
    HWND dialog = GetActiveWindow();
    char caption[40] = {};
    GetWindowTextA(dialog, caption, sizeof caption);
    first = {caption, textOf(dialog, kStartEdit), textOf(dialog, kEndEdit)};
    ui.writePng(dialog, std::string(QO_TEST_BINARY_DIR) + "/range_dialog.png");
  });
  for (const Try& t : refused) {
    // t is copied into the closure because the step runs after this loop has ended.
    steps.push_back([&, t] {
      HWND dialog = GetActiveWindow();
      typeOver(dialog, kStartEdit, t.start);
      typeOver(dialog, kEndEdit, t.end);
      press(dialog, IDOK);
    });
    // One entry is added for each refused pair, so focus[i] and the i-th message box both belong
    // to refused[i].
    steps.push_back([&] { focus.push_back(focusedId()); });
  }
  // The last step has to be accepted, or the dialog would stay open and DlgGetRange would not
  // return. An end of 100 also shows that the upper bound itself is allowed.
  steps.push_back([&] {
    HWND dialog = GetActiveWindow();
    typeOver(dialog, kStartEdit, "3");
    typeOver(dialog, kEndEdit, "100");
    press(dialog, IDOK);
  });
  // The steps must be queued before DlgGetRange is called, since it does not return until the
  // dialog closes.
  shelltest::inSteps(ui, steps);
  EXPECT_EQ(DlgGetRange(top, bounds, range), 1);
  EXPECT_EQ(first, (std::vector<std::string>{"레코드 범위", "1", "100"}));
  ASSERT_EQ(boxes.shown().size(), refused.size());
  for (size_t i = 0; i < refused.size(); ++i) {
    EXPECT_EQ(boxes.shown()[i].text, refused[i].message);
    EXPECT_EQ(focus[i], refused[i].focus) << refused[i].message;
  }
  EXPECT_EQ(range[0], 3);
  EXPECT_EQ(range[1], 100);
}

TEST_F(SelectionDialogs, CancellingTheRangeKeepsTheBuffersAndBadArgumentsAreSaid) {
  int bounds[2] = {1, 3};
  // Two different odd values show that neither element was written and that they were not
  // exchanged.
  int range[2] = {-7, -8};
  shelltest::inSteps(ui, {[&] {
                            HWND dialog = GetActiveWindow();
                            // 2 lies within 1 to 3, so only the cancel keeps it from reaching
                            // range.
                            typeOver(dialog, kStartEdit, "2");
                            press(dialog, IDCANCEL);
                          }});
  EXPECT_EQ(DlgGetRange(top, bounds, range), 0);
  EXPECT_EQ(range[0], -7);
  EXPECT_EQ(range[1], -8);
  EXPECT_TRUE(boxes.shown().empty());

  // No steps are queued for these three calls: each one returns 0 after its message without a
  // dialog to answer. Bounds of 5 and 4 are refused because the lower is above the upper.
  int upsideDown[2] = {5, 4};
  EXPECT_EQ(DlgGetRange(top, upsideDown, range), 0);
  EXPECT_EQ(DlgGetRange(top, nullptr, range), 0);
  EXPECT_EQ(DlgGetRange(top, bounds, nullptr), 0);
  ASSERT_EQ(boxes.shown().size(), 3u);
  EXPECT_EQ(boxes.shown()[0].text, "Invalid range in DlgGetRange().");
  EXPECT_EQ(boxes.shown()[1].text, "No range or range buffer in DlgGetRange().");
  EXPECT_EQ(boxes.shown()[2].text, "No range or range buffer in DlgGetRange().");
  EXPECT_EQ(range[0], -7);
}

TEST_F(SelectionDialogs, TheGroupTextIsTakenUpTo499BytesAndAnEmptyOneKeepsTheDialog) {
  cString text("before");
  bool stayed = false;
  // The first step presses OK on the untouched edit and the second finds the dialog still visible.
  // The edit is empty although text holds "before", so the caller's text is not used to fill it.
  shelltest::inSteps(ui, {[&] { press(GetActiveWindow(), IDOK); },
                          [&] {
                            HWND dialog = GetActiveWindow();
                            stayed = IsWindowVisible(dialog) && textOf(dialog, kGroupEdit).empty();
                            press(dialog, IDCANCEL);
                          }});
  EXPECT_EQ(DlgGroupFlds(top, nullptr, text), 0);
  EXPECT_TRUE(stayed);
  EXPECT_STREQ(text.data(), "before");

  shelltest::inSteps(ui, {[&] { typeOver(GetActiveWindow(), kGroupEdit, "NAME, AGE"); },
                          [&] {
                            HWND dialog = GetActiveWindow();
                            ui.writePng(dialog, std::string(QO_TEST_BINARY_DIR) + "/group_dialog.png");
                            press(dialog, IDOK);
                          }});
  EXPECT_EQ(DlgGroupFlds(top, nullptr, text), 1);
  EXPECT_STREQ(text.data(), "NAME, AGE");

  // 600 characters are typed and OK is pressed; the result is cut to the first 499, and the call
  // still succeeds.
  const std::string tooLong(600, 'x');
  shelltest::inSteps(ui, {[&] {
    HWND dialog = GetActiveWindow();
    typeOver(dialog, kGroupEdit, tooLong);
    press(dialog, IDOK);
  }});
  EXPECT_EQ(DlgGroupFlds(top, nullptr, text), 1);
  EXPECT_EQ(std::string(text.data()), std::string(499, 'x'));
}

}  // namespace
