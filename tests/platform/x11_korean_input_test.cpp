// Korean typing on a real X server through a real input method (ibus with
// ibus-hangul, fcitx5 with fcitx5-hangul), in both ways of showing the
// syllable being built: as a person types a name, clicks the next field
// and goes on typing.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "platform/controls/edit.h"
#include "platform/testkit/desktop_programs.h"
#include "platform/testkit/x_server.h"
#include "platform/text/cp949.h"
#include "platform/window/imm.h"
#include "platform/window/keys.h"
#include "platform/window/menus.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window.h"
#include "platform/x11/x11_start.h"
#include "tests/platform/window_test_support.h"
#include "tests/platform/x_display.h"

using qoplat::testkit::InputMethodServer;
using qoplat::testkit::KoreanInput;
using qoplat::testkit::pumpUntil;
using qoplat::x11::InputStyle;

namespace {

struct Way {
  KoreanInput input;
  InputStyle style;
  const char* name;
};

const Way kWays[] = {
    {KoreanInput::Ibus, InputStyle::OnTheSpot, "IbusOnTheSpot"},
    {KoreanInput::Ibus, InputStyle::OverTheSpot, "IbusOverTheSpot"},
    {KoreanInput::Fcitx5, InputStyle::OnTheSpot, "Fcitx5OnTheSpot"},
    {KoreanInput::Fcitx5, InputStyle::OverTheSpot, "Fcitx5OverTheSpot"},
};

std::string textOf(HWND w) {
  char text[256] = {};
  GetWindowTextA(w, text, sizeof text);
  return text;
}

class KoreanInputTest : public qotest::XDisplayTest, public ::testing::WithParamInterface<Way> {
 protected:
  void SetUp() override {
    if (!qoplat::testkit::XServer::installed()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    std::string missing = InputMethodServer::missing(GetParam().input);
    if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
    ASSERT_TRUE(server() && server()->running()) << "Xvfb did not start";
    // The input method first: the display finds it when it opens.
    im = std::make_unique<InputMethodServer>(GetParam().input, server()->name(),
                                             GetParam().style == InputStyle::OnTheSpot);
    ASSERT_TRUE(im->running()) << "the input method did not start: no " << im->stalled();
    const char* old = std::getenv("XMODIFIERS");
    oldModifiers = old ? old : "";
    hadModifiers = old != nullptr;
    setenv("XMODIFIERS", im->modifiers().c_str(), 1);
    qoplat::x11::preferInputStyle(GetParam().style);
    XDisplayTest::SetUp();
  }
  void TearDown() override {
    XDisplayTest::TearDown();
    qoplat::x11::preferInputStyle(InputStyle::Automatic);
    hadModifiers ? setenv("XMODIFIERS", oldModifiers.c_str(), 1) : unsetenv("XMODIFIERS");
    im.reset();
  }

  HWND field(HWND parent, int id, RECT r) {
    HWND e = CreateWindowExA(0, "edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, r.left, r.top,
                             r.right - r.left, r.bottom - r.top, parent, HMENU(static_cast<uint32_t>(id)), nullptr,
                             nullptr);
    SendMessageA(e, WM_SETFONT, static_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT).id), TRUE);
    return e;
  }
  // Paints the window with its fields and waits until it is what a person
  // sees on top, with the input style the test asks for.
  void shownOnTop(HWND w) {
    UpdateWindow(w);
    RECT r;
    GetWindowRect(w, &r);
    ASSERT_TRUE(pumpUntil([&] {
      return person->windowAt(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}) == qoplat::x11::xWindowOf(w);
    }));
    ASSERT_EQ(qoplat::x11::inputStyleOf(w), GetParam().style);
  }
  // A window of one field on top, the person's click in the field.
  void clickedIntoALoneField(HWND& name) {
    HWND w = qotest::makeTopLevel("QoTestRecorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 420, 260});
    ASSERT_TRUE(w);
    name = field(w, 1, RECT{10, 10, 290, 34});
    ASSERT_NO_FATAL_FAILURE(shownOnTop(w));
    clickInto(name);
  }
  // A window of a name and an address field on top, the person's click in
  // the name, and Hangul typing chosen.
  void clickedIntoTheFirstOfTwoFields(HWND& w, HWND& name, HWND& address) {
    w = qotest::makeTopLevel("QoTestRecorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 420, 260});
    ASSERT_TRUE(w);
    name = field(w, 1, RECT{10, 10, 290, 34});
    address = field(w, 2, RECT{10, 50, 290, 74});
    ASSERT_NO_FATAL_FAILURE(shownOnTop(w));
    clickInto(name);
    if (im->startsInLatin()) {
      person->key(XK_Shift_L, true);
      person->tap(XK_space);
      person->key(XK_Shift_L, false);
    }
  }
  void clickInto(HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    person->click(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    ASSERT_TRUE(pumpUntil([&] { return GetFocus() == w; }));
  }
  // Types Latin keys, which the input method makes Hangul, at a person's
  // pace: the input method answers each key before the next comes (what it
  // shows over the spot cannot be watched, so the pace is a time).
  void type(const char* keys) {
    for (const char* k = keys; *k; ++k) {
      person->tap(*k == ' ' ? XK_space : static_cast<KeySym>(*k));
      pumpUntil([] { return false; }, kKeyPaceMs);
    }
  }
  static constexpr int kKeyPaceMs = 100;
  // The input method lets go of what it settled (or is known to drop it).
  void settled() { ASSERT_TRUE(pumpUntil([] { return !qoplat::x11::inputMethodSettling(); }, 5000)); }

  qotest::MessageLog log;  // the test window's class
  std::unique_ptr<InputMethodServer> im;
  std::string oldModifiers;
  bool hadModifiers = false;
};

// 홍길동 typed into the name, then a click on the address: the syllable
// still being built stays with the name, once, and nothing of it reaches
// the address, where typing goes on as Korean.
TEST_P(KoreanInputTest, ASyllableBeingBuiltStaysOnceInItsFieldWhenThePersonClicksTheNext) {
  HWND w = nullptr, name = nullptr, address = nullptr;
  ASSERT_NO_FATAL_FAILURE(clickedIntoTheFirstOfTwoFields(w, name, address));
  type("ghdrlfehd");
  std::string hongGil = "홍길";
  if (GetParam().style == InputStyle::OnTheSpot)
    ASSERT_TRUE(pumpUntil([&] { return textOf(name) == "홍길동"; })) << qoplat::cp949ToUtf8(textOf(name));
  else
    ASSERT_TRUE(pumpUntil([&] { return textOf(name) == hongGil; })) << qoplat::cp949ToUtf8(textOf(name));

  // The input method learns where the caret is: its candidates show there.
  POINT caret;
  ASSERT_TRUE(GetCaretPos(&caret));
  POINT spot{};
  ASSERT_TRUE(pumpUntil([&] { return qoplat::x11::inputSpotOf(w, &spot); }));
  POINT expected{caret.x, caret.y};
  ClientToScreen(name, &expected);
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(spot.x, expected.x - r.left);
  EXPECT_GT(spot.y, expected.y - r.top);
  EXPECT_LE(spot.y, expected.y - r.top + 24);

  clickInto(address);
  settled();
  type("tjdnf ");
  ASSERT_TRUE(pumpUntil([&] { return textOf(address) == "서울 "; })) << qoplat::cp949ToUtf8(textOf(address));
  EXPECT_EQ(textOf(name), "홍길동") << qoplat::cp949ToUtf8(textOf(name));
  EXPECT_EQ(textOf(address), "서울 ");
}

// The cases of ibus alone, run only with it: fcitx5 takes no mode through
// XIM and switches Hangul with other keys.
class IbusKoreanInputTest : public KoreanInputTest {};

// The program asks for Hangul typing (as the run time does at start) or
// for Latin letters (as a field for numbers does when it takes the focus):
// the input method types so whatever mode a person or another program
// left it in.
TEST_P(IbusKoreanInputTest, TheModeTheProgramAsksForIsTheModeThePersonTypesIn) {
  HWND name = nullptr;
  ASSERT_NO_FATAL_FAILURE(clickedIntoALoneField(name));
  struct Case {
    bool switchedBefore;  // a person pressed Shift+Space before the program asked
    DWORD asked;
    const char* keys;
    const char* typed;
  } cases[] = {
      {false, IME_CMODE_NATIVE, "gksrmf ", "한글 "},
      {true, IME_CMODE_NATIVE, "gksrmf ", "한글 "},
      {false, IME_CMODE_ALPHANUMERIC, "abc ", "abc "},
      {true, IME_CMODE_ALPHANUMERIC, "abc ", "abc "},
      {false, IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE, "rk ", "가 "},
  };
  for (const Case& c : cases) {
    SetWindowTextA(name, "");
    if (c.switchedBefore) {
      person->key(XK_Shift_L, true);
      person->tap(XK_space);
      person->key(XK_Shift_L, false);
      pumpUntil([] { return false; }, kKeyPaceMs);
    }
    HIMC context = ImmGetContext(name);
    ASSERT_TRUE(ImmSetConversionStatus(context, c.asked, IME_SMODE_NONE));
    ImmReleaseContext(name, context);
    type(c.keys);
    EXPECT_TRUE(pumpUntil([&] { return textOf(name) == c.typed; }, 3000))
        << qoplat::cp949ToUtf8(textOf(name)) << " for " << c.keys << (c.switchedBefore ? " after Shift+Space" : "");
    EXPECT_EQ(GetKeyState(VK_ESCAPE), 0) << "nothing of the switch reaches the window";
    EXPECT_EQ(GetKeyState(VK_HANGUL), 0);
  }
}

// 박지호 typed, then Hangul switched off in the middle of the word, as a
// person does to go on in Latin letters: the input method commits the
// syllable it was building, and the field holds it once. The Shift held
// for the switch, or for a doubled consonant, does not end the syllable.
TEST_P(IbusKoreanInputTest, ASyllableCommittedByTheModeSwitchIsTypedOnce) {
  HWND name = nullptr;
  ASSERT_NO_FATAL_FAILURE(clickedIntoALoneField(name));
  struct Case {
    const char* before;   // Hangul keys, the last syllable left open
    const char* shifted;  // keys typed with Shift held, in that syllable
    const char* after;    // Latin keys once Hangul is off
    const char* typed;
  } cases[] = {
      {"qkrwlgh", "", "ab", "박지호ab"},
      {"rk", "t", "x", "갔x"},
  };
  for (const Case& c : cases) {
    SetWindowTextA(name, "");
    HIMC context = ImmGetContext(name);
    ASSERT_TRUE(ImmSetConversionStatus(context, IME_CMODE_NATIVE, IME_SMODE_NONE));
    ImmReleaseContext(name, context);
    type(c.before);
    if (*c.shifted) {
      person->key(XK_Shift_L, true);
      type(c.shifted);
      person->key(XK_Shift_L, false);
    }
    person->key(XK_Shift_L, true);
    person->tap(XK_space);
    person->key(XK_Shift_L, false);
    pumpUntil([] { return false; }, kKeyPaceMs);
    type(c.after);
    EXPECT_TRUE(pumpUntil([&] { return textOf(name) == c.typed; }, 3000))
        << qoplat::cp949ToUtf8(textOf(name)) << " for " << c.before << "+" << c.shifted << " then " << c.after;
  }
}

// The person's letters at a menu, each typed once the screen shows what it
// is for: the bar item's once the keys walk the bar, the drop-down item's
// once the drop-down is open. Typed from the menu's own loop, on a timer.
struct MenuLetters {
  qoplat::testkit::XPerson* person = nullptr;
  KeySym bar = NoSymbol;
  KeySym item = NoSymbol;
};
MenuLetters menuLetters;
void CALLBACK typeMenuLetters(HWND w, UINT, UINT_PTR id, DWORD) {
  bool dropDown = !qoplat::win::openPopupMenuWindows().empty();
  if (menuLetters.bar != NoSymbol) {
    if (!qoplat::win::menuHasKeys() || dropDown) return;
    menuLetters.person->tap(menuLetters.bar);
    menuLetters.bar = NoSymbol;
  } else if (dropDown) {
    menuLetters.person->tap(menuLetters.item);
    KillTimer(w, id);
  }
}
// Should a letter be lost, a click beside the menu ends it.
void CALLBACK clickAwayFromMenu(HWND w, UINT, UINT_PTR id, DWORD) {
  KillTimer(w, id);
  menuLetters.person->click(POINT{400, 245});  // in the window, beside the menu
}

// Hangul typing on, 가, a space and 가 still being built (shown in the
// field on the spot, by the input method over it).
std::string typedHangulBeforeAMenu(HWND name, const Way& way) {
  HIMC context = ImmGetContext(name);
  EXPECT_TRUE(ImmSetConversionStatus(context, IME_CMODE_NATIVE, IME_SMODE_NONE));
  ImmReleaseContext(name, context);
  return way.style == InputStyle::OnTheSpot ? "가 가" : "가 ";
}

// Hangul on and a syllable being built, then a menu opened: the syllable
// is settled into the field as the menu opens, once; the letter that
// marks an item chooses it as a letter, whatever the input mode, and
// nothing of it reaches the field; Hangul typing goes on after.
TEST_P(KoreanInputTest, AMenuItemIsChosenByItsLetterInHangulMode) {
  HWND name = nullptr;
  ASSERT_NO_FATAL_FAILURE(clickedIntoALoneField(name));
  std::string before = typedHangulBeforeAMenu(name, GetParam());
  type("rk rk");
  ASSERT_TRUE(pumpUntil([&] { return textOf(name) == before; }, 3000)) << qoplat::cp949ToUtf8(textOf(name));

  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, 101, "최대화(&X)");
  AppendMenuA(menu, MF_STRING, 102, "이동(&M)");
  HWND owner = GetParent(name);
  menuLetters = MenuLetters{person.get(), NoSymbol, 'x'};
  SetTimer(owner, 1, 100, typeMenuLetters);
  SetTimer(owner, 2, 5000, clickAwayFromMenu);
  UINT chosen = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD, 120, 200, 0, owner, nullptr));
  KillTimer(owner, 1);
  KillTimer(owner, 2);
  DestroyMenu(menu);
  EXPECT_EQ(chosen, 101u);
  EXPECT_TRUE(pumpUntil([&] { return textOf(name) == "가 가"; }, 3000)) << qoplat::cp949ToUtf8(textOf(name));

  type(" rk ");
  EXPECT_TRUE(pumpUntil([&] { return textOf(name) == "가 가 가 "; }, 3000)) << qoplat::cp949ToUtf8(textOf(name));
}

