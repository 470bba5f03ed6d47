// The window menu of a top-level window: opened by a click on the caption's
// icon, a right click on the caption and Alt+Space, its items following the
// window's state, the choice carried out (Move by the arrow keys); a Close
// the program greyed refuses Alt+F4 until the menu is reverted; a window
// keeping the caption's right press to itself keeps the menu shut.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/testkit/ui_driver.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/menus.h"
#include "platform/window/window.h"
#include "tests/platform/window_test_support.h"

using qotest::MessageLog;

namespace {

// A screen point of the window answering the hit code, searched along the
// caption's height from its left end.
POINT pointWithHit(HWND window, LRESULT hit, int fromLeft) {
  RECT r{};
  GetWindowRect(window, &r);
  for (int y = r.top; y < r.top + 40; ++y) {
    POINT p{r.left + fromLeft, y};
    if (SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)) == hit) return p;
  }
  return POINT{-1, -1};
}

int countOf(const MessageLog& log, HWND window, UINT message) {
  auto m = log.messages(window);
  return static_cast<int>(std::count(m.begin(), m.end(), message));
}

// The window's menu opened by Alt+Space with the window active and
// focused, and answered with the command (0: dismissed).
void altSpaceAnswered(qoplat::testkit::UiDriver& ui, HWND window, UINT command) {
  SetActiveWindow(window);
  SetFocus(window);
  ui.answerMenus({command});
  ui.pressKey(VK_SPACE, {VK_MENU});
  ui.runUntilIdle();
}

}  // namespace

TEST(SystemMenu, OpensFromTheIconTheCaptionAndAltSpaceAndCarriesOutTheChoice) {
  MessageLog log;
  qoplat::testkit::UiDriver ui;
  HWND top = qotest::makeTopLevel();
  log.handlers[WM_CLOSE] = [](HWND, WPARAM, LPARAM) -> LRESULT { return 0; };  // counted, kept open
  ui.runUntilIdle();
  SetActiveWindow(top);
  SetFocus(top);
  const POINT icon = pointWithHit(top, HTSYSMENU, 8);
  const POINT caption = pointWithHit(top, HTCAPTION, 150);
  ASSERT_NE(icon.x, -1);
  ASSERT_NE(caption.x, -1);
  struct Case {
    const char* how;
    void (*open)(qoplat::testkit::UiDriver&, POINT, POINT);
  } cases[] = {
      {"icon", [](qoplat::testkit::UiDriver& u, POINT i, POINT) { u.clickScreen(i); }},
      {"caption", [](qoplat::testkit::UiDriver& u, POINT, POINT c) { u.clickScreen(c, qoplat::MouseButton::Right); }},
      {"Alt+Space", [](qoplat::testkit::UiDriver& u, POINT, POINT) { u.pressKey(VK_SPACE, {VK_MENU}); }},
  };
  for (const Case& c : cases) {
    // Dismissed first: the window menu was prepared as such and nothing done.
    size_t opened = ui.menusOpened().size();
    log.clear();
    ui.answerMenus({0});
    c.open(ui, icon, caption);
    ui.runUntilIdle();
    ASSERT_EQ(ui.menusOpened().size(), opened + 1) << c.how;
    EXPECT_EQ(ui.menusOpened().back(), GetSystemMenu(top, FALSE)) << c.how;
    auto init = std::find_if(log.entries.begin(), log.entries.end(),
                             [&](const auto& l) { return l.hwnd == top && l.message == WM_INITMENUPOPUP; });
    ASSERT_NE(init, log.entries.end()) << c.how;
    EXPECT_EQ(HIWORD(init->lParam), TRUE) << c.how;  // the window menu, not a bar's
    EXPECT_EQ(countOf(log, top, WM_CLOSE), 0) << c.how;
    // Then Close chosen (a click apart from the first, not its double click).
    ui.advance(GetDoubleClickTime() + 1);
    ui.answerMenus({SC_CLOSE});
    c.open(ui, icon, caption);
    ui.runUntilIdle();
    EXPECT_EQ(countOf(log, top, WM_CLOSE), 1) << c.how;
    ui.advance(GetDoubleClickTime() + 1);
  }
  // A window keeping the caption's right press to itself keeps the menu shut.
  log.handlers[WM_NCRBUTTONDOWN] = [](HWND, WPARAM hit, LPARAM) -> LRESULT { return hit == HTCAPTION ? 1 : 0; };
  size_t opened = ui.menusOpened().size();
  ui.answerMenus({0});
  ui.clickScreen(caption, qoplat::MouseButton::Right);
  ui.runUntilIdle();
  EXPECT_EQ(ui.menusOpened().size(), opened);
  ui.clickScreen(icon);  // the one answer is used where the menu opens
  ui.runUntilIdle();
  EXPECT_EQ(ui.menusOpened().size(), opened + 1);
  DestroyWindow(top);
}

