// The print sheet's life, its fonts, the group code of grouped records and
// the page metrics on the chosen printer.
// Exercised by tests/tableview/list_print_test.cpp.
#include "tableview/print_sheet.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/notification.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "platform/clock/clock.h"
#include "platform/gdi/text.h"
#include "services/app_info.h"
#include "shell/print_functions.h"
#include "storage/records/record.h"
#include "storage/tables/table.h"
#include "tableview/column_layout.h"
#include "tableview/table_view.h"

namespace {

// A copy of the font, bold when asked; null for no font.
HFONT copySheetFont(HFONT font, bool bold) {
  // The copy is a separate GDI object that the caller must own, so the sheet can delete its fonts
  // without harming the one copied from.
  LOGFONTA face{};
  if (!font || !GetObjectA(font, sizeof face, &face)) return nullptr;
  if (bold) face.lfWeight = 700;
  return CreateFontIndirectA(&face);
}

// The line height of the font on the device.
int deviceTextCy(HDC dc, HFONT font) {
  // The previous font is selected back because callers delete the measured font, and a font must
  // not be deleted while it is selected in a device context.
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, old);
  return metrics.tmHeight;
}

// The product is formed in 64 bits, and before must not be zero. A height of 120 going from 300 to
// 600 dpi becomes 240.
uint16_t rescaled(uint16_t value, int now, int before) {
  return static_cast<uint16_t>(static_cast<int64_t>(value) * now / before);
}

// Raises a margin (tenths of a millimetre) in 1 mm steps until it covers
// the printer's unprintable border.
uint16_t raiseMargin(uint16_t margin, int dpi, int border) {
  // With a border of 150 pixels at 600 dpi, a margin of 50 covers 118, 60 covers 141 and 70 covers
  // 165, so the result is 70. A margin already wide enough is unchanged. Counting in an int with
  // an upper limit keeps the value from wrapping past 16 bits.
  int m = margin;
  while (static_cast<int64_t>(m) * dpi / 254 < border && m < 0xFFFF - 10) m += 10;
  return static_cast<uint16_t>(m);
}

constexpr int32_t kGroupSumBit = static_cast<int32_t>(0x80000000u);

}  // namespace

cPrintSheet::cPrintSheet() { groupTableName.setTempName(); }

// The sheet owns its fonts, its columns and the group table, which is deleted before its temporary
// name is killed. The view's table is only borrowed and is left alone.
cPrintSheet::~cPrintSheet() {
  for (HFONT* font : {&baseFont, &titleFont, &subTitleFont, &fieldNameFont, &totalFont, &printerFont})
    replaceFont(*font, nullptr);
  for (PrintStyle& style : levelStyle) replaceFont(style.font, nullptr);
  deleteFid(fids);
  if (groupTable) {
    delete groupTable;
    groupTable = nullptr;
  }
  groupTableName.kill();
}

// The slot takes over the new font and deletes the one it held. Passing the font already in the
// slot changes nothing, so it is not deleted while still in use.
void cPrintSheet::replaceFont(HFONT& slot, HFONT font) {
  if (slot && slot != font) DeleteObject(slot);
  slot = font;
}

// Must run after the columns or their group and sum flags change, since both lists are copies
// taken in column order.
void cPrintSheet::rebuildFieldRoles() {
  groupFids.clear();
  sumFids.clear();
  if (!fids) return;
  for (int i = 0; i < fids->count(); ++i) {
    if (fids->hasFlag(i, FID_GROUP)) groupFids.push_back(fids->fldNo(i));
    if (fids->hasFlag(i, FID_SUM)) sumFids.push_back(fids->fldNo(i));
  }
}

// In group mode the answer is 0 even with sum columns, so calcLastPage and recordsPerPage then set
// no row aside for a page sum.
int cPrintSheet::sumFidCount() const {
  if (isGroupMode() || !fids) return 0;
  int n = 0;
  for (int i = 0; i < fids->count(); ++i)
    if (fids->hasFlag(i, FID_SUM)) ++n;
  return n;
}

int cPrintSheet::xFid(int column) const { return bodyRect.left + (fids ? fids->x(column) : 0); }

long cPrintSheet::printRecordCount() const {
  // Once a group table exists it is what gets printed, so its sum records count as rows too.
  if (groupTable) return groupTable->entries();
  return viewTable ? viewTable->entries() : 0;
}

// The hidden field is read as a group code only when there is a group table.
int cPrintSheet::isSumRecord(const char* buffer) const {
  return groupTable && (GetHiddenFld(buffer) & kGroupSumBit) ? 1 : 0;
}

