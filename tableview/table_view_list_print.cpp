// Printing the grid's records as a list: the print format is chosen, the
// print job started (with the print dialog when asked), the pages of the
// chosen range printed once per copy while the cancel dialog shows the
// page, and the job ended, finishing the document only after every page.
// Exercised by tests/tableview/list_print_test.cpp.
#include <cstring>
#include <string>
#include <vector>

#include "controls/frame.h"
#include "core/error_state.h"
#include "core/notification.h"
#include "platform/dialogs/common_dialogs.h"
#include "shell/print_functions.h"
#include "storage/tables/table.h"
#include "tableview/column_layout.h"
#include "tableview/designer_module.h"
#include "tableview/print_sheet.h"
#include "tableview/table_view.h"

namespace {

// The file name with its extension of a document path.
std::string documentTitle(const char* path) {
  std::string name = path ? path : "";
  size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

int printListPage(PRINTCTX* job, cPrintSheet* sheet, int page) {
  HDC dc = job->pd->hDC;
  prShowPageCur(page);
  if (job->abortProc) job->abortProc(dc, 0);
  if (job->cancelled && *job->cancelled) return 0;
  if (!prStartPage(dc)) return 0;
  int drawn = sheet->drawPage(dc, page, 0, 0, job->abortProc, job->cancelled, 0);
  int ended = prEndPage(dc);
  return drawn && ended;
}

}  // namespace

int printListPages(PRINTCTX* job, ABORTPROC, cTableView* view, int*) {
  cPrintSheet* sheet = view ? view->printSheetOf() : nullptr;
  if (!job || !job->pd || !sheet) return 0;
  int first = sheet->firstPrintPage;
  int last = sheet->lastPage;
  if (job->pd->Flags & PD_PAGENUMS) {
    first = std::max(static_cast<int>(job->pd->nFromPage) - 1, 0);
    last = std::min(static_cast<int>(job->pd->nToPage) - 1, sheet->lastPage);
  }
  prShowPageRange(first, last);
  int copies = std::max<int>(job->pd->nCopies, 1);
  for (int copy = 0; copy < copies; ++copy)
    for (int page = first; page <= last; ++page)
      if (!printListPage(job, sheet, page)) return 0;
  return 1;
}

int cTableView::print(int showDialog) {
  if (preview) return printOnPreview(showDialog);
  if (!documents.commitsFirst()) return 0;
  if (!loadPrintFormat()) {
    if (qoErrorPending()) qoErrorShow(hwnd);
    return 0;
  }
  return printFromSheet(showDialog);
}

// From the preview the format is the one shown, and no record waits to be
// written.
int cTableView::printOnPreview(int showDialog) { return printFromSheet(showDialog); }

int cTableView::printFromSheet(int showDialog) {
  cPrintSheet* sheet = printSheet;
  if (!sheet) return 0;
  PRINTJOB job{};
  std::string title = documentTitle(frame ? frame->docfile() : (table ? table->path() : ""));
  std::strncpy(job.title, title.c_str(), sizeof job.title - 1);
  job.showDialog = showDialog;
  job.fromPage = 1;
  job.toPage = static_cast<uint16_t>(std::max(sheet->lastPage + 1, 1));
  job.copies = 0;
  std::memcpy(job.printer, sheet->printerName, sizeof job.printer);
  job.orientation = sheet->orientation;
  job.paperSize = sheet->paperSize;
  job.paperLength = sheet->paperLength;
  job.paperWidth = sheet->paperWidth;
  PRINTCTX ctx;
  if (!prInit(&job, &ctx)) return 0;
  std::memcpy(sheet->printerName, job.printer, sizeof sheet->printerName);
  sheet->printerName[sizeof sheet->printerName - 1] = 0;
  sheet->orientation = job.orientation;
  sheet->paperSize = job.paperSize;
  sheet->paperLength = job.paperLength;
  sheet->paperWidth = job.paperWidth;
  int pagesBefore = sheet->lastPage;
  if (!sheet->calcMetrics()) {
    qoErrorShow(hwnd);
    prTerm(&ctx, 0);
    return 0;
  }
  if (preview) listPreview.previewChanged(pagesBefore);
  else sheet->sizePrintFids();
  if (sheet->lastPage < 0) {
    // A list without a page (no records and no sums) hands the printer no
    // document rather than a blank sheet.
    return prTerm(&ctx, 0);
  }
  int printed = printListPages(&ctx, ctx.abortProc, this, ctx.cancelled);
  // A document the printer did not take is said by prTerm and not printed.
  if (!prTerm(&ctx, printed)) printed = 0;
  return printed;
}

int cTableView::printSetup() {
  // A grid not yet printed or previewed has no format to set up, and the
  // designer is not handed a view without one.
  if (!printSheet) return 0;
  int before = printSheet->lastPage;
  if (!designerListPrintSetup(this)) return 0;
  if (!printSheet->calcMetrics()) return 0;
  if (preview) {
    listPreview.previewChanged(before);
    return 1;
  }
  printSheet->sizePrintFids();
  InvalidateRect(hwnd, nullptr, TRUE);
  if (printSheet->lastPage != before) notify(5, printSheet->lastPage + 1);
  return 1;
}
