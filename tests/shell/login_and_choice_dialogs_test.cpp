// The login and the choice of a dictionary item answered as a person would:
// OK enabled by what is typed, the unregistered user, a login that cannot
// be cancelled; names chosen, asked for anew and deleted, the open one
// refused with its message.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/controls/button.h"
#include "platform/controls/dialog.h"
#include "platform/controls/listbox.h"
#include "platform/testkit/message_boxes.h"
#include "platform/testkit/temp_folder.h"
#include "platform/testkit/ui_driver.h"
#include "platform/window/window.h"
#include "shell/dictionary_name_dialog.h"
#include "shell/login_dialog.h"
#include "shell/resources/dialog_ids.h"
#include "storage/dictionary/dic_info.h"
#include "storage/dictionary/dictionary.h"
#include "storage/dictionary/dictionary_kinds.h"
#include "tests/shell/scripted_windows.h"
#include "tests/shell/view_table.h"
#include "tests/support/dialog_typing.h"

namespace {

using namespace qo::dlg;

// A Dlg call that opens its dialog returns only once the dialog has been answered. A test
// therefore queues the person's part with shelltest::inSteps first, makes the call after it, and
// compares what the steps noted once the call is back.
class LoginAndChoice : public testing::Test {
 protected:
  void SetUp() override { top = windows.top(); }
  void press(HWND dialog, int id) { qotest::clickItem(ui, dialog, id); }
  void typeInto(HWND dialog, int id, const char* text) { qotest::typeOverItem(ui, dialog, id, text); }
  static bool enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

