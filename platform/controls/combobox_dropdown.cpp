// The drop-down list: CBN_DROPDOWN before it shows, below the combo (above
// when the screen has no room below), holding the mouse capture while open
// so that a click anywhere either chooses in it or closes it; the choice or
// the cancel, then CBN_CLOSEUP.
// Exercised by tests/platform/combobox_test.cpp.
#include <algorithm>

#include "platform/controls/combo_box.h"
#include "platform/controls/control_common.h"
#include "platform/controls/list_box.h"

namespace qoplat::controls {
namespace {

void stopScrolling(ListBox& list) {
  if (list.scrollTimer) KillTimer(list.hwnd, ListBox::kAutoScrollTimer);
  list.scrollTimer = 0;
}

}  // namespace

void ComboBox::notify(int code) { notifyParent(hwnd, static_cast<WORD>(code)); }

RECT ComboBox::droppedRect() const {
  RECT w{};
  GetWindowRect(hwnd, &w);
  int width = std::max<int>(w.right - w.left, droppedWidth);
  // As tall as the height given allows, and no taller than the items need.
  int border = 2, room = std::max(droppedHeight - (w.bottom - w.top), 0);
  int n = static_cast<int>(toList(LB_GETCOUNT)), height = border;
  for (int i = 0; i < std::max(n, 1) && height < room; ++i) {
    int item = static_cast<int>(toList(LB_GETITEMHEIGHT, static_cast<WPARAM>(i)));
    height += std::max(item, 1);
  }
  height = std::max(std::min(height, room), static_cast<int>(toList(LB_GETITEMHEIGHT)) + border);
  if (w.bottom + height > GetSystemMetrics(SM_CYSCREEN) && w.top - height >= 0)
    return RECT{w.left, w.top - height, w.left + width, w.top};
  return RECT{w.left, w.bottom, w.left + width, w.bottom + height};
}

void ComboBox::showList() {
  if (dropped || !dropsDown()) return;
  HWND self = hwnd;
  // The open list's keys come through the combo: a list the program opens
  // takes the focus too.
  HWND takesFocus = edit ? edit : hwnd;
  if (GetFocus() != takesFocus) SetFocus(takesFocus);
  if (!ComboBox::of(self) || dropped) return;
  notify(CBN_DROPDOWN);
  if (!ComboBox::of(self)) return;
  chosen = listSelection();
  dropped = true;
  RECT r = droppedRect();
  SetWindowPos(list, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  if (chosen >= 0) toList(LB_SETTOPINDEX, static_cast<WPARAM>(chosen));
  SetCapture(list);
  InvalidateRect(hwnd, nullptr, FALSE);
}

void ComboBox::closeList(Close how) {
  if (!dropped) return;
  HWND self = hwnd;
  dropped = false;
  buttonHeld = false;
  if (how == Close::Accept) {
    if (listSelection() != chosen) choose();
    if (!ComboBox::of(self)) return;
    notify(CBN_SELENDOK);
  } else {
    // What the mouse only pointed at is not chosen.
    toList(LB_SETCURSEL, static_cast<WPARAM>(chosen));
    if (how == Close::Cancel) notify(CBN_SELENDCANCEL);
  }
  if (!ComboBox::of(self)) return;
  if (ListBox* box = ListBox::of(list)) stopScrolling(*box);
  SetWindowPos(list, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  if (GetCapture() == list) ReleaseCapture();
  InvalidateRect(hwnd, nullptr, FALSE);
  notify(CBN_CLOSEUP);
}

void ComboBox::choose() {
  chosen = listSelection();
  showChoiceInEdit();
  InvalidateRect(hwnd, nullptr, FALSE);
  notify(CBN_SELCHANGE);
}

namespace {

// The open list under the mouse: it follows the pointer, a release on an
// item chooses it, and a press outside closes the list (on the combo's own
// button as a choice, elsewhere as a cancel). Its scroll bar still scrolls.
// Held above or below the open list, the mouse scrolls it on the clock, the
// highlight on the item that comes into view.
void scrollTick(ListBox& list) {
  POINT p{};
  GetCursorPos(&p);
  ScreenToClient(list.hwnd, &p);
  if (GetKeyState(VK_LBUTTON) >= 0 || (p.y >= 0 && p.y < list.clientHeight()) || list.count() == 0) {
    stopScrolling(list);
    return;
  }
  int edge = std::clamp(p.y < 0 ? list.top - 1 : list.top + list.fullRows(), 0, list.count() - 1);
  list.ensureVisible(edge);
  list.setCurSel(edge);
}

bool droppedMouse(ListBox& list, ComboBox& combo, UINT msg, POINT p) {
  RECT client{0, 0, list.clientWidth(), list.clientHeight()};
  bool inside = PtInRect(&client, p);
  POINT screen = p;
  ClientToScreen(list.hwnd, &screen);
  bool outside;
  switch (msg) {
    case WM_MOUSEMOVE: {
      if (GetKeyState(VK_LBUTTON) < 0 && p.x >= 0 && p.x < client.right && (p.y < 0 || p.y >= client.bottom)) {
        if (!list.scrollTimer)
          list.scrollTimer = SetTimer(list.hwnd, ListBox::kAutoScrollTimer, ListBox::kAutoScrollDelay, nullptr);
        return true;
      }
      stopScrolling(list);
      int at = list.itemAt(p, &outside);
      if (inside && at >= 0) list.setCurSel(at);
      return true;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (inside) {
        int at = list.itemAt(p, &outside);
        if (at >= 0) list.setCurSel(at);
        return true;
      }
      RECT frame{};
      GetWindowRect(list.hwnd, &frame);
      if (PtInRect(&frame, screen)) {
        LPARAM at = MAKELPARAM(screen.x, screen.y);
        LRESULT hit = SendMessageA(list.hwnd, WM_NCHITTEST, 0, at);
        if (hit == HTVSCROLL || hit == HTHSCROLL) {
          HWND self = combo.hwnd;
          combo.listScrolling = true;
          DefWindowProcA(list.hwnd, WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), at);
          if (!ComboBox::of(self)) return true;
          combo.listScrolling = false;
          if (combo.dropped) SetCapture(list.hwnd);
        }
        return true;
      }
      // A drop-down list's whole field is its button.
      RECT button = combo.buttonRect();
      if (combo.kind() == CBS_DROPDOWNLIST) GetClientRect(combo.hwnd, &button);
      POINT onCombo = screen;
      ScreenToClient(combo.hwnd, &onCombo);
      combo.closeList(PtInRect(&button, onCombo) ? ComboBox::Close::Accept : ComboBox::Close::Cancel);
      return true;
    }
    case WM_TIMER:
      scrollTick(list);
      return true;
    case WM_LBUTTONUP: {
      stopScrolling(list);
      int at = list.itemAt(p, &outside);
      if (inside && at >= 0) {
        list.setCurSel(at);
        combo.closeList(ComboBox::Close::Accept);
        return true;
      }
      // The release of the press that opened the list: it stays open.
      combo.buttonHeld = false;
      InvalidateRect(combo.hwnd, nullptr, FALSE);
      return true;
    }
  }
  return false;
}

}  // namespace

LRESULT CALLBACK comboListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ListBox* list = ListBox::of(hwnd);
  ComboBox* combo = list ? ComboBox::of(list->combo) : nullptr;
  if (combo && combo->dropped && combo->list == hwnd) {
    if (msg == WM_TIMER && wParam != ListBox::kAutoScrollTimer) return listBoxProc(hwnd, msg, wParam, lParam);
    if (droppedMouse(*list, *combo, msg, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) return 0;
    if (msg == WM_CAPTURECHANGED && windowParam(lParam) != hwnd && !combo->listScrolling) {
      combo->closeList(ComboBox::Close::Cancel);
      return 0;
    }
  }
  return listBoxProc(hwnd, msg, wParam, lParam);
}

}  // namespace qoplat::controls
