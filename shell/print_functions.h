// The printing layer forms, grid lists and reports print through: printers
// by name and the default printer of the system profile, a printer's
// settings record, printer device contexts and the measures a page layout
// needs, the page set-up dialog, and print jobs with their print dialog and
// the modeless cancel dialog that shows the page being printed while the
// printing code pumps messages through AbortProc.
//
// A job runs as: prInit, then for each page prStartPage, drawing,
// prEndPage (with prShowPageRange / prShowPageCur for the cancel dialog),
// then prTerm with end = 1 after a complete run or 0 after a cancel or a
// failure. Every failure is left in (or shown from) the error state.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/dialogs/common_dialogs.h"
#include "platform/print/printer_types.h"
#include "platform/system/global_memory.h"
#include "platform/wintypes.h"

// The size of a printer name buffer (the job's, a view's).
inline constexpr int kPrinterNameSize = 260;

// A print-job request, filled by the caller and handed to prInit.
#pragma pack(push, 2)
struct PRINTJOB {
  char title[36];      // shown in the cancel dialog and given to the spooler
  int32_t showDialog;  // nonzero: the print dialog first
  uint16_t fromPage;   // pages offered in the print dialog
  uint16_t toPage;
  uint16_t copies;                  // 0 counts as 1
  char printer[kPrinterNameSize];   // empty: the default printer; receives the one used
  int16_t orientation;              // 1 portrait, 2 landscape; in and out
  int16_t paperSize;                // a paper code, 256 a size of its own; in and out
  int16_t paperLength;              // tenths of a millimetre; in and out
  int16_t paperWidth;
};
#pragma pack(pop)
static_assert(sizeof(PRINTJOB) == 314);
static_assert(offsetof(PRINTJOB, showDialog) == 36 && offsetof(PRINTJOB, fromPage) == 40 &&
              offsetof(PRINTJOB, copies) == 44 && offsetof(PRINTJOB, printer) == 46 &&
              offsetof(PRINTJOB, orientation) == 306 && offsetof(PRINTJOB, paperWidth) == 312);

// A running job, filled by prInit: the print-dialog record (its hDC is the
// printer device context; hDevMode the settings; Flags with PD_PAGENUMS
// when a page range was chosen, nFromPage / nToPage; nCopies), the abort
// procedure and the job's cancel flag (nonzero once 취소 was pressed).
struct PRINTCTX {
  PRINTDLGA* pd = nullptr;
  ABORTPROC abortProc = nullptr;
  int* cancelled = nullptr;
};

extern "C" {

// Measures; 0 with the message when a value cannot be had (a null device
// context: "Device context handle이 없습니다.").
int GetScreenDpi(int* x, int* y);
int GetPrinterDpi(HDC dc, int* x, int* y);
int getPageSize(HDC dc, int* cx, int* cy);   // the printable area, device units
int getPaperSize(HDC dc, int* cx, int* cy);  // the whole paper
int GetPrintingOffset(HDC dc, int* x, int* y);

// A printer device context for the printer named (kPrinterNameSize bytes,
// may be empty: the default printer; a name the system does not know, or
// whose settings fail, also gives the default printer) with the settings
// given; the name and the settings receive the printer's. Null on failure.
HDC getPrinterDC(char* printer, int16_t* orientation, int16_t* paperSize, int16_t* paperLength,
                 int16_t* paperWidth);
// The printer's settings record (a movable block the caller frees), with
// `apply` the settings given merged into it; the values receive the
// record's. Null on failure.
HGLOBAL prPrinterSettings(const char* driver, const char* device, const char* port, int16_t* orientation,
                          int16_t* paperSize, int16_t* paperLength, int16_t* paperWidth, int apply);
// The page set-up dialog for the printer with the settings and the margins
// (hundredths of a millimetre) given; 1 when confirmed (the values then
// hold the choice), 0 when cancelled or failed.
int prPageSetup(HWND owner, const char* printer, int16_t* orientation, int16_t* paperSize, int16_t* paperLength,
                int16_t* paperWidth, RECT* margins);

int prInit(PRINTJOB* job, PRINTCTX* out);
// Ends the job (the document is finished when `end` is set, else dropped,
// leaving no file), enables the top window, closes the cancel dialog and
// frees the job. 1, or 0 when the finished document could not be handed
// over (the failure shown).
int prTerm(PRINTCTX* job, int end);
void prShowPageRange(int first, int last);  // 0-based
void prShowPageCur(int page);
int prStartPage(HDC dc);
int prEndPage(HDC dc);
BOOL CALLBACK AbortProc(HDC dc, int code);
}

// The cancel dialog of the running job; null when none runs.
HWND printCancelDialog();
