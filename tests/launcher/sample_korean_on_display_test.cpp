// The sample application on a Korean desktop, where ibus with its Hangul
// engine takes the keys: a new user types a name in Hangul at once, as
// the run time asks for Korean input when it starts, and again after a
// date field, which asks for Latin letters while it has the focus.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/testkit/desktop_programs.h"
#include "platform/text/cp949.h"
#include "tests/launcher/sample_on_display.h"

namespace {

using qoplat::testkit::InputMethodServer;
using qoplat::testkit::KoreanInput;
using qotest::kNameField;
using qotest::SampleOnDisplay;
using qotest::waitFor;

// The name, address and birthday fields of the start form, from the main
// window's top-left corner, and the address's field number.
constexpr POINT kNumberPlaceOnStartForm{130, 95};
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
    startInputMethod(KoreanInput::Ibus, true);
  }
  // The input method the application finds on the display (on the spot
  // where that is its choice).
  void startInputMethod(KoreanInput which, bool onTheSpot) {
    std::string missing = InputMethodServer::missing(which);
    if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
    im = std::make_unique<InputMethodServer>(which, server->name(), onTheSpot);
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

struct KoreanWay {
  KoreanInput input;
  bool onTheSpot;
  const char* name;
};

class SampleKoreanRecordKeys : public SampleKoreanOnDisplay, public testing::WithParamInterface<KoreanWay> {
 protected:
  void SetUp() override {
    SampleOnDisplay::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    startInputMethod(GetParam().input, GetParam().onTheSpot);
  }
  void chord(KeySym held, KeySym key) {
    person->key(held, true);
    person->tap(key);
    person->key(held, false);
  }
  // A new person (Ctrl+End and Page Down reach the new-record row): its
  // number, and its name typed into the name field with the last syllable
  // left open.
  void newPerson(const RECT& window, const char* number, const char* nameKeys) {
    person->click(at(window, kNamePlaceOnStartForm));
    settle(window);
    chord(XK_Control_L, XK_End);
    settle(window);
    person->tap(XK_Next);
    settle(window);
    clickAndSeeTheCaret(window, kNumberPlaceOnStartForm);
    typeKeys(number);
    clickAndSeeTheCaret(window, kNamePlaceOnStartForm);
    typeKeys(nameKeys);
  }
  void clickAndSeeTheCaret(const RECT& window, POINT place) {
    person->click(at(window, place));
    POINT p = at(window, place);
    ASSERT_TRUE(caretBlinksIn(window, RECT{p.x - 60, p.y - 12, p.x + 200, p.y + 12}))
        << "no caret in the field clicked at " << place.x << ", " << place.y;
  }
};

// A new person's name typed in Hangul (홍길동), and Ctrl+Home to the first
// person before 동 is finished: the whole name is that person's, and the
// first person keeps its name. Another new person (김철수), deleted with
// Ctrl+Delete right after typing: the deleted record holds the whole
// name, and no syllable of it went into another person.
TEST_P(SampleKoreanRecordKeys, ASyllableBeingBuiltStaysWithItsRecordWhenAKeyMovesOrDeletesIt) {
  const long people = storedPeople();
  ASSERT_GT(people, 0);
  std::vector<std::string> names;
  for (long n = 0; n < people; ++n) names.push_back(storedPersonField(n, kNameField));
  ::Window main = startedMainWindow();
  ASSERT_NE(main, 0u);
  const RECT window = screenRect(main);
  settle(window);

  ASSERT_NO_FATAL_FAILURE(newPerson(window, "301", "ghdrlfehd"));
  chord(XK_Control_L, XK_Home);
  settle(window);
  writeScreenPng(window, std::string(QO_TEST_BINARY_DIR) + "/sample_korean_moved_to_first.png");
  ASSERT_NO_FATAL_FAILURE(newPerson(window, "302", "rlacjftn"));
  chord(XK_Control_L, XK_Delete);
  settle(window);
  writeScreenPng(window, std::string(QO_TEST_BINARY_DIR) + "/sample_korean_deleted.png");
  closedByAltF4();

  ASSERT_EQ(storedPeople(), people + 2);
  EXPECT_EQ(storedPersonField(people, kNameField), "홍길동") << qoplat::cp949ToUtf8(storedPersonField(people, kNameField));
  EXPECT_EQ(storedPersonDeleted(people), 0);
  EXPECT_EQ(storedPersonField(people + 1, kNameField), "김철수")
      << qoplat::cp949ToUtf8(storedPersonField(people + 1, kNameField));
  EXPECT_EQ(storedPersonDeleted(people + 1), 1);
  for (long n = 0; n < people; ++n)
    EXPECT_EQ(storedPersonField(n, kNameField), names[static_cast<size_t>(n)])
        << "person " << n << ": " << qoplat::cp949ToUtf8(storedPersonField(n, kNameField));
}

const KoreanWay kWays[] = {
    {KoreanInput::Ibus, true, "Ibus"},
    {KoreanInput::Fcitx5, false, "Fcitx5OverTheSpot"},
};
INSTANTIATE_TEST_SUITE_P(Ways, SampleKoreanRecordKeys, testing::ValuesIn(kWays),
                         [](const testing::TestParamInfo<KoreanWay>& info) { return std::string(info.param.name); });

}  // namespace
