// The sample application on a Korean desktop, where ibus with its Hangul
// engine takes the keys: a new user types a name in Hangul at once, as
// the run time asks for Korean input when it starts, and again after a
// date field, which asks for Latin letters while it has the focus.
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

// The name, address and birthday fields of the start form, from the main
// window's top-left corner, and the address's field number.
constexpr POINT kNamePlaceOnStartForm{150, 127};
constexpr POINT kAddressPlaceOnStartForm{150, 191};
constexpr POINT kBirthdayPlaceOnStartForm{133, 223};
constexpr int kAddressFieldNumber = 3;

class SampleKoreanOnDisplay : public SampleOnDisplay {
 protected:
  SampleKoreanOnDisplay() { withoutLogo = true; }
  void SetUp() override {
    SampleOnDisplay::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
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
  std::unique_ptr<InputMethodServer> im;
};

// The person clicks the name, goes to its end and types 한글 (g k s r m f
// on the keyboard), without switching the input method first; then puts
// the birthday right (a date field takes Latin letters and digits only)
// and types 서울 (t j d n f) at the end of the address: Hangul again.
TEST_F(SampleKoreanOnDisplay, KoreanIsTypedInHangulWithoutSwitchingFirstAndAgainAfterADate) {
  const std::string name = firstPersonField(kNameField);
  const std::string address = firstPersonField(kAddressFieldNumber);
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
  person->click(at(window, kBirthdayPlaceOnStartForm));
  settle(window);
  person->click(at(window, kAddressPlaceOnStartForm));
  settle(window);
  person->tap(XK_End);
  typeKeys("tjdnf");
  person->tap(XK_Tab);
  settle(window);
  writeScreenPng(window, std::string(QO_TEST_BINARY_DIR) + "/sample_korean_address_typed.png");
  closedByAltF4();
  EXPECT_EQ(qoplat::cp949ToUtf8(firstPersonField(kNameField)), qoplat::cp949ToUtf8(name + "한글"));
  EXPECT_EQ(qoplat::cp949ToUtf8(firstPersonField(kAddressFieldNumber)), qoplat::cp949ToUtf8(address + "서울"));
}

}  // namespace
