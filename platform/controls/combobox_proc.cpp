// The "combobox" window class (and "ComboLBox", its list): the object lives
// in the window's first extra bytes; the CB_ messages that have list-box
// twins go to the list, the rest are the combo's own.
// Exercised by tests/platform/combobox_test.cpp.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/controls/combo_box.h"
#include "platform/controls/control_common.h"
#include "platform/controls/edit.h"
#include "platform/controls/system_classes.h"
#include "platform/window/paint.h"

namespace qoplat::controls {
namespace {

// The CB_ messages that are LB_ messages to the list.
UINT listTwin(UINT msg) {
  // Wherever a twin exists, wParam and lParam go to the list as they came, so the two messages
  // must take the same parameters. 0 means there is none and lets message() go on to its own
  // switch.
  switch (msg) {
    case CB_ADDSTRING: return LB_ADDSTRING;
    case CB_DELETESTRING: return LB_DELETESTRING;
    case CB_GETCOUNT: return LB_GETCOUNT;
    case CB_GETCURSEL: return LB_GETCURSEL;
    case CB_GETLBTEXT: return LB_GETTEXT;
    case CB_GETLBTEXTLEN: return LB_GETTEXTLEN;
    case CB_INSERTSTRING: return LB_INSERTSTRING;
    case CB_RESETCONTENT: return LB_RESETCONTENT;
    case CB_FINDSTRING: return LB_FINDSTRING;
    case CB_FINDSTRINGEXACT: return LB_FINDSTRINGEXACT;
    case CB_SELECTSTRING: return LB_SELECTSTRING;
    case CB_SETCURSEL: return LB_SETCURSEL;
    case CB_GETITEMDATA: return LB_GETITEMDATA;
    case CB_SETITEMDATA: return LB_SETITEMDATA;
    case CB_GETTOPINDEX: return LB_GETTOPINDEX;
    case CB_SETTOPINDEX: return LB_SETTOPINDEX;
    case CB_GETHORIZONTALEXTENT: return LB_GETHORIZONTALEXTENT;
    case CB_SETHORIZONTALEXTENT: return LB_SETHORIZONTALEXTENT;
    case CB_INITSTORAGE: return LB_INITSTORAGE;
  }
  return 0;
}

// The ones after which the field shows another item (or none).
bool changesShownItem(UINT msg) {
  // CB_ADDSTRING and CB_INSERTSTRING are not among them, so adding items leaves chosen as it was.
  return msg == CB_SETCURSEL || msg == CB_SELECTSTRING || msg == CB_RESETCONTENT || msg == CB_DELETESTRING;
}

}  // namespace

ComboBox::ComboBox(HWND window, const CREATESTRUCTA& cs) : hwnd(window), style(static_cast<DWORD>(cs.style)) {
  // When both owner-draw styles are given, the variable one wins, so listStyleFor() never passes
  // both to the list.
  if (style & CBS_OWNERDRAWVARIABLE) style &= ~CBS_OWNERDRAWFIXED;
  // A combo that draws its own items needs their text, so the list is always made to keep strings
  // unless the owner draws.
  if (!ownerDraw()) style |= CBS_HASSTRINGS;
  // The scroll bars asked for are the list's; the combo shows none itself.
  SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(cs.style & ~(WS_VSCROLL | WS_HSCROLL)));
}

// IsWindow comes first so that the handle of a destroyed window gives null instead of a read of
// its extra bytes. Callers use this after sending messages, since a handler may have destroyed the
// combo.
ComboBox* ComboBox::of(HWND window) { return IsWindow(window) ? controlObject<ComboBox>(window) : nullptr; }

