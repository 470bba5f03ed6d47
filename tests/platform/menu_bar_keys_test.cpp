// The menu bar walked with the keys, as a person without a mouse uses it:
// Esc on a drop-down goes back to its bar item, a second Esc leaves the
// menu without the key reaching the window; F10 or Alt alone select the
// first item, and leave the menu again; arrows, Enter and letters walk and
// open. The pointer slid along the bar while a drop-down is open opens the
// drop-down of the item it reaches, as a click there would.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/testkit/ui_driver.h"
#include "platform/window/keys.h"
#include "platform/window/menus.h"
#include "tests/platform/window_test_support.h"

namespace {

using qotest::MessageLog;

// A top-level window with the bar 파일(&F) [끝내기 41] 편집(&E) [복사 51],
// and a child that has the keys.
class MenuBarKeys : public testing::Test {
 protected:
  void SetUp() override {
    HMENU bar = CreateMenu();
    file = CreatePopupMenu();
    edit = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, 41, "끝내기(&X)");
    AppendMenuA(edit, MF_STRING, 51, "복사(&C)");
    AppendMenuA(bar, MF_POPUP, static_cast<UINT_PTR>(file.id), "파일(&F)");
    AppendMenuA(bar, MF_POPUP, static_cast<UINT_PTR>(edit.id), "편집(&E)");
    top = CreateWindowExA(0, "QoTestRecorder", "메뉴", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, bar,
                          nullptr, nullptr);
    child = qotest::makeChild(top, 9, RECT{0, 0, 100, 40});
    SetFocus(child);
    ui.runUntilIdle();
    log.clear();
  }
  void TearDown() override { DestroyWindow(top); }

  std::vector<WORD> commands() const {
    std::vector<WORD> out;
    for (const auto& l : log.entries)
      if (l.message == WM_COMMAND && l.hwnd == top) out.push_back(LOWORD(l.wParam));
    return out;
  }
  // The plain keys that reached the child (Alt and F10 go there as system
  // keys before they open the menu).
  std::vector<WPARAM> keysAtChild() const {
    std::vector<WPARAM> out;
    for (const auto& l : log.entries)
      if (l.hwnd == child && l.message == WM_KEYDOWN) out.push_back(l.wParam);
    return out;
  }
  int menuLoopsLeft() const {
    return static_cast<int>(std::count_if(log.entries.begin(), log.entries.end(),
                                          [](const auto& l) { return l.message == WM_EXITMENULOOP; }));
  }
  // Presses the keys in order; kAltF is Alt+F.
  void press(const std::vector<int>& keys) {
    for (int k : keys) {
      if (k == kAltF) ui.pressKey('F', {VK_MENU});
      else ui.pressKey(k);
    }
    ui.runUntilIdle();
  }

  static constexpr int kAltF = 0x10000;
  MessageLog log;
  qoplat::testkit::UiDriver ui;
  HMENU file, edit;
  HWND top, child;
};

TEST_F(MenuBarKeys, EscOnADropDownGoesBackToTheBarWhereTheKeysWalkOn) {
  press({kAltF, VK_ESCAPE, VK_RIGHT, VK_DOWN, VK_RETURN});
  EXPECT_EQ(ui.menusOpened(), (std::vector<HMENU>{file, edit}));
  EXPECT_EQ(commands(), (std::vector<WORD>{51}));
  EXPECT_TRUE(keysAtChild().empty());
  EXPECT_EQ(menuLoopsLeft(), 1);
}

// Alt+F, Esc, Esc backs out of the menu: the second Esc leaves the menu
// and is not the window's (a grid closes on Esc, a field drops its typing);
// the key after it is the window's again.
TEST_F(MenuBarKeys, TheSecondEscLeavesTheMenuAndGoesNoFurther) {
  press({kAltF, VK_ESCAPE, VK_ESCAPE, 'A'});
  EXPECT_EQ(ui.menusOpened(), (std::vector<HMENU>{file}));
  EXPECT_TRUE(commands().empty());
  EXPECT_EQ(menuLoopsLeft(), 1);
  EXPECT_EQ(keysAtChild(), (std::vector<WPARAM>{'A'}));
}

