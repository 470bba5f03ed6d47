/*
 * Checks which window gets the focus, the activation and the mouse, and which messages announce
 * each change. A MessageLog records what the test windows receive, and is cleared after the setup
 * so that only the step under test is left in it. Focus tests call the window functions directly
 * and compare the order and parameters of the messages. Mouse tests send input through UiDriver,
 * mostly running it until idle before they read the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/testkit/ui_driver.h"
#include "tests/platform/window_test_support.h"

using qotest::MessageLog;

TEST(Focus, SetFocusSendsKillThenSetWithTheOtherWindow) {
  MessageLog log;
  HWND top = qotest::makeTopLevel();
  HWND a = qotest::makeChild(top, 1, RECT{0, 0, 50, 20});
  HWND b = qotest::makeChild(top, 2, RECT{0, 30, 50, 50});
  SetFocus(a);
  log.clear();
  // SetFocus returns the window that had the focus before.
  EXPECT_EQ(SetFocus(b), a);
  ASSERT_EQ(log.entries.size(), 2u);
  EXPECT_EQ(log.entries[0].hwnd, a);
  EXPECT_EQ(log.entries[0].message, static_cast<UINT>(WM_KILLFOCUS));
  // Each message names the other side of the change: the window losing the focus is told who gets
  // it, and the window getting it is told who had it.
  EXPECT_EQ(static_cast<uint32_t>(log.entries[0].wParam), b.id);
  EXPECT_EQ(log.entries[1].hwnd, b);
  EXPECT_EQ(log.entries[1].message, static_cast<UINT>(WM_SETFOCUS));
  EXPECT_EQ(static_cast<uint32_t>(log.entries[1].wParam), a.id);
  EXPECT_EQ(GetFocus(), b);
}

TEST(Focus, DisabledWindowsRefuseItAndHidingHandsItToTheParent) {
  MessageLog log;
  HWND top = qotest::makeTopLevel();
  HWND a = qotest::makeChild(top, 1, RECT{0, 0, 50, 20});
  HWND inner = qotest::makeChild(a, 2, RECT{0, 0, 10, 10});
  // The focus goes to the grandchild, so hiding "a" has to take it from a window that wasn't
  // itself hidden by the call.
  SetFocus(inner);
  ASSERT_EQ(GetFocus(), inner);
  ShowWindow(a, SW_HIDE);
  EXPECT_EQ(GetFocus(), top);  // the hidden window's parent
  ShowWindow(a, SW_SHOW);
  SetFocus(a);
  EnableWindow(a, FALSE);
  EXPECT_EQ(GetFocus(), HWND());  // disabling drops it
  EXPECT_EQ(SetFocus(inner), HWND());  // an ancestor is disabled
  EXPECT_EQ(GetFocus(), HWND());
  EXPECT_TRUE(EnableWindow(a, TRUE));  // it was disabled
  // EnableWindow returns whether the window was disabled before the call, so the second call in a
  // row answers FALSE.
  EXPECT_FALSE(EnableWindow(a, TRUE));
}

TEST(Focus, ActivationMessagesAndFocusFollowTheActiveWindow) {
  MessageLog log;
  HWND first = qotest::makeTopLevel();
  HWND second = qotest::makeTopLevel();
  // The top-level window created last is the active one and has the focus.
  EXPECT_EQ(GetActiveWindow(), second);
  EXPECT_EQ(GetFocus(), second);
  log.clear();
  SetActiveWindow(first);
  std::map<uint32_t, std::string> names{{first.id, "first"}, {second.id, "second"}};
  // The old window is deactivated first, then the new one activated, and only after that does the
  // focus move. Each entry is the window's name from the map and the message number.
  std::vector<std::string> expect{"second:" + std::to_string(WM_NCACTIVATE), "second:" + std::to_string(WM_ACTIVATE),
                                  "first:" + std::to_string(WM_NCACTIVATE), "first:" + std::to_string(WM_ACTIVATE),
                                  "second:" + std::to_string(WM_KILLFOCUS), "first:" + std::to_string(WM_SETFOCUS)};
  EXPECT_EQ(log.trace(names), expect);
  // Entries 1 and 3 are the two WM_ACTIVATE messages in the order above; the low word of wParam
  // tells losing from gaining.
  EXPECT_EQ(LOWORD(log.entries[1].wParam), WA_INACTIVE);
  EXPECT_EQ(LOWORD(log.entries[3].wParam), WA_ACTIVE);
  EXPECT_EQ(GetTopWindow(nullptr), first);
  // Setting the focus into an inactive top-level window activates it.
  HWND child = qotest::makeChild(second, 3, RECT{0, 0, 20, 20});
  SetFocus(child);
  EXPECT_EQ(GetActiveWindow(), second);
}

// Only a caption shows whether its window is active: a frame without one
// (the logo's border) is not painted again when the activation moves, as
// the logo left up while the main window took the focus was, sending all
// its pixels to the screen once more.
TEST(Focus, OnlyAFrameWithACaptionIsPaintedAgainWhenTheActivationMoves) {
  MessageLog log;
  // The log leaves WM_NCPAINT out unless it is taken off the ignored list, and both counts below
  // would then be 0.
  log.ignored.erase(std::remove(log.ignored.begin(), log.ignored.end(), UINT(WM_NCPAINT)), log.ignored.end());
  HWND logo = qotest::makeTopLevel("QoTestRecorder", WS_POPUP | WS_BORDER | WS_VISIBLE, RECT{50, 50, 250, 150});
  HWND main = qotest::makeTopLevel("QoTestRecorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 400, 300});
  // The logo must be active first, so that activating the main window takes the activation away
  // from it.
  SetActiveWindow(logo);
  log.clear();
  SetActiveWindow(main);
  auto framePaints = [&](HWND window) {
    std::vector<UINT> got = log.messages(window);
    return std::count(got.begin(), got.end(), UINT(WM_NCPAINT));
  };
  EXPECT_EQ(framePaints(logo), 0);
  EXPECT_EQ(framePaints(main), 1);
}

TEST(Capture, CapturedMouseGoesToTheCaptureWindowAndChangesAreAnnounced) {
  MessageLog log;
  qoplat::testkit::UiDriver ui;
  HWND top = qotest::makeTopLevel("QoTestRecorder", WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 300});
  HWND a = qotest::makeChild(top, 1, RECT{0, 0, 100, 100});
  HWND b = qotest::makeChild(top, 2, RECT{200, 0, 300, 100});
  // Handles what the creation of the windows left waiting, so that it doesn't end up in the log
  // later.
  ui.runUntilIdle();
  EXPECT_EQ(SetCapture(a), HWND());
  log.clear();
  ui.moveTo(top, 250, 50);  // over b, but a has the capture
  ui.runUntilIdle();
  ASSERT_FALSE(log.entries.empty());
  EXPECT_EQ(log.entries.back().hwnd, a);
  EXPECT_EQ(log.entries.back().message, static_cast<UINT>(WM_MOUSEMOVE));
  // "a" starts at the left edge of "top", so x stays 250, well past its own right edge at 100. Had
  // the move gone to "b", which starts at 200, x would be 50.
  EXPECT_EQ(GET_X_LPARAM(log.entries.back().lParam), 250);  // in a's client coordinates
  log.clear();
  SetCapture(b);
  ASSERT_EQ(log.entries.size(), 1u);
  EXPECT_EQ(log.entries[0].hwnd, a);
  EXPECT_EQ(log.entries[0].message, static_cast<UINT>(WM_CAPTURECHANGED));
  // The window losing the capture is told which one takes it; on a plain release, below, that
  // value is 0.
  EXPECT_EQ(static_cast<uint32_t>(log.entries[0].lParam), b.id);
  log.clear();
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), HWND());
  ASSERT_EQ(log.entries.size(), 1u);
  EXPECT_EQ(log.entries[0].hwnd, b);
  EXPECT_EQ(log.entries[0].lParam, 0);
}

TEST(Mouse, ClicksDoubleClicksAndDragThroughTheTestKit) {
  MessageLog log;
  qoplat::testkit::UiDriver ui;
  HWND top = qotest::makeTopLevel("QoTestRecorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 400, 300});
  ui.runUntilIdle();
  log.clear();
  ui.doubleClick(top, 30, 40);
  ui.runUntilIdle();
  std::vector<UINT> clicks;
  for (UINT m : log.messages(top))
    if (m >= WM_LBUTTONDOWN && m <= WM_LBUTTONDBLCLK) clicks.push_back(m);
  // The second press arrives as a double click in place of a button-down, and each press still has
  // its own release.
  EXPECT_EQ(clicks, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
  // Too slow for a double click: two single clicks.
  log.clear();
  ui.click(top, 30, 40);
  // One millisecond past the double-click time, so the next press at the same point counts as a
  // new click.
  ui.advance(GetDoubleClickTime() + 1);
  ui.click(top, 30, 40);
  ui.runUntilIdle();
  clicks.clear();
  for (UINT m : log.messages(top))
    if (m == WM_LBUTTONDBLCLK) clicks.push_back(m);
  EXPECT_TRUE(clicks.empty());
  // A drag: button held through the moves, with MK_LBUTTON.
  log.clear();
  std::vector<POINT> path;
  // Only moves with the button held are kept, so the four points counted below also prove that
  // MK_LBUTTON was set on each.
  log.handlers[WM_MOUSEMOVE] = [&](HWND, WPARAM keys, LPARAM lp) -> LRESULT {
    if (keys & MK_LBUTTON) path.push_back(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
    return 0;
  };
  ui.drag(top, POINT{10, 10}, POINT{50, 30}, 4);
  ui.runUntilIdle();
  ASSERT_EQ(path.size(), 4u);
  EXPECT_EQ(path.back().x, 50);
  EXPECT_EQ(path.back().y, 30);
  EXPECT_EQ(log.messages(top).back(), static_cast<UINT>(WM_LBUTTONUP));
}

TEST(Mouse, WithoutDoubleClickStyleTwoPressesStayPresses) {
  // This class is registered without the double-click style, so a quick second press stays an
  // ordinary button-down.
  MessageLog log("QoNoDouble", 0);
  qoplat::testkit::UiDriver ui;
  HWND top = qotest::makeTopLevel("QoNoDouble", WS_POPUP | WS_VISIBLE);
  log.clear();
  ui.doubleClick(top, 5, 5);
  ui.runUntilIdle();
  auto m = log.messages(top);
  EXPECT_EQ(std::count(m.begin(), m.end(), WM_LBUTTONDOWN), 2);
  EXPECT_EQ(std::count(m.begin(), m.end(), WM_LBUTTONDBLCLK), 0);
}

TEST(Mouse, ClickingAnInactiveWindowActivatesIt) {
  MessageLog log;
  qoplat::testkit::UiDriver ui;
  HWND first = qotest::makeTopLevel("QoTestRecorder", WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  HWND second = qotest::makeTopLevel("QoTestRecorder", WS_POPUP | WS_VISIBLE, RECT{200, 0, 300, 100});
  ASSERT_EQ(GetActiveWindow(), second);
  log.clear();
  ui.click(first, 10, 10);
  ui.runUntilIdle();
  EXPECT_EQ(GetActiveWindow(), first);
  auto m = log.messages(first);
  // The clicked window is asked with WM_MOUSEACTIVATE before anything else reaches it.
  EXPECT_EQ(m.front(), static_cast<UINT>(WM_MOUSEACTIVATE));
  auto activate = std::find_if(log.entries.begin(), log.entries.end(),
                               [&](auto& l) { return l.hwnd == first && l.message == WM_ACTIVATE; });
  ASSERT_NE(activate, log.entries.end());
  // Activation by a click is marked WA_CLICKACTIVE, unlike the WA_ACTIVE that SetActiveWindow
  // gives.
  EXPECT_EQ(LOWORD(activate->wParam), WA_CLICKACTIVE);
}

TEST(Mouse, DraggingTheCaptionMovesAndTheFrameSizesTheWindow) {
  MessageLog log;
  qoplat::testkit::UiDriver ui;
  HWND w = qotest::makeTopLevel("QoTestRecorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 400, 300});
  ui.runUntilIdle();
  log.clear();
  // The press is 10 pixels below the window's top edge, in its caption. Moving by 50 and 30 takes
  // the corner from (100, 100) to (150, 130) and leaves the size alone.
  ui.dragScreen(POINT{200, 110}, POINT{250, 140});
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 150);
  EXPECT_EQ(r.top, 130);
  EXPECT_EQ(r.right - r.left, 300);
  auto m = log.messages(w);
  EXPECT_NE(std::find(m.begin(), m.end(), WM_ENTERSIZEMOVE), m.end());
  EXPECT_NE(std::find(m.begin(), m.end(), WM_EXITSIZEMOVE), m.end());
  // The capture held during the drag must be given back at its end, or later mouse input would
  // still go to this window.
  EXPECT_EQ(GetCapture(), HWND());
  // The bottom-right corner of the sizing frame.
  ui.dragScreen(POINT{r.right - 2, r.bottom - 2}, POINT{r.right + 48, r.bottom + 18});
  GetWindowRect(w, &r);
  // From 2 pixels inside the corner to 48 and 18 outside it is a move of 50 and 20, so 300 by 200
  // becomes 350 by 220.
  EXPECT_EQ(r.right - r.left, 350);
  EXPECT_EQ(r.bottom - r.top, 220);
}
