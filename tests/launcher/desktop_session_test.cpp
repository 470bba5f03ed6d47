// The sample application on a desktop, as a person uses it: it stays open
// while they look at it, takes what they type and ends when they close it.
#include <X11/keysym.h>

#include <string>
#include <vector>

#include "platform/text/cp949.h"
#include "tests/launcher/sample_on_display.h"

namespace {

using qotest::SampleOnDisplay;
using qotest::waitFor;
using qoplat::cp949ToUtf8;

class DesktopSession : public SampleOnDisplay {};

// One session of a person at the sample application: it stays open past
// the caret's blinks, takes a new phone number, tells an impossible date
// once (in a box, not on stderr) and ends with Alt+F4, the record written.
TEST_F(DesktopSession, StaysOpenTakesTypingTellsABadDateOnceAndEndsAtAltF4) {
  std::string phone = firstPersonField(kPhoneField);
  ASSERT_NE(phone, "?");
  environment = {{"QO_MSGBOX_LOG", folder / "boxes.log"}};
  ::Window main = startedMainWindow();
  ASSERT_NE(main, 0u);

  // Past the first blinks of the caret the application is still there, and
  // its caret still blinks in the field that has the focus.
  RECT window = screenRect(main);
  EXPECT_FALSE(waitFor([&] { return ended(); }, static_cast<int>(startedAt + 5000 - qotest::monotonicMs())))
      << "ended by itself with " << exitCode << ": " << stderrText();
  RECT caret = blinkingCaret(window);
  ASSERT_GT(caret.bottom, caret.top) << "no caret blinks in the window";
  writeScreenPng(window, std::string(QO_TEST_BINARY_DIR) + "/sample_on_display.png");
  ASSERT_TRUE(waitFor([&] { return keysGoTo() == main; }, 5000)) << "the keys do not go to the main window";

  // The phone number (the third field; Tab selects its text) gets a new one.
  person->tap(XK_Tab);
  person->tap(XK_Tab);
  typeText("0212345678");
  RECT phoneCaret{};
  ASSERT_TRUE(waitFor(
      [&] {
        phoneCaret = blinkingCaret(window, 1500);
        return phoneCaret.top > caret.top;
      },
      5000))
      << "the caret did not move to a lower field";

  // On to the birthday (the fifth field): an impossible date, and Tab.
  person->tap(XK_Tab);
  person->tap(XK_Tab);
  typeText("2024.02.30");
  person->tap(XK_Tab);
  ::Window box = 0;
  ASSERT_TRUE(waitFor([&] { return (box = otherWindowShown(main)) != 0; }, 10000)) << stderrText();
  writeScreenPng(screenRect(box), std::string(QO_TEST_BINARY_DIR) + "/sample_on_display_date_box.png");
  // The person closes the box with Enter: the caret blinks in the date
  // again, and no second box came.
  person->tap(XK_Return);
  ASSERT_TRUE(waitFor([&] { return otherWindowShown(main) == 0; }, 5000)) << "a second box came";
  RECT back{};
  ASSERT_TRUE(waitFor(
      [&] {
        back = blinkingCaret(window, 1500);
        return back.bottom > back.top;
      },
      8000));
  EXPECT_GT(back.top, phoneCaret.top);
  EXPECT_EQ(otherWindowShown(main), 0u);
  ASSERT_EQ(boxesLogged().size(), 1u) << folder.read("boxes.log");
  EXPECT_NE(boxesLogged()[0].find(cp949ToUtf8("2월은 29까지 있습니다.")), std::string::npos) << boxesLogged()[0];
  EXPECT_EQ(stderrText().find("[message box]"), std::string::npos) << stderrText();

  // Escape gives the date back; Alt+F4 closes the window and the form
  // writes the record as it closes.
  person->tap(XK_Escape);
  altF4();
  ASSERT_TRUE(waitFor([&] { return ended(); }, 10000)) << "still running after Alt+F4";
  EXPECT_EQ(exitCode, 0) << stderrText();
  EXPECT_EQ(stderrText().find("ending the message loop"), std::string::npos) << stderrText();
  EXPECT_EQ(boxesLogged().size(), 1u) << folder.read("boxes.log");
  EXPECT_EQ(firstPersonField(kPhoneField), "0212345678");
  EXPECT_NE(phone, "0212345678");
}

}  // namespace
