// The base view on a real table: record status moves with the record lock
// (held by another process, too), the dictionary operations of the base
// table with their refusals, the busy bracket, and the language reaching
// the view through its window.
#include "shell/view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/buffer.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/value_arrays.h"
#include "language/host/language_host.h"
#include "platform/testkit/child_process.h"
#include "platform/testkit/message_boxes.h"
#include "platform/testkit/temp_folder.h"
#include "scripted_windows.h"
#include "services/app_info.h"
#include "storage/dictionary/dictionary_kinds.h"
#include "storage/records/table_records.h"
#include "storage/tables/table.h"
#include "view_table.h"

namespace {

using qoplat::testkit::ChildProcess;

// A view of a kind with a table and a window, as a derived view sets them.
class PlainView : public cView {
 public:
  // Stores what it is given and takes no ownership, so the table must outlive the view. A null
  // table is allowed and gives a view without a base table.
  PlainView(HWND window, cTable* base, uint16_t viewKind) {
    hwnd = window;
    table = base;
    kind = viewKind;
  }
  using cView::workEnd;
  using cView::workStart;
};

// A table of three blank records, with record 1 current, under a form view. The view's window
// answers for the view, so code that has just the window handle can reach it. The folder is
// declared first and so is destroyed last, after all that uses files in it.
class ViewOnATable : public testing::Test {
 protected:
  void SetUp() override {
    qoErrorClear();
    // The application's temp directory is shared by the whole process, so the old one is kept here
    // and put back in TearDown, before the folder is deleted.
    tempBefore = qoApp()->tempDir();
    qoApp()->setTempDir((folder.path() + "/").c_str());
    path = folder / "t.yb";
    ASSERT_TRUE(shelltest::openViewTable(path, table, 3));
    table.setCurRno(1);
    top = windows.top();
    window = windows.child(top, 1, RECT{0, 0, 200, 100}, [this](HWND, UINT msg, WPARAM, LPARAM)
                                                                -> std::optional<LRESULT> {
      // view is read when the message arrives, not when the handler is made, since the window is
      // created before the view and the pointer is still null then.
      if (msg == DOC_VIEWCLASS || msg == DOC_WNDCLASS) return reinterpret_cast<LRESULT>(view.get());
      if (msg == DOC_CURRNO || msg == DOC_RESET) {
        documentMessages.push_back(msg);
        // An unusual number, so that a caller receiving 7 shows the answer came from this handler.
        return 7;
      }
      return std::nullopt;
    });
    view = std::make_unique<PlainView>(window, &table, VIEW_FORM);
  }
  void TearDown() override {
    view.reset();
    table.close();
    qoApp()->setTempDir(tempBefore.c_str());
    qoErrorClear();
  }
  // With no box shown this gives an empty text, so a search in it fails normally instead of
  // reading from an empty list.
  std::string lastBox() const { return boxes.shown().empty() ? "" : boxes.shown().back().text; }

