// The Doc functions against a document window that answers the document
// messages as a grid view does, with a real table behind it.
#include "shell/doc_functions.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "core/notification.h"
#include "core/value_type.h"
#include "language/variables/variables.h"
#include "platform/testkit/message_boxes.h"
#include "platform/testkit/temp_folder.h"
#include "platform/testkit/ui_driver.h"
#include "scripted_windows.h"
#include "shell/view.h"
#include "storage/records/table_records.h"
#include "storage/sorting/table_selection.h"
#include "storage/tables/field.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"
#include "tests/shell/view_table.h"

namespace {

using shelltest::ScriptedWindows;

// One message the document window received, in order of arrival. For DOC_NOTIFY the lParam is also
// kept as a notification pointer, and for other messages noti is null. The notification belongs to
// its sender and may be gone once the call returns, so tests compare this pointer and do not read
// through it.
struct Sent {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  cNoti* noti;
};

// The view object of the document: its record count and a fresh variable
// list for conditions, counted so the test sees it freed.
class TestView : public cView {
 public:
  long entries() const override { return count; }
  cVarList* varList() const override {
    ++listsMade;
    return newVarList();
  }
  long count = 0;
  // Mutable because varList() is const and still has to count its calls.
  mutable int listsMade = 0;
};

class DocFunctions : public testing::Test {
 protected:
  void SetUp() override {
    // The error state is shared by the whole process, so a leftover from an earlier test would
    // disturb the check of qoErrorPending().
    qoErrorClear();
    top = windows.top();
    document = windows.child(top, 1, RECT{0, 0, 300, 200}, [this](HWND, UINT msg, WPARAM wParam, LPARAM lParam)
                                                                -> std::optional<LRESULT> {
      // Ordinary window messages get the default handling and are not recorded, so creation,
      // sizing and painting cannot upset the message counts the tests make.
      if (msg < WM_APP) return std::nullopt;
      // Recorded before it is answered, questions included, so sent.front() shows what a function
      // did first.
      sent.push_back(Sent{msg, wParam, lParam, msg == DOC_NOTIFY ? reinterpret_cast<cNoti*>(lParam) : nullptr});
      switch (msg) {
        case DOC_WNDCLASS:
        case DOC_VIEWCLASS:
          return reinterpret_cast<LRESULT>(&view);
        case DOC_TABLE:
          // Null until openTable() has run; the tests without a table rely on that.
          return reinterpret_cast<LRESULT>(table.get());
        case DOC_CURRNO:
          return current;
        case DOC_SAVECURREC:
          return saveAnswer;
        case DOC_MOVERECORD:
          return 1;
        default:
          // Five is neither 0 nor 1, so a wrapper that passes the answer on can be told from one
          // that reduces it to 1.
          return answer;
      }
    });
  }

  // Messages other than the questions the functions ask on their way.
  std::vector<Sent> actions() const {
    // Filters sent without changing its order. DOC_WNDCLASS is not among the skipped questions and
    // would show up here as an action.
    std::vector<Sent> out;
    for (const Sent& s : sent)
      if (s.message != DOC_VIEWCLASS && s.message != DOC_CURRNO && s.message != DOC_SAVECURREC &&
          s.message != DOC_TABLE)
        out.push_back(s);
    return out;
  }

  // A table of one field in a fresh folder, held open as the document's:
  // five records, the first `deleted` of them marked deleted.
  void openTable(long deleted) {
    std::string path = folder / "t.yb";
    table = std::make_unique<cTable>();
    ASSERT_TRUE(shelltest::openViewTable(path, *table, 5));
    // Record numbers start at 0: with deleted = 3 the records 0, 1 and 2 are marked, and 3 and 4
    // stay.
    for (long n = 0; n < deleted; ++n)
      ASSERT_TRUE(table->records().recDelete(n)) << static_cast<const char*>(qoErrorGetMsg());
    ASSERT_EQ(table->deletedCount(), deleted);
  }

