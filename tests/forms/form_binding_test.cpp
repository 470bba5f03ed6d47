// A running form bound to the records of its table, driven as a person
// would: the record navigator and the paging keys move the edits along,
// what is typed is written when the record is left (read back from the
// file), a write that fails keeps the record in edit, values that do not
// parse keep the focus, and Tab follows the order of the form's objects.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "controls/frame.h"
#include "controls/typed_edit.h"
#include "core/document_messages.h"
#include "core/notification.h"
#include "platform/controls/edit.h"
#include "platform/files/write_faults.h"
#include "platform/system/global_memory.h"
#include "platform/ui/clipboard.h"
#include "platform/window/backend.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "storage/records/table_records.h"
#include "tests/forms/running_form_fixture.h"

namespace formtest {
namespace {

class FormBinding : public RunningForm {
 protected:
  void SetUp() override {
    RunningForm::SetUp();
    buildPeopleForm();
  }
  bool noted(int code, int32_t value) const {
    for (size_t i = 0; i < notes.size(); ++i)
      if (notes[i] == code && values[i] == value) return true;
    return false;
  }
};

TEST_F(FormBinding, ShowsTheRecordAndTheNavigatorMovesTheEdits) {
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  EXPECT_EQ(shown("Name"), "Kim");
  EXPECT_EQ(shown("Age"), "31");
  EXPECT_EQ(view->focusedItem(), item("Name"));

  navigate(FRAME_NEXT);
  EXPECT_EQ(view->curRno(), 1);
  EXPECT_EQ(shown("Name"), "Lee");
  EXPECT_EQ(shown("Age"), "42");
  EXPECT_TRUE(noted(NOTI_RECNO, 1));
  EXPECT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/form_second_record.png"));

  navigate(FRAME_LAST);
  EXPECT_EQ(shown("Name"), "Park");
  navigate(FRAME_FIRST);
  EXPECT_EQ(shown("Name"), "Kim");
}

TEST_F(FormBinding, WhatIsTypedIsWrittenWhenTheRecordIsLeft) {
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  // The first field has the focus with its text selected: typing replaces it.
  type("Choi");
  press(VK_TAB);
  type("55");
  EXPECT_EQ(stored(0, 0), "Kim");  // nothing written while the record is open
  navigate(FRAME_NEXT);
  EXPECT_EQ(stored(0, 0), "Choi");
  EXPECT_EQ(stored(0, 1), "55");
  EXPECT_EQ(std::count(notes.begin(), notes.end(), NOTI_UPDATED), 1);
  EXPECT_EQ(shown("Name"), "Lee");
  navigate(FRAME_PREVIOUS);
  EXPECT_EQ(shown("Name"), "Choi");
  EXPECT_EQ(view->recStatus(), REC_IDLE);
}

TEST_F(FormBinding, EscapeGivesBackTheShownValueAndWritesNothing) {
  cFormView* view = open(1);
  ASSERT_NE(view, nullptr) << message();
  type("Nobody");
  press(VK_ESCAPE);
  EXPECT_EQ(shown("Name"), "Lee");
  navigate(FRAME_NEXT);
  EXPECT_EQ(stored(1, 0), "Lee");
  EXPECT_EQ(std::count(notes.begin(), notes.end(), NOTI_UPDATED), 0);
}

TEST_F(FormBinding, AFailedAppendKeepsTheNewRecordInEditUntilItIsWritten) {
  cFormView* view = open(2);
  ASSERT_NE(view, nullptr) << message();
  navigate(FRAME_NEW);
  ASSERT_EQ(view->curRno(), 3);
  type("Jung");
  // The file ends at its records, as a table closed by its last user does:
  // the new record needs room on the disk (appends into room made ahead
  // need none).
  {
    cTable other;
    ASSERT_TRUE(other.open(tablePath().c_str())) << message();
    std::filesystem::resize_file(tablePath(), static_cast<uintmax_t>(dbGetSize(&other, other.entriesFile())));
  }
  boxes.clear();
  qoplat::armWriteFault(1, qoplat::WriteFault::DiskFull);
  navigate(FRAME_FIRST);
  qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
  // The failure was shown, nothing was lost and the form stayed.
  ASSERT_FALSE(boxes.shown().empty());
  for (const auto& box : boxes.shown()) EXPECT_EQ(box.text.rfind("디스크 공간이 부족합니다.", 0), 0u) << box.text;
  EXPECT_EQ(storedCount(), 3);
  EXPECT_EQ(view->curRno(), 3);
  EXPECT_EQ(view->recStatus(), REC_WRITING);
  EXPECT_EQ(shown("Name"), "Jung");
  // With room on the disk, leaving the record writes it.
  navigate(FRAME_FIRST);
  EXPECT_EQ(storedCount(), 4);
  EXPECT_EQ(stored(3, 0), "Jung");
  EXPECT_EQ(shown("Name"), "Kim");
}

// Another user (another process) saves a new name while this form shows
// the old one. The edit started on the old value is refused with the
// lock's message and the form shows what is stored; the next edit starts
// from it, and leaving the record writes it over the other user's save.
TEST_F(FormBinding, AnEditStartsFromWhatAnotherUserSavedSinceTheRecordWasShown) {
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  ASSERT_EQ(shown("Name"), "Kim");
  std::string path = tablePath();
  pid_t other = fork();
  if (other == 0) {
    cTable theirs;
    std::vector<char> record(600);
    bool saved = theirs.open(path.c_str()) && theirs.records().recRead(record.data(), 0) && theirs.records().recLock(0);
    if (saved) {
      int changed = 0;
      saved = dbSetFldValueFromStr(&theirs, "Han", 0, record.data(), 0, &changed) &&
              theirs.records().recUpdate(record.data(), 0, nullptr) && theirs.records().recUnlock(0);
    }
    _exit(saved ? 0 : 1);
  }
  int status = -1;
  waitpid(other, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_EQ(stored(0, 0), "Han");

  boxes.clear();
  type("C");
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text.rfind("현재 자료를 다른 사람이 쓰고 있습니다.", 0), 0u) << boxes.shown()[0].text;
  EXPECT_EQ(shown("Name"), "Han");
  EXPECT_EQ(view->recStatus(), REC_IDLE);
  navigate(FRAME_NEXT);
  EXPECT_EQ(stored(0, 0), "Han");

  navigate(FRAME_PREVIOUS);
  EXPECT_EQ(shown("Name"), "Han");
  boxes.clear();
  type("Choi");
  EXPECT_TRUE(boxes.shown().empty());
  navigate(FRAME_NEXT);
  EXPECT_EQ(stored(0, 0), "Choi");
}

TEST_F(FormBinding, AValueThatDoesNotParseKeepsTheFocus) {
  cUserItem* born = addFieldItem("Born", "BORN", RECT{80, 110, 200, 134});
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  clickInto("Born");
  ASSERT_EQ(view->focusedItem(), born);
  type("20241345");
  boxes.clear();
  press(VK_TAB);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(view->focusedItem(), born);
  EXPECT_EQ(stored(0, 2), "");
}

TEST_F(FormBinding, PagingKeysMoveRecordsUnlessTheFormForbidsIt) {
  struct Case {
    uint32_t formFlags;
    long afterPageDown;
  };
  for (Case c : {Case{0, 1}, Case{FORMF_RECORD_READONLY, 0}}) {
    SCOPED_TRACE(c.formFlags);
    freshPeopleForm();
    form->formFlags = c.formFlags;
    cFormView* view = open(0);
    ASSERT_NE(view, nullptr) << message();
    press(VK_NEXT);
    EXPECT_EQ(view->curRno(), c.afterPageDown);
    press(VK_END, {VK_CONTROL});
    EXPECT_EQ(view->curRno(), c.afterPageDown == 0 ? 0 : 2);
    press(VK_PRIOR);
    EXPECT_EQ(view->curRno(), c.afterPageDown == 0 ? 0 : 1);
    closeForm();
  }
}

TEST_F(FormBinding, TabFollowsTheOrderOfTheObjectsAndWraps) {
  item("Go")->addFlag(ITEMF_NOTABSTOP);
  cUserItem* off = addFieldItem("Off", "BORN", RECT{200, 110, 300, 134});
  off->disable();
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  struct Step {
    int key;
    bool shift;
    const char* focused;
  };
  // The label, the button without a tab stop and the disabled field are
  // passed over.
  for (Step s : {Step{VK_TAB, false, "Age"}, Step{VK_TAB, false, "Count"}, Step{VK_TAB, false, "Name"},
                 Step{VK_TAB, true, "Count"}, Step{VK_DOWN, false, "Name"},
                 Step{VK_DOWN, false, "Age"}, Step{VK_UP, false, "Name"}}) {
    press(s.key, s.shift ? std::initializer_list<int>{VK_SHIFT} : std::initializer_list<int>{});
    EXPECT_EQ(view->focusedItem(), item(s.focused)) << s.focused;
  }
  // A click still reaches the disabled field's edit.
  clickInto("Off");
  EXPECT_EQ(view->focusedItem(), off);
  EXPECT_FALSE(view->focusOrder.canFocus(item("Label1"), 2));
}

// Home, End, Left and Right in a field's text move the caret, also at the
// edges of the text and with the whole text selected (as Tab leaves it).
TEST_F(FormBinding, HomeEndLeftAndRightMoveTheCaretInAFieldAndKeepTheFocus) {
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  clickInto("Name");
  press(VK_TAB, {VK_SHIFT});
  press(VK_TAB);
  ASSERT_EQ(view->focusedItem(), item("Name"));
  cEdit* edit = editOf(item("Name")->window);
  ASSERT_NE(edit, nullptr);
  const int n = edit->length();
  ASSERT_GT(n, 1);
  struct Step {
    int key;
    int caret;
  };
  edit->selectAll();
  for (Step s : {Step{VK_HOME, 0}, Step{VK_LEFT, 0}, Step{VK_END, n}, Step{VK_RIGHT, n}, Step{VK_LEFT, n - 1},
                 Step{VK_HOME, 0}}) {
    press(s.key);
    EditRange range{};
    edit->selectedRange(range);
    EXPECT_EQ(view->focusedItem(), item("Name")) << s.key;
    EXPECT_EQ(range.start, s.caret) << s.key;
    EXPECT_EQ(range.end, s.caret) << s.key;
  }
  edit->selectAll();
  press(VK_RIGHT);
  EditRange range{};
  edit->selectedRange(range);
  EXPECT_EQ(range.start, n);
  // Ctrl+End still goes to the last record.
  press(VK_END, {VK_CONTROL});
  EXPECT_EQ(view->curRno(), 2);
}

TEST_F(FormBinding, AVariableBoxKeepsWhatWasTypedInItsOwnForm) {
  struct Case {
    uint16_t type;
    const char* typed;
    const char* kept;
  };
  for (Case c : {Case{TYPE_DOUBLE, "3.14159", "3.14"}, Case{TYPE_STR, " as typed ", " as typed "}}) {
    freshPeopleForm();
    item("Count")->dataType = c.type;
    cFormView* view = open(0);
    ASSERT_NE(view, nullptr) << message();
    clickInto("Count");
    type(c.typed);
    press(VK_TAB);
    EXPECT_EQ(std::string(item("Count")->valueText), c.kept);
    EXPECT_EQ(shown("Count"), c.kept);
    EXPECT_EQ(view->focusedItem(), item("Name"));
    closeForm();
  }
}

// Text of several lines copied elsewhere: a field of one line takes its
// first line (from the clipboard with Ctrl+V, from the selection of another
// program with the middle button), a multi-line box takes it all.
TEST_F(FormBinding, APastedTextOfSeveralLinesGivesAFieldOfOneLineItsFirstLine) {
  struct Case {
    long record;
    const char* object;
    bool middleButton;
    const char* shownAfter;
  };
  const char kLines[] = "홍길동\r\n서울시 종로구\r\n";
  for (Case c : {Case{0, "Name", false, "홍길동"}, Case{1, "Name", true, "홍길동Lee"},
                 Case{2, "Count", false, "홍길동\r\n서울시 종로구\r\n"}}) {
    SCOPED_TRACE(std::string(c.object) + (c.middleButton ? " middle button" : " Ctrl+V"));
    freshPeopleForm();
    item("Count")->dataType = TYPE_STR;
    item("Count")->rect = RECT{80, 80, 240, 150};
    item("Count")->setFlags(ITEMF_MULTILINE);
    cFormView* view = open(c.record);
    ASSERT_NE(view, nullptr) << message();
    clickInto(c.object);
    SendMessageA(edit(c.object)->wnd(), EM_SETSEL, 0, -1);
    if (c.middleButton) {  // pasted where it is pressed, at the text's start
      qoplat::displayBackend().primarySelectionOffered(kLines);
      ui.click(item(c.object)->window, 4, 4, qoplat::MouseButton::Middle);
      ui.runUntilIdle();
    } else {
      ASSERT_TRUE(OpenClipboard(nullptr));
      EmptyClipboard();
      HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof kLines);
      std::memcpy(GlobalLock(block), kLines, sizeof kLines);
      GlobalUnlock(block);
      SetClipboardData(CF_TEXT, block);
      CloseClipboard();
      press('V', {VK_CONTROL});
    }
    EXPECT_EQ(shown(c.object), c.shownAfter);
    if (std::string(c.object) == "Name") {
      navigate(FRAME_NEXT);
      EXPECT_EQ(stored(c.record, 0), c.shownAfter);
    }
    closeForm();
  }
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
}

}  // namespace
}  // namespace formtest
