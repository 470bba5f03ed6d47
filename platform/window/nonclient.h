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
// The SB_ code a click at the screen point sends, or -1 (a disabled bar).
int scrollBarPart(Window* w, bool vertical, POINT screen);

}  // namespace qoplat::win
