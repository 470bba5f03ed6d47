// A program starting while its input method server takes the connection
// and then answers nothing (hung, or too busy as it starts itself): the
// program goes on without an input method after the answer time, and the
// person types in plain letters, where it used to wait for good.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/controls/edit.h"
#include "platform/testkit/x_server.h"
#include "platform/x11/x11_start.h"
#include "tests/platform/mute_input_method.h"
#include "tests/platform/window_test_support.h"
#include "tests/platform/x_display.h"

using qoplat::testkit::pumpUntil;
using qoplat::x11::InputStyle;
using qotest::MuteInputMethod;

namespace {

class InputMethodOpening : public qotest::XDisplayTest,
                           public ::testing::WithParamInterface<MuteInputMethod::SilentFrom> {
 protected:
  void SetUp() override {
    if (!qoplat::testkit::XServer::installed()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    ASSERT_TRUE(server() && server()->running()) << "Xvfb did not start";
    mute = std::make_unique<MuteInputMethod>(server()->name(), GetParam());
    ASSERT_TRUE(mute->running()) << "the silent input method could not take its place on the display";
    const char* old = std::getenv("XMODIFIERS");
    oldModifiers = old ? old : "";
    hadModifiers = old != nullptr;
    setenv("XMODIFIERS", MuteInputMethod::modifiers().c_str(), 1);
    // Seconds, not the program's twenty: the wait itself is not what is shown.
    qoplat::x11::setInputMethodAnswerTime(2000);
    XDisplayTest::SetUp();
  }
  void TearDown() override {
    XDisplayTest::TearDown();
    qoplat::x11::setInputMethodAnswerTime(20000);
    hadModifiers ? setenv("XMODIFIERS", oldModifiers.c_str(), 1) : unsetenv("XMODIFIERS");
    mute.reset();
  }

  qotest::MessageLog log;  // the test window's class
  std::unique_ptr<MuteInputMethod> mute;
  std::string oldModifiers;
  bool hadModifiers = false;
};

std::string textIn(HWND w) {
  char text[64] = {};
  GetWindowTextA(w, text, sizeof text);
  return text;
}

// Whichever step of the opening the server falls silent at (describing
// itself, greeting the program's connection, answering its first
// message), the program's window shows, without an input method, and a
// field takes the person's letters.
TEST_P(InputMethodOpening, AServerThatNeverAnswersIsLeftAndTheFieldTakesPlainLetters) {
  HWND w = qotest::makeTopLevel("QoTestRecorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 420, 200});
  ASSERT_TRUE(w);
  HWND field = CreateWindowExA(0, "edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 280, 24, w,
                               HMENU(static_cast<uint32_t>(1)), nullptr, nullptr);
  ASSERT_NO_FATAL_FAILURE(shownOnScreen(w));
  EXPECT_EQ(qoplat::x11::inputStyleOf(w), InputStyle::Absent);
  EXPECT_TRUE(mute->reachedItsSilence()) << "the program never came to the step the server is silent at";

  RECT r;
  GetWindowRect(field, &r);
  person->click(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  ASSERT_TRUE(pumpUntil([&] { return GetFocus() == field; }));
  for (KeySym k : {XK_a, XK_b, XK_c}) person->tap(k);
  EXPECT_TRUE(pumpUntil([&] { return textIn(field) == "abc"; })) << textIn(field);
}

INSTANTIATE_TEST_SUITE_P(Steps, InputMethodOpening,
                         ::testing::Values(MuteInputMethod::SilentFrom::ItsDescription,
                                           MuteInputMethod::SilentFrom::TheGreeting,
                                           MuteInputMethod::SilentFrom::TheConnection),
                         [](const ::testing::TestParamInfo<MuteInputMethod::SilentFrom>& info) {
                           switch (info.param) {
                             case MuteInputMethod::SilentFrom::ItsDescription:
                               return std::string("ItsDescription");
                             case MuteInputMethod::SilentFrom::TheGreeting:
                               return std::string("TheGreeting");
                             case MuteInputMethod::SilentFrom::TheConnection:
                               return std::string("TheConnection");
                           }
                           return std::string();
                         });

}  // namespace
