// The items of a menu as the menu functions keep them, shared by the menu
// functions and the pop-up menu tracking.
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

// Runs an open pop-up menu as a person uses it: a pop-up window at the screen
// point with keyboard and mouse tracking until an item is chosen (its command
// is answered) or the menu is dismissed (0). `barStep` is set to -1 or +1
// when Left or Right at the first level asks for the neighbouring menu-bar
// item (only when `fromBar`).
UINT trackPopup(HMENU popup, HWND owner, POINT at, bool fromBar, int* barStep);

}  // namespace qoplat::win
