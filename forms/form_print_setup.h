// The print set-up dialog of a running form ("PrintSetupForm"): the range
// of records, the records across and down a sheet, the gaps between them,
// the paper margins and the orientation. It works on copies of the form
// header's values and of the view's print set-up block and refuses layouts
// that do not fit the printer's page.
#pragma once

#include "platform/wintypes.h"

class cFormView;

extern "C" {
// 1 when confirmed (the view's form header and print block then hold the
// new values), 0 when cancelled. The view's print block must be prepared.
int DlgFormPrintSetup(HWND owner, cFormView* view);
INT_PTR CALLBACK Dlg_SetFormPrint(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
}