  shelltest::ScriptedWindows windows;
  qoplat::testkit::UiDriver ui;
  qoplat::testkit::MessageBoxRecorder boxes;
  HWND top{};
};

// Three runs over the same two buffers, so each later run starts from what the one before left in
// them: OK after typing, OK as the unregistered user, then Cancel. The answer is 1 for OK and 0
// for Cancel.
TEST_F(LoginAndChoice, TheLoginTakesTheIdAndPasswordOnceAnIdIsTyped) {
  std::vector<bool> okEnabled;
  shelltest::inSteps(ui, {[&] {
                            HWND dialog = GetActiveWindow();
                            okEnabled.push_back(enabled(dialog, IDOK));
                            typeInto(dialog, kUserId, "kim");
                          },
                          [&] {
                            HWND dialog = GetActiveWindow();
                            okEnabled.push_back(enabled(dialog, IDOK));
                            // Fifteen characters are typed, but password[9] has room for 8 and the
                            // terminator, so "secret-a" comes back.
                            typeInto(dialog, kUserPassword, "secret-and-more");  // 8 bytes kept
                          },
                          [&] {
                            HWND dialog = GetActiveWindow();
                            ui.writePng(dialog, std::string(QO_TEST_BINARY_DIR) + "/login_dialog.png");
                            press(dialog, IDOK);
                          }});
  char id[21] = "x", password[9] = "y";
  EXPECT_EQ(DlgGetUserID(top, id, password, 1, 1), 1);
  EXPECT_EQ(okEnabled, (std::vector<bool>{false, true}));
  EXPECT_STREQ(id, "kim");
  EXPECT_STREQ(password, "secret-a");

  // Unregistered: the edits are emptied and read-only, OK is enabled, and
  // both come back empty.
  bool readOnly = false;
  // An id is typed before the box is pressed, so there is something to empty. The buffers still
  // hold "kim" and "secret-a" from the first run, so the empty strings afterwards must have been
  // written by this call.
  shelltest::inSteps(ui, {[&] { typeInto(GetActiveWindow(), kUserId, "lee"); },
                          [&] { press(GetActiveWindow(), kUnregisteredUser); },
                          [&] {
                            HWND dialog = GetActiveWindow();
                            // Has to be read while the dialog is open, as its controls go with it.
                            readOnly = GetWindowLongA(GetDlgItem(dialog, kUserId), GWL_STYLE) & ES_READONLY;
                            press(dialog, IDOK);
                          }});
  EXPECT_EQ(DlgGetUserID(top, id, password, 1, 1), 1);
  EXPECT_TRUE(readOnly);
  EXPECT_STREQ(id, "");
  EXPECT_STREQ(password, "");

  // Cancel leaves the buffers alone.
  std::strcpy(id, "kept");
  shelltest::inSteps(ui, {[&] {
    typeInto(GetActiveWindow(), kUserId, "park");
    press(GetActiveWindow(), IDCANCEL);
  }});
  EXPECT_EQ(DlgGetUserID(top, id, password, 1, 1), 0);
  EXPECT_STREQ(id, "kept");
}

// With both trailing arguments 0, Cancel and the unregistered box are hidden and Escape does not
// close the dialog. The two are changed together, so the test does not tell which argument causes
// which effect.
TEST_F(LoginAndChoice, ALoginThatCannotBeCancelledShowsOneOkWhereCancelWas) {
  RECT cancelBefore{}, okAfter{};
  // Each flag starts at the opposite of what is expected, so a step that did not run makes the
  // test fail.
  bool cancelShown = true, boxShown = true, stayed = false;
  shelltest::inSteps(ui, {[&] {
                            HWND dialog = GetActiveWindow();
                            cancelShown = IsWindowVisible(GetDlgItem(dialog, IDCANCEL));
                            boxShown = IsWindowVisible(GetDlgItem(dialog, kUnregisteredUser));
                            // A hidden window keeps its rectangle, so the place of Cancel can
                            // still be read and compared with that of OK.
                            GetWindowRect(GetDlgItem(dialog, IDCANCEL), &cancelBefore);
                            GetWindowRect(GetDlgItem(dialog, IDOK), &okAfter);
                            ui.pressKey(VK_ESCAPE);
                          },
                          [&] {
                            HWND dialog = GetActiveWindow();
                            // Had Escape closed the dialog, another window or none would be
                            // active; asking for a visible OK button tells the dialog from such a
                            // window.
                            stayed = IsWindow(dialog) && IsWindowVisible(GetDlgItem(dialog, IDOK));
                            ui.writePng(dialog, std::string(QO_TEST_BINARY_DIR) + "/login_no_cancel.png");
                            typeInto(dialog, kUserId, "choi");
                          },
                          [&] { ui.pressKey(VK_RETURN); }});
  char id[21] = {}, password[9] = {};
  EXPECT_EQ(DlgGetUserID(top, id, password, 0, 0), 1);
  EXPECT_FALSE(cancelShown);
  EXPECT_FALSE(boxShown);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(okAfter.left, cancelBefore.left);
  EXPECT_EQ(okAfter.top, cancelBefore.top);
  EXPECT_STREQ(id, "choi");
}

// DlgSelDicName answers 1 for a chosen name, 0 for Cancel, and 2 when a new item is wanted, either
// because none of the kind exists or because New was pressed. The name chosen in the middle run
// must survive the 2 and the 0 that follow it.
TEST_F(LoginAndChoice, DictionaryItemsAreChosenAskedForAnewOrDeletedButNotTheOpenOne) {
  qoplat::testkit::TempFolder folder;
  std::string path = folder / "t.yb";
  cTable table;
  ASSERT_TRUE(shelltest::openViewTable(path, table, 0));
  table.close();
  char name[41] = "before";
  // With none of the kind the dialog is not shown.
  EXPECT_EQ(DlgSelDicName(top, "목록 서식", path.c_str(), DIC_PRINT_LAYOUT, name, ""), 2);
  for (const char* n : {"FIRST", "SECOND", "THIRD"}) ASSERT_EQ(dicxNewData(path.c_str(), n, DIC_PRINT_LAYOUT, "x", 1), 1);
  // An item of another kind in the same file, which must not turn up among the listed names.
  ASSERT_EQ(dicxNewData(path.c_str(), "OTHERKIND", DIC_VIEW_LAYOUT, "x", 1), 1);

  std::vector<std::string> listed;
  std::string caption;
  bool deleteEnabled = true;
  auto rows = [](HWND dialog) {
    std::vector<std::string> all;
    HWND list = GetDlgItem(dialog, kDicNames);
    for (int i = 0; i < SendMessageA(list, LB_GETCOUNT, 0, 0); ++i) {
      char text[64] = {};
      SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      all.push_back(text);
    }
    return all;
  };
  // A real click rather than LB_SETCURSEL, which sends the dialog no selection notice. The
  // rectangle is in the list's client coordinates: a row from 16 to 32 is clicked at height 24.
  auto pick = [&](HWND dialog, int row) {
    HWND list = GetDlgItem(dialog, kDicNames);
    RECT r{};
    SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    ui.click(list, r.left + 5, (r.top + r.bottom) / 2);
  };
  std::vector<std::string> afterDelete;
  // LB_GETCURSEL answers -1 when nothing is selected, so -2 can only mean that it was not asked.
  int selectedAfterDelete = -2;
  shelltest::inSteps(ui, {[&] {
                            HWND dialog = GetActiveWindow();
                            listed = rows(dialog);
                            char text[64] = {};
                            GetWindowTextA(dialog, text, sizeof text);
                            caption = text;
                            deleteEnabled = enabled(dialog, kDicDelete);
                            // Row 1 is SECOND, named as the open item in the call below, so its
                            // deletion is refused; row 2, picked later, is THIRD and is deleted.
                            pick(dialog, 1);
                          },
                          [&] { press(GetActiveWindow(), kDicDelete); },  // SECOND is open
                          [&] { pick(GetActiveWindow(), 2); },
                          [&] { press(GetActiveWindow(), kDicDelete); },
                          [&] {
                            HWND dialog = GetActiveWindow();
                            afterDelete = rows(dialog);
                            // THIRD stood at row 2; with two rows left the selection moves to row
                            // 1, SECOND, and the OK that follows returns that name.
                            selectedAfterDelete = static_cast<int>(SendDlgItemMessageA(dialog, kDicNames, LB_GETCURSEL, 0, 0));
                            ui.writePng(dialog, std::string(QO_TEST_BINARY_DIR) + "/dictionary_names.png");
                            press(dialog, IDOK);
                          }});
  EXPECT_EQ(DlgSelDicName(top, "목록 서식", path.c_str(), DIC_PRINT_LAYOUT, name, "SECOND"), 1);
  EXPECT_EQ(listed, (std::vector<std::string>{"FIRST", "SECOND", "THIRD"}));
  EXPECT_EQ(caption, "목록 서식");
  EXPECT_FALSE(deleteEnabled);
  // One box in all: the refusal for SECOND, while deleting THIRD raised none.
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "Can not delete the opened format.");
  EXPECT_EQ(afterDelete, (std::vector<std::string>{"FIRST", "SECOND"}));
  EXPECT_EQ(selectedAfterDelete, 1);  // the last row, the list being shorter
  EXPECT_STREQ(name, "SECOND");
  cDicInfo left;
  EXPECT_EQ(left.getList(path.c_str(), DIC_PRINT_LAYOUT), 2);

  shelltest::inSteps(ui, {[&] { press(GetActiveWindow(), kDicNew); }});
  EXPECT_EQ(DlgSelDicName(top, "목록 서식", path.c_str(), DIC_PRINT_LAYOUT, name, ""), 2);
  // The second step finds a dialog to cancel only if OK without a choice left it open.
  shelltest::inSteps(ui, {[&] { press(GetActiveWindow(), IDOK); },  // nothing chosen: stays
                          [&] { press(GetActiveWindow(), IDCANCEL); }});
  EXPECT_EQ(DlgSelDicName(top, "목록 서식", path.c_str(), DIC_PRINT_LAYOUT, name, ""), 0);
  EXPECT_STREQ(name, "SECOND");
}

}  // namespace
