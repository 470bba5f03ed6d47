// The keyboard inside a dialog: Tab and Shift+Tab between WS_TABSTOP
// controls, arrows inside a WS_GROUP group, Enter for the default button,
// Escape for Cancel, and mnemonics ("&x" in a control's text).
// Exercised by tests/platform/dialog_test.cpp.
#include "platform/controls/control_common.h"
#include "platform/controls/dialog_state.h"
#include "platform/controls/static.h"
#include "platform/text/charcase.h"

namespace qoplat::controls {
namespace {

// Visible and enabled by its own style: a dialog's controls count before
// the dialog itself is shown.
bool usable(HWND control) { return (styleOf(control) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE; }

// The controls of a dialog and of the containers in it (WS_EX_CONTROLPARENT);
// `reachable` leaves out those of a container that is hidden or disabled.
void collectControls(HWND parent, std::vector<HWND>* out, bool reachable) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (GetWindowLongPtrA(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) {
      if (!reachable || usable(child)) collectControls(child, out, reachable);
    } else {
      out->push_back(child);
    }
  }
}

// What Tab, the arrows and the mnemonics move among: the controls of the
// pages of a property sheet that are not shown stay out of reach.
std::vector<HWND> reachableControls(HWND dialog) {
  std::vector<HWND> list;
  collectControls(dialog, &list, true);
  return list;
}

// Position of a control in the list, or -1.
int indexOf(const std::vector<HWND>& list, HWND control) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == control) return static_cast<int>(i);
  return -1;
}

// The group of the control at `at`: from the nearest WS_GROUP control at
// or before it up to the next WS_GROUP control.
void groupBounds(const std::vector<HWND>& list, int at, int* first, int* last) {
  int begin = at;
  while (begin > 0 && !(styleOf(list[begin]) & WS_GROUP)) --begin;
  int end = at + 1;
  while (end < static_cast<int>(list.size()) && !(styleOf(list[end]) & WS_GROUP)) ++end;
  *first = begin;
  *last = end - 1;
}

// Tab onto a radio button lands on the checked one of its group.
HWND checkedRadioOfGroup(HWND dialog, HWND radio) {
  std::vector<HWND> list = reachableControls(dialog);
  int at = indexOf(list, radio), first, last;
  if (at < 0) return radio;
  groupBounds(list, at, &first, &last);
  for (int i = first; i <= last; ++i)
    if (usable(list[i]) && (dialogCode(list[i]) & DLGC_RADIOBUTTON) &&
        SendMessageA(list[i], BM_GETCHECK, 0, 0) == BST_CHECKED)
      return list[i];
  return radio;
}

// The mnemonic of a text: the character after a single '&', folded to
// upper case; 0 when there is none. A double-byte character is stepped over
// whole and "&&" is a plain ampersand.
unsigned char mnemonicOf(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x81 && i + 1 < text.size()) {
      ++i;
      continue;
    }
    if (c != '&' || i + 1 >= text.size()) continue;
    unsigned char next = static_cast<unsigned char>(text[i + 1]);
    if (next == '&') {
      ++i;
      continue;
    }
    return next < 0x80 ? static_cast<unsigned char>(asciiUpper(next)) : 0;
  }
  return 0;
}

std::string windowText(HWND window) {
  int length = GetWindowTextLengthA(window);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(window, text.data(), length + 1)));
  return text;
}

// Acts on the next control (after the focus, wrapping) whose mnemonic is
// `key`; false when there is none.
bool runMnemonic(HWND dialog, unsigned char key) {
  key = static_cast<unsigned char>(asciiUpper(key));
  std::vector<HWND> list = reachableControls(dialog);
  int start = indexOf(list, GetFocus());
  int n = static_cast<int>(list.size());
  for (int step = 1; step <= n; ++step) {
    int i = ((start < 0 ? -1 : start) + step) % n;
    HWND control = list[i];
    UINT code = dialogCode(control);
    if (!usable(control) && !(code & DLGC_STATIC)) continue;
    if ((code & DLGC_STATIC) && (styleOf(control) & SS_NOPREFIX)) continue;
    if (!(styleOf(control) & WS_VISIBLE) || mnemonicOf(windowText(control)) != key) continue;
    if (code & DLGC_STATIC) {
      // A label's mnemonic goes to the control after it.
      HWND next = GetNextDlgTabItem(dialog, control, FALSE);
      if (next && next != control) focusDialogControl(dialog, next);
      return true;
    }
    if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
      SendMessageA(control, BM_CLICK, 0, 0);
    } else if (code & (DLGC_BUTTON | DLGC_RADIOBUTTON)) {
      focusDialogControl(dialog, control);
      SendMessageA(control, BM_CLICK, 0, 0);
    } else {
      focusDialogControl(dialog, control);
    }
    return true;
  }
  return false;
}

