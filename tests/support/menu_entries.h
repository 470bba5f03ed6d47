// What a menu offers, read while it is open: each entry's text, "-" before
// a greyed one, "|" for a separator and ">" before a submenu's entries.
#pragma once

#include <string>
#include <vector>

#include "platform/window/menus.h"

namespace qotest {

inline std::vector<std::string> menuEntries(HMENU menu) {
  std::vector<std::string> entries;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    char text[64] = {};
    GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    if (state & MF_SEPARATOR) {
      entries.push_back("|");
      continue;
    }
    entries.push_back(std::string(state & MF_GRAYED ? "-" : "") + text);
    if (HMENU sub = GetSubMenu(menu, i))
      for (const std::string& entry : menuEntries(sub)) entries.push_back(">" + entry);
  }
  return entries;
}

}  // namespace qotest
