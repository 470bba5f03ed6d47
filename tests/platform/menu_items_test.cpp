#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/system_colors.h"
#include "platform/testkit/message_boxes.h"
#include "tests/platform/focused_window.h"

using qotest::Logged;

namespace {

// A pop-up window open now (the innermost).
HWND openPopup() {
  auto windows = qoplat::win::openPopupMenuWindows();
  return windows.empty() ? HWND() : windows.back();
}

struct MenuItems : qotest::FocusedWindow {
  HMENU popup;
  void SetUp() override {
    FocusedWindow::SetUp();
    popup = CreatePopupMenu();
  }
  void TearDown() override { DestroyMenu(popup); }
  UINT track() { return static_cast<UINT>(TrackPopupMenu(popup, TPM_RETURNCMD, 100, 100, 0, w, nullptr)); }
  std::vector<Logged> sent(UINT message) const {
    std::vector<Logged> out;
    for (const Logged& l : log.entries)
      if (l.message == message) out.push_back(l);
    return out;
  }
};

// A character no item marks: the owner is asked, and its answer ignores
// (a beep), chooses, selects or closes.
TEST_F(MenuItems, UnmatchedCharacterAsksTheOwnerWithMenuChar) {
  AppendMenuA(popup, MF_STRING, 1, "하나(&A)");
  AppendMenuA(popup, MF_STRING, 2, "둘(&B)");
  AppendMenuA(popup, MF_STRING, 3, "셋");
  qoplat::testkit::MessageBoxRecorder boxes;
  LRESULT answer = 0;
  log.handlers[WM_MENUCHAR] = [&](HWND, WPARAM, LPARAM) -> LRESULT { return answer; };
  struct Case {
    LRESULT answer;
    std::vector<int> keysAfter;
    UINT chosen;
    size_t beeps;
  } cases[] = {
      {MAKELRESULT(0, MNC_IGNORE), {VK_ESCAPE}, 0, 1},
      {MAKELRESULT(2, MNC_EXECUTE), {}, 3, 0},
      {MAKELRESULT(0, MNC_SELECT), {VK_RETURN}, 1, 0},
      {MAKELRESULT(0, MNC_CLOSE), {}, 0, 0},
  };
  for (const Case& c : cases) {
    answer = c.answer;
    boxes.clear();
    log.clear();
    ui.pressKey('Z');
    for (int k : c.keysAfter) ui.pressKey(k);
    EXPECT_EQ(track(), c.chosen);
    EXPECT_EQ(boxes.beeps().size(), c.beeps);
    auto asked = sent(WM_MENUCHAR);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(LOWORD(asked[0].wParam), 'z');
    EXPECT_EQ(HIWORD(asked[0].wParam), MF_POPUP);
    EXPECT_EQ(static_cast<uint32_t>(asked[0].lParam), popup.id);
    ui.runUntilIdle();
  }
  // A mnemonic the menu has needs no asking.
  log.clear();
  ui.pressKey('B');
  EXPECT_EQ(track(), 2u);
  EXPECT_TRUE(sent(WM_MENUCHAR).empty());
}

TEST_F(MenuItems, MenuBarLetterWithoutAnItemAsksTheWindow) {
  HMENU bar = CreateMenu(), file = CreatePopupMenu(), edit = CreatePopupMenu();
  AppendMenuA(file, MF_STRING, 41, "끝내기(&X)");
  AppendMenuA(edit, MF_STRING, 51, "복사(&C)");
  AppendMenuA(bar, MF_POPUP, static_cast<UINT_PTR>(file.id), "파일(&F)");
  AppendMenuA(bar, MF_POPUP, static_cast<UINT_PTR>(edit.id), "편집(&E)");
  SetMenu(w, bar);
  log.handlers[WM_MENUCHAR] = [](HWND, WPARAM, LPARAM) -> LRESULT { return MAKELRESULT(1, MNC_EXECUTE); };
  ui.answerMenus({51});
  ui.pressKey('Q', {VK_MENU});
  ui.runUntilIdle();
  auto asked = sent(WM_MENUCHAR);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(LOWORD(asked[0].wParam), 'q');
  EXPECT_EQ(HIWORD(asked[0].wParam), 0);
  ASSERT_EQ(ui.menusOpened().size(), 1u);
  EXPECT_EQ(ui.menusOpened()[0], edit);
}

// While the menu waits for the person, its owner hears WM_ENTERIDLE with
// MSGF_MENU and the menu's window.
TEST_F(MenuItems, WaitingMenuSendsEnterIdle) {
  AppendMenuA(popup, MF_STRING, 1, "하나");
  HWND shown;
  ui.whenWaiting([&] {
    shown = openPopup();
    ui.pressKey(VK_ESCAPE);
  });
  EXPECT_EQ(track(), 0u);
  auto idle = sent(WM_ENTERIDLE);
  ASSERT_FALSE(idle.empty());
  EXPECT_EQ(idle[0].wParam, static_cast<WPARAM>(MSGF_MENU));
  EXPECT_EQ(static_cast<uint32_t>(idle[0].lParam), shown.id);
}

// Owner-drawn items: measured once by WM_MEASUREITEM, drawn by WM_DRAWITEM
// (whole, then for a change of selection), with the program's item data.
TEST_F(MenuItems, OwnerDrawnItemsAreMeasuredAndDrawnByTheOwner) {
  AppendMenuA(popup, MF_STRING, 1, "글자");
  AppendMenuA(popup, MF_OWNERDRAW, 5, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(0x1234)));
  std::vector<MEASUREITEMSTRUCT> measured;
  std::vector<DRAWITEMSTRUCT> drawn;
  log.handlers[WM_MEASUREITEM] = [&](HWND, WPARAM, LPARAM lp) -> LRESULT {
    auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
    measured.push_back(*mis);
    mis->itemWidth = 80;
    mis->itemHeight = 30;
    return TRUE;
  };
  log.handlers[WM_DRAWITEM] = [&](HWND, WPARAM, LPARAM lp) -> LRESULT {
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
    drawn.push_back(*dis);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dis->hDC, &dis->rcItem, red);
    DeleteObject(red);
    return TRUE;
  };
  COLORREF inside = 0;
  ui.whenWaiting([&] {
    inside = ui.pixel(openPopup(), 3 + 40, 3 + 19 + 15);
    ui.pressKey(VK_DOWN);
    ui.pressKey(VK_DOWN);
  });
  ui.whenWaiting([&] { ui.pressKey(VK_RETURN); });
  EXPECT_EQ(track(), 5u);
  ASSERT_EQ(measured.size(), 1u);
  EXPECT_EQ(measured[0].CtlType, static_cast<UINT>(ODT_MENU));
  EXPECT_EQ(measured[0].itemID, 5u);
  EXPECT_EQ(measured[0].itemData, 0x1234u);
  EXPECT_EQ(inside, RGB(255, 0, 0));
  ASSERT_GE(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].itemAction, static_cast<UINT>(ODA_DRAWENTIRE));
  EXPECT_EQ(drawn[0].itemState, 0u);
  EXPECT_EQ(drawn[0].itemData, 0x1234u);
  EXPECT_EQ(drawn[0].hwndItem.id, popup.id);
  EXPECT_EQ(drawn[0].rcItem.bottom - drawn[0].rcItem.top, 30);
  EXPECT_GE(drawn[0].rcItem.right - drawn[0].rcItem.left, 80);
  EXPECT_EQ(drawn.back().itemAction, static_cast<UINT>(ODA_SELECT));
  EXPECT_EQ(drawn.back().itemState, static_cast<UINT>(ODS_SELECTED));
  // Opened again, the size is known.
  ui.pressKey(VK_ESCAPE);
  track();
  EXPECT_EQ(measured.size(), 1u);
}

