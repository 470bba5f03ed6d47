// Painting a month: frame and grid, weekday header, selection, day labels,
// check marks and day texts, in the three display modes, flat or 3-D.
// Exercised by tests/calendar/paint_test.cpp.
#include <algorithm>
#include <cstring>

#include "platform/gdi/text.h"
#include "plugins/calendar/calendar_state.h"

namespace qocal {

namespace {

constexpr COLORREF kSundayRed = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Flips the three colour bytes and leaves the top byte alone, so the label stays readable on the
// selection. The default select colour RGB(0, 255, 0) is 0x0000FF00 and gives 0x00FF00FF, magenta.
COLORREF complement(COLORREF c) { return c ^ 0x00FFFFFFu; }

// Knows two colours: white takes the white stock pen and anything else comes out black. LineTo
// leaves out the end point, which is why several callers pass an end one pixel further on. Stock
// pens are not deleted.
void drawLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour) {
  HGDIOBJ old = SelectObject(dc, GetStockObject(colour == kWhite ? WHITE_PEN : BLACK_PEN));
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
  SelectObject(dc, old);
}

// FillRect leaves out the right and bottom edges, so a call with a cell's right() and bottom()
// stops short of the grid lines drawn there.
void fill(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
  RECT r{left, top, right, bottom};
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// A rectangle filled with the colour inside a black outline.
void outlined(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
  // Rectangle leaves out its right and bottom coordinates: with right = 51 the outline falls on
  // column 50. The old pen and brush go back before the delete, because a brush still selected
  // into a DC must not be deleted.
  HBRUSH brush = CreateSolidBrush(colour);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  Rectangle(dc, left, top, right, bottom);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(brush);
}

// Bytes of the character at the text's position (a lead byte above 0x80
// starts a two-byte character).
int charBytes(const char* s) { return static_cast<unsigned char>(s[0]) > 0x80 && s[1] ? 2 : 1; }

}  // namespace

// The tests run in order of precedence. A day outside the month takes its neighbour month's colour
// even if it has a colour of its own; inside the month the day's own colour beats Sunday red. If
// monthFirst is firstShown + 3, cells 0 to 2 get prevMonthColor.
COLORREF cCalWnd::plainLabelColor(int cell) const {
  const long day = firstShown + cell;
  if (day < monthFirst) return settings.prevMonthColor;
  if (day > monthLast) return settings.nextMonthColor;
  if (days[cell].hasDayColor) return days[cell].dayColor;
  if (cell % 7 == 0) return kSundayRed;
  return settings.dayFont.color;
}

// The right argument counts in vertical mode alone, where a day spans the whole window width. The
// other modes use the cell's own width and take the height of cell 7 for all cells.
RECT cCalWnd::labelRect(int cell, int right) const {
  const CellRect& c = cells[cell];
  if (mode() == MODE_VERTICAL) return RECT{c.left + 2, c.top + 2, right - 2, c.top + c.height - 1};
  return RECT{c.left + 2, c.top + 2, c.left + c.width, c.top + cells[7].height - 1};
}

// The box comes from lastDrawRight, so paint must have stored it first. DrawTextA is given a count
// of two bytes and does not look for a terminator.
void cCalWnd::paintLabel(HDC dc, int cell, COLORREF color) {
  RECT box = labelRect(cell, lastDrawRight);
  HGDIOBJ old = SelectObject(dc, dayFont);
  SetTextColor(dc, color);
  DrawTextA(dc, days[cell].label, 2, &box, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, old);
}

// The mark is a right-angled triangle in the upper right corner, with legs of s/2 in vertical mode
// and s/5 otherwise. With a base cell of 50 by 60, s is 50 and the legs are 25 or 10 pixels.
void cCalWnd::paintCheck(HDC dc, int cell, int right) {
  if (!days[cell].check) return;
  const CellRect& c = cells[cell];
  const int s = std::min(baseWidth, baseHeight);
  const int y = c.top + 2;
  POINT corners[3];
  if (mode() == MODE_VERTICAL) {
    corners[0] = POINT{right - 3 - s / 2, y};
    corners[1] = POINT{right - 3, y};
    corners[2] = POINT{right - 3, y + s / 2};
  } else {
    const int x = c.left + c.width - 2;
    corners[0] = POINT{x, y};
    corners[1] = POINT{x - s / 5, y};
    corners[2] = POINT{x, y + s / 5};
  }
  // Pen and brush share the colour so that the outline does not show. Both must leave the DC
  // before they are deleted.
  HPEN pen = CreatePen(PS_SOLID, 1, settings.checkColor);
  HBRUSH brush = CreateSolidBrush(settings.checkColor);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  Polygon(dc, corners, 3);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

// Draws one character at a time below the day label. The full month runs characters from left to
// right and wraps at the cell's edge; the strips put one character on each line, forming a column.
// Drawing stops at the end of the text or when no line starts above label.bottom.
void cCalWnd::paintText(HDC dc, int cell, int right) {
  const DayText& t = texts[cell];
  if (!t.present || t.text.empty()) return;
  HGDIOBJ old = SelectObject(dc, textFont);
  SetTextColor(dc, t.hasColor ? t.color : settings.textColor);
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  const int h = metrics.tmHeight;
  RECT label = labelRect(cell, right);
  const int left = label.left + (mode() == MODE_VERTICAL ? 20 : 0);
  int x = left;
  // The first line starts one text height plus two pixels under the label's top. With label.top
  // 22, h 12 and label.bottom 60, lines start at 36 and 48, and 60 ends the loop. A cell too short
  // for this gets y = label.bottom and no text.
  int y = std::min(label.top + h + 2, static_cast<int>(label.bottom));
  const char* s = t.text.c_str();
  bool firstOnLine = true;
  while (*s && y < label.bottom) {
    // Measuring, drawing and advancing all use this byte count, so a two-byte character is not
    // split between lines.
    const int n = charBytes(s);
    if (mode() == MODE_FULL) {
      SIZE size{};
      GetTextExtentPoint32A(dc, s, n, &size);
      // The firstOnLine test keeps a character wider than the cell on its line; without it the
      // text would begin by skipping a line.
      if (!firstOnLine && x + size.cx > label.right) {
        x = left;
        y += h;
        if (y >= label.bottom) break;
      }
      // The clip box ends at label.bottom, so a last line that fits in part is cut there instead
      // of running into the next row.
      RECT box{x, y, x + size.cx, std::min(y + h, static_cast<int>(label.bottom))};
      ExtTextOutA(dc, x, y, ETO_CLIPPED, &box, s, static_cast<UINT>(n), nullptr);
      x += size.cx;
      firstOnLine = false;
    } else {
      RECT box{left, y, label.right, std::min(y + h, static_cast<int>(label.bottom))};
      ExtTextOutA(dc, left, y, ETO_CLIPPED, &box, s, static_cast<UINT>(n), nullptr);
      y += h;
    }
    s += n;
  }
  SelectObject(dc, old);
}

// Later steps draw over earlier ones, so the label and text lie above the check mark. The caller
// sets the background mode and colour beforehand.
void cCalWnd::paintContent(HDC dc, int cell, COLORREF labelColor, int right) {
  paintCheck(dc, cell, right);
  paintLabel(dc, cell, labelColor);
  paintText(dc, cell, right);
}

// Repaints one cell complete with frame, background and content. An index out of range or a cell
// without area draws nothing. With paintOnly set, a selected cell is painted like an ordinary one.
void cCalWnd::paintCell(HDC dc, int cell, bool selected) {
  if (cell < 0 || cell >= kCells) return;
  const CellRect& c = cells[cell];
  if (c.width <= 0 || c.height <= 0) return;
  const int right = c.right();
  const int bottom = c.bottom();
  COLORREF labelColor;
  COLORREF background;
  if (selected && !paintOnly) {
    background = settings.selectColor;
    labelColor = complement(settings.selectColor);
    if (settings.style3D) {
      // The 3-D frame starts one pixel inside the cell, the flat one on its edge. With left 10 and
      // right() 50, the outlines span columns 11 to 50 and 10 to 50. White edges at the bottom and
      // right make the cell look sunken; the unselected branch puts them at the left and top, so
      // it looks raised.
      outlined(dc, c.left + 1, c.top + 1, right + 1, bottom + 1, background);
      drawLine(dc, c.left + 1, bottom, right + 1, bottom, kWhite);
      drawLine(dc, right, c.top + 1, right, bottom, kWhite);
    } else {
      outlined(dc, c.left, c.top, right + 1, bottom + 1, background);
    }
  } else {
    background = days[cell].hasBackColor ? days[cell].backColor : settings.backColor;
    labelColor = plainLabelColor(cell);
    if (settings.style3D) {
      outlined(dc, c.left + 1, c.top + 1, right + 1, bottom + 1, background);
      drawLine(dc, c.left + 1, c.top + 1, c.left + 1, bottom, kWhite);
      drawLine(dc, c.left + 1, c.top + 1, right, c.top + 1, kWhite);
    } else {
      outlined(dc, c.left, c.top, right + 1, bottom + 1, background);
    }
  }
  // Opaque text fills its own background, so the colour set here has to match the cell just
  // filled.
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, background);
  paintContent(dc, cell, labelColor, lastDrawRight);
}

void cCalWnd::paint(HDC dc, const RECT& r) {
  const int saved = SaveDC(dc);
  // Stored before any drawing because paintLabel and paintCell read it instead of taking the edge
  // as an argument.
  lastDrawRight = r.right;
  if (mode() == MODE_FULL)
    paintFull(dc, r);
  else
    paintStrip(dc, r);
  RestoreDC(dc, saved);
}

// The order matters: backgrounds lie under the grid, the selected cell covers the grid lines
// around it, and the header then redraws the border at areaTop over both.
void cCalWnd::paintFull(HDC dc, const RECT& r) {
  const int L = r.left, T = r.top, R = r.right, B = r.bottom;
  // With monthOnly set, days of the neighbouring months lose background and content, but their
  // grid squares are still drawn.
  auto shown = [&](int cell) { return !settings.monthOnly || inMonth(firstShown + cell); };
  // Background colours of the cells.
  for (int i = 0; i < kCells; ++i)
    if (shown(i) && days[i].hasBackColor)
      fill(dc, cells[i].left, cells[i].top, cells[i].right(), cells[i].bottom(), days[i].backColor);
  // The grid.
  if (settings.style3D) {
    // White lines run one pixel inside the top and left of the cells; with the black lines at the
    // bottoms and rights they give the raised look. Cell row * 7 stands for its row, cell col for
    // its column.
    for (int row = 0; row < 6; ++row) drawLine(dc, L + 1, cells[row * 7].top + 1, R, cells[row * 7].top + 1, kWhite);
    for (int col = 0; col < 7; ++col) drawLine(dc, cells[col].left + 1, areaTop + 1, cells[col].left + 1, B - 1, kWhite);
  } else {
    drawLine(dc, L, B, L, areaTop, kBlack);
    drawLine(dc, L, areaTop, R, areaTop, kBlack);
  }
  for (int row = 0; row < 6; ++row) drawLine(dc, L + 1, cells[row * 7].bottom(), R, cells[row * 7].bottom(), kBlack);
  for (int col = 0; col < 7; ++col) drawLine(dc, cells[col].right(), areaTop + 1, cells[col].right(), B, kBlack);
  // The current day.
  const int currentCell = cellOf(current);
  // A negative cell means there is no selection to draw.
  if (currentCell >= 0 && shown(currentCell)) paintCell(dc, currentCell, true);
  // The weekday header.
  SetBkMode(dc, TRANSPARENT);
  fill(dc, L + 1, T, R, areaTop, settings.weekBackColor);
  if (settings.style3D) {
    drawLine(dc, R, areaTop, L + 1, areaTop, kBlack);
    drawLine(dc, L + 1, T, R, T, kWhite);
    for (int col = 0; col < 7; ++col) drawLine(dc, cells[col].left + 1, T, cells[col].left + 1, areaTop, kWhite);
  } else {
    drawLine(dc, R, areaTop, L, areaTop, kBlack);
    drawLine(dc, L, areaTop, L, T, kBlack);
    drawLine(dc, L, T, R, T, kBlack);
  }
  HGDIOBJ oldFont = SelectObject(dc, weekFont);
  SetTextColor(dc, settings.weekFont.color);
  for (int col = 0; col < 7; ++col) {
    // The box stops one pixel short at the right and bottom, leaving room for the separators.
    // DT_VCENTER works only together with DT_SINGLELINE.
    RECT box{cells[col].left, T, cells[col].right() - 1, areaTop - 1};
    DrawTextA(dc, weekdayName(col), -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    drawLine(dc, cells[col].right(), T, cells[col].right(), areaTop, kBlack);
  }
  SelectObject(dc, oldFont);
  // Every other day.
  SetBkMode(dc, OPAQUE);
  for (int i = 0; i < kCells; ++i) {
    // The current cell was finished by paintCell; drawing it again here would replace its
    // complement label with the plain colour.
    if (i == currentCell || !shown(i)) continue;
    SetBkColor(dc, days[i].hasBackColor ? days[i].backColor : settings.backColor);
    paintContent(dc, i, plainLabelColor(i), R);
  }
}

// Draws the days of the month in one row or column, from firstCell for monthLength cells. The
// neighbouring months have no place here, so monthOnly is not consulted.
void cCalWnd::paintStrip(HDC dc, const RECT& r) {
  const int L = r.left, T = r.top, R = r.right, B = r.bottom;
  const bool horizontal = mode() == MODE_HORIZONTAL;
  const int n = monthLength();
  const int first = firstCell;
  for (int k = 0; k < n; ++k) {
    const int i = first + k;
    if (days[i].hasBackColor)
      fill(dc, cells[i].left, cells[i].top, cells[i].right(), cells[i].bottom(), days[i].backColor);
  }
  // The frame and the lines between the days.
  const int bottom = horizontal ? T + cells[7].height : B - 1;
  if (settings.style3D) {
    drawLine(dc, L + 1, T + 1, L + 1, bottom, kWhite);
    drawLine(dc, L + 1, T + 1, R - 1, T + 1, kWhite);
  } else {
    drawLine(dc, L, T, L, bottom, kBlack);
    drawLine(dc, L, T, R - 1, T, kBlack);
  }
  // The ends reach one pixel past the frame because LineTo omits its end point; otherwise the
  // corner at (R - 1, bottom) could stay open.
  drawLine(dc, R - 1, T, R - 1, bottom + 1, kBlack);
  drawLine(dc, L, bottom, R, bottom, kBlack);
  // Starts at 1, since the frame already serves as the first day's leading edge.
  for (int k = 1; k < n; ++k) {
    const CellRect& c = cells[first + k];
    if (horizontal) {
      drawLine(dc, c.left, T + 1, c.left, bottom, kBlack);
      if (settings.style3D) drawLine(dc, c.left + 1, T + 1, c.left + 1, bottom, kWhite);
    } else {
      drawLine(dc, L + 1, c.top, R - 1, c.top, kBlack);
      if (settings.style3D) drawLine(dc, L + 1, c.top + 1, R - 1, c.top + 1, kWhite);
    }
  }
  // The current day, sunken (3-D) or outlined (flat).
  const int currentCell = cellOf(current);
  // A current day outside the month fails this range test and no selection is drawn.
  if (currentCell >= first && currentCell < first + n) {
    const CellRect& c = cells[currentCell];
    if (horizontal) {
      if (settings.style3D) {
        fill(dc, c.left, T + 1, c.right() + 1, bottom + 1, settings.selectColor);
        drawLine(dc, c.left, bottom, c.left, T + 1, kBlack);
        drawLine(dc, c.left, T + 1, c.right() + 1, T + 1, kBlack);
      } else {
        // Starting one pixel early makes the outline cover the separator before the day as well as
        // the one after it.
        outlined(dc, c.left - 1, T - 1, c.right() + 1, bottom + 1, settings.selectColor);
      }
    } else if (settings.style3D) {
      fill(dc, L + 1, c.top, R, c.bottom() + 1, settings.selectColor);
      drawLine(dc, L + 1, c.bottom(), L + 1, c.top, kBlack);
      drawLine(dc, L + 1, c.top, R, c.top, kBlack);
    } else {
      outlined(dc, L, c.top - 1, R, c.bottom() + 1, settings.selectColor);
    }
  }
  // The days.
  SetBkMode(dc, TRANSPARENT);
  // Text is transparent here, unlike in paintFull, so the fills and the selection drawn above show
  // through behind it.
  for (int k = 0; k < n; ++k) {
    const int i = first + k;
    // A day's own colour comes first, even on the selection. The Sunday test uses the cell number
    // i, not the day count k: with first = 3, k = 4 is cell 7 and turns red.
    COLORREF color = days[i].hasDayColor          ? days[i].dayColor
                     : i == currentCell           ? complement(settings.selectColor)
                     : i % 7 == 0                 ? kSundayRed
                                                  : settings.dayFont.color;
    paintContent(dc, i, color, R);
  }
}

}  // namespace qocal
