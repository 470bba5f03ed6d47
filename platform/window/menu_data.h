// The items of a menu as the menu functions keep them, shared by the menu
// functions and the pop-up menu tracking.
// Exercised by tests/platform/menus_test.cpp.
#pragma once

#include <string>
#include <vector>

#include "platform/window/menus.h"

namespace qoplat::win {

struct MenuItem {
  UINT flags = 0;  // MF_ state and type bits
  UINT_PTR id = 0;
  HMENU popup;
  std::string text;
  ULONG_PTR data = 0;  // MF_OWNERDRAW: the program's item data; MF_BITMAP: the bitmap
  SIZE measured{};     // MF_OWNERDRAW: the size its owner gave (asked once)
  bool measuredKnown = false;
};

struct Menu {
  bool isPopup = false;
  std::vector<MenuItem> items;
};

// The menu behind a handle, or null.
Menu* menuData(HMENU menu);
inline bool itemEnabled(const MenuItem& it) { return !(it.flags & (MF_GRAYED | MF_DISABLED)); }
// The character after the item's "&" ("&&" is a plain ampersand), ASCII
// letters folded to lower case; 0 when the text has none.
unsigned char itemMnemonic(const std::string& text);

// The bitmap an MF_BITMAP item shows.
inline HBITMAP itemBitmap(const MenuItem& it) { return HBITMAP(static_cast<uint32_t>(it.data)); }
// Asks the owner the size of the menu's owner-drawn items not yet measured
// (WM_MEASUREITEM, ODT_MENU).
void measureOwnerDrawn(HMENU menu, HWND owner);
// Has the owner draw an owner-drawn item (WM_DRAWITEM, ODT_MENU).
void drawOwnerDrawn(HWND owner, HMENU menu, const MenuItem& it, HDC dc, const RECT& r, bool selected, UINT action);

// Runs an open pop-up menu as a person uses it: a pop-up window at the screen
// point with keyboard and mouse tracking until an item is chosen (its command
// is answered) or the menu is dismissed (0). `barStep` is set to -1 or +1
// when Left or Right at the first level asks for the neighbouring menu-bar
// item, and to kBackToMenuBar when Esc closes the first level (only when
// `fromBar`).
constexpr int kBackToMenuBar = 2;
// `barStep` is kToBarItem + the item's position when the pointer, moved or
// pressed outside the drop-down, reaches another item of the owner's bar.
constexpr int kToBarItem = 1000;
UINT trackPopup(HMENU popup, HWND owner, POINT at, bool fromBar, int* barStep);

// The position of the window's menu-bar item under the screen point, -1
// when the point is on none.
int menuBarItemAt(HWND window, POINT screen);

// Shows the window's bar item (by position) selected: pushed in while its
// drop-down is open, raised while the keys walk the bar; -1 for none.
void showBarItemSelected(HWND window, int position, bool dropped);
// The keys walk the window's menu bar, its item at `position` selected and
// no drop-down open: Left and Right move along the bar, Down, Up, Enter or
// the item's letter open a drop-down (true, `position` the item to open);
// Esc, Alt, F10 or a click leave the menu (false; the click is handed back
// in `click`, to do what it does without a menu once the menu is left).
bool walkMenuBar(HWND window, int& position, MSG* click);

// Held while a menu has the keys (menu_keys.cpp), from a pop-up tracked or
// the bar walked until the whole menu is left (nested holds are one). The
// display is told as the menu takes them.
class MenuKeys {
 public:
  MenuKeys();
  ~MenuKeys();
  MenuKeys(const MenuKeys&) = delete;
  MenuKeys& operator=(const MenuKeys&) = delete;
  // Whether the input method is handed none of the menu's keys: what it
  // sends while the menu is open is text typed before, for its window.
  static bool inputMethodKeptOut();
};

// The window menu (system_menu.cpp): opened under the caption's icon, its
// pop-up tracked with WM_INITMENUPOPUP saying it is the window menu; a
// command the program greyed in it is refused; forgotten with its window.
UINT trackWindowMenu(HMENU menu, HWND owner, POINT at);
void openSystemMenu(HWND window, bool byMouse);
bool systemCommandAllowed(HWND window, UINT command);
void systemMenuWindowDestroyed(HWND window);

}  // namespace qoplat::win