// A bitmap item shows its picture, inverted while selected.
TEST_F(MenuItems, BitmapItemsShowTheirPicture) {
  HDC screen = GetDC(nullptr);
  HBITMAP picture = CreateCompatibleBitmap(screen, 16, 16);
  ReleaseDC(nullptr, screen);
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, picture);
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  RECT all{0, 0, 16, 16};
  FillRect(mem, &all, green);
  DeleteObject(green);
  SelectObject(mem, old);
  DeleteDC(mem);
  AppendMenuA(popup, MF_BITMAP, 7, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(picture.id)));
  COLORREF plain = 0, selected = 0;
  ui.whenWaiting([&] {
    plain = ui.pixel(openPopup(), 3 + 17 + 4, 3 + 4);
    ui.pressKey(VK_DOWN);
  });
  ui.whenWaiting([&] {
    selected = ui.pixel(openPopup(), 3 + 17 + 4, 3 + 4);
    ui.pressKey(VK_RETURN);
  });
  EXPECT_EQ(track(), 7u);
  EXPECT_EQ(plain, RGB(0, 255, 0));
  EXPECT_EQ(selected, RGB(255, 0, 255));
  DeleteObject(picture);
}

// MF_MENUBREAK and MF_MENUBARBREAK start columns (the latter with a line
// between); Left and Right move across them.
TEST_F(MenuItems, BreaksMakeColumns) {
  AppendMenuA(popup, MF_STRING, 1, "가");
  AppendMenuA(popup, MF_STRING, 2, "나");
  AppendMenuA(popup, MF_STRING | MF_MENUBARBREAK, 3, "다");
  AppendMenuA(popup, MF_STRING | MF_MENUBREAK, 4, "라");
  RECT window{};
  ui.whenWaiting([&] {
    GetWindowRect(openPopup(), &window);
    ui.pressKey(VK_DOWN);   // 가
    ui.pressKey(VK_DOWN);   // 나
    ui.pressKey(VK_RIGHT);  // 다, beside 나's column: its only item
    ui.pressKey(VK_RIGHT);  // 라
    ui.pressKey(VK_LEFT);   // 다
    ui.pressKey(VK_RETURN);
  });
  EXPECT_EQ(track(), 3u);
  EXPECT_EQ(window.bottom - window.top, 3 + 2 * 19 + 3);  // two rows: the tallest column
  // Three columns side by side: the window is about three times as wide as one.
  HMENU single = CreatePopupMenu();
  AppendMenuA(single, MF_STRING, 1, "가");
  RECT one{};
  ui.whenWaiting([&] {
    auto windows = qoplat::win::openPopupMenuWindows();
    GetWindowRect(windows.back(), &one);
    ui.pressKey(VK_ESCAPE);
  });
  TrackPopupMenu(single, TPM_RETURNCMD, 100, 100, 0, w, nullptr);
  int column = (one.right - one.left) - 6;
  EXPECT_EQ(window.right - window.left, 6 + 3 * column + 6);  // the bar break's gap
  DestroyMenu(single);
  // A click in the last column chooses its item.
  ui.whenWaiting([&] { ui.clickScreen(POINT{window.right - 10, window.top + 10}); });
  EXPECT_EQ(track(), 4u);
}

