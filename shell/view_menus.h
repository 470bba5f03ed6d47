// The menus of a view built from menu definitions: its menu bar (command
// ids from 50000, handed up to the main window) and the popup it shows at
// a point (ids from 1000), with the lookup of a chosen command's entry.
#pragma once

#include <memory>

#include "core/cstring.h"
#include "language/actions/menu_build.h"
#include "platform/window/window.h"

class cAction;
class cView;

// What a view keeps of its menus: the bar's build, the last popup's build
// (kept so that its chosen command is found after the popup closed) and
// the point where the next popup opens (screen coordinates).
struct cViewMenus {
  std::unique_ptr<cMenuBuild> bar;
  std::unique_ptr<cMenuBuild> popup;
  POINT popupAt{};
};

// Builds the named definition as the view's menu bar; on success the old
// bar goes, the new one is kept and NOTI_MENUS carries its handle up.
// 1, or 0 with the error shown over the view.
int viewSetMenus(cView* view, cViewMenus& menus, const char* name);
// Destroys the menu bar and its popups.
void viewFreeMenus(cViewMenus& menus);
// Builds the named definition as a popup, tracks it with the right button
// at menus.popupAt with the view as owner (the command chosen arrives as
// WM_COMMAND), then destroys its window menus. 1, or 0 when it could not
// be built (the error shown over the view).
int viewShowPopupMenu(cView* view, cViewMenus& menus, const char* name);
// The text and action of the entry of a command id in the bar (popup 0)
// or the last popup (popup 1): 1, or 0 when no entry has the id.
int getActionFromMenu(cString& text, cAction* action, const cViewMenus& menus, uint16_t command, int popup);
