#include <gtest/gtest.h>
#include <cstring>

#include "platform/controls/combobox.h"
#include "platform/text/charcase.h"
#include "tests/platform/list_controls.h"

using qotest::addAll;
using qotest::allTexts;
using qotest::Logged;

namespace {

struct ComboBox : qotest::ListControls {
  HWND combo;
  HWND list;
  HWND make(DWORD style, std::initializer_list<const char*> texts = {"사과", "배", "포도", "귤", "감", "수박", "참외"},
            RECT r = RECT{20, 20, 170, 170}, const char* className = "combobox") {
    combo = create(className, WS_VSCROLL | style, r);
    // The drop-down styles' list is a pop-up; a simple combo's, a child.
    list = (style & 3) == CBS_SIMPLE ? GetDlgItem(combo, 1000) : FindWindowA("ComboLBox", nullptr);
    addAll(combo, texts, CB_ADDSTRING);
    ui.runUntilIdle();
    clear();
    return combo;
  }
  LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { return SendMessageA(combo, message, wParam, lParam); }
  int cur() { return static_cast<int>(send(CB_GETCURSEL)); }
  bool dropped() { return send(CB_GETDROPPEDSTATE) != 0; }
  std::string text() {
    char buffer[64] = {};
    send(WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
    return buffer;
  }
  POINT itemCentre(int index) {
    RECT r{};
    SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  RECT screenRect(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    return r;
  }
  void clickCombo() {
    RECT c;
    GetClientRect(combo, &c);
    ui.click(combo, c.right - 8, c.bottom / 2);  // on the button
    ui.runUntilIdle();
  }
  void key(int vk, std::initializer_list<int> modifiers = {}) {
    ui.pressKey(vk, modifiers);
    ui.runUntilIdle();
  }
};

const std::vector<int> chosenAndClosed{CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP};

// A click on the button opens the list below the combo, holding the mouse;
// a click on an item chooses it and closes the list.
TEST_F(ComboBox, ClickOpensTheListAndAClickOnAnItemChooses) {
  make(CBS_DROPDOWNLIST);
  ASSERT_TRUE(list);
  RECT closed = screenRect(combo);
  EXPECT_LT(closed.bottom - closed.top, 40);  // as high as the field; the rest is the list's
  clickCombo();
  EXPECT_EQ(notes, (std::vector<int>{CBN_SETFOCUS, CBN_DROPDOWN}));
  EXPECT_TRUE(dropped());
  EXPECT_TRUE(IsWindowVisible(list));
  EXPECT_EQ(screenRect(list).top, closed.bottom);
  EXPECT_EQ(screenRect(list).left, closed.left);
  EXPECT_EQ(GetCapture(), list);
  EXPECT_EQ(GetFocus(), combo);
  EXPECT_EQ(GetActiveWindow(), top);
  clear();
  ui.click(list, itemCentre(2).x, itemCentre(2).y);
  ui.runUntilIdle();
  EXPECT_EQ(notes, chosenAndClosed);
  EXPECT_FALSE(dropped());
  EXPECT_FALSE(IsWindowVisible(list));
  EXPECT_EQ(GetCapture(), HWND());
  EXPECT_EQ(cur(), 2);
  EXPECT_EQ(text(), "포도");
  // Pressing on the button and releasing over an item chooses it at once.
  clear();
  RECT c;
  GetClientRect(combo, &c);
  POINT from{c.right - 8, c.bottom / 2}, to = itemCentre(4);
  MapWindowPoints(list, combo, &to, 1);
  ui.drag(combo, from, to);
  EXPECT_EQ(notes, (std::vector<int>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
  EXPECT_EQ(cur(), 4);
}

// The keys that open and close the list, with what the parent hears.
TEST_F(ComboBox, KeysOpenMoveAndCloseTheList) {
  make(CBS_DROPDOWNLIST);
  send(CB_SETCURSEL, 0);
  SetFocus(combo);
  ui.runUntilIdle();
  struct Case {
    int open;
    int openModifier;
    int close;
    int closeModifier;
    std::vector<int> expected;
    int selection;
  } cases[] = {
      {VK_F4, 0, VK_RETURN, 0, {CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}, 1},
      {VK_DOWN, VK_MENU, VK_ESCAPE, 0, {CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDCANCEL, CBN_CLOSEUP}, 2},
      {VK_F4, 0, VK_F4, 0, {CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}, 3},
      {VK_UP, VK_MENU, VK_UP, VK_MENU, {CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}, 4},
  };
  for (const Case& c : cases) {
    clear();
    if (c.openModifier) key(c.open, {c.openModifier});
    else key(c.open);
    EXPECT_TRUE(dropped()) << c.open;
    key(VK_DOWN);  // in the open list: moves the selection
    if (c.closeModifier) key(c.close, {c.closeModifier});
    else key(c.close);
    EXPECT_FALSE(dropped()) << c.close;
    EXPECT_EQ(notes, c.expected) << c.open << " " << c.close;
    EXPECT_EQ(cur(), c.selection) << c.close;  // a key's move stands, even cancelled
  }
  EXPECT_EQ(send(WM_GETDLGCODE), DLGC_WANTARROWS | DLGC_WANTCHARS);
}

// Closed, the movement keys and typed letters change the selection.
TEST_F(ComboBox, KeysInTheClosedListChangeTheSelection) {
  make(CBS_DROPDOWNLIST | CBS_SORT, {"Banana", "Apple", "Cherry", "가방", "나무"});
  SetFocus(combo);
  ui.runUntilIdle();
  clear();
  struct Step {
    int key;
    int expected;
  } steps[] = {{VK_DOWN, 0}, {VK_DOWN, 1}, {VK_RIGHT, 2}, {VK_LEFT, 1}, {VK_END, 4}, {VK_HOME, 0}, {VK_NEXT, 4}};
  for (const Step& s : steps) {
    key(s.key);
    EXPECT_EQ(cur(), s.expected) << s.key;
  }
  EXPECT_EQ(notes, std::vector<int>(7, CBN_SELCHANGE));
  EXPECT_FALSE(dropped());
  ui.typeText("c");
  ui.runUntilIdle();
  EXPECT_EQ(text(), "Cherry");
  ui.advance(5000);
  ui.typeText("가");
  ui.runUntilIdle();
  EXPECT_EQ(text(), "가방");
  // The wheel steps the selection of the closed list.
  RECT r = screenRect(combo);
  qoplat::inputMouseWheel(-120, POINT{r.left + 5, r.top + 5});
  ui.runUntilIdle();
  EXPECT_EQ(text(), "나무");
  qoplat::inputMouseWheel(120, POINT{r.left + 5, r.top + 5});
  ui.runUntilIdle();
  EXPECT_EQ(text(), "가방");
  // With the extended interface Down opens the list instead.
  send(CB_SETEXTENDEDUI, TRUE);
  EXPECT_EQ(send(CB_GETEXTENDEDUI), TRUE);
  clear();
  key(VK_DOWN);
  EXPECT_TRUE(dropped());
  EXPECT_EQ(notes, std::vector<int>{CBN_DROPDOWN});
  key(VK_ESCAPE);
}

// The mouse only points while it moves over the open list; a click outside
// cancels, puts back what was chosen, and goes no further.
TEST_F(ComboBox, AClickOutsideCancelsWhatTheMouseOnlyPointedAt) {
  make(CBS_DROPDOWNLIST);
  send(CB_SETCURSEL, 1);
  clickCombo();
  ui.moveTo(list, itemCentre(3).x, itemCentre(3).y);
  ui.runUntilIdle();
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 3);
  EXPECT_EQ(text(), "배");  // the field keeps the choice
  clear();
  ui.click(top, 300, 200);
  ui.runUntilIdle();
  EXPECT_EQ(notes, (std::vector<int>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
  EXPECT_TRUE(sent(WM_LBUTTONDOWN).empty());  // the closing click is not the window's
  EXPECT_EQ(cur(), 1);
  EXPECT_FALSE(dropped());
  // A click on the combo's own button while open closes it as a choice.
  clickCombo();
  clear();
  clickCombo();
  EXPECT_EQ(notes, (std::vector<int>{CBN_SELENDOK, CBN_CLOSEUP}));
  EXPECT_FALSE(dropped());
  // So does the system's cancel (a menu or a dialog taking over).
  clickCombo();
  clear();
  SendMessageA(combo, WM_CANCELMODE, 0, 0);
  EXPECT_EQ(notes, (std::vector<int>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
  EXPECT_EQ(GetCapture(), HWND());
  // Losing the focus closes it as a cancel.
  clickCombo();
  clear();
  SetFocus(top);
  ui.runUntilIdle();
  EXPECT_EQ(notes, (std::vector<int>{CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_KILLFOCUS}));
  EXPECT_FALSE(dropped());
}

// The open list's scroll bar scrolls it and leaves it open.
TEST_F(ComboBox, TheOpenListScrollsByItsScrollBar) {
  make(CBS_DROPDOWNLIST, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"});
  clickCombo();
  ASSERT_TRUE(GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL);
  RECT frame = screenRect(list);
  clear();
  ui.clickScreen(POINT{frame.right - 8, frame.bottom - 8});
  ui.runUntilIdle();
  EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 1);
  EXPECT_TRUE(dropped());
  EXPECT_EQ(GetCapture(), list);
  EXPECT_TRUE(notes.empty());
  ui.click(list, itemCentre(3).x, itemCentre(3).y);
  ui.runUntilIdle();
  EXPECT_EQ(cur(), 3);
  EXPECT_EQ(notes, chosenAndClosed);
  // Pressed on the button and held below the open list, the list scrolls
  // on the clock, the highlight following; the release there keeps it open.
  RECT c;
  GetClientRect(combo, &c);
  ui.press(combo, c.right - 8, c.bottom / 2);
  ui.runUntilIdle();
  RECT open = screenRect(list);
  ui.moveToScreen(POINT{open.left + 20, open.bottom + 10});
  ui.runUntilIdle();
  int topBefore = static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
  ui.advance(50);
  ui.advance(50);
  EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), topBefore + 2);
  int rows = static_cast<int>((open.bottom - open.top - 2) / SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), topBefore + 2 + rows - 1);  // the bottom item
  ui.release(combo, c.right - 8, c.bottom / 2);
  ui.runUntilIdle();
  EXPECT_TRUE(dropped());
  key(VK_ESCAPE);
  EXPECT_EQ(cur(), 3);
}

// With no room below on the screen, the list opens above the combo.
TEST_F(ComboBox, OpensAboveWhenTheScreenHasNoRoomBelow) {
  SetWindowPos(top, nullptr, 10, GetSystemMetrics(SM_CYSCREEN) - 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  make(CBS_DROPDOWNLIST, {"사과", "배", "포도", "귤", "감", "수박", "참외"}, RECT{20, 100, 170, 300});
  send(CB_SHOWDROPDOWN, TRUE);
  ui.runUntilIdle();
  EXPECT_EQ(notes, (std::vector<int>{CBN_SETFOCUS, CBN_DROPDOWN}));  // its keys come through the combo
  EXPECT_EQ(GetFocus(), combo);
  EXPECT_EQ(screenRect(list).bottom, screenRect(combo).top);
  // As tall as the seven items need (and the list's border), less than the room given.
  EXPECT_EQ(screenRect(list).bottom - screenRect(list).top, 7 * SendMessageA(list, LB_GETITEMHEIGHT, 0, 0) + 2);
  key(VK_DOWN);
  send(CB_SHOWDROPDOWN, FALSE);
  EXPECT_EQ(notes, (std::vector<int>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELCHANGE, CBN_CLOSEUP}));
}

TEST_F(ComboBox, MessagesOfTheComboAndItsList) {
  make(CBS_DROPDOWNLIST | CBS_SORT, {"b", "a", "c"}, RECT{20, 20, 170, 170}, "COMBOBOX");
  ASSERT_TRUE(combo);
  EXPECT_EQ(allTexts(combo, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(cur(), CB_ERR);
  EXPECT_EQ(send(CB_SETCURSEL, 2), 2);
  EXPECT_EQ(text(), "c");
  EXPECT_EQ(send(CB_SETCURSEL, 7), CB_ERR);
  EXPECT_EQ(send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("B")), TRUE);  // selects the item of that text
  EXPECT_EQ(cur(), 1);
  EXPECT_EQ(send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("zz")), CB_ERR);
  EXPECT_EQ(send(CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("C")), 2);
  EXPECT_EQ(send(CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("a")), 0);
  EXPECT_EQ(send(CB_SETITEMDATA, 0, 42), CB_OKAY);
  EXPECT_EQ(send(CB_GETITEMDATA, 0), 42);
  EXPECT_EQ(send(CB_GETEDITSEL), CB_ERR);  // no edit
  EXPECT_TRUE(notes.empty());
  RECT dropped{};
  EXPECT_TRUE(send(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped)));
  EXPECT_EQ(dropped.bottom - dropped.top, 150);
  EXPECT_EQ(dropped.right - dropped.left, 150);
  EXPECT_EQ(send(CB_SETDROPPEDWIDTH, 220), 220);
  send(CB_SHOWDROPDOWN, TRUE);
  EXPECT_EQ(screenRect(list).right - screenRect(list).left, 220);
  send(CB_SETCURSEL, 2);  // the program's choice shows at once, open or not
  EXPECT_EQ(text(), "c");
  send(CB_SHOWDROPDOWN, FALSE);
  EXPECT_EQ(cur(), 2);
  // The field's height (item -1) sets the combo's.
  int before = screenRect(combo).bottom - screenRect(combo).top;
  EXPECT_EQ(send(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 30), CB_OKAY);
  EXPECT_EQ(send(CB_GETITEMHEIGHT, static_cast<WPARAM>(-1)), 30);
  EXPECT_EQ(screenRect(combo).bottom - screenRect(combo).top, before + 30 - (before - 6));
  EXPECT_EQ(send(CB_SETITEMHEIGHT, 0, 0), CB_ERR);
  // Emptied, the field shows nothing.
  EXPECT_EQ(send(CB_RESETCONTENT), CB_OKAY);
  EXPECT_EQ(text(), "");
  EXPECT_EQ(send(WM_GETTEXTLENGTH), 0);
}

// Owner-drawn: the owner measures the field (item -1) and the items, and
// draws the field with ODS_COMBOBOXEDIT and the items in the combo's name.
TEST_F(ComboBox, OwnerDrawnFieldAndItems) {
  std::vector<MEASUREITEMSTRUCT> measured;
  std::vector<DRAWITEMSTRUCT> drawn;
  log.handlers[WM_MEASUREITEM] = [&](HWND, WPARAM, LPARAM lParam) -> LRESULT {
    auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    measured.push_back(*m);
    m->itemHeight = m->itemID == static_cast<UINT>(-1) ? 24 : 20;
    return TRUE;
  };
  log.handlers[WM_DRAWITEM] = [&](HWND, WPARAM, LPARAM lParam) -> LRESULT {
    auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    drawn.push_back(*d);
    FillRect(d->hDC, &d->rcItem, GetSysColorBrush((d->itemState & ODS_SELECTED) ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (d->itemID != static_cast<UINT>(-1)) {
      char t[32] = {};
      SendMessageA(d->hwndItem, CB_GETLBTEXT, d->itemID, reinterpret_cast<LPARAM>(t));
      SetBkMode(d->hDC, TRANSPARENT);
      SetTextColor(d->hDC, GetSysColor((d->itemState & ODS_SELECTED) ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
      TextOutA(d->hDC, d->rcItem.left + 4, d->rcItem.top + 4, t, static_cast<int>(strlen(t)));
    }
    return TRUE;
  };
  make(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS);
  ASSERT_EQ(measured.size(), 2u);
  EXPECT_EQ(measured[0].itemID, static_cast<UINT>(-1));
  EXPECT_EQ(measured[0].CtlType, static_cast<UINT>(ODT_COMBOBOX));
  EXPECT_EQ(measured[1].itemID, 0u);
  EXPECT_EQ(send(CB_GETITEMHEIGHT, static_cast<WPARAM>(-1)), 24);
  EXPECT_EQ(send(CB_GETITEMHEIGHT, 0), 20);
  send(CB_SETCURSEL, 2);
  SetFocus(combo);
  drawn.clear();
  ui.runUntilIdle();
  UpdateWindow(combo);
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.back().itemID, 2u);
  EXPECT_EQ(drawn.back().itemState, static_cast<UINT>(ODS_COMBOBOXEDIT | ODS_SELECTED | ODS_FOCUS));
  EXPECT_EQ(drawn.back().hwndItem, combo);
  drawn.clear();
  clickCombo();
  ui.runUntilIdle();
  UpdateWindow(list);
  bool listItem = false;
  for (const DRAWITEMSTRUCT& d : drawn)
    listItem |= !(d.itemState & ODS_COMBOBOXEDIT) && d.itemID == 2 && d.CtlType == ODT_COMBOBOX && d.hwndItem == combo &&
                (d.itemState & ODS_SELECTED);
  EXPECT_TRUE(listItem);
  EXPECT_TRUE(ui.writePng(top, png("combobox_ownerdraw_field.png")));
  EXPECT_TRUE(ui.writePng(list, png("combobox_ownerdraw_list.png")));
  key(VK_ESCAPE);
}

TEST_F(ComboBox, TheDroppedListsLinesKeepAPixelRowFreeAboveAndBelow) {
  make(CBS_DROPDOWNLIST);
  send(CB_SETCURSEL, 1);
  clickCombo();
  ui.runUntilIdle();
  // As high as the field's line.
  EXPECT_EQ(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0), send(CB_GETITEMHEIGHT, static_cast<WPARAM>(-1)));
  RECT client;
  GetClientRect(list, &client);
  int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    RECT r{};
    SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
    if (r.bottom > client.bottom) break;
    for (int y : {static_cast<int>(r.top), static_cast<int>(r.bottom) - 1}) {
      COLORREF back = ui.pixel(list, r.right - 1, y);
      int inked = 0;
      for (int x = r.left; x < r.right; ++x) inked += ui.pixel(list, x, y) != back;
      EXPECT_EQ(inked, 0) << "item " << i << " row " << y;
    }
  }
  key(VK_ESCAPE);
}

TEST_F(ComboBox, PictureOfADroppedCombo) {
  make(CBS_DROPDOWNLIST);
  send(CB_SETCURSEL, 1);
  clickCombo();
  ui.moveTo(list, itemCentre(3).x, itemCentre(3).y);
  ui.runUntilIdle();
  RECT c;
  GetClientRect(combo, &c);
  EXPECT_EQ(ui.pixel(combo, c.right - 8, 3), GetSysColor(COLOR_3DFACE));  // the button
  EXPECT_EQ(ui.pixel(list, 40, itemCentre(3).y), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_TRUE(ui.writePng(top, png("combobox_dropped_field.png")));
  EXPECT_TRUE(ui.writePng(list, png("combobox_dropped_list.png")));
  key(VK_ESCAPE);
}

// CBS_DROPDOWN: an edit in the field. Typing tells the parent; the list's
// keys still reach the combo from the edit; a choice fills the edit.
TEST_F(ComboBox, DropDownWithAnEdit) {
  make(CBS_DROPDOWN | CBS_AUTOHSCROLL, {"Apple", "Banana", "Cherry", "가방"});
  HWND edit = GetDlgItem(combo, 1001);
  ASSERT_TRUE(edit);
  char name[16] = {};
  GetClassNameA(edit, name, sizeof name);
  EXPECT_EQ(lstrcmpiA(name, "edit"), 0);
  RECT c;
  GetClientRect(combo, &c);
  ui.click(combo, 20, c.bottom / 2);  // in the edit: the focus, no list
  ui.runUntilIdle();
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_FALSE(dropped());
  EXPECT_EQ(notes, std::vector<int>{CBN_SETFOCUS});
  clear();
  ui.typeText("ba");
  ui.runUntilIdle();
  EXPECT_EQ(text(), "ba");
  EXPECT_EQ(notes, (std::vector<int>{CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_EDITUPDATE, CBN_EDITCHANGE}));
  clear();
  key(VK_DOWN);  // closed: the next item, into the edit
  EXPECT_EQ(cur(), 0);
  EXPECT_EQ(text(), "Apple");
  EXPECT_EQ(notes, std::vector<int>{CBN_SELCHANGE});
  DWORD start = 9, end = 9;
  send(CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);  // the chosen text is selected whole
  EXPECT_EQ(end, 5u);
  EXPECT_EQ(send(CB_SETEDITSEL, 0, MAKELPARAM(1, 3)), TRUE);
  send(CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 1u);
  EXPECT_EQ(end, 3u);
  // Open from the edit, type to point at an item, Enter takes it.
  clear();
  key(VK_F4);
  EXPECT_TRUE(dropped());
  EXPECT_EQ(GetFocus(), edit);
  SetWindowTextA(edit, "");
  clear();
  ui.typeText("ch");
  ui.runUntilIdle();
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);
  key(VK_RETURN);
  EXPECT_FALSE(dropped());
  EXPECT_EQ(text(), "Cherry");
  EXPECT_EQ(notes, (std::vector<int>{CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_SELCHANGE,
                                     CBN_SELENDOK, CBN_CLOSEUP}));
  // The button opens it; Escape closes without a choice.
  clear();
  clickCombo();
  EXPECT_TRUE(dropped());
  key(VK_ESCAPE);
  EXPECT_EQ(notes, (std::vector<int>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
  EXPECT_EQ(text(), "Cherry");
  send(CB_LIMITTEXT, 3);
  SetFocus(top);
  ui.runUntilIdle();
  EXPECT_EQ(notes.back(), CBN_KILLFOCUS);
  EXPECT_TRUE(ui.writePng(top, png("combobox_dropdown_edit.png")));
}

// CBS_SIMPLE: the list always shows under the edit; a click in it chooses,
// a double click tells the parent.
TEST_F(ComboBox, SimpleComboShowsItsList) {
  make(CBS_SIMPLE, {"하나", "둘", "셋", "넷"});
  ASSERT_TRUE(list);
  EXPECT_TRUE(IsWindowVisible(list));
  EXPECT_EQ(GetParent(list), combo);
  RECT r{};
  SendMessageA(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
  ui.click(list, 20, (r.top + r.bottom) / 2);
  ui.runUntilIdle();
  EXPECT_EQ(cur(), 1);
  EXPECT_EQ(text(), "둘");
  EXPECT_EQ(GetFocus(), GetDlgItem(combo, 1001));  // the edit keeps the focus
  EXPECT_EQ(notes, (std::vector<int>{CBN_SETFOCUS, CBN_SELCHANGE}));
  clear();
  ui.advance(1000);
  ui.doubleClick(list, 20, (r.top + r.bottom) / 2 + r.bottom - r.top);
  ui.runUntilIdle();
  EXPECT_EQ(notes, (std::vector<int>{CBN_SELCHANGE, CBN_DBLCLK}));
  EXPECT_EQ(text(), "셋");
  clear();
  key(VK_F4);  // nothing drops
  EXPECT_FALSE(dropped());
  EXPECT_TRUE(notes.empty());
  EXPECT_TRUE(ui.writePng(top, png("combobox_simple.png")));
}

}  // namespace
