// The scroll-bar control: a bar filling its client area that tells its
// parent WM_HSCROLL / WM_VSCROLL with its own handle in lParam. The mouse
// works it through the window system's tracking loop, as it works a
// window's own bars; with the focus, the arrows, Page Up/Down, Home and End
// scroll it, and its thumb blinks (the caret). A size box sizes the parent.
#include "platform/controls/scroll_bar_control.h"

#include "platform/controls/control_common.h"
#include "platform/controls/dialog_codes.h"
#include "platform/controls/system_classes.h"
#include "platform/gdi/frame_control.h"
#include "platform/window/scroll_bar_parts.h"

namespace qoplat::controls {
namespace {

using win::ScrollBarState;

LRESULT scrollBarMessage(HWND control, ScrollBarState* s, UINT message, WPARAM wParam, LPARAM lParam);
using ScrollBarControl = StateControl<ScrollBarState, scrollBarMessage>;

// The bar of a live control, or null.
ScrollBarState* barOf(HWND control) {
  ScrollBarControl* object = IsWindow(control) ? controlObject<ScrollBarControl>(control) : nullptr;
  return object ? &object->state : nullptr;
}

constexpr WPARAM kSizeBottomRight = 8;   // WMSZ_BOTTOMRIGHT: the edge SC_SIZE drags
constexpr WPARAM kSizeBottomLeft = 7;    // WMSZ_BOTTOMLEFT

bool isSizeBox(DWORD style) { return style & (SBS_SIZEBOX | SBS_SIZEGRIP); }
bool isVertical(HWND control) { return styleOf(control) & SBS_VERT; }

RECT clientOf(HWND control) {
  RECT r;
  GetClientRect(control, &r);
  return r;
}

// What the parent hears: the code and position, the control in lParam.
void tellParent(HWND control, int code, int pos) {
  HWND parent = GetParent(control);
  if (!parent) return;
  SendMessageA(parent, isVertical(control) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos), handleParam(control));
}

// The focused bar shows a blinking thumb.
void placeCaret(HWND control, const ScrollBarState& s) {
  if (GetFocus() != control) return;
  DestroyCaret();
  RECT thumb = win::barParts(s, clientOf(control), isVertical(control)).thumb;
  if (IsRectEmpty(&thumb)) return;
  InflateRect(&thumb, -1, -1);
  CreateCaret(control, nullptr, thumb.right - thumb.left, thumb.bottom - thumb.top);
  SetCaretPos(thumb.left, thumb.top);
  ShowCaret(control);
}

void paint(HWND control, const ScrollBarState& s, HDC dc) {
  DWORD style = styleOf(control);
  RECT client = clientOf(control);
  if (isSizeBox(style)) {
    DrawFrameControl(dc, &client, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    return;
  }
  HBRUSH track = controlColor(control, dc, WM_CTLCOLORSCROLLBAR);
  ScrollBarState shown = s;
  if (!IsWindowEnabled(control)) shown.disabled = true;
  win::drawScrollBar(dc, shown, client, isVertical(control), track);
}

void redrawNow(HWND control, const ScrollBarState& s) {
  if (!IsWindowVisible(control)) return;
  HideCaret(control);
  if (HDC dc = GetDC(control)) {
    paint(control, s, dc);
    ReleaseDC(control, dc);
  }
  ShowCaret(control);
}

// The control held by the mouse, for the tracking loop.
class ControlBar : public win::HeldBar {
 public:
  explicit ControlBar(HWND control) : control_(control) {}
  ScrollBarState* state() override { return barOf(control_); }
  RECT rect() override { return clientOf(control_); }
  POINT fromScreen(POINT screen) override {
    ScreenToClient(control_, &screen);
    return screen;
  }
  void paint() override {
    if (ScrollBarState* s = state()) redrawNow(control_, *s);
  }
  void scroll(int code, int pos) override { tellParent(control_, code, pos); }

 private:
  HWND control_;
};

// At creation the alignment styles give the bar (or box) its standard
// thickness at one side of the rectangle asked for.
void alignToStyle(HWND control, const CREATESTRUCTA& cs) {
  DWORD style = static_cast<DWORD>(cs.style);
  int x = cs.x, y = cs.y, cx = cs.cx, cy = cs.cy;
  int thickV = GetSystemMetrics(SM_CXVSCROLL), thickH = GetSystemMetrics(SM_CYHSCROLL);
  if (isSizeBox(style)) {
    if (style & SBS_SIZEBOXTOPLEFTALIGN) {
      cx = thickV;
      cy = thickH;
    } else if (style & SBS_SIZEBOXBOTTOMRIGHTALIGN) {
      x += cx - thickV;
      y += cy - thickH;
      cx = thickV;
      cy = thickH;
    }
  } else if (style & SBS_VERT) {
    if (style & SBS_LEFTALIGN) cx = thickV;
    else if (style & SBS_RIGHTALIGN) x += cx - thickV, cx = thickV;
  } else {
    if (style & SBS_TOPALIGN) cy = thickH;
    else if (style & SBS_BOTTOMALIGN) y += cy - thickH, cy = thickH;
  }
  if (x != cs.x || y != cs.y || cx != cs.cx || cy != cs.cy)
    SetWindowPos(control, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

// What a bar shows: its parts as laid out and the states they are drawn in.
struct BarLook {
  win::BarParts parts;
  bool disabled;
  UINT disabledArrows;
  int pressed;
};

BarLook lookOf(HWND control, const ScrollBarState& s) {
  return BarLook{win::barParts(s, clientOf(control), isVertical(control)), s.disabled, s.disabledArrows, s.pressed};
}

bool sameLook(const BarLook& a, const BarLook& b) {
  return EqualRect(&a.parts.first, &b.parts.first) && EqualRect(&a.parts.last, &b.parts.last) &&
         EqualRect(&a.parts.thumb, &b.parts.thumb) && EqualRect(&a.parts.track, &b.parts.track) &&
         a.disabled == b.disabled && a.disabledArrows == b.disabledArrows && a.pressed == b.pressed;
}

LRESULT setInfo(HWND control, ScrollBarState* s, const SCROLLINFO* info, bool redraw) {
  if (!info) return 0;
  // Drawn again only when what it shows changes: over a long range most
  // steps of the position move the thumb by less than a pixel.
  const BarLook before = lookOf(control, *s);
  bool needed = win::applyScrollInfo(*s, *info);
  // A control stays shown: without room to scroll it is disabled when asked,
  // and a new range with room enables it again.
  if (info->fMask & (SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL)) {
    if (!needed && (info->fMask & SIF_DISABLENOSCROLL)) s->disabled = true;
    else if (needed && info->fMask != SIF_PAGE) s->disabled = false, s->disabledArrows = 0;
  }
  if (redraw && !sameLook(before, lookOf(control, *s))) redrawNow(control, *s);
  // Enabled or disabled by its new range without a redraw, the bar is drawn
  // when the queue is idle: the caller's EnableScrollBar that follows finds
  // nothing to change and would draw nothing.
  else if (!redraw && before.disabled != s->disabled) InvalidateRect(control, nullptr, FALSE);
  placeCaret(control, *s);
  return s->pos;
}

LRESULT setPos(HWND control, ScrollBarState* s, int pos, bool redraw) {
  int old = s->pos;
  SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, pos, 0};
  setInfo(control, s, &si, redraw);
  return old;
}

LRESULT setRange(HWND control, ScrollBarState* s, int min, int max, bool redraw) {
  int old = s->pos;
  SCROLLINFO si{sizeof si, SIF_RANGE, min, max, 0, 0, 0};
  setInfo(control, s, &si, redraw);
  return s->pos != old ? old : 0;
}

LRESULT enableArrows(HWND control, ScrollBarState* s, UINT arrows) {
  bool both = (arrows & ESB_DISABLE_BOTH) == ESB_DISABLE_BOTH;
  UINT partial = both ? 0 : (arrows & ESB_DISABLE_BOTH);
  if (s->disabled == both && s->disabledArrows == partial) return FALSE;
  s->disabled = both;
  s->disabledArrows = partial;
  redrawNow(control, *s);
  return TRUE;
}

// The keys of a focused bar and the SB_ codes they send.
int keyCode(WPARAM key) {
  switch (key) {
    case VK_UP:
    case VK_LEFT: return SB_LINEUP;
    case VK_DOWN:
    case VK_RIGHT: return SB_LINEDOWN;
    case VK_PRIOR: return SB_PAGEUP;
    case VK_NEXT: return SB_PAGEDOWN;
    case VK_HOME: return SB_TOP;
    case VK_END: return SB_BOTTOM;
  }
  return -1;
}

void pressed(HWND control, ScrollBarState* s, LPARAM lParam) {
  DWORD style = styleOf(control);
  POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ClientToScreen(control, &screen);
  if (isSizeBox(style)) {
    HWND parent = GetParent(control);
    if (parent)
      SendMessageA(parent, WM_SYSCOMMAND, SC_SIZE | ((style & SBS_SIZEBOXTOPLEFTALIGN) ? kSizeBottomLeft : kSizeBottomRight),
                   MAKELPARAM(screen.x, screen.y));
    return;
  }
  if ((style & WS_TABSTOP) && GetFocus() != control) SetFocus(control);
  if (!IsWindow(control) || s->disabled) return;
  ControlBar bar(control);
  HideCaret(control);
  win::trackBar(control, style & SBS_VERT, bar, screen);
  if (IsWindow(control)) {
    ShowCaret(control);
    if (ScrollBarState* now = barOf(control)) placeCaret(control, *now);
  }
}

LRESULT scrollBarMessage(HWND control, ScrollBarState* s, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: alignToStyle(control, *reinterpret_cast<const CREATESTRUCTA*>(lParam)); return 0;
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: return paintMessage(control, [&](HDC dc) { paint(control, *s, dc); });
    case WM_SETCURSOR:
      if (isSizeBox(styleOf(control)) && LOWORD(lParam) == HTCLIENT) {
        SetCursor(LoadCursorA(nullptr, (styleOf(control) & SBS_SIZEBOXTOPLEFTALIGN) ? IDC_SIZENESW : IDC_SIZENWSE));
        return TRUE;
      }
      break;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_ENABLE: InvalidateRect(control, nullptr, FALSE); return 0;
    case WM_SIZE: InvalidateRect(control, nullptr, FALSE); placeCaret(control, *s); return 0;
    case WM_SETFOCUS: placeCaret(control, *s); return 0;
    case WM_KILLFOCUS: DestroyCaret(); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: pressed(control, s, lParam); return 0;
    case WM_KEYDOWN: {
      int code = keyCode(wParam);
      if (code < 0 || s->disabled || isSizeBox(styleOf(control))) break;
      tellParent(control, code, 0);
      return 0;
    }
    case WM_KEYUP:
      if (keyCode(wParam) < 0 || s->disabled || isSizeBox(styleOf(control))) break;
      tellParent(control, SB_ENDSCROLL, 0);
      return 0;
    case SBM_SETPOS: return setPos(control, s, static_cast<int>(wParam), lParam != 0);
    case SBM_GETPOS: return s->pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW:
      return setRange(control, s, static_cast<int>(wParam), static_cast<int>(lParam), message == SBM_SETRANGEREDRAW);
    case SBM_GETRANGE:
      if (int* min = reinterpret_cast<int*>(wParam)) *min = s->min;
      if (int* max = reinterpret_cast<int*>(lParam)) *max = s->max;
      return 0;
    case SBM_ENABLE_ARROWS: return enableArrows(control, s, static_cast<UINT>(wParam));
    case SBM_SETSCROLLINFO: return setInfo(control, s, reinterpret_cast<const SCROLLINFO*>(lParam), wParam != 0);
    case SBM_GETSCROLLINFO: {
      auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
      if (!info) return FALSE;
      win::readScrollInfo(*s, *info);
      return TRUE;
    }
  }
  return DefWindowProcA(control, message, wParam, lParam);
}

}  // namespace

void registerScrollBarClass() {
  registerSystemClass("ScrollBar", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS, objectWindowProc<ScrollBarControl>);
}

}  // namespace qoplat::controls