  qoplat::testkit::TempFolder folder;
  std::string tempBefore;
  std::string path;
  cTable table;
  shelltest::ScriptedWindows windows;
  HWND top, window;
  std::unique_ptr<PlainView> view;
  qoplat::testkit::MessageBoxRecorder boxes;
  std::vector<UINT> documentMessages;
};

// The lock is tried from a second process, through a table object of its own, as another user
// would meet it. The status is set to writing twice, yet one move to idle has to free the record.
TEST_F(ViewOnATable, WritingStatusHoldsTheRecordLockAgainstAnotherProcess) {
  ASSERT_TRUE(view->setRecStatus(REC_WRITING));
  ASSERT_TRUE(view->setRecStatus(REC_WRITING));  // locks once
  EXPECT_EQ(view->recStatus(), REC_WRITING);
  const std::string file = path;
  // The result tells three cases apart: 2 means the table could not be opened, 0 that the lock was
  // refused and 1 that it was obtained. A lock obtained is given back at once, so the try leaves
  // nothing behind.
  auto tryLock = [file](ChildProcess&) {
    cTable other;
    if (!other.open(file.c_str())) return 2;
    int locked = other.records().recLock(1);
    if (locked) other.records().recUnlock(1);
    return locked;
  };
  {
    ChildProcess child(tryLock);
    EXPECT_EQ(child.finish(), 0) << "the other user finds the record taken";
  }
  ASSERT_TRUE(view->setRecStatus(REC_IDLE));
  EXPECT_EQ(view->recStatus(), REC_IDLE);
  {
    ChildProcess child(tryLock);
    EXPECT_EQ(child.finish(), 1) << "released by the move to idle";
  }
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(ViewOnATable, ARecordLockedByAnotherUserCannotBeEditedAndIsOccupied) {
  const std::string file = path;
  // The child locks record 1, signals, and then holds the lock until it is let go. This fixes the
  // order, so the parent's attempt falls within the time the lock is held.
  ChildProcess owner([file](ChildProcess& self) {
    cTable other;
    if (!other.open(file.c_str()) || !other.records().recLock(1)) return 2;
    self.signalParent();
    self.waitForParent();
    other.records().recUnlock(1);
    return 0;
  });
  // Without this wait the parent could ask for the record before the child has locked it.
  ASSERT_TRUE(owner.waitForChild());
  EXPECT_FALSE(view->setRecStatus(REC_WRITING));
  // A refused change leaves the status as it was, so the view does not believe it is editing a
  // record it has not locked.
  EXPECT_EQ(view->recStatus(), REC_IDLE);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_NE(lastBox().find("현재 자료를 다른 사람이 쓰고 있습니다."), std::string::npos) << lastBox();
  // Reading the record found it occupied; leaving it only stores idle.
  EXPECT_TRUE(view->setRecStatus(REC_OCCUPIED));
  EXPECT_EQ(view->recStatus(), REC_OCCUPIED);
  EXPECT_TRUE(view->setRecStatus(REC_IDLE));
  // The child is let go before finish is called, because it is still waiting for the parent. Once
  // it has ended with 0 the record is free, and the same request succeeds.
  owner.letChildGo();
  EXPECT_EQ(owner.finish(), 0);
  EXPECT_TRUE(view->setRecStatus(REC_WRITING));
  EXPECT_TRUE(view->setRecStatus(REC_IDLE));
}

TEST_F(ViewOnATable, OccupiedWhileWritingIsRefusedWithItsMessage) {
  ASSERT_TRUE(view->setRecStatus(REC_WRITING));
  EXPECT_FALSE(view->setRecStatus(REC_OCCUPIED));
  // The refusal keeps the writing status, so the move to idle below still has a lock to release.
  EXPECT_EQ(view->recStatus(), REC_WRITING);
  EXPECT_EQ(lastBox(), "Internal error - Occupied status occurred during writing status.");
  EXPECT_TRUE(view->setRecStatus(REC_IDLE));
}

TEST_F(ViewOnATable, AViewWithoutATableKeepsNoStatusAndHasNoDictionary) {
  PlainView bare(window, nullptr, VIEW_REPORT);
  EXPECT_EQ(bare.entries(), 0);
  EXPECT_EQ(bare.curRno(), 0);
  EXPECT_FALSE(bare.hasBaseTable());
  // Without a table there is nothing to lock: the call reports success, but the status stays idle.
  EXPECT_TRUE(bare.setRecStatus(REC_WRITING));
  EXPECT_EQ(bare.recStatus(), REC_IDLE);
  cString out("left");
  EXPECT_FALSE(bare.proc(1, DIC_PROC, "p", out));
  // The output is emptied even when the call fails, so a caller cannot take the old "left" for a
  // result. The name list below follows the same rule.
  EXPECT_EQ(out.length(), 0);
  EXPECT_EQ(std::string(qoErrorGetMsg()).find("This view does not have base table."), 0u);
  cArrayStr names;
  names.append("left");
  EXPECT_FALSE(bare.dicNameList(1, names, DIC_PROC, 0));
  EXPECT_EQ(names.count(), 0);
  EXPECT_FALSE(bare.triggerData(DIC_BEFORE_SAVE, "", out, 0));
  EXPECT_TRUE(boxes.shown().empty()) << "set, not shown";
  EXPECT_EQ(view->entries(), 3);
  EXPECT_EQ(view->curRno(), 1);
}

TEST_F(ViewOnATable, ProceduresAndConditionsLiveInTheBaseTablesDictionary) {
  ASSERT_TRUE(view->procSet(1, DIC_PROC, "합계", "a = 1;"));
  ASSERT_TRUE(view->procSet(1, DIC_PROC, "b", "b = 2;"));
  ASSERT_TRUE(view->procSet(1, DIC_COND, "큰것", "N > 1"));
  cString text;
  ASSERT_TRUE(view->proc(1, DIC_PROC, "합계", text));
  EXPECT_STREQ(text, "a = 1;");
  ASSERT_TRUE(view->proc(1, DIC_COND, "큰것", text));
  EXPECT_STREQ(text, "N > 1");
  cArrayStr names;
  // The last argument 1 puts the place before each name, as in T:b; the later call with 0 gives
  // the bare names.
  ASSERT_TRUE(view->dicNameList(1, names, DIC_PROC, 1));
  std::vector<std::string> listed;
  for (int i = 0; i < names.count(); ++i) listed.push_back(names[i]);
  // Sorted first, so the test does not depend on the order in which the dictionary lists its
  // names.
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{"T:b", "T:합계"}));
  ASSERT_TRUE(view->procRemove(1, DIC_PROC, "b"));
  EXPECT_FALSE(view->proc(1, DIC_PROC, "b", text));
  ASSERT_TRUE(view->dicNameList(1, names, DIC_PROC, 0));
  ASSERT_EQ(names.count(), 1);
  EXPECT_STREQ(names[0], "합계");
  // The language asks the view through its window.
  cRunView* asked = languageHost().viewOfWindow(window);
  ASSERT_EQ(asked, static_cast<cRunView*>(view.get()));
  EXPECT_EQ(asked->viewType(), VIEW_FORM);
  ASSERT_TRUE(asked->proc(1, DIC_COND, "큰것", text));
  EXPECT_STREQ(text, "N > 1");
  cBuffer code;
  // Only the source was stored for this name, so asking for compiled code fails, and does so
  // without a box.
  EXPECT_FALSE(asked->procCompiled(1, DIC_COMPILED, "합계", code));
  // The top window has no handler that answers for a view, so asking it gives null.
  EXPECT_EQ(languageHost().viewOfWindow(top), nullptr);
  EXPECT_TRUE(boxes.shown().empty());
  // Document messages of a run reach the view's window, sent or posted.
  EXPECT_EQ(asked->sendDocument(DOC_CURRNO, 0, 0), 7);
  asked->postDocument(DOC_RESET, 0, 0);
  // The posted message must not have arrived yet: only the sent one is listed until the loop below
  // empties the queue.
  EXPECT_EQ(documentMessages, std::vector<UINT>{DOC_CURRNO});
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  EXPECT_EQ(documentMessages, (std::vector<UINT>{DOC_CURRNO, DOC_RESET}));
  EXPECT_EQ(asked->documentPath(), nullptr) << "no frame, no document";
}

