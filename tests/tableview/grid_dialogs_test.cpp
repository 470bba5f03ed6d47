// The grid's two small dialogs as a person answers them: the column choice
// (rows clicked on and off, "모두", an empty choice refused, Cancel changing
// nothing) and the number of empty rows to insert (typed at once into the
// focused edit, seven digits at most, the focus back on the grid after).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/document_messages.h"
#include "platform/controls/dialog.h"
#include "platform/controls/listbox.h"
#include "platform/window/keys.h"
#include "shell/resources/dialog_ids.h"
#include "tableview/column_layout.h"
#include "tableview/grid_dialogs.h"
#include "tableview/table_view.h"
#include "tests/shell/scripted_windows.h"
#include "tests/support/dialog_typing.h"
#include "tests/tableview/grid_alone_fixture.h"

namespace {

using namespace qo::dlg;

// Drives the grid's two modal dialogs from inside and checks what the grid keeps afterwards. Each
// test opens a grid and hands scripted steps to inSteps before making the call that shows the
// dialog, because that call returns only once the dialog is closed. The steps find the dialog as
// the active window, act on it with clicks and typed keys, and store what they saw in locals of
// the test. The expectations run after the call has returned, comparing those locals, the call's
// answer and the grid's layout or focus.
class GridDialogs : public gridtest::GridAlone {
 protected:
  // A click on a row of the column list, as a person picks it.
  void clickRow(HWND dialog, int row) {
    HWND list = GetDlgItem(dialog, kShownFields);
    // LB_GETITEMRECT answers in the list's own client coordinates, the ones the click takes, and
    // follows the current scroll position.
    RECT r{};
    SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    ui.click(list, r.left + 5, (r.top + r.bottom) / 2);
  }
  static std::vector<std::string> rowsChosen(HWND dialog) {
    std::vector<std::string> rows;
    HWND list = GetDlgItem(dialog, kShownFields);
    for (int i = 0; i < SendMessageA(list, LB_GETCOUNT, 0, 0); ++i) {
      char text[40] = {};
      SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      // A chosen row ends in "+", any other in "-", so one comparison covers names, order and
      // choice: a hidden AGE reads "AGE-".
      rows.push_back(std::string(text) + (SendMessageA(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0 ? "+" : "-"));
    }
    return rows;
  }
  std::vector<bool> shown() const {
    std::vector<bool> on;
    for (int i = 0; i < grid->layout()->count(); ++i) on.push_back(grid->layout()->isVisible(i) != 0);
    return on;
  }
  void press(HWND dialog, int id) { qotest::clickItem(ui, dialog, id); }
};

TEST_F(GridDialogs, TheColumnChoiceListsTheFieldsAndShowsWhatIsClicked) {
  ASSERT_NE(open(), nullptr) << message();
  // AGE starts hidden, so the list must open with one row off and the click has something to turn
  // on.
  grid->layout()->Show(1, 0);
  std::vector<std::string> listed;
  LRESULT top = -1, caret = -1;
  shelltest::inSteps(ui, {[&] {
                            HWND dialog = GetActiveWindow();
                            // Read before the first click, so it holds the state the dialog opened
                            // with.
                            listed = rowsChosen(dialog);
                            top = SendDlgItemMessageA(dialog, kShownFields, LB_GETTOPINDEX, 0, 0);
                            caret = SendDlgItemMessageA(dialog, kShownFields, LB_GETCARETINDEX, 0, 0);
                            clickRow(dialog, 1);  // AGE on
                          },
                          [&] { clickRow(GetActiveWindow(), 3); },  // MEMO off
                          [&] {
                            HWND dialog = GetActiveWindow();
                            ui.writePng(dialog, std::string(QO_TEST_BINARY_DIR) + "/grid_column_choice.png");
                            press(dialog, IDOK);
                          }});
  EXPECT_EQ(SendMessageA(grid->wnd(), DOC_SHOWCOLUMNS, 0, 0), 1);
  EXPECT_EQ(listed, (std::vector<std::string>{"NAME+", "AGE-", "BORN+", "MEMO+", "PHOTO+"}));
  EXPECT_EQ(top, 0);
  EXPECT_EQ(caret, 0);
  // From on, off, on, on, on: the click on row 1 turns AGE on, the click on row 3 turns MEMO off,
  // and the other three stay.
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, false, true}));
  EXPECT_TRUE(boxes.shown().empty());  // every chosen column is seen
}

