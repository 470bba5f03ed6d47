// cComboEdit: its children, their layout, the painted text without an
// edit, and what reaches the parent: the open request (button, click,
// Alt+Down), the choice, the keys that leave the field.
#include "controls/combo_edit.h"

#include "controls/object_window.h"
#include "core/document_messages.h"
#include "platform/controls/combobox.h"
#include "platform/controls/control_common.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/window/keys.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "shell/library_classes.h"
#include "shell/library_objects.h"

namespace {

// Combines an optional edit, a button and a cCombo into one field and turns their reports into
// messages for the field's parent. The constructor creates the window, its WM_CREATE leads to
// createChildren, and WM_SIZE places the children through layout. Child commands and notifications
// come back to handle, which sends a command code upwards, passes a key on or ends the
// notification. Whether edit is null decides where the state lives: in the edit, or in textValue,
// modifiedFlag and focusedFlag, with paint drawing the text.
constexpr int kPopupWidth = 16;
constexpr int kListRoom = 300;
constexpr int kComboEditTextLimit = 256;

bool leavesField(int key) {
  switch (key) {
    case VK_TAB:
    case VK_RETURN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME: return true;
  }
  return false;
}

// Arrows reported by a child are passed on, while handle drops a plain arrow pressed in the
// field's own window because leavesField does not list it.
bool passedOnFromChild(int key) {
  return leavesField(key) || key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN;
}

// GetKeyState sets the high bit of its 16-bit result while the key is down, which makes the value
// negative.
bool altHeld() { return GetKeyState(VK_MENU) < 0; }

}  // namespace

cComboEdit::cComboEdit(HWND parent, uint16_t id, int style) : styleValue(style) {
  ctrlId = id;
  qolSetClassProc("qoCOMBOEDITCLASS", qoComboEditProc);
  hwnd = CreateWindowExA(WS_EX_CLIENTEDGE, "qoCOMBOEDITCLASS", "", WS_CHILD | WS_VISIBLE, -100, -100, 90, 90, parent,
                         HMENU(static_cast<uint32_t>(id)), qolObjects().instance, this);
}

// The pointers are cleared before DestroyWindow because that call sends messages back to handle,
// which tests edit and list. hwnd is kept after WM_DESTROY, so IsWindow covers a window that went
// away earlier, for example with its parent.
cComboEdit::~cComboEdit() {
  delete edit;
  delete popup;
  delete list;
  edit = nullptr;
  popup = nullptr;
  list = nullptr;
  if (hwnd && IsWindow(hwnd)) DestroyWindow(hwnd);
}

void cComboEdit::createChildren() {
  SendMessageA(hwnd, WM_SETFONT, static_cast<WPARAM>(hfont.id), TRUE);
  if (styleValue & kComboEditEditable) {
    edit = new cEdit(hwnd, kComboEditEditId, 0, 0);
    edit->setNotifyKey(VK_TAB);
    edit->setNotifyKey(VK_RETURN);
    edit->setTextLimit(kComboEditTextLimit);
    edit->setFont(hfont);
  }
  popup = new cButton(hwnd, kComboEditButtonId, 1, 0);
  popup->setBitmap(qolObjects().bitmaps[int(LibraryBitmap::Popup)], nullptr);
  popup->setFocusable(0);
  popup->show();
  list = new cCombo(hwnd, kComboEditListId, 0);
  list->setFont(hfont);
}

// For a client area of 100 by 20 the edit gets 80 by 16 at (2, 2), the button starts at x = 84,
// and the list is 104 wide from x = -2. kListRoom is the list's height including its dropped part,
// and item -1 stands for the selection field, not a row.
void cComboEdit::layout(int w, int h) {
  if (edit) edit->movesize(2, 2, w - 20, h - 4);
  if (popup) popup->movesize(w - kPopupWidth, 0, kPopupWidth, h);
  if (list) {
    list->setItemHeight(-1, h - 4);
    list->movesize(-2, 0, w + 4, kListRoom);
  }
}

void cComboEdit::setFocus() {
  if (!hwnd) return;
  if (edit) edit->setFocus();
  else SetFocus(hwnd);
}

cString cComboEdit::text() const { return edit ? edit->text() : textValue; }

void cComboEdit::setText(const char* newText) {
  if (edit) {
    edit->setText(newText);
    return;
  }
  textValue = newText ? newText : "";
  modifiedFlag = 1;
  if (hwnd) InvalidateRect(hwnd, nullptr, TRUE);
}

void cComboEdit::setFont(HFONT newFont) {
  cWnd::setFont(newFont);
  if (edit) edit->setFont(newFont);
  if (list) list->setFont(newFont);
}

void cComboEdit::setFillColor(COLORREF color) {
  cWnd::setFillColor(color);
  if (edit) edit->setFillColor(color);
}

void cComboEdit::setTextColor(COLORREF color) {
  cWnd::setTextColor(color);
  if (edit) edit->setTextColor(color);
}

void cComboEdit::setModify(int flag) {
  if (edit) edit->setModify(flag);
  else modifiedFlag = flag ? 1 : 0;
}

int cComboEdit::modified() const { return edit ? edit->modified() : modifiedFlag; }

void cComboEdit::selectAll() {
  if (edit) edit->selectAll();
}

// The id goes in the low word and the code in the high word, as in a standard control's
// notification. SendMessageA returns only after the parent has acted, so the field's window may be
// gone by then.
void cComboEdit::command(WORD code) {
  SendMessageA(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(ctrlId, code), qoplat::controls::handleParam(hwnd));
}

