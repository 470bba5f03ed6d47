// What a list box shows: item geometry (fixed or per-item heights), the top
// item and the horizontal offset, scroll bars, the window kept a whole
// number of items high, and painting (by the list or through its owner).
// Exercised by tests/platform/listbox_test.cpp.
#include <algorithm>
#include <climits>

#include "platform/controls/control_common.h"
#include "platform/controls/list_box.h"

namespace qoplat::controls {
namespace {

// Works out which items fit in the client area and where, and keeps the scroll position and bars
// in step with the items and the window size. Vertical scrolling counts whole items through top;
// horizontal scrolling counts pixels through hOffset. setTop and setHorizontalOffset clamp the
// wish, then refresh the bars and repaint, while updateScrollBars clamps both again because rows,
// extent or size may have changed since. The flags barsChanging and sizing keep the resizing done
// here from starting itself over through WM_SIZE.
int clampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN / 2, INT_MAX / 2)); }

}  // namespace

int ListBox::clientHeight() const {
  RECT r{};
  GetClientRect(hwnd, &r);
  return r.bottom;
}

int ListBox::clientWidth() const {
  RECT r{};
  GetClientRect(hwnd, &r);
  return r.right;
}

int ListBox::textItemHeight() const {
  const TEXTMETRICA metrics = fontMetrics(hwnd, font);
  int height = std::max<int>(metrics.tmHeight, 1);
  // A face without internal leading (Baekmuk Gulim) fills its whole cell
  // with the tops of its Hangul, which the focus rectangle on the item's
  // edge would touch: its items keep a row free above the letters and one
  // below, inside the rectangle.
  if (combo) return height + 2;
  // A 16 pixel font gives rows of 19 without internal leading and of 16 with it.
  return metrics.tmInternalLeading == 0 ? height + 3 : height;
}

int ListBox::itemHeightOf(int index) const { return variable() && valid(index) ? items[index].height : itemHeight; }

RECT ListBox::itemRect(int index) const {
  // Summed in 64 bits and held to half the int range, so that adding a row's height afterwards
  // cannot overflow in a very long list.
  long long y = 0;
  if (!variable()) {
    // With top 10 and rows of 16 pixels, item 12 starts at 32 and item 9 at -16.
    y = static_cast<long long>(index - top) * itemHeight;
  } else if (index >= top) {
    for (int i = top; i < index && y < INT_MAX / 2; ++i) y += itemHeightOf(i);
  } else {
    for (int i = index; i < top && y > INT_MIN / 2; ++i) y -= itemHeightOf(i);
  }
  int width = std::max(clientWidth(), extent);
  int y0 = clampToInt(y);
  return RECT{-hOffset, y0, width - hOffset, y0 + itemHeightOf(index)};
}

int ListBox::itemAt(POINT p, bool* outside) const {
  RECT client{0, 0, clientWidth(), clientHeight()};
  *outside = !PtInRect(&client, p);
  if (count() == 0) return -1;
  // A point above the list counts as the top item and one below the last item as the last, so a
  // negative result means an empty list and nothing else.
  if (p.y < 0) return top;
  int index;
  if (!variable()) {
    // With top 4 and rows of 16 pixels, y 35 gives 4 + 2 = item 6.
    index = top + p.y / std::max(itemHeight, 1);
  } else {
    index = top;
    for (int y = itemHeightOf(index); y <= p.y && index < count() - 1; y += itemHeightOf(index)) ++index;
  }
  if (index >= count()) {
    *outside = true;
    index = count() - 1;
  }
  return index;
}

// Counts rows that fit completely, but reports at least 1, so paging still moves when a single
// item is taller than the window.
int ListBox::fullRows() const {
  int height = clientHeight();
  if (!variable()) return std::max(height / std::max(itemHeight, 1), 1);
  int rows = 0;
  for (int i = top, y = 0; i < count() && (y += itemHeightOf(i)) <= height; ++i) ++rows;
  return std::max(rows, 1);
}

