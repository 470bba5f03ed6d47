// A scroll bar held by the mouse: arrows and the track repeat their step
// while held (a first delay, then a shorter repeat), the thumb follows the
// mouse with SB_THUMBTRACK and lands with SB_THUMBPOSITION, and the release
// ends with SB_ENDSCROLL. The same loop serves a window's own bars and the
// scroll-bar control: it knows the bar only through HeldBar.
// Exercised by tests/platform/scroll_bar_test.cpp.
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
  HeldBar* bar = nullptr;
  bool vertical = false;
  int part = -1;        // the SB_ code held; SB_THUMBTRACK for the thumb
  int grab = 0;         // thumb: the mouse's distance from the thumb's leading edge
  int startOffset = 0;  // thumb: where it started in the track
  int lastOffset = -1;
};

int along(POINT p, bool vertical) { return vertical ? p.y : p.x; }
int along(const RECT& r, bool vertical) { return vertical ? r.top : r.left; }

// Still dragging the thumb: the mouse stays within a band around the bar (far
// to either side, the thumb goes back to where it started).
bool nearBar(RECT r, POINT p, bool vertical) {
  int thickness = vertical ? r.right - r.left : r.bottom - r.top;
  int across = thickness * 8, lengthwise = thickness * 2;
  if (vertical) InflateRect(&r, across, lengthwise);
  else InflateRect(&r, lengthwise, across);
  return PtInRect(&r, p);
}

// One event of the held bar: the press itself, a mouse move, the repeat timer
// or the release.
void handle(Track& t, UINT message, POINT screen) {
  ScrollBarState* s = t.bar->state();
  if (!s) return;
  RECT bar = t.bar->rect();
  BarParts parts = barParts(*s, bar, t.vertical);
  POINT p = t.bar->fromScreen(screen);
  if (t.part == SB_THUMBTRACK) {
    if (message == WM_LBUTTONUP) {
      if (s->tracking) t.bar->scroll(SB_THUMBPOSITION, s->trackPos);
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
    s->trackPos = thumbValue(*s, parts, t.vertical, offset);
    s->tracking = true;
    t.bar->paint();
    if (message == WM_MOUSEMOVE) t.bar->scroll(SB_THUMBTRACK, s->trackPos);
    return;
  }
  // Arrows and the track: the step repeats while the mouse stays on the
  // part held (paging stops once the thumb reaches the mouse).
  bool over = barPartAt(*s, bar, t.vertical, p) == t.part && message != WM_LBUTTONUP;
  if (s->pressed != (over ? t.part : -1)) {
    s->pressed = over ? t.part : -1;
    t.bar->paint();
  }
  if (!over) {
    killSystemTimer(t.window, kRepeatTimer);
    return;
  }
  if (message == WM_LBUTTONDOWN || message == WM_SYSTIMER) t.bar->scroll(t.part, 0);
  if (find(t.window)) setSystemTimer(t.window, kRepeatTimer, message == WM_LBUTTONDOWN ? kFirstDelay : kRepeatDelay);
  if (find(t.window) && t.bar->state()) t.bar->paint();
}

void endTracking(Track& t) {
  killSystemTimer(t.window, kRepeatTimer);
  ScrollBarState* s = t.bar->state();
  if (!s) return;
  s->pressed = -1;
  s->tracking = false;
  t.bar->paint();
}

// A window's own bar, in window coordinates; its owner is the window itself.
class WindowBar : public HeldBar {
 public:
  WindowBar(HWND window, bool vertical) : window_(window), vertical_(vertical) {}
  ScrollBarState* state() override {
    Window* w = find(window_);
    return w ? &scrollBarState(w, vertical_) : nullptr;
  }
  RECT rect() override {
    Window* w = find(window_);
    return w ? scrollBarRect(w, vertical_) : RECT{};
  }
  POINT fromScreen(POINT screen) override {
    Window* w = find(window_);
    POINT o = w ? windowOriginOnScreen(w) : POINT{};
    return POINT{screen.x - o.x, screen.y - o.y};
  }
  void paint() override {
    if (Window* w = find(window_)) paintScrollBar(w, vertical_);
  }
  void scroll(int code, int pos) override {
    SendMessageA(window_, vertical_ ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos), 0);
  }

 private:
  HWND window_;
  bool vertical_;
};

}  // namespace

void trackBar(HWND window, bool vertical, HeldBar& bar, POINT screen) {
  ScrollBarState* s = bar.state();
  if (!s) return;
  int part = barPartAt(*s, bar.rect(), vertical, bar.fromScreen(screen));
  if (part < 0) return;
  Track t;
  t.window = window;
  t.bar = &bar;
  t.vertical = vertical;
  t.part = part == SB_THUMBPOSITION ? SB_THUMBTRACK : part;
  if (t.part == SB_THUMBTRACK) {
    BarParts parts = barParts(*s, bar.rect(), vertical);
    t.grab = along(bar.fromScreen(screen), vertical) - along(parts.thumb, vertical);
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
  if (find(window) && bar.state()) bar.scroll(SB_ENDSCROLL, 0);
}

void trackScrollBar(HWND window, bool vertical, POINT screen) {
  WindowBar bar(window, vertical);
  trackBar(window, vertical, bar, screen);
}

}  // namespace qoplat::win
