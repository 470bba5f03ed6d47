/*
 * Checks that the recorder answers message boxes without a person at the screen, with the style's
 * default button unless the test scripted another answer, and that it keeps what each box was
 * given.
 */
#include "platform/ui/message_box.h"

#include <gtest/gtest.h>

#include "platform/testkit/message_boxes.h"

namespace {

TEST(MessageBox, DefaultButtonAnswers) {
  qoplat::testkit::MessageBoxRecorder boxes;
  struct Case {
    UINT style;
    int answer;
  } cases[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_YESNO, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_ABORTRETRYIGNORE, IDABORT},
      {MB_RETRYCANCEL, IDRETRY},
      {MB_OK | MB_DEFBUTTON3, IDOK},  // no third button: the first
  };
  for (const Case& c : cases) EXPECT_EQ(MessageBoxA(nullptr, "t", "c", c.style), c.answer) << c.style;
  EXPECT_EQ(boxes.shown().size(), std::size(cases));
}

TEST(MessageBox, RecordsOwnerTextCaptionAndScript) {
  qoplat::testkit::MessageBoxRecorder boxes;
  boxes.script({IDNO});
  // The script holds a single answer, so IDNO stands in for this box's default of IDYES; the next
  // box finds the script used up and gets IDYES again. Null text is recorded as empty, a null
  // caption as the default title.
  EXPECT_EQ(MessageBoxA(HWND(7u), "본문", "제목", MB_YESNO), IDNO);
  EXPECT_EQ(MessageBoxA(nullptr, nullptr, nullptr, MB_YESNO), IDYES);
  ASSERT_EQ(boxes.shown().size(), 2u);
  EXPECT_EQ(boxes.shown()[0].owner, HWND(7u));
  EXPECT_EQ(boxes.shown()[0].text, "본문");
  EXPECT_EQ(boxes.shown()[0].caption, "제목");
  EXPECT_EQ(boxes.shown()[0].answer, IDNO);
  EXPECT_EQ(boxes.shown()[1].text, "");
  EXPECT_EQ(boxes.shown()[1].caption, "오류");
  MessageBeep(MB_ICONQUESTION);
  ASSERT_EQ(boxes.beeps().size(), 1u);
}

}  // namespace
