// The report on paper: the printer's page measured into the view (margins
// raised over what the printer cannot print), the print job with its page
// range and copies, and the page set-up.
// Exercised by tests/forms/report_view_test.cpp.
#include <algorithm>
#include <cstring>

#include "controls/frame.h"
#include "core/error_state.h"
#include "core/notification.h"
#include "core/str_functions.h"
#include "forms/print_job_parts.h"
#include "forms/report_header.h"
#include "forms/report_page_paint.h"
#include "forms/report_pages.h"
#include "forms/report_view.h"
#include "forms/user_item.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"
#include "shell/print_functions.h"
#include "shell/report_page_setup.h"

namespace {

// Raises a margin (tenths of a millimetre) a millimetre at a time until
// it covers the printer's blank strip; the margin in printer pixels.
int coverStrip(int32_t& margin, int dpi, int strip) {
  while (static_cast<int64_t>(margin) * dpi / 254 < strip && margin <= INT32_MAX - 10) margin += 10;
  // At 600 dpi a strip of 100 pixels raises a margin of 0 to 50, since 40 gives only 94 pixels and
  // 50 gives 118. A margin that covers its strip already stays as it was.
  return static_cast<int>(static_cast<int64_t>(margin) * dpi / 254);
}

bool sameText(const char* a, const char* b) { return strCompareNoCase(a, b) == 0; }

}  // namespace

// Measures the page on a printer context opened with the layout's paper values. The fields are
// written only once each query has succeeded, so a failure leaves the earlier metrics in place.
// Margins in the layout itself may come out raised.
int cReportView::calcPrintMetrics() {
  if (!layout_) return 0;
  cReportHeader& l = *layout_;
  // The printer call gets pointers to these copies, so nothing it writes there reaches the layout.
  int16_t orientation = l.orientation, paperSize = l.paperSize;
  int16_t paperLength = l.paperLength, paperWidth = l.paperWidth;
  HDC dc = getPrinterDC(printer, &orientation, &paperSize, &paperLength, &paperWidth);
  if (!dc) {
    qoErrorShow(hwnd);
    return 0;
  }
  int paperX = 0, paperY = 0, dpiX = 0, dpiY = 0, pageX = 0, pageY = 0, stripLeft = 0, stripTop = 0;
  // Both resolutions must be positive because they are divisors below.
  const bool measured = getPaperSize(dc, &paperX, &paperY) && GetPrinterDpi(dc, &dpiX, &dpiY) &&
                        getPageSize(dc, &pageX, &pageY) && GetPrintingOffset(dc, &stripLeft, &stripTop) &&
                        dpiX > 0 && dpiY > 0;
  DeleteDC(dc);
  if (!measured) {
    qoErrorShow(hwnd);
    return 0;
  }
  paperWidthDots = paperX;
  paperHeightDots = paperY;
  printableWidthDots = pageX;
  printableHeightDots = pageY;
  printerDpiX = dpiX;
  printerDpiY = dpiY;
  // Screen dots per printer dot: 4800 printer dots at 600 dpi become 768 at 96 dpi.
  const double rx = static_cast<double>(screenDpiX) / dpiX, ry = static_cast<double>(screenDpiY) / dpiY;
  pageWidth = static_cast<int32_t>(pageX * rx);
  pageHeight = static_cast<int32_t>(pageY * ry);

  // What is left of the paper after the left strip and the printable area is the right strip: 5100
  // - 100 - 4900 gives 100.
  const int stripRight = paperX - stripLeft - pageX, stripBottom = paperY - stripTop - pageY;
  // Margins count from the paper's edge but drawing starts at the printable area, so the strip
  // comes off: a margin of 118 pixels over a strip of 100 leaves 18.
  const int left = coverStrip(l.margins[0], dpiX, stripLeft) - stripLeft;
  const int top = coverStrip(l.margins[1], dpiY, stripTop) - stripTop;
  const int right = coverStrip(l.margins[2], dpiX, stripRight) - stripRight;
  const int bottom = coverStrip(l.margins[3], dpiY, stripBottom) - stripBottom;
  offsetX = left * rx;
  offsetY = top * ry;
  printableWidth = (pageX - right - left) * rx;
  printableHeight = (pageY - bottom - top) * ry;
  pageRect = RECT{0, 0, pageX, pageY};
  return 1;
}

