// One page of a printed list: which records and columns it holds, its frame
// (title and subtitle bands, the row of field names, column backgrounds and
// lines, the page number) and its rows (records, group sums, page sums,
// the grand total and the record counts).
// Exercised by tests/tableview/list_print_test.cpp.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "core/cstring.h"
#include "core/messages.h"
#include "core/value_text.h"
#include "core/value_type.h"
#include "platform/gdi/text.h"
#include "shell/drawing.h"
#include "storage/records/table_records.h"
#include "storage/tables/field.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"
#include "tableview/column_layout.h"
#include "tableview/print_list_format.h"
#include "tableview/print_sheet.h"
#include "tableview/table_view.h"

namespace {

constexpr COLORREF kGuideColour = RGB(0xC0, 0xC0, 0xC0);

// LineTo leaves out its end point, so a line drawn to `right` stops one pixel short of it. The pen
// is whatever the device context holds at the time.
void listLine(HDC dc, int x0, int y0, int x1, int y1) {
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
}

// The font chosen for a part, scaled from the screen to the printer; the
// previous font is put back and the scaled one deleted when it goes.
class PrinterFontScope {
 public:
  // The screen resolution falls back to 96 when the sheet has none. If no scaled font comes back,
  // nothing is selected, the text keeps the current font, and made() tells the caller.
  PrinterFontScope(HDC dc, const cPrintSheet& sheet, HFONT font) : dc_(dc) {
    scaled_ = scaledPrintFont(font, sheet.printerDpiY, sheet.screenDpiY > 0 ? sheet.screenDpiY : 96);
    if (scaled_) old_ = SelectObject(dc, scaled_);
  }
  // The old font has to go back before the delete, because a GDI font must not be deleted while it
  // is selected in a device context.
  ~PrinterFontScope() {
    if (scaled_) {
      SelectObject(dc_, old_);
      DeleteObject(scaled_);
    }
  }
  // A copy would delete the same font twice, so copying is ruled out.
  PrinterFontScope(const PrinterFontScope&) = delete;
  PrinterFontScope& operator=(const PrinterFontScope&) = delete;
  bool made() const { return scaled_ != nullptr; }

