/*
 * Follows one shared error state through its life: a message, a trail of lines below it, an error
 * number and a count that suppresses changes. File, record and field are noted first and reach the
 * trail only when a task is set, so the order of calls decides what the user reads. Showing the
 * error puts up a message box, which a recorder catches here, and then clears the state.
 */
#include "core/error_state.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/system/last_error.h"
#include "platform/testkit/message_boxes.h"
#include "platform/ui/common_dialog_error.h"
#include "platform/ui/message_box.h"
#include "services/app_info.h"
#include "tests/support/error_text.h"

namespace {

class ErrorState : public testing::Test {
 protected:
  // The state outlives each test, so a suppression left over from an earlier one is counted down
  // to 0 before clearing. The application name set here is the caption expected on the box.
  void SetUp() override {
    while (qoErrorSuppressed()) qoErrorStart();
    qoErrorClear();
    qoApp()->setAppName("시험");
  }
  qoplat::testkit::MessageBoxRecorder boxes;
};

TEST_F(ErrorState, MessageThenDocumentAndTask) {
  EXPECT_EQ(qoErrorSetMsg("A"), 0);
  qoErrorSetFile("D");
  EXPECT_EQ(qoErrorSetTask("T"), 0);
  EXPECT_EQ(str(qoErrorGetMsg()), "A\n하던 일 : T\n서류명 : D");
}

TEST_F(ErrorState, OuterTaskComesFirst) {
  qoErrorSetMsg("M");
  // Record numbers count from 0 but are shown from 1.
  qoErrorSetRecNo(0);
  qoErrorSetFldName("이름");
  qoErrorSetTask("inner");
  // The later task goes in front of the trail, while the record and field lines stay under the
  // inner task that wrote them.
  qoErrorSetTask("outer");
  EXPECT_EQ(str(qoErrorGetMsg()), "M\n하던 일 : outer\n하던 일 : inner\n자료 위치 : 1\n항목명 : 이름");
}

TEST_F(ErrorState, NullTaskAddsOnlyNotedLines) {
  qoErrorSetMsg("M");
  qoErrorSetFldName("F");
  // A null task writes the noted lines without a task line of its own.
  qoErrorSetTask(nullptr);
  EXPECT_EQ(str(qoErrorGetMsg()), "M\n항목명 : F");
}

TEST_F(ErrorState, TrailStopsGrowingAtThreeHundredBytes) {
  qoErrorSetMsg("M");
  // The limit is tested before adding. The trail is empty, so these 290 bytes go in along with a
  // line break and a 10-byte label, giving 301; the next task finds the trail too long.
  std::string task(290, 'x');
  EXPECT_EQ(qoErrorSetTask(task.c_str()), 0);  // under the limit: added, ends longer than 300
  cString before = qoErrorGetMsg();
  qoErrorSetFile("D");
  int length = qoErrorSetTask("more");
  EXPECT_EQ(length, static_cast<int>(before.length()) - 1);  // the trail's length (message is 1 byte)
  EXPECT_EQ(str(qoErrorGetMsg()), str(before));  // nothing added, the noted file dropped
}

TEST_F(ErrorState, SuppressionNestsAndNumberStillChanges) {
  qoErrorSetMsg("keep");
  EXPECT_EQ(qoErrorStop(), 1);
  EXPECT_EQ(qoErrorStop(), 2);
  qoErrorStart();
  EXPECT_EQ(qoErrorSetMsg("lost"), 0);
  // The text is dropped while suppressed, but the number -2 is stored.
  EXPECT_EQ(errSetMsg("lost too", -2), 0);
  EXPECT_EQ(errNo(), -2);
  EXPECT_EQ(qoErrorSetTask("t"), 0);
  qoErrorStart();
  EXPECT_FALSE(qoErrorSuppressed());
  // These two calls have no matching stop. If they took the count below 0, the next stop would not
  // return 1.
  qoErrorStart();
  qoErrorStart();
  EXPECT_EQ(qoErrorStop(), 1);  // the count stayed at 0
  qoErrorStart();
  EXPECT_EQ(str(qoErrorGetMsg()), "keep");
}

TEST_F(ErrorState, ClearKeepsNumberSetMsgResetsIt) {
  errSetMsg("missing", QO_ERRNO_NO_ENTRY);
  EXPECT_EQ(errNo(), -1);
  qoErrorClear();
  EXPECT_EQ(errNo(), -1);
  EXPECT_FALSE(qoErrorPending());
  // Setting a message without a number resets it to 0, while clearing leaves the old number
  // readable.
  qoErrorSetMsg("other");
  EXPECT_EQ(errNo(), 0);
  qoErrorChangeMsg("changed");
  EXPECT_EQ(str(qoErrorGetMsg()), "changed");
  qoErrorSetMsg(nullptr);
  EXPECT_FALSE(qoErrorPending());
}

TEST_F(ErrorState, LongNamesAreCutToTheirFields) {
  qoErrorSetMsg("M");
  std::string name(300, 'n');
  qoErrorSetFile(name.c_str());
  qoErrorSetTask(nullptr);
  // Of the 300 bytes given, 259 are kept.
  EXPECT_EQ(str(qoErrorGetMsg()), "M\n서류명 : " + std::string(259, 'n'));
}

TEST_F(ErrorState, ShowDisplaysAndClears) {
  qoErrorSetMsg("고장");
  qoErrorSetTask("일");
  qoErrorShow(nullptr);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "고장\n하던 일 : 일");
  EXPECT_EQ(boxes.shown()[0].caption, "시험");
  EXPECT_EQ(boxes.shown()[0].style, MB_ICONHAND | MB_OK);
  ASSERT_EQ(boxes.beeps().size(), 1u);
  EXPECT_EQ(boxes.beeps()[0], MB_ICONHAND);
  EXPECT_FALSE(qoErrorPending());
}

