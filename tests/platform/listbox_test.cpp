#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/system_colors.h"
#include "platform/gdi/text.h"
#include "platform/window/window.h"
#include "tests/platform/list_controls.h"

using qotest::addAll;
using qotest::allTexts;
using qotest::Logged;
using qotest::textAt;

namespace {

struct ListBox : qotest::ListControls {
  HWND list;
  // A list 150 wide with room for six items of the default font.
  HWND make(DWORD style, std::initializer_list<const char*> texts = {}, int rows = 6) {
    list = create("listbox", WS_BORDER | WS_VSCROLL | style, RECT{10, 10, 160, 20});
    SetWindowPos(list, nullptr, 0, 0, 150, rows * itemHeight() + 2, SWP_NOMOVE | SWP_NOZORDER);
    addAll(list, texts);
    ui.runUntilIdle();
    clear();
    return list;
  }
  int itemHeight() const { return static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0)); }
  POINT centre(int index) {
    RECT r{};
    SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  void clickItem(int index, std::initializer_list<int> modifiers = {}) {
    for (int m : modifiers) ui.keyDown(m);
    ui.click(list, centre(index).x, centre(index).y);
    for (int m : modifiers) ui.keyUp(m);
    ui.runUntilIdle();
  }
  void key(int vk, std::initializer_list<int> modifiers = {}) {
    ui.pressKey(vk, modifiers);
    ui.runUntilIdle();
  }
  LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { return SendMessageA(list, message, wParam, lParam); }
  int cur() { return static_cast<int>(send(LB_GETCURSEL)); }
  std::vector<int> selection() {
    std::vector<INT> out(static_cast<size_t>(send(LB_GETCOUNT)) + 1);
    LRESULT n = send(LB_GETSELITEMS, out.size(), reinterpret_cast<LPARAM>(out.data()));
    out.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return std::vector<int>(out.begin(), out.end());
  }
};

const std::vector<int> none;
const std::vector<int> selChange{LBN_SELCHANGE};

// The system's order: ASCII letters folded to lower case, bytes unsigned, so
// "_" sorts before letters and Korean after every ASCII text, in code order;
// equal texts keep their arrival order.
TEST_F(ListBox, SortedListOrdersTextsByTheSystemComparison) {
  make(LBS_SORT | LBS_NOTIFY, {"banana", "Apple", "나비", "apple", "가방", "Zoo", "_under", "10", "가나", "APPLE"});
  EXPECT_EQ(allTexts(list), (std::vector<std::string>{"10", "_under", "Apple", "apple", "APPLE", "banana", "Zoo",
                                                      "가나", "가방", "나비"}));
  // LB_INSERTSTRING puts the text where it is told, sorted or not.
  EXPECT_EQ(send(LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("zz")), 0);
  EXPECT_EQ(textAt(list, 0), "zz");
  EXPECT_TRUE(notes.empty());  // nothing the program does is a user change
}