TEST(SystemMenu, ItsItemsFollowTheWindowsStateAndMinimiseIsCarriedOut) {
  MessageLog log;
  qoplat::testkit::UiDriver ui;
  HWND top = qotest::makeTopLevel();
  ui.runUntilIdle();
  HMENU menu = GetSystemMenu(top, FALSE);
  auto grey = [&](UINT command) { return (GetMenuState(menu, command, MF_BYCOMMAND) & MF_GRAYED) != 0; };
  altSpaceAnswered(ui, top, 0);
  EXPECT_TRUE(grey(SC_RESTORE));
  EXPECT_FALSE(grey(SC_MINIMIZE));
  EXPECT_FALSE(grey(SC_MAXIMIZE));
  EXPECT_FALSE(grey(SC_CLOSE));
  ShowWindow(top, SW_SHOWMAXIMIZED);
  altSpaceAnswered(ui, top, SC_MINIMIZE);
  EXPECT_FALSE(grey(SC_RESTORE));
  EXPECT_TRUE(grey(SC_MAXIMIZE));
  EXPECT_TRUE(IsIconic(top));
  // A window without a maximise box offers none.
  HWND fixed = qotest::makeTopLevel("QoTestRecorder", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE);
  ui.runUntilIdle();
  altSpaceAnswered(ui, fixed, 0);
  EXPECT_TRUE((GetMenuState(GetSystemMenu(fixed, FALSE), SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED) != 0);
  DestroyWindow(fixed);
  DestroyWindow(top);
}

// Move chosen with the keys: each arrow moves the window 8 pixels, Enter
// leaves it there, Escape puts it back where it stood.
TEST(SystemMenu, MoveFollowsTheArrowsUntilEnterOrEscape) {
  MessageLog log;
  qoplat::testkit::UiDriver ui;
  HWND top = qotest::makeTopLevel();
  ui.runUntilIdle();
  for (int finish : {VK_RETURN, VK_ESCAPE}) {
    SetActiveWindow(top);
    SetFocus(top);
    RECT before{};
    GetWindowRect(top, &before);
    ui.answerMenus({SC_MOVE});
    ui.pressKey(VK_SPACE, {VK_MENU});
    ui.pressKey(VK_RIGHT);
    ui.pressKey(VK_RIGHT);
    ui.pressKey(VK_DOWN);
    ui.pressKey(finish);
    ui.runUntilIdle();
    RECT after{};
    GetWindowRect(top, &after);
    if (finish == VK_RETURN) {
      EXPECT_EQ(after.left, before.left + 16);
      EXPECT_EQ(after.top, before.top + 8);
    } else {
      EXPECT_EQ(after.left, before.left);
      EXPECT_EQ(after.top, before.top);
    }
    EXPECT_EQ(after.right - after.left, before.right - before.left);
  }
  // A maximised window does not move.
  ShowWindow(top, SW_SHOWMAXIMIZED);
  altSpaceAnswered(ui, top, 0);
  EXPECT_TRUE(GetMenuState(GetSystemMenu(top, FALSE), SC_MOVE, MF_BYCOMMAND) & MF_GRAYED);
  DestroyWindow(top);
}

TEST(SystemMenu, AGreyedCloseRefusesAltF4UntilTheMenuIsReverted) {
  MessageLog log;
  qoplat::testkit::UiDriver ui;
  HWND top = qotest::makeTopLevel();
  log.handlers[WM_CLOSE] = [](HWND, WPARAM, LPARAM) -> LRESULT { return 0; };
  ui.runUntilIdle();
  SetActiveWindow(top);
  SetFocus(top);
  EnableMenuItem(GetSystemMenu(top, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  log.clear();
  ui.pressKey(VK_F4, {VK_MENU});
  ui.runUntilIdle();
  EXPECT_EQ(countOf(log, top, WM_CLOSE), 0);
  EXPECT_EQ(GetSystemMenu(top, TRUE), HMENU{});
  ui.pressKey(VK_F4, {VK_MENU});
  ui.runUntilIdle();
  EXPECT_EQ(countOf(log, top, WM_CLOSE), 1);
  EXPECT_FALSE(GetMenuState(GetSystemMenu(top, FALSE), SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
  DestroyWindow(top);
}
