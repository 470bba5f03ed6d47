// The window menu of a top-level window with a caption: made when first
// asked for (GetSystemMenu), opened by a click on the caption's icon, a
// right click on the caption or Alt+Space, its items enabled by the window's
// state and style, the chosen one sent back as WM_SYSCOMMAND. An item the
// program greys stays greyed, and a greyed Close also refuses Alt+F4 and the
// caption's close button.
// Exercised by tests/platform/system_menu_test.cpp.
#include <unordered_map>

#include "platform/clock/clock.h"
#include "platform/window/menu_data.h"
#include "platform/window/menus.h"
#include "platform/window/nonclient.h"
#include "platform/window/window.h"
#include "platform/window/window_state.h"

namespace qoplat::win {
namespace {

// The window menus made, by window id (a window's own, destroyed with it).
std::unordered_map<uint32_t, HMENU>& windowMenus() {
  static auto* made = new std::unordered_map<uint32_t, HMENU>;
  return *made;
}

HMENU makeWindowMenu() {
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, SC_RESTORE, "이전 크기로(&R)");
  AppendMenuA(menu, MF_STRING, SC_MOVE, "이동(&M)");
  AppendMenuA(menu, MF_STRING, SC_MINIMIZE, "최소화(&N)");
  AppendMenuA(menu, MF_STRING, SC_MAXIMIZE, "최대화(&X)");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING, SC_CLOSE, "닫기(&C)\tAlt+F4");
  return menu;
}

bool hasWindowMenu(const Window* w) {
  return !(w->style & WS_CHILD) && (w->style & WS_SYSMENU) && (w->style & WS_CAPTION) == WS_CAPTION;
}

void enableCommand(HMENU menu, UINT command, bool on) {
  EnableMenuItem(menu, command, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}

}  // namespace

void systemMenuWindowDestroyed(HWND window) {
  auto it = windowMenus().find(window.id);
  if (it == windowMenus().end()) return;
  HMENU menu = it->second;
  windowMenus().erase(it);
  DestroyMenu(menu);
}

bool systemCommandAllowed(HWND window, UINT command) {
  auto it = windowMenus().find(window.id);
  if (it == windowMenus().end()) return true;
  UINT state = GetMenuState(it->second, command, MF_BYCOMMAND);
  return state == 0xFFFFFFFFu || !(state & (MF_GRAYED | MF_DISABLED));
}

void openSystemMenu(HWND window, bool byMouse) {
  Window* w = find(window);
  if (!w || !hasWindowMenu(w)) return;
  HMENU menu = GetSystemMenu(window, FALSE);
  bool maximised = w->style & WS_MAXIMIZE, minimised = w->style & WS_MINIMIZE;
  enableCommand(menu, SC_RESTORE, maximised || minimised);
  enableCommand(menu, SC_MOVE, !maximised && !minimised);
  enableCommand(menu, SC_MINIMIZE, (w->style & WS_MINIMIZEBOX) && !minimised);
  enableCommand(menu, SC_MAXIMIZE, (w->style & WS_MAXIMIZEBOX) && !maximised);
  // Under the caption's left end, where its icon is.
  NcLayout l = ncLayout(w);
  RECT r{};
  GetWindowRect(window, &r);
  POINT at{r.left + l.caption.left, r.top + l.caption.bottom};
  SendMessageA(window, WM_INITMENU, static_cast<WPARAM>(menu.id), 0);
  if (!find(window)) return;
  DWORD opened = GetTickCount();
  UINT chosen = trackWindowMenu(menu, window, at);
  if (!find(window)) return;
  if (!chosen && byMouse) {
    // The icon's second click of a double click closes the menu it opened
    // and, as a double click on the icon, the window.
    POINT p{};
    GetCursorPos(&p);
    if (GetAsyncKeyState(VK_LBUTTON) < 0 && GetTickCount() - opened <= GetDoubleClickTime() &&
        SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)) == HTSYSMENU)
      chosen = SC_CLOSE;
  }
  if (chosen) PostMessageA(window, WM_SYSCOMMAND, chosen, 0);
}

}  // namespace qoplat::win

using namespace qoplat::win;

extern "C" {

HMENU GetSystemMenu(HWND window, BOOL revert) {
  Window* w = find(window);
  if (!w || (w->style & WS_CHILD)) return nullptr;
  auto it = windowMenus().find(window.id);
  if (revert) {
    // Back to the standard items: the program's changes are forgotten.
    if (it != windowMenus().end()) systemMenuWindowDestroyed(window);
    return nullptr;
  }
  if (it != windowMenus().end()) return it->second;
  HMENU menu = makeWindowMenu();
  windowMenus()[window.id] = menu;
  return menu;
}

}  // extern "C"