int cPrintSheet::startFld(const char* buffer) const { return groupTable ? GetHiddenFld(buffer) & 0x0F : 0; }

// The shift copies the sum bit downwards when the code is negative; the mask removes those copies
// and leaves the 24-bit count. Unlike its neighbours it does not test groupTable, so it is meant
// for group records only.
int cPrintSheet::ctRecOfGroup(const char* buffer) const { return (GetHiddenFld(buffer) >> 4) & 0xFFFFFF; }

// Packs the level into bits 0 to 3, the count into bits 4 to 27 and the sum mark into bit 31: a
// sum of 5 records at level 2 is 0x80000052. Higher bits of a count above 16777215 or a level
// above 15 are dropped.
void cPrintSheet::setGroupRecord(char* buffer, int isSum, int count, int level) {
  uint32_t code = (static_cast<uint32_t>(count) & 0xFFFFFF) << 4 | (static_cast<uint32_t>(level) & 0x0F);
  if (isSum) code |= 0x80000000u;
  SetHiddenFld(buffer, static_cast<int32_t>(code));
}

// The caller owns the sheet. No fonts are made here, so fillPrintFonts has to run before the text
// heights are measured.
cPrintSheet* newPrintSheet(cTableView* view) {
  auto* sheet = new cPrintSheet;
  GetScreenDpi(&sheet->screenDpiX, &sheet->screenDpiY);
  if (view) {
    sheet->viewWindow = view->wnd();
    sheet->viewTable = view->baseTable();
  }
  sheet->title = kMsgPrintListTitle;
  sheet->subTitle = kMsgPrintListSubTitle;
  sheet->flags = kPrintListDefaultFlags;
  sheet->firstPrintPage = 0;
  return sheet;
}

void fillPrintFonts(cPrintSheet* sheet) {
  if (!sheet) return;
  // The base font comes first because the others are copied from it. Fonts already set, such as
  // those from a stored format, are kept.
  if (!sheet->baseFont) sheet->baseFont = copySheetFont(qoApp()->fontDef(), false);
  if (!sheet->subTitleFont) sheet->subTitleFont = copySheetFont(sheet->baseFont, false);
  for (HFONT* font : {&sheet->titleFont, &sheet->fieldNameFont, &sheet->totalFont})
    if (!*font) *font = copySheetFont(sheet->baseFont, true);
  for (PrintStyle& style : sheet->levelStyle)
    if (!style.font) style.font = copySheetFont(sheet->baseFont, true);
}

HFONT scaledPrintFont(HFONT font, int num, int den) {
  LOGFONTA face{};
  if (!font || den == 0 || !GetObjectA(font, sizeof face, &face)) return nullptr;
  // A height of -13 at 96 dpi becomes -81 at 600 dpi; the sign, which tells GDI how to read the
  // height, is preserved. A width of 0 lets GDI choose one to match.
  face.lfHeight = static_cast<LONG>(static_cast<int64_t>(face.lfHeight) * num / den);
  face.lfWidth = 0;
  return CreateFontIndirectA(&face);
}

// The sheet's own margins are passed by address, so margins raised to the printer's border are
// stored back in it.
int cPrintSheet::calcMetrics() {
  return calcPrintMetrics2(this, printerName, &orientation, &paperSize, &paperLength, &paperWidth, flags, &marginLeft,
                           &marginTop, &marginRight, &marginBottom);
}

