// Scroll-bar parts in the classic look: arrows as frame controls, the track
// in the scroll-bar colour (dark where it is being paged through) and a
// raised thumb sized by the page.
// Exercised by tests/platform/scroll_bar_test.cpp.
#include "platform/window/scroll_bar_parts.h"

#include <algorithm>

#include "platform/gdi/frame_control.h"
#include "platform/gdi/gdi.h"
#include "platform/window/scroll_bars.h"
#include "platform/window/system_metrics.h"

namespace qoplat::win {
namespace {

bool isEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Takes the rectangle by value because DrawFrameControl wants a non-const pointer; an empty arrow,
// as on a bar with no length, draws nothing.
void arrowButton(HDC dc, RECT r, UINT kind, bool pushed, bool disabled) {
  if (isEmpty(r)) return;
  DrawFrameControl(dc, &r, DFC_SCROLL, kind | (pushed ? DFCS_PUSHED : 0) | (disabled ? DFCS_INACTIVE : 0));
}

}  // namespace

// Only the masked fields are copied, but page and position are fitted again on every call, so
// narrowing the range alone can also shrink the page and move the position.
bool applyScrollInfo(ScrollBarState& s, const SCROLLINFO& info) {
  if (info.fMask & SIF_RANGE) {
    s.min = info.nMin;
    s.max = info.nMax;
  }
  if (info.fMask & SIF_PAGE) s.page = info.nPage;
  if (info.fMask & SIF_POS) s.pos = info.nPos;
  // Both ends count: 0 to 100 is 101 positions. An inverted range gives zero or less, which caps
  // the page at 0 below.
  long range = static_cast<long>(s.max) - s.min + 1;
  if (s.page > static_cast<UINT>(std::max<long>(range, 0))) s.page = static_cast<UINT>(std::max<long>(range, 0));
  // The last position still shows a full page: with 0 to 100 and a page of 10, it is 100 - 9 = 91.
  // A page of 0 or 1 leaves max itself reachable.
  int maxPos = s.max - std::max<int>(static_cast<int>(s.page) - 1, 0);
  // The inner max keeps the upper bound from falling below min when max is less than min, since
  // std::clamp requires ordered bounds.
  s.pos = std::clamp(s.pos, s.min, std::max(s.min, maxPos));
  return s.max > s.min && static_cast<long>(s.page) < range;
}

void readScrollInfo(const ScrollBarState& s, SCROLLINFO& info) {
  if (info.fMask & SIF_RANGE) {
    info.nMin = s.min;
    info.nMax = s.max;
  }
  if (info.fMask & SIF_PAGE) info.nPage = s.page;
  if (info.fMask & SIF_POS) info.nPos = s.pos;
  // Outside a drag trackPos may be left over from an earlier one, so the settled position is
  // reported instead.
  if (info.fMask & SIF_TRACKPOS) info.nTrackPos = s.tracking ? s.trackPos : s.pos;
}

BarParts barParts(const ScrollBarState& s, const RECT& r, bool vertical) {
  BarParts p;
  int len = vertical ? r.bottom - r.top : r.right - r.left;
  // Arrows give way on a short bar: at length 20 with a metric of 17, each gets 10 and the track
  // is empty, so the two never overlap.
  int arrow = std::min(vertical ? GetSystemMetrics(SM_CYVSCROLL) : GetSystemMetrics(SM_CXHSCROLL), len / 2);
  if (vertical) {
    p.first = RECT{r.left, r.top, r.right, r.top + arrow};
    p.last = RECT{r.left, r.bottom - arrow, r.right, r.bottom};
    p.track = RECT{r.left, r.top + arrow, r.right, r.bottom - arrow};
  } else {
    p.first = RECT{r.left, r.top, r.left + arrow, r.bottom};
    p.last = RECT{r.right - arrow, r.top, r.right, r.bottom};
    p.track = RECT{r.left + arrow, r.top, r.right - arrow, r.bottom};
  }
  int trackLen = len - 2 * arrow;
  long range = static_cast<long>(s.max) - s.min + 1;
  // The thumb stays an empty rectangle here, which is how barPartAt and drawScrollBar recognise a
  // bar that cannot scroll.
  if (s.disabled || range <= 1 || trackLen < 8) return p;
  // The thumb takes the page's share of the track, at least 8 pixels: track 200, range 0 to 99 and
  // page 10 give 20. Without a page it is as long as an arrow.
  int thumb = s.page ? static_cast<int>(std::max<long>(trackLen * static_cast<long>(s.page) / range, 8)) : arrow;
  thumb = std::min(thumb, trackLen);
  // The number of steps the position can move, matching the limit in applyScrollInfo: 0 to 99 with
  // a page of 10 leaves 90.
  long span = static_cast<long>(s.max) - s.min - std::max<long>(static_cast<long>(s.page) - 1, 0);
  int pos = s.tracking ? s.trackPos : s.pos;
  // Scales the position to the free track: with 180 free pixels and a span of 90, position 45
  // lands at offset 90. A zero span means one page holds everything, so the thumb stays at the
  // start.
  int offset = span > 0 ? MulDiv(trackLen - thumb, pos - s.min, static_cast<int>(span)) : 0;
  offset = std::clamp(offset, 0, trackLen - thumb);
  if (vertical)
    p.thumb = RECT{r.left, p.track.top + offset, r.right, p.track.top + offset + thumb};
  else
    p.thumb = RECT{p.track.left + offset, r.top, p.track.left + offset + thumb, r.bottom};
  return p;
}

// Inverse of the offset computed in barParts, so both must use the same span: offset 90 of 180
// free pixels with span 90 gives min + 45. Offsets beyond the track are clamped, and a thumb with
// no room to move yields min.
int thumbValue(const ScrollBarState& s, const BarParts& p, bool vertical, int offset) {
  int trackLen = vertical ? p.track.bottom - p.track.top : p.track.right - p.track.left;
  int thumb = vertical ? p.thumb.bottom - p.thumb.top : p.thumb.right - p.thumb.left;
  long span = static_cast<long>(s.max) - s.min - std::max<long>(static_cast<long>(s.page) - 1, 0);
  if (trackLen - thumb <= 0 || span <= 0) return s.min;
  offset = std::clamp(offset, 0, trackLen - thumb);
  return s.min + MulDiv(offset, static_cast<int>(span), trackLen - thumb);
}

int barPartAt(const ScrollBarState& s, const RECT& r, bool vertical, POINT p) {
  if (s.disabled) return -1;  // a disabled bar takes no clicks
  BarParts parts = barParts(s, r, vertical);
  // PtInRect leaves out the right and bottom edges, so a point on the border between two parts
  // belongs to just one. The up and down codes serve horizontal bars too, having the same values
  // as left and right.
  if (PtInRect(&parts.first, p)) return (s.disabledArrows & ESB_DISABLE_LTUP) ? -1 : SB_LINEUP;
  if (PtInRect(&parts.last, p)) return (s.disabledArrows & ESB_DISABLE_RTDN) ? -1 : SB_LINEDOWN;
  if (PtInRect(&parts.thumb, p)) return SB_THUMBPOSITION;
  // Without a thumb there is no before or after, so the track takes no paging clicks.
  if (isEmpty(parts.thumb) || !PtInRect(&parts.track, p)) return -1;
  bool before = vertical ? p.y < parts.thumb.top : p.x < parts.thumb.left;
  return before ? SB_PAGEUP : SB_PAGEDOWN;
}

void drawScrollBar(HDC dc, const ScrollBarState& s, const RECT& r, bool vertical, HBRUSH track) {
  if (isEmpty(r)) return;
  BarParts p = barParts(s, r, vertical);
  // The track goes down first, then the paged stretch and the thumb over it; another order would
  // paint over the thumb.
  FillRect(dc, &p.track, track ? track : GetSysColorBrush(COLOR_SCROLLBAR));
  // The part of the track being paged through shows dark while held.
  if (!isEmpty(p.thumb) && (s.pressed == SB_PAGEUP || s.pressed == SB_PAGEDOWN)) {
    RECT paged = p.track;
    // Cuts the track's copy at the near edge of the thumb, leaving the stretch on the side being
    // paged towards.
    if (s.pressed == SB_PAGEUP) (vertical ? paged.bottom : paged.right) = vertical ? p.thumb.top : p.thumb.left;
    else (vertical ? paged.top : paged.left) = vertical ? p.thumb.bottom : p.thumb.right;
    FillRect(dc, &paged, GetSysColorBrush(COLOR_3DDKSHADOW));
  }
  arrowButton(dc, p.first, vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT, s.pressed == SB_LINEUP,
              s.disabled || (s.disabledArrows & ESB_DISABLE_LTUP));
  arrowButton(dc, p.last, vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT, s.pressed == SB_LINEDOWN,
              s.disabled || (s.disabledArrows & ESB_DISABLE_RTDN));
  if (!isEmpty(p.thumb)) {
    RECT t = p.thumb;
    DrawFrameControl(dc, &t, DFC_BUTTON, DFCS_BUTTONPUSH);
  }
}

}  // namespace qoplat::win
