// The dialog runners tell the top window about modal dialogs in order and
// answer the dialog's end code; a check list painted by cCheckedListBox in
// a dialog run by them, driven by clicks and pictured.
#include "shell/dialog_runners.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_state.h"
#include "core/document_messages.h"
#include "core/notification.h"
#include "platform/controls/button.h"
#include "platform/controls/listbox.h"
#include "platform/system/modules.h"
#include "platform/testkit/ui_driver.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_styles.h"
#include "shell/checked_list_box.h"
#include "shell/control_wrappers.h"
#include "tests/app/start_up_fixture.h"
#include "tests/shell/scripted_windows.h"

namespace {

// What happened, in order: notifications reaching the top window and the
// dialog's own steps.
std::vector<std::string>* events = nullptr;

// Writes the init parameter into events and ends with the id of the button pressed, so a test can
// check both what the runner passed in and what it handed back. A runner without a parameter shows
// up as "init 0".
INT_PTR CALLBACK okDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    events->push_back("init " + std::to_string(lParam));
    return TRUE;
  }
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

// The top window's handler and the dialog procedure write into one list, so a test can compare the
// order of notifications and dialog steps as a whole. A test first calls pressWhenUp and then the
// runner, which blocks until the press has ended the dialog.
class DialogRunners : public testing::Test {
 protected:
  void SetUp() override {
    // The dialog procedures are plain functions without access to the fixture, so they reach its
    // list through this pointer.
    events = &seen;
    library = LoadLibraryA("qo.11");
    ASSERT_TRUE(library);
    top = windows.top([this](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
      if (message == DOC_NOTIFY) seen.push_back("noti " + std::to_string(wParam));
      return std::nullopt;
    });
    ui.runUntilIdle();
  }
  void TearDown() override {
    events = nullptr;
    // TearDown also runs after a failed assertion in SetUp, when the library may be null.
    if (library) FreeLibrary(library);
  }
  // The person presses the dialog's button once it is up.
  void pressWhenUp(int button) {
    // The button is captured by value because pressWhenUp has returned by the time the step runs.
    ui.whenWaiting([this, button] {
      HWND dialog = GetActiveWindow();
      seen.push_back("up");
      HWND control = GetDlgItem(dialog, button);
      RECT r{};
      GetClientRect(control, &r);
      ui.click(control, r.right / 2, r.bottom / 2);
    });
  }

  std::vector<std::string> seen;  // outlives the windows that write it
  HMODULE library = nullptr;
  shelltest::ScriptedWindows windows;
  qoplat::testkit::UiDriver ui;
  HWND top{};
};

using Events = std::vector<std::string>;

TEST_F(DialogRunners, AModalDialogIsAnnouncedBeforeAndAfterAndAnswersItsEndCode) {
  pressWhenUp(IDOK);
  EXPECT_EQ(qoDialogBox(library, "NEWFILENAME", top, okDialog), IDOK);
  // The entry 401 comes from qoDialogBox but not from qoDialogBoxParam; 40 comes before the
  // dialog's init and 39 after its end.
  EXPECT_EQ(seen, (Events{"noti 401", "noti 40", "init 0", "up", "noti 39"}));
}

TEST_F(DialogRunners, WithAParameterOnlyTheModalNotificationsGo) {
  pressWhenUp(IDCANCEL);
  EXPECT_EQ(qoDialogBoxParam(library, "NEWFILENAME", top, okDialog, 77), IDCANCEL);
  EXPECT_EQ(seen, (Events{"noti 40", "init 77", "up", "noti 39"}));
}

TEST_F(DialogRunners, ADialogThatCannotBeMadeAnswersMinusOne) {
  EXPECT_EQ(qoDialogBox(library, "NO_SUCH_DIALOG", top, okDialog), -1);
  // Even without a dialog the 40 is followed by its 39, so a receiver that counts them stays in
  // balance. No "init" appears, as the dialog procedure was never called.
  EXPECT_EQ(seen, (Events{"noti 401", "noti 40", "noti 39"}));
}

