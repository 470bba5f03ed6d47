// The menu bar walked with the keys: an item selected and no drop-down
// open, as after F10, Alt let go alone, or Esc on a drop-down of the bar.
// Exercised by tests/platform/menu_bar_keys_test.cpp.
#include <string>

#include "platform/window/beep.h"
#include "platform/window/keys.h"
#include "platform/window/menu_data.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"
#include "platform/window/window_state.h"

namespace qoplat::win {
namespace {

// The bar item a typed character opens: the item it marks with "&", else
// the one the window names (WM_MENUCHAR); -1 when none (a beep), -2 when
// the window closes the menu.
int barItemForCharacter(HWND window, HMENU bar, unsigned char c) {
  int item = menuBarMnemonic(bar, c);
  if (item >= 0) return item;
  LRESULT answer = SendMessageA(window, WM_MENUCHAR, MAKEWPARAM(c, 0), static_cast<LPARAM>(bar.id));
  if (HIWORD(answer) == MNC_CLOSE) return -2;
  if (HIWORD(answer) == MNC_EXECUTE || HIWORD(answer) == MNC_SELECT) return LOWORD(answer);
  MessageBeep(0);
  return -1;
}

}  // namespace

bool walkMenuBar(HWND window, int& position, MSG* click) {
  if (click) *click = MSG{};
  Window* w = find(window);
  if (!w) return false;
  HMENU bar(static_cast<uint32_t>(w->id));
  for (;;) {
    Menu* m = menuData(bar);
    if (!m || m->items.empty() || !IsWindow(window) || GetActiveWindow() != window) return false;
    int count = static_cast<int>(m->items.size());
    if (position < 0 || position >= count) position = 0;
    showBarItemSelected(window, position, false);
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (!WaitMessage()) return false;  // nothing can arrive: the menu is left
      continue;
    }
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
      switch (static_cast<int>(msg.wParam)) {
        case VK_LEFT: position = (position + count - 1) % count; continue;
        case VK_RIGHT: position = (position + 1) % count; continue;
        case VK_DOWN:
        case VK_UP:
        case VK_RETURN: return true;
        case VK_MENU:
        case VK_LMENU:
        case VK_RMENU:
          altLetGoAlone();  // the Alt that leaves the menu does not come back to it when let go
          return false;
        case VK_ESCAPE:
        case VK_F10: return false;
      }
      TranslateMessage(&msg);  // a letter comes as a character
      continue;
    }
    if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
      int item = barItemForCharacter(window, bar, static_cast<unsigned char>(msg.wParam));
      if (item == -2) return false;
      if (item >= 0 && item < count) {
        position = item;
        return true;
      }
      continue;
    }
    if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) continue;  // the key that led here, let go
    if (isButtonDownMessage(msg.message)) {
      if (click) *click = msg;  // handed back once the menu is left
      return false;
    }
    DispatchMessageA(&msg);
  }
}

}  // namespace qoplat::win