TEST_F(ListBox, FindingAndReadingFollowTheDocumentedResults) {
  make(LBS_NOTIFY, {"Alpha", "beta", "Alphabet", "가나다", "Beta"});
  struct Case {
    UINT message;
    int start;
    const char* text;
    LRESULT expected;
  } cases[] = {
      {LB_FINDSTRING, -1, "alp", 0},       {LB_FINDSTRING, 0, "alp", 2},        // after the start item
      {LB_FINDSTRING, 2, "alp", 0},        // wraps round to the top
      {LB_FINDSTRINGEXACT, -1, "BETA", 1}, {LB_FINDSTRINGEXACT, 1, "beta", 4},
      {LB_FINDSTRINGEXACT, -1, "alp", LB_ERR}, {LB_FINDSTRING, -1, "가나", 3},
      {LB_FINDSTRING, 99, "be", 1},        // a start beyond the list searches all of it
      {LB_FINDSTRING, -1, "x", LB_ERR},
  };
  for (const Case& c : cases)
    EXPECT_EQ(send(c.message, static_cast<WPARAM>(c.start), reinterpret_cast<LPARAM>(c.text)), c.expected)
        << c.text << " from " << c.start;
  EXPECT_EQ(send(LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("b")), 1);
  EXPECT_EQ(cur(), 1);
  // Bad indices fail as documented and change nothing.
  char buffer[16];
  EXPECT_EQ(send(LB_GETTEXT, 5, reinterpret_cast<LPARAM>(buffer)), LB_ERR);
  EXPECT_EQ(send(LB_GETTEXTLEN, static_cast<WPARAM>(-1)), LB_ERR);
  EXPECT_EQ(send(LB_DELETESTRING, 5), LB_ERR);
  EXPECT_EQ(send(LB_INSERTSTRING, 6, reinterpret_cast<LPARAM>("x")), LB_ERR);
  EXPECT_EQ(send(LB_ADDSTRING, 0, 0), LB_ERR);
  EXPECT_EQ(send(LB_SETCURSEL, 9), LB_ERR);
  EXPECT_EQ(cur(), 1);
  EXPECT_EQ(send(LB_SETSEL, TRUE, 0), LB_ERR);  // a single-selection list has no marks
  EXPECT_EQ(send(LB_GETSELCOUNT), LB_ERR);
  EXPECT_EQ(send(LB_SETITEMDATA, 3, 77), LB_OKAY);
  EXPECT_EQ(send(LB_GETITEMDATA, 3), 77);
  EXPECT_EQ(send(LB_GETTEXTLEN, 3), 6);  // bytes: three Korean characters
  // Deleting before the selection moves it; deleting it clears it.
  EXPECT_EQ(send(LB_DELETESTRING, 0), 4);
  EXPECT_EQ(cur(), 0);
  EXPECT_EQ(send(LB_DELETESTRING, 0), 3);
  EXPECT_EQ(cur(), LB_ERR);
  EXPECT_EQ(send(LB_SETCURSEL, static_cast<WPARAM>(-1)), LB_ERR);  // -1 clears and answers LB_ERR
  EXPECT_TRUE(notes.empty());
}

