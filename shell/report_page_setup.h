// The page set-up of a report: its orientation, paper and four margins go
// through the common page set-up dialog; and the small margins dialog
// "PRINTSETUPREPORT" over values the library keeps.
#pragma once

#include <cstdint>

#include "platform/wintypes.h"

// The page values a report header keeps: 16-bit settings as the printer
// takes them, margins in tenths of a millimetre.
struct ReportPageValues {
  int16_t orientation = 1;
  int16_t paperSize = 9;
  int16_t paperLength = 0;
  int16_t paperWidth = 0;
  int16_t marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
};

// Runs the page set-up dialog for the default printer over the values;
// true when confirmed with a value that differs (the values then hold the
// choice), false when cancelled, failed or nothing changed.
bool reportPageSetup(HWND owner, ReportPageValues* values);

// The margins (whole millimetres) and the landscape switch the margins
// dialog edits.
struct ReportMarginChoice {
  int top = 0, bottom = 0, left = 0, right = 0;
  int landscape = 0;
};
ReportMarginChoice& reportMarginChoice();

extern "C" {
INT_PTR CALLBACK DlgSetPrintReportProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
}
