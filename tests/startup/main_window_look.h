// What a person sees of the main window: the captions of its menu bar, the
// commands of a pop-up (0 for a separator), and the toolbar's visible
// buttons with whether each is enabled.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/main_state.h"
#include "controls/toolbar.h"
#include "platform/window/menus.h"
#include "platform/window/window.h"

namespace startuptest {

inline std::vector<std::string> barCaptions(HWND main) {
  std::vector<std::string> captions;
  HMENU bar = GetMenu(main);
  for (int i = 0; bar && i < GetMenuItemCount(bar); ++i) {
    char text[64] = "";
    GetMenuStringA(bar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    captions.push_back(text);
  }
  return captions;
}

inline std::vector<UINT> popupCommands(HMENU popup) {
  std::vector<UINT> commands;
  for (int i = 0; i < GetMenuItemCount(popup); ++i) commands.push_back(GetMenuItemID(popup, i));
  return commands;
}

inline std::vector<std::pair<int, bool>> shownButtons() {
  std::vector<std::pair<int, bool>> shown;
  cToolbar* toolbar = mainState().toolbar;
  for (int i = 0; toolbar && i < toolbar->buttonCount(); ++i) {
    HWND button = toolbar->button(i)->wnd();
    if (IsWindowVisible(button)) shown.emplace_back(i, IsWindowEnabled(button) != 0);
  }
  return shown;
}

}  // namespace startuptest