int ListBox::maxTop() const {
  // 20 items with 6 full rows give 14, which shows items 14 to 19.
  if (!variable()) return std::max(count() - fullRows(), 0);
  int height = clientHeight(), last = count() - 1;
  // Walks back from the end while the items still fit. Heights 20, 30, 40 in 75 pixels: 40 and 70
  // fit, 90 does not, so last stops at 0 and the answer is 1.
  for (int y = 0; last >= 0 && (y += itemHeightOf(last)) <= height;) --last;
  // When even the last item is too tall to fit, last + 1 equals count(), and the cap brings it
  // back to the last item.
  return std::min(std::max(last + 1, 0), std::max(count() - 1, 0));
}

void ListBox::setTop(int index) {
  index = std::clamp(index, 0, maxTop());
  if (index == top) return;
  top = index;
  updateScrollBars();
  invalidateAll();
}

void ListBox::ensureVisible(int index) {
  if (!valid(index)) return;
  if (index < top) {
    setTop(index);
    return;
  }
  if (!variable()) {
    // Scrolls just far enough to make the item the last full row: item 9 with 6 rows gives top 4.
    if (index >= top + fullRows()) setTop(index - fullRows() + 1);
    return;
  }
  int height = clientHeight(), t = top;
  long long bottom = 0;
  // Adds up the heights from top through the item, then drops rows from the top until the rest
  // fits. An item taller than the window ends up as the top item.
  for (int i = t; i <= index; ++i) bottom += itemHeightOf(i);
  while (t < index && bottom > height) bottom -= itemHeightOf(t++);
  setTop(t);
}

void ListBox::setHorizontalOffset(int pixels) {
  pixels = std::clamp(pixels, 0, std::max(extent - clientWidth(), 0));
  if (pixels == hOffset) return;
  hOffset = pixels;
  updateScrollBars();
  invalidateAll();
}

void ListBox::updateScrollBars() {
  // SetScrollInfo can resize the client area and lead back here through WM_SIZE; the flag stops
  // that nested call.
  if (!redraw || barsChanging) return;
  barsChanging = true;
  // Showing or hiding a bar changes the client area, and with it the rows
  // that fit: settle in a few rounds.
  for (int round = 0; round < 3; ++round) {
    int width = clientWidth(), height = clientHeight();
    // Repeated each round, because the limits depend on the client size just read.
    top = std::clamp(top, 0, maxTop());
    hOffset = std::clamp(hOffset, 0, std::max(extent - width, 0));
    // With this flag a bar that has nothing to scroll is disabled instead of hidden.
    UINT keep = (style & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0;
    if (wantsVBar) {
      // Windows lets the thumb go up to maximum - page + 1. For 20 items of equal height and 6
      // rows that is 19 - 6 + 1 = 14, the same as maxTop().
      SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS | keep, 0, std::max(count() - 1, 0),
                    static_cast<UINT>(count() > 0 ? fullRows() : 1), top, 0};
      SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
    }
    if (wantsHBar) {
      SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS | keep, 0, std::max(extent - 1, 0),
                    static_cast<UINT>(std::max(width, 1)), hOffset, 0};
      SetScrollInfo(hwnd, SB_HORZ, &si, TRUE);
    }
    if (!ListBox::of(hwnd) || (width == clientWidth() && height == clientHeight())) break;
  }
  barsChanging = false;
}

void ListBox::invalidateItem(int index) {
  if (!redraw || !valid(index)) return;
  RECT r = itemRect(index);
  InvalidateRect(hwnd, &r, TRUE);
}

void ListBox::invalidateFrom(int index) {
  if (!redraw) return;
  RECT r = valid(index) ? itemRect(index) : RECT{0, 0, 0, 0};
  // After the last item is removed, index equals count(), so repainting starts at the bottom edge
  // of the new last item.
  if (!valid(index) && index > 0) r = itemRect(index - 1), r.top = r.bottom;
  r.left = 0;
  r.right = clientWidth();
  // Reaches down to the end of the client area, since every row after the index has moved.
  r.bottom = std::max<int>(clientHeight(), r.bottom);
  r.top = std::max<int>(r.top, 0);
  InvalidateRect(hwnd, &r, TRUE);
}

