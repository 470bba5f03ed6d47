// The non-client area: frame, caption, menu bar and scroll bars laid out by
// style, as rectangles in window coordinates (origin at the window's corner).
#pragma once

#include "platform/window/window_state.h"

namespace qoplat::win {

struct NcLayout {
  int frame = 0;       // outer frame thickness on each side
  bool thickFrame = false;
  RECT caption{};      // empty when there is none
  RECT menuBar{};
  RECT vscroll{};
  RECT hscroll{};
  RECT client{};
};

NcLayout ncLayout(DWORD style, DWORD exStyle, bool hasMenu, int width, int height);
NcLayout ncLayout(Window* w);
bool hasMenuBar(Window* w);

// Default WM_NCHITTEST answer for a screen point.
LRESULT ncHitTest(Window* w, POINT screen);
// Default WM_NCPAINT: frame, caption, menu bar, scroll bars.
void ncPaint(Window* w);

// The window's bar, in window coordinates, and its state.
RECT scrollBarRect(Window* w, bool vertical);
ScrollBarState& scrollBarState(Window* w, bool vertical);
// Draws one of the window's scroll bars now.
void paintScrollBar(Window* w, bool vertical);
// Follows the mouse holding a window scroll bar (WM_SYSCOMMAND SC_VSCROLL /
// SC_HSCROLL) until the button is released (scroll_track.cpp).
void trackScrollBar(HWND window, bool vertical, POINT screen);

}  // namespace qoplat::win
