// cEdit's window procedure: what it does with keys, characters, the mouse,
// the focus and the input method before (or instead of) the system edit.
// Exercised by tests/controls/typed_edit_test.cpp.
#include "controls/typed_edit.h"

#include <string.h>

#include <algorithm>

#include "core/document_messages.h"
#include "core/notification.h"
#include "platform/controls/control_common.h"
#include "platform/controls/dialog_codes.h"
#include "platform/controls/edit.h"
#include "platform/gdi/gdi.h"
#include "platform/system/global_memory.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/message_box.h"
#include "platform/window/backend.h"
#include "platform/window/keys.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "shell/input_mode.h"
#include "shell/library_classes.h"
#include "shell/text_draw.h"

namespace {

// The conversion-mode change the input method reports in WM_IME_NOTIFY.
constexpr WPARAM kImeConversionModeChanged = 0x0006;
constexpr int kEnglishInput = 2;

// One last button-down for all typed edits: two presses of the left button
// within this time and distance count as a double click even where the
// window system did not see one.
constexpr DWORD kDoubleClickMs = 600;
constexpr int kDoubleClickDistance = 2;
struct LastPress {
  DWORD time = 0;
  int x = 0;
  int y = 0;
  bool any = false;
};
LastPress lastPress;

bool isFunctionKey(int k) { return k >= VK_F1 && k <= VK_F12; }
bool isClipboardLetter(int k) { return k == 0x43 || k == 0x56 || k == 0x58 || k == 0x63 || k == 0x76 || k == 0x78; }
bool held(int k) { return GetKeyState(k) < 0; }

}  // namespace

LRESULT CALLBACK cEdit::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
  auto* self = reinterpret_cast<cEdit*>(GetWindowLongPtrA(window, objectWord()));
  if (!self && message == WM_NCCREATE) {
    self = static_cast<cEdit*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    if (self) {
      SetWindowLongPtrA(window, objectWord(), reinterpret_cast<LONG_PTR>(self));
      self->hwnd = window;
    }
  }
  if (!self) return CallWindowProcA(qolBaseClass(BaseClass::Edit).proc, window, message, wParam, lParam);
  return self->handle(message, wParam, lParam);
}

LRESULT cEdit::systemHandling(UINT message, WPARAM wParam, LPARAM lParam) {
  return CallWindowProcA(qolBaseClass(BaseClass::Edit).proc, hwnd, message, wParam, lParam);
}

bool cEdit::forcesEnglish() const {
  return type == EDIT_TYPE_BOOL || (styleFlags & (EDIT_PASSWORD | EDIT_READONLYEX)) != 0;
}

LRESULT cEdit::notifyKey(WPARAM key) {
  cNoti noti;
  return noti.keyDown(hwnd, static_cast<int>(key));
}