TEST_F(ErrorState, ShowWithoutMessageKeepsTrail) {
  qoErrorSetMsg(nullptr);
  qoErrorSetFile("D");
  qoErrorSetTask("T");
  qoErrorShow(nullptr);
  EXPECT_TRUE(boxes.shown().empty());
  // Changing the message keeps the trail, which shows that the call without a message did not
  // clear it.
  qoErrorChangeMsg("now");
  EXPECT_EQ(str(qoErrorGetMsg()), "now\n하던 일 : T\n서류명 : D");
}

TEST_F(ErrorState, ShowWhileSuppressedShowsButKeeps) {
  qoErrorSetMsg("M");
  qoErrorSetFile("D");
  qoErrorStop();
  // The box still appears, but the state is not cleared while suppressed. D is absent because no
  // task moved it into the trail.
  qoErrorShow(nullptr);
  qoErrorStart();
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "M");
  EXPECT_TRUE(qoErrorPending());
}

TEST_F(ErrorState, SystemErrorTextOrCallersText) {
  SetLastError(ERROR_FILE_NOT_FOUND);
  qoErrorSetSystem("fallback");
  EXPECT_EQ(str(qoErrorGetMsg()), "지정된 파일을 찾을 수 없습니다.\r\n");
  // The system has no text for this number, so the caller's text is used; the system text above
  // keeps its own line end.
  SetLastError(999999);
  qoErrorSetSystem("fallback");
  EXPECT_EQ(str(qoErrorGetMsg()), "fallback");
}

TEST_F(ErrorState, CheckMemory) {
  int x = 0;
  qoErrorClear();
  EXPECT_EQ(checkMemory(&x), &x);
  EXPECT_FALSE(qoErrorPending());
  SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  // The pointer is passed through either way, and an error is recorded only when it is null.
  EXPECT_EQ(checkMemory(nullptr), nullptr);
  EXPECT_TRUE(qoErrorPending());
}

TEST_F(ErrorState, CommonDialogErrors) {
  qoErrorSetMsg("earlier");
  qoplat::setCommDlgExtendedError(0);
  EXPECT_EQ(qoErrorSetCommonDlg("x"), 0);  // the user cancelled
  EXPECT_EQ(str(qoErrorGetMsg()), "earlier");
  qoplat::setCommDlgExtendedError(FNERR_FILENAMECODES);
  EXPECT_EQ(qoErrorSetCommonDlg("x"), 1);
  EXPECT_EQ(str(qoErrorGetMsg()), "Error codes for the Open and Save As common dialog boxes.");
  // This code has no text of its own, so the caller's is taken.
  qoplat::setCommDlgExtendedError(0x3999);
  EXPECT_EQ(qoErrorSetCommonDlg("own text"), 1);
  EXPECT_EQ(str(qoErrorGetMsg()), "own text");
  qoErrorStop();
  qoplat::setCommDlgExtendedError(PDERR_NODEFAULTPRN);
  // Suppression also gives 0, so that result alone does not prove that the user cancelled.
  EXPECT_EQ(qoErrorSetCommonDlg("x"), 0);
  qoErrorStart();
  EXPECT_EQ(str(qoErrorGetMsg()), "own text");
}

}  // namespace