// The accelerators after the items' tabs begin one below another, a gap
// after the longest text, however long each accelerator is.
TEST_F(MenuItems, AcceleratorsStandInAColumnOfTheirOwn) {
  AppendMenuA(popup, MF_STRING, 1, "찾기..\tF4");
  AppendMenuA(popup, MF_STRING, 2, "레코드 삭제\tCtrl+Del");
  AppendMenuA(popup, MF_STRING, 3, "레코드 복구\tShift+Ctrl+Del");
  // Per item, the first column of its last run of ink, the runs split by a
  // blank of eight columns or more.
  std::vector<int> starts;
  ui.whenWaiting([&] {
    HWND window = openPopup();
    RECT client{};
    GetClientRect(window, &client);
    for (int item = 0; item < 3; ++item) {
      int top = 3 + item * 19, start = -1, blank = 0;
      for (int x = client.right - 4; x > 3 && blank < 8; --x) {
        bool ink = false;
        for (int y = top + 2; y < top + 17 && !ink; ++y) ink = ui.pixel(window, x, y) != GetSysColor(COLOR_MENU);
        if (ink) {
          start = x;
          blank = 0;
        } else if (start >= 0) {
          ++blank;
        }
      }
      starts.push_back(start);
    }
    ui.writePng(window, std::string(QO_TEST_BINARY_DIR) + "/menu_accelerators.png");
    ui.pressKey(VK_ESCAPE);
  });
  track();
  ASSERT_EQ(starts.size(), 3u);
  EXPECT_GT(starts[0], 3 + 17);
  // The letters' own side bearings differ by a pixel at most.
  EXPECT_NEAR(starts[1], starts[0], 1);
  EXPECT_NEAR(starts[2], starts[0], 1);
}

// The menu-bar item whose drop-down is open is drawn pushed in.
TEST_F(MenuItems, MenuBarItemOfTheOpenDropDownIsPushed) {
  HMENU bar = CreateMenu(), file = CreatePopupMenu();
  AppendMenuA(file, MF_STRING, 41, "끝내기(&X)");
  AppendMenuA(bar, MF_POPUP, static_cast<UINT_PTR>(file.id), "파일(&F)");
  SetMenu(w, bar);
  ui.runUntilIdle();
  RECT wr;
  GetWindowRect(w, &wr);
  POINT item{wr.left + 4 + 2, wr.top + 4 + 19 + 2};  // inside the bar's first item
  auto barPixel = [&](int dx, int dy) {
    POINT p{item.x - 2 + dx, item.y - 2 + dy};
    ScreenToClient(w, &p);
    return ui.pixel(w, p.x, p.y);
  };
  COLORREF open = 0;
  ui.whenWaiting([&] {
    open = barPixel(0, 0);
    ui.pressKey(VK_ESCAPE);
  });
  ui.clickScreen(item);
  ui.runUntilIdle();
  EXPECT_EQ(open, GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(barPixel(0, 0), GetSysColor(COLOR_MENU));
}

}  // namespace