TEST_F(ViewOnATable, APlaceOtherThanTheTableOrAnUnknownKindIsShownAtOnce) {
  const std::string tail =
      "내부코드가 맞지 않습니다. 컴파일된 내용인 경우에는 지난 버전으로 컴파일된 것일 수도 있으므로 다시 "
      "컴파일하시기바랍니다.";
  // The first four cases give a wrong place, 0 or 2; the last two give the right place 1 with a
  // kind the call does not handle. Each returns 0 and shows its box at once, unlike the view
  // without a table, which only sets the error.
  struct Case {
    std::function<int()> call;
    const char* head;
    const char* task;
  } cases[] = {
      {[&] { cString t; return view->proc(0, DIC_PROC, "p", t); }, "Dic position error.\n", "proc"},
      {[&] { cBuffer b; return view->procCompiled(2, DIC_COMPILED, "p", b); }, "Dic position error.\n",
       "procCompiled"},
      {[&] { return view->procSet(0, DIC_PROC, "p", "x"); }, "Dic position error.\n", "procSet"},
      {[&] { return view->procRemove(0, DIC_PROC, "p"); }, "Dic position error.\n", "procRemove"},
      {[&] { cString t; return view->proc(1, DIC_SORT, "p", t); },
       "This function does not support the specified type.\n", "proc"},
      {[&] { return view->procSet(1, DIC_MACRO, "p", "x"); }, "This function does not support the specified type.\n",
       "procSet"},
  };
  for (const Case& c : cases) {
    boxes.clear();
    EXPECT_EQ(c.call(), 0);
    ASSERT_EQ(boxes.shown().size(), 1u) << c.task;
    // No owner of its own: the box takes the application's top window.
    EXPECT_EQ(boxes.shown()[0].owner, top);
    // A position of 0 means the box text begins with the head and the tail together. The task's
    // name may stand anywhere in it.
    EXPECT_EQ(lastBox().find(std::string(c.head) + tail), 0u) << lastBox();
    EXPECT_NE(lastBox().find(c.task), std::string::npos) << lastBox();
  }
}

