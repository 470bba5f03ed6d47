// A window scroll bar held by the mouse: arrows and the track repeat their
// step while held (a first delay, then a shorter repeat), the thumb follows
// the mouse with SB_THUMBTRACK and lands with SB_THUMBPOSITION, and the
// release ends with SB_ENDSCROLL.
#include <algorithm>

#include "platform/window/message_queue.h"
#include "platform/window/nonclient.h"
#include "platform/window/scroll_bars.h"

namespace qoplat::win {
namespace {

constexpr UINT_PTR kRepeatTimer = 0xFFFA;
constexpr UINT kFirstDelay = 200;
constexpr UINT kRepeatDelay = 50;

struct Track {
  HWND window;
  bool vertical = false;
  int part = -1;        // the SB_ code held; SB_THUMBTRACK for the thumb
  int grab = 0;         // thumb: the mouse's distance from the thumb's leading edge
  int startOffset = 0;  // thumb: where it started in the track
  int lastOffset = -1;
};

int along(POINT p, bool vertical) { return vertical ? p.y : p.x; }
int along(const RECT& r, bool vertical) { return vertical ? r.top : r.left; }

POINT inWindow(Window* w, POINT screen) {
  POINT o = windowOriginOnScreen(w);
  return POINT{screen.x - o.x, screen.y - o.y};
}

// Still dragging the thumb: the mouse stays within a band around the bar (far
// to either side, the thumb goes back to where it started).
bool nearBar(RECT r, POINT p, bool vertical) {
  int thickness = vertical ? r.right - r.left : r.bottom - r.top;
  int across = thickness * 8, lengthwise = thickness * 2;
  if (vertical) InflateRect(&r, across, lengthwise);
  else InflateRect(&r, lengthwise, across);
  return PtInRect(&r, p);
}

void sendScroll(const Track& t, int code, int pos = 0) {
  SendMessageA(t.window, t.vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos), 0);
}

// One event of the held bar: the press itself, a mouse move, the repeat timer
// or the release.
void handle(Track& t, UINT message, POINT screen) {
  Window* w = find(t.window);
  if (!w) return;
  ScrollBarState& s = scrollBarState(w, t.vertical);
  RECT bar = scrollBarRect(w, t.vertical);
  BarParts parts = barParts(s, bar, t.vertical);
  POINT p = inWindow(w, screen);
  if (t.part == SB_THUMBTRACK) {
    if (message == WM_LBUTTONUP) {
      if (s.tracking) sendScroll(t, SB_THUMBPOSITION, s.trackPos);
      return;
    }
    if (message != WM_MOUSEMOVE && message != WM_LBUTTONDOWN) return;
    int offset = nearBar(bar, p, t.vertical) ? along(p, t.vertical) - t.grab - along(parts.track, t.vertical)
                                             : t.startOffset;
    int room = (t.vertical ? parts.track.bottom - parts.track.top : parts.track.right - parts.track.left) -
               (t.vertical ? parts.thumb.bottom - parts.thumb.top : parts.thumb.right - parts.thumb.left);
    offset = std::clamp(offset, 0, std::max(room, 0));
    if (message == WM_MOUSEMOVE && offset == t.lastOffset) return;
    t.lastOffset = offset;
    s.trackPos = thumbValue(s, parts, t.vertical, offset);
    s.tracking = true;
    paintScrollBar(w, t.vertical);
    if (message == WM_MOUSEMOVE) sendScroll(t, SB_THUMBTRACK, s.trackPos);
    return;
  }
  // Arrows and the track: the step repeats while the mouse stays on the
  // part held (paging stops once the thumb reaches the mouse).
  bool over = scrollBarPart(w, t.vertical, screen) == t.part;
  if (message == WM_LBUTTONUP) over = false;
  if (s.pressed != (over ? t.part : -1)) {
    s.pressed = over ? t.part : -1;
    paintScrollBar(w, t.vertical);
  }
  if (!over) {
    killSystemTimer(t.window, kRepeatTimer);
    return;
  }
  if (message == WM_LBUTTONDOWN || message == WM_SYSTIMER) sendScroll(t, t.part);
  if (find(t.window)) setSystemTimer(t.window, kRepeatTimer, message == WM_LBUTTONDOWN ? kFirstDelay : kRepeatDelay);
  if ((w = find(t.window))) paintScrollBar(w, t.vertical);
}

void endTracking(Track& t) {
  killSystemTimer(t.window, kRepeatTimer);
  Window* w = find(t.window);
  if (!w) return;
  ScrollBarState& s = scrollBarState(w, t.vertical);
  s.pressed = -1;
  s.tracking = false;
  paintScrollBar(w, t.vertical);
}

}  // namespace

void trackScrollBar(HWND window, bool vertical, POINT screen) {
  Window* w = find(window);
  if (!w) return;
  int part = scrollBarPart(w, vertical, screen);
  if (part < 0) return;
  Track t;
  t.window = window;
  t.vertical = vertical;
  t.part = part == SB_THUMBPOSITION ? SB_THUMBTRACK : part;
  if (t.part == SB_THUMBTRACK) {
    BarParts parts = barParts(scrollBarState(w, vertical), scrollBarRect(w, vertical), vertical);
    t.grab = along(inWindow(w, screen), vertical) - along(parts.thumb, vertical);
    t.startOffset = along(parts.thumb, vertical) - along(parts.track, vertical);
  }
  SetCapture(window);
  handle(t, WM_LBUTTONDOWN, screen);
  for (;;) {
    if (!find(window) || GetCapture() != window) break;
    MSG m;
    if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (GetAsyncKeyState(VK_LBUTTON) >= 0 || !WaitMessage()) break;
      continue;
    }
    if (m.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    bool ours = m.message == WM_LBUTTONUP || m.message == WM_MOUSEMOVE ||
                (m.message == WM_SYSTIMER && m.hwnd == window && m.wParam == kRepeatTimer);
    if (!ours) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
      continue;
    }
    if (m.message == WM_LBUTTONUP) {
      ReleaseCapture();
      handle(t, WM_LBUTTONUP, m.pt);
      break;
    }
    handle(t, m.message, m.pt);
  }
  endTracking(t);
  if (GetCapture() == window) ReleaseCapture();
  if (find(window)) sendScroll(t, SB_ENDSCROLL);
}

}  // namespace qoplat::win