// Gives 0 when the printer cannot be opened or measured, or when the margins leave too little
// room. By then resolution, columns and margins may already have changed, so a failed call does
// not restore the earlier state.
extern "C" int calcPrintMetrics2(cPrintSheet* sheet, char* printerName, int16_t* orientation, int16_t* paperSize,
                                 int16_t* paperLength, int16_t* paperWidth, int32_t flags, uint16_t* marginLeft,
                                 uint16_t* marginTop, uint16_t* marginRight, uint16_t* marginBottom) {
  HDC dc = getPrinterDC(printerName, orientation, paperSize, paperLength, paperWidth);
  if (!dc) return 0;
  struct DcGuard {
    HDC dc;
    ~DcGuard() { DeleteDC(dc); }
  } guard{dc};
  int dpiX = 0, dpiY = 0;
  if (!getPaperSize(dc, &sheet->paperCx, &sheet->paperCy) || !getPageSize(dc, &sheet->pageCx, &sheet->pageCy) ||
      !GetPrinterDpi(dc, &dpiX, &dpiY) || dpiX <= 0 || dpiY <= 0)
    return 0;
  // Kept before being overwritten, because columns and heights are scaled by the ratio of new to
  // old. An old value of 0 means no printer was measured yet, and nothing is scaled.
  int oldX = sheet->printerDpiX, oldY = sheet->printerDpiY;
  bool rescale = false;
  if (dpiX != oldX || dpiY != oldY) {
    sheet->printerDpiX = dpiX;
    sheet->printerDpiY = dpiY;
    if (oldX && oldY) {
      rescale = true;
      ciScale(sheet->fids, static_cast<double>(dpiX) / oldX, static_cast<double>(dpiY) / oldY);
    }
  }
  int screenY = sheet->screenDpiY > 0 ? sheet->screenDpiY : 96;
  int screenX = sheet->screenDpiX > 0 ? sheet->screenDpiX : 96;
  cPrintSheet::replaceFont(sheet->printerFont, scaledPrintFont(sheet->baseFont, dpiY, screenY));
  int baseCy = sheet->printerFont ? deviceTextCy(dc, sheet->printerFont) : 0;

  // A height of 0 is computed; any other is kept, and converted only when the printer's resolution
  // changed. This way a height from the format survives repeated calls.
  auto heightOr = [&](uint16_t& value, int computed) {
    if (value == 0)
      value = static_cast<uint16_t>(computed);
    else if (rescale)
      value = rescaled(value, dpiY, oldY);
  };
  // Needed only for measuring, so it is deleted again, while the scaled base font stays in
  // printerFont.
  HFONT nameFont = scaledPrintFont(sheet->fieldNameFont, dpiY, screenY);
  heightOr(sheet->fieldNameHeight, (nameFont ? deviceTextCy(dc, nameFont) : baseCy) + 12);
  if (nameFont) DeleteObject(nameFont);
  heightOr(sheet->recordHeight, baseCy + 12);

  int offX = 0, offY = 0;
  GetPrintingOffset(dc, &offX, &offY);
  // What remains of the paper after the left offset and the printable width: paper 4960, offset
  // 100 and page 4760 leave 100.
  int rightBorder = sheet->paperCx - offX - sheet->pageCx;
  int bottomBorder = sheet->paperCy - offY - sheet->pageCy;
  *marginLeft = raiseMargin(*marginLeft, dpiX, offX);
  *marginTop = raiseMargin(*marginTop, dpiY, offY);
  *marginRight = raiseMargin(*marginRight, dpiX, rightBorder);
  *marginBottom = raiseMargin(*marginBottom, dpiY, bottomBorder);
  auto device = [](uint16_t tenths, int dpi) { return static_cast<int16_t>(static_cast<int64_t>(tenths) * dpi / 254); };
  // Margins count from the paper's edge but device coordinates start at the printable area, hence
  // the offset is taken off. A margin of 100 at 600 dpi is 236 pixels, and with an offset of 100
  // the left side is at 136. Raising the margins first keeps this from going negative.
  sheet->marginRect.left = static_cast<int16_t>(device(*marginLeft, dpiX) - offX);
  sheet->marginRect.top = static_cast<int16_t>(device(*marginTop, dpiY) - offY);
  sheet->marginRect.right = static_cast<int16_t>(sheet->pageCx - (device(*marginRight, dpiX) - rightBorder));
  sheet->marginRect.bottom = static_cast<int16_t>(sheet->pageCy - (device(*marginBottom, dpiY) - bottomBorder));
  // As many pixels as the dpi make one inch, so the area inside the margins must be at least an
  // inch both ways.
  if (sheet->marginRect.right - sheet->marginRect.left < dpiX || sheet->marginRect.bottom - sheet->marginRect.top < dpiY) {
    qoErrorSetMsg(kMsgPrintMarginsTooLarge);
    return 0;
  }
  // Four screen pixels, converted to the printer: 25 at 600 dpi against a 96 dpi screen.
  sheet->cellMargin = 4 * dpiX / screenX;
  sheet->paperScreenCx = static_cast<int16_t>(static_cast<int64_t>(sheet->paperCx) * screenX / dpiX);
  sheet->paperScreenCy = static_cast<int16_t>(static_cast<int64_t>(sheet->paperCy) * screenY / dpiY);

  char date[64] = {};
  if (flags & (PL_DATE | PL_TIME)) {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // Holds the length of the date so that the time is added after it; with no date the time
    // starts the text.
    size_t used = 0;
    if (flags & PL_DATE)
      used = static_cast<size_t>(std::snprintf(date, sizeof date, "%d.%d.%d ", now.wYear, now.wMonth, now.wDay));
    if (flags & PL_TIME) std::snprintf(date + used, sizeof date - used, "%d:%d", now.wHour, now.wMinute);
  }
  sheet->dateText = date;

  heightOr(sheet->titleHeight, baseCy + 12);
  heightOr(sheet->subTitleHeight, baseCy + 12);
  heightOr(sheet->footerHeight, 2 * baseCy + 12);
  // The field name row is still inside this rectangle; sizePrintFids takes it off when counting
  // rows.
  sheet->bodyRect = sheet->marginRect;
  sheet->bodyRect.top += sheet->titleHeight + sheet->subTitleHeight;
  sheet->bodyRect.bottom -= sheet->footerHeight;
  if (sheet->fids) {
    sheet->fids->headerCy = static_cast<int16_t>(sheet->fieldNameHeight);
    sheet->fids->rowCy = static_cast<int16_t>(sheet->recordHeight);
  }
  return 1;
}

// Needs the rectangles and heights from calcMetrics. Rows and strips are worked out before
// calcLastPage, which multiplies them.
void cPrintSheet::sizePrintFids() {
  int body = bodyRect.bottom - bodyRect.top - fieldNameHeight;
  rowsPerPage = static_cast<int16_t>(recordHeight > 0 && body > 0 ? body / recordHeight : 0);
  calcPrintLeftFids();
  calcLastPage();
  // With no records and no sum columns lastPage is -1, yet the current page must not go below 0.
  int fitting = std::max(lastPage, 0);
  if (curPage > fitting) {
    // The preview follows its page back to the new last page.
    curPage = fitting;
    if (viewWindow) {
      cNoti moved;
      moved.value = curPage;
      moved.send(viewWindow, NOTI_RECNO);
    }
  }
}

// Splits columns too wide for one page into strips printed on separate pages. stripStart holds the
// first column of each strip and, one place after the last, the column count as an end mark.
void cPrintSheet::calcPrintLeftFids() {
  stripCount = 0;
  stripStart[0] = 0;
  if (!fids) return;
  int width = bodyRect.right - bodyRect.left;
  // Limits a column to 20 less than the body width so that it fits a strip alone, but never below
  // kFidMinCx.
  fids->SetMaxCx(std::max(width - 20, kFidMinCx));
  int first = ciFidFirstShow(fids);
  int count = fids->count();
  if (first < 0) {
    // With all columns hidden there is no strip, and the start already equals the end.
    stripStart[0] = static_cast<int16_t>(count);
    return;
  }
  fids->setLeft(first);
  int strip = first;
  stripStart[stripCount++] = static_cast<int16_t>(first);
  for (int i = first; i < count; ++i) {
    if (!fids->isVisible(i)) continue;
    // With a width of 1000 and three columns of 400, the third would end at 1200 and starts a new
    // strip, giving starts 0, 2 and the end mark 3. A strip's first column is never moved on, and
    // once kMaxPrintStrips is reached the remaining columns stay in the last strip.
    if (i != strip && fids->x(i) - fids->x(strip) + fids->cx(i) > width && stripCount < kMaxPrintStrips) {
      strip = i;
      stripStart[stripCount++] = static_cast<int16_t>(i);
    }
  }
  stripStart[stripCount] = static_cast<int16_t>(count);
  fids->setLeft(first);
}

// Multiplies the pages needed for the records by the strips. For 45 records, 10 rows and 2 strips
// without sums that is 5 * 2 = 10 pages, so lastPage, counted from 0, is 9.
void cPrintSheet::calcLastPage() {
  long n = printRecordCount();
  long r = rowsPerPage;
  long s = stripCount > 0 ? stripCount : 1;
  long pageRows = 0;
  if (sumFidCount() == 0) {
    // A body too low for one row still prints a record a page.
    pageRows = (n + std::max(r, 1L) - 1) / std::max(r, 1L);
  } else if (n <= r - 1) {
    // The records and the sum row fit together. This includes an empty list when the page has a
    // row, so it still gets a page for its sum.
    pageRows = 1;
  } else if (s >= 2 && n == r) {
    pageRows = 2;
  } else {
    // Every page row holds at least one record beside its sum row.
    pageRows = n / std::max(r - 1, 1L) + 1;
  }
  lastPage = static_cast<int32_t>(pageRows * s - 1);
}

// Uses the same reserve of one row as calcLastPage, and at least one record, so paging and page
// count go by the same number.
long cPrintSheet::recordsPerPage() const {
  long r = rowsPerPage;
  return sumFidCount() > 0 ? std::max(r - 1, 1L) : std::max(r, 1L);
}
