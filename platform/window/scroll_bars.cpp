// Exercised by tests/platform/scroll_bar_control_test.cpp.
#include "platform/window/scroll_bars.h"

#include <algorithm>

#include "platform/window/window_state.h"

namespace qoplat::win {
namespace {

// SB_CTL and SB_BOTH give null, which callers turn into a failure result, as neither names a
// single bar of the frame.
ScrollBarState* barOf(Window* w, int bar) {
  if (bar == SB_HORZ) return &w->hbar;
  if (bar == SB_VERT) return &w->vbar;
  return nullptr;
}

// Any value other than SB_HORZ or SB_VERT yields both bits, which lets ShowScrollBar pass SB_BOTH
// straight through.
DWORD styleOf(int bar) {
  return bar == SB_HORZ ? WS_HSCROLL : bar == SB_VERT ? WS_VSCROLL : (WS_HSCROLL | WS_VSCROLL);
}

void setShown(HWND window, int bar, bool show) {
  Window* w = find(window);
  if (!w) return;
  DWORD bits = styleOf(bar);
  DWORD style = show ? (w->style | bits) : (w->style & ~bits);
  // Leaves early when nothing changes, so repeated updates don't force the frame to be worked out
  // again.
  if (style == w->style) return;
  w->style = style;
  // A style bit alone does not alter the client area; SWP_FRAMECHANGED has it recalculated to make
  // or reclaim room for the bar, with size, place and order kept.
  SetWindowPos(window, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

}  // namespace
}  // namespace qoplat::win

using namespace qoplat::win;

extern "C" {

int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw) {
  if (!info) return 0;
  if (bar == SB_CTL) return static_cast<int>(SendMessageA(window, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
  Window* w = findOrFail(window);
  ScrollBarState* s = w ? barOf(w, bar) : nullptr;
  if (!s) return 0;
  bool needed = applyScrollInfo(*s, *info);
  // With this flag a bar that isn't needed stays visible but disabled, so the client area doesn't
  // change size as content comes and goes.
  if (info->fMask & SIF_DISABLENOSCROLL) {
    s->disabled = !needed;
    if (!(w->style & styleOf(bar))) setShown(window, bar, true);
  } else if (info->fMask & (SIF_RANGE | SIF_PAGE)) {
    // Reached only for a new range or page; a call that sets just the position never shows or
    // hides the bar.
    setShown(window, bar, needed);
  }
  // Looked up again because setShown may go through SetWindowPos, whose messages run window code
  // that can destroy the window.
  if ((w = find(window)) && redraw) w->frameNeeded = true;
  // This is the position after fitting, not the one asked for: 95 on 0 to 100 with a page of 10
  // returns 91.
  return s->pos;
}

BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info) {
  if (!info) return FALSE;
  if (bar == SB_CTL) return static_cast<BOOL>(SendMessageA(window, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
  Window* w = findOrFail(window);
  ScrollBarState* s = w ? barOf(w, bar) : nullptr;
  if (!s) return FALSE;
  readScrollInfo(*s, *info);
  return TRUE;
}

int SetScrollPos(HWND window, int bar, int pos, BOOL redraw) {
  if (bar == SB_CTL) return static_cast<int>(SendMessageA(window, SBM_SETPOS, pos, redraw));
  // Read before the update, since the result is the previous position while SetScrollInfo returns
  // the new one.
  int old = GetScrollPos(window, bar);
  SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, pos, 0};
  SetScrollInfo(window, bar, &si, redraw);
  return old;
}

int GetScrollPos(HWND window, int bar) {
  if (bar == SB_CTL) return static_cast<int>(SendMessageA(window, SBM_GETPOS, 0, 0));
  SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, 0, 0};
  // Zero is returned on failure as well, so it can't be told from a real position of 0.
  return GetScrollInfo(window, bar, &si) ? si.nPos : 0;
}

BOOL SetScrollRange(HWND window, int bar, int min, int max, BOOL redraw) {
  if (bar == SB_CTL) return static_cast<BOOL>(SendMessageA(window, redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, min, max));
  // The page isn't in the mask, so the stored one is kept unless the new range is smaller. A range
  // of 0 to 0 needs no bar and hides it.
  SCROLLINFO si{sizeof si, SIF_RANGE, min, max, 0, 0, 0};
  SetScrollInfo(window, bar, &si, redraw);
  return TRUE;
}

BOOL GetScrollRange(HWND window, int bar, int* min, int* max) {
  if (bar == SB_CTL) {
    // SBM_GETRANGE answers nothing; the call succeeds for a real control.
    if (!findOrFail(window)) return FALSE;
    SendMessageA(window, SBM_GETRANGE, reinterpret_cast<WPARAM>(min), reinterpret_cast<LPARAM>(max));
    return TRUE;
  }
  SCROLLINFO si{sizeof si, SIF_RANGE, 0, 0, 0, 0, 0};
  if (!GetScrollInfo(window, bar, &si)) return FALSE;
  // Either pointer may be null when the caller wants only one end.
  if (min) *min = si.nMin;
  if (max) *max = si.nMax;
  return TRUE;
}

BOOL ShowScrollBar(HWND window, int bar, BOOL show) {
  // ShowWindow returns whether the window was visible before, not success, so the comma drops its
  // result.
  if (bar == SB_CTL) return ShowWindow(window, show ? SW_SHOW : SW_HIDE), TRUE;
  if (!findOrFail(window)) return FALSE;
  setShown(window, bar, show);
  return TRUE;
}

BOOL EnableScrollBar(HWND window, UINT bar, UINT arrows) {
  if (bar == SB_CTL) return static_cast<BOOL>(SendMessageA(window, SBM_ENABLE_ARROWS, arrows, 0));
  Window* w = findOrFail(window);
  if (!w) return FALSE;
  bool disable = arrows == ESB_DISABLE_BOTH;
  // Tests each bar itself rather than using barOf, because SB_BOTH has to reach the two states in
  // one call.
  if (bar == SB_HORZ || bar == SB_BOTH) w->hbar.disabled = disable;
  if (bar == SB_VERT || bar == SB_BOTH) w->vbar.disabled = disable;
  w->frameNeeded = true;
  return TRUE;
}
}