void ListBox::invalidateAll() {
  if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
}

void ListBox::keepIntegralHeight() {
  // Items of differing heights have no common multiple to trim to. The sizing flag stops the
  // WM_SIZE that SetWindowPos sends from trimming again.
  if ((style & LBS_NOINTEGRALHEIGHT) || variable() || sizing) return;
  // A client height of 100 with rows of 16 leaves 4 over, so the window shrinks by 4. One lower
  // than a single row is left as it is.
  int height = clientHeight(), extra = height % std::max(itemHeight, 1);
  if (extra == 0 || height < itemHeight) return;
  RECT w{};
  GetWindowRect(hwnd, &w);
  sizing = true;
  SetWindowPos(hwnd, nullptr, 0, 0, w.right - w.left, w.bottom - w.top - extra,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (ListBox::of(hwnd)) sizing = false;
}

void ListBox::measureFixed() {
  MEASUREITEMSTRUCT m{controlType(), controlId(), 0, static_cast<UINT>(clientWidth()),
                      static_cast<UINT>(itemHeight), 0};
  SendMessageA(ownerWindow(), WM_MEASUREITEM, controlId(), reinterpret_cast<LPARAM>(&m));
  // The height proposed in the message stands if the owner leaves it unchanged.
  if (ListBox::of(hwnd)) itemHeight = std::clamp<int>(static_cast<int>(m.itemHeight), 1, 255);
}

void ListBox::measureItem(int index) {
  MEASUREITEMSTRUCT m{controlType(), controlId(), static_cast<UINT>(index), static_cast<UINT>(clientWidth()),
                      static_cast<UINT>(itemHeight), items[index].data};
  SendMessageA(ownerWindow(), WM_MEASUREITEM, controlId(), reinterpret_cast<LPARAM>(&m));
  // The item may have been removed during the send, so the index is checked again.
  if (ListBox::of(hwnd) && valid(index)) items[index].height = std::clamp<int>(static_cast<int>(m.itemHeight), 1, 255);
}

void ListBox::fontChanged(HFONT newFont, bool repaint) {
  font = newFont;
  // Owner-drawn rows keep the height the owner gave them, whatever the font.
  if (!ownerDraw()) itemHeight = textItemHeight();
  keepIntegralHeight();
  updateScrollBars();
  if (repaint) invalidateAll();
}

void ListBox::scroll(bool vertical, int code) {
  // The thumb position is read from here because the scroll message itself carries only 16 bits of
  // it.
  SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
  GetScrollInfo(hwnd, vertical ? SB_VERT : SB_HORZ, &si);
  if (vertical) {
    // A page is one row less than fits, so one row stays in view for orientation: 6 rows move by
    // 5.
    int page = std::max(fullRows() - 1, 1);
    switch (code) {
      case SB_LINEUP: setTop(top - 1); break;
      case SB_LINEDOWN: setTop(top + 1); break;
      case SB_PAGEUP: setTop(top - page); break;
      case SB_PAGEDOWN: setTop(top + page); break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: setTop(si.nTrackPos); break;
      case SB_TOP: setTop(0); break;
      case SB_BOTTOM: setTop(maxTop()); break;
    }
    return;
  }
  // A line is one average character, and a page leaves one line of overlap but is never less than
  // a line.
  int line = std::max<int>(fontMetrics(hwnd, font).tmAveCharWidth, 1), page = std::max(clientWidth() - line, line);
  switch (code) {
    case SB_LINELEFT: setHorizontalOffset(hOffset - line); break;
    case SB_LINERIGHT: setHorizontalOffset(hOffset + line); break;
    case SB_PAGELEFT: setHorizontalOffset(hOffset - page); break;
    case SB_PAGERIGHT: setHorizontalOffset(hOffset + page); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: setHorizontalOffset(si.nTrackPos); break;
    case SB_LEFT: setHorizontalOffset(0); break;
    // The extent is past the furthest offset; the clamp brings it to extent - clientWidth().
    case SB_RIGHT: setHorizontalOffset(extent); break;
  }
}

}  // namespace qoplat::controls
