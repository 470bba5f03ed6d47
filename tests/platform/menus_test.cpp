/*
 * Checks menus, accelerator tables and system metrics on a simulated desktop. The menu tests build
 * menus with the Win32 calls, feed keys, clicks or scripted answers through a UiDriver, then read
 * return values, the messages a MessageLog kept and pixels of the open windows. TrackPopupMenu
 * returns only when the menu has closed, so input must be queued before the call or given to
 * whenWaiting, whose callbacks run while the menu is up. Ids passed to answerMenus are used up one
 * per opened menu; with none left, the pop-up is a window that keys and mouse drive.
 */
#include <gtest/gtest.h>

#include "platform/testkit/ui_driver.h"
#include "tests/platform/window_test_support.h"

using qotest::MessageLog;

TEST(Menus, BuildingAndItemStates) {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenuA(file, MF_STRING, 101, "열기(&O)");
  AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(file, MF_STRING | MF_GRAYED, 102, "닫기(&C)");
  // Goes in front of the items already there, so the order becomes 100, 101, separator, 102, and
  // position 2 below is the separator.
  InsertMenuA(file, 0, MF_BYPOSITION | MF_STRING, 100, "새로(&N)");
  AppendMenuA(bar, MF_POPUP, static_cast<UINT_PTR>(file.id), "파일(&F)");
  EXPECT_EQ(GetMenuItemCount(file), 4);
  EXPECT_EQ(GetMenuItemID(file, 0), 100u);
  // An item that opens a pop-up has no command id of its own, and -1 stands for that.
  EXPECT_EQ(GetMenuItemID(bar, 0), static_cast<UINT>(-1));
  EXPECT_EQ(GetSubMenu(bar, 0), file);
  // The return value is the state before the call, so the item still reads as unchecked here and
  // the next line has to fetch the new state.
  EXPECT_EQ(CheckMenuItem(bar, 101, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));  // found in the pop-up
  EXPECT_EQ(GetMenuState(file, 101, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  // Again the earlier state comes back: grayed, though the item is enabled by now. An id that
  // isn't in the menu gives -1 instead.
  EXPECT_EQ(EnableMenuItem(file, 102, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
  EXPECT_EQ(EnableMenuItem(file, 999, MF_BYCOMMAND), -1);
  char text[32];
  EXPECT_EQ(GetMenuStringA(file, 2, text, sizeof text, MF_BYPOSITION), 0);  // the separator
  GetMenuStringA(file, 0, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "새로(&N)");
  EXPECT_TRUE(DeleteMenu(file, 100, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuItemCount(file), 3);
  EXPECT_TRUE(DestroyMenu(bar));
  EXPECT_FALSE(IsMenu(file));  // pop-ups go with their menu
}

TEST(Menus, PopupMenuIsPreparedThenAnswered) {
  MessageLog log;
  qoplat::testkit::UiDriver ui;
  HWND w = qotest::makeTopLevel();
  HMENU popup = CreatePopupMenu();
  AppendMenuA(popup, MF_STRING, 7, "일곱");
  AppendMenuA(popup, MF_STRING | MF_GRAYED, 8, "여덟");
  // One answer for each of the next three calls: a normal item, a grey item, and 0 for a menu
  // closed without a choice.
  ui.answerMenus({7, 8, 0});
  log.clear();
  EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 0, 0, 0, w, nullptr), 7);
  auto m = log.messages(w);
  EXPECT_NE(std::find(m.begin(), m.end(), WM_INITMENUPOPUP), m.end());
  EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 0, 0, 0, w, nullptr), 0);  // a grey item does nothing
  // Without TPM_RETURNCMD the result tells success and not the chosen id, so even a dismissed menu
  // returns TRUE.
  EXPECT_TRUE(TrackPopupMenu(popup, 0, 0, 0, 0, w, nullptr));                 // dismissed
  ui.answerMenus({7});
  log.clear();
  TrackPopupMenu(popup, 0, 0, 0, 0, w, nullptr);
  // Without TPM_RETURNCMD the choice arrives as a posted WM_COMMAND, so the queue has to run
  // before the log is searched.
  ui.runUntilIdle();
  auto command = std::find_if(log.entries.begin(), log.entries.end(), [](auto& l) { return l.message == WM_COMMAND; });
  ASSERT_NE(command, log.entries.end());
  EXPECT_EQ(LOWORD(command->wParam), 7);
  // Three calls with the first answers and one with the second: the grey and the dismissed menu
  // count as opened too.
  EXPECT_EQ(ui.menusOpened().size(), 4u);
  DestroyMenu(popup);
}

TEST(Menus, ClickingTheMenuBarOpensItsPopup) {
  MessageLog log;
  qoplat::testkit::UiDriver ui;
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenuA(file, MF_STRING, 41, "끝내기(&X)");
  AppendMenuA(bar, MF_POPUP, static_cast<UINT_PTR>(file.id), "파일(&F)");
  HWND w = CreateWindowExA(0, "QoTestRecorder", "메뉴", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                           bar, nullptr, nullptr);
  ASSERT_EQ(GetMenu(w), bar);
  RECT client;
  GetClientRect(w, &client);
  // The frame takes 4 pixels at the top and 4 at the bottom, the caption 19 and the menu bar 19,
  // which leaves 154 of the 200.
  EXPECT_EQ(client.bottom, 200 - 8 - 19 - 19);  // frame, caption and menu bar
  ui.runUntilIdle();
  ui.answerMenus({41});
  log.clear();
  // Screen position (14, 28): past the 4 pixel frame and the 19 pixel caption, 5 pixels down into
  // the bar. The window stands at (0, 0), so no offset is added.
  ui.clickScreen(POINT{4 + 10, 4 + 19 + 5});  // on the first menu-bar item
  ui.runUntilIdle();
  std::vector<UINT> seen;
  for (const auto& l : log.entries)
    if (l.message == WM_INITMENU || l.message == WM_INITMENUPOPUP || l.message == WM_COMMAND) seen.push_back(l.message);
  // Comparing the whole list checks the order as well as the number: the window hears of the menu,
  // then of the pop-up, and gets the command last.
  EXPECT_EQ(seen, (std::vector<UINT>{WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND}));
  EXPECT_EQ(ui.menusOpened().front(), file);
  std::string path = std::string(QO_TEST_BINARY_DIR) + "/menu_window.png";
  EXPECT_TRUE(ui.writePng(w, path));
  DestroyWindow(w);
  EXPECT_FALSE(IsMenu(bar));  // a window's menu goes with it
}

TEST(Accelerators, TranslateAcceleratorSendsTheCommand) {
  MessageLog log;
  qoplat::testkit::UiDriver ui;
  HWND w = qotest::makeTopLevel();
  ACCEL table[] = {{FVIRTKEY | FCONTROL, 'S', 500}, {FVIRTKEY, VK_F5, 501}};
  HACCEL accel = CreateAcceleratorTableA(table, 2);
  ASSERT_TRUE(accel);
  // A null destination copies nothing and asks only for the number of entries.
  EXPECT_EQ(CopyAcceleratorTableA(accel, nullptr, 0), 2);
  // Ctrl+S and F5 match the table. The plain S between them must not, since its entry demands
  // Control.
  ui.pressKey('S', {VK_CONTROL});
  ui.pressKey('S');
  ui.pressKey(VK_F5);
  std::vector<WORD> commands;
  int translated = 0;
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    // A translated message has already become a WM_COMMAND, so it must skip TranslateMessage and
    // DispatchMessageA, or the window would get the key as well.
    if (TranslateAcceleratorA(w, accel, &m)) {
      ++translated;
      continue;
    }
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  for (const auto& l : log.entries)
    if (l.message == WM_COMMAND) {
      commands.push_back(LOWORD(l.wParam));
      // A high word of 1 marks a command from an accelerator; one from a menu has 0 there.
      EXPECT_EQ(HIWORD(l.wParam), 1);
    }
  EXPECT_EQ(commands, (std::vector<WORD>{500, 501}));
  EXPECT_EQ(translated, 2);
  EXPECT_TRUE(DestroyAcceleratorTable(accel));
}

TEST(SystemMetrics, ClassicValuesOfTheHeadlessScreen) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 16);
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 19);
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
  EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(0, 0, 128));
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
  ReleaseDC(nullptr, screen);
  // The usual conversion from a font's pixel height to points at 96 dots per inch: -16 * 72 / 96 =
  // -12, with the sign kept.
  EXPECT_EQ(MulDiv(-16, 72, 96), -12);
}

