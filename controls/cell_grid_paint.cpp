// Painting the grid (the table's background and lines, the row markers,
// each cell by the kind its owner gives, the current-cell look with and
// without the focus, the selected rows inverted) and its vertical
// scrolling by rows, pages, the scroll bar and the wheel.
// Exercised by tests/controls/cell_grid_test.cpp.
#include <algorithm>
#include <cstring>

#include "controls/cell_grid.h"
#include "controls/color_combo.h"
#include "controls/typed_edit.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/region.h"
#include "platform/gdi/text.h"
#include "platform/window/icons.h"
#include "platform/window/paint.h"
#include "platform/window/scroll_bars.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window.h"
#include "shell/bitmap_holder.h"
#include "shell/drawing.h"
#include "shell/library_objects.h"
#include "shell/text_draw.h"

namespace {

// Paints the visible part of the grid and keeps its scroll position and scroll bar in step.
// onPaint walks the rows from top downwards and hands each cell that meets the update area to
// paintCell, then inverts the selected rows over the finished picture. Scrolling goes through
// setTopRow, which limits the new top row, moves or invalidates pixels and refreshes the bar with
// show_vscroll. The scroll bar and wheel handlers call hide_block before that change and
// move_block after it.
constexpr COLORREF kCellWhite = RGB(255, 255, 255);
constexpr COLORREF kCellBlack = RGB(0, 0, 0);
constexpr COLORREF kCellSilver = RGB(192, 192, 192);
constexpr COLORREF kCellTeal = RGB(0, 128, 128);

// Measures with whatever font is selected into the DC, so the caller must select the cell's font
// first.
int cellTextWidth(HDC dc, const char* text) {
  SIZE size{};
  GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
  return size.cx;
}

}  // namespace

// Returns how far the text starts from the left of its box when it is centred or right-aligned and
// fits, and 0 in the other cases. Rows are checked against rowsShown(), not entries(), so a row
// past the last entry can be painted too.
int cCell::paintCell(HDC dc, int column, int row) {
  if (row < 0 || row >= rowsShown() || column < 0 || column >= static_cast<int>(columns.size())) return 0;
  RECT cell, r;
  get_cellrect(&cell, column, row);
  editRect(&r, column, row);
  // Focus counts only when the edit control has it. With the focus on the grid window itself the
  // current cell gets the unfocused look.
  bool focused = curEdit && GetFocus() == curEdit->wnd();
  bool current = column == blockCol && row == blockRow;
  bool opens = canOpen(column, row) != 0;
  bool editable = opens && canEdit(column, row);
  bool selection = isSelected();
  COLORREF textColour = kCellBlack;
  COLORREF textBack = kCellWhite;
  int backMode = TRANSPARENT;
  // While rows are selected no cell gets the current-cell look, because onPaint inverts the
  // selected band afterwards and expects plain black on white beneath it.
  if (selection) {
    qoFillRect(dc, r.left, r.top, r.right, r.bottom + 1, kCellWhite);
  } else if (editable) {
    // Opaque mode makes the text bring its own background: in the focused current cell the cell is
    // filled white and teal appears just behind the characters.
    backMode = OPAQUE;
    qoFillRect(dc, cell.left, cell.top, cell.right, cell.bottom, kCellWhite);
    if (focused && current) {
      textBack = kCellTeal;
      textColour = kCellWhite;
    } else if (current) {
      qoBox(dc, cell.left, cell.top, cell.right, cell.bottom, kCellBlack);
    }
  } else {
    qoFillRect(dc, cell.left, cell.top, cell.right, cell.bottom, kCellWhite);
    if (focused && current) {
      // A cell that opens but can't be edited is filled teal, unless the whole grid is read-only.
      // A cell that doesn't open is filled silver.
      bool teal = opens && !(styleBits & CELL_READONLY);
      qoFillRect(dc, r.left, r.top, r.right, r.bottom, teal ? kCellTeal : kCellSilver);
      textColour = kCellWhite;
    } else if (current) {
      qoBox(dc, cell.left, cell.top, cell.right, cell.bottom, kCellBlack);
    }
  }
  const cCellDispInfo& info = GetDispInfo(column, row);
  const char* text = info.text.length() > 0 ? static_cast<const char*>(info.text) : "";
  SetTextColor(dc, textColour);
  SetBkColor(dc, textBack);
  SetBkMode(dc, backMode);
  const cLibraryObjects& objects = qolObjects();
  switch (info.kind) {
    case CELLKIND_CHECK: {
      if (!info.check) return 0;
      bool markFocused = focused && current && !selection;
      cBitmap mark(objects.bitmaps[int(markFocused ? LibraryBitmap::CheckFocused : LibraryBitmap::Check)]);
      int width = cell.right - cell.left, height = cell.bottom - cell.top;
      // Centres the mark: 13 pixels in a cell 20 wide start 3 in. A mark larger than the cell
      // starts at its left or top edge and is cut to the cell's size.
      int x = cell.left + std::max(0, (width - mark.cx()) / 2);
      int y = cell.top + std::max(0, (height - mark.cy()) / 2);
      mark.show(dc, x, y, std::min(mark.cx(), static_cast<int>(cell.right - x)),
                std::min(mark.cy(), static_cast<int>(cell.bottom - y)));
      return 0;
    }
    case CELLKIND_COLOR: {
      // The swatch is a square that ends on the box's bottom edge: a box 16 high gives side 14,
      // from top + 2 to top + 16. A box of two pixels or less gets no swatch, just the name.
      int side = (r.bottom - r.top) - 2;
      int x = r.left + 1, y = r.top + 2;
      if (side > 0) {
        qoFillRect(dc, x, y, x + side, y + side, info.colour);
        qoBox(dc, x, y, x + side, y + side, kCellWhite);
        qoBox(dc, x + 1, y + 1, x + side - 1, y + side - 1, kCellBlack);
      }
      cString name;
      qoGetColorName(info.colour, name);
      SetBkMode(dc, TRANSPARENT);
      qoDrawText(dc, name.length() > 0 ? static_cast<const char*>(name) : "", x + std::max(side, 0) + 5, r.top,
                 r.right, r.bottom, DT_SINGLELINE);
      return 0;
    }
    case CELLKIND_LIST:
    case CELLKIND_TEXT: {
      RECT box = r;
      if (info.kind == CELLKIND_LIST) {
        if (info.icon) DrawIcon(dc, r.left, r.top, info.icon);
        // The 16 pixels are kept free even without an icon, so the texts of a list column line up.
        box.left += 16;
        if (!*text) return 0;
      }
      // The font has to be selected before cellTextWidth measures, and the old one put back before
      // any return below.
      HGDIOBJ old = SelectObject(dc, info.bold && info.kind == CELLKIND_TEXT ? boldFont : hfont);
      const FLDATTR& attr = columns[column];
      // Centring wins when a column carries both flags.
      UINT align = (attr.flags & FLDATTR_CENTER) ? DT_CENTER : (attr.flags & FLDATTR_RIGHT) ? DT_RIGHT : 0;
      int width = box.right - box.left;
      int drawn = cellTextWidth(dc, text);
      qoDrawText(dc, text, box.left, box.top, box.right, box.bottom, DT_SINGLELINE | align);
      SelectObject(dc, old);
      if (drawn > width) return 0;
      // With a box 100 wide and text 40 wide, centred text returns 31 and right-aligned text 61.
      // The offset counts from box.left, which for a list cell lies 16 pixels inside the edit
      // rectangle.
      if (align == DT_CENTER) return (width - drawn) / 2 + 1;
      if (align == DT_RIGHT) return width + 1 - drawn;
      return 0;
    }
    default: return 0;
  }
}