TEST_F(ViewOnATable, TriggersAreReadStoredAndRemovedByKind) {
  // Triggers of the whole table take an empty field name, while the two field triggers need the
  // field they belong to, here N.
  struct Case {
    uint16_t kind;
    const char* field;
  } cases[] = {{DIC_AFTER_SAVE, ""},  {DIC_DEFVALS, ""}, {DIC_BEFORE_SAVE, ""},         {DIC_AFTER_DELETE, ""},
               {DIC_AFTER_UNDELETE, ""}, {DIC_FLD_AFTER_UPDATE, "N"}, {DIC_FLD_BEFORE_UPDATE, "N"}};
  for (const Case& c : cases) {
    cString text("N = N + 1;");
    // The last argument is the operation: 1 stores, 0 reads and 2 removes. read starts as "old",
    // so both the successful read and the failed one after the removal must be seen to change it.
    ASSERT_TRUE(view->triggerData(c.kind, c.field, text, 1)) << c.kind;
    cString read("old");
    ASSERT_TRUE(view->triggerData(c.kind, c.field, read, 0)) << c.kind;
    EXPECT_STREQ(read, "N = N + 1;");
    ASSERT_TRUE(view->triggerData(c.kind, c.field, text, 2));
    EXPECT_FALSE(view->triggerData(c.kind, c.field, read, 0)) << c.kind;
    EXPECT_EQ(read.length(), 0);
  }
  cString text("x");
  // A procedure is no trigger, so its kind is refused here.
  EXPECT_FALSE(view->triggerData(DIC_PROC, "p", text, 0));
}

// isWorking does more than answer: when the view is busy it also shows the reason. The three calls
// that find it busy make the three boxes counted below, and those that find it idle add none.
TEST_F(ViewOnATable, ABusyViewSaysWhyOverItsWindow) {
  EXPECT_FALSE(view->isWorking());
  view->workStart("자료 정리 중");
  EXPECT_TRUE(view->isWorking());
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].owner, window);
  EXPECT_EQ(lastBox().find("자료 정리 중"), 0u);
  view->workEnd();
  // An empty reason still marks the view as busy, and a standard sentence takes its place in the
  // box.
  view->workStart("");
  EXPECT_TRUE(view->isWorking());
  EXPECT_EQ(lastBox().find("This view is working now."), 0u);
  view->workEnd();
  EXPECT_FALSE(view->isWorking());
  // A long operation running on the table.
  int before = table.workSet(1);
  EXPECT_TRUE(view->isWorking());
  EXPECT_EQ(boxes.shown().size(), 3u);
  // workFree is given the value that workSet returned, which puts the table back to the state
  // before the operation.
  table.workFree(before);
  EXPECT_FALSE(view->isWorking());
}

// The refusals differ in how they are told: print and printSetup show a box, while unselect only
// sets the error. shuffle is not refused and returns 1.
TEST_F(ViewOnATable, PrintingAndUnselectingAreRefusedByTheBaseView) {
  EXPECT_EQ(view->print(0), 0);
  EXPECT_EQ(lastBox().find("This view does not support print."), 0u);
  EXPECT_EQ(view->printSetup(), 0);
  EXPECT_EQ(lastBox().find("This view does not support print setup."), 0u);
  boxes.clear();
  EXPECT_EQ(view->unselect(0), 0);
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_EQ(std::string(qoErrorGetMsg()).find("This view does not support unselect."), 0u);
  EXPECT_EQ(view->shuffle(), 1);
  EXPECT_EQ(view->uiTop(), nullptr);
  EXPECT_EQ(view->menuHandle(), nullptr);
}

}  // namespace
