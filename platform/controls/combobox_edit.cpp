// The edit of a combo box (CBS_DROPDOWN, CBS_SIMPLE): an "edit" child in the
// field, subclassed so that the keys of the list (movement, F4, Alt+Down,
// Enter and Escape while the list is open) reach the combo; its
// notifications become the combo's; and while the list shows, what is typed
// points at the first item that begins with it.
// Exercised by tests/platform/combobox_test.cpp.
#include <string>

#include "platform/controls/combo_box.h"
#include "platform/controls/control_common.h"
#include "platform/controls/edit.h"

namespace qoplat::controls {
namespace {

LRESULT CALLBACK comboEditProc(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam) {
  ComboBox* combo = ComboBox::of(GetParent(edit));
  if (!combo || !combo->editProc) return DefWindowProcA(edit, msg, wParam, lParam);
  WNDPROC original = combo->editProc;
  switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      bool alt = msg == WM_SYSKEYDOWN && (lParam & (1 << 29));
      bool closes = combo->dropped && (wParam == VK_RETURN || wParam == VK_ESCAPE);
      if (combo->keyDown(static_cast<int>(wParam), alt)) {
        if (ComboBox* still = ComboBox::of(GetParent(edit))) still->swallowChar = closes;
        return 0;
      }
      break;
    }
    case WM_CHAR:
      // The character of the Enter or Escape that closed the list.
      if (combo->swallowChar && (wParam == '\r' || wParam == 27)) {
        combo->swallowChar = false;
        return 0;
      }
      break;
    case WM_GETDLGCODE: {
      LRESULT code = CallWindowProcA(original, edit, msg, wParam, lParam);
      auto* m = reinterpret_cast<const MSG*>(lParam);
      if (combo->dropped && m && m->message == WM_KEYDOWN && (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE))
        code |= DLGC_WANTMESSAGE;
      return code;
    }
  }
  return CallWindowProcA(original, edit, msg, wParam, lParam);
}

}  // namespace

bool ComboBox::createEdit(HINSTANCE instance) {
  DWORD editStyle = WS_CHILD | WS_VISIBLE | ((style & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0) |
                    ((style & CBS_UPPERCASE) ? ES_UPPERCASE : 0) | ((style & CBS_LOWERCASE) ? ES_LOWERCASE : 0);
  edit = CreateWindowExA(0, "edit", nullptr, editStyle, 0, 0, 1, 1, hwnd, HMENU(static_cast<uint32_t>(kEditId)),
                         instance, nullptr);
  if (!edit || !ComboBox::of(hwnd)) return false;
  // The field, the list and the edit show the same font.
  SendMessageA(edit, WM_SETFONT, static_cast<WPARAM>(fontOrDefault(font).id), FALSE);
  editProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&comboEditProc)));
  return true;
}

void ComboBox::showChoiceInEdit() {
  if (!edit) return;
  int at = listSelection();
  std::string text;
  if (at >= 0) {
    text.resize(static_cast<size_t>(std::max<LRESULT>(toList(LB_GETTEXTLEN, static_cast<WPARAM>(at)), 0)) + 1);
    toList(LB_GETTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text.data()));
  }
  settingEdit = true;
  SetWindowTextA(edit, text.c_str());
  SendMessageA(edit, EM_SETSEL, 0, -1);
  if (ComboBox::of(hwnd)) settingEdit = false;
}

void ComboBox::editNotified(int code) {
  HWND self = hwnd;
  switch (code) {
    case EN_SETFOCUS:
      focused = true;
      notify(CBN_SETFOCUS);
      return;
    case EN_KILLFOCUS:
      closeList(Close::Cancel);
      if (!ComboBox::of(self)) return;
      focused = false;
      notify(CBN_KILLFOCUS);
      return;
    case EN_UPDATE:
      if (!settingEdit) notify(CBN_EDITUPDATE);
      return;
    case EN_CHANGE: {
      if (settingEdit) return;
      if (dropped || !dropsDown()) {
        int length = GetWindowTextLengthA(edit);
        std::string text(static_cast<size_t>(length) + 1, '\0');
        GetWindowTextA(edit, text.data(), length + 1);
        LRESULT found = length ? toList(LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()))
                               : LB_ERR;
        toList(LB_SETCURSEL, static_cast<WPARAM>(found));
        if (found >= 0) toList(LB_SETTOPINDEX, static_cast<WPARAM>(found));
        if (!dropsDown()) chosen = static_cast<int>(found);
      }
      notify(CBN_EDITCHANGE);
      return;
    }
  }
}

}  // namespace qoplat::controls
