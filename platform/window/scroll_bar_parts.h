// A scroll bar wherever it sits (a window's own bar in its frame, or the
// scroll-bar control filling its client area): its state, the parts laid in
// its rectangle, drawing, hit testing and following the mouse that holds it.
#pragma once

#include "platform/window/scroll_bars.h"
#include "platform/wintypes.h"

namespace qoplat::win {

struct ScrollBarState {
  int min = 0;
  int max = 100;
  UINT page = 0;
  int pos = 0;
  bool shown = false;
  bool disabled = false;  // both arrows and the track
  UINT disabledArrows = 0;  // ESB_DISABLE_LTUP / ESB_DISABLE_RTDN of a control
  // While the mouse works the bar: the part held down (an SB_ code, drawn
  // pushed while the mouse is over it), and the thumb being dragged.
  int pressed = -1;
  bool tracking = false;
  int trackPos = 0;
};

// SetScrollInfo on a bar: takes what the mask names, keeps the page within
// the range and the position within what the page leaves; answers whether
// the range needs the bar (it holds more than a page).
bool applyScrollInfo(ScrollBarState& s, const SCROLLINFO& info);
// GetScrollInfo: fills what the mask names.
void readScrollInfo(const ScrollBarState& s, SCROLLINFO& info);

// The parts of a scroll bar laid in its rectangle: the arrows, the track
// between them and the thumb in it (empty when the bar cannot scroll). A
// thumb being dragged sits at its tracking position.
struct BarParts {
  RECT first{}, last{}, thumb{}, track{};
};
BarParts barParts(const ScrollBarState& s, const RECT& r, bool vertical);
// The position whose thumb starts `offset` pixels into the track.
int thumbValue(const ScrollBarState& s, const BarParts& parts, bool vertical, int offset);
// The SB_ code a click at `p` (coordinates of the bar's rectangle) sends, or
// -1 (a disabled bar, or outside); SB_THUMBPOSITION stands for the thumb.
int barPartAt(const ScrollBarState& s, const RECT& r, bool vertical, POINT p);
// Draws the whole bar; the track with `track` (null: the scroll-bar colour).
void drawScrollBar(HDC dc, const ScrollBarState& s, const RECT& r, bool vertical, HBRUSH track = HBRUSH());

// A bar held by the mouse, told apart from where it sits.
class HeldBar {
 public:
  virtual ~HeldBar() = default;
  // Null once the bar is gone (its window destroyed).
  virtual ScrollBarState* state() = 0;
  // The bar's rectangle, in the coordinates fromScreen gives.
  virtual RECT rect() = 0;
  virtual POINT fromScreen(POINT screen) = 0;
  // Draws the bar now.
  virtual void paint() = 0;
  // Tells the bar's owner: WM_HSCROLL / WM_VSCROLL with the code and position.
  virtual void scroll(int code, int pos) = 0;
};
// Follows the mouse pressed on the bar at `screen` until the button is
// released (scroll_track.cpp): arrows and the track repeat their step, the
// thumb is dragged. `window` takes the capture and the repeat timer.
void trackBar(HWND window, bool vertical, HeldBar& bar, POINT screen);

}  // namespace qoplat::win