TEST_F(GridDialogs, AllOrNoneAnEmptyChoiceRefusedAndCancelChangingNothing) {
  ASSERT_NE(open(), nullptr) << message();
  // With PHOTO hidden, the first press has a row to turn on, and the last expectation can tell
  // Cancel from an accepted choice.
  grid->layout()->Show(4, 0);
  std::vector<std::string> afterAll, afterNone;
  bool stayed = false;
  shelltest::inSteps(ui, {[&] { press(GetActiveWindow(), kShowAllFields); },
                          [&] {
                            afterAll = rowsChosen(GetActiveWindow());
                            press(GetActiveWindow(), kShowAllFields);
                          },
                          [&] {
                            // The second press found every row on and turned them all off, which
                            // sets up the empty choice that OK must refuse.
                            afterNone = rowsChosen(GetActiveWindow());
                            press(GetActiveWindow(), IDOK);
                          },
                          [&] {
                            // Looking for the field list as well as visibility makes sure the
                            // active window is still this dialog and not the one behind it.
                            stayed = IsWindowVisible(GetActiveWindow()) && GetDlgItem(GetActiveWindow(), kShownFields);
                            press(GetActiveWindow(), IDCANCEL);
                          }});
  EXPECT_EQ(SendMessageA(grid->wnd(), DOC_SHOWCOLUMNS, 0, 0), 0);
  EXPECT_EQ(afterAll, (std::vector<std::string>{"NAME+", "AGE+", "BORN+", "MEMO+", "PHOTO+"}));
  EXPECT_EQ(afterNone, (std::vector<std::string>{"NAME-", "AGE-", "BORN-", "MEMO-", "PHOTO-"}));
  EXPECT_TRUE(stayed);
  // Asserted, not expected, since the next line reads the first box.
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "보이는 항목이 1개 이상 있어야 합니다.");
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, true, false}));
}

TEST_F(GridDialogs, TheRowCountIsTypedIntoTheFocusedEditAndTheGridGetsTheFocusBack) {
  ASSERT_NE(open(), nullptr) << message();
  struct Case {
    const char* typed;
    int button;
    int expected;
  };
  const Case cases[] = {
      {"12", IDOK, 12},
      {"123456789", IDOK, 1234567},  // seven digits at most
      {"ab", IDOK, 0},
      {"30", IDCANCEL, 0},
  };
  for (const Case& c : cases) {
    // Takes the focus off the grid in every pass, so the last check cannot succeed on focus left
    // from the pass before.
    SetFocus(top);
    HWND focusInDialog{};
    shelltest::inSteps(ui, {[&] {
                              HWND dialog = GetActiveWindow();
                              // Noted before any typing and without a click, so it stays null
                              // unless the dialog itself put the focus in the edit.
                              focusInDialog = GetFocus() == GetDlgItem(dialog, kInsertRowCount) ? dialog : HWND{};
                              ui.typeText(c.typed);
                            },
                            [&] {
                              HWND dialog = GetActiveWindow();
                              // Only the long entry is pictured, when the edit holds as many
                              // digits as it takes.
                              if (c.expected == 1234567)
                                ui.writePng(dialog, std::string(QO_TEST_BINARY_DIR) + "/grid_insert_rows.png");
                              press(dialog, c.button);
                            }});
    // The count comes back as the call's result: "123456789" loses its last two digits, while
    // letters alone and a cancelled 30 both give 0.
    EXPECT_EQ(DlgInsertRow(grid->wnd()), c.expected) << c.typed;
    EXPECT_NE(focusInDialog, HWND{}) << c.typed;
    // The grid hands the focus on to its cell editor.
    EXPECT_TRUE(GetFocus() == grid->wnd() || IsChild(grid->wnd(), GetFocus())) << c.typed;
  }
}

}  // namespace
