// The grid's rows selected in the marker column, the mouse over rows,
// the selection menu, the header's column sizing and select-all, and rows
// dragged within the grid or into another window.
// Exercised by tests/controls/cell_grid_test.cpp.
#include <algorithm>

#include "controls/cell_grid.h"
#include "controls/typed_edit.h"
#include "core/document_messages.h"
#include "core/messages.h"
#include "core/notification.h"
#include "platform/controls/header.h"
#include "platform/gdi/gdi.h"
#include "platform/window/caret.h"
#include "platform/window/keys.h"
#include "platform/window/menus.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/window.h"
#include "shell/library_objects.h"

namespace {

// Turns mouse input in the marker column into a selection of whole rows, kept as selAnchor and
// selEnd, both -1 when there is none, and shown by inverting pixels directly on the window. A
// press sets the capture, and the flags selecting, dragging and pressedInSelection then decide
// whether a move or release extends the selection, drags it or picks one row. Drags end in a
// notification to the owner, and drop handles a record that arrives. Header notifications resize
// columns with an inverted guide line.
HCURSOR libraryCursor(LibraryCursor which) { return qolObjects().cursors[int(which)]; }

}  // namespace

// Returns -1 in the header and past the last entry. The test on y is needed because division
// rounds toward zero: a point just above the rows would otherwise count as the top row. With top
// 3, a header of 20 and rows of 18, y = 60 gives 3 + 40 / 18 = 5.
int cCell::getRowWithPos(int y) const {
  int row = top + (y - headerCy) / rowCy;
  if (y < headerCy || row < 0 || row >= entries()) return -1;
  return row;
}

bool cCell::rowSelected(int row) const {
  return isSelected() && row >= std::min(selAnchor, selEnd) && row <= std::max(selAnchor, selEnd);
}

// Both ends are inclusive, and last < first draws nothing, which modifySel relies on. A second
// call on the same rows undoes the first, so each call must match one change of the selection
// state.
void cCell::invertRow(int first, int last) {
  if (last < first || !hwnd) return;
  RECT client;
  GetClientRect(hwnd, &client);
  RECT r{0, std::max(getY(first), headerCy), client.right, getY(last + 1)};
  if (r.bottom <= headerCy) return;
  HDC dc = GetDC(hwnd);
  InvertRect(dc, &r);
  ReleaseDC(hwnd, dc);
}

// Starts a selection at row, or moves its free end there while the anchor stays. Rows out of range
// are clamped, so dragging past either end selects up to the first or last entry.
void cCell::modifySel(int row) {
  int count = entries();
  if (count <= 0) return;
  row = std::clamp(row, 0, count - 1);
  if (isSelected()) {
    if (row == selEnd) return;
    int anchor = selAnchor, old = selEnd;
    selEnd = row;
    // Only the rows whose state changes: both spans hold the anchor, so
    // they differ at their low ends and at their high ends.
    int lowOld = std::min(anchor, old), highOld = std::max(anchor, old);
    // With anchor 5, the end moving from 8 to 3 changes the span from 5..8 to 3..5: rows 3 to 4
    // and 6 to 8 are inverted and row 5 is left alone. An end that doesn't move gives an empty
    // range.
    int lowNew = std::min(anchor, row), highNew = std::max(anchor, row);
    invertRow(std::min(lowOld, lowNew), std::max(lowOld, lowNew) - 1);
    invertRow(std::min(highOld, highNew) + 1, std::max(highOld, highNew));
    return;
  }
  // An edit that refuses to close keeps the selection from starting.
  if (!CloseEdit()) return;
  hide_block();
  selAnchor = selEnd = row;
  invertRow(row, row);
}

void cCell::selClear() {
  if (!isSelected()) return;
  int first = std::min(selAnchor, selEnd), last = std::max(selAnchor, selEnd);
  int end = selEnd;
  // The rows are inverted back while both ends are still known. The free end is saved beforehand
  // because it becomes the current row once the selection is gone.
  invertRow(first, last);
  selAnchor = selEnd = -1;
  setCurRow2(end);
  move_block();
}

void cCell::selectAll() {
  // Works as a toggle: any existing selection, even of one row, is cleared instead of extended.
  if (isSelected()) {
    selClear();
    return;
  }
  int count = entries();
  if (count <= 0 || !CloseEdit()) return;
  hide_block();
  selAnchor = 0;
  selEnd = count - 1;
  invertRow(0, count - 1);
}

void cCell::onLeftDown(int x, int y) {
  SetFocus(curEdit ? curEdit->wnd() : hwnd);
  selecting = dragging = pressedInSelection = 0;
  if (y < headerCy) return;
  if (x >= markerCx) {
    selClear();
    jump(x, y, true);
    return;
  }
  int row = getRowWithPos(y);
  if (GetKeyState(VK_SHIFT) & 0x8000) {
    // A press below the last entry has no row of its own, so the raw row number is passed on and
    // modifySel clamps it to the last one.
    modifySel(row >= 0 ? row : top + (y - headerCy) / rowCy);
    SetCapture(hwnd);
    selecting = 1;
    return;
  }
  // The selection stays untouched for now: a move will turn this press into a drag, and a release
  // without a move will reduce the selection to the pressed row.
  if (row >= 0 && rowSelected(row)) {
    pressedInSelection = 1;
    SetCapture(hwnd);
    return;
  }
  if (row < 0) return;
  selClear();
  modifySel(row);
  SetCapture(hwnd);
}