LRESULT cEdit::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      LRESULT r = systemHandling(message, wParam, lParam);
      SendMessageA(hwnd, WM_SETFONT, static_cast<WPARAM>(static_cast<uint32_t>(hfont)), TRUE);
      return r;
    }
    case WM_DESTROY:
      SetWindowLongPtrA(hwnd, objectWord(), 0);
      return systemHandling(message, wParam, lParam);
    case DOC_WNDCLASS: return reinterpret_cast<LRESULT>(this);
    case WM_KEYDOWN: return keyDown(wParam, lParam);
    case WM_KEYUP: return keyUp(wParam, lParam);
    case WM_CHAR: return character(wParam, lParam);
    case WM_SYSKEYDOWN:
      // Alt+Down asks the owner to open its list.
      if (wParam == VK_DOWN) {
        notifyKey(wParam);
        return 0;
      }
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_LBUTTONDOWN: return leftButtonDown(wParam, lParam);
    case WM_LBUTTONDBLCLK: {
      if (type == EDIT_TYPE_BOOL) {
        toggleBool();
        return 0;
      }
      cNoti noti;
      if (noti.doubleClick(hwnd, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) return 0;
      return systemHandling(message, wParam, lParam);
    }
    case WM_RBUTTONDOWN:
      if (!focusable) return 0;
      SetFocus(hwnd);
      return systemHandling(message, wParam, lParam);
    case WM_MOUSEMOVE: {
      if (wParam) return systemHandling(message, wParam, lParam);
      cNoti noti;
      noti.mouseMove(hwnd, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
    }
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: return SendMessageA(GetParent(hwnd), message, wParam, lParam);
    case WM_CONTEXTMENU:
      return SendMessageA(GetParent(hwnd), message, static_cast<WPARAM>(static_cast<uint32_t>(hwnd)), lParam);
    case WM_SETFOCUS: {
      LRESULT r = systemHandling(message, wParam, lParam);
      qoNotifyActivated(hwnd);
      if (forcesEnglish()) savedInputMode = qoSetCurLanguage(kEnglishInput);
      return r;
    }
    case WM_KILLFOCUS:
      if (forcesEnglish()) qoSetCurLanguage(savedInputMode);
      return systemHandling(message, wParam, lParam);
    case WM_IME_SETCONTEXT:
      if (!imeAllowed) return 0;
      return systemHandling(message, wParam, lParam);
    case WM_IME_NOTIFY:
      if (wParam == kImeConversionModeChanged && GetFocus() == hwnd && forcesEnglish())
        qoSetCurLanguage(kEnglishInput);
      return systemHandling(message, wParam, lParam);
    case WM_PASTE:
      if (readOnly()) return 0;
      if (holdsOneLine()) return pasteFirstLine(clipboardText()), 0;
      return systemHandling(message, wParam, lParam);
    case WM_MBUTTONDOWN:
      if (holdsOneLine()) return pasteSelectionAt(lParam), 0;
      return systemHandling(message, wParam, lParam);
    case WM_CUT:
    case WM_CLEAR:
      if (readOnly()) return 0;
      return systemHandling(message, wParam, lParam);
    case WM_PAINT: {
      LRESULT r = systemHandling(message, wParam, lParam);
      drawBorder();
      return r;
    }
    case WM_NCPAINT: {
      LRESULT r = systemHandling(message, wParam, lParam);
      if (border == 2 || border == 3 || border == 5) cWnd::drawBorder();
      return r;
    }
    case WM_SIZE: {
      LRESULT r = systemHandling(message, wParam, lParam);
      if (styleFlags & EDIT_VCENTER) centreLine();
      return r;
    }
    case EM_SETLIMITTEXT:
      limit = wParam ? static_cast<int32_t>(wParam) : (styleFlags & EDIT_MULTILINE) ? -1 : 0x7FFFFFFE;
      return systemHandling(message, wParam, lParam);
    default: return systemHandling(message, wParam, lParam);
  }
}

// A field of one line is a multi-line system edit only so that its line can
// stand in the middle of its height: without vertical scrolling it cannot
// take a second line and would refuse a pasted text of several lines
// whole. It takes the text's first line, as a one-line edit does.
bool cEdit::holdsOneLine() const {
  return (styleFlags & EDIT_MULTILINE) && !(styleFlags & (EDIT_VSCROLL | EDIT_AUTOVSCROLL | EDIT_WANTRETURN));
}

std::string cEdit::clipboardText() const {
  std::string text;
  if (!OpenClipboard(hwnd)) return text;
  HGLOBAL block(GetClipboardData(CF_TEXT));
  if (const char* bytes = block ? static_cast<const char*>(GlobalLock(block)) : nullptr) {
    text.assign(bytes, strnlen(bytes, GlobalSize(block)));
    GlobalUnlock(block);
  }
  CloseClipboard();
  return text;
}

