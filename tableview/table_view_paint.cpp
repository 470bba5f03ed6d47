// Painting the grid: the header of field names, the record selectors, the
// cells with their values and the block cursor on the current cell. Only
// the rows and cells that meet the update region are read and drawn.
// Exercised by tests/tableview/table_view_test.cpp.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "controls/typed_edit.h"
#include "core/value_type.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/region.h"
#include "platform/gdi/text.h"
#include "platform/window/paint.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window.h"
#include "shell/drawing.h"
#include "shell/library_objects.h"
#include "storage/tables/field.h"
#include "storage/tables/field_values.h"
#include "storage/tables/record_field_flags.h"
#include "storage/tables/table.h"
#include "tableview/column_layout.h"
#include "tableview/grid_painter.h"
#include "tableview/table_view.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kLightGrey = RGB(192, 192, 192);

std::string str(const cString& text) {
  const char* p = text;
  return p ? p : "";
}

bool isNumberType(uint16_t type) { return type == TYPE_INT || type == TYPE_DOUBLE || type == TYPE_BIGINT; }

int textWidth(HDC dc, const char* text) {
  SIZE size{};
  GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
  return size.cx;
}

void drawCentered(HDC dc, const cBitmap& picture, const RECT& r) {
  picture.show(dc, r.left + (r.right - r.left - picture.cx()) / 2, r.top + (r.bottom - r.top - picture.cy()) / 2);
}

}  // namespace

