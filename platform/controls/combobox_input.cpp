// Keys and the mouse on a combo box: F4 and Alt+Down (or Alt+Up) open and
// close the list, Enter chooses and Escape cancels while it is open, the
// movement keys change the selection whether the list is open or not, and a
// press on the button (anywhere on a drop-down list's field) opens it.
// Exercised by tests/platform/combobox_test.cpp.
#include "platform/controls/combo_box.h"

namespace qoplat::controls {

bool ComboBox::keyDown(int vk, bool alt) {
  if (alt) {
    if (vk != VK_DOWN && vk != VK_UP) return false;
    if (dropped) closeList(Close::Accept);
    else showList();
    return true;
  }
  if (vk == VK_F4) {
    if (dropped) closeList(Close::Accept);
    else showList();
    return true;
  }
  if (dropped && (vk == VK_RETURN || vk == VK_ESCAPE)) {
    closeList(vk == VK_RETURN ? Close::Accept : Close::Cancel);
    return true;
  }
  if (!dropped && extendedUi && vk == VK_DOWN && dropsDown()) {
    showList();
    return true;
  }
  // Left and Right move the selection of a field that cannot be edited;
  // in an edit they move the caret.
  if (kind() == CBS_DROPDOWNLIST && (vk == VK_LEFT || vk == VK_RIGHT)) vk = vk == VK_LEFT ? VK_UP : VK_DOWN;
  bool edits = kind() != CBS_DROPDOWNLIST;
  switch (vk) {
    case VK_HOME:
    case VK_END:
      if (edits) return false;
      [[fallthrough]];
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: toList(WM_KEYDOWN, static_cast<WPARAM>(vk)); return true;
  }
  return false;
}

void ComboBox::buttonDown(POINT p) {
  HWND self = hwnd;
  HWND takesFocus = edit ? edit : hwnd;
  if (GetFocus() != takesFocus) SetFocus(takesFocus);
  if (!ComboBox::of(self) || !dropsDown() || dropped) return;
  RECT button = buttonRect();
  if (kind() != CBS_DROPDOWNLIST && !PtInRect(&button, p)) return;
  buttonHeld = true;
  showList();
  if (!ComboBox::of(self)) return;
  if (!dropped) buttonHeld = false;
  InvalidateRect(hwnd, nullptr, FALSE);
}

}  // namespace qoplat::controls