void cEdit::pasteFirstLine(std::string text) {
  text.resize(std::min(text.size(), text.find_first_of("\r\n")));
  if (!text.empty()) SendMessageA(hwnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

// The middle button pastes the text selected in any program (the X
// primary selection) where it is pressed.
void cEdit::pasteSelectionAt(LPARAM point) {
  const HWND self = hwnd;
  if (GetFocus() != self) {
    SetFocus(self);
    if (editOf(self) != this) return;
  }
  std::string text;
  if (readOnly() || !qoplat::displayBackend().primarySelectionText(&text)) return;
  const auto at = static_cast<WPARAM>(LOWORD(SendMessageA(self, EM_CHARFROMPOS, 0, point)));
  SendMessageA(self, EM_SETSEL, at, static_cast<LPARAM>(at));
  pasteFirstLine(std::move(text));
}

// 1 when the caret stands at the end (or the start) of the text with
// nothing selected, or the whole text is selected: a further step that way
// leaves the text.
int cEdit::caretAtEdge(bool atEnd) const {
  EditRange range;
  selectedRange(range);
  const int32_t n = length();
  if (range.start == 0 && range.end == n) return 1;
  const int32_t edge = atEnd ? n : 0;
  return range.start == range.end && range.start == edge;
}

LRESULT cEdit::keyDown(WPARAM key, LPARAM lParam) {
  const int k = static_cast<int>(key);
  if (isFunctionKey(k)) {
    notifyKey(key);
    return 0;
  }
  if (k == VK_CONTROL) {
    if (navigation) controlHeld = 1;
    return 0;
  }
  if (k == VK_SHIFT) return 0;
  if (held(VK_CONTROL)) {
    if (isClipboardLetter(k) && !navigation) return systemHandling(WM_KEYDOWN, key, lParam);
    // Ctrl+A selects the whole text, as in every text box; a masked date
    // is then typed anew rather than into the old one.
    if (k == 'A' && !navigation) return selectAll(), 0;
    notifyKey(key);
    return 0;
  }
  if (k == VK_ESCAPE || everyKeyNotified() || isNotifyKey(static_cast<uint16_t>(k))) {
    notifyKey(key);
    return 0;
  }
  bool notifyFirst = true;
  const bool shift = held(VK_SHIFT);
  EditRange range;
  switch (k) {
    case VK_TAB:
    case VK_RETURN:
      if (navigation) return notifyKey(key), 0;
      notifyFirst = false;
      break;
    case VK_END:
    case VK_RIGHT:
    case VK_HOME:
    case VK_LEFT:
      if (navigation || (!shift && caretAtEdge(k == VK_END || k == VK_RIGHT))) return notifyKey(key), 0;
      notifyFirst = false;
      break;
    case VK_PRIOR:
    case VK_UP:
      selectedRange(range);
      if (navigation || SendMessageA(hwnd, EM_LINEFROMCHAR, WPARAM(range.start), 0) == 0) return notifyKey(key), 0;
      notifyFirst = false;
      break;
    case VK_NEXT:
    case VK_DOWN:
      selectedRange(range);
      if (navigation || SendMessageA(hwnd, EM_LINEFROMCHAR, WPARAM(range.end), 0) + 1 >=
                            SendMessageA(hwnd, EM_GETLINECOUNT, 0, 0))
        return notifyKey(key), 0;
      notifyFirst = false;
      break;
    case VK_INSERT:
      // Insert never reaches the system edit: it only drops a selection.
      if (navigation) {
        notifyKey(key);
      } else if (isSelected()) {
        selectedRange(range);
        setPos(range.end);
      }
      return 0;
    case VK_DELETE:
      // In navigation the owner decides (a grid deletes the rows marked in
      // its selectors), whether or not this field takes typing.
      if (navigation) return notifyKey(key), 0;
      if (readOnly()) return 0;
      if (type == EDIT_TYPE_DATE || type == EDIT_TYPE_TIME) {
        systemHandling(WM_KEYDOWN, key, lParam);
        reformatMasked(false);
        return 0;
      }
      notifyFirst = false;
      break;
    default: break;
  }
  if (notifyFirst && notifyKey(key)) return 0;
  return systemHandling(WM_KEYDOWN, key, lParam);
}

void cEdit::stepCaret(int key) { systemHandling(WM_KEYDOWN, static_cast<WPARAM>(key), 0); }

LRESULT cEdit::keyUp(WPARAM key, LPARAM lParam) {
  const int k = static_cast<int>(key);
  if (k == VK_CONTROL) {
    controlHeld = 0;
    return 0;
  }
  if (k == VK_SHIFT || isFunctionKey(k)) return 0;
  if (controlHeld) {
    if (k == VK_INSERT) {
      controlHeld = 0;
      cNoti noti;
      noti.keyUp(hwnd, k);
    }
    return 0;
  }
  if (everyKeyNotified() || isNotifyKey(static_cast<uint16_t>(k))) return 0;
  return systemHandling(WM_KEYUP, key, lParam);
}

LRESULT cEdit::character(WPARAM code, LPARAM lParam) {
  // Taken as a signed byte: both bytes of a Korean character are negative.
  const auto c = static_cast<signed char>(code & 0xFF);
  const auto u = static_cast<uint16_t>(static_cast<unsigned char>(c));
  if ((readOnly() && c != 3) || controlHeld || everyKeyNotified() || isNotifyKey(u)) return 0;
  // Control characters; backspace is left to the data type, which a date
  // or time edit needs to step over its separators.
  if (c >= 1 && c <= 26 && c != VK_BACK) return navigation ? 0 : systemHandling(WM_CHAR, code, lParam);
  const bool digit = c >= '0' && c <= '9';
  switch (type) {
    case EDIT_TYPE_INT:
    case EDIT_TYPE_BIGINT:
    case EDIT_TYPE_REAL:
      if (digit || c == VK_BACK || c == ',' || c == '-' || c == '?' || (c == '.' && type == EDIT_TYPE_REAL))
        return systemHandling(WM_CHAR, code, lParam);
      return 0;
    case EDIT_TYPE_BOOL:
      if (c == VK_BACK) return systemHandling(WM_CHAR, code, lParam);
      toggleBool();
      return 0;
    case EDIT_TYPE_DATE:
    case EDIT_TYPE_TIME: {
      if (!digit && c != VK_BACK) return 0;
      EditRange range;
      selectedRange(range);
      if (c == VK_BACK && range.start == range.end && range.start > 0 &&
          maskSeparatorAt(mask, static_cast<size_t>(range.start - 1)))
        setPos(range.start - 1);
      LRESULT r = systemHandling(WM_CHAR, code, lParam);
      reformatMasked(c == VK_BACK);
      return r;
    }
    default: return systemHandling(WM_CHAR, code, lParam);
  }
}

LRESULT cEdit::leftButtonDown(WPARAM wParam, LPARAM lParam) {
  if (!focusable) return 0;
  const DWORD now = GetMessageTime();
  const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
  const bool second = lastPress.any && now - lastPress.time < kDoubleClickMs &&
                      std::abs(x - lastPress.x) <= kDoubleClickDistance &&
                      std::abs(y - lastPress.y) <= kDoubleClickDistance;
  lastPress = LastPress{now, x, y, true};
  if (second) {
    cNoti noti;
    if (noti.doubleClick(hwnd, x, y)) return 0;
  }
  return systemHandling(WM_LBUTTONDOWN, wParam, lParam);
}

void cEdit::reformatMasked(bool afterBackspace) {
  // A date order without a mask of its own keeps the text as typed.
  if ((type != EDIT_TYPE_DATE && type != EDIT_TYPE_TIME) || mask.empty()) return;
  const std::string before = windowText();
  if (before.empty()) return;
  EditRange range;
  selectedRange(range);
  const MaskedText poured = pourIntoMask(before, static_cast<size_t>(range.start), mask, afterBackspace);
  if (poured.refused) MessageBeep(MB_OK);
  SetWindowTextA(hwnd, poured.text.c_str());
  setPos(static_cast<int>(poured.caret));
  setModify(1);
}

void cEdit::centreLine() {
  RECT r;
  GetClientRect(hwnd, &r);
  InflateRect(&r, -1, -1);
  const LONG lineHeight = qoGetTextCy(hfont);
  if (lineHeight < r.bottom - r.top) {
    OffsetRect(&r, 0, (r.bottom - r.top - lineHeight) / 2);
    SendMessageA(hwnd, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&r));
  }
}