TEST(Menus, AltWithAMnemonicAndF10OpenTheMenuBar) {
  MessageLog log;
  qoplat::testkit::UiDriver ui;
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu(), edit = CreatePopupMenu();
  AppendMenuA(file, MF_STRING, 41, "끝내기(&X)");
  AppendMenuA(edit, MF_STRING, 51, "복사(&C)");
  AppendMenuA(bar, MF_POPUP, static_cast<UINT_PTR>(file.id), "파일(&F)");
  AppendMenuA(bar, MF_POPUP, static_cast<UINT_PTR>(edit.id), "편집(&E)");
  HWND w = CreateWindowExA(0, "QoTestRecorder", "메뉴", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                           bar, nullptr, nullptr);
  HWND child = qotest::makeChild(w, 9, RECT{0, 0, 50, 20});
  // With the focus in a child, the Alt key goes to the child first, yet it has to open the menu of
  // the window above it.
  SetFocus(child);
  ui.runUntilIdle();
  // Used in the order the menus open: 51 for the edit menu that Alt+E opens, then 41 for the file
  // menu that F10 and Down open.
  ui.answerMenus({51, 41});
  ui.pressKey('E', {VK_MENU});  // from the focused child
  ui.runUntilIdle();
  ui.pressKey(VK_F10);  // selects the first item; Down opens it
  ui.pressKey(VK_DOWN);
  ui.runUntilIdle();
  ASSERT_EQ(ui.menusOpened().size(), 2u);
  EXPECT_EQ(ui.menusOpened()[0], edit);
  EXPECT_EQ(ui.menusOpened()[1], file);
  std::vector<WORD> commands;
  for (const auto& l : log.entries)
    if (l.message == WM_COMMAND) commands.push_back(LOWORD(l.wParam));
  EXPECT_EQ(commands, (std::vector<WORD>{51, 41}));
}