void cCell::onPaint() {
  PaintScope painting(hwnd);
  HDC dc = painting.dc();
  HGDIOBJ old = SelectObject(dc, hfont);
  RECT client;
  GetClientRect(hwnd, &client);
  int n = static_cast<int>(columns.size());
  // colX holds one entry more than there are columns: colX[0] is where the first column starts and
  // colX[n] where the last one ends.
  int right = colX[n];
  int shown = rowsShown();
  // With a header of 20, rows of 18, 10 rows shown and top at 4, the rows end at 20 + 6 * 18 =
  // 128, or at the client's bottom if that comes first.
  int bottom = std::min<int>(headerCy + std::max(0, shown - top) * rowCy, client.bottom);
  qoFillRect(dc, colX[0], headerCy, right, bottom, kCellWhite);
  for (int k = 0; k <= n; ++k) {
    int x = colX[k] - 1;
    if (x >= painting.area().left && x < painting.area().right) qoLine(dc, x, headerCy, x, bottom, kCellSilver);
  }
  int y = headerCy;
  int count = entries();
  for (int row = top; row < shown && y < client.bottom; ++row, y += rowCy) {
    // Skipped rows still advance y through the loop header. That matters after the loop, where y
    // is taken as the lower end of the rows.
    if (y + rowCy <= painting.area().top || y >= painting.area().bottom) continue;
    if (markerCx > 0) {
      char number[16];
      std::snprintf(number, sizeof number, "%d", row + 1);
      // Markers count from 1. A row past the last entry shows a plus sign instead of a number.
      qoButton(dc, 0, y, markerCx, y + rowCy, row < count ? number : "+");
    }
    for (int k = 0; k < n; ++k) {
      RECT r;
      editRect(&r, k, row);
      RECT cell;
      get_cellrect(&cell, k, row);
      if (qoplat::rectsMeet(cell, painting.area())) paintCell(dc, k, row);
    }
    qoLine(dc, markerCx, y + rowCy - 1, right, y + rowCy - 1, kCellSilver);
  }
  COLORREF workspace = GetSysColor(COLOR_APPWORKSPACE);
  // A last row that is only partly visible leaves y below the client area, hence the limit.
  int paintedBottom = std::min<int>(y, client.bottom);
  qoFillRect(dc, 0, std::max(paintedBottom, headerCy), client.right, client.bottom, workspace);
  qoFillRect(dc, right, headerCy, client.right, paintedBottom, workspace);
  if (markerCx == 0 && colX[0] > 0) qoFillRect(dc, 0, headerCy, colX[0], paintedBottom, workspace);
  SelectObject(dc, old);
  // Inversion must come last, over freshly painted pixels, since inverting the same pixels twice
  // restores them. The band starts below the header even when the first selected row is scrolled
  // out above it.
  if (isSelected()) {
    int first = std::min(selAnchor, selEnd), last = std::max(selAnchor, selEnd);
    RECT band{0, std::max(getY(first), headerCy), client.right, getY(last + 1)};
    if (band.bottom > band.top) InvertRect(dc, &band);
  }
}

