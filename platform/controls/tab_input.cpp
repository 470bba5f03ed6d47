// Choosing a tab: a press on it, or the arrow keys when the control has the
// focus. The parent may refuse the change (a non-zero answer to
// TCN_SELCHANGING) and hears TCN_SELCHANGE once it is made; a program's
// TCM_SETCURSEL changes the selection without a word.
// Exercised by tests/platform/tab_control_test.cpp.
#include "platform/controls/control_common.h"
#include "platform/controls/tab_state.h"
#include "platform/window/keys.h"

namespace qoplat::controls {

bool TabControl::select(int index, bool notify) {
  if (!valid(index) || index == selected_) return true;
  NMHDR hdr{};
  if (notify && sendNotify(hwnd_, TCN_SELCHANGING, hdr)) return false;
  // The old and the new tab repaint (rows may move, so all of the tabs).
  selected_ = focused_ = index;
  layout();
  RECT tabs;
  GetClientRect(hwnd_, &tabs);
  tabs.bottom = pageTop() + 2;
  InvalidateRect(hwnd_, &tabs, TRUE);
  if (notify) sendNotify(hwnd_, TCN_SELCHANGE, hdr);
  return true;
}

LRESULT TabControl::setFocusItem(int index) {
  if (!valid(index)) return 0;
  if (buttons()) {  // buttons keep a focus of their own apart from the choice
    focused_ = index;
    InvalidateRect(hwnd_, nullptr, TRUE);
    return 0;
  }
  select(index, true);
  return 0;
}

void TabControl::keyDown(WPARAM key, LPARAM flags) {
  NMTCKEYDOWN record{};
  record.wVKey = static_cast<WORD>(key);
  record.flags = static_cast<UINT>(flags);
  sendNotify(hwnd_, TCN_KEYDOWN, record.hdr);
  int step = 0;
  if (key == VK_LEFT || key == VK_UP) step = -1;
  if (key == VK_RIGHT || key == VK_DOWN) step = 1;
  if (!step) return;
  int from = buttons() ? focused_ : selected_;
  int to = from < 0 ? 0 : from + step;
  if (!valid(to)) return;  // the arrows stop at the ends
  setFocusItem(to);
}

void TabControl::buttonDown(POINT pt) {
  int index = hitTest(pt);
  DWORD style = styleOf(hwnd_);
  bool takesFocus = !(style & TCS_FOCUSNEVER) && (!buttons() || (style & TCS_FOCUSONBUTTONDOWN));
  if (index >= 0 && takesFocus && GetFocus() != hwnd_) SetFocus(hwnd_);
  if (index < 0) return;
  if (buttons()) focused_ = index;
  select(index, true);
}

}  // namespace qoplat::controls
