// The sample application on a Korean desktop, where ibus with its Hangul
// engine takes the keys: a new user types a name in Hangul at once, as
// the run time asks for Korean input when it starts, and a message box
// brought up by Alt+F4 (which the window manager takes for itself) takes
// the Enter that answers it, with the input method and without.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/testkit/desktop_programs.h"
#include "platform/text/cp949.h"
#include "tests/launcher/sample_on_display.h"

namespace {

using qoplat::testkit::InputMethodServer;
using qoplat::testkit::KoreanInput;
using qotest::SampleOnDisplay;
using qotest::waitFor;

// The name and birthday fields of the start form, from the main window's
// top-left corner.
constexpr POINT kNamePlaceOnStartForm{150, 127};
constexpr POINT kBirthdayPlaceOnStartForm{133, 223};

class SampleKoreanOnDisplay : public SampleOnDisplay {
 protected:
  SampleKoreanOnDisplay() { withoutLogo = true; }
  void SetUp() override {
    SampleOnDisplay::SetUp();
    if (IsSkipped() || HasFatalFailure() || !withInputMethod) return;
    std::string missing = InputMethodServer::missing(KoreanInput::Ibus);
    if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
    im = std::make_unique<InputMethodServer>(KoreanInput::Ibus, server->name());
    ASSERT_TRUE(im->running()) << "the input method did not start: no " << im->stalled();
    environment = {{"XMODIFIERS", im->modifiers()}};
  }
  void TearDown() override {
    SampleOnDisplay::TearDown();
    im.reset();
  }
  POINT at(const RECT& window, POINT p) const { return POINT{window.left + p.x, window.top + p.y}; }
  // Keys at a person's pace: the input method answers each before the next.
  void typeKeys(const char* keys) {
    for (const char* k = keys; *k; ++k) {
      person->tap(static_cast<KeySym>(*k));
      usleep(100 * 1000);
    }
  }
  // A birthday the form refuses, then Alt+F4, which the window manager
  // takes: the box that says so answers the person's Enter, and the
  // application stays with its form; once the date is right, Alt+F4 ends it.
  void closingRefusedAndAnswered() {
    if (!qoplat::testkit::WindowManager::installed()) GTEST_SKIP() << "openbox is not installed (Debian package openbox)";
    qoplat::testkit::WindowManager manager(server->name());
    ASSERT_TRUE(manager.running());
    ::Window main = startedMainWindow();
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(readyForKeys(main)) << "the keys do not go to the main window";
    const RECT window = screenRect(main);
    birthday(window, "19511345");
    altF4();
    ::Window box = 0;
    ASSERT_TRUE(waitFor([&] { return (box = boxBeside(main)) != 0; }, 10000)) << "no box for the bad date";
    ASSERT_TRUE(readyForKeys(box)) << "the keys do not go to the box";
    writeScreenPng(screenRect(box), std::string(QO_TEST_BINARY_DIR) + "/sample_close_refused.png");
    person->tap(XK_Return);
    EXPECT_TRUE(waitFor([&] { return boxBeside(main) == 0; }, 5000)) << "Enter did not answer the box";
    EXPECT_FALSE(ended()) << "the application ended with a refused date";
    // What is still up is closed by the mouse, so that the date can be put right.
    for (int tries = 0; tries < 5 && (box = boxBeside(main)) != 0; ++tries) {
      const RECT r = screenRect(box);
      person->click(POINT{(r.left + r.right) / 2, r.bottom - 25});
      waitFor([&] { return boxBeside(main) == 0; }, 2000);
    }
    settle(window);
    writeScreenPng(window, std::string(QO_TEST_BINARY_DIR) + "/sample_close_refused_answered.png");
    birthday(window, "19510212");
    altF4();
    ASSERT_TRUE(waitFor([&] { return ended(); }, 10000)) << "still running after Alt+F4";
    EXPECT_EQ(exitCode, 0) << stderrText();
  }
  // A message box of the application (it bears the application's title).
  ::Window boxBeside(::Window main) {
    for (::Window w : windowsTitled("주소록"))
      if (w != main) return w;
    return 0;
  }
  void birthday(const RECT& window, const char* digits) {
    person->click(at(window, kBirthdayPlaceOnStartForm));
    settle(window);
    person->key(XK_Control_L, true);
    person->tap(XK_a);
    person->key(XK_Control_L, false);
    typeText(digits);
    // The person sees the date in the field before going on.
    settle(window);
  }
  bool withInputMethod = true;
  std::unique_ptr<InputMethodServer> im;
};

class SampleWithoutInputMethodOnDisplay : public SampleKoreanOnDisplay {
 protected:
  SampleWithoutInputMethodOnDisplay() { withInputMethod = false; }
};

// The person clicks the name, goes to its end and types 한글 (g k s r m f
// on the keyboard), without switching the input method first.
TEST_F(SampleKoreanOnDisplay, ANameIsTypedInHangulWithoutSwitchingFirst) {
  const std::string name = firstPersonField(kNameField);
  ::Window main = startedMainWindow();
  ASSERT_NE(main, 0u);
  const RECT window = screenRect(main);
  settle(window);
  person->click(at(window, kNamePlaceOnStartForm));
  settle(window);
  person->tap(XK_End);
  typeKeys("gksrmf");
  person->tap(XK_Tab);
  settle(window);
  writeScreenPng(window, std::string(QO_TEST_BINARY_DIR) + "/sample_korean_name_typed.png");
  altF4();
  ASSERT_TRUE(waitFor([&] { return ended(); }, 10000)) << "still running after Alt+F4";
  EXPECT_EQ(exitCode, 0) << stderrText();
  EXPECT_EQ(qoplat::cp949ToUtf8(firstPersonField(kNameField)), qoplat::cp949ToUtf8(name + "한글"));
}

TEST_F(SampleKoreanOnDisplay, TheBoxAltF4BringsUpTakesTheEnterThatAnswersIt) { closingRefusedAndAnswered(); }

TEST_F(SampleWithoutInputMethodOnDisplay, TheBoxAltF4BringsUpTakesTheEnterThatAnswersIt) {
  closingRefusedAndAnswered();
}

}  // namespace