void cComboEdit::paint(HDC dc) {
  RECT r;
  GetClientRect(hwnd, &r);
  HBRUSH brush = CreateSolidBrush(colorFill);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
  if (edit) return;
  // In a client area of 100 by 20 the focus frame spans (1, 1) to (83, 19), clear of the button's
  // 16 pixels, and the text lies one pixel further in.
  RECT inside{r.left + 1, r.top + 1, r.right - 1 - kPopupWidth, r.bottom - 1};
  if (focusedFlag) DrawFocusRect(dc, &inside);
  RECT textArea{inside.left + 1, inside.top + 1, inside.right - 1, inside.bottom - 1};
  HGDIOBJ oldFont = SelectObject(dc, hfont);
  SetTextColor(dc, colorText);
  SetBkMode(dc, TRANSPARENT);
  const char* shown = textValue;
  DrawTextA(dc, shown, -1, &textArea, DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, oldFont);
}

LRESULT cComboEdit::childNotified(WPARAM code, cNoti* noti) {
  // The parent knows this field and not its children, so a child's activation ends here and is
  // reported again for the field's own window.
  if (code == NOTI_ACTIVATED) {
    endNotiWay(noti);
    qoNotifyActivated(hwnd);
    return 0;
  }
  if (code == NOTI_KEYDOWN) {
    // This test must come before passedOnFromChild, which also accepts VK_DOWN and would send the
    // key on instead of the open request.
    if (noti->key == VK_DOWN && altHeld()) {
      endNotiWay(noti);
      command(kComboEditOpen);
      return 0;
    }
    if (passedOnFromChild(noti->key)) return passNotiToParent(hwnd, code, noti);
  }
  endNotiWay(noti);
  return 0;
}

LRESULT cComboEdit::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY: SetWindowLongPtrA(hwnd, 0, 0); return 0;
    case WM_SIZE: layout(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))); return 0;
    case WM_PAINT: {
      PaintScope painting(hwnd);
      HDC dc = painting.dc();
      paint(dc);
      return 0;
    }
    // Claiming the erase avoids a flicker, and paint fills the whole client area itself.
    case WM_ERASEBKGND: return 1;
    // The edit asks its parent for colours. SetBkColor applies behind the characters and the
    // returned brush to the rest, so both have to follow colorFill.
    case WM_CTLCOLOREDIT: {
      HDC dc = HDC(static_cast<uint32_t>(wParam));
      SetTextColor(dc, colorText);
      SetBkColor(dc, colorFill);
      return static_cast<LRESULT>(brush().id);
    }
    case WM_SETFOCUS:
      // The edit's own activation comes back through childNotified, so nothing is reported here.
      if (edit) {
        SetFocus(edit->wnd());
        return 0;
      }
      focusedFlag = 1;
      InvalidateRect(hwnd, nullptr, TRUE);
      qoNotifyActivated(hwnd);
      return 0;
    case WM_KILLFOCUS:
      focusedFlag = 0;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_KEYDOWN:
      if (leavesField(static_cast<int>(wParam))) {
        cNoti noti;
        noti.keyDown(hwnd, static_cast<int>(wParam));
      }
      return 0;
    // With Alt held, the key arrives as WM_SYSKEYDOWN. Other system keys go on to DefWindowProcA,
    // which handles combinations such as Alt+F4.
    case WM_SYSKEYDOWN:
      if (wParam == VK_DOWN) {
        command(kComboEditOpen);
        return 0;
      }
      break;
    case WM_LBUTTONDOWN:
      if (GetFocus() != hwnd && !(edit && GetFocus() == edit->wnd())) setFocus();
      command(kComboEditOpen);
      return 0;
    case WM_MOUSEMOVE: {
      cNoti noti;
      noti.mouseMove(hwnd, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      return 0;
    }
    case WM_COMMAND: {
      WORD id = LOWORD(wParam), code = HIWORD(wParam);
      if (id == kComboEditButtonId && code == 0) {
        command(kComboEditOpen);
      } else if (id == kComboEditListId && code == CBN_SELENDOK) {
        command(kComboEditChosen);
        // The parent has already handled the choice at this point and may have destroyed the
        // window.
        if (IsWindow(hwnd)) setFocus();
      } else if (id == kComboEditListId && code == CBN_SELENDCANCEL) {
        setFocus();
      }
      return 0;
    }
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
      // Owner-draw requests go to the list's parent, which is this window, so they are handed back
      // to the list. While the cCombo constructor is still running, list is null and a request
      // falls through to DefWindowProcA.
      if (wParam == kComboEditListId && list) {
        if (message == WM_MEASUREITEM) return list->measureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        return list->drawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      }
      break;
    case DOC_NOTIFY: return childNotified(wParam, reinterpret_cast<cNoti*>(lParam));
    case WM_APP: return reinterpret_cast<LRESULT>(this);
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK qoComboEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    LRESULT r = objectWindowProc<cComboEdit>(window, message, wParam, lParam, DefWindowProcA);
    // The children need hwnd as their parent, so they are made only after objectWindowProc has
    // handled WM_CREATE.
    if (auto* object = windowObject<cComboEdit>(window)) object->createChildren();
    return r;
  }
  return objectWindowProc<cComboEdit>(window, message, wParam, lParam, DefWindowProcA);
}
