// Keys typed ahead of a change of focus: each goes to the window that has
// the focus when the program reads it (with none, to the active window as a
// system key), not to the one that had it when the key was struck. Input
// method strokes made for a window of their own stay with it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/testkit/ui_driver.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/messages.h"
#include "tests/platform/dialog_test_controls.h"
#include "tests/platform/window_test_support.h"

namespace {

using qotest::MessageLog;

// A top-level window with two fields, the first one focused and nothing
// left in the queue.
struct TwoFields {
  qoplat::testkit::UiDriver ui;
  HWND top = qotest::makeTopLevel();
  HWND a = qotest::makeChild(top, 1, RECT{0, 0, 50, 20});
  HWND b = qotest::makeChild(top, 2, RECT{0, 30, 50, 50});
  TwoFields() {
    SetFocus(a);
    ui.runUntilIdle();
  }
};

// The keyboard messages logged, as "window:message:key".
std::vector<std::string> keyMessages(const MessageLog& log, const TwoFields& f) {
  std::vector<std::string> out;
  for (const qotest::Logged& l : log.entries) {
    if (l.message < WM_KEYFIRST || l.message > WM_KEYLAST) continue;
    const char* who = l.hwnd == f.a ? "a" : l.hwnd == f.b ? "b" : l.hwnd == f.top ? "top" : "?";
    out.push_back(std::string(who) + ":" + std::to_string(l.message) + ":" + std::to_string(l.wParam));
  }
  return out;
}

std::string keyMessage(const char* who, UINT message, WPARAM key) {
  return std::string(who) + ":" + std::to_string(message) + ":" + std::to_string(key);
}

TEST(KeysTypedAhead, GoToTheFocusOfTheMomentTheyAreRead) {
  struct Case {
    const char* what;
    std::function<void(TwoFields&)> meanwhile;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"the focus stays", [](TwoFields&) {},
       {keyMessage("a", WM_KEYDOWN, 'Q'), keyMessage("a", WM_CHAR, 'q'), keyMessage("a", WM_KEYUP, 'Q')}},
      {"the focus moves on (a Tab read before the key)", [](TwoFields& f) { SetFocus(f.b); },
       {keyMessage("b", WM_KEYDOWN, 'Q'), keyMessage("b", WM_CHAR, 'q'), keyMessage("b", WM_KEYUP, 'Q')}},
      // Disabling the field takes the focus from it and gives it to nobody.
      {"no window has the focus", [](TwoFields& f) { EnableWindow(f.a, FALSE); },
       {keyMessage("top", WM_SYSKEYDOWN, 'Q'), keyMessage("top", WM_SYSCHAR, 'q'),
        keyMessage("top", WM_SYSKEYUP, 'Q')}},
  };
  for (const Case& c : cases) {
    MessageLog log;
    // The active window's menu does not answer a letter here.
    log.handlers[WM_SYSCHAR] = [](HWND, WPARAM, LPARAM) -> LRESULT { return 0; };
    TwoFields f;
    log.clear();
    f.ui.pressKey('Q');
    c.meanwhile(f);
    f.ui.runUntilIdle();
    EXPECT_EQ(keyMessages(log, f), c.expected) << c.what;
    DestroyWindow(f.top);
  }
}