TEST_F(DialogRunners, ModelessDialogsAreMadeWithoutNotifications) {
  HWND dialog = qoCreateDialogParam(library, "NEWFILENAME", top, okDialog, 5);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(seen, (Events{"init 5"}));
  DestroyWindow(dialog);
  EXPECT_FALSE(qoCreateDialog(library, "NO_SUCH_DIALOG", top, okDialog));
  EXPECT_STREQ(qoGetDlgResourceName(library, "GETUSERID").data(), "GETUSERID");
}

// A dialog with a check list: the visible-fields dialog whose list is an
// owner-drawn list of the library's class, painted by cCheckedListBox.
constexpr int kFieldList = 2069;
// Set only while the check list test runs, and null otherwise. It must not outlive the painter,
// which is a local of that test.
cCheckedListBox* checks = nullptr;

// The painter sees each message first, and what it answers goes no further. The init step swaps
// the template's list for an owner-drawn one; the remaining messages go to okDialog, which ends
// the dialog on OK or Cancel.
INT_PTR CALLBACK checkListDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (checks && checks->DlgProc(dialog, message, wParam, lParam)) return TRUE;
  if (message == WM_INITDIALOG) {
    HWND plain = GetDlgItem(dialog, kFieldList);
    RECT r{};
    GetWindowRect(plain, &r);
    // The rectangle is converted as two points from screen to dialog coordinates, since a child
    // window is placed relative to its parent's client area.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    // The old list goes before the new one takes the same id; with both present, GetDlgItem could
    // return the wrong one.
    DestroyWindow(plain);
    // LBS_OWNERDRAWFIXED sends the drawing to the dialog and so to the painter, LBS_HASSTRINGS
    // keeps the texts in the list, and LBS_MULTIPLESEL makes a plain click toggle an item.
    HWND list = CreateWindowExA(WS_EX_CLIENTEDGE, "qoListBoxClass", "",
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_OWNERDRAWFIXED |
                                    LBS_HASSTRINGS | LBS_MULTIPLESEL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                                r.left, r.top, r.right - r.left, r.bottom - r.top, dialog,
                                HMENU(static_cast<uint32_t>(kFieldList)), nullptr, nullptr);
    // The null pointer ends the array, leaving six items.
    const char* fields[] = {"이름", "전화번호", "주소", "우편번호", "생일", "메모 (아주 긴 항목 이름입니다)", nullptr};
    LbAddStringArr(list, fields, nullptr);
    for (int i : {0, 2}) SendMessageA(list, LB_SETSEL, TRUE, i);
    SetFocus(list);
    // FALSE because the focus was set here; TRUE would let the dialog manager move it to its own
    // choice.
    return FALSE;
  }
  return okDialog(dialog, message, wParam, lParam);
}

TEST_F(DialogRunners, ACheckListTicksTheChosenItems) {
  cCheckedListBox painter;
  // The width is 0 before the painter has served a dialog and positive at the end of the test.
  EXPECT_EQ(painter.checkWidth(), 0);
  checks = &painter;
  std::vector<bool> ticked;
  ui.whenWaiting([&] {
    HWND dialog = GetActiveWindow();
    HWND list = GetDlgItem(dialog, kFieldList);
    // The click goes to the middle of row 3, counted from 0: with a height of 12 that is y = 36 +
    // 6 = 42.
    int itemHeight = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    // The person ticks the fourth field.
    ui.click(list, 40, 3 * itemHeight + itemHeight / 2);
    ui.runUntilIdle();
    for (int i = 0; i < 6; ++i) {
      RECT item{};
      SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
      // The tick's lowest stroke passes (left + 5, top + 9).
      ticked.push_back(ui.pixel(list, item.left + 5, item.top + 9) == RGB(0, 0, 0));
    }
    ui.writePng(dialog, std::string(QO_TEST_BINARY_DIR) + "/check_list_dialog.png");
    RECT r{};
    HWND ok = GetDlgItem(dialog, IDOK);
    GetClientRect(ok, &r);
    ui.click(ok, r.right / 2, r.bottom / 2);
  });
  EXPECT_EQ(qoDialogBox(library, "SHOWFLDS", top, checkListDialog), IDOK);
  // The painter is about to go out of scope, so later dialogs must not reach it through the
  // pointer.
  checks = nullptr;
  // Items 0 and 2 were selected at init and item 3 by the click.
  EXPECT_EQ(ticked, (std::vector<bool>{true, false, true, true, false, false}));
  EXPECT_GT(painter.checkWidth(), 0);
}

}  // namespace

