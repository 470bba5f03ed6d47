/*
 * Pins down the order in which the queue hands out posted, quit, timer and key messages, and how
 * filters choose among them. Tests either take messages by hand with PeekMessageA and GetMessageA,
 * or let UiDriver run the queue and check what handlers set in the MessageLog collected. Time is
 * moved through ManualClock or UiDriver, so timer results depend on exact steps rather than on
 * real waiting.
 */
#include <gtest/gtest.h>

#include "platform/clock/clock.h"
#include "platform/testkit/ui_driver.h"
#include "tests/platform/window_test_support.h"

using qotest::MessageLog;

TEST(MessageQueue, PeekFiltersByWindowAndRangeAndKeepsOrder) {
  MessageLog log;
  HWND a = qotest::makeTopLevel("QoTestRecorder", WS_POPUP);
  HWND b = qotest::makeTopLevel("QoTestRecorder", WS_POPUP);
  HWND aChild = qotest::makeChild(a, 1, RECT{0, 0, 5, 5}, WS_CHILD);
  PostMessageA(a, WM_USER + 1, 1, 0);
  PostMessageA(b, WM_USER + 2, 2, 0);
  PostMessageA(aChild, WM_USER + 3, 3, 0);
  PostMessageA(nullptr, WM_USER + 4, 4, 0);  // a thread message
  MSG m;
  // A window filter takes the window and its children.
  ASSERT_TRUE(PeekMessageA(&m, a, 0, 0, PM_REMOVE));
  // The message for b was posted between the two taken here. The filter passes over it without
  // dropping it, so it is still there for the last unfiltered peek.
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 1));
  ASSERT_TRUE(PeekMessageA(&m, a, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 3));
  EXPECT_FALSE(PeekMessageA(&m, a, 0, 0, PM_REMOVE));
  // A range filter; PM_NOREMOVE leaves the message.
  ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_USER + 4, WM_USER + 4, PM_NOREMOVE));
  EXPECT_EQ(m.wParam, 4u);
  ASSERT_TRUE(PeekMessageA(&m, HWND(0xFFFFFFFFu), 0, 0, PM_REMOVE));  // thread messages only
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 4));
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 2));
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST(MessageQueue, QuitComesAfterPostedMessagesAndEndsGetMessage) {
  MessageLog log;
  HWND w = qotest::makeTopLevel("QoTestRecorder", WS_POPUP);
  // The quit is asked for before the post, yet must be retrieved after it. GetMessageA returns
  // zero for WM_QUIT, which ends a normal loop, and wParam carries the exit code 3.
  PostQuitMessage(3);
  PostMessageA(w, WM_USER, 0, 0);
  MSG m;
  ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
  EXPECT_FALSE(GetMessageA(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(m.wParam, 3u);
}

TEST(MessageQueue, NestedModalLoopsRunOnOneThread) {
  MessageLog log;
  HWND w = qotest::makeTopLevel("QoTestRecorder", WS_POPUP);
  std::vector<int> seen;
  log.handlers[WM_USER] = [&](HWND h, WPARAM n, LPARAM) -> LRESULT {
    seen.push_back(static_cast<int>(n));
    if (n == 1) {
      // An inner loop, as a modal dialog runs, until its own end message.
      PostMessageA(h, WM_USER, 2, 0);
      PostMessageA(h, WM_USER + 1, 0, 0);
      MSG m;
      while (GetMessageA(&m, nullptr, 0, 0)) {
        // The end message is taken off the queue but not dispatched. With 1 being handled the
        // queue holds 3, 2, end: the handler is entered again for 3 and for 2 while its first call
        // is still on the stack, and only then is -1 added.
        if (m.message == WM_USER + 1) break;
        DispatchMessageA(&m);
      }
      seen.push_back(-1);
    }
    return 0;
  };
  PostMessageA(w, WM_USER, 1, 0);
  PostMessageA(w, WM_USER, 3, 0);
  qoplat::testkit::UiDriver ui;
  ui.runUntilIdle();
  // The outer loop's second message waits in the queue: the inner loop
  // retrieves it too, in order, before its own end message.
  EXPECT_EQ(seen, (std::vector<int>{1, 3, 2, -1}));
}

TEST(Timers, DeliveredOnlyWhenDueAndCoalesced) {
  MessageLog log;
  qoplat::testkit::UiDriver ui;
  HWND w = qotest::makeTopLevel("QoTestRecorder", WS_POPUP);
  int ticks = 0;
  log.handlers[WM_TIMER] = [&](HWND, WPARAM id, LPARAM) -> LRESULT {
    EXPECT_EQ(id, 5u);
    ++ticks;
    return 0;
  };
  EXPECT_EQ(SetTimer(w, 5, 100, nullptr), 5u);
  ui.runUntilIdle();
  EXPECT_EQ(ticks, 0);
  ui.advance(99);
  EXPECT_EQ(ticks, 0);
  ui.advance(1);
  EXPECT_EQ(ticks, 1);
  // Ten periods pass unattended: one message, never a backlog.
  ui.advance(1000);
  EXPECT_EQ(ticks, 1 + 1);
  // Missed periods are not owed later: after the single late tick, one more full period of 100
  // brings exactly one more, making three.
  ui.advance(100);
  EXPECT_EQ(ticks, 3);
  EXPECT_TRUE(KillTimer(w, 5));
  EXPECT_FALSE(KillTimer(w, 5));
  ui.advance(500);
  EXPECT_EQ(ticks, 3);
}

TEST(Timers, PostedMessagesComeBeforeTimerMessages) {
  MessageLog log;
  qoplat::testkit::ManualClock clock;
  HWND w = qotest::makeTopLevel("QoTestRecorder", WS_POPUP);
  SetTimer(w, 1, 50, nullptr);
  // The timer, due at 50, is already overdue before anything is posted, so the order below comes
  // from the kind of message and not from which was ready first.
  clock.advance(60);
  PostMessageA(w, WM_USER, 0, 0);
  MSG m;
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  // A filter that excludes WM_TIMER never sees it.
  clock.advance(60);
  EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_USER, WM_USER, PM_REMOVE));
  EXPECT_TRUE(PeekMessageA(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
}

namespace {
// Kept at namespace scope because a timer procedure is a plain function and cannot capture a
// test's local variable.
int procTicks = 0;
void CALLBACK onTimer(HWND, UINT msg, UINT_PTR, DWORD) {
  if (msg == WM_TIMER) ++procTicks;
}
}  // namespace

TEST(Timers, ThreadTimerWithProcedureAndGetMessageWaitsOnTheClock) {
  qoplat::testkit::ManualClock clock;
  // Without a window the id passed in is ignored and a new one is chosen, so the timer can only be
  // killed by the returned value.
  UINT_PTR id = SetTimer(nullptr, 0, 200, onTimer);
  ASSERT_NE(id, 0u);
  DWORD start = GetTickCount();
  MSG m;
  // Nothing queued: GetMessage sleeps until the timer is due (the manual clock moves).
  ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(GetTickCount() - start, 200u);
  // There is no window to receive this message; dispatching it calls the procedure given to
  // SetTimer.
  DispatchMessageA(&m);
  EXPECT_EQ(procTicks, 1);
  KillTimer(nullptr, id);
}

TEST(Keyboard, TranslateMessageMakesCp949CharsAndTracksKeyState) {
  MessageLog log;
  qoplat::testkit::UiDriver ui;
  HWND w = qotest::makeTopLevel();
  SetFocus(w);
  std::string typed;
  log.handlers[WM_CHAR] = [&](HWND, WPARAM c, LPARAM) -> LRESULT {
    typed.push_back(static_cast<char>(c));
    return 0;
  };
  bool shiftSeen = false;
  log.handlers[WM_KEYDOWN] = [&](HWND, WPARAM vk, LPARAM) -> LRESULT {
    // GetKeyState is negative while a key is down. Both 'a' and 'A' arrive as key 'A', so the
    // later press decides: false for the first, true for the shifted second.
    if (vk == 'A') shiftSeen = GetKeyState(VK_SHIFT) < 0;
    return 0;
  };
  ui.typeText("aA1!가나 z");
  ui.runUntilIdle();
  EXPECT_EQ(typed, std::string("aA1!가나 z"));
  EXPECT_TRUE(shiftSeen);
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  // A double-byte character arrives as its lead byte, then its trail byte.
  std::vector<WPARAM> chars;
  for (const auto& l : log.entries)
    if (l.message == WM_CHAR) chars.push_back(l.wParam);
  ASSERT_GE(chars.size(), 6u);
  // The four ASCII characters fill indexes 0 to 3. The cast keeps a byte above 0x7F from being
  // sign-extended, which would not match the wParam.
  EXPECT_EQ(chars[4], static_cast<unsigned char>("가"[0]));
  EXPECT_EQ(chars[5], static_cast<unsigned char>("가"[1]));
  ui.pressKey('C', {VK_CONTROL});
  // Cleared after the press, so the control character must come from the run below. Ctrl+C gives
  // 'C' minus 0x40, which is 3.
  typed.clear();
  ui.runUntilIdle();
  EXPECT_EQ(typed, std::string(1, '\x03'));
}

TEST(Keyboard, KeysReleasedForADestroyedWindowAreReleased) {
  MessageLog log;
  qoplat::testkit::UiDriver ui;
  HWND w = qotest::makeTopLevel();
  SetFocus(w);
  ui.runUntilIdle();
  // The window goes at the key's press; its release was already on its way.
  log.handlers[WM_KEYDOWN] = [](HWND hwnd, WPARAM, LPARAM) -> LRESULT {
    DestroyWindow(hwnd);
    return 0;
  };
  ui.pressKey('R', {VK_MENU});
  ui.pressKey('N');
  ui.runUntilIdle();
  EXPECT_FALSE(IsWindow(w));
  // Zero or more means the key is up. A key left down here would act as held for whichever window
  // has the focus next.
  EXPECT_GE(GetKeyState(VK_MENU), 0);
  EXPECT_GE(GetKeyState('R'), 0);
  EXPECT_GE(GetKeyState('N'), 0);
}