void cCell::show_vscroll() {
  if (!hwnd) return;
  static int nested = 0;
  // Showing or hiding the bar changes the client size, which can lead back here through onSize.
  // The counter stops that recursion, and being static it is shared by all grids.
  if (nested) return;
  ++nested;
  int n = rowsShown();
  int height = clientHeight();
  // The bar stays while top is above 0, so the user can get back to the first rows even if all
  // rows would fit. Rows that fill the height exactly also show it.
  bool visible = top > 0 || n * rowCy + headerCy >= height;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
  info.nMin = 0;
  info.nMax = n;
  info.nPos = top;
  info.nPage = static_cast<UINT>(std::max(0, (height - headerCy) / rowCy));
  SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
  ShowScrollBar(hwnd, SB_VERT, visible ? TRUE : FALSE);
  --nested;
}

void cCell::setTopRow(int row) {
  int count = entries();
  // Any entry, even the last, may become the top row. An empty grid gives 0, so callers can pass
  // values out of range.
  row = std::clamp(row, 0, std::max(count - 1, 0));
  if (row == top) return;
  int old = top;
  top = row;
  RECT client;
  GetClientRect(hwnd, &client);
  RECT area{0, headerCy, client.right, client.bottom};
  // A step of one row moves the pixels already on screen and paints just the uncovered strip, at
  // once through UpdateWindow. Larger jumps repaint the whole window.
  if (row == old + 1 || row == old - 1) {
    ScrollWindowEx(hwnd, 0, row == old + 1 ? -rowCy : rowCy, &area, &area, nullptr, nullptr, SW_INVALIDATE);
    UpdateWindow(hwnd);
  } else {
    InvalidateRect(hwnd, nullptr, FALSE);
  }
  show_vscroll();
}

void cCell::onVScroll(int code, int position) {
  int count = entries();
  // A height of 199 with rows of 20 gives 200 / 20 - 1 = 9 rows a page. The lower limit of 1 keeps
  // paging moving in a very low window.
  int page = std::max(1, (clientHeight() + 1) / rowCy - 1);
  hide_block();
  switch (code) {
    case SB_LINEUP:
      if (top > 0) setTopRow(top - 1);
      break;
    case SB_LINEDOWN:
      if (top < count - 1) setTopRow(top + 1);
      break;
    case SB_PAGEUP:
      if (top > 0) {
        setTopRow(top - page);
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      break;
    case SB_PAGEDOWN:
      if (top < count - 1) {
        setTopRow(top + page);
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      break;
    // Only the released thumb scrolls. Tracking messages fall to the default case, so the rows
    // stay put while the thumb is dragged.
    case SB_THUMBPOSITION:
      setTopRow(position);
      InvalidateRect(hwnd, nullptr, FALSE);
      break;
    default: break;
  }
  move_block();
}

void cCell::onWheel(int delta) {
  hide_block();
  // Only the sign of delta counts: each call moves one row, whatever the distance.
  setTopRow(delta > 0 ? top - 1 : top + 1);
  move_block();
}

void cCell::onSize() {
  if (columns.empty() || !hwnd) return;
  RECT client;
  GetClientRect(hwnd, &client);
  MoveWindow(header, 0, 0, client.right, headerCy, TRUE);
  int count = entries();
  // Pulls the top row back while the remaining rows plus two spare ones leave room. With a client
  // height of 200, header and rows of 20, 10 entries and top at 6, it stops at 3, where (10 - 3 +
  // 2) * 20 + 20 reaches 200.
  int newTop = top;
  while (newTop > 0 && (count - newTop + 2) * rowCy + headerCy < client.bottom) --newTop;
  // setTopRow refreshes the bar itself. Without a new top row the bar still needs its page size
  // for the new height.
  if (newTop < top) setTopRow(newTop);
  else show_vscroll();
}