// With the real main window: a modal dialog keeps the modeless tool dialogs
// disabled while it runs; qoDialogBox also closes the start-up logo.
namespace {

class DialogRunnersInTheMainWindow : public qotest::StartUp {};

// Closes itself without a driver. The command is posted, not sent, so it is handled once
// initialization is over and the modal loop is running.
INT_PTR CALLBACK closingDialog(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  if (message == WM_COMMAND) EndDialog(dialog, IDCANCEL);
  return message == WM_INITDIALOG;
}

INT_PTR CALLBACK staysOpen(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// Each value starts as the opposite of what the test expects, so a look that never took place
// makes it fail.
struct SeenWhileOpening {
  bool toolEnabledInside = true, toolEnabledAfter = false, logoAfterParam = false, logoAfterDialog = true;
};
SeenWhileOpening* seenWhileOpening = nullptr;

// Reads the tool's state from inside the modal dialog, the one moment at which it should be
// disabled, and ends the dialog before it is ever used.
INT_PTR CALLBACK looksAtTheTool(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  seenWhileOpening->toolEnabledInside = IsWindowEnabled(mainState().findDialog);
  EndDialog(dialog, IDOK);
  return TRUE;
}

// Runs both dialogs while the start document opens, the logo still up.
void runDialogsWhileOpening() {
  SeenWhileOpening& seen = *seenWhileOpening;
  HMODULE library = LoadLibraryA("qo.11");
  // A modeless tool dialog of the main window, in the find dialog's place.
  HWND tool = qoCreateDialog(library, "NEWFILENAME", mainState().mainWindow, staysOpen);
  // The tool takes the place of the find dialog in the main state, where looksAtTheTool looks it
  // up.
  mainState().findDialog = tool;
  // The parameter runner has to go first: qoDialogBox takes the logo down, after which nothing
  // could be learned about the other runner.
  qoDialogBoxParam(library, "NEWFILENAME", mainState().mainWindow, looksAtTheTool, 0);
  seen.toolEnabledAfter = IsWindowEnabled(tool);
  seen.logoAfterParam = FindWindowA("qoproLOGOCLASS", nullptr) != nullptr;
  qoDialogBox(library, "NEWFILENAME", mainState().mainWindow, closingDialog);
  seen.logoAfterDialog = FindWindowA("qoproLOGOCLASS", nullptr) != nullptr;
  // Cleared before the window is destroyed, so the main state never holds a dead handle.
  mainState().findDialog = nullptr;
  DestroyWindow(tool);
  FreeLibrary(library);
}

TEST_F(DialogRunnersInTheMainWindow, ToolDialogsAreDisabledMeanwhileAndOnlyTheDialogRunnerClosesTheLogo) {
  SeenWhileOpening seen;
  seenWhileOpening = &seen;
  // The dialogs are run from the hook that start calls while it makes the view, as the logo is no
  // longer up once opening is over.
  views.whileMaking = [](const std::string&) { runDialogsWhileOpening(); };
  qotest::PackageContents package;
  package.logo = qotest::bandedPicture(240, 90);
  EXPECT_EQ(start(package, closeMainWindow), 0);
  // The hook and the pointer are reset before the local record they lead to goes away.
  views.whileMaking = nullptr;
  seenWhileOpening = nullptr;
  EXPECT_FALSE(seen.toolEnabledInside);
  EXPECT_TRUE(seen.toolEnabledAfter);
  EXPECT_TRUE(seen.logoAfterParam);
  EXPECT_FALSE(seen.logoAfterDialog);
}

}  // namespace
