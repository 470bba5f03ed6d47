// Printing a running form: the print job around it, the pages of the
// print range with the copies of the form laid out across and down each
// sheet, and one copy of the form drawn into any device context (a
// printer's page or the preview's page window).
// Exercised by tests/forms/form_printing_test.cpp.
#include <algorithm>
#include <cstring>
#include <string>

#include "controls/frame.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/notification.h"
#include "core/str_functions.h"
#include "core/value_type.h"
#include "forms/form_header.h"
#include "forms/form_preview.h"
#include "forms/form_print_block.h"
#include "forms/form_view.h"
#include "forms/print_job_parts.h"
#include "forms/user_item.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"
#include "shell/drawing.h"
#include "shell/gdi_selection.h"
#include "shell/print_functions.h"
#include "shell/printer_names.h"
#include "storage/tables/table.h"

namespace {

// The abort procedure runs before the flag is read, so a cancel it picks up counts at this very
// check. Its return value is not used: the flag alone decides, and a null flag means the drawing
// cannot be cancelled.
bool printCancelled(HDC dc, ABORTPROC abortProc, const int* cancelled) {
  if (abortProc) abortProc(dc, 0);
  return cancelled && *cancelled;
}

// A grid object prints the grid's own picture of its rows, in the
// object's font, boxed.
void drawGridItem(HDC dc, cUserItem* item, const RECT& r) {
  if (!item->window) return;
  cSelectedObject font(dc, item->font() ? HGDIOBJ(item->font()) : HGDIOBJ(nullptr), false);
  // One pixel is kept free on each side so that the grid's picture does not run under the box
  // drawn afterwards. The message may carry the address of this local rectangle because
  // SendMessageA returns only once it has been handled.
  RECT inside{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  SendMessageA(item->window, DOC_DRAWIMAGE, static_cast<WPARAM>(static_cast<uint32_t>(dc)),
               reinterpret_cast<LPARAM>(&inside));
  qoBox(dc, r.left, r.top, r.right, r.bottom, RGB(0, 0, 0));
}

// The field's type picks the way of drawing. Without a table, or when the table does not know the
// saved source, nothing is drawn for the object.
void drawFieldItem(HDC dc, cFormView* view, cUserItem* item, const RECT& r) {
  cTable* table = view->baseTable();
  if (!table) return;
  // The field the object was made for, whatever a script bound it to since.
  const int field = table->fldNo(item->saved.source);
  if (field < 0) return;
  switch (table->fldType(field)) {
    case TYPE_IMAGE: item->DrawImage(dc, r, 1); break;
    case TYPE_TEXT:
      view->prepareWordItem(item);
      item->drawWord(dc, r);
      break;
    default: item->draw(dc, r, item->valueText); break;
  }
}

// The order of the kind values matters here: a kind numbered above ITEM_CHART does not print, nor
// do kind 8 and ITEM_FORM. A new kind therefore prints or not by its number alone, unless it is
// named here.
bool printsItem(const cUserItem* item) {
  if (item->hasFlag(ITEMF_NOPRINT) || item->hasFlag(ITEMF_HIDDEN)) return false;
  return item->kind <= ITEM_CHART && item->kind != 8 && item->kind != ITEM_FORM;
}

}  // namespace

// Needs the block's form size, and its resolutions for bar codes. The children are painted from
// the last index down to 0, so that child 0 covers the others. A view without a root or a block
// counts as drawn and returns 1, so a caller does not mistake it for a cancel.
int drawFormCopy(HDC dc, cFormView* view, int x, int y, ABORTPROC abortProc, const int* cancelled, int printing) {
  cUserItem* root = view->rootItem();
  FormPrintBlock* block = view->previewer.printBlock;
  if (!root || !block) return 1;
  root->drawMode = printing ? ITEMDRAW_PRINT : ITEMDRAW_RUN;
  root->DrawComplex(dc, RECT{x, y, x + block->formWidth, y + block->formHeight});
  for (int i = root->childCount() - 1; i >= 0; --i) {
    if (printCancelled(dc, abortProc, cancelled)) return 0;
    cUserItem* item = root->child(i);
    if (!printsItem(item)) continue;
    // Object rectangles are relative to the form's corner: an object at left 20 in a copy placed
    // at x = 400 is drawn at 420.
    const RECT r{item->rect.left + x, item->rect.top + y, item->rect.right + x, item->rect.bottom + y};
    item->drawMode = printing ? ITEMDRAW_PRINT : ITEMDRAW_RUN;
    switch (item->kind) {
      case ITEM_FIELD: drawFieldItem(dc, view, item, r); break;
      case ITEM_IMAGEBOX: item->DrawImage(dc, r, 1); break;
      // A line is drawn from its own end points, not from the rectangle, so these need the same
      // shift by x and y.
      case ITEM_LINE:
        item->DrawLine(dc, item->linePoints[0] + x, item->linePoints[1] + y, item->linePoints[2] + x,
                       item->linePoints[3] + y);
        break;
      case ITEM_CHECKBOX:
      case ITEM_RADIO: item->drawChoice(dc, r, view->objects.itemIsChecked(item)); break;
      case ITEM_LABEL:
      case ITEM_VAR:
      case ITEM_COMBOOLD:
      case ITEM_COMBOBOX: item->draw(dc, r, item->valueText); break;
      case ITEM_CHILDTABLE:
      case ITEM_SUBTABLE:
      case ITEM_BASETABLE: drawGridItem(dc, item, r); break;
      case ITEM_WORD:
        view->prepareWordItem(item);
        item->drawWord(dc, r);
        break;
      case ITEM_BARCODE:
        // Printer dots per screen pixel, 600 / 96 = 6.25 for example, and 1 while the screen
        // resolution is unknown. They are set for the preview as well as for paper, and must be in
        // place before drawBarcode runs.
        item->printScaleX = block->screenDpiX ? static_cast<double>(block->printerDpiX) / block->screenDpiX : 1;
        item->printScaleY = block->screenDpiY ? static_cast<double>(block->printerDpiY) / block->screenDpiY : 1;
        item->drawBarcode(dc, r);
        break;
      default: item->draw(dc, r, nullptr); break;
    }
    // Put back so that later painting of the running form does not find the object in print mode.
    item->drawMode = ITEMDRAW_RUN;
  }
  root->drawMode = ITEMDRAW_RUN;
  return 1;
}

// The block must hold current metrics and a current last page. Copies are collated: the whole page
// range runs through once for each. With a base table the view itself is moved from record to
// record and is left on the last one shown, so a caller that needs the old record must restore it.
int printFormPages(const PRINTCTX& job, cFormView* view) {
  FormPrintBlock* block = view->previewer.printBlock;
  cFormHeader* header = view->formHeader();
  if (!block || !header || !job.pd) return 0;
  HDC dc = job.pd->hDC;
  const int across = std::max<int>(1, header->recordsAcross);
  const int down = std::max<int>(1, header->recordsDown);
  const int copies = printLoopCopies(job.pd);
  for (int copy = 0; copy < copies; ++copy) {
    int first = 0, last = block->lastPage;
    // The dialog counts pages from 1, the loop from 0: pages 2 to 4 become 1 to 3. A first page of
    // 0 or 1 both mean the start, and the last is held to the pages the block really has.
    if (job.pd->Flags & PD_PAGENUMS) {
      first = job.pd->nFromPage < 2 ? 0 : job.pd->nFromPage - 1;
      last = std::min<int>(job.pd->nToPage - 1, block->lastPage);
    }
    prShowPageRange(first, last);
    for (int page = first; page <= last; ++page) {
      prShowPageCur(page);
      // Page 1 at 2 across and 3 down, with a range starting at record 4, begins at record 10. A
      // page that would begin past the range ends this copy before a blank sheet is started.
      long k = static_cast<long>(page) * across * down + block->firstRecord;
      if (k > block->lastRecord) break;
      if (!prStartPage(dc)) return 0;
      // The window and viewport extents take effect only in a scalable mapping mode, so the mode
      // comes first. With 96 over 600 dpi one unit is one screen pixel, and x = 48 lands on dot
      // 300; this lets drawFormCopy use the same coordinates for paper and preview.
      SetMapMode(dc, MM_ANISOTROPIC);
      SetWindowExtEx(dc, block->screenDpiX, block->screenDpiY, nullptr);
      SetViewportExtEx(dc, block->printerDpiX, block->printerDpiY, nullptr);
      int y = static_cast<int>(block->areaTop);
      // Both loops test the record as well as the count, so the last sheet may stay partly empty.
      for (int row = 0; row < down && k <= block->lastRecord; ++row) {
        int x = static_cast<int>(block->areaLeft);
        for (int column = 0; column < across && k <= block->lastRecord; ++column) {
          // Checked before the record is moved and again before the drawing, so a cancel takes
          // effect between these steps. Returning 0 from here skips prEndPage; runFormPrintJob
          // hands that 0 on to prTerm.
          if (printCancelled(dc, job.abortProc, job.cancelled)) return 0;
          if (view->baseTable()) {
            view->binding.showRecord(k, 0);
            view->binding.saveRecord();
          }
          if (printCancelled(dc, job.abortProc, job.cancelled)) return 0;
          if (!drawFormCopy(dc, view, x, y, job.abortProc, job.cancelled, 1)) return 0;
          ++k;
          x += block->gapX + block->formWidth;
        }
        y += block->gapY + block->formHeight;
      }
      if (!prEndPage(dc)) return 0;
    }
  }
  return 1;
}

namespace {

// The print job of a form: the dialog when asked, the printer and its
// settings taken back into the form when the person changed them, the
// metrics again, the pages. The print result; the job is ended either way.
int runFormPrintJob(cFormView* view, int how, bool inPreview) {
  // Both callers have made sure that the block exists, so it is used without a test.
  FormPrintBlock* block = view->previewer.printBlock;
  cFormHeader* header = view->formHeader();
  PRINTJOB request{};
  printJobTitle(view->filename(), request.title, sizeof request.title);
  request.showDialog = how;
  request.fromPage = 1;
  // The last page counts from 0 and the request from 1, in 16 bits: a last page of 0 is offered as
  // 1, and more than 65535 pages are offered as 65535.
  request.toPage = static_cast<uint16_t>(std::min<int>(block->lastPage + 1, 0xFFFF));
  strCopyToField(request.printer, view->previewer.printerName);
  request.orientation = header->orientation;
  request.paperSize = header->paperSize;
  request.paperLength = header->paperLength;
  request.paperWidth = header->paperWidth;
  PRINTCTX job;
  // When this fails, nothing has been taken into the form yet and prTerm is not called.
  if (!prInit(&request, &job)) return 0;

  // The paper's lengths are the form's own only for a paper of its own
  // size; the printer reports them for every paper, which is no change.
  const bool ownSize = request.paperSize == 0 || request.paperSize == 256;
  // The request is compared with what was put into it above; with no difference the form is not
  // marked modified, so merely printing it does not count as an edit.
  if (std::strncmp(request.printer, view->previewer.printerName, sizeof request.printer) != 0 ||
      request.orientation != header->orientation || request.paperSize != header->paperSize ||
      (ownSize && (request.paperLength != header->paperLength || request.paperWidth != header->paperWidth))) {
    strCopyToField(view->previewer.printerName, request.printer);
    header->orientation = request.orientation;
    header->paperSize = request.paperSize;
    if (ownSize) {
      header->paperLength = request.paperLength;
      header->paperWidth = request.paperWidth;
    }
    view->markModified();
  }
  int result = 0;
  // Remembered because printFormPages moves the view through the records; outside the preview it
  // is shown again afterwards.
  const long current = view->curRno();
  // Another printer or paper can change the page and raise the margins, so the metrics must be
  // computed again before the preview is laid out or a page is drawn.
  if (!formPrintMetrics(view, header, block)) {
    qoErrorShow(view->wnd());
  } else {
    if (inPreview) {
      view->previewer.previewLayout();
      InvalidateRect(view->previewer.previewWindow(), nullptr, TRUE);
      InvalidateRect(view->wnd(), nullptr, TRUE);
      cNoti().send(view->wnd(), NOTI_ENTRIES);
    } else {
      InvalidateRect(view->wnd(), nullptr, TRUE);
    }
    result = printFormPages(job, view);
    if (!inPreview && view->baseTable()) view->binding.showRecord(current, 0);
  }
  // Reached after failed metrics too, so a job that prInit opened is ended in each case. A job
  // that cannot be ended counts as not printed.
  if (!prTerm(&job, result)) result = 0;
  return result;
}

}  // namespace

// In the preview the block already there is printed, with the range chosen for it. Otherwise the
// current record is saved first, since printing loads others in its place, and the block is made
// ready for the whole table.
int cFormView::print(int how) {
  if (preview) return previewer.previewPrint(how);
  if (isWorking() || !binding.saveRecord()) return 0;
  if (!previewer.preparePrintBlock()) {
    qoErrorShow(hwnd);
    return 0;
  }
  return runFormPrintJob(this, how, false);
}

int cFormPreview::previewPrint(int how) {
  if (!printBlock) return 0;
  return runFormPrintJob(&view_, how, true);
}

// Takes whole millimetres in the order left, top, right, bottom and stores tenths: 15 becomes 150,
// -3 becomes 0, and the bound of 3276 keeps the product within int16_t. The metrics then run in
// either case, and may raise the margins further to what the printer can reach.
LRESULT cFormPreview::setPrintMargins(const int32_t* margins) {
  if (!margins || !view_.form) return 0;
  int16_t* sides[] = {&view_.form->marginLeft, &view_.form->marginTop, &view_.form->marginRight, &view_.form->marginBottom};
  for (int i = 0; i < 4; ++i)
    *sides[i] = static_cast<int16_t>(std::clamp<int32_t>(margins[i], 0, INT16_MAX / 10) * 10);
  if (!printBlock) return preparePrintBlock() != nullptr;
  return formPrintMetrics(&view_, view_.form, printBlock);
}
