// The progress bar: a sunken well filled from the start in the highlight
// colour, in blocks (or smoothly with PBS_SMOOTH), up to the position's
// share of the range. A change repaints only the part that changed.
#include "platform/controls/progress_bar.h"

#include <algorithm>

#include "platform/controls/control_common.h"
#include "platform/controls/system_classes.h"

namespace qoplat::controls {
namespace {

// Setting, shifting or stepping the position ends in setPos, which clamps it, invalidates a band
// and answers the old position; setRange clamps the position again and invalidates the whole
// window. Neither draws: paint later rebuilds the bar from the stored range and position. The
// geometry is worked out from the client area and styles on each call, so setPos and paint measure
// alike with no cached sizes.
constexpr int kGap = 2;  // between blocks

class ProgressBar {
 public:
  ProgressBar(HWND window, const CREATESTRUCTA&) : self_(window) {}
  LRESULT message(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  bool vertical() const { return styleOf(self_) & PBS_VERTICAL; }
  RECT well() const {
    RECT r;
    GetClientRect(self_, &r);
    InflateRect(&r, -1, -1);
    return r;
  }
  int length(const RECT& r) const { return vertical() ? r.bottom - r.top : r.right - r.left; }
  // How far the bar reaches into the well, in pixels.
  int extent(int pos) const {
    long span = static_cast<long>(high_) - low_;
    // An empty or reversed range shows no bar, and zero never becomes the divisor.
    if (span <= 0) return 0;
    // Multiplied in 64 bits before dividing, rounding down: position 50 of 0 to 200 in a 120 pixel
    // well reaches 30.
    return static_cast<int>((static_cast<long long>(pos) - low_) * length(well()) / span);
  }
  int blockSize() const {
    RECT r = well();
    int across = vertical() ? r.right - r.left : r.bottom - r.top;
    // At least 1, so paint's loop moves on even in a very thin well.
    return std::max(1, across * 2 / 3);
  }
  int setPos(int pos);
  LRESULT setRange(int low, int high);
  void paint(HDC dc);

  HWND self_;
  int low_ = 0, high_ = 100, pos_ = 0, step_ = 10;
};

// The band between the two extents; in blocks the last whole block too.
int ProgressBar::setPos(int pos) {
  int old = pos_;
  // The limits may be stored in reverse, and std::clamp needs them in order.
  pos_ = std::clamp(pos, std::min(low_, high_), std::max(low_, high_));
  if (pos_ == old) return old;
  int a = extent(old), b = extent(pos_);
  // paint draws whole blocks, so the bar can end beyond its extent: with blocks of 8 and gaps of
  // 2, a reach of 11 paints up to 18.
  int pad = (styleOf(self_) & PBS_SMOOTH) ? 1 : blockSize() + kGap;
  RECT w = well(), band = w;
  int from = std::max(0, std::min(a, b) - pad), to = std::max(a, b) + pad;
  if (vertical()) {
    band.top = w.bottom - to;
    band.bottom = w.bottom - from;
  } else {
    band.left = w.left + from;
    band.right = w.left + to;
  }
  IntersectRect(&band, &band, &w);
  InvalidateRect(self_, &band, FALSE);
  return old;
}

LRESULT ProgressBar::setRange(int low, int high) {
  // Each old limit is cut to 16 bits here; PBM_GETRANGE answers them in full.
  LRESULT old = MAKELRESULT(low_, high_);
  if (low == low_ && high == high_) return old;
  low_ = low;
  high_ = high;
  pos_ = std::clamp(pos_, std::min(low_, high_), std::max(low_, high_));
  InvalidateRect(self_, nullptr, FALSE);
  return old;
}

void ProgressBar::paint(HDC dc) {
  RECT client;
  GetClientRect(self_, &client);
  DrawEdge(dc, &client, BDR_SUNKENOUTER, BF_RECT);
  RECT w = well();
  FillRect(dc, &w, GetSysColorBrush(COLOR_3DFACE));
  int reach = std::min(extent(pos_), length(w));
  if (reach <= 0) return;
  HBRUSH bar = GetSysColorBrush(COLOR_HIGHLIGHT);
  bool smooth = styleOf(self_) & PBS_SMOOTH;
  int block = smooth ? reach : blockSize();
  for (int at = 0; at < reach; at += block + (smooth ? 0 : kGap)) {
    RECT piece = w;
    if (vertical()) {
      // A vertical bar grows upwards from the bottom edge.
      piece.bottom = w.bottom - at;
      piece.top = std::max<LONG>(w.top, piece.bottom - block);
    } else {
      piece.left = w.left + at;
      piece.right = std::min<LONG>(w.right, piece.left + block);
    }
    FillRect(dc, &piece, bar);
  }
}

LRESULT ProgressBar::message(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Nothing is erased beforehand, since paint fills the well itself; this avoids flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: return paintMessage(self_, [this](HDC dc) { paint(dc); });
    case WM_SIZE: InvalidateRect(self_, nullptr, FALSE); return 0;
    case PBM_SETRANGE: return setRange(LOWORD(lParam), HIWORD(lParam));
    case PBM_SETRANGE32: return setRange(static_cast<int>(wParam), static_cast<int>(lParam));
    case PBM_GETRANGE:
      if (auto* range = reinterpret_cast<PBRANGE*>(lParam)) *range = PBRANGE{low_, high_};
      return wParam ? low_ : high_;
    case PBM_SETPOS: return setPos(static_cast<int>(wParam));
    // Unlike PBM_STEPIT, this stops at the ends of the range.
    case PBM_DELTAPOS: return setPos(pos_ + static_cast<int>(wParam));
    case PBM_GETPOS: return pos_;
    case PBM_SETSTEP: {
      int old = step_;
      step_ = static_cast<int>(wParam);
      return old;
    }
    case PBM_STEPIT: {
      // Past the end the bar starts over from the beginning.
      long next = static_cast<long>(pos_) + step_;
      // In 0 to 100, a step of 10 from 95 gives 105 and lands on 5; a step of -10 from 5 lands on
      // 95.
      if (next > std::max(low_, high_)) next = std::min(low_, high_) + (next - std::max(low_, high_));
      else if (next < std::min(low_, high_)) next = std::max(low_, high_) - (std::min(low_, high_) - next);
      return setPos(static_cast<int>(next));
    }
  }
  return DefWindowProcA(self_, message, wParam, lParam);
}

}  // namespace

void registerProgressBarClass() {
  registerSystemClass(PROGRESS_CLASSA, CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS, objectWindowProc<ProgressBar>);
}

}  // namespace qoplat::controls
