// The track bar: a thumb that slides along a sunken channel over a range,
// with tick marks beside it. It moves its own position and tells its parent
// through WM_HSCROLL / WM_VSCROLL (the TB_ codes, its handle in lParam): the
// arrows, Page Up/Down, Home and End when focused, the thumb dragged by the
// mouse, and the channel clicked, which pages towards the mouse and repeats
// on the clock while held.
#include "platform/controls/track_bar.h"

#include <algorithm>
#include <vector>

#include "platform/controls/control_common.h"
#include "platform/controls/dialog_codes.h"
#include "platform/controls/system_classes.h"

namespace qoplat::controls {
namespace {

// Every input ends up as a change to a few numbers (range, position, page, thumb length), and the
// places of the thumb, channel and ticks are worked out from those numbers whenever they are
// needed, so no layout is stored. alongOf and posAt convert between positions and pixels. Keys,
// dragging and paging go through moveTo, which clamps the position and reports whether it changed,
// and the parent hears of a step only if it did. A mouse press sets either dragging_ or paging_
// and takes the capture; button up or loss of the capture clears both and ends the tracking.
constexpr int kMargin = 8;      // channel ends from the control's ends
constexpr int kEdge = 2;        // thumb from the control's side
constexpr int kTickArea = 4;    // a row of ticks and its gap
constexpr int kChannel = 6;     // channel thickness: a sunken edge round two pixels
constexpr UINT_PTR kPageTimer = 1;
constexpr UINT kPageFirstDelay = 200;
constexpr UINT kPageRepeatDelay = 50;

class TrackBar {
 public:
  TrackBar(HWND window, const CREATESTRUCTA&) : self_(window) {}
  LRESULT message(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  DWORD style() const { return styleOf(self_); }
  bool vertical() const { return style() & TBS_VERT; }
  // "Before" is the top or left side, "after" the bottom or right one. With neither TBS_TOP nor
  // TBS_BOTH the ticks stand after; with TBS_BOTH both tests hold.
  bool ticksBefore() const { return !(style() & TBS_NOTICKS) && (style() & (TBS_TOP | TBS_BOTH)); }
  bool ticksAfter() const { return !(style() & TBS_NOTICKS) && (!(style() & TBS_TOP) || (style() & TBS_BOTH)); }
  int length() const;  // along the channel
  // A thumb of 19 or longer is 11 wide; a shorter one narrows with its length but not below 5.
  // Length 12 gives 7, while length 4 would give 3 and is held at 5.
  int thumbWidth() const { return thumbLength_ >= 19 ? 11 : std::max(5, thumbLength_ / 2 + 1); }
  int thumbStart() const { return kEdge + (ticksBefore() ? kTickArea : 0); }
  // A rectangle given along and across the channel, as the window sees it.
  RECT place(int along0, int along1, int across0, int across1) const;
  int alongOf(int pos) const;
  int posAt(int along) const;
  RECT channelRect() const;
  RECT thumbRect() const;
  void notify(int code, int pos = 0);
  bool moveTo(int pos, bool redraw);
  void setRange(int low, int high, bool redraw);
  void autoTicks();
  void keyDown(WPARAM key);
  void pageTowards(POINT p);
  void paint(HDC dc);
  void paintThumb(HDC dc);

  HWND self_;
  // setRange and moveTo keep low_ <= pos_ <= high_. The std::clamp calls depend on the ends being
  // in order.
  int low_ = 0, high_ = 100, pos_ = 0;
  int line_ = 1, page_ = 20, freq_ = 1;
  int selStart_ = 0, selEnd_ = 0;
  int thumbLength_ = 19;
  std::vector<DWORD> ticks_;  // the ticks between the two ends
  bool dragging_ = false;
  int grab_ = 0;            // dragging: the mouse from the thumb's centre
  int paging_ = 0;          // -1 / +1 while the channel is held
  POINT pageMouse_{};
  bool focused_ = false;
};

int TrackBar::length() const {
  RECT c;
  GetClientRect(self_, &c);
  return vertical() ? c.bottom : c.right;
}

RECT TrackBar::place(int along0, int along1, int across0, int across1) const {
  return vertical() ? RECT{across0, along0, across1, along1} : RECT{along0, across0, along1, across1};
}

// The centre of the thumb for a position. In a control 216 long the room is 200, so position 25 of
// 0..100 lies at 8 + 25 * 200 / 100 = 58. The product is taken in 64 bits so that a wide range
// cannot overflow it, and an empty range puts everything at the first margin instead of dividing
// by zero.
int TrackBar::alongOf(int pos) const {
  int span = high_ - low_, room = std::max(0, length() - 2 * kMargin);
  if (span <= 0) return kMargin;
  return kMargin + static_cast<int>((static_cast<long long>(pos) - low_) * room / span);
}

// The inverse of alongOf, rounded to the nearest position by adding half the room before dividing.
// With 200 pixels for 0..100, pixel 59 gives (51 * 100 + 100) / 200 = 26. Pixels beyond the
// channel clamp to the ends of the range, and the room is at least 1 so that a very short control
// does not divide by zero.
int TrackBar::posAt(int along) const {
  int room = std::max(1, length() - 2 * kMargin);
  long long v = low_ + (static_cast<long long>(along - kMargin) * (high_ - low_) + room / 2) / room;
  return static_cast<int>(std::clamp<long long>(v, low_, high_));
}

// Centred on the thumb's length: with the default 19 and no ticks before, the channel runs from 2
// + 9 - 3 = 8 to 14 across.
RECT TrackBar::channelRect() const {
  int across = thumbStart() + thumbLength_ / 2 - kChannel / 2;
  return place(kMargin - 2, length() - kMargin + 2, across, across + kChannel);
}

RECT TrackBar::thumbRect() const {
  int centre = alongOf(pos_), w = thumbWidth();
  return place(centre - w / 2, centre - w / 2 + w, thumbStart(), thumbStart() + thumbLength_);
}

// MAKEWPARAM keeps only the low 16 bits of the position, so a parent with a wider range has to ask
// with TBM_GETPOS. Only the two thumb codes pass a position; the others send 0.
void TrackBar::notify(int code, int pos) {
  if (HWND parent = GetParent(self_))
    SendMessageA(parent, vertical() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos), handleParam(self_));
}

bool TrackBar::moveTo(int pos, bool redraw) {
  pos = std::clamp(pos, low_, high_);
  if (pos == pos_) return false;
  // Taken before pos_ changes, since thumbRect works from pos_ and the old place has to be
  // repainted too.
  RECT before = thumbRect();
  pos_ = pos;
  if (redraw) {
    RECT after = thumbRect();
    InvalidateRect(self_, &before, TRUE);
    InvalidateRect(self_, &after, TRUE);
  }
  return true;
}

// A high end below the low one collapses the range onto low: 50 and 20 give 50..50. The page size
// is reset to a fifth of the range, at least 1, so a size given by TBM_SETPAGESIZE lasts only
// until the next range change. The ends must be stored before autoTicks, which reads them.
void TrackBar::setRange(int low, int high, bool redraw) {
  low_ = low;
  high_ = std::max(low, high);
  pos_ = std::clamp(pos_, low_, high_);
  page_ = std::max(1, (high_ - low_) / 5);
  autoTicks();
  if (redraw) InvalidateRect(self_, nullptr, TRUE);
}

// Rebuilds the inner ticks: 0..100 at a frequency of 25 gives 25, 50 and 75, and paint adds the
// two ends itself. Without TBS_AUTOTICKS the list is left alone, so ticks set one by one survive.
// A frequency of zero or less leaves no inner ticks, as the loop would never advance.
void TrackBar::autoTicks() {
  if (!(style() & TBS_AUTOTICKS)) return;
  ticks_.clear();
  if (freq_ <= 0) return;
  for (long v = static_cast<long>(low_) + freq_; v < high_; v += freq_) ticks_.push_back(static_cast<DWORD>(v));
}

// The arrows step by a line, the paging keys by a page; at the end of the
// range nothing moves and nothing is told.
void TrackBar::keyDown(WPARAM key) {
  int code, target;
  switch (key) {
    case VK_LEFT:
    case VK_UP: code = TB_LINEUP, target = pos_ - line_; break;
    case VK_RIGHT:
    case VK_DOWN: code = TB_LINEDOWN, target = pos_ + line_; break;
    case VK_PRIOR: code = TB_PAGEUP, target = pos_ - page_; break;
    case VK_NEXT: code = TB_PAGEDOWN, target = pos_ + page_; break;
    case VK_HOME: code = TB_TOP, target = low_; break;
    case VK_END: code = TB_BOTTOM, target = high_; break;
    default: return;
  }
  // The position is already stored when the parent is told, so a TBM_GETPOS from its handler gives
  // the new one.
  if (moveTo(target, true)) notify(code);
}

// One page towards the mouse held on the channel, not past it.
void TrackBar::pageTowards(POINT p) {
  int mouse = vertical() ? p.y : p.x, centre = alongOf(pos_);
  int direction = mouse < centre ? -1 : 1;
  // paging_ keeps the direction chosen at the press, so moving the mouse to the other side of the
  // thumb pauses the paging rather than reversing it.
  if (direction != paging_ || mouse == centre) return;  // the thumb has reached the mouse
  int target = pos_ + direction * page_;
  int atMouse = posAt(mouse);
  // From 40 with a page of 20 and the mouse at 50, the target is min(60, 50) = 50.
  target = direction < 0 ? std::max(target, atMouse) : std::min(target, atMouse);
  if (moveTo(target, true)) notify(direction < 0 ? TB_PAGEUP : TB_PAGEDOWN);
}

void TrackBar::paintThumb(HDC dc) {
  // Row by row across the thumb: the span along it, narrowing to a point on
  // the tick side (both sides flat with ticks on both).
  bool pointAfter = !(style() & (TBS_TOP | TBS_BOTH)), pointBefore = (style() & TBS_TOP) && !(style() & TBS_BOTH);
  int w = thumbWidth(), half = w / 2, centre = alongOf(pos_), start = thumbStart();
  // Here right is the last pixel of the thumb, not one past it, hence the a1 + 1 when a row is
  // filled.
  int left = centre - half, right = left + w - 1;
  auto pixel = [&](int along, int across, int color) {
    RECT r = place(along, along + 1, across, across + 1);
    FillRect(dc, &r, GetSysColorBrush(color));
  };
  for (int i = 0; i < thumbLength_; ++i) {
    int inset = 0;
    // For a thumb 19 long and 11 wide, half is 5: rows 14 to 18 are inset by 1 to 5 on each side,
    // so the last row is a single pixel.
    if (pointAfter && i >= thumbLength_ - half) inset = i - (thumbLength_ - half) + 1;
    if (pointBefore && i < half) inset = half - i;
    int a0 = left + inset, a1 = right - inset, across = start + i;
    RECT row = place(a0, a1 + 1, across, across + 1);
    FillRect(dc, &row, GetSysColorBrush(COLOR_3DFACE));
    bool flatStart = i == 0 && !pointBefore, flatEnd = i == thumbLength_ - 1 && !pointAfter;
    if (flatStart) {
      for (int a = a0; a <= a1; ++a) pixel(a, across, COLOR_3DHILIGHT);
    } else if (flatEnd) {
      for (int a = a0; a <= a1; ++a) pixel(a, across, COLOR_3DDKSHADOW);
    }
    pixel(a0, across, COLOR_3DHILIGHT);
    // Left out on rows too narrow to hold it beside the highlight, and on the flat end, which is
    // dark throughout.
    if (a1 - 1 > a0 && !flatEnd) pixel(a1 - 1, across, COLOR_3DSHADOW);
    pixel(a1, across, COLOR_3DDKSHADOW);
  }
}

void TrackBar::paint(HDC dc) {
  RECT c;
  GetClientRect(self_, &c);
  HBRUSH back = controlColor(self_, dc, WM_CTLCOLORSTATIC);
  FillRect(dc, &c, back);
  RECT channel = channelRect();
  // BF_ADJUST shrinks the rectangle to the inside of the edge, so the fills below leave the sunken
  // border standing.
  DrawEdge(dc, &channel, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  FillRect(dc, &channel, GetSysColorBrush(COLOR_WINDOW));
  if ((style() & TBS_ENABLESELRANGE) && selEnd_ > selStart_) {
    int a0 = alongOf(selStart_), a1 = alongOf(selEnd_);
    RECT sel = vertical() ? RECT{channel.left, a0, channel.right, a1} : RECT{a0, channel.top, a1, channel.bottom};
    FillRect(dc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
  }
  // The two ends come first so that an index below 2 picks them out for the longer tick.
  std::vector<int> marks{low_, high_};
  for (DWORD t : ticks_) marks.push_back(static_cast<int>(t));
  HBRUSH ink = GetSysColorBrush(COLOR_BTNTEXT);
  for (size_t i = 0; i < marks.size(); ++i) {
    int a = alongOf(marks[i]), len = i < 2 ? kTickArea : kTickArea - 1;
    if (ticksAfter()) {
      int from = thumbStart() + thumbLength_ + 1;
      RECT t = place(a, a + 1, from, from + len - 1);
      FillRect(dc, &t, ink);
    }
    if (ticksBefore()) {
      int to = thumbStart() - 1;
      RECT t = place(a, a + 1, to - len + 1, to);
      FillRect(dc, &t, ink);
    }
  }
  if (!(style() & TBS_NOTHUMB)) paintThumb(dc);
  if (focused_) DrawFocusRect(dc, &c);
}

LRESULT TrackBar::message(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: autoTicks(); return 0;
    // paint fills the whole client area itself, so a separate erase would only add flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: return paintMessage(self_, [this](HDC dc) { paint(dc); });
    case WM_SIZE:
    case WM_ENABLE: InvalidateRect(self_, nullptr, TRUE); return 0;
    // Without this a dialog would use the arrow keys to move the focus between controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      focused_ = message == WM_SETFOCUS;
      InvalidateRect(self_, nullptr, TRUE);
      return 0;
    case WM_KEYDOWN: keyDown(wParam); return 0;
    case WM_KEYUP:
      switch (wParam) {
        case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN:
        case VK_PRIOR: case VK_NEXT: case VK_HOME: case VK_END: notify(TB_ENDTRACK); return 0;
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      SetFocus(self_);
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      RECT thumb = thumbRect();
      SetCapture(self_);
      if (PtInRect(&thumb, p) && !(style() & TBS_NOTHUMB)) {
        dragging_ = true;
        // Keeps the grabbed point under the mouse: a press 3 pixels past the centre is subtracted
        // from each later move, so the thumb does not jump at the first one.
        grab_ = (vertical() ? p.y : p.x) - alongOf(pos_);
        InvalidateRect(self_, &thumb, TRUE);
        return 0;
      }
      int mouse = vertical() ? p.y : p.x;
      // Must be set before pageTowards, which does nothing unless its own direction agrees with
      // paging_.
      paging_ = mouse < alongOf(pos_) ? -1 : 1;
      pageMouse_ = p;
      pageTowards(p);
      SetTimer(self_, kPageTimer, kPageFirstDelay, nullptr);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (dragging_) {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (moveTo(posAt((vertical() ? p.y : p.x) - grab_), true)) notify(TB_THUMBTRACK, pos_);
      } else if (paging_) {
        // Only remembered here; the next timer tick pages towards it.
        pageMouse_ = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      }
      return 0;
    case WM_TIMER:
      if (wParam != kPageTimer) break;
      if (paging_) {
        pageTowards(pageMouse_);
        // Setting the same timer again replaces the longer first delay with the short repeat.
        SetTimer(self_, kPageTimer, kPageRepeatDelay, nullptr);
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED: {
      if (!dragging_ && !paging_) return 0;
      bool dragged = dragging_;
      // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back here; the test above
      // then returns at once and the parent is told of the end only once.
      dragging_ = false;
      paging_ = 0;
      KillTimer(self_, kPageTimer);
      if (message == WM_LBUTTONUP && GetCapture() == self_) ReleaseCapture();
      if (dragged) notify(TB_THUMBPOSITION, pos_);
      notify(TB_ENDTRACK);
      InvalidateRect(self_, nullptr, TRUE);
      return 0;
    }
    case TBM_GETPOS: return pos_;
    // The parent is not notified of a position set by message, only of moves made by the user.
    case TBM_SETPOS: moveTo(static_cast<int>(lParam), wParam != 0); return 0;
    case TBM_GETRANGEMIN: return low_;
    case TBM_GETRANGEMAX: return high_;
    // Both ends are signed 16-bit halves of lParam; the separate minimum and maximum messages take
    // full integers.
    case TBM_SETRANGE: setRange(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)), wParam); return 0;
    case TBM_SETRANGEMIN: setRange(static_cast<int>(lParam), high_, wParam); return 0;
    case TBM_SETRANGEMAX: setRange(low_, static_cast<int>(lParam), wParam); return 0;
    case TBM_SETTIC: {
      int v = static_cast<int>(lParam);
      if (v < low_ || v > high_) return FALSE;
      ticks_.insert(std::upper_bound(ticks_.begin(), ticks_.end(), static_cast<DWORD>(v)), static_cast<DWORD>(v));
      InvalidateRect(self_, nullptr, TRUE);
      return TRUE;
    }
    // The index counts the inner ticks only, while TBM_GETNUMTICS adds the two ends: ticks at 25,
    // 50 and 75 are indices 0 to 2, but the count is 5.
    case TBM_GETTIC:
      return wParam < ticks_.size() ? static_cast<LRESULT>(ticks_[wParam]) : -1;
    case TBM_GETTICPOS:
      return wParam < ticks_.size() ? alongOf(static_cast<int>(ticks_[wParam])) : -1;
    case TBM_GETNUMTICS: return (style() & TBS_NOTICKS) ? 0 : static_cast<LRESULT>(ticks_.size() + 2);
    // Points into ticks_ itself, so it holds only until the ticks next change.
    case TBM_GETPTICS: return ticks_.empty() ? 0 : reinterpret_cast<LRESULT>(ticks_.data());
    case TBM_CLEARTICS:
      ticks_.clear();
      if (wParam) InvalidateRect(self_, nullptr, TRUE);
      return 0;
    case TBM_SETTICFREQ:
      freq_ = static_cast<int>(wParam);
      autoTicks();
      InvalidateRect(self_, nullptr, TRUE);
      return 0;
    case TBM_SETSEL:
      selStart_ = static_cast<short>(LOWORD(lParam));
      selEnd_ = static_cast<short>(HIWORD(lParam));
      if (wParam) InvalidateRect(self_, nullptr, TRUE);
      return 0;
    case TBM_SETSELSTART:
    case TBM_SETSELEND:
      (message == TBM_SETSELSTART ? selStart_ : selEnd_) = static_cast<int>(lParam);
      if (wParam) InvalidateRect(self_, nullptr, TRUE);
      return 0;
    case TBM_GETSELSTART: return selStart_;
    case TBM_GETSELEND: return selEnd_;
    case TBM_CLEARSEL:
      selStart_ = selEnd_ = 0;
      if (wParam) InvalidateRect(self_, nullptr, TRUE);
      return 0;
    case TBM_SETPAGESIZE: {
      int old = page_;
      page_ = static_cast<int>(lParam);
      return old;
    }
    case TBM_GETPAGESIZE: return page_;
    case TBM_SETLINESIZE: {
      int old = line_;
      line_ = static_cast<int>(lParam);
      return old;
    }
    case TBM_GETLINESIZE: return line_;
    case TBM_GETTHUMBRECT:
      if (auto* out = reinterpret_cast<RECT*>(lParam)) *out = thumbRect();
      return 0;
    case TBM_GETCHANNELRECT:
      if (auto* out = reinterpret_cast<RECT*>(lParam)) *out = channelRect();
      return 0;
    case TBM_SETTHUMBLENGTH:
      if (style() & TBS_FIXEDLENGTH) {
        thumbLength_ = std::max(4, static_cast<int>(wParam));
        InvalidateRect(self_, nullptr, TRUE);
      }
      return 0;
    case TBM_GETTHUMBLENGTH: return thumbLength_;
  }
  return DefWindowProcA(self_, message, wParam, lParam);
}

}  // namespace

void registerTrackBarClass() {
  // With CS_DBLCLKS the second of two quick clicks arrives as WM_LBUTTONDBLCLK, which message
  // treats as another press.
  registerSystemClass(TRACKBAR_CLASSA, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS, objectWindowProc<TrackBar>);
}

}  // namespace qoplat::controls