  ScriptedWindows windows;
  qoplat::testkit::UiDriver ui;
  qoplat::testkit::MessageBoxRecorder boxes;
  qoplat::testkit::TempFolder folder;
  HWND top, document;
  TestView view;
  // Declared after folder and so destroyed before it: the table is gone before the folder that
  // holds its file.
  std::unique_ptr<cTable> table;
  std::vector<Sent> sent;
  LRESULT current = 0;
  // What the document answers to DOC_SAVECURREC; 0 stands for a record that cannot be committed.
  LRESULT saveAnswer = 1;
  LRESULT answer = 5;
};

// Negative targets are worked out from the current record and the count. With record 4 of 10, -1
// gives 0, -2 gives 4 - 1 = 3, -3 gives 5, -4 gives 10 - 1 = 9 and -5 gives 10. Targets from 0 up
// pass unchanged, even 25, which is past the end, and -2 on record 0 is sent as -1.
TEST_F(DocFunctions, MoveRecordTurnsTargetCodesIntoRecordNumbers) {
  view.count = 10;
  const struct {
    long current, target, record;
  } cases[] = {
      {4, -1, 0}, {4, -2, 3}, {0, -2, -1},  // the view clamps
      {4, -3, 5}, {4, -4, 9}, {4, -5, 10},  // the new-record row
      {4, 7, 7},  {4, 25, 25},
  };
  for (const auto& c : cases) {
    // Emptied for each case, or front() would still show the first case's commit.
    sent.clear();
    current = c.current;
    EXPECT_EQ(DocMoveRecord(document, c.target), 1);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front().message, static_cast<UINT>(DOC_SAVECURREC));  // committed first
    const std::vector<Sent> moves = actions();
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].message, static_cast<UINT>(DOC_MOVERECORD));
    EXPECT_EQ(moves[0].wParam, 0u);
    EXPECT_EQ(moves[0].lParam, c.record) << c.target;
  }
}

// A 0 from DOC_SAVECURREC ends DocMoveRecord with 0 before DOC_MOVERECORD is sent, so an
// uncommitted record is not left behind.
TEST_F(DocFunctions, MoveRecordStopsWhenTheRecordCannotBeCommitted) {
  saveAnswer = 0;
  EXPECT_EQ(DocMoveRecord(document, -3), 0);
  EXPECT_TRUE(actions().empty());
}

// Each row holds a call, the message it must send and the answer it must give while the window
// answers 5. Negative numbers are widened with their sign, as in WPARAM(-2). The environment code
// and the field number of DocSetFldValue keep only 16 bits: 0x12345 arrives as 0x2345 and 0x10003
// as 3. DocDeleteIf crosses its arguments, the first (11) going into lParam and the second (22)
// into wParam.
TEST_F(DocFunctions, EachWrapperSendsItsMessageWithItsArguments) {
  int buffer = 0;
  const struct {
    const char* name;
    std::function<LRESULT()> call;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT answer;
  } cases[] = {
      {"align", [&] { return DocAlign(document, -2); }, DOC_ALIGN, static_cast<WPARAM>(-2), 0, 5},
      {"env", [&] { return DocAppEnvChanged(document, 0x12345); }, DOC_APPENVCHANGED, 0x2345, 0, 5},
      {"delete all", [&] { return DocDeleteAll(document, 9); }, DOC_DELETEALL, 9, 0, 5},
      {"delete if", [&] { return DocDeleteIf(document, 11, 22); }, DOC_DELETEIF, 22, 11, 5},
      {"get", [&] { return LRESULT(DocGetFldValue(document, -1, &buffer)); }, DOC_GETFLDVALUE,
       static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&buffer), 1},
      {"set", [&] { return LRESULT(DocSetFldValue(document, 0x10003, &buffer)); }, DOC_SETFLDVALUE, 3,
       reinterpret_cast<LPARAM>(&buffer), 1},
      {"move field", [&] { return LRESULT(DocMoveFld(document, 4)); }, DOC_MOVEFLD, 4, 0, 1},
      {"reset", [&] { return DocReset(document, 2); }, DOC_RESET, 2, 0, 5},
      {"sort", [&] { return LRESULT(DocSortFld(document, 3)); }, DOC_SORTFLD, 3, 0, 1},
      {"scale", [&] { return DocScaleSetTop(document, 40); }, DOC_SCALESETTOP, 40, 0, 5},
      {"border", [&] { return LRESULT(DocUiSetBorderStyle(document, 2)); }, DOC_UISETBORDERSTYLE, 2, 0, 1},
      {"bands", [&] { return DocRepShowBandDlg(document); }, DOC_REPSHOWBANDDLG, 0, 0, 5},
      {"page", [&] { return LRESULT(DocQueryAvailRepPage(document, -3)); }, DOC_QUERYAVAILREPPAGE,
       static_cast<WPARAM>(-3), 0, 1},
  };
  for (const auto& c : cases) {
    sent.clear();
    EXPECT_EQ(c.call(), c.answer) << c.name;
    // Exactly one message: unlike DocMoveRecord, these wrappers do not ask for a commit first.
    ASSERT_EQ(sent.size(), 1u) << c.name;
    EXPECT_EQ(sent[0].message, c.message) << c.name;
    EXPECT_EQ(sent[0].wParam, c.wParam) << c.name;
    EXPECT_EQ(sent[0].lParam, c.lParam) << c.name;
  }
  // The other half of the reduced answers: 5 became 1 above, and 0 stays 0.
  answer = 0;
  EXPECT_EQ(DocGetFldValue(document, 1, &buffer), 0);
  EXPECT_EQ(DocWndClass(document), &view);
  EXPECT_EQ(DocViewClass(document), &view);
}