// A pop-up menu with no scripted answer is a window the keys and mouse use.
TEST(Menus, PopupMenuFollowsTheKeyboard) {
  MessageLog log;
  qoplat::testkit::UiDriver ui;
  HWND w = qotest::makeTopLevel();
  HMENU popup = CreatePopupMenu(), sub = CreatePopupMenu();
  AppendMenuA(popup, MF_STRING | MF_CHECKED, 1, "하나(&A)");
  AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(popup, MF_STRING | MF_GRAYED, 2, "둘(&B)");
  AppendMenuA(popup, MF_STRING, 3, "셋(&C)");
  AppendMenuA(popup, MF_POPUP, static_cast<UINT_PTR>(sub.id), "더(&D)");
  AppendMenuA(sub, MF_STRING, 4, "넷(&E)");
  // The keys are queued before the menu opens and its own loop reads them. An expected 0 means
  // nothing was chosen, which must also hold where the keys end with neither a choice nor Escape,
  // as after the grey item's mnemonic.
  struct Case {
    std::vector<int> keys;
    UINT chosen;
  } cases[] = {
      {{VK_DOWN, VK_RETURN}, 1},                    // first selectable item
      {{VK_DOWN, VK_DOWN, VK_RETURN}, 3},           // the separator and the grey item are skipped
      {{VK_UP, VK_RIGHT, VK_RETURN}, 4},            // wraps to the submenu, opens it
      {{VK_UP, VK_RIGHT, VK_LEFT, VK_RETURN}, 0},   // Left closes the submenu; Enter on a pop-up item opens it
      {{'C'}, 3},                                   // a mnemonic chooses
      {{'B'}, 0},                                   // a grey item's mnemonic does nothing
      {{VK_DOWN, VK_ESCAPE}, 0},
  };
  for (const Case& c : cases) {
    for (int k : c.keys) ui.pressKey(k);
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 100, 100, 0, w, nullptr), static_cast<BOOL>(c.chosen));
    ui.runUntilIdle();
  }
  // The pointer on the pop-up item opens its submenu with nothing chosen
  // in it; Right then goes into it, at its first item.
  std::vector<size_t> levels;
  // The three callbacks run in turn, each at a later wait, so the menu has acted on one input
  // before the next callback looks or types.
  ui.whenWaiting([&] {
    RECT menu{};
    GetWindowRect(qoplat::win::openPopupMenuWindows().back(), &menu);
    // Up from the bottom edge by the 3 pixel border and 9 more, about half of a 19 pixel row: the
    // middle of the last item, which opens the submenu.
    ui.moveToScreen(POINT{menu.left + 20, menu.bottom - 3 - 9});
  });
  ui.whenWaiting([&] {
    // Two windows are expected here, the menu and the submenu that the pointer alone opened.
    levels.push_back(qoplat::win::openPopupMenuWindows().size());
    ui.pressKey(VK_RIGHT);
  });
  ui.whenWaiting([&] { ui.pressKey(VK_RETURN); });
  EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 100, 100, 0, w, nullptr), 4);
  EXPECT_EQ(levels, (std::vector<size_t>{2}));
  ui.runUntilIdle();
  // Selection changes are told to the owner; the picture shows the highlight.
  log.clear();
  COLORREF highlighted = 0, check = 0;
  HWND shown;
  ui.pressKey(VK_DOWN);
  ui.whenWaiting([&] {
    auto windows = qoplat::win::openPopupMenuWindows();
    ASSERT_EQ(windows.size(), 1u);
    shown = windows[0];
    // Two pixels inside the 3 pixel border, in the first row, which the Down key queued earlier
    // has selected.
    highlighted = ui.pixel(shown, 5, 5);
    // Point (9, 13), on the check mark left of the text. Item 1 is built with MF_CHECKED for this,
    // and its mark takes the highlight's text colour while selected.
    check = ui.pixel(shown, 3 + 6, 3 + 19 / 2 + 1);
    ui.writePng(shown, std::string(QO_TEST_BINARY_DIR) + "/popup_menu.png");
    ui.pressKey(VK_ESCAPE);
  });
  EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 100, 100, 0, w, nullptr), 0);
  EXPECT_EQ(highlighted, GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(check, GetSysColor(COLOR_HIGHLIGHTTEXT));
  EXPECT_FALSE(IsWindow(shown));  // the pop-up window goes when the menu closes
  auto selects = std::count_if(log.entries.begin(), log.entries.end(), [](auto& l) { return l.message == WM_MENUSELECT; });
  EXPECT_EQ(selects, 2);  // the item, then the menu closing
  // The mouse: a click on an item chooses it, a click outside dismisses.
  ui.whenWaiting([&] { ui.clickScreen(POINT{110, 100 + 3 + 19 + 9 + 19 + 5}); });
  EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 100, 100, 0, w, nullptr), 3);
  ui.whenWaiting([&] { ui.clickScreen(POINT{20, 20}); });
  EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 100, 100, 0, w, nullptr), 0);
  DestroyMenu(popup);
}

