/*
 * Checks the message box helpers, then further parts of the application object and the
 * notification record. A recorder stands in for the screen: it notes each box and beep and answers
 * from a script, or with the default button when there is none. The box tests first set the
 * application's name, which is the caption unless a call gives its own. The later tests change the
 * one object behind qoApp(), so what they register is taken out again.
 */
#include "services/message_boxes.h"

#include <gtest/gtest.h>

#include "core/error_state.h"
#include "core/notification.h"
#include "platform/testkit/message_boxes.h"
#include "platform/ui/message_box.h"
#include "services/app_info.h"

namespace {

class MessageBoxes : public testing::Test {
 protected:
  void SetUp() override { qoApp()->setAppName("가계부"); }
  qoplat::testkit::MessageBoxRecorder boxes;
};

struct BoxKind {
  int (*show)(HWND, const char*);
  UINT style;
  UINT beep;
  int defaultAnswer;
};

TEST_F(MessageBoxes, EachKindHasItsIconButtonsAndSound) {
  const BoxKind kinds[] = {
      {MbOK, MB_ICONEXCLAMATION | MB_OK, MB_ICONEXCLAMATION, IDOK},
      {MbOC, MB_ICONQUESTION | MB_OKCANCEL, MB_ICONQUESTION, IDOK},
      {MbYN, MB_ICONQUESTION | MB_YESNO, MB_ICONQUESTION, IDYES},
      {MbYNC, MB_ICONQUESTION | MB_YESNOCANCEL, MB_ICONQUESTION, IDYES},
      {MbError, MB_ICONHAND | MB_OK, MB_ICONHAND, IDOK},
  };
  for (const BoxKind& kind : kinds) {
    // The recorder is shared by all five kinds, so it is emptied before the counts of one are
    // checked.
    boxes.clear();
    EXPECT_EQ(kind.show(nullptr, "내용"), kind.defaultAnswer);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].style, kind.style);
    EXPECT_EQ(boxes.shown()[0].caption, "가계부");
    EXPECT_EQ(boxes.shown()[0].text, "내용");
    ASSERT_EQ(boxes.beeps().size(), 1u);
    EXPECT_EQ(boxes.beeps()[0], kind.beep);
  }
}

TEST_F(MessageBoxes, ScriptedAnswersComeBack) {
  boxes.script({IDNO, IDCANCEL});
  EXPECT_EQ(MbYN(nullptr, "a"), IDNO);
  EXPECT_EQ(MbYNC(nullptr, "b"), IDCANCEL);
  // The two scripted answers are used up, so the default button, Yes, answers.
  EXPECT_EQ(MbYN(nullptr, "c"), IDYES);
}

TEST_F(MessageBoxes, OwnCaptionAndNoBeep) {
  // With no script the second button is the default, hence Cancel. The zero sound means no beep.
  EXPECT_EQ(qoMessageBox(nullptr, "t", "제목", 0, MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
  EXPECT_EQ(boxes.shown()[0].caption, "제목");
  EXPECT_TRUE(boxes.beeps().empty());
  // An empty caption falls back to the application's name.
  qoMessageBox(nullptr, "t", "", 0, MB_OK);
  EXPECT_EQ(boxes.shown()[1].caption, "가계부");
}

TEST_F(MessageBoxes, OutOfMemoryUsesTheSystemCaption) {
  MbOutOfMemory();
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "메모리가 부족합니다.");
  EXPECT_EQ(boxes.shown()[0].caption, "오류");
  EXPECT_EQ(boxes.shown()[0].style, MB_ICONHAND | MB_SYSTEMMODAL | MB_OK);
}

TEST(AppInfo, FieldsAreCutAndDerived) {
  cAppInfo* app = qoApp();
  EXPECT_EQ(app, qoApp());
  EXPECT_NE(app->appName(), nullptr);
  app->setUser("abcdefghijklmnopqrstuvwxyz0123", "secret-password");
  // The name of 30 characters is cut to 20 and the password to 8. Null, below, empties the field.
  EXPECT_STREQ(app->userID(), "abcdefghijklmnopqrst");
  EXPECT_STREQ(app->userPWD(), "secret-p");
  app->setUser(nullptr, nullptr);
  EXPECT_STREQ(app->userID(), "");
  app->setAppFileName("C:\\APP\\가계부\\shop.exe");
  EXPECT_STREQ(app->appDir(), "C:\\APP\\가계부\\");
  EXPECT_STREQ(app->appFileName(), "C:\\APP\\가계부\\shop.exe");
  // Odd values go to the even number nearer zero: 13 gives 12, and -3 gives -2. Clearing the
  // lowest bit would give -4 for the latter.
  app->setAlignMode(13);
  EXPECT_EQ(app->alignMode(), 12);
  app->setAlignMode(7);
  EXPECT_EQ(app->alignMode(), 6);
  app->setAlignMode(5);
  EXPECT_EQ(app->alignMode(), 4);
  app->setAlignMode(-3);
  EXPECT_EQ(app->alignMode(), -2);
  EXPECT_EQ(QueryAppTopWindow(), nullptr);
}

int pumps = 0;
int countingPump() { return ++pumps; }

TEST(AppInfo, UserCancelIsCaughtOnceAfterPumping) {
  cAppInfo* app = qoApp();
  app->setPumpCallback(countingPump);
  qoErrorClear();
  EXPECT_EQ(app->catchUserCancel(), 0);
  EXPECT_EQ(pumps, 1);
  EXPECT_FALSE(qoErrorPending());
  app->setUserCancel();
  // A caught cancel is reported once: the flag is cleared and the error text set, so the next call
  // answers 0 again.
  EXPECT_EQ(app->catchUserCancel(), 1);
  EXPECT_EQ(app->userCancel(), 0);
  EXPECT_STREQ(qoErrorGetMsg().data(), "실행이 취소되었습니다 !!");
  EXPECT_EQ(app->catchUserCancel(), 0);
  app->setPumpCallback(nullptr);
  qoMsgProcess();
  // The three catchUserCancel calls pumped once each; with the callback taken away qoMsgProcess
  // adds nothing.
  EXPECT_EQ(pumps, 3);
}

TEST(AppInfo, ConnectionsRemovedFromTheEnd) {
  cAppInfo* app = qoApp();
  int a, b;
  app->connectAdd(&a);
  app->connectAdd(&b);
  app->connectAdd(&a);
  // The list is a, b, a and the last match goes, leaving a, b. A search from the front would leave
  // b, a.
  app->connectRemove(&a);
  ASSERT_EQ(app->connectCount(), 2);
  EXPECT_EQ(app->connectHandle(0), &a);
  EXPECT_EQ(app->connectHandle(1), &b);
  app->connectRemove(&b);
  app->connectRemove(&a);
  // The handle is no longer in the list, and removing it again changes nothing.
  app->connectRemove(&a);
  EXPECT_EQ(app->connectCount(), 0);
}

TEST(Notification, NoTopWindowAnswersZero) {
  cNoti noti;
  EXPECT_EQ(noti.hwndFrom, nullptr);
  EXPECT_EQ(noti.sendTop(NOTI_MESSAGEBOX), 0);
  EXPECT_EQ(noti.send(nullptr, 5), 0);
  noti.text = "x";
  cNoti copy(noti);
  // Compares addresses, not letters: a copied notification shares the text's storage.
  EXPECT_EQ(copy.text.data(), noti.text.data());
}

}  // namespace