std::string cellExponentText(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.0e", value);
  // Always three exponent digits, as the general number format writes them.
  char* e = std::strchr(text, 'e');
  if (!e) return text;
  int exponent = std::atoi(e + 1);
  *e = 0;
  char out[80];
  std::snprintf(out, sizeof out, "%se%c%03d", text, exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
  return out;
}

int cGridPainter::clientHeight() const {
  RECT client{};
  GetClientRect(view_.hwnd, &client);
  return client.bottom;
}

int cGridPainter::clientWidth() const {
  RECT client{};
  GetClientRect(view_.hwnd, &client);
  return client.right;
}

int cGridPainter::rowTop(long r) const { return view_.fid->headerCy + static_cast<int>(r - view_.topRno) * view_.fid->rowCy; }

long cGridPainter::recordAt(int y) const {
  auto offset = static_cast<int16_t>(y - view_.fid->headerCy);
  return view_.topRno + static_cast<int16_t>(offset / view_.fid->rowCy);
}

int cGridPainter::columnAt(int x) const {
  for (int k = 0; k < view_.fid->count(); ++k)
    if (view_.fid->isVisible(k) && view_.kSelectorCx + view_.fid->x(k) + view_.fid->cx(k) > x) return k;
  return -1;
}

void cGridPainter::cellRect(RECT* out, int k, long r) const {
  out->left = view_.kSelectorCx + view_.fid->x(k);
  out->top = rowTop(r);
  out->right = out->left + view_.fid->cx(k);
  out->bottom = out->top + view_.fid->rowCy - 1;
}

void cGridPainter::editRect(RECT* out, int k, long r) const {
  out->left = view_.kSelectorCx + view_.fid->x(k) + 4;
  out->top = rowTop(r) + 1;
  out->right = out->left + view_.fid->cx(k) - 8 - (view_.cellEdit.isPopupFid(k) ? 16 : 0);
  out->bottom = rowTop(r) + view_.fid->rowCy - 1;
  if (view_.fid->hasFlag(k, FID_PUSH)) out->left += 12;
}

int cGridPainter::rowsToDraw(int height) const {
  long total = view_.entries() + (view_.appendable() ? 1 : 0);
  if (view_.topRno >= total) return 0;
  return static_cast<int>(std::min<long>(total - view_.topRno, (height - view_.fid->headerCy + 1) / view_.fid->rowCy + 1));
}

void cGridPainter::invalidateRows() {
  RECT r{0, view_.fid->headerCy, clientWidth(), clientHeight()};
  InvalidateRect(view_.hwnd, &r, TRUE);
}

void cGridPainter::invalidateFromCurrentRow() {
  RECT r{0, std::max(0, rowTop(view_.table->curRno())), clientWidth(), clientHeight()};
  InvalidateRect(view_.hwnd, &r, TRUE);
}

void cGridPainter::invalidateCurrentRow() { invalidateCurrentRowTo(clientWidth()); }

void cGridPainter::invalidateCurrentRowCells() {
  invalidateCurrentRowTo(std::min(columnsRight() + 1, clientWidth()));
}

void cGridPainter::invalidateChangedCells(const char* before) {
  const char* after = view_.record;
  if ((static_cast<uint8_t>(before[0]) ^ static_cast<uint8_t>(after[0])) & RECFLAG_DELETED) {
    invalidateCurrentRowCells();
    return;
  }
  const long r = view_.table->curRno();
  const int top = rowTop(r);
  if (top + view_.fid->rowCy <= 0 || top >= clientHeight()) return;
  RECT selector{0, top, view_.kSelectorCx, top + view_.fid->rowCy};
  InvalidateRect(view_.hwnd, &selector, TRUE);
  const int width = clientWidth();
  const size_t recordSize = static_cast<size_t>(view_.table->recSize());
  for (int k = view_.fid->left(); k < view_.fid->count(); ++k) {
    if (!view_.fid->isVisible(k)) continue;
    RECT cell{};
    cellRect(&cell, k, r);
    if (cell.left >= width) break;
    const cFld* fld = view_.table->getFld(view_.fid->fldNo(k));
    const bool same = fld && static_cast<size_t>(fld->offset) + fld->size <= recordSize &&
                      std::memcmp(before + fld->offset, after + fld->offset, fld->size) == 0;
    if (!same) InvalidateRect(view_.hwnd, &cell, TRUE);
  }
}

void cGridPainter::invalidateCurrentRowTo(int right) {
  int top = rowTop(view_.table->curRno());
  RECT r{0, top, right, top + view_.fid->rowCy};
  if (r.bottom > 0 && r.top < clientHeight()) InvalidateRect(view_.hwnd, &r, TRUE);
}

void cGridPainter::onPaint() {
  PaintScope painting(view_.hwnd);
  HDC dc = painting.dc();
  const HFONT font = view_.gridFont();
  HGDIOBJ old = SelectObject(dc, font);
  RECT client{};
  GetClientRect(view_.hwnd, &client);
  int rows = rowsToDraw(client.bottom);
  const RECT area = painting.area();
  // The current cell under a block cursor drawn at the paint's end is
  // left to it: drawn here too, it would be drawn twice.
  const bool markAfter = markFollowsPaint(area);
  cellLeftToMark = markAfter;
  int right = drawHeader(dc, font, rows, area);
  int bottom = draw_list(dc, rows, right, area);
  cellLeftToMark = false;
  COLORREF workspace = GetSysColor(COLOR_APPWORKSPACE);
  drawn_.fill(dc, right + 1, 0, client.right, client.bottom, workspace);
  drawn_.fill(dc, 0, bottom, right + 1, client.bottom, workspace);
  SelectObject(dc, old);
  // The selections are inverted over what was painted, else the block
  // cursor is drawn; an open editor stands over its cell as it is.
  if (view_.selection.fidSel) view_.selection.invertColumns(view_.selection.fldSelFirst(), view_.selection.fldSelLast(), dc);
  if (view_.selection.isRecSelected()) view_.selection.invertRows(view_.selection.recSelFirst(), view_.selection.recSelLast(), dc);
  painting.end();
  if (view_.selection.fidSel || view_.selection.isRecSelected() || hidingBlock) return;
  if (view_.cellEdit.editor && !view_.cellEdit.editor->ready()) {
    blockRecord = view_.table->curRno();
    blockColumn = view_.curFid;
    return;
  }
  if (!markAfter) return;
  blockRecord = -1;
  show_block();
}

bool cGridPainter::markFollowsPaint(const RECT& area) const {
  // Selections are inverted over the paint, and an open editor stands over
  // its cell as it is: no mark.
  if (view_.selection.fidSel || view_.selection.isRecSelected() || hidingBlock) return false;
  if (view_.cellEdit.editor && !view_.cellEdit.editor->ready()) return false;
  // The mark already on the current cell, which this paint does not touch,
  // stays as it is with its editor.
  RECT mark{};
  cellRect(&mark, view_.curFid, view_.table->curRno());
  return !(blockRecord == view_.table->curRno() && blockColumn == view_.curFid && !qoplat::rectsMeet(mark, area));
}

int cGridPainter::columnsRight() const {
  int last = ciFidLastShow(view_.fid);
  return last >= 0 ? view_.kSelectorCx + view_.fid->x(last) + view_.fid->cx(last) - 1 : view_.kSelectorCx - 1;
}

HFONT cGridPainter::headerFont(HFONT grid) {
  if (bold_ && boldOf_ == grid) return bold_;
  if (bold_) DeleteObject(bold_);
  LOGFONTA face{};
  GetObjectA(grid, sizeof face, &face);
  face.lfWeight = 700;
  bold_ = CreateFontIndirectA(&face);
  boldOf_ = grid;
  return bold_;
}

cGridPainter::~cGridPainter() {
  if (bold_) DeleteObject(bold_);
}

int cGridPainter::drawHeader(HDC dc, HFONT grid, int rows, const RECT& update) {
  HGDIOBJ old = SelectObject(dc, headerFont(grid));
  SetTextColor(dc, kBlack);
  int right = columnsRight();
  int gridBottom = view_.fid->headerCy + rows * view_.fid->rowCy - 1;
  drawn_.fill(dc, 0, 0, std::min<int>(right, update.right), gridBottom, kWhite);
  // The corner button, drawn only where the paint reaches (a committed
  // edit's paint lies below it).
  const RECT corner{0, 0, view_.kSelectorCx, view_.fid->headerCy};
  if (qoplat::rectsMeet(corner, update)) drawn_.button(dc, corner.left, corner.top, corner.right, corner.bottom, nullptr);
  for (int k = view_.fid->left(); k < view_.fid->count(); ++k) {
    if (!view_.fid->isVisible(k)) continue;
    int left = view_.kSelectorCx + view_.fid->x(k);
    int width = view_.fid->cx(k);
    if (left > update.right) break;
    drawn_.line(dc, left + width - 1, 0, left + width - 1, gridBottom, kLightGrey);
    RECT cell{left, 0, left + width, view_.fid->headerCy};
    if (!qoplat::rectsMeet(cell, update)) continue;
    cString name;
    view_.table->fldName(view_.fid->fldNo(k), name);
    std::string shown = str(name);
    if (view_.table->fldIsPrimary(view_.fid->fldNo(k)))
      shown.insert(0, 1, '(').push_back(')');
    drawn_.button(dc, cell.left, cell.top, cell.right, cell.bottom, shown.c_str());
    if (k > 0 && !view_.fid->isVisible(k - 1))
      for (int i = 0; i < 4; ++i)
        drawn_.line(dc, left + 4 + i, view_.fid->headerCy - 10 - i, left + 4 + i, view_.fid->headerCy - 10 - i + 2 * i + 1, kBlack);
  }
  SelectObject(dc, old);
  return right;
}

int cGridPainter::draw_list(HDC dc, int rows, int right, const RECT& update) {
  int y = view_.fid->headerCy;
  for (int i = 0; i < rows; ++i, y += view_.fid->rowCy) {
    long r = view_.topRno + i;
    RECT selector{0, y, view_.kSelectorCx, y + view_.fid->rowCy};
    if (selector.bottom <= update.top || selector.top >= update.bottom) continue;
    const char* buffer = view_.record;
    if (r != view_.table->curRno()) {
      view_.getRecord(r, view_.scratch.data());
      buffer = view_.scratch.data();
    }
    // A row whose cell alone changed (its selector outside what is
    // painted, though inside the rectangle around it) keeps its selector.
    if (update.left < view_.kSelectorCx && RectVisible(dc, &selector))
      draw_RecordSelector(dc, r, r < view_.entries() ? static_cast<uint8_t>(buffer[0]) : 0, selector);
    disp_line(dc, buffer, r, update);
    drawn_.line(dc, view_.kSelectorCx, y + view_.fid->rowCy - 1, right + 1, y + view_.fid->rowCy - 1, kLightGrey);
  }
  return y;
}

void cGridPainter::disp_line(HDC dc, const char* buffer, long r, const RECT& update) {
  for (int k = view_.fid->left(); k < view_.fid->count(); ++k) {
    if (!view_.fid->isVisible(k)) continue;
    RECT rect{};
    editRect(&rect, k, r);
    if (rect.right < update.left) continue;
    if (rect.left > update.right) break;
    // The paint's area is often two pieces (a cell that changed and a row
    // that came into sight): a cell of the rectangle around them that
    // neither touches is not drawn.
    RECT cell{};
    cellRect(&cell, k, r);
    if (!RectVisible(dc, &cell)) continue;
    // The block cursor drawn after the paint covers the whole cell.
    if (cellLeftToMark && r == view_.table->curRno() && k == view_.curFid) continue;
    disp_fld(dc, r, k, buffer, rect, 0, 0);
  }
}

int cGridPainter::disp_fld(HDC dc, long r, int k, const char* buffer, const RECT& rect, int plain, int erase) {
  if (rect.top < view_.fid->headerCy) return 0;
  if (r >= view_.entries() && !view_.appendable()) return 0;
  int field = view_.fid->fldNo(k);
  const cFld* fld = view_.table->getFld(field);
  bool current = !plain && r == view_.table->curRno() && k == view_.curFid && !view_.selection.fidSel && !view_.selection.fidMoveDrag && !view_.selection.rnoSelDrag &&
                 !view_.selection.isRecSelected();
  COLORREF text = kBlack;
  COLORREF back = kWhite;
  if (current) {
    bool readOnly = !view_.canEdit() || (fld && (fld->flags & 1));
    text = readOnly ? kBlack : kWhite;
    back = readOnly ? kLightGrey : kBlack;
  }
  if (r < view_.entries() && (static_cast<uint8_t>(buffer[0]) & RECFLAG_DELETED)) text = kLightGrey;
  SetTextColor(dc, text);
  SetBkColor(dc, back);
  // On the screen the cell stands on its background before its text is
  // drawn (filled here, or by the paint that filled the grid white), so the
  // text is drawn without a background of its own; a picture of the grid
  // keeps the text's own background as it always drew it.
  SetBkMode(dc, erase || !plain ? TRANSPARENT : OPAQUE);
  if (erase || current) drawn_.fill(dc, rect.left, rect.top, rect.right, rect.bottom, back);
  uint16_t type = fld ? fld->type : 0;
  std::string value = str(view_.table->values().fldValueStrFormatted(buffer, field, 0));
  bool right = isNumberType(type);
  // Only a number, set to the right, needs its width: for its place and
  // the editor's.
  int width = right && !value.empty() ? textWidth(dc, value.c_str()) : 0;
  if (right && !value.empty() && width >= view_.fid->cx(k) - 8) {
    double number = 0;
    // Field values need not be aligned in the record.
    if (type == TYPE_INT) {
      int32_t v = 0;
      std::memcpy(&v, buffer + fld->offset, sizeof v);
      number = v;
    } else if (type == TYPE_BIGINT) {
      int64_t v = 0;
      std::memcpy(&v, buffer + fld->offset, sizeof v);
      number = static_cast<double>(v);
    } else {
      std::memcpy(&number, buffer + fld->offset, sizeof number);
    }
    value = cellExponentText(number);
    width = textWidth(dc, value.c_str());
  }
  if (view_.fid->hasFlag(k, FID_PUSH) && !value.empty()) {
    drawn_.fill(dc, rect.left - 14, rect.top + 1, rect.left - 4, rect.top + 10, kLightGrey);
    qoBoxRaised(dc, rect.left - 14, rect.top + 1, rect.left - 4, rect.top + 10);
  }
  RECT box = rect;
  DrawTextA(dc, value.c_str(), -1, &box, DT_WORDBREAK | (right ? DT_RIGHT : DT_LEFT));
  if (right && rect.right - rect.left >= width) return std::max(0, static_cast<int>(rect.right + 1 - rect.left - width));
  return 0;
}

void cGridPainter::draw_RecordSelector(HDC dc, long r, uint8_t flagByte, const RECT& rect) {
  if (rect.top < view_.fid->headerCy || rect.top > clientHeight()) return;
  const cLibraryObjects& objects = qolObjects();
  bool isCurrent = r == view_.table->curRno();
  if (view_.selection.isRecSelected()) {
    drawn_.button(dc, rect.left, rect.top, rect.right, rect.bottom, nullptr);
  } else if (r >= view_.entries()) {
    drawn_.button(dc, rect.left, rect.top, rect.right, rect.bottom, "+");
  } else if (isCurrent && view_.status == REC_OCCUPIED) {
    drawn_.button(dc, rect.left, rect.top, rect.right, rect.bottom, nullptr);
    drawCentered(dc, objects.recordOccupied, rect);
  } else if (isCurrent && view_.status == REC_WRITING) {
    drawn_.button(dc, rect.left, rect.top, rect.right, rect.bottom, nullptr);
    drawCentered(dc, objects.recordWriting, rect);
  } else if (flagByte & RECFLAG_DELETED) {
    drawn_.button(dc, rect.left, rect.top, rect.right, rect.bottom, "~");
  } else {
    drawn_.button(dc, rect.left, rect.top, rect.right, rect.bottom, nullptr);
    if (isCurrent) drawCentered(dc, objects.recordCurrent, rect);
  }
}

// The selector's place when it is in sight (not under the header, not
// below the window); false when it is not.
bool cGridPainter::selectorInSight(long r, RECT* rect) const {
  if (r < 0 || !view_.hwnd || !view_.fid || view_.selection.rnoSelDrag) return false;
  int top = rowTop(r);
  *rect = RECT{0, top, view_.kSelectorCx, top + view_.fid->rowCy};
  return top >= view_.fid->headerCy && top <= clientHeight();
}

void cGridPainter::invalidateRecordSelector(long r) {
  RECT rect{};
  if (selectorInSight(r, &rect)) InvalidateRect(view_.hwnd, &rect, FALSE);
}

void cGridPainter::repaintRecordSelector(long r) {
  RECT rect{};
  // A row out of sight (the one a move down goes to before the rows
  // scroll) has nothing to draw.
  if (!selectorInSight(r, &rect)) return;
  // A row a paint is due over (its record written) gets its selector from
  // that paint, as the record stands then.
  if (paintDueOver(rect)) return;
  // A row partly in sight at the bottom (the one a move down goes to
  // before the rows scroll up by one) gets its selector from the paint
  // after the scroll, whole where the row then stands: drawn here, its
  // visible part would be moved up with the rows and the rest drawn by
  // that paint all the same.
  if (rect.bottom > clientHeight()) {
    InvalidateRect(view_.hwnd, &rect, FALSE);
    return;
  }
  uint8_t flagByte = 0;
  if (r < view_.entries()) {
    view_.getRecord(r, view_.scratch.data());
    flagByte = static_cast<uint8_t>(r == view_.table->curRno() ? view_.record[0] : view_.scratch[0]);
  }
  HDC dc = GetDC(view_.hwnd);
  HGDIOBJ old = SelectObject(dc, view_.gridFont());
  draw_RecordSelector(dc, r, flagByte, rect);
  SelectObject(dc, old);
  ReleaseDC(view_.hwnd, dc);
}

// The block cursor: the current cell drawn inverted. Drawing it can send
// messages back to the grid, so a move inside a move is skipped.
void cGridPainter::move_block() {
  static int moving = 0;
  if (moving || !view_.hwnd || !view_.fid || view_.selection.fidSel || view_.selection.isRecSelected()) return;
  ++moving;
  // The mark already on the current cell, its editor collapsed and empty,
  // is drawn again where it stands: taking it down first would draw the
  // cell plain only to draw it inverted, and park the editor away and
  // back, leaving the strip it uncovered to be painted again for nothing.
  if (markOnCurrentCell() && view_.cellEdit.restsEmpty()) {
    blockRecord = -1;
    blockColumn = -1;
  } else {
    hide_block();
  }
  show_block();
  --moving;
}

bool cGridPainter::markOnCurrentCell() const {
  return blockRecord >= 0 && blockRecord == view_.table->curRno() && blockColumn == view_.curFid;
}

void cGridPainter::show_block() {
  if (!view_.fid->isVisible(view_.curFid)) return;
  long r = view_.table->curRno();
  RECT rect{};
  editRect(&rect, view_.curFid, r);
  // A grid with no row there (no records and no new row, as under a
  // form's own new record) shows no cursor and no editor bar.
  const bool noRow = r >= view_.entries() + (view_.appendable() ? 1 : 0);
  if (noRow || rect.top < view_.fid->headerCy || rect.left < 0 || rect.top >= clientHeight()) {
    view_.cellEdit.hide_edit();
    return;
  }
  HDC dc = GetDC(view_.hwnd);
  HGDIOBJ old = SelectObject(dc, view_.gridFont());
  int offset = disp_fld(dc, r, view_.curFid, view_.record, rect, 0, 1);
  SelectObject(dc, old);
  ReleaseDC(view_.hwnd, dc);
  blockRecord = r;
  blockColumn = view_.curFid;
  view_.cellEdit.show_edit(offset, view_.curFid, rect);
}

bool cGridPainter::paintDueOver(const RECT& rect) const {
  RECT pending{};
  if (!GetUpdateRect(view_.hwnd, &pending, FALSE)) return false;
  // A rectangle reaching past the bounds of what waits is not covered: no
  // regions are made to say so.
  const bool past = rect.left < pending.left || rect.top < pending.top || rect.right > pending.right ||
                    rect.bottom > pending.bottom;
  if (past && !IsRectEmpty(&rect)) return false;
  HRGN due = CreateRectRgn(0, 0, 0, 0);
  HRGN outside = CreateRectRgnIndirect(&rect);
  bool covered = GetUpdateRgn(view_.hwnd, due, FALSE) != ERROR && CombineRgn(outside, outside, due, RGN_DIFF) == NULLREGION;
  DeleteObject(outside);
  DeleteObject(due);
  return covered;
}

void cGridPainter::hide_block() {
  // A paint while the editor is taken away must not place the mark anew
  // while the old one is still to be taken down here.
  ++hidingBlock;
  view_.cellEdit.hide_edit();
  --hidingBlock;
  if (blockRecord >= 0 && blockColumn >= 0 && view_.fid->isVisible(blockColumn)) {
    RECT rect{};
    editRect(&rect, blockColumn, blockRecord);
    // A cell a paint is due over (its value changed) is drawn by that paint.
    if (rect.top >= view_.fid->headerCy && !paintDueOver(rect)) {
      HDC dc = GetDC(view_.hwnd);
      HGDIOBJ old = SelectObject(dc, view_.gridFont());
      const char* buffer = view_.record;
      if (blockRecord != view_.table->curRno()) {
        view_.getRecord(blockRecord, view_.scratch.data());
        buffer = view_.scratch.data();
      }
      disp_fld(dc, blockRecord, blockColumn, buffer, rect, 1, 1);
      SelectObject(dc, old);
      ReleaseDC(view_.hwnd, dc);
    }
  }
  blockRecord = -1;
  blockColumn = -1;
}
