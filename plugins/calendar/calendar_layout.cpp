// Where the 42 cells lie in a rectangle, by display mode, and which cell a
// point of the window hits.
// Exercised by tests/calendar/paint_test.cpp.
#include <algorithm>

#include "plugins/calendar/calendar_state.h"

namespace qocal {

// Fills cells for the current mode; hitTest and insideCells read the result, so it must run again
// when the rectangle, mode or month changes. The strip modes also need buildMonth first, for
// firstCell and the month's length.
void cCalWnd::layout(const RECT& r) {
  // Clears what an earlier layout left, since a strip sets just the cells of the month's own days.
  cells.fill(CellRect{});
  const int W = r.right - r.left - 1;
  const int H = r.bottom - r.top - 1;
  lastDrawRight = r.right;
  areaLeft = r.left;
  if (mode() == MODE_FULL) {
    areaTop = r.top + kWeekHeader;
    baseWidth = W / 7;
    baseHeight = (H - kWeekHeader) / 6;
    // The pixels left over by the division go one each to the first columns, and min(col, ex)
    // shifts the later ones to match. For W = 200 the base is 28 and ex 4: columns 0-3 are 29
    // wide, column 4 starts at 116 and column 6 ends at 200.
    const int ex = W - 7 * baseWidth;
    const int ey = H - kWeekHeader - 6 * baseHeight;
    for (int row = 0; row < 6; ++row)
      for (int col = 0; col < 7; ++col) {
        CellRect& c = cells[row * 7 + col];
        c.left = r.left + col * baseWidth + std::min(col, ex);
        c.width = baseWidth + (col < ex ? 1 : 0);
        c.top = areaTop + row * baseHeight + std::min(row, ey);
        c.height = baseHeight + (row < ey ? 1 : 0);
      }
    return;
  }
  areaTop = r.top;
  const int n = monthLength();
  if (n <= 0) return;
  const bool horizontal = mode() == MODE_HORIZONTAL;
  // The days share the strip's length; the first `ex` get a pixel more.
  const int length = horizontal ? W : H;
  const int base = length / n;
  const int ex = length - n * base;
  baseWidth = horizontal ? base : W;
  baseHeight = horizontal ? H : base;
  for (int k = 0; k < n; ++k) {
    // Strip days keep their index from the full grid, so a cell number means the same day in each
    // mode.
    CellRect& c = cells[firstCell + k];
    const int along = (horizontal ? r.left : r.top) + k * base + std::min(k, ex);
    const int size = base + (k < ex ? 1 : 0);
    c = horizontal ? CellRect{along, r.top, size, H} : CellRect{r.left, along, W, size};
  }
}

int cCalWnd::hitTest(int x, int y) const {
  // Both comparisons are strict, so a point on a cell's edge hits no cell.
  auto hitsX = [&](const CellRect& c) { return c.left < x && x < c.right(); };
  auto hitsY = [&](const CellRect& c) { return c.top < y && y < c.bottom(); };
  // All rows share the same columns, so the first row settles the column and the first cell of
  // each row settles the row.
  if (mode() == MODE_FULL) {
    int col = -1, row = -1;
    for (int c = 0; c < 7 && col < 0; ++c)
      if (hitsX(cells[c])) col = c;
    for (int w = 0; w < 6 && row < 0; ++w)
      if (hitsY(cells[w * 7])) row = w;
    return col < 0 || row < 0 ? -1 : row * 7 + col;
  }
  const int n = monthLength();
  for (int k = 0; k < n; ++k) {
    const CellRect& c = cells[firstCell + k];
    if (mode() == MODE_HORIZONTAL) {
      if (y - areaTop > c.height) return -1;
      if (hitsX(c)) return firstCell + k;
    } else if (hitsY(c)) {
      return firstCell + k;
    }
  }
  return -1;
}

// Edges count as inside here, unlike in hitTest, so a point on a grid line is inside the cells yet
// hits none. In full mode the weekday header lies above cells[0] and is outside.
bool cCalWnd::insideCells(int x, int y) const {
  const CellRect& first = mode() == MODE_FULL ? cells[0] : cells[firstCell];
  const CellRect& last = mode() == MODE_FULL ? cells[kCells - 1] : cells[firstCell + monthLength() - 1];
  return x >= first.left && y >= first.top && x <= last.right() && y <= last.bottom();
}

}  // namespace qocal