TEST_F(MenuBarKeys, F10AndAltAloneSelectTheFirstItemWithoutOpeningItAndLeaveTheMenu) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    std::vector<HMENU> opened;
    std::vector<WORD> chosen;
    std::vector<WPARAM> atChild;  // the keys that reach the window after the menu is left
  } cases[] = {
      {"Alt, Down, Enter", {VK_MENU, VK_DOWN, VK_RETURN}, {file}, {41}, {}},
      {"F10, Enter, Enter", {VK_F10, VK_RETURN, VK_RETURN}, {file}, {41}, {}},
      {"Alt, Left wraps to the last, Up opens", {VK_MENU, VK_LEFT, VK_UP, VK_RETURN}, {edit}, {51}, {}},
      {"F10, a letter opens its item", {VK_F10, 'E', VK_RETURN}, {edit}, {51}, {}},
      {"F10, a letter no item has", {VK_F10, 'Q', VK_ESCAPE}, {}, {}, {}},
      {"Alt, Esc", {VK_MENU, VK_ESCAPE}, {}, {}, {}},
      {"Alt twice", {VK_MENU, VK_MENU, VK_RETURN}, {}, {}, {VK_RETURN}},
      {"Alt on an open drop-down leaves the menu", {kAltF, VK_MENU, VK_RETURN}, {file}, {}, {VK_RETURN}},
      {"F10 on an open drop-down leaves the menu", {VK_F10, VK_DOWN, VK_F10, VK_RETURN}, {file}, {}, {VK_RETURN}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    std::vector<HMENU> before = ui.menusOpened();
    press(c.keys);
    std::vector<HMENU> opened(ui.menusOpened().begin() + static_cast<long>(before.size()), ui.menusOpened().end());
    EXPECT_EQ(opened, c.opened);
    EXPECT_EQ(commands(), c.chosen);
    EXPECT_EQ(menuLoopsLeft(), 1);
    EXPECT_EQ(keysAtChild(), c.atChild);
  }
}

// Alt held while another key goes down is no Alt alone: no menu.
TEST_F(MenuBarKeys, AltWithAnotherKeyLeavesTheBarAlone) {
  ui.keyDown(VK_MENU);
  ui.pressKey(VK_SHIFT);
  ui.keyUp(VK_MENU);
  ui.runUntilIdle();
  EXPECT_EQ(menuLoopsLeft(), 0);
  EXPECT_TRUE(ui.menusOpened().empty());
}

// Alt held while another window comes forward and back again (Alt+Tab
// there and back) is no Alt alone when it is let go: no menu.
TEST_F(MenuBarKeys, AltLetGoAfterAnotherWindowCameForwardLeavesTheBarAlone) {
  HWND other = qotest::makeTopLevel();
  SetActiveWindow(top);
  ui.keyDown(VK_MENU);
  ui.runUntilIdle();
  SetActiveWindow(other);
  SetActiveWindow(top);
  ui.keyUp(VK_MENU);
  ui.runUntilIdle();
  EXPECT_EQ(menuLoopsLeft(), 0);
  DestroyWindow(other);
}

// While the keys walk the bar its item stands out raised; a click leaves the
// menu and does what it does (here, in the child).
TEST_F(MenuBarKeys, ThePointerSlidAlongTheBarOpensTheDropDownItReaches) {
  // 파일 is the bar's first item from its left edge; 편집 starts where it
  // ends (its text's width and eight pixels either side).
  const int onFile = 8, onEdit = 90, onBar = -10;
  std::vector<HMENU> openWhilePointerOnFile, openWhilePointerOnEdit;
  ui.whenWaiting([&] {
    openWhilePointerOnFile = ui.menusOpened();
    ui.moveTo(top, onFile + 4, onBar);  // along its own item: the drop-down stays
    ui.whenWaiting([&] {
      ui.moveTo(top, onEdit, onBar);
      ui.whenWaiting([&] {
        openWhilePointerOnEdit = ui.menusOpened();
        ui.pressKey(VK_RETURN);  // its first item, selected as it opens
      });
    });
  });
  ui.click(top, onFile, onBar);
  ui.runUntilIdle();
  EXPECT_EQ(openWhilePointerOnFile, (std::vector<HMENU>{file}));
  EXPECT_EQ(openWhilePointerOnEdit, (std::vector<HMENU>{file, edit}));
  EXPECT_EQ(commands(), (std::vector<WORD>{51}));
  EXPECT_EQ(menuLoopsLeft(), 1);
}

TEST_F(MenuBarKeys, TheSelectedItemStandsOutAndAClickLeavesTheMenu) {
  COLORREF corner = 0, inside = 0;
  ui.pressKey(VK_MENU);
  ui.whenWaiting([&] {
    corner = ui.pixel(top, 0, -19);  // the first bar item's top-left corner, above the client area
    inside = ui.pixel(top, 8, -10);
    ui.writePng(top, std::string(QO_TEST_BINARY_DIR) + "/menu_bar_walked.png");
    ui.click(child, 20, 20);
  });
  ui.runUntilIdle();
  EXPECT_EQ(corner, GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(inside, GetSysColor(COLOR_MENU));
  EXPECT_EQ(menuLoopsLeft(), 1);
  EXPECT_TRUE(ui.menusOpened().empty());
  auto m = log.messages(child);
  EXPECT_NE(std::find(m.begin(), m.end(), WM_LBUTTONDOWN), m.end());
  EXPECT_EQ(ui.pixel(top, 0, -19), GetSysColor(COLOR_MENU));  // left: drawn plain again
}

}  // namespace
