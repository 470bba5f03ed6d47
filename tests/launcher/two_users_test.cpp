// Two people run the sample application on one work folder at once, each
// at a desktop of their own. One saves a new phone number while the other
// still shows the old one; the other's edit, started on the old value, is
// refused with the lock's message and the stored number is shown, so that
// nothing the first saved is put back by a later save of the second.

// GoogleTest before Xlib, whose None and Bool would rename its types.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/testkit/x_server.h"
#include "platform/text/cp949.h"
#include "tests/launcher/sample_on_display.h"

namespace {

using qotest::SampleOnDisplay;
using qotest::waitFor;
using qoplat::cp949ToUtf8;

class TwoUsers : public SampleOnDisplay {
 protected:
  // Its cases do not look at the logo.
  TwoUsers() { withoutLogo = true; }
  // The first user at their own desktop (a display of its own): while
  // `AtFirstDesk` lives, the fixture's person is theirs.
  struct AtFirstDesk {
    AtFirstDesk(TwoUsers& test, std::unique_ptr<qoplat::testkit::XPerson>& person) : test(test), person(person) {
      test.person.swap(person);
    }
    ~AtFirstDesk() { test.person.swap(person); }
    TwoUsers& test;
    std::unique_ptr<qoplat::testkit::XPerson>& person;
  };
};

TEST_F(TwoUsers, AnEditOnAValueTheOtherSavedIsRefusedAndStartsAgainFromTheStoredOne) {
  std::string old = firstPersonField(kPhoneField);
  ASSERT_NE(old, "?");
  ASSERT_NE(old, "021111");

  // The second user starts first and moves to the phone number (Tab
  // selects it; nothing is edited yet).
  environment = {{"QO_MSGBOX_LOG", folder / "boxes_second.log"}};
  ::Window second = startedMainWindow();
  ASSERT_NE(second, 0u);
  ASSERT_TRUE(waitFor([&] { return keysGoTo() == second; }, 5000)) << "the keys do not go to the second user";
  person->tap(XK_Tab);
  person->tap(XK_Tab);
  RECT window = screenRect(second);
  RECT phoneCaret{};
  ASSERT_TRUE(waitFor(
      [&] {
        phoneCaret = blinkingCaret(window, 1500);
        return phoneCaret.bottom > phoneCaret.top;
      },
      8000))
      << "no caret in the second user's phone number";

  // The first user starts at their own desktop, types a new number and
  // closes the window: the record is written as the form closes.
  qoplat::testkit::XServer firstDesk;
  ASSERT_TRUE(firstDesk.running()) << "Xvfb did not start";
  auto firstPerson = std::make_unique<qoplat::testkit::XPerson>(firstDesk.name());
  ASSERT_NE(firstPerson->display(), nullptr);
  {
    AtFirstDesk desk(*this, firstPerson);
    pid_t first = startAnother("stderr_first.txt", {{"QO_MSGBOX_LOG", folder / "boxes_first.log"},
                                                    {"DISPLAY", firstDesk.name()}});
    ::Window firstWindow = mainWindowBesides(0);
    ASSERT_NE(firstWindow, 0u) << "no window of the first user; " << folder.read("stderr_first.txt");
    ASSERT_TRUE(waitFor([&] { return keysGoTo() == firstWindow; }, 5000)) << "the keys do not go to the first user";
    ASSERT_GT(blinkingCaret(screenRect(firstWindow)).bottom, 0) << "the first user's form shows no caret";
    person->tap(XK_Tab);
    person->tap(XK_Tab);
    typeText("021111");
    altF4();
    ASSERT_EQ(exitCodeOf(first, 10000), 0) << folder.read("stderr_first.txt");
  }
  ASSERT_EQ(firstPersonField(kPhoneField), "021111");

  // The second user goes on where they were (the number still selected):
  // the first key of an edit of the number they still see is refused with
  // the lock's message.
  XSetInputFocus(person->display(), second, RevertToParent, CurrentTime);
  ASSERT_TRUE(waitFor([&] { return keysGoTo() == second; }, 5000));
  typeText("9");
  ::Window box = 0;
  ASSERT_TRUE(waitFor([&] { return (box = otherWindowShown(second)) != 0; }, 10000)) << stderrText();
  // The box once its text is drawn, to be looked at.
  waitFor(
      [&] {
        std::vector<uint32_t> pixels = person->grab(screenRect(box));
        return std::any_of(pixels.begin(), pixels.end(), [&](uint32_t p) { return p != pixels[0]; });
      },
      5000);
  writeScreenPng(screenRect(box), std::string(QO_TEST_BINARY_DIR) + "/two_users_refusal.png");
  EXPECT_EQ(firstPersonField(kPhoneField), "021111") << "the refused typing was written while the box was up";
  person->tap(XK_Return);
  ASSERT_TRUE(waitFor([&] { return otherWindowShown(second) == 0; }, 5000)) << "the box stays";
  ASSERT_EQ(boxesLogged("boxes_second.log").size(), 1u) << folder.read("boxes_second.log");
  EXPECT_NE(boxesLogged("boxes_second.log")[0].find(cp949ToUtf8("현재 자료를 다른 사람이 쓰고 있습니다.")),
            std::string::npos)
      << boxesLogged("boxes_second.log")[0];
  EXPECT_EQ(firstPersonField(kPhoneField), "021111") << "the refused edit wrote the old number back";

  // The number shown now is the stored one (the picture shows it selected
  // again); the next edit starts from it: a new number typed over it is
  // taken without a box and stored as the window closes.
  ASSERT_TRUE(waitFor(
      [&] {
        RECT caret = blinkingCaret(window, 1500);
        return caret.top == phoneCaret.top;
      },
      8000))
      << "the caret is not back in the phone number";
  writeScreenPng(window, std::string(QO_TEST_BINARY_DIR) + "/two_users_second_after_refusal.png");
  typeText("0299");
  closedByAltF4();
  EXPECT_EQ(firstPersonField(kPhoneField), "0299");
  EXPECT_EQ(boxesLogged("boxes_second.log").size(), 1u) << folder.read("boxes_second.log");
  EXPECT_TRUE(boxesLogged("boxes_first.log").empty()) << folder.read("boxes_first.log");
}

}  // namespace