// A window filter sees a waiting key as going to the focus of the moment
// it looks; a look that leaves the key in the queue does not fix its window.
TEST(KeysTypedAhead, WindowFiltersMatchTheWindowTheKeyGoesToNow) {
  MessageLog log;
  TwoFields f;
  f.ui.pressKey(VK_ESCAPE);
  MSG m{};
  ASSERT_TRUE(PeekMessageA(&m, f.a, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
  EXPECT_EQ(m.hwnd, f.a);
  SetFocus(f.b);
  EXPECT_FALSE(PeekMessageA(&m, f.a, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
  ASSERT_TRUE(PeekMessageA(&m, f.b, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
  EXPECT_EQ(m.hwnd, f.b);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_KEYDOWN));
  // The parent's filter takes its children's keys.
  ASSERT_TRUE(PeekMessageA(&m, f.top, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
  EXPECT_EQ(m.hwnd, f.b);
  EXPECT_LT(GetKeyState(VK_ESCAPE), 0);  // the press is taken, its release waits
  // With nobody focused, the release is the active window's system key.
  SetFocus(nullptr);
  EXPECT_FALSE(PeekMessageA(&m, f.b, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
  ASSERT_TRUE(PeekMessageA(&m, f.top, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
  EXPECT_EQ(m.hwnd, f.top);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_SYSKEYUP));
  EXPECT_GE(GetKeyState(VK_ESCAPE), 0);
  DestroyWindow(f.top);
}

// With no window left to take a key, the key is dropped, yet it did go
// down and up: the key state follows it.
TEST(KeysTypedAhead, AKeyNoWindowCanTakeIsDroppedWithItsStateKept) {
  MessageLog log;
  TwoFields f;
  f.ui.keyDown(VK_SHIFT);
  f.ui.runUntilIdle();
  ASSERT_LT(GetKeyState(VK_SHIFT), 0);
  f.ui.keyUp(VK_SHIFT);
  DestroyWindow(f.top);
  ASSERT_EQ(GetActiveWindow(), HWND());
  MSG m{};
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

// The input method settles a syllable into the field the person left: that
// stroke stays with it though the focus has moved on by the time it is
// read, and the key typed after it goes to the new field.
TEST(KeysTypedAhead, AnInputMethodStrokeForItsOwnWindowKeepsIt) {
  MessageLog log;
  TwoFields f;
  const char* syllable = "강";
  const unsigned code = (static_cast<unsigned char>(syllable[0]) << 8) | static_cast<unsigned char>(syllable[1]);
  qoplat::inputComposedChar(code, f.a);
  f.ui.pressKey('Q');
  SetFocus(f.b);
  log.clear();
  f.ui.runUntilIdle();
  // The syllable's two bytes are typed into the field it was composed in.
  const WPARAM lead = static_cast<unsigned char>(syllable[0]), trail = static_cast<unsigned char>(syllable[1]);
  EXPECT_EQ(keyMessages(log, f),
            (std::vector<std::string>{keyMessage("a", WM_KEYDOWN, VK_PROCESSKEY), keyMessage("a", WM_CHAR, lead),
                                      keyMessage("a", WM_CHAR, trail), keyMessage("a", WM_KEYUP, VK_PROCESSKEY),
                                      keyMessage("b", WM_KEYDOWN, 'Q'), keyMessage("b", WM_CHAR, 'q'),
                                      keyMessage("b", WM_KEYUP, 'Q')}));
  DestroyWindow(f.top);
}

// A command opens a modal dialog; the Esc struck before the dialog was
// there cancels it, and the field under it never sees that Esc.
TEST(KeysTypedAhead, EscStruckBeforeADialogOpensCancelsIt) {
  MessageLog log;
  TwoFields f;
  static bool cancelled;
  cancelled = false;
  const std::vector<unsigned char> bytes = qotest::dialogBytes(
      {qotest::item("BUTTON", "취소", IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 40, 40, 40, 14)});
  INT_PTR answer = 0;
  log.handlers[WM_COMMAND] = [&](HWND, WPARAM id, LPARAM) -> LRESULT {
    if (LOWORD(id) != 100) return 0;
    answer = DialogBoxIndirectParamA(
        nullptr, bytes.data(), f.top,
        [](HWND d, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
          if (message != WM_COMMAND || LOWORD(wParam) != IDCANCEL) return message == WM_INITDIALOG;
          cancelled = true;
          EndDialog(d, IDCANCEL);
          return TRUE;
        },
        0);
    return 0;
  };
  PostMessageA(f.top, WM_COMMAND, 100, 0);
  f.ui.pressKey(VK_ESCAPE);
  f.ui.runUntilIdle();
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(answer, IDCANCEL);
  for (const qotest::Logged& l : log.entries)
    EXPECT_FALSE(l.hwnd == f.a && l.message == WM_KEYDOWN) << "the field under the dialog got a key";
  DestroyWindow(f.top);
}

}  // namespace
