// The print set-up of a running form: the range of records to print, the
// page they fill, and where the copies of the form go on it. Form printing,
// the print preview and the print set-up dialog share one block per view;
// the dialog works on a copy. All lengths of the layout are screen pixels
// (one form unit is one pixel at the screen's resolution); paper and page
// sizes are printer dots.
// Exercised by tests/forms/form_print_setup_test.cpp.
#pragma once

#include <cstdint>

#include "platform/print/printer_types.h"
#include "platform/wintypes.h"

class cFormHeader;
class cFormView;
struct PRINTCTX;

struct FormPrintBlock {
  int32_t firstRecord = 0;  // the range to print, logical numbers, 0-based
  int32_t lastRecord = 0;
  int32_t pageFirstRecord = 0;  // the first record of the current preview page
  int32_t allRecords = 0;       // nonzero: the range is always the whole table
  int32_t currentPage = 0;      // the preview's page, 0-based
  int32_t lastPage = 0;         // page count - 1
  int32_t paperWidth = 0, paperHeight = 0;  // printer dots
  int16_t paperWidthScreen = 0, paperHeightScreen = 0;
  int32_t pageWidth = 0, pageHeight = 0;  // the printable page, printer dots
  // The area inside the margins, relative to the printable area's corner.
  double areaLeft = 0, areaTop = 0, areaWidth = 0, areaHeight = 0;
  int32_t formWidth = 0, formHeight = 0;  // one copy of the form
  int16_t gapX = 0, gapY = 0;             // between copies
  int16_t dotsFactor = 0;                 // printer dpi x 4 / screen dpi
  int32_t printerDpiX = 0, printerDpiY = 0;
  int32_t screenDpiX = 0, screenDpiY = 0;
};

// Computes the page metrics of the header's layout on the view's printer
// into the block (the view's printer name receives the printer used; the
// header's margins are raised to what the printer can print): 1, or 0 with
// the printer's failure in the error state.
int formPrintMetrics(cFormView* view, cFormHeader* header, FormPrintBlock* block);
// The preview page (bounded by the last) and its first record.
void setPreviewPage(cFormView* view, int page);
// The last page of the block's range in the header's records per sheet.
void computeLastPage(const cFormHeader* header, FormPrintBlock* block);

// Prints the pages of the view's print range on the job's device context,
// each copy the job asks for, the page in the cancel dialog: 1, or 0 when
// a page could not be started or ended or the person cancelled.
int printFormPages(const PRINTCTX& job, cFormView* view);
// One copy of the form with the view's current record at (x, y) of the
// device context (screen pixels): the background, then the objects that
// print, the first object on top. The abort procedure (may be null) runs
// before each object; 0 when the cancel flag is found set, else 1.
int drawFormCopy(HDC dc, cFormView* view, int x, int y, ABORTPROC abortProc, const int* cancelled, int printing);