void cCell::onMouseMove(int x, int y) {
  // Without the capture no press in the marker column is under way, so plain hovering does
  // nothing.
  if (GetCapture() != hwnd) return;
  if (selecting) {
    modifySel(top + (y - headerCy) / rowCy);
    return;
  }
  if (dragging) {
    POINT screen{x, y};
    ClientToScreen(hwnd, &screen);
    HWND under = WindowFromPoint(screen);
    // Asks the window under the pointer whether it takes this kind of data. The answer only picks
    // the cursor.
    LRESULT takes = under ? SendMessageA(under, DOC_DROPQUERY, WPARAM(dragKind()), 0) : 0;
    SetCursor(libraryCursor(takes ? LibraryCursor::Move : LibraryCursor::Invalid));
    return;
  }
  // The first move after a press inside the selection starts the drag, with no minimum distance.
  if (pressedInSelection) {
    dragging = 1;
    SetCursor(libraryCursor(LibraryCursor::Move));
    return;
  }
  selecting = 1;
  modifySel(top + (y - headerCy) / rowCy);
}

void cCell::onLeftUp(int x, int y) {
  if (GetCapture() != hwnd) return;
  SetCursor(libraryCursor(LibraryCursor::Arrow));
  ReleaseCapture();
  if (selecting) {
    modifySel(top + (y - headerCy) / rowCy);
  } else if (dragging) {
    POINT screen{x, y};
    ClientToScreen(hwnd, &screen);
    DROPINFO info;
    info.source = hwnd;
    info.target = WindowFromPoint(screen);
    info.x = screen.x;
    info.y = screen.y;
    // drop turns away a record whose dragData is still 0.
    info.dragData = 0;
    notify(CELLN_DRAGEND, curCol, curRow, &info);
  } else {
    int row = getRowWithPos(y);
    if (row >= 0) {
      // The old selection has to be dropped first, or modifySel would extend it instead of
      // starting a new one. Unlike selClear, this leaves the current row where it is.
      if (isSelected()) {
        int first = std::min(selAnchor, selEnd), last = std::max(selAnchor, selEnd);
        invertRow(first, last);
        selAnchor = selEnd = -1;
      }
      modifySel(row);
    }
  }
  selecting = dragging = pressedInSelection = 0;
}

void cCell::onRightDown(int x, int y) {
  SetFocus(curEdit ? curEdit->wnd() : hwnd);
  selecting = dragging = pressedInSelection = 0;
  if (y < headerCy) return;
  int row = getRowWithPos(y);
  // A right press inside the selection keeps it, so that the context menu can act on those rows.
  if (row >= 0 && rowSelected(row)) return;
  selClear();
  jump(x, y, false);
}

void cCell::onContextMenu(int x, int y) {
  POINT screen{x, y};
  // Windows sends -1, -1 when the menu is asked for from the keyboard. It then opens at the lower
  // left corner of the current cell.
  if (x == -1 && y == -1) {
    RECT r;
    editRect(&r, curCol, curRow);
    screen = POINT{r.left, r.bottom};
    ClientToScreen(hwnd, &screen);
  }
  POINT p = screen;
  ScreenToClient(hwnd, &p);
  int row = getRowWithPos(p.y);
  if (row >= 0 && rowSelected(row)) {
    selectionMenu(screen);
    return;
  }
  RECT r;
  editRect(&r, curCol, curRow);
  // The keyboard case needs its own test, because PtInRect leaves out the bottom edge on which
  // that point lies.
  if (PtInRect(&r, p) || (x == -1 && y == -1)) cellMenu(screen);
}

void cCell::selectionMenu(POINT screen) {
  if (styleBits & CELL_NODELETE) return;
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, CELLCMD_CLEAR, kMsgItemMenuDelete);
  UINT chosen =
      static_cast<UINT>(TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x, screen.y, 0, hwnd, nullptr));
  DestroyMenu(menu);
  if (chosen == CELLCMD_CLEAR) deleteRow(0);
}

// The inverted line that follows a column's right edge while it is sized.
void cCell::trackLine(int item, int width) {
  if (!trackDc) return;
  RECT client;
  GetClientRect(hwnd, &client);
  // Inverting the old line again erases it. A trackX of -1 means no line is on screen, and a
  // negative item just erases.
  if (trackX >= 0) {
    RECT old{trackX, 0, trackX + 1, client.bottom};
    InvertRect(trackDc, &old);
  }
  trackX = -1;
  if (item < 0) return;
  int left = 0;
  // With markers, header item 0 is the marker column, so item 2 belongs to column 1. Without them
  // items and columns share their numbers.
  if (markerCx > 0) left = item == 0 ? 0 : get_fldX(item - 1);
  else left = get_fldX(item);
  trackX = left + width;
  RECT line{trackX, 0, trackX + 1, client.bottom};
  InvertRect(trackDc, &line);
}