// Answers 1 when the loops run to their end and 0 as soon as a page fails to start, paint or end.
// The caller hands that answer to prTerm.
int cReportView::printPages(void* jobContext) {
  const PRINTCTX& job = *static_cast<const PRINTCTX*>(jobContext);
  if (!job.pd || !layout_ || !pages_) return 0;
  HDC dc = job.pd->hDC;
  const int total = totalPages();
  const int copies = printLoopCopies(job.pd);
  ReportPaintOptions options = paintOptions(ITEMDRAW_PRINT);
  // The abort procedure runs before the flag is read, so a cancellation it sets counts at once.
  options.cancelled = [&job, dc] {
    if (job.abortProc) job.abortProc(dc, 0);
    return job.cancelled && *job.cancelled != 0;
  };
  for (int copy = 0; copy < copies; ++copy) {
    int first = 0, last = total - 1;
    if (job.pd->Flags & PD_PAGENUMS) {
      // The dialog counts pages from 1, the loop from 0. Pages 3 to 5 of a report of 4 become 2 to
      // 3; a start beyond the last page prints nothing and still counts as success.
      first = std::max(0, job.pd->nFromPage - 1);
      last = std::min(static_cast<int>(job.pd->nToPage) - 1, total - 1);
    }
    prShowPageRange(first, last);
    for (int page = first; page <= last; ++page) {
      prShowPageCur(page);
      if (!prStartPage(dc)) return 0;
      SetMapMode(dc, MM_ANISOTROPIC);
      // The page is composed in screen dots, so one screen inch is mapped onto one printer inch on
      // both axes.
      SetWindowExtEx(dc, screenDpiX, screenDpiY, nullptr);
      SetViewportExtEx(dc, printerDpiX, printerDpiY, nullptr);
      curBand = static_cast<int16_t>(pages_->bandOfPage(page));
      curBandRoot = layout_->band(curBand);
      // The band of this page is made current and prepared before composePage fills the page from
      // the table.
      prepareBand(curBandRoot);
      cUserItem* tree = pages_->composePage(*layout_, table, page, static_cast<int>(offsetX),
                                            static_cast<int>(offsetY), static_cast<int>(printableHeight));
      // Without a tree the sheet still goes out, blank; a negative answer from painting ends the
      // job.
      if (tree && paintReportPage(dc, *tree, table, options) < 0) return 0;
      if (!prEndPage(dc)) return 0;
    }
  }
  return 1;
}

// Once prInit has succeeded, every path runs through prTerm. The choices made for the job are
// taken over before measuring, because calcPrintMetrics reads them from the view and the layout.
int cReportView::print(int how) {
  if (!layout_ || !pages_ || isWorking()) return 0;
  cReportHeader& l = *layout_;
  PRINTJOB request{};
  printJobTitle(filename(), request.title, sizeof request.title);
  request.showDialog = how;
  request.fromPage = 1;
  // The field holds 16 bits, and a report without pages still offers page 1.
  request.toPage = static_cast<uint16_t>(std::clamp(totalPages(), 1, 0xFFFF));
  request.copies = static_cast<uint16_t>(std::max<int16_t>(copies, 1));
  strCopyToField(request.printer, printer);
  request.orientation = l.orientation;
  request.paperSize = l.paperSize;
  request.paperLength = l.paperLength;
  request.paperWidth = l.paperWidth;
  PRINTCTX job;
  if (!prInit(&request, &job)) return 0;

  // The printer's name is compared without regard to case, so a change of case alone does not mark
  // the report modified.
  if (!sameText(request.printer, printer) || request.orientation != l.orientation ||
      request.paperSize != l.paperSize || request.paperLength != l.paperLength ||
      request.paperWidth != l.paperWidth) {
    strCopyToField(printer, request.printer);
    l.orientation = request.orientation;
    l.paperSize = request.paperSize;
    l.paperLength = request.paperLength;
    l.paperWidth = request.paperWidth;
    markModified();
  }
  int result = 0;
  if (calcPrintMetrics()) {
    const int shown = curPage;
    ++printing;
    // The report is laid out again for the metrics just measured, before printPages asks for the
    // page count. The page on show is noted beforehand, as printing moves the current band.
    layoutReport(wholePage, 0);
    InvalidateRect(hwnd, nullptr, FALSE);
    result = printPages(&job);
    --printing;
    gotoPage(shown, 1);
  }
  // A job that cannot be closed properly counts as failed even if its pages went out.
  if (!prTerm(&job, result)) result = 0;
  return result;
}

int cReportView::printSetup() {
  if (!layout_) return 0;
  cReportHeader& l = *layout_;
  ReportPageValues values;
  values.orientation = l.orientation;
  values.paperSize = l.paperSize;
  values.paperLength = l.paperLength;
  values.paperWidth = l.paperWidth;
  int16_t* margins[] = {&values.marginLeft, &values.marginTop, &values.marginRight, &values.marginBottom};
  // The dialog's margins are 16 bits wide, the layout's 32, so they are clamped to 0 to 32767
  // rather than cut off.
  for (int i = 0; i < 4; ++i) *margins[i] = static_cast<int16_t>(std::clamp<int32_t>(l.margins[i], 0, INT16_MAX));
  if (!reportPageSetup(hwnd, &values)) return 0;
  l.orientation = values.orientation;
  l.paperSize = values.paperSize;
  l.paperLength = values.paperLength;
  l.paperWidth = values.paperWidth;
  for (int i = 0; i < 4; ++i) l.margins[i] = *margins[i];
  // Measuring comes first because it sets the page size from which the scroll bars are worked out
  // below.
  if (!calcPrintMetrics()) return 0;
  markModified();
  layoutReport(wholePage, 0);
  InvalidateRect(hwnd, nullptr, FALSE);
  updateScrollBars();
  cNoti moved;
  moved.value = curPage;
  moved.send(hwnd, NOTI_RECNO);
  return 1;
}

// Takes four values in the layout's order: left, top, right, bottom. They are clamped before the
// multiplication so that it cannot overflow: 15 becomes 150 tenths, -3 becomes 0. Only the metrics
// are worked out again; no new layout or repaint is asked for here.
LRESULT cReportView::setPrintMargins(const int32_t* millimetres) {
  if (!millimetres || !layout_) return 0;
  for (int i = 0; i < 4; ++i) layout_->margins[i] = std::clamp<int32_t>(millimetres[i], 0, INT32_MAX / 10) * 10;
  return calcPrintMetrics();
}