// The same with the menu bar, its 서류(F) drop-down opened with Alt+F, with
// Alt let go alone and then F (the letter is the bar's, not Hangul), or
// with a click on the bar; then the item's letter.
TEST_P(KoreanInputTest, AMenuBarItemIsChosenByItsLetterInHangulMode) {
  HWND w = qotest::makeTopLevel("QoTestRecorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 420, 260});
  ASSERT_TRUE(w);
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenuA(file, MF_STRING, 201, "열기(&O)");
  AppendMenuA(file, MF_STRING, 202, "닫기(&X)");
  AppendMenuA(bar, MF_POPUP, static_cast<UINT_PTR>(file.id), "서류(&F)");
  SetMenu(w, bar);
  HWND name = field(w, 1, RECT{10, 10, 290, 34});
  ASSERT_NO_FATAL_FAILURE(shownOnTop(w));
  clickInto(name);
  std::string before = typedHangulBeforeAMenu(name, GetParam());
  UINT chosen = 0;
  // A menu's command (the field's notifications come with the field).
  log.handlers[WM_COMMAND] = [&](HWND, WPARAM wParam, LPARAM lParam) {
    if (!lParam) chosen = LOWORD(wParam);
    return LRESULT(0);
  };
  POINT onBar{0, 0};
  ClientToScreen(w, &onBar);
  onBar = POINT{onBar.x + 14, onBar.y - GetSystemMetrics(SM_CYMENU) / 2};

  enum class Opening { AltWithLetter, AltThenLetter, Click };
  struct Case {
    Opening opening;
    const char* name;
  } cases[] = {
      {Opening::AltWithLetter, "Alt+F"},
      {Opening::AltThenLetter, "Alt, then F"},
      {Opening::Click, "a click on the bar"},
  };
  for (const Case& c : cases) {
    SetWindowTextA(name, "");
    type("rk rk");
    ASSERT_TRUE(pumpUntil([&] { return textOf(name) == before; }, 3000))
        << qoplat::cp949ToUtf8(textOf(name)) << " before " << c.name;
    chosen = 0;
    menuLetters = MenuLetters{person.get(), c.opening == Opening::AltThenLetter ? KeySym('f') : NoSymbol, 'x'};
    SetTimer(w, 1, 100, typeMenuLetters);
    SetTimer(w, 2, 5000, clickAwayFromMenu);
    if (c.opening == Opening::Click) {
      person->click(onBar);
    } else {
      person->key(XK_Alt_L, true);
      if (c.opening == Opening::AltWithLetter) person->tap('f');
      person->key(XK_Alt_L, false);
    }
    EXPECT_TRUE(pumpUntil([&] { return chosen != 0; }, 8000)) << c.name;
    KillTimer(w, 1);
    KillTimer(w, 2);
    EXPECT_EQ(chosen, 202u) << c.name;
    // The syllable is the field's, settled as the menu opened, not lost to
    // the menu (Alt settled it on its way through the input method).
    EXPECT_TRUE(pumpUntil([&] { return textOf(name) == "가 가"; }, 3000))
        << qoplat::cp949ToUtf8(textOf(name)) << " after " << c.name;

    type(" rk ");
    EXPECT_TRUE(pumpUntil([&] { return textOf(name) == "가 가 가 "; }, 3000))
        << qoplat::cp949ToUtf8(textOf(name)) << " after " << c.name;
  }
}

// What the field held when a key reached it, by virtual key.
struct FieldAtKeys {
  WNDPROC proc = nullptr;
  std::map<WPARAM, std::string> textAt;
};
FieldAtKeys fieldAtKeys;
LRESULT CALLBACK noteFieldAtKeys(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  if ((message == WM_KEYDOWN || message == WM_SYSKEYDOWN) && !fieldAtKeys.textAt.count(wParam))
    fieldAtKeys.textAt[wParam] = textOf(w);
  return CallWindowProcA(fieldAtKeys.proc, w, message, wParam, lParam);
}

// Hangul on, 가, a space and 가 still being built, then a key that ends
// the syllable and acts (deletes or saves the record, moves to another,
// leaves the field, chooses a menu): the syllable is in its field when
// the key gets there, whichever key, input method and way of showing it;
// and once only.
TEST_P(KoreanInputTest, AKeyThatEndsASyllableActsAfterTheSyllableIsInItsField) {
  HWND name = nullptr;
  ASSERT_NO_FATAL_FAILURE(clickedIntoALoneField(name));
  fieldAtKeys = FieldAtKeys{};
  fieldAtKeys.proc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(name, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&noteFieldAtKeys)));
  std::string before = typedHangulBeforeAMenu(name, GetParam());
  struct Case {
    KeySym held;  // a modifier held for the key, or none
    KeySym key;
    WPARAM vk;
    const char* name;
  } cases[] = {
      {XK_Control_L, XK_Delete, VK_DELETE, "Ctrl+Delete"}, {XK_Control_L, 's', 'S', "Ctrl+S"},
      {XK_Control_L, XK_Home, VK_HOME, "Ctrl+Home"},       {XK_Alt_L, 'x', 'X', "Alt+X"},
      {NoSymbol, XK_Next, VK_NEXT, "Page Down"},           {NoSymbol, XK_Tab, VK_TAB, "Tab"},
      {NoSymbol, XK_End, VK_END, "End"},                   {NoSymbol, XK_Left, VK_LEFT, "Left"},
      {NoSymbol, XK_Return, VK_RETURN, "Enter"},
  };
  for (const Case& c : cases) {
    SetWindowTextA(name, "");
    type("rk rk");
    ASSERT_TRUE(pumpUntil([&] { return textOf(name) == before; }, 3000))
        << qoplat::cp949ToUtf8(textOf(name)) << " before " << c.name;
    fieldAtKeys.textAt.erase(c.vk);
    if (c.held != NoSymbol) person->key(c.held, true);
    person->tap(c.key);
    if (c.held != NoSymbol) person->key(c.held, false);
    EXPECT_TRUE(pumpUntil([&] { return fieldAtKeys.textAt.count(c.vk) > 0; }, 3000)) << c.name << " never came";
    EXPECT_EQ(fieldAtKeys.textAt[c.vk], "가 가")
        << qoplat::cp949ToUtf8(fieldAtKeys.textAt[c.vk]) << " when " << c.name << " reached the field";
    // Nothing of the syllable comes after the key.
    pumpUntil([] { return false; }, 300);
    EXPECT_EQ(textOf(name), "가 가") << qoplat::cp949ToUtf8(textOf(name)) << " after " << c.name;
  }
}