// What the input method builds while a pop-up menu is open is the person's
// try at the menu's letters: none of it reaches the field behind the menu.
TEST(Menus, KoreanTypedAtAnOpenMenuStaysOutOfTheFieldBehindIt) {
  MessageLog log;
  qoplat::testkit::UiDriver ui;
  HWND w = qotest::makeTopLevel();
  // For a child window the menu argument carries the control's id, here 5.
  HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 24, w,
                              HMENU(static_cast<uint32_t>(5)), nullptr, nullptr);
  ui.runUntilIdle();
  SetFocus(edit);
  HMENU popup = CreatePopupMenu();
  AppendMenuA(popup, MF_STRING, 1, "최대화(&X)");
  // Both compositions are queued before the menu opens, so they arrive while it is up, although
  // the edit control was given the focus.
  ui.compose({"ㅌ"});
  ui.compose({"ㄱ", "가"});
  ui.pressKey(VK_ESCAPE);
  EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 100, 100, 0, w, nullptr), 0);
  // Runs whatever is still queued, so that text merely delayed until after the menu closed would
  // show up in the check below.
  ui.runUntilIdle();
  char text[16] = {};
  GetWindowTextA(edit, text, sizeof text);
  EXPECT_STREQ(text, "");
  // Closed, the field takes what is typed again.
  ui.compose({"ㄴ", "나"});
  ui.runUntilIdle();
  GetWindowTextA(edit, text, sizeof text);
  EXPECT_STREQ(text, "나");
  DestroyMenu(popup);
}