TEST_F(DocFunctions, ANullWindowIsNeverSentAnything) {
  int buffer = 0;
  long count = 9;
  EXPECT_EQ(DocWndClass(nullptr), nullptr);
  EXPECT_EQ(DocViewClass(nullptr), nullptr);
  // The answers are joined with bitwise or, so the sum is 0 only if every single call answered 0;
  // a negative answer would show as well.
  EXPECT_EQ(DocAlign(nullptr, 1) | DocAppEnvChanged(nullptr, 1) | DocDeleteAll(nullptr, 1) |
                DocDeleteIf(nullptr, 1, 2) | DocGetFldValue(nullptr, 1, &buffer) |
                DocSetFldValue(nullptr, 1, &buffer) | DocMoveFld(nullptr, 1) | DocMoveRecord(nullptr, -1) |
                DocReset(nullptr, 0) | DocSortFld(nullptr, 1) | DocScaleSetTop(nullptr, 1) |
                DocUiSetBorderStyle(nullptr, 1) | DocRepShowBandDlg(nullptr) | DocQueryAvailRepPage(nullptr, 1) |
                DocSelectDeleted(nullptr, 1, &count) | DocSelectIf(nullptr, "N > 1", &count),
            0);
  EXPECT_EQ(count, 0);
  // Still empty after all the calls above, so the one box found further down can only come from
  // DocPack.
  EXPECT_TRUE(boxes.shown().empty());
  // Set again, because the selections above have already brought it to 0.
  count = 9;
  EXPECT_EQ(DocPack(nullptr, &count), 0);
  EXPECT_EQ(count, 0);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "No hwnd.");
  EXPECT_TRUE(sent.empty());
}

// The child is made without a handler, so the answers are those of a scripted window left to
// itself: 1 to the commit and close questions, 0 to the others. DocMoveRecord therefore gets past
// the commit, and its 0 comes from the move that nobody carries out.
TEST_F(DocFunctions, AWindowThatKnowsNeitherCommitNorCloseNeverBlocks) {
  HWND plain = windows.child(top, 2, RECT{0, 0, 10, 10});
  EXPECT_EQ(SendMessageA(plain, DOC_SAVECURREC, 0, 0), 1);
  EXPECT_EQ(SendMessageA(plain, DOC_QUERYCLOSE, 0, 0), 1);
  EXPECT_EQ(SendMessageA(plain, DOC_CURRNO, 0, 0), 0);
  EXPECT_EQ(SendMessageA(plain, DOC_WNDCLASS, 0, 0), 0);
  EXPECT_EQ(DocViewClass(plain), nullptr);
  EXPECT_EQ(DocMoveRecord(plain, -3), 0);  // committed, but nobody moves
}

// The table member is still null here, so DOC_TABLE is answered with 0. All three functions then
// answer 0 and show the same text, ending in their own name, in a box owned by the document.
TEST_F(DocFunctions, WithoutATableTheFunctionsShowWhichOneFailed) {
  long count = 5;
  const struct {
    std::function<int()> call;
    const char* task;
  } cases[] = {
      {[&] { return DocPack(document, &count); }, "DocPack()"},
      {[&] { return DocSelectDeleted(document, 1, &count); }, "DocSelectDeleted()"},
      {[&] { return DocSelectIf(document, "N > 1", &count); }, "DocSelectIf()"},
  };
  for (const auto& c : cases) {
    // Cleared for each case, so that the count of 1 and index 0 belong to this call.
    boxes.clear();
    EXPECT_EQ(c.call(), 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, std::string("Table handle이 없습니다.\n하던 일 : ") + c.task);
    EXPECT_EQ(boxes.shown()[0].owner, document);
  }
  EXPECT_TRUE(actions().empty());
}

// Having nothing to remove counts as success: the answer is 1 with a count of 0, and the single
// box is a statement, not a question. DocSelectDeleted answers 0 in the same situation.
TEST_F(DocFunctions, PackSaysWhenNothingIsMarkedDeleted) {
  openTable(0);
  long count = 7;
  EXPECT_EQ(DocPack(document, &count), 1);
  EXPECT_EQ(count, 0);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "삭제 표시된 자료가 없습니다.");
  EXPECT_TRUE(actions().empty());
}

TEST_F(DocFunctions, PackAsksFirstAndACancelChangesNothing) {
  openTable(3);
  // Answers the coming question, so it has to be set before DocPack is called.
  boxes.script({IDCANCEL});
  long count = 7;
  // A cancel answers 1 as well; only the count of 0 tells the caller that no record was removed.
  EXPECT_EQ(DocPack(document, &count), 1);
  EXPECT_EQ(count, 0);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "3개의 삭제표시된 자료가 있습니다.\n서류에서 표시된 자료를 없앨까요?");
  // The low four bits of a message box style hold its set of buttons; the mask drops icon and
  // default-button bits.
  EXPECT_EQ(boxes.shown()[0].style & 0xF, static_cast<UINT>(MB_OKCANCEL));
  EXPECT_TRUE(actions().empty());
  EXPECT_EQ(table->deletedCount(), 3);
}