 private:
  HDC dc_;
  HFONT scaled_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// Word-wrapped text centred vertically in the rectangle.
void drawWrappedCentred(HDC dc, const std::string& text, const RECT& cell, UINT align) {
  // DT_CALCRECT draws nothing but changes the rectangle it is given, so the measuring works on a
  // copy. Text 16 high in a cell 40 high leaves 24 free and starts 12 below the top. Text taller
  // than the cell starts at the top and is cut off at the bottom.
  RECT measure = cell;
  int height = DrawTextA(dc, text.c_str(), -1, &measure, align | DT_WORDBREAK | DT_CALCRECT);
  RECT box = cell;
  int free = (cell.bottom - cell.top) - height;
  if (free > 0) box.top += free / 2;
  DrawTextA(dc, text.c_str(), -1, &box, align | DT_WORDBREAK);
}

void fillListRect(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
  if (right > left && bottom > top) qoFillRect(dc, left, top, right, bottom, colour);
}

// Reads the number straight out of a record buffer at the field's offset, by memcpy because the
// offset need not be aligned for the type. A type other than TYPE_INT and TYPE_BIGINT is read as a
// double, so callers must pass number fields only. An unknown field gives 0.
double listNumberOf(const cTable* table, const char* buffer, int field) {
  const cFld* f = table->getFld(field);
  if (!f) return 0;
  if (f->type == TYPE_INT) {
    int32_t v = 0;
    std::memcpy(&v, buffer + f->offset, sizeof v);
    return v;
  }
  if (f->type == TYPE_BIGINT) {
    int64_t v = 0;
    std::memcpy(&v, buffer + f->offset, sizeof v);
    return static_cast<double>(v);
  }
  double v = 0;
  std::memcpy(&v, buffer + f->offset, sizeof v);
  return v;
}

int listTextWidth(HDC dc, const std::string& text) {
  SIZE size{};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

std::string listCellText(const cString& text) { return text.hasContent() ? std::string(text.data(), text.length()) : ""; }

// The caller supplies the opening bracket and any space before it: " (" with 12 gives " (12)".
std::string countInParens(const char* before, long count) { return before + std::to_string(count) + ")"; }

}  // namespace

// lastPage is a zero-based index that counts the pages of all strips. With lastPage 5 and two
// strips the result is 5 / 2 + 1 = 3 rows of pages; a negative lastPage means no pages.
int cPrintSheet::pageRows() const {
  int strips = stripCount > 0 ? stripCount : 1;
  return lastPage < 0 ? 0 : lastPage / strips + 1;
}

// Works out what page p holds before anything is read or drawn. Pages are numbered across the
// strips first and then down: with three strips, page 5 is strip 2 of the second row, so
// pageRowNumber is 2 and stripNumber is 3. A list with a single strip keeps stripNumber 0. The
// call also moves the left column of the shared column layout.
ListPage cPrintSheet::pageLayout(int p) {
  ListPage page;
  page.page = p;
  int strips = stripCount > 0 ? stripCount : 1;
  page.strip = p % strips;
  page.pageRowNumber = p / strips + 1;
  page.stripNumber = strips == 1 ? 0 : page.strip + 1;
  bool sums = sumFidCount() > 0;
  long perPage = recordsPerPage();
  long n = printRecordCount();
  page.first = (p / strips) * perPage;
  // With 50 records at 20 a page, the third row of pages starts at record 40 and holds 10. A page
  // past the end gets 0, not a negative count.
  page.count = std::clamp<long>(n - page.first, 0, perPage);
  // Page sums appear only when the list runs over several rows of pages, since on a single row
  // they would equal the grand total. The grand total goes on every strip of the last row: with
  // lastPage 5 and three strips, on pages 3, 4 and 5.
  if (sums) {
    if (pageRows() > 1) {
      page.pageSum = page.count > 0;
      page.grandTotal = p > lastPage - strips;
    } else {
      page.grandTotal = 1;
    }
  }
  if (fids && stripCount > 0) {
    page.firstColumn = stripStart[page.strip];
    fids->setLeft(page.firstColumn);
    // The entry after the strip's own marks where the next strip begins, so stripStart needs one
    // entry more than there are strips. An entry of 0 or less leaves lastColumn at -1, which the
    // drawing methods take as a page without columns.
    int next = stripStart[page.strip + 1];
    page.lastColumn = next > 0 ? fids->prevShow(next) : -1;
    if (page.lastColumn >= page.firstColumn) page.right = xFid(page.lastColumn) + fids->cx(page.lastColumn);
  }
  if (page.right <= bodyRect.left) page.right = bodyRect.left;
  // Measured without the dx and dy offsets, which the drawing methods add. With the body at 100,
  // field names 30 high and 12 rows of 20, the bottom is 100 + 30 + 240 = 370.
  page.tableBottom = bodyRect.top + fieldNameHeight + static_cast<int>(page.count + page.sumRows()) * recordHeight;
  return page;
}

// -1 marks a slot for which no guide has been drawn.
void cPrintSheet::resetGuides() { std::fill(std::begin(guidePos), std::end(guidePos), -1); }

// Draws a guide and remembers where it went, scaled by scaleX or scaleY. Codes 0 to 6 are
// horizontal lines and keep their y; higher codes are vertical and keep their x. A code outside
// guidePos is still drawn but not remembered, which is what happens to columns beyond the end of
// the array.
void cPrintSheet::guideLine(HDC dc, int code, int x0, int y0, int x1, int y1) {
  qoLine(dc, x0, y0, x1, y1, kGuideColour);
  if (code < 0 || code >= static_cast<int>(std::size(guidePos))) return;
  guidePos[code] = code > 6 ? static_cast<int32_t>(std::lround(x0 * scaleX)) : static_cast<int32_t>(std::lround(y0 * scaleY));
}

// Draws one page in a fixed order: layout, records read, frame, then rows. The frame comes first
// because its backgrounds would otherwise cover the rows, and because drawPageRecords alters the
// record buffer. Returns 0 only when the cancel flag was found set; with no table there is nothing
// to draw and the result is 1.
int cPrintSheet::drawPage(HDC dc, int p, int dx, int dy, ABORTPROC abort, const int* cancelled, int guides) {
  cTable* source = groupTable ? groupTable : viewTable;
  if (!source) return 1;
  ListPage layout = pageLayout(p);
  HGDIOBJ old = printerFont ? SelectObject(dc, printerFont) : nullptr;
  // Room for at least one record is kept, so an empty page still has a buffer to hand on.
  std::vector<char> records(static_cast<size_t>(std::max<long>(layout.count, 1)) *
                            static_cast<size_t>(source->recSize()));
  // From here on the count is what was really read, so no row is drawn from an unfilled part of
  // the buffer. A negative result counts as no records.
  if (layout.count > 0)
    layout.count = std::max<long>(source->records().recRead(records.data(), layout.first, layout.count), 0);
  drawPageFrame(dc, layout, records.data(), dx, dy, guides);
  // The abort procedure's own result is not used; only the cancel flag, looked at straight
  // afterwards, stops the page.
  if (abort) abort(dc, 0);
  int drawn = !(cancelled && *cancelled) &&
              drawPageRecords(dc, layout, records.data(), dx, dy, abort, cancelled, guides);
  if (old) SelectObject(dc, old);
  return drawn;
}

// Backgrounds are filled before lines and names are drawn, so that no fill covers them. It only
// reads the record buffer, to find the group sums that need a background of their own.
void cPrintSheet::drawPageFrame(HDC dc, const ListPage& page, const char* records, int dx, int dy, int guides) {
  SetBkMode(dc, TRANSPARENT);
  if (guides) {
    guideLine(dc, 7, marginRect.left + dx, 0, marginRect.left + dx, paperCy);
    guideLine(dc, 8, marginRect.right + dx, 0, marginRect.right + dx, paperCy);
    guideLine(dc, 0, 0, marginRect.top + dy, paperCx, marginRect.top + dy);
    guideLine(dc, 1, 0, marginRect.bottom + dy, paperCx, marginRect.bottom + dy);
    guideLine(dc, 3, 0, bodyRect.top + dy, paperCx, bodyRect.top + dy);
    guideLine(dc, 4, 0, bodyRect.bottom + dy, paperCx, bodyRect.bottom + dy);
    guideLine(dc, 2, 0, marginRect.top + titleHeight + dy, paperCx, marginRect.top + titleHeight + dy);
  }
  // Title and date share this band, the title centred and the date at the right edge. Each gets
  // its own copy, and the band itself is then moved down for the subtitle.
  RECT band{marginRect.left + dx, marginRect.top + dy, marginRect.right + dx, marginRect.top + titleHeight + dy};
  if (title.hasContent()) {
    // The scope ends with this block, so the date below is drawn in the page's font again.
    PrinterFontScope font(dc, *this, titleFont);
    SetTextColor(dc, titleColor);
    RECT box = band;
    DrawTextA(dc, title, -1, &box, DT_CENTER | DT_TOP | DT_SINGLELINE);
  }
  if (dateText.hasContent()) {
    SetTextColor(dc, baseColor);
    RECT box = band;
    DrawTextA(dc, dateText, -1, &box, DT_RIGHT | DT_TOP | DT_SINGLELINE);
  }
  band.top += titleHeight;
  band.bottom = band.top + subTitleHeight;
  if (subTitle.hasContent()) {
    PrinterFontScope font(dc, *this, subTitleFont);
    SetTextColor(dc, subTitleColor);
    // Centring wins when both subtitle flags are set.
    UINT align = flags & PL_SUBTITLE_CENTER ? DT_CENTER : flags & PL_SUBTITLE_RIGHT ? DT_RIGHT : DT_LEFT;
    RECT box = band;
    DrawTextA(dc, subTitle, -1, &box, align | DT_TOP | DT_SINGLELINE);
  }
  // Without columns the page ends after the bands: no table, no field names and no page number.
  if (!fids || page.lastColumn < page.firstColumn) return;

  int left = xFid(page.firstColumn) + dx;
  int right = page.right + dx;
  int top = bodyRect.top + dy;
  int nameBottom = top + fieldNameHeight;
  int bottom = page.tableBottom + dy;
  int sumTop = bottom - page.sumRows() * recordHeight;
  fillListRect(dc, left, top, right, nameBottom, fieldNameBkColor);
  // With two sum rows the lower one is the grand total, matching drawPageRecords, which draws the
  // page sum first.
  if (page.sumRows() == 2) {
    fillListRect(dc, left, bottom - recordHeight, right, bottom, totalBkColor);
    fillListRect(dc, left, bottom - 2 * recordHeight, right, bottom - recordHeight, levelStyle[0].bkColor);
  } else if (page.sumRows() == 1) {
    fillListRect(dc, left, bottom - recordHeight, right, bottom, levelStyle[0].bkColor);
  }
  for (int i = page.firstColumn; i <= page.lastColumn; ++i)
    if (fids->isVisible(i))
      fillListRect(dc, xFid(i) + dx, nameBottom, xFid(i) + fids->cx(i) + dx, sumTop, fids->bkcolor(i));
  if (isGroupMode() && records && groupTable) {
    int size = groupTable->recSize();
    for (long r = 0; r < page.count; ++r) {
      const char* buffer = records + r * size;
      if (!isSumRecord(buffer)) continue;
      // A sum of level 2 is coloured from column 1 to the right edge with levelStyle[1]; level 0
      // is the total and takes the whole width. Levels beyond kPrintLevels share the last style,
      // and a start left of this strip is moved to its first column.
      int level = startFld(buffer);
      int from = level > 0 ? std::max(level - 1, page.firstColumn) : page.firstColumn;
      COLORREF colour = level > 0 ? levelStyle[std::min(level, kPrintLevels) - 1].bkColor : totalBkColor;
      int y = nameBottom + static_cast<int>(r) * recordHeight + 1;
      fillListRect(dc, xFid(from) + dx, y, right, y + recordHeight, colour);
    }
  }

  {
    PrinterFontScope font(dc, *this, fieldNameFont);
    SetTextColor(dc, fieldNameColor);
    for (int i = page.firstColumn; i <= page.lastColumn; ++i) {
      if (!fids->isVisible(i)) continue;
      int x = xFid(i) + dx;
      // Column guides are numbered from 9 by position on the page, not in the list: the third
      // column of any strip is 11. The guide stands at the column's right edge.
      if (guides) guideLine(dc, 9 + (i - page.firstColumn), x + fids->cx(i), 0, x + fids->cx(i), paperCy);
      if (i == page.firstColumn && (flags & PL_THICK_FRAME)) {
        for (int k = 0; k < 3; ++k) listLine(dc, x + k, top, x + k, bottom);
      } else if (i != page.firstColumn && (flags & PL_COLUMN_LINES)) {
        listLine(dc, x, top, x, bottom);
      }
      cString name;
      // Names come from the view's table even when the rows come from groupTable.
      viewTable->fldName(fids->fldNo(i), name);
      RECT cell{x, top, x + fids->cx(i) - 1, nameBottom};
      drawWrappedCentred(dc, listCellText(name), cell, DT_CENTER);
    }
  }
  SetTextColor(dc, baseColor);
  if (flags & PL_THICK_FRAME) {
    for (int k = 0; k < 3; ++k) listLine(dc, right - 2 + k, top, right - 2 + k, bottom);
    for (int k = 0; k < 3; ++k) listLine(dc, left, top + k, right, top + k);
  }
  if (guides) guideLine(dc, 5, 0, nameBottom - 1, paperCx, nameBottom - 1);
  // The three lines lie inside the field name row, on its last three pixel rows, and so take
  // nothing from the first record.
  for (int k = 3; k >= 1; --k) listLine(dc, left, nameBottom - k, right, nameBottom - k);
  if (flags & PL_PAGE_NUMBERS) {
    // The second row of pages gives "2" in a list with one strip, and "2-3" on the third of
    // several strips.
    std::string number = std::to_string(page.pageRowNumber);
    if (page.stripNumber) number += "-" + std::to_string(page.stripNumber);
    RECT footer{marginRect.left + dx, marginRect.bottom - footerHeight + dy, marginRect.right + dx,
                marginRect.bottom + dy};
    DrawTextA(dc, number.c_str(), -1, &footer, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
  }
}

namespace {

// The row drawing of one page, sharing the sheet, device context and offset.
class ListRowPainter {
 public:
  // Keeps references to the sheet and the page, so both must outlive the painter; drawPageRecords
  // makes one on its stack for a single page.
  ListRowPainter(cPrintSheet& sheet, HDC dc, const ListPage& page, int dx, int dy)
      : s_(sheet), dc_(dc), page_(page), dx_(dx), dy_(dy) {}

  // For a column at 100 that is 80 wide, with margin 3, top 200, inset 2 and rows of 20, the cell
  // runs from 103 to 177 and from 202 to 219.
  RECT cellOf(int column, int top, int inset) const {
    int x = s_.xFid(column) + dx_;
    return RECT{x + s_.cellMargin, top + inset, x + s_.fids->cx(column) - s_.cellMargin, top + s_.recordHeight - 1};
  }

  void cellValue(const char* buffer, int column, const RECT& cell, long count) {
    // The buffer's field offsets belong to the table it was read from, so this choice must match
    // the one in drawPage.
    cTable* table = s_.groupTable ? s_.groupTable : s_.viewTable;
    int field = s_.fids->fldNo(column);
    int mode = s_.flags & PL_BLANK_EMPTY ? VALUE_MODE_EMPTY_BLANK : 0;
    std::string text = listCellText(table->values().fldValueStrFormatted(buffer, field, mode));
    // A number cut off at the cell's edge would read as a different number, so one that does not
    // fit is written in exponent form instead. Other text simply wraps.
    if (!text.empty() && isPrintNumberType(table->fldType(field)) &&
        listTextWidth(dc_, text) >= cell.right - cell.left)
      text = cellExponentText(listNumberOf(table, buffer, field));
    if (count > 0) text += countInParens(" (", count);
    uint16_t columnFlags = s_.fids->flags(column);
    RECT box = cell;
    UINT align = DT_LEFT;
    if (columnFlags & FID_RIGHT) {
      align = DT_RIGHT;
      box.right += 1;
    } else if (columnFlags & FID_CENTER) {
      align = DT_CENTER;
    }
    drawWrappedCentred(dc_, text, box, align);
  }

  // Draws one row of the buffer, either a group sum with a label in one of its columns or a plain
  // record whose columns each have their own font and colour.
  void recordRow(char* buffer, int top) {
    bool sum = s_.isSumRecord(buffer);
    int level = s_.startFld(buffer);
    if (sum) {
      // A null style stands for level 0, the total. Its own colour, like that of a level, is used
      // only if the scaled font could be made; otherwise the base colour serves.
      const PrintStyle* style = level > 0 ? &s_.levelStyle[std::min(level, kPrintLevels) - 1] : nullptr;
      PrinterFontScope font(dc_, s_, style ? style->font : s_.totalFont);
      SetTextColor(dc_, font.made() ? (style ? style->color : s_.totalColor) : s_.baseColor);
      // The label takes the place of the value in the column of its level: column 1 for level 2,
      // column 0 for the total. If that column is hidden or on another strip, this page shows no
      // label.
      int label = level > 0 ? level - 1 : 0;
      long count = s_.ctRecOfGroup(buffer);
      for (int i = page_.firstColumn; i <= page_.lastColumn; ++i) {
        if (!s_.fids->isVisible(i)) continue;
        RECT cell = cellOf(i, top, 0);
        if (i != label) {
          cellValue(buffer, i, cell, 0);
          continue;
        }
        std::string text;
        if (level == 0) {
          text = kMsgListTotalLabel;
          if (s_.flags & PL_TOTAL_COUNT) text += countInParens("(", count);
        } else if (s_.flags & PL_GROUP_LABELS) {
          text = kMsgListSumLabel;
          if (s_.flags & PL_PAGE_COUNT) text += countInParens("(", count);
        } else {
          // Without group labels the group's own value serves as the label, so a sum row names the
          // group it closes.
          cTable* table = s_.groupTable ? s_.groupTable : s_.viewTable;
          text = listCellText(table->values().fldValueStrFormatted(buffer, s_.fids->fldNo(i), 0));
          if (s_.flags & PL_PAGE_COUNT) text += countInParens(" (", count);
        }
        DrawTextA(dc_, text.c_str(), -1, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      }
      return;
    }
    for (int i = page_.firstColumn; i <= page_.lastColumn; ++i) {
      if (!s_.fids->isVisible(i)) continue;
      PrinterFontScope font(dc_, s_, s_.fids->font(i));
      SetTextColor(dc_, font.made() ? s_.fids->color(i) : s_.baseColor);
      cellValue(buffer, i, cellOf(i, top, 0), 0);
    }
  }

  // Adds up the view's own table, not the rows just drawn. For a page sum the range is inclusive,
  // so 10 records from 40 run from 40 to 49; the grand total passes -1 for both ends instead.
  void sumRow(int top, bool grand) {
    PrinterFontScope font(dc_, s_, grand ? s_.totalFont : s_.levelStyle[0].font);
    SetTextColor(dc_, font.made() ? (grand ? s_.totalColor : s_.levelStyle[0].color) : s_.baseColor);
    long first = grand ? -1 : page_.first;
    long last = grand ? -1 : page_.first + page_.count - 1;
    for (int i = page_.firstColumn; i <= page_.lastColumn; ++i) {
      if (!s_.fids->isVisible(i)) continue;
      RECT cell = cellOf(i, top, 2);
      // Only the first column can carry the label, and only if it is not summed itself; otherwise
      // its total stands there.
      if (!s_.fids->hasFlag(i, FID_SUM)) {
        if (i == page_.firstColumn)
          DrawTextA(dc_, grand ? kMsgListTotalLabel : kMsgListSumLabel, -1, &cell,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        continue;
      }
      int field = s_.fids->fldNo(i);
      const cFld* f = s_.viewTable->getFld(field);
      long counted = 0;
      cString text;
      // Whole numbers are added in 64 bits and formatted without decimals, and only doubles go
      // through floating point and keep the field's decimals.
      if (f && f->type == TYPE_DOUBLE) {
        double total = s_.viewTable->values().fldSumDoub(field, first, last, &counted);
        text = formatValueToStr(&total, TYPE_DOUBLE, f->decimals, 1, 0);
      } else {
        int64_t total = s_.viewTable->values().fldSum(field, first, last, &counted);
        text = formatValueToStr(&total, TYPE_BIGINT, 0, 1, 0);
      }
      UINT align = s_.fids->hasFlag(i, FID_RIGHT) ? DT_RIGHT : s_.fids->hasFlag(i, FID_CENTER) ? DT_CENTER : DT_LEFT;
      drawWrappedCentred(dc_, listCellText(text), cell, align);
    }
  }

 private:
  cPrintSheet& s_;
  HDC dc_;
  const ListPage& page_;
  int dx_, dy_;
};

}  // namespace

// Draws the rows from the top down, with y always at the top of the next row, then the sum rows
// and the record counts. It changes the buffer as it goes. Returns 0 when cancelled between two
// rows, leaving the rows drawn so far.
int cPrintSheet::drawPageRecords(HDC dc, const ListPage& page, char* records, int dx, int dy, ABORTPROC abort,
                                 const int* cancelled, int guides) {
  if (!fids || !viewTable || page.lastColumn < page.firstColumn) return 1;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, baseColor);
  ListRowPainter rows(*this, dc, page, dx, dy);
  cTable* source = groupTable ? groupTable : viewTable;
  int size = source->recSize();
  int left = xFid(page.firstColumn) + dx;
  int right = page.right + dx;
  int groups = ctGroup();
  bool groupColumns = false;
  for (int i = page.firstColumn; i <= page.lastColumn; ++i) groupColumns = groupColumns || fids->hasFlag(i, FID_GROUP);
  int y = bodyRect.top + fieldNameHeight + dy;
  for (long r = 0; r < page.count; ++r, y += recordHeight) {
    if (abort) abort(dc, 0);
    if (cancelled && *cancelled) return 0;
    char* buffer = records + r * size;
    if (guides && r == 0) guideLine(dc, 6, 0, y + recordHeight, paperCx, y + recordHeight);
    if (groupTable && isGroupMode() && groupColumns) {
      // Both values are taken before the memset below overwrites part of the buffer.
      int k = startFld(buffer);
      bool sum = isSumRecord(buffer);
      if (!sum) {
        // With group labels only the columns before k are cleared; without them all group columns
        // are, as the sum rows show those values. For three groups and k 1, that is column 0 or
        // columns 0 to 2. Only the page's copy of the record changes, not the table.
        int blank = flags & PL_GROUP_LABELS ? k : groups;
        for (int c = 0; c < blank && c < fids->count(); ++c) {
          const cFld* f = source->getFld(fids->fldNo(c));
          if (f) std::memset(buffer + f->offset, 0, f->width);
        }
      }
      // A line marks each sum and each record that opens a group, starting at the column where the
      // change begins. A total has k 0 and so gives -1, which becomes the strip's first column.
      // Group labels put the line above the row, otherwise it goes below.
      if (sum || k < groups || (flags & PL_ROW_LINES)) {
        int from = std::max(sum ? k - 1 : k, page.firstColumn);
        int lineY = flags & PL_GROUP_LABELS ? y - 1 : y + recordHeight - 1;
        if (from <= page.lastColumn) listLine(dc, xFid(from) + dx, lineY, right, lineY);
      }
    } else if (flags & PL_ROW_LINES) {
      // For the first row this falls on the lowest line under the field names, so no extra line
      // shows there.
      listLine(dc, left, y - 1, right, y - 1);
    }
    rows.recordRow(buffer, y);
  }
  // y now stands just below the last record. The page sum moves it on by one row, which puts the
  // grand total underneath.
  if (page.pageSum) {
    listLine(dc, left, y - 2, right, y - 2);
    listLine(dc, left, y - 1, right, y - 1);
    rows.sumRow(y, false);
    y += recordHeight;
  }
  if (page.grandTotal) {
    listLine(dc, left, y - 2, right, y - 2);
    listLine(dc, left, y - 1, right, y - 1);
    rows.sumRow(y, true);
    y += recordHeight;
  }
  int bottom = page.tableBottom + dy;
  if (flags & PL_THICK_FRAME) {
    listLine(dc, left, bottom, right, bottom);
    listLine(dc, left, bottom + 2, right, bottom + 2);
  }
  // The counts stand below the table on the first strip only, so they are not repeated across the
  // strips. The total is added only on the last row of pages.
  if (page.strip == 0 && !isGroupMode() && (flags & (PL_PAGE_COUNT | PL_TOTAL_COUNT))) {
    std::string text;
    if (flags & PL_PAGE_COUNT) text = kMsgListPageCount + std::to_string(page.count);
    int strips = stripCount > 0 ? stripCount : 1;
    if ((flags & PL_TOTAL_COUNT) && page.page > lastPage - strips) {
      if (!text.empty()) text += " , ";
      text += kMsgListTotalCount + std::to_string(viewTable->entries());
    }
    RECT line{bodyRect.left + dx, bottom + 2, bodyRect.right + dx, bottom + 2 + recordHeight};
    DrawTextA(dc, text.c_str(), -1, &line, DT_LEFT | DT_TOP | DT_SINGLELINE);
  }
  return 1;
}
