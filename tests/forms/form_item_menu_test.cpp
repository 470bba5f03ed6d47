// The running form's edit commands and item menu, used as a person would:
// a right click on a field opens its menu with the commands greyed as they
// apply, the clipboard commands act on the focused edit, undo from the
// frame takes a field back to the value stored in the file, and the
// document-name command puts a chosen file's name into the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/bubble.h"
#include "controls/frame.h"
#include "core/document_messages.h"
#include "platform/testkit/common_dialogs.h"
#include "platform/ui/clipboard.h"
#include "platform/window/menus.h"
#include "shell/doc_functions.h"
#include "storage/records/record.h"
#include "storage/records/table_records.h"
#include "storage/tables/record_field_flags.h"
#include "storage/tables/table.h"
#include "tests/forms/running_form_fixture.h"
#include "tests/support/menu_entries.h"

namespace {

using formtest::RunningForm;

class FormItemMenu : public RunningForm {
 protected:
  static std::vector<std::string> entriesOf(HMENU menu) { return qotest::menuEntries(menu); }
  void rightClick(const char* name) {
    ui.click(item(name)->window, 4, 4, qoplat::MouseButton::Right);
    ui.runUntilIdle();
  }
  // What the menu of the item offers, read while it is open; Escape closes it.
  std::vector<std::string> menuOf(const char* name) {
    std::vector<std::string> seen;
    ui.whenWaiting([&] {
      seen = entriesOf(ui.menusOpened().back());
      ui.pressKey(VK_ESCAPE);
    });
    rightClick(name);
    return seen;
  }
  void choose(const char* name, UINT command) {
    ui.answerMenus({command});
    rightClick(name);
  }
  static void emptyClipboard() {
    OpenClipboard(nullptr);
    EmptyClipboard();
    CloseClipboard();
  }
  qoplat::testkit::CommonDialogRecorder fileDialogs;
};

TEST_F(FormItemMenu, AFieldsMenuOffersTheEditCommandsAsTheyApply) {
  buildPeopleForm();
  cFormView* view = open();
  ASSERT_NE(view, nullptr);
  clickInto("Name");
  press(VK_END);
  // Nothing selected, nothing to undo: only paste (when the clipboard
  // holds text) and select all.
  emptyClipboard();
  EXPECT_EQ(menuOf("Name"),
            (std::vector<std::string>{"-실행취소(&U)", "-베껴두기(&C)", "-오려두기(&T)", "-붙여넣기(&P)", "-삭제(&D)",
                                      "모두선택(&A)", "|", "레코드 삭제\tCtrl+Del", "-레코드 복구\tShift+Ctrl+Del"}));
  choose("Name", FORMCMD_SELECT_ALL);
  choose("Name", FORMCMD_CUT);
  EXPECT_EQ(formtest::text(edit("Name")->text()), "");
  EXPECT_EQ(menuOf("Name"),
            (std::vector<std::string>{"실행취소(&U)", "-베껴두기(&C)", "-오려두기(&T)", "붙여넣기(&P)", "-삭제(&D)",
                                      "-모두선택(&A)", "|", "레코드 삭제\tCtrl+Del", "-레코드 복구\tShift+Ctrl+Del"}));
  choose("Name", FORMCMD_PASTE);
  choose("Name", FORMCMD_PASTE);
  EXPECT_EQ(shown("Name"), "KimKim");
  emptyClipboard();  // the clipboard's text goes with it
}

TEST_F(FormItemMenu, UndoFromTheFrameTakesTheFieldBackToItsStoredValue) {
  buildPeopleForm();
  cFormView* view = open(1);
  ASSERT_NE(view, nullptr);
  clickInto("Name");
  press(VK_END);
  type("son");
  EXPECT_EQ(shown("Name"), "Leeson");
  SendMessageA(frameWindow, WM_UNDO, 0, 0);
  ui.runUntilIdle();
  EXPECT_EQ(shown("Name"), "Lee");
  // The variable box undoes its own typing.
  clickInto("Count");
  press(VK_END);
  type("7");
  SendMessageA(frameWindow, WM_UNDO, 0, 0);
  ui.runUntilIdle();
  EXPECT_EQ(stored(1, 0), "Lee");
}

// Undo is offered while a field has something pending, typed or already
// in the record, and Ctrl+Z in the field takes it back.
TEST_F(FormItemMenu, UndoIsOfferedForAPendingEditAndCtrlZTakesItBack) {
  buildPeopleForm();
  cFormView* view = open(1);
  ASSERT_NE(view, nullptr);
  clickInto("Name");
  EXPECT_EQ(SendMessageA(frameWindow, DOC_QUERYAVAIL, 4, 0), 0);
  press(VK_END);
  type("son");
  EXPECT_NE(SendMessageA(frameWindow, DOC_QUERYAVAIL, 4, 0), 0);
  press('Z', {VK_CONTROL});
  EXPECT_EQ(shown("Name"), "Lee");
  // On the next person, typed and taken into the record (the focus went
  // on) and back: still pending, and undone.
  navigate(FRAME_NEXT);
  clickInto("Name");
  press(VK_END);
  type("son");
  clickInto("Age");
  clickInto("Name");
  EXPECT_EQ(view->recStatus(), REC_WRITING);
  EXPECT_NE(SendMessageA(frameWindow, DOC_QUERYAVAIL, 4, 0), 0);
  press('Z', {VK_CONTROL});
  EXPECT_EQ(shown("Name"), "Park");
  navigate(FRAME_PREVIOUS);
  EXPECT_EQ(stored(1, 0), "Lee");
  EXPECT_EQ(stored(2, 0), "Park");
}

// The form's record is deleted and brought back from its keys, its item
// menu and the main window's commands (through the frame), each after
// what is pending is written.
TEST_F(FormItemMenu, TheFormsRecordIsDeletedAndUndeletedByKeysMenuAndFrame) {
  buildPeopleForm();
  cFormView* view = open(1);
  ASSERT_NE(view, nullptr);
  auto deleted = [&](long r) {
    cTable other;
    std::vector<char> buffer(static_cast<size_t>(table.recSize()) + 1);
    return other.open(tablePath().c_str()) && other.records().recRead(buffer.data(), r) &&
           recflagHas(buffer.data(), RECFLAG_DELETED);
  };
  clickInto("Age");
  press(VK_END);
  type("3");
  press(VK_DELETE, {VK_CONTROL});
  EXPECT_TRUE(deleted(1));
  EXPECT_EQ(stored(1, 1), "423") << "the pending edit was written first";
  const std::vector<std::string> offered = menuOf("Name");
  ASSERT_GE(offered.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(offered.end() - 3, offered.end()),
            (std::vector<std::string>{"|", "-레코드 삭제\tCtrl+Del", "레코드 복구\tShift+Ctrl+Del"}));
  press(VK_DELETE, {VK_CONTROL, VK_SHIFT});
  EXPECT_FALSE(deleted(1));
  press(VK_F7);
  EXPECT_TRUE(deleted(1));
  press(VK_F7, {VK_SHIFT});
  EXPECT_FALSE(deleted(1));
  choose("Name", FORMCMD_DELETE_RECORD);
  EXPECT_TRUE(deleted(1));
  choose("Name", FORMCMD_UNDELETE_RECORD);
  EXPECT_FALSE(deleted(1));
  // The main window's delete and undelete commands reach the form through
  // its frame.
  DocWndClass(frameWindow)->deleteRow(1);
  EXPECT_TRUE(deleted(1));
  DocWndClass(frameWindow)->deleteRow(0);
  EXPECT_FALSE(deleted(1));
  EXPECT_FALSE(deleted(0));
  EXPECT_FALSE(deleted(2));
  EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
}

TEST_F(FormItemMenu, ADocumentNameFieldTakesTheNameOfAChosenFile) {
  buildPeopleForm();
  item("Name")->displayFormat = 1;
  cFormView* view = open();
  ASSERT_NE(view, nullptr);
  clickInto("Name");
  std::vector<std::string> entries = menuOf("Name");
  ASSERT_FALSE(entries.empty());
  EXPECT_NE(std::find(entries.begin(), entries.end(), "서류명 찾기.."), entries.end());
  fileDialogs.chooseFiles({"/d/a.txt"});
  choose("Name", FORMCMD_FIND_NAME);
  ASSERT_EQ(fileDialogs.asked().size(), 1u);
  EXPECT_EQ(fileDialogs.asked()[0].title, "서류 찾기");
  EXPECT_EQ(shown("Name"), "/d/a.txt");
  EXPECT_TRUE(edit("Name")->modified());
}

TEST_F(FormItemMenu, ALabelUnderTheMouseShowsItsDescriptionAsATip) {
  buildPeopleForm();
  item("Label1")->description = "성명을 적습니다";
  cFormView* view = open();
  ASSERT_NE(view, nullptr);
  ui.moveTo(view->wnd(), 20, 20);
  ui.runUntilIdle();
  EXPECT_EQ(view->input.hover, item("Label1"));
  ASSERT_TRUE(bubbleWindow());
  EXPECT_TRUE(IsWindowVisible(bubbleWindow()));
  char tip[40] = {};
  GetWindowTextA(bubbleWindow(), tip, sizeof tip);
  EXPECT_STREQ(tip, "성명을 적습니다");
  // Off the label, over the form itself: the tip goes.
  ui.moveTo(view->wnd(), 300, 150);
  ui.runUntilIdle();
  EXPECT_EQ(view->input.hover, view->rootItem());
  EXPECT_FALSE(IsWindowVisible(bubbleWindow()));
}

}  // namespace