// The stopped input method is shown in two ways only: over the spot with
// fcitx5 and on the spot with ibus.
class StoppedKoreanInputTest : public KoreanInputTest {};

// The input method stops answering while a syllable is being built (its
// server hung, or too busy): a click in the next field still gives that
// field the keys within seconds, and typing goes on there in plain
// letters, where the program used to wait for the answer for good. Over
// the spot with fcitx5 and on the spot with ibus: both servers, both ways
// of showing the syllable.
TEST_P(StoppedKoreanInputTest, AnInputMethodThatStopsAnsweringDoesNotHoldTheProgram) {
  HWND w = nullptr, name = nullptr, address = nullptr;
  ASSERT_NO_FATAL_FAILURE(clickedIntoTheFirstOfTwoFields(w, name, address));
  type("ghd");
  if (GetParam().style == InputStyle::OnTheSpot) {
    ASSERT_TRUE(pumpUntil([&] { return textOf(name) == "홍"; })) << qoplat::cp949ToUtf8(textOf(name));
  }
  // A second, not the program's twenty: the wait itself is not what is shown.
  qoplat::x11::setInputMethodAnswerTime(1000);
  im->suspend(true);
  struct GoesOn {
    InputMethodServer* im;
    ~GoesOn() {
      im->suspend(false);
      qoplat::x11::setInputMethodAnswerTime(20000);
    }
  } goesOn{im.get()};

  clickInto(address);
  type("abc");
  EXPECT_TRUE(pumpUntil([&] { return textOf(address) == "abc"; })) << qoplat::cp949ToUtf8(textOf(address));
  EXPECT_EQ(qoplat::x11::inputStyleOf(w), InputStyle::Absent);
}

std::string wayName(const ::testing::TestParamInfo<Way>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Ways, KoreanInputTest, ::testing::ValuesIn(kWays), wayName);
INSTANTIATE_TEST_SUITE_P(Ways, IbusKoreanInputTest, ::testing::Values(kWays[0], kWays[1]), wayName);
INSTANTIATE_TEST_SUITE_P(Ways, StoppedKoreanInputTest, ::testing::Values(kWays[0], kWays[3]), wayName);

}  // namespace
