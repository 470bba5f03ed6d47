// The button control: the mouse and the space bar push it, the release over
// it clicks (auto check boxes toggle, auto three-state boxes cycle, an auto
// radio button checks itself and unchecks the others of its group), and the
// parent hears BN_CLICKED through WM_COMMAND.
#include "platform/controls/button.h"

#include "platform/controls/button_state.h"
#include "platform/controls/control_common.h"
#include "platform/controls/dialog_codes.h"
#include "platform/controls/system_classes.h"

namespace qoplat::controls {
namespace {

UINT typeOf(HWND button) { return buttonType(styleOf(button)); }

// Paints at once instead of waiting for WM_PAINT, so a press or focus change shows immediately.
// `action` matters to an owner-drawn button, whose parent receives it.
void redraw(HWND button, const ButtonState& s, UINT action) {
  if (!IsWindowVisible(button)) return;
  HDC dc = GetDC(button);
  if (!dc) return;
  paintButton(button, s, dc, action);
  ReleaseDC(button, dc);
}

// The dialog code tells a dialog how to treat the button. checkInGroup also relies on the
// DLGC_RADIOBUTTON bit to recognise real radio buttons.
LRESULT buttonDialogCode(UINT type) {
  switch (type) {
    case BS_PUSHBUTTON:
    case BS_USERBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
  }
  return DLGC_BUTTON;
}

// The siblings of `button`'s WS_GROUP group, in tab order.
template <class Visit>
void forEachInGroup(HWND button, Visit visit) {
  HWND start = button;
  // Walks back to the nearest window with WS_GROUP, or to the first sibling when none has it.
  while (!(styleOf(start) & WS_GROUP)) {
    HWND previous = GetWindow(start, GW_HWNDPREV);
    if (!previous) break;
    start = previous;
  }
  for (HWND h = start; h; h = GetWindow(h, GW_HWNDNEXT)) {
    // The start normally carries WS_GROUP itself, so just a later window with the style ends the
    // group.
    if (h != start && (styleOf(h) & WS_GROUP)) break;
    visit(h);
  }
}

void checkInGroup(HWND button) {
  SendMessageA(button, BM_SETCHECK, BST_CHECKED, 0);
  forEachInGroup(button, [button](HWND other) {
    if (other == button || buttonType(styleOf(other)) != BS_AUTORADIOBUTTON) return;
    // The low style bits mean something else in other window classes and may equal
    // BS_AUTORADIOBUTTON by chance, so the sibling must also answer as a radio button.
    if (!(SendMessageA(other, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) return;
    SendMessageA(other, BM_SETCHECK, BST_UNCHECKED, 0);
  });
}

// The end of a press: the button comes up and, released over itself, acts
// and tells its parent.
void release(HWND button, ButtonState* s, bool over) {
  // Cleared before the capture goes: ReleaseCapture sends WM_CAPTURECHANGED, which treats a button
  // still held as a cancelled press.
  s->held = false;
  s->byKey = false;
  SendMessageA(button, BM_SETSTATE, FALSE, 0);
  if (over) {
    switch (typeOf(button)) {
      case BS_AUTOCHECKBOX:
        SendMessageA(button, BM_SETCHECK, s->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
        break;
      case BS_AUTO3STATE:
        // Cycles unchecked 0, checked 1, indeterminate 2, then 0 again.
        SendMessageA(button, BM_SETCHECK, (s->check + 1) % 3, 0);
        break;
      case BS_AUTORADIOBUTTON: checkInGroup(button); break;
    }
  }
  if (GetCapture() == button) ReleaseCapture();
  // Comes last, with the check mark updated and the mouse free, because the parent's handler may
  // read the state, open a dialog or destroy the button. Nothing here touches `s` afterwards.
  if (over) notifyParent(button, BN_CLICKED);
}

// Starts a press by mouse or space bar. The capture brings the mouse release here even when the
// pointer has left the button, and losing it cancels the press.
void press(HWND button, ButtonState* s, bool byKey) {
  if (!byKey && GetFocus() != button) SetFocus(button);
  s->held = true;
  s->byKey = byKey;
  SendMessageA(button, BM_SETSTATE, TRUE, 0);
  SetCapture(button);
}

LRESULT setCheck(HWND button, ButtonState* s, WPARAM value) {
  UINT type = typeOf(button);
  if (!isCheckType(type) && !isRadioType(type)) return 0;
  UINT most = (type == BS_3STATE || type == BS_AUTO3STATE) ? BST_INDETERMINATE : BST_CHECKED;
  // Clamps to what the type can show: 2 becomes 1 on a plain check box and stays 2 on a
  // three-state one.
  UINT check = value > most ? most : static_cast<UINT>(value);
  if (isRadioType(type)) {
    // The checked radio button of a group is the one Tab stops at.
    DWORD style = styleOf(button);
    DWORD wanted = check ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP);
    if (wanted != style) SetWindowLongPtrA(button, GWL_STYLE, static_cast<LONG_PTR>(wanted));
  }
  // The tab stop is settled above this test, so it is put right even when the check itself does
  // not change.
  if (check == s->check) return 0;
  s->check = check;
  redraw(button, *s, ODA_SELECT);
  return 0;
}

bool notifies(HWND button) { return styleOf(button) & BS_NOTIFY; }

// Text and font messages are answered first by the shared helper. Cases that break out of the
// switch, and messages it does not name, end in DefWindowProcA.
LRESULT buttonMessage(HWND button, ButtonState* s, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT answer;
  if (textAndFontMessage(button, s->font, message, wParam, lParam, &answer)) return answer;
  switch (message) {
    case WM_ERASEBKGND: return TRUE;  // the paint covers the button
    case WM_PAINT: return paintMessage(button, [&](HDC dc) { paintButton(button, *s, dc, ODA_DRAWENTIRE); });
    case WM_NCHITTEST:
      // A group box lets clicks through to what it frames.
      if (typeOf(button) == BS_GROUPBOX) return HTTRANSPARENT;
      break;
    case WM_GETDLGCODE: return buttonDialogCode(typeOf(button));
    case WM_ENABLE:
    case WM_SYSCOLORCHANGE: InvalidateRect(button, nullptr, TRUE); return 0;
    case WM_SETFOCUS:
      s->focused = true;
      redraw(button, *s, ODA_FOCUS);
      if (notifies(button)) notifyParent(button, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s->focused = false;
      if (s->held && GetCapture() == button) ReleaseCapture();  // the press ends without a click
      if (notifies(button)) notifyParent(button, BN_KILLFOCUS);
      // The parent may have destroyed the button while handling BN_KILLFOCUS, and its state must
      // not be read then.
      if (IsWindow(button)) redraw(button, *s, ODA_FOCUS);
      return 0;
    case WM_CAPTURECHANGED:
      // Capture lost in mid-press: the button comes up without BN_CLICKED. After a normal release
      // `held` is already false and nothing happens.
      if (s->held) {
        s->held = false;
        s->byKey = false;
        SendMessageA(button, BM_SETSTATE, FALSE, 0);
      }
      return 0;
    case WM_LBUTTONDBLCLK: {
      UINT type = typeOf(button);
      if (notifies(button) || isRadioType(type) || type == BS_OWNERDRAW || type == BS_USERBUTTON) {
        notifyParent(button, BN_DOUBLECLICKED);
        return 0;
      }
      press(button, s, false);  // a plain button takes the second click as a press
      return 0;
    }
    case WM_LBUTTONDOWN: press(button, s, false); return 0;
    case WM_MOUSEMOVE:
      // While the mouse holds the button, it looks pushed just when the pointer is over it.
      // Comparing with `pushed` avoids a repaint on every move.
      if (s->held && !s->byKey && GetCapture() == button) {
        RECT client;
        GetClientRect(button, &client);
        bool over = PtInRect(&client, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (over != s->pushed) SendMessageA(button, BM_SETSTATE, over, 0);
      }
      return 0;
    case WM_LBUTTONUP:
      // A press made with the space bar is not ended by the mouse.
      if (s->held && !s->byKey) {
        RECT client;
        GetClientRect(button, &client);
        release(button, s, PtInRect(&client, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
      }
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE) {
        // A key kept down repeats WM_KEYDOWN; the repeats must not start the press again.
        if (!s->held) press(button, s, true);
        return 0;
      }
      break;
    case WM_KEYUP:
      if (wParam == VK_SPACE) {
        if (s->held && s->byKey) release(button, s, true);
        return 0;
      }
      break;
    case BM_GETCHECK: {
      UINT type = typeOf(button);
      return (isCheckType(type) || isRadioType(type)) ? s->check : 0;
    }
    case BM_SETCHECK: return setCheck(button, s, wParam);
    case BM_GETSTATE:
      return s->check | (s->pushed ? BST_PUSHED : 0) | (s->focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
      // The one place that changes `pushed`: presses, releases and drags all come here through
      // BM_SETSTATE, and an unchanged value draws nothing.
      if ((wParam != 0) != s->pushed) {
        s->pushed = wParam != 0;
        redraw(button, *s, ODA_SELECT);
      }
      return 0;
    case BM_SETSTYLE: {
      // Replaces the type bits alone, so alignment, WS_TABSTOP and the other styles survive.
      DWORD style = (styleOf(button) & ~BS_TYPEMASK) | (static_cast<DWORD>(wParam) & BS_TYPEMASK);
      SetWindowLongPtrA(button, GWL_STYLE, static_cast<LONG_PTR>(style));
      if (LOWORD(lParam)) InvalidateRect(button, nullptr, TRUE);
      return 0;
    }
    case BM_CLICK:
      if (!IsWindowEnabled(button)) return 0;
      // The zero lParam is client point (0,0), which lies inside a non-empty button, so the
      // release counts as a click. The press can run parent code that destroys the button, hence
      // the check between the two.
      SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, 0);
      if (IsWindow(button)) SendMessageA(button, WM_LBUTTONUP, 0, 0);
      return 0;
    case BM_GETIMAGE: return s->images.get(wParam);
    case BM_SETIMAGE: {
      LRESULT old = s->images.set(wParam, lParam);
      InvalidateRect(button, nullptr, TRUE);
      return old;
    }
  }
  return DefWindowProcA(button, message, wParam, lParam);
}

}  // namespace

void registerButtonClass() {
  // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive at all. The two redraw styles repaint the
  // whole button on a resize, since its label and frame are placed from the client size.
  registerSystemClass("Button", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS,
                      objectWindowProc<StateControl<ButtonState, buttonMessage>>);
}

}  // namespace qoplat::controls