LRESULT cCell::onHeaderNotify(const void* record) {
  const auto* info = static_cast<const NMHEADERA*>(record);
  if (!info || info->hdr.hwndFrom != header) return 0;
  int width = info->pitem ? info->pitem->cxy : 0;
  switch (info->hdr.code) {
    case HDN_BEGINTRACKA:
      // Returning 1 refuses the sizing, for other buttons than the left and when the open edit
      // won't close.
      if (info->iButton != 0 || !CloseEdit()) return 1;
      trackDc = GetDC(hwnd);
      trackX = -1;
      trackLine(info->iItem, width);
      return 0;
    case HDN_TRACKA: trackLine(info->iItem, width); return 0;
    case HDN_ENDTRACKA: {
      // The line must be erased before its DC is released, since trackLine does nothing without
      // one.
      trackLine(-1, 0);
      if (trackDc) ReleaseDC(hwnd, trackDc);
      trackDc = nullptr;
      // No column gets narrower than a row is high. The header control is then given this width
      // too, so both agree.
      width = std::max(width, rowCy);
      HDITEMA item{};
      item.mask = HDI_WIDTH;
      item.cxy = width;
      SendMessageA(header, HDM_SETITEMA, WPARAM(info->iItem), reinterpret_cast<LPARAM>(&item));
      int column = markerCx > 0 || !(styleBits & CELL_NOMARKER) ? info->iItem - 1 : info->iItem;
      if (styleBits & CELL_NOMARKER) column = info->iItem;
      // With a marker column, item 0 gives -1 here, and the new width goes to the markers instead
      // of a column.
      if (column < 0) {
        markerCx = width;
        calc_xfld();
        repaintDown(top);
        InvalidateRect(hwnd, nullptr, FALSE);
      } else if (column < static_cast<int>(columns.size())) {
        columns[column].width = width;
        calc_xfld();
        repaintFromCol(column);
      }
      move_block();
      return 0;
    }
    case HDN_ITEMCLICKA:
      if (info->iItem == 0 && !(styleBits & CELL_NOMARKER)) selectAll();
      return 0;
    default: return 0;
  }
}

int cCell::dragKind() const { return static_cast<int>(notify(CELLN_DRAGQUERY, curCol, curRow)); }

LRESULT cCell::dropQuery(int kind) const {
  if (styleBits & CELL_NODROP) return 0;
  return dragKind() == kind ? 1 : 0;
}

// The record's point is in screen coordinates. The target row is where the rows are to go in, and
// a point below the last entry means the end.
void cCell::drop(int kind, const void* record) {
  const auto* info = static_cast<const DROPINFO*>(record);
  if (!info || (styleBits & CELL_NODROP) || dragKind() != kind) return;
  POINT p{info->x, info->y};
  ScreenToClient(hwnd, &p);
  RECT client;
  GetClientRect(hwnd, &client);
  if (!PtInRect(&client, p) || info->dragData == 0) return;
  int target = top + (p.y - headerCy) / rowCy;
  if (p.y < headerCy || target < 0) return;
  int count = entries();
  if (target >= count) target = count;
  if (info->source == hwnd) {
    if (count <= 1 || !isSelected()) return;
    int first = std::min(selAnchor, selEnd), last = std::max(selAnchor, selEnd);
    // Dropping rows 4 to 6 on any target from 4 to 7 would leave them in place, so nothing is
    // done.
    if (target >= first && target <= last + 1) return;
    // The owner is told while the selection still names the old rows; only afterwards does it move
    // to the new place.
    notify(CELLN_DROPPED, curCol, target);
    int n = last - first + 1;
    // Rows 4 to 6 dropped at 1 end up as 1 to 3. Dropped at 10 they become 7 to 9, because taking
    // them out shifts the target up by three.
    if (target < first) {
      selAnchor = target;
      selEnd = target + n - 1;
    } else {
      selAnchor = target - n;
      selEnd = target - 1;
    }
    InvalidateRect(hwnd, nullptr, FALSE);
    return;
  }
  SetFocus(curEdit ? curEdit->wnd() : hwnd);
  hide_block();
  if (isSelected()) {
    invertRow(std::min(selAnchor, selEnd), std::max(selAnchor, selEnd));
    selAnchor = selEnd = -1;
  }
  curRow = target;
  DROPINFO copy = *info;
  LRESULT inserted = notify(CELLN_DROPOTHERS, curCol, curRow, &copy);
  // The owner answers with the number of rows it inserted, and these become the selection: 3 rows
  // at target 5 select 5 to 7. With 0 or less nothing is selected.
  if (inserted > 0) {
    selAnchor = target;
    selEnd = target + static_cast<int>(inserted) - 1;
    EntryChanged();
  }
  InvalidateRect(hwnd, nullptr, FALSE);
}
