// cCombo's window: the navigation keys handed to the parent while the list
// is closed (Tab, Left and Right always), the edit child of an editable
// combo doing the same, and the notifications of that child passed on.
// Exercised by tests/controls/column_combo_test.cpp.
#include "controls/column_combo.h"

#include "core/document_messages.h"
#include "core/notification.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/combobox.h"
#include "platform/controls/dialog_codes.h"
#include "platform/window/keys.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "shell/library_classes.h"

namespace {

// Routes the messages of a system combo box and its edit child through one cCombo, so chosen keys
// become cNoti notifications and everything else reaches the system procedures. windowProc looks
// up the object kept in the window's object word and calls handle, which falls back to toSystem.
// subclassEdit puts editChildProc over the edit child, and that procedure finds the same object
// through the edit's parent. The member edit ties the two paths together: it is null for a combo
// without an edit child, and both sides compare window handles with it.
bool alwaysToParent(WPARAM key) { return key == VK_TAB || key == VK_LEFT || key == VK_RIGHT; }

bool toParentWhileClosed(WPARAM key) {
  switch (key) {
    case VK_RETURN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_UP:
    case VK_DOWN: return true;
  }
  return false;
}

// The keys the edit child of an editable combo hands on while the list is
// closed (Tab always).
bool editKeyToParent(WPARAM key) {
  return key == VK_RETURN || key == VK_PRIOR || key == VK_NEXT || key == VK_UP || key == VK_DOWN;
}

// The procedure of the system combo's edit child, under ours: the same for
// every combo, so an edit whose combo object is already gone still reaches it.
WNDPROC comboEditBase = nullptr;

}  // namespace

void cCombo::subclassEdit() {
  edit = GetDlgItem(hwnd, qoplat::controls::kEditId);
  if (!edit) return;
  WNDPROC current = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(edit, GWLP_WNDPROC));
  // A second call must stop here: saving our own procedure as the base would make editChildProc
  // call itself without end.
  if (current == &cCombo::editChildProc) return;
  comboEditBase = current;
  SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&cCombo::editChildProc));
}

LRESULT CALLBACK cCombo::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
  if (message == WM_CREATE) {
    auto* object = static_cast<cCombo*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    // The object is attached before the system procedure sees WM_CREATE, so messages sent during
    // that call already go through handle.
    SetWindowLongPtrA(window, objectWord(), reinterpret_cast<LONG_PTR>(object));
    if (object) object->hwnd = window;
    LRESULT made = CallWindowProcA(qolBaseClass(BaseClass::ComboBox).proc, window, message, wParam, lParam);
    if (object && made != -1) SendMessageA(window, WM_SETFONT, static_cast<WPARAM>(object->hfont.id), TRUE);
    return made;
  }
  cCombo* object = of(window);
  // Messages before WM_CREATE and after WM_DESTROY, such as WM_NCDESTROY, find no object and go
  // straight to the system procedure.
  if (!object) return CallWindowProcA(qolBaseClass(BaseClass::ComboBox).proc, window, message, wParam, lParam);
  return object->handle(message, wParam, lParam);
}

LRESULT cCombo::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY: {
      LRESULT r = toSystem(message, wParam, lParam);
      SetWindowLongPtrA(hwnd, objectWord(), 0);
      return r;
    }
    case WM_SETFOCUS: {
      HWND self = hwnd;
      LRESULT r = toSystem(message, wParam, lParam);
      // Handling the focus may end this object, so the window is asked for its object again before
      // the member edit is read. With an edit child, editMessage reports the activation instead.
      if (of(self) == this && !edit) qoNotifyActivated(hwnd);
      return r;
    }
    case WM_APP: return reinterpret_cast<LRESULT>(this);
    case DOC_NOTIFY:
      if (edit && reinterpret_cast<cNoti*>(lParam)->hwndFrom == edit)
        return passNotiToParent(hwnd, wParam, reinterpret_cast<cNoti*>(lParam));
      break;
    case WM_KEYDOWN: return onKeyDown(wParam, lParam);
  }
  return toSystem(message, wParam, lParam);
}

// With the list closed, VK_DOWN is reported and the system combo never sees it, so the selection
// stays. With the list open, the same key goes to toSystem.
LRESULT cCombo::onKeyDown(WPARAM key, LPARAM lParam) {
  if (alwaysToParent(key) || (!isDropped() && toParentWhileClosed(key))) {
    cNoti noti;
    return noti.keyDown(hwnd, static_cast<int>(key));
  }
  return toSystem(WM_KEYDOWN, key, lParam);
}

LRESULT CALLBACK cCombo::editChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  cCombo* object = of(GetParent(window));
  if (!object || object->edit != window) return CallWindowProcA(comboEditBase, window, message, wParam, lParam);
  return object->editMessage(window, message, wParam, lParam);
}

LRESULT cCombo::editMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC previous = comboEditBase;
  bool closed = !isDropped();
  switch (message) {
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
      if (wParam == VK_TAB || (closed && editKeyToParent(wParam))) {
        cNoti noti;
        noti.keyDown(window, static_cast<int>(wParam));
        return 0;
      }
      break;
    case WM_KEYUP:
      if (wParam == VK_TAB || (closed && editKeyToParent(wParam))) return 0;
      break;
    // Tab and Return also arrive as characters, so stopping only their key-down would still let
    // the edit act on them.
    case WM_CHAR:
      if (wParam == '\t' || (closed && wParam == '\r')) return 0;
      break;
    case WM_SETFOCUS: {
      LRESULT r = CallWindowProcA(previous, window, message, wParam, lParam);
      if (IsWindow(window)) qoNotifyActivated(window);
      return r;
    }
    // Once edit is null, the remaining messages of this window fail the test in editChildProc and
    // go directly to comboEditBase.
    case WM_DESTROY: edit = nullptr; break;
  }
  return CallWindowProcA(previous, window, message, wParam, lParam);
}