// Enter: the focused push button, else the default button, else IDOK.
void pressDefault(HWND dialog, HWND focus, UINT focusCode) {
  if (focusCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
    if (IsWindowEnabled(focus)) SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(focus), BN_CLICKED),
                                             handleParam(focus));
    return;
  }
  LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
  int id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
  commandFromKeyboard(dialog, id);
}

bool keyDown(HWND dialog, MSG* msg) {
  HWND focus = GetFocus();
  UINT code = dialogCode(msg->hwnd, msg->wParam, msg);
  if (code & DLGC_WANTMESSAGE) return false;
  bool shift = GetKeyState(VK_SHIFT) < 0;
  switch (msg->wParam) {
    case VK_TAB: {
      if (code & DLGC_WANTTAB) return false;
      HWND next = GetNextDlgTabItem(dialog, IsChild(dialog, focus) ? focus : HWND(), shift);
      if (next && (dialogCode(next) & DLGC_RADIOBUTTON)) next = checkedRadioOfGroup(dialog, next);
      if (next) focusDialogControl(dialog, next);
      return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      if (code & DLGC_WANTARROWS) return false;
      bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
      HWND next = GetNextDlgGroupItem(dialog, IsChild(dialog, focus) ? focus : HWND(), back);
      if (!next || next == focus) return true;
      focusDialogControl(dialog, next);
      if (dialogCode(next) & DLGC_RADIOBUTTON) SendMessageA(next, BM_CLICK, 0, 0);
      return true;
    }
    case VK_RETURN:
      pressDefault(dialog, focus, IsChild(dialog, focus) ? dialogCode(focus) : 0);
      return true;
    case VK_ESCAPE:
      commandFromKeyboard(dialog, IDCANCEL);
      return true;
  }
  return false;
}

}  // namespace

std::vector<HWND> dialogControls(HWND dialog) {
  std::vector<HWND> list;
  collectControls(dialog, &list, false);
  return list;
}

}  // namespace qoplat::controls

using namespace qoplat::controls;

extern "C" {

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  if (!IsWindow(dialog)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  std::vector<HWND> list = reachableControls(dialog);
  int n = static_cast<int>(list.size());
  if (!n) return nullptr;
  int at = indexOf(list, control);
  if (at < 0) at = previous ? 0 : n - 1;  // so that the first step lands on the first (or last) control
  for (int step = 1; step <= n; ++step) {
    int i = previous ? (at - step + n) % n : (at + step) % n;
    if ((styleOf(list[i]) & WS_TABSTOP) && usable(list[i])) return list[i];
  }
  return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  if (!IsWindow(dialog)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  std::vector<HWND> list = reachableControls(dialog);
  if (list.empty()) return nullptr;
  int at = indexOf(list, control);
  if (at < 0) at = 0;
  int first, last;
  groupBounds(list, at, &first, &last);
  int n = last - first + 1;
  for (int step = 1; step < n; ++step) {
    int i = first + (previous ? (at - first - step + n) % n : (at - first + step) % n);
    if (usable(list[i])) return list[i];
  }
  return list[at];
}

BOOL IsDialogMessageA(HWND dialog, MSG* msg) {
  if (!msg || !IsWindow(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  switch (msg->message) {
    case WM_KEYDOWN:
      if (keyDown(dialog, msg)) return TRUE;
      break;
    case WM_CHAR: {
      UINT code = dialogCode(msg->hwnd, msg->wParam, msg);
      if (!(code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)) && msg->wParam > ' ' && runMnemonic(dialog, static_cast<unsigned char>(msg->wParam)))
        return TRUE;
      break;
    }
    case WM_SYSCHAR:
      if (runMnemonic(dialog, static_cast<unsigned char>(msg->wParam))) return TRUE;
      break;
  }
  TranslateMessage(msg);
  DispatchMessageA(msg);
  return TRUE;
}
}