LRESULT ComboBox::message(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (UINT twin = listTwin(msg)) {
    // The list holds the items and answers for them; the combo keeps only chosen, which is read
    // back afterwards.
    LRESULT result = toList(twin, wParam, lParam);
    if (changesShownItem(msg) && ComboBox::of(hwnd)) {
      chosen = listSelection();
      // CB_DELETESTRING is left out: the edit keeps its text even when the item it came from is
      // gone.
      if (msg == CB_RESETCONTENT || msg == CB_SETCURSEL || msg == CB_SELECTSTRING) showChoiceInEdit();
      InvalidateRect(hwnd, nullptr, FALSE);
    }
    return result;
  }
  switch (msg) {
    // -1 makes CreateWindowEx destroy the window and return null, so a combo without its list or
    // edit never reaches the caller.
    case WM_CREATE: return create(*reinterpret_cast<CREATESTRUCTA*>(lParam)) ? 0 : -1;
    case WM_DESTROY:
      if (dropsDown() && list) DestroyWindow(list);  // a pop-up: not one of the combo's children
      list = nullptr;
      return 0;
    case WM_WINDOWPOSCHANGING: {
      // A drop-down combo is as high as its field; a height given is the
      // height with the list open.
      auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
      // Skipped while layout() does the sizing, or the closed height would be recorded as the
      // height of the open list.
      if (dropsDown() && pos && !(pos->flags & SWP_NOSIZE) && !sizing) {
        droppedHeight = pos->cy;
        RECT w{}, c{};
        GetWindowRect(hwnd, &w);
        GetClientRect(hwnd, &c);
        // The closed height is a client height, so the frame's share is added. A request for 120
        // with a closed height of 21 and no frame stores 120 and leaves the window 21 high.
        pos->cy = closedHeight() + (w.bottom - w.top - c.bottom);
      }
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    case WM_SIZE: layout(); return 0;
    case WM_SETFONT:
      font = HFONT(static_cast<uint32_t>(wParam));
      if (edit) SendMessageA(edit, WM_SETFONT, wParam, FALSE);
      toList(WM_SETFONT, wParam, FALSE);
      // A height measured by the owner survives a change of font; otherwise the new font decides,
      // replacing one set through CB_SETITEMHEIGHT.
      if (!ownerDraw()) fieldHeight = fieldItemHeight();
      layout();
      return 0;
    case WM_GETFONT: return static_cast<LRESULT>(font.id);
    case WM_ERASEBKGND: return 1;  // painting fills the field
    case WM_PAINT: {
      PaintScope painting(hwnd);
      HDC dc = painting.dc();
      paint(dc);
      return 0;
    }
    case WM_ENABLE:
      if (edit) EnableWindow(edit, wParam != 0);
      // The list is a window of its own and, as a pop-up, would not follow the combo's state by
      // itself.
      EnableWindow(list, wParam != 0);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_SETFOCUS:
      // The edit takes the focus in the combo's place. CBN_SETFOCUS is then sent from
      // editNotified() on EN_SETFOCUS, so sending it here too would report it twice.
      if (edit) {
        SetFocus(edit);
        return 0;
      }
      focused = true;
      InvalidateRect(hwnd, nullptr, FALSE);
      notify(CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      // The combo also loses the focus when it hands it to its own edit, which must not close the
      // list or send CBN_KILLFOCUS. EN_KILLFOCUS does both when the edit is left.
      if (edit) return 0;
      closeList(Close::Cancel);
      if (!ComboBox::of(hwnd)) return 0;
      focused = false;
      InvalidateRect(hwnd, nullptr, FALSE);
      notify(CBN_KILLFOCUS);
      return 0;
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
      auto* m = reinterpret_cast<const MSG*>(lParam);
      // In a dialog, Enter and Escape would press the default button or cancel. They are claimed
      // only while the list is open, so that they close it first; otherwise the dialog keeps them.
      if (dropped && m && m->message == WM_KEYDOWN && (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE))
        code |= DLGC_WANTMESSAGE;
      return code;
    }
    case WM_KEYDOWN:
      if (keyDown(static_cast<int>(wParam), false)) return 0;
      break;
    case WM_SYSKEYDOWN:
      // Bit 29 is set while Alt is down. Alt+F4 is refused by keyDown(), whose Alt branch takes
      // only Up and Down, and so still reaches DefWindowProc.
      if (keyDown(static_cast<int>(wParam), (lParam & (1 << 29)) != 0)) return 0;
      break;
    case WM_CHAR:
      // Typed characters go to the list, which holds the items to search; with an edit, typing
      // goes there instead.
      if (kind() == CBS_DROPDOWNLIST) toList(WM_CHAR, wParam, lParam);
      return 0;
    case WM_CANCELMODE: closeList(Close::Cancel); return 0;
    case WM_MOUSEWHEEL:
      // Open, the wheel scrolls the list; closed, it steps the selection.
      if (dropped) return toList(msg, wParam, lParam);
      // The high word is signed: one notch down arrives as 0xFF88, which is -120 as a short, and
      // steps down. Read unsigned it would be 65416 and step up.
      keyDown(static_cast<short>(HIWORD(wParam)) > 0 ? VK_UP : VK_DOWN, false);
      return 0;
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so the second of two quick presses arrives as a double click; it
    // has to act as a press too.
    case WM_LBUTTONDBLCLK: buttonDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_COMMAND: {
      HWND from = windowParam(lParam);
      // Must be signed, because LBN_ERRSPACE is -2 and arrives as 0xFFFE.
      int code = static_cast<short>(HIWORD(wParam));
      if (from == list) {
        if (code == LBN_SELCHANGE) choose();
        else if (code == LBN_DBLCLK && !dropsDown()) notify(CBN_DBLCLK);
        else if (code == LBN_ERRSPACE) notify(CBN_ERRSPACE);
      } else if (edit && from == edit) {
        editNotified(code);
      }
      return 0;
    }
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      return static_cast<LRESULT>(controlColor(hwnd, HDC(static_cast<uint32_t>(wParam)), msg).id);
    case WM_SETTEXT: {
      if (edit) return SendMessageA(edit, WM_SETTEXT, wParam, lParam);
      // A field that cannot be edited shows only items: the text selects one.
      int found = static_cast<int>(toList(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam));
      if (found < 0) return CB_ERR;
      toList(LB_SETCURSEL, static_cast<WPARAM>(found));
      chosen = found;
      InvalidateRect(hwnd, nullptr, FALSE);
      return TRUE;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
      if (edit) return SendMessageA(edit, msg, wParam, lParam);
      int at = shown();
      LRESULT length = at >= 0 ? toList(LB_GETTEXTLEN, static_cast<WPARAM>(at)) : 0;
      // LB_GETTEXTLEN can answer with a negative error, which must not come out as a length.
      if (msg == WM_GETTEXTLENGTH) return std::max<LRESULT>(length, 0);
      char* out = reinterpret_cast<char*>(lParam);
      if (!out || wParam == 0) return 0;
      std::string text(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
      if (at >= 0) toList(LB_GETTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text.data()));
      // wParam counts the terminating zero, so at most wParam - 1 bytes of text fit.
      size_t n = std::min<size_t>(std::strlen(text.c_str()), wParam - 1);
      // Never half a double-byte character.
      size_t whole = 0;
      // A byte of 0x80 or more counts as the first of a pair. For one plain letter and two pairs
      // (5 bytes) with wParam 5, n is 4: whole goes 1, then 3, and the next pair would end at 5,
      // so 3 bytes are copied.
      while (whole < n) {
        size_t step = static_cast<unsigned char>(text[whole]) >= 0x80 ? 2 : 1;
        if (whole + step > n) break;
        whole += step;
      }
      std::memcpy(out, text.data(), whole);
      out[whole] = 0;
      return static_cast<LRESULT>(whole);
    }

    case CB_SHOWDROPDOWN:
      if (wParam) showList();
      else closeList(Close::Program);
      return TRUE;
    case CB_GETDROPPEDSTATE: return dropped ? TRUE : FALSE;
    // In screen coordinates, from the top of the field to the bottom of the open list;
    // droppedHeight already includes the field.
    case CB_GETDROPPEDCONTROLRECT: {
      auto* out = reinterpret_cast<RECT*>(lParam);
      if (!out) return CB_ERR;
      RECT w{};
      GetWindowRect(hwnd, &w);
      *out = RECT{w.left, w.top, w.left + std::max<int>(w.right - w.left, droppedWidth),
                  w.top + std::max<int>(droppedHeight, w.bottom - w.top)};
      return TRUE;
    }
    case CB_SETDROPPEDWIDTH: {
      int width = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (width < 0) return CB_ERR;
      // Kept as asked even when narrower than the window. The fall-through then answers with the
      // width in effect: 50 on a window 100 wide gives 100, and 0 simply follows the window.
      droppedWidth = width;
      [[fallthrough]];
    }
    case CB_GETDROPPEDWIDTH: {
      RECT w{};
      GetWindowRect(hwnd, &w);
      return std::max<int>(droppedWidth, w.right - w.left);
    }
    case CB_SETEXTENDEDUI:
      // Read by keyDown(), where a plain Down then opens a closed list instead of moving the
      // selection.
      extendedUi = wParam != 0;
      return CB_OKAY;
    case CB_GETEXTENDEDUI: return extendedUi ? TRUE : FALSE;
    case CB_SETITEMHEIGHT: {
      int height = static_cast<int>(lParam);
      if (height < 1 || height > 255) return CB_ERR;
      // Item -1 means the field, any other the list's items. The cast to int accepts -1 whether it
      // was widened to 64 bits or came as 0xFFFFFFFF.
      if (static_cast<int>(static_cast<INT_PTR>(wParam)) != -1) return toList(LB_SETITEMHEIGHT, wParam, lParam);
      fieldHeight = height;
      // The window's own height and the edit's place follow from the field height, so both are
      // redone at once.
      layout();
      return CB_OKAY;
    }
    case CB_GETITEMHEIGHT:
      if (static_cast<int>(static_cast<INT_PTR>(wParam)) == -1) return fieldHeight;
      return toList(LB_GETITEMHEIGHT, wParam, lParam);
    case CB_LIMITTEXT:
      if (edit) SendMessageA(edit, EM_LIMITTEXT, wParam, 0);
      return TRUE;
    case CB_GETEDITSEL:
      if (!edit) return CB_ERR;
      return SendMessageA(edit, EM_GETSEL, wParam, lParam);
    case CB_SETEDITSEL:
      if (!edit) return CB_ERR;
      // Both ends are signed 16-bit halves of lParam. 0xFFFF0000 gives start 0 and end -1, which
      // selects all the text; without the sign the end would be 65535.
      SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(static_cast<short>(LOWORD(lParam))),
                   static_cast<LPARAM>(static_cast<short>(HIWORD(lParam))));
      return TRUE;
    case CB_DIR: return CB_ERR;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK comboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return objectWindowProc<ComboBox>(hwnd, msg, wParam, lParam);
}

void registerComboBoxClasses() {
  // The redraw styles repaint the whole combo on a change of size, since its frame and button
  // follow the width. CS_SAVEBITS on the list lets the system restore what the pop-up covered.
  registerSystemClass("combobox", CS_DBLCLKS | CS_VREDRAW | CS_HREDRAW, comboBoxProc);
  registerSystemClass("ComboLBox", CS_DBLCLKS | CS_SAVEBITS, comboListProc);
}

}  // namespace qoplat::controls