TEST_F(DocFunctions, APackedDocumentReadsItsRecordsAgainAndReportsItsCount) {
  openTable(3);
  long count = 0;
  // No answer is scripted, so the question gets the recorder's default answer, which lets the pack
  // go on.
  EXPECT_EQ(DocPack(document, &count), 1) << static_cast<const char*>(qoErrorGetMsg());
  EXPECT_EQ(count, 3);
  EXPECT_EQ(table->deletedCount(), 0);
  // Five records less the three marked ones.
  EXPECT_EQ(table->entriesFile(), 2);
  const std::vector<Sent> done = actions();
  // The reset comes before the notification, so the view has read the shortened table by the time
  // others hear of the new count. NOTI_SELECTED is not sent, as no selection was made.
  ASSERT_EQ(done.size(), 2u);
  EXPECT_EQ(done[0].message, static_cast<UINT>(DOC_RESET));
  EXPECT_EQ(done[0].wParam, 0u);
  EXPECT_EQ(done[1].message, static_cast<UINT>(DOC_NOTIFY));
  EXPECT_EQ(done[1].wParam, static_cast<WPARAM>(NOTI_ENTRIES));
}

TEST_F(DocFunctions, AFailedPackIsShownOverTheDocument) {
  openTable(3);
  // The records are gathered in a selection: the engine refuses to pack.
  long selected = 0;
  // With 0 as its first argument this gathers the two records not marked deleted, which is enough
  // for the pack to be refused.
  ASSERT_TRUE(table->selection().recSelectDeleted(0, &selected));
  long count = 9;
  // A failure answers 0, where a cancel and an empty pack answer 1.
  EXPECT_EQ(DocPack(document, &count), 0);
  EXPECT_EQ(count, 0);
  ASSERT_EQ(boxes.shown().size(), 2u);  // the question, then the failure
  // Searching with rfind from position 0 is a test for a beginning: the text must start with
  // kMsgCollected, and more may follow.
  EXPECT_EQ(boxes.shown()[1].text.rfind(kMsgCollected, 0), 0u) << boxes.shown()[1].text;
  EXPECT_EQ(table->deletedCount(), 3);
  EXPECT_EQ(boxes.shown()[1].owner, document);
  EXPECT_TRUE(actions().empty());
  // Showing the failure also uses it up; no error is left pending for the next call to trip over.
  EXPECT_FALSE(qoErrorPending());
}

TEST_F(DocFunctions, ASelectionReportsCountAndSelectionWithOneRecord) {
  openTable(3);
  long count = 0;
  EXPECT_EQ(DocSelectDeleted(document, 0, &count), 1);  // the records not marked deleted
  EXPECT_EQ(count, 2);
  // The count of entries() follows the selection: 2 of the 5 records in the file.
  EXPECT_EQ(table->entries(), 2);
  // The edited record is committed before anything else, so the selection works on its current
  // contents.
  EXPECT_EQ(sent.front().message, static_cast<UINT>(DOC_SAVECURREC));
  const std::vector<Sent> done = actions();
  ASSERT_EQ(done.size(), 3u);
  EXPECT_EQ(done[0].message, static_cast<UINT>(DOC_RESET));
  EXPECT_EQ(done[1].wParam, static_cast<WPARAM>(NOTI_ENTRIES));
  EXPECT_EQ(done[2].wParam, static_cast<WPARAM>(NOTI_SELECTED));
  // The same address twice means that one notification record served both messages.
  EXPECT_EQ(done[1].noti, done[2].noti);
}

TEST_F(DocFunctions, ASelectionThatFailsOrIsRefusedLeavesTheDocumentAlone) {
  openTable(0);
  long count = 9;
  // No record holds: the selection fails with its task.
  EXPECT_EQ(DocSelectIf(document, "N > 1", &count), 0);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "해당 자료가 없습니다.\n하던 일 : 모으기");
  EXPECT_EQ(view.listsMade, 1);  // the view's variables were asked for (and freed)
  // No record is marked deleted: nothing to gather.
  EXPECT_EQ(DocSelectDeleted(document, 1, &count), 0);
  // Index 1, because the box of the failed condition above is still in the list.
  EXPECT_EQ(boxes.shown()[1].text, "해당 자료가 없습니다.");
  EXPECT_TRUE(actions().empty());
  boxes.clear();
  saveAnswer = 0;
  EXPECT_EQ(DocSelectDeleted(document, 1, &count), 0);
  // A refused commit ends the call silently, with no box from DocSelectDeleted itself.
  EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace
