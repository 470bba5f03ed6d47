// The page metrics of a form's printing: the printer's paper and page, the
// margins raised to what it can print, the area the copies of the form
// fill, and the records of the range on their pages.
// Exercised by tests/forms/form_printing_test.cpp.
#include <algorithm>
#include <cstdint>

#include "core/notification.h"
#include "forms/form_header.h"
#include "forms/form_preview.h"
#include "forms/form_print_block.h"
#include "forms/form_view.h"
#include "forms/user_item.h"
#include "platform/gdi/gdi.h"
#include "shell/print_functions.h"
#include "storage/tables/table.h"

namespace {

// Raises a margin (0.1 mm) a millimetre at a time until, in dots at the
// resolution, it covers the printer's blank edge; the inner margin in dots
// beyond that edge.
int coverEdge(int16_t* margin, int dpi, int edge) {
  while (*margin * dpi / 254 < edge && *margin <= INT16_MAX - 10) *margin = static_cast<int16_t>(*margin + 10);
  // At 600 dpi an edge of 150 dots raises a margin of 50 to 60 (141 dots) and then to 70 (165
  // dots), and 15 is returned. The loop also stops where another 10 would no longer fit the
  // int16_t; only then can the result be below 0.
  return *margin * dpi / 254 - edge;
}

// The printable area's offsets and the margins raised over them.
struct InnerMargins {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The printer reports its blank edge only at the left and top. The right and bottom edges are what
// remains of the paper: 4960 dots of paper, an offset of 100 and a page of 4760 leave 100 at the
// right. The block must already hold the paper, the page and the printer's resolution.
bool fitPrintMargins(cFormHeader* header, const FormPrintBlock* block, HDC dc, InnerMargins* inner) {
  int offsetX = 0, offsetY = 0;
  if (!GetPrintingOffset(dc, &offsetX, &offsetY)) return false;
  int offsetRight = block->paperWidth - offsetX - block->pageWidth;
  int offsetBottom = block->paperHeight - offsetY - block->pageHeight;
  inner->left = coverEdge(&header->marginLeft, block->printerDpiX, offsetX);
  inner->top = coverEdge(&header->marginTop, block->printerDpiY, offsetY);
  inner->right = coverEdge(&header->marginRight, block->printerDpiX, offsetRight);
  inner->bottom = coverEdge(&header->marginBottom, block->printerDpiY, offsetBottom);
  return true;
}

// A form without a table counts as one record, so it still fills one copy on one page.
long recordCount(cFormView* view) {
  cTable* table = view->baseTable();
  return table ? table->entries() : 1;
}

}  // namespace

// Records 0 to 24 at 2 across and 5 down give 24 / 10 = 2, which is three pages counted from 0.
// Counts below 1 are taken as 1, which also keeps the divisor above 0.
void computeLastPage(const cFormHeader* header, FormPrintBlock* block) {
  int perSheet = std::max<int>(1, header->recordsAcross) * std::max<int>(1, header->recordsDown);
  block->lastPage = (block->lastRecord - block->firstRecord) / perSheet;
}

// The block's screen resolution must be set beforehand, since every length in pixels is derived
// from it. The paper settings go to the printer as local copies, so whatever the call writes into
// them stays out of the header; the margins, however, are raised in the header itself.
int formPrintMetrics(cFormView* view, cFormHeader* header, FormPrintBlock* block) {
  int16_t orientation = header->orientation, paperSize = header->paperSize;
  int16_t paperLength = header->paperLength, paperWidth = header->paperWidth;
  HDC dc = getPrinterDC(view->previewer.printerName, &orientation, &paperSize, &paperLength, &paperWidth);
  if (!dc) return 0;
  int paperX = 0, paperY = 0, dpiX = 0, dpiY = 0, pageX = 0, pageY = 0;
  InnerMargins inner;
  bool measured = getPaperSize(dc, &paperX, &paperY) && GetPrinterDpi(dc, &dpiX, &dpiY) &&
                  getPageSize(dc, &pageX, &pageY);
  if (measured) {
    block->paperWidth = paperX;
    block->paperHeight = paperY;
    block->printerDpiX = dpiX;
    block->printerDpiY = dpiY;
    block->pageWidth = pageX;
    block->pageHeight = pageY;
    measured = fitPrintMargins(header, block, dc, &inner);
  }
  DeleteDC(dc);
  if (!measured) return 0;

  // Ratios from printer dots to screen pixels: 96 / 600 = 0.16 turns 4960 dots into 793 pixels.
  // The area stays in doubles, so its fractions are not lost before the copies are placed.
  double rx = static_cast<double>(block->screenDpiX) / dpiX, ry = static_cast<double>(block->screenDpiY) / dpiY;
  block->paperWidthScreen = static_cast<int16_t>(paperX * rx);
  block->paperHeightScreen = static_cast<int16_t>(paperY * ry);
  block->areaLeft = inner.left * rx;
  block->areaTop = inner.top * ry;
  block->areaWidth = (pageX - inner.right - inner.left) * rx;
  block->areaHeight = (pageY - inner.bottom - inner.top) * ry;
  // Gaps are tenths of a millimetre, 254 to the inch: a gap of 100 at 96 dpi becomes 37 pixels.
  block->gapX = static_cast<int16_t>(header->gapX / 254.0 * block->screenDpiX);
  block->gapY = static_cast<int16_t>(header->gapY / 254.0 * block->screenDpiY);
  block->dotsFactor = static_cast<int16_t>(block->screenDpiX ? dpiX * 4 / block->screenDpiX : 0);

  long count = recordCount(view);
  if (block->allRecords) {
    block->firstRecord = 0;
    block->lastRecord = static_cast<int32_t>(count - 1);
  } else {
    // With 10 records a range of 5 to 20 becomes 5 to 9, and 12 to 20 becomes 9 to 9. A reversed
    // range such as 8 to 3 shrinks to its last record, 3.
    if (block->firstRecord >= count) block->firstRecord = static_cast<int32_t>(count - 1);
    if (block->lastRecord >= count) block->lastRecord = static_cast<int32_t>(count - 1);
    if (block->lastRecord < block->firstRecord) block->firstRecord = block->lastRecord;
  }
  // Must follow the bounding of the range, because the page count comes from its final ends.
  computeLastPage(header, block);
  cNoti().send(view->wnd(), NOTI_ENTRIES);
  return 1;
}

// With 2 across, 3 down and a range starting at record 4, page 2 starts at 2 * 2 * 3 + 4 = 16. The
// block's last page must be current, since it bounds the page here.
void setPreviewPage(cFormView* view, int page) {
  FormPrintBlock* block = view->previewer.printBlock;
  if (!block || !view->form) return;
  page = std::min(page, static_cast<int>(block->lastPage));
  block->currentPage = page;
  block->pageFirstRecord =
      std::max<int>(1, view->form->recordsAcross) * page * std::max<int>(1, view->form->recordsDown) + block->firstRecord;
}

// An existing block is used again, but its range goes back to the whole table. On failure the
// block is deleted, so a pointer kept from an earlier call is no longer valid.
FormPrintBlock* cFormPreview::preparePrintBlock() {
  if (!printBlock) printBlock = new FormPrintBlock{};
  FormPrintBlock* block = printBlock;
  int dpiX = 0, dpiY = 0;
  bool ready = GetScreenDpi(&dpiX, &dpiY) != 0;
  if (ready) {
    block->screenDpiX = dpiX;
    block->screenDpiY = dpiY;
    block->firstRecord = 0;
    block->lastRecord = view_.table ? static_cast<int32_t>(std::max(0L, view_.table->entries() - 1)) : 0;
    block->allRecords = 0;
    ready = view_.form && formPrintMetrics(&view_, view_.form, block);
  }
  if (!ready) {
    delete printBlock;
    printBlock = nullptr;
    return nullptr;
  }
  cNoti().send(view_.hwnd, NOTI_ENTRIES);
  setPreviewPage(&view_, 0);
  // The root's right and bottom serve as width and height, which holds as long as its rectangle
  // starts at 0, 0.
  if (view_.root) {
    block->formWidth = view_.root->rect.right;
    block->formHeight = view_.root->rect.bottom;
  }
  return block;
}