// One selection: the mouse and the keys move it and tell the parent; what
// the program does is not told.
TEST_F(ListBox, SingleSelectionFollowsClicksAndKeys) {
  make(LBS_NOTIFY, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"});
  SetFocus(list);
  ui.runUntilIdle();
  EXPECT_EQ(notes, std::vector<int>{LBN_SETFOCUS});
  clear();
  clickItem(2);
  EXPECT_EQ(cur(), 2);
  EXPECT_EQ(notes, selChange);
  ui.advance(1000);
  clickItem(2);  // the same item again changes nothing
  EXPECT_EQ(notes, selChange);
  struct Step {
    int key;
    int expected;
    int top;
  } steps[] = {{VK_DOWN, 3, 0}, {VK_UP, 2, 0},   {VK_NEXT, 7, 2}, {VK_END, 11, 6},
               {VK_HOME, 0, 0}, {VK_RIGHT, 1, 0}, {VK_LEFT, 0, 0}};
  for (const Step& s : steps) {
    clear();
    key(s.key);
    EXPECT_EQ(cur(), s.expected) << s.key;
    EXPECT_EQ(send(LB_GETTOPINDEX), s.top) << s.key;
    EXPECT_EQ(notes, selChange) << s.key;
  }
  clear();
  key(VK_UP);  // at the top already
  EXPECT_TRUE(notes.empty());
  send(LB_SETCURSEL, 5);
  EXPECT_TRUE(notes.empty());
  // A double click selects, then tells of the double click.
  ui.doubleClick(list, centre(4).x, centre(4).y);
  ui.runUntilIdle();
  EXPECT_EQ(notes, (std::vector<int>{LBN_SELCHANGE, LBN_DBLCLK}));
  clear();
  SetFocus(top);
  ui.runUntilIdle();
  EXPECT_EQ(notes, std::vector<int>{LBN_KILLFOCUS});
  EXPECT_EQ(send(WM_GETDLGCODE), DLGC_WANTARROWS | DLGC_WANTCHARS);
}

// Without LBS_NOTIFY the parent hears of focus changes only.
TEST_F(ListBox, WithoutNotifyOnlyFocusIsTold) {
  make(0, {"a", "b", "c"});
  clickItem(1);
  key(VK_DOWN);
  ui.doubleClick(list, centre(0).x, centre(0).y);
  ui.runUntilIdle();
  EXPECT_EQ(cur(), 0);
  EXPECT_EQ(notes, std::vector<int>{LBN_SETFOCUS});
}

// Extended selection: a click selects one item and sets the anchor, Shift
// extends from the anchor, Ctrl toggles, and a drag selects what it covers.
TEST_F(ListBox, ExtendedSelectionWithShiftCtrlAndDrag) {
  make(LBS_NOTIFY | LBS_EXTENDEDSEL, {"0", "1", "2", "3", "4", "5"});
  clickItem(1);
  EXPECT_EQ(selection(), (std::vector<int>{1}));
  clickItem(4, {VK_SHIFT});
  EXPECT_EQ(selection(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(send(LB_GETANCHORINDEX), 1);
  EXPECT_EQ(send(LB_GETCARETINDEX), 4);
  clickItem(2, {VK_CONTROL});
  EXPECT_EQ(selection(), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(send(LB_GETANCHORINDEX), 2);
  key(VK_DOWN, {VK_CONTROL});  // the caret moves alone
  EXPECT_EQ(selection(), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(send(LB_GETCARETINDEX), 3);
  key(VK_SPACE, {VK_CONTROL});
  EXPECT_EQ(selection(), (std::vector<int>{1, 4}));
  key(VK_DOWN, {VK_SHIFT});  // from the anchor (3) to the caret (4), the rest cleared
  EXPECT_EQ(selection(), (std::vector<int>{3, 4}));
  key(VK_UP);
  EXPECT_EQ(selection(), (std::vector<int>{3}));
  EXPECT_EQ(send(LB_GETSELCOUNT), 1);
  clear();
  ui.drag(list, centre(0), centre(2));
  EXPECT_EQ(selection(), (std::vector<int>{0, 1, 2}));
  EXPECT_FALSE(notes.empty());
  EXPECT_EQ(GetCapture(), HWND());
  // The program's messages on marks.
  EXPECT_EQ(send(LB_SELITEMRANGEEX, 5, 4), LB_OKAY);  // backwards: cleared
  EXPECT_EQ(send(LB_SELITEMRANGEEX, 4, 5), LB_OKAY);
  EXPECT_EQ(selection(), (std::vector<int>{0, 1, 2, 4, 5}));
  EXPECT_EQ(send(LB_SETSEL, FALSE, static_cast<LPARAM>(-1)), LB_OKAY);
  EXPECT_TRUE(selection().empty());
  EXPECT_EQ(send(LB_SETCURSEL, 1), LB_ERR);  // documented for single selection only
}

// Multiple selection: each click toggles an item; the arrows move the
// caret and Space toggles the item under it.
TEST_F(ListBox, MultipleSelectionTogglesByClickAndSpace) {
  make(LBS_NOTIFY | LBS_MULTIPLESEL, {"0", "1", "2", "3"});
  clickItem(0);
  clickItem(2);
  EXPECT_EQ(selection(), (std::vector<int>{0, 2}));
  clickItem(0);
  EXPECT_EQ(selection(), (std::vector<int>{2}));
  EXPECT_EQ(notes, (std::vector<int>{LBN_SETFOCUS, LBN_SELCHANGE, LBN_SELCHANGE, LBN_SELCHANGE}));
  clear();
  key(VK_DOWN);
  EXPECT_EQ(send(LB_GETCARETINDEX), 1);
  EXPECT_TRUE(notes.empty());
  key(VK_SPACE);
  EXPECT_EQ(selection(), (std::vector<int>{1, 2}));
  EXPECT_EQ(notes, selChange);
  EXPECT_EQ(send(LB_GETCURSEL), 1);  // in a multiple-selection list, the caret
}

// Typed letters find the item that begins with them; a pause on the clock
// starts a new search; the same letter again goes to the next such item;
// Korean characters arrive in two bytes and search the same way.
TEST_F(ListBox, TypeAheadByFirstLettersWithATimeout) {
  make(LBS_NOTIFY | LBS_SORT, {"Apple", "Banana", "Blueberry", "Cherry", "가방", "가위", "나무"});
  SetFocus(list);
  struct Step {
    ULONGLONG pauseBefore;
    const char* typed;
    int expected;
  } steps[] = {
      {0, "b", 1}, {100, "l", 2},  // "bl"
      {5000, "c", 3},              // a pause: a new search
      {5000, "b", 1}, {100, "b", 2}, {100, "b", 1},  // the same letter cycles
      {5000, "B", 2},              // case does not matter, and it goes on from the current item
      {5000, "가", 4}, {100, "가", 5}, {5000, "나", 6},
      {5000, "x", 6},              // nothing begins with it: the selection stays
  };
  for (const Step& s : steps) {
    ui.advance(s.pauseBefore);
    ui.typeText(s.typed);
    ui.runUntilIdle();
    EXPECT_EQ(cur(), s.expected) << s.typed << " after " << s.pauseBefore;
  }
}

// The owner sizes and draws the items: one WM_MEASUREITEM at creation for
// fixed heights, one per item for variable heights; WM_DRAWITEM carries the
// item, its state and its rectangle; WM_DELETEITEM tells of every item that
// goes, and WM_COMPAREITEM sorts items that have no text.
TEST_F(ListBox, OwnerDrawMeasuresDrawsComparesAndDeletes) {
  std::vector<MEASUREITEMSTRUCT> measured;
  std::vector<DRAWITEMSTRUCT> drawn;
  std::vector<DELETEITEMSTRUCT> deleted;
  log.handlers[WM_MEASUREITEM] = [&](HWND, WPARAM, LPARAM lParam) -> LRESULT {
    auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    measured.push_back(*m);
    m->itemHeight = 20 + m->itemID * 2;
    return TRUE;
  };
  log.handlers[WM_DRAWITEM] = [&](HWND, WPARAM, LPARAM lParam) -> LRESULT {
    drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    return TRUE;
  };
  log.handlers[WM_DELETEITEM] = [&](HWND, WPARAM, LPARAM lParam) -> LRESULT {
    deleted.push_back(*reinterpret_cast<DELETEITEMSTRUCT*>(lParam));
    return TRUE;
  };
  log.handlers[WM_COMPAREITEM] = [&](HWND, WPARAM, LPARAM lParam) -> LRESULT {
    auto* c = reinterpret_cast<COMPAREITEMSTRUCT*>(lParam);
    return c->itemData1 < c->itemData2 ? -1 : c->itemData1 > c->itemData2 ? 1 : 0;
  };

  make(LBS_OWNERDRAWFIXED | LBS_NOTIFY);
  ASSERT_EQ(measured.size(), 1u);
  EXPECT_EQ(measured[0].CtlType, static_cast<UINT>(ODT_LISTBOX));
  EXPECT_EQ(measured[0].CtlID, 7u);
  EXPECT_EQ(send(LB_GETITEMHEIGHT), 20);
  for (LPARAM data : {30, 10, 20}) send(LB_ADDSTRING, 0, data);  // no strings: the value is the item
  EXPECT_EQ(send(LB_GETITEMDATA, 0), 30);
  SetFocus(list);
  clickItem(1);
  drawn.clear();
  InvalidateRect(list, nullptr, TRUE);
  ui.runUntilIdle();
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[1].itemID, 1u);
  EXPECT_EQ(drawn[1].itemData, 10u);
  EXPECT_EQ(drawn[1].itemAction, static_cast<UINT>(ODA_DRAWENTIRE));
  EXPECT_EQ(drawn[1].itemState, static_cast<UINT>(ODS_SELECTED | ODS_FOCUS));
  EXPECT_EQ(drawn[0].itemState, 0u);
  EXPECT_EQ(drawn[1].rcItem.top, 20);
  EXPECT_EQ(drawn[1].rcItem.bottom, 40);
  EXPECT_EQ(drawn[1].hwndItem, list);
  EXPECT_EQ(send(LB_FINDSTRING, static_cast<WPARAM>(-1), 20), 2);  // unsorted: by value
  send(LB_DELETESTRING, 0);
  ASSERT_EQ(deleted.size(), 1u);
  EXPECT_EQ(deleted[0].itemID, 0u);
  EXPECT_EQ(deleted[0].itemData, 30u);
  send(LB_RESETCONTENT);
  EXPECT_EQ(deleted.size(), 3u);
  // An empty list with the focus asks for the focus rectangle alone.
  drawn.clear();
  InvalidateRect(list, nullptr, TRUE);
  ui.runUntilIdle();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].itemID, static_cast<UINT>(-1));
  EXPECT_EQ(drawn[0].itemAction, static_cast<UINT>(ODA_FOCUS));
  DestroyWindow(list);

  measured.clear();
  deleted.clear();
  make(LBS_OWNERDRAWVARIABLE | LBS_SORT);
  EXPECT_TRUE(measured.empty());
  for (LPARAM data : {30, 10, 20}) send(LB_ADDSTRING, 0, data);
  EXPECT_EQ(send(LB_GETITEMDATA, 0), 10);
  EXPECT_EQ(send(LB_GETITEMDATA, 2), 30);
  ASSERT_EQ(measured.size(), 3u);
  EXPECT_EQ(measured[1].itemID, 0u);  // 10 went in first, at 0
  EXPECT_EQ(send(LB_GETITEMHEIGHT, 0), 20);
  EXPECT_EQ(send(LB_GETITEMHEIGHT, 1), 22);
  RECT r{};
  send(LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.top, 42);  // 20 + 22 above it
  EXPECT_EQ(send(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), 20), 1);  // sorted: by WM_COMPAREITEM
  DestroyWindow(list);
  EXPECT_EQ(deleted.size(), 3u);
}

// Counts and indices are 32-bit: a list of more than 65535 items selects,
// scrolls and answers beyond the 16-bit range.
TEST_F(ListBox, HoldsMoreThan65535Items) {
  make(LBS_NOTIFY | LBS_NOREDRAW);
  constexpr int n = 70000;
  EXPECT_GE(send(LB_INITSTORAGE, n, n * 8), n);
  char text[16];
  for (int i = 0; i < n; ++i) {
    std::snprintf(text, sizeof text, "%06d", i);
    send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  send(WM_SETREDRAW, TRUE);
  EXPECT_EQ(send(LB_GETCOUNT), n);
  EXPECT_EQ(send(LB_SETCURSEL, 69000), 69000);
  EXPECT_EQ(cur(), 69000);
  EXPECT_EQ(textAt(list, 69000), "069000");
  EXPECT_EQ(send(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("066000")), 66000);
  SetFocus(list);
  key(VK_END);
  EXPECT_EQ(cur(), n - 1);
  EXPECT_EQ(send(LB_GETTOPINDEX), n - 6);
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(list, SB_VERT, &si);
  EXPECT_EQ(si.nMax, n - 1);
  EXPECT_EQ(si.nPos, n - 6);
}

// Holding the mouse below the list scrolls it on the clock, the selection
// following; the release ends it.
TEST_F(ListBox, DraggingBelowTheListScrollsOnTheClock) {
  make(LBS_NOTIFY, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
  RECT client;
  GetClientRect(list, &client);
  ui.press(list, centre(4).x, centre(4).y);
  ui.runUntilIdle();
  EXPECT_EQ(GetCapture(), list);
  ui.moveTo(list, centre(4).x, client.bottom + 10);
  ui.runUntilIdle();
  ui.advance(50);
  ui.advance(50);
  EXPECT_EQ(send(LB_GETTOPINDEX), 2);
  EXPECT_EQ(cur(), 7);
  ui.release(list, centre(4).x, client.bottom + 10);
  ui.advance(200);
  EXPECT_EQ(cur(), 7);
  EXPECT_EQ(GetCapture(), HWND());
}

// The scroll bar scrolls by items; the list stays a whole number of items
// high unless told otherwise; a horizontal extent brings the horizontal bar.
TEST_F(ListBox, ScrollBarsExtentAndIntegralHeight) {
  make(LBS_NOTIFY, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
  RECT client;
  GetClientRect(list, &client);
  EXPECT_EQ(client.bottom % itemHeight(), 0);
  RECT frame;
  GetWindowRect(list, &frame);
  ui.clickScreen(POINT{frame.right - 8, frame.bottom - 8});  // the down arrow
  ui.runUntilIdle();
  EXPECT_EQ(send(LB_GETTOPINDEX), 1);
  SendMessageA(list, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(send(LB_GETTOPINDEX), 4);
  EXPECT_EQ(send(LB_SETTOPINDEX, 2), LB_OKAY);
  EXPECT_EQ(GetScrollPos(list, SB_VERT), 2);
  EXPECT_EQ(send(LB_SETTOPINDEX, 10), LB_ERR);
  EXPECT_TRUE(notes.empty());  // scrolling is no selection change
  // Taller by half an item: the list sheds the half.
  RECT w;
  GetWindowRect(list, &w);
  SetWindowPos(list, nullptr, 0, 0, w.right - w.left, w.bottom - w.top + itemHeight() / 2, SWP_NOMOVE | SWP_NOZORDER);
  GetClientRect(list, &client);
  EXPECT_EQ(client.bottom % itemHeight(), 0);
  DestroyWindow(list);

  make(LBS_NOINTEGRALHEIGHT | LBS_DISABLENOSCROLL | WS_HSCROLL, {"a"});
  // Shown, though there is nothing to scroll.
  EXPECT_TRUE(GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL);
  EXPECT_TRUE(GetWindowLongA(list, GWL_STYLE) & WS_HSCROLL);
  DestroyWindow(list);

  make(LBS_NOINTEGRALHEIGHT | WS_HSCROLL, {"a"});
  EXPECT_FALSE(GetWindowLongA(list, GWL_STYLE) & WS_HSCROLL);
  send(LB_SETHORIZONTALEXTENT, 500);
  EXPECT_EQ(send(LB_GETHORIZONTALEXTENT), 500);
  EXPECT_TRUE(GetWindowLongA(list, GWL_STYLE) & WS_HSCROLL);
  SendMessageA(list, WM_HSCROLL, SB_RIGHT, 0);
  RECT r;
  send(LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_LT(r.left, 0);
}

// LBS_WANTKEYBOARDINPUT: the owner sees each key first (WM_VKEYTOITEM) and
// may take it (-2), leave it (-1) or point at an item.
TEST_F(ListBox, KeysGoToTheOwnerFirstWhenAsked) {
  LRESULT answer = -1;
  std::vector<Logged> asked;
  log.handlers[WM_VKEYTOITEM] = [&](HWND, WPARAM, LPARAM) -> LRESULT { return answer; };
  make(LBS_NOTIFY | LBS_WANTKEYBOARDINPUT, {"0", "1", "2", "3", "4"});
  SetFocus(list);
  key(VK_DOWN);
  EXPECT_EQ(cur(), 0);
  answer = -2;
  key(VK_DOWN);
  EXPECT_EQ(cur(), 0);
  answer = 3;
  key(VK_DOWN);
  EXPECT_EQ(cur(), 4);  // Down from the item the owner named
  auto keys = sent(WM_VKEYTOITEM);
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(LOWORD(keys[1].wParam), VK_DOWN);
  EXPECT_EQ(HIWORD(keys[1].wParam), 0);  // the caret
  EXPECT_EQ(qoplat::controls::windowParam(keys[1].lParam), list);
}

// The dialogs' face (굴림 at 12 pixels, Baekmuk Gulim) has no internal
// leading and its Hangul reach the top of its cell: each item keeps free
// rows above and below its letters, so that the caret item's focus
// rectangle, drawn on the item's edge, stands a row off every letter.
TEST_F(ListBox, TheFocusRectangleKeepsOffTheLettersOfAFaceWithoutLeading) {
  HFONT gulim = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, HANGUL_CHARSET, 0, 0, 0, 0, "굴림");
  make(LBS_NOTIFY | LBS_MULTIPLESEL | LBS_NOINTEGRALHEIGHT, {"번호", "일자", "종류", "내용"});
  SendMessageA(list, WM_SETFONT, static_cast<WPARAM>(gulim.id), TRUE);
  ui.runUntilIdle();
  ASSERT_EQ(qoplat::controls::fontMetrics(list, gulim).tmInternalLeading, 0) << "not a face without leading";
  EXPECT_EQ(itemHeight(), qoplat::controls::fontMetrics(list, gulim).tmHeight + 3);
  // Each item's rows as drawn: 1 where a letter (or the focus) is drawn.
  auto rowsOf = [&](int index) {
    RECT r{};
    send(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    std::vector<int> inked;
    for (int y = r.top; y < r.bottom; ++y) {
      int ink = 0;
      for (int x = 2; x < 40; ++x) ink |= ui.pixel(list, x, y) != GetSysColor(COLOR_WINDOW) ? 1 : 0;
      inked.push_back(ink);
    }
    return inked;
  };
  std::vector<std::vector<int>> bare;
  for (int i = 0; i < 4; ++i) {
    bare.push_back(rowsOf(i));
    SCOPED_TRACE(i);
    ASSERT_EQ(bare[i].size(), static_cast<size_t>(itemHeight()));
    EXPECT_EQ(bare[i][0] + bare[i][1], 0) << "a letter on the item's top two rows";
    EXPECT_EQ(bare[i][bare[i].size() - 1] + bare[i][bare[i].size() - 2], 0) << "a letter on its bottom two rows";
  }
  // The caret on the first item, its rectangle drawn: the rows inside it
  // are the letters' as before, each letter a row off the rectangle.
  SetFocus(list);
  ui.runUntilIdle();
  std::vector<int> focused = rowsOf(0);
  EXPECT_EQ(focused.front(), 1);
  EXPECT_EQ(focused.back(), 1);
  EXPECT_EQ(std::vector<int>(focused.begin() + 1, focused.end() - 1),
            std::vector<int>(bare[0].begin() + 1, bare[0].end() - 1));
  EXPECT_TRUE(ui.writePng(top, png("listbox_focus_gulim.png")));
  DestroyWindow(list);
  DeleteObject(gulim);
}

TEST_F(ListBox, PicturesOfSelections) {
  HFONT font = HFONT(GetStockObject(DEFAULT_GUI_FONT));
  make(LBS_NOTIFY | LBS_USETABSTOPS, {"사과\t1200", "배\t800", "포도\t3000", "Banana\t450", "귤\t600", "수박\t9000",
                                      "참외\t1500"});
  SendMessageA(list, WM_SETFONT, static_cast<WPARAM>(font.id), TRUE);
  INT stop = 60;
  EXPECT_TRUE(send(LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop)));
  SetFocus(list);
  clickItem(2);
  EXPECT_EQ(ui.pixel(list, 60, centre(2).y), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(ui.pixel(list, 60, centre(1).y), GetSysColor(COLOR_WINDOW));
  EXPECT_TRUE(ui.writePng(top, png("listbox_single.png")));
  DestroyWindow(list);

  make(LBS_NOTIFY | LBS_EXTENDEDSEL, {"하나", "둘", "셋", "넷", "다섯", "여섯", "일곱", "여덟"});
  SetFocus(list);
  clickItem(1);
  clickItem(3, {VK_SHIFT});
  clickItem(5, {VK_CONTROL});
  EXPECT_EQ(ui.pixel(list, 60, centre(2).y), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(ui.pixel(list, 60, centre(4).y), GetSysColor(COLOR_WINDOW));
  EXPECT_TRUE(ui.writePng(top, png("listbox_extended.png")));
  DestroyWindow(list);

  log.handlers[WM_MEASUREITEM] = [](HWND, WPARAM, LPARAM lParam) -> LRESULT {
    reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 22;
    return TRUE;
  };
  log.handlers[WM_DRAWITEM] = [](HWND, WPARAM, LPARAM lParam) -> LRESULT {
    auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    if (d->itemID == static_cast<UINT>(-1)) return TRUE;
    bool selected = d->itemState & ODS_SELECTED;
    FillRect(d->hDC, &d->rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    HBRUSH swatch = CreateSolidBrush(static_cast<COLORREF>(d->itemData));
    RECT box{d->rcItem.left + 3, d->rcItem.top + 3, d->rcItem.left + 33, d->rcItem.bottom - 3};
    FillRect(d->hDC, &box, swatch);
    DeleteObject(swatch);
    char name[32];
    SendMessageA(d->hwndItem, LB_GETTEXT, d->itemID, reinterpret_cast<LPARAM>(name));
    SetTextColor(d->hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    TextOutA(d->hDC, d->rcItem.left + 40, d->rcItem.top + 4, name, static_cast<int>(std::strlen(name)));
    if (d->itemState & ODS_FOCUS) DrawFocusRect(d->hDC, &d->rcItem);
    return TRUE;
  };
  make(LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS);
  struct Colour {
    const char* name;
    COLORREF rgb;
  } colours[] = {{"빨강", RGB(220, 0, 0)}, {"초록", RGB(0, 160, 0)}, {"파랑", RGB(0, 0, 220)}, {"노랑", RGB(240, 220, 0)}};
  for (const Colour& c : colours)
    send(LB_SETITEMDATA, static_cast<WPARAM>(send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.name))), c.rgb);
  SetFocus(list);
  clickItem(2);
  EXPECT_EQ(ui.pixel(list, 10, centre(0).y), RGB(220, 0, 0));
  EXPECT_EQ(ui.pixel(list, 80, centre(2).y), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_TRUE(ui.writePng(top, png("listbox_ownerdraw.png")));
}

}  // namespace
