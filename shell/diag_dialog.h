// The choice of repairs of a table diagnosis ("DIAGFILE"): four check
// boxes, the table file and the index files checked when it opens.
#pragma once

#include "platform/wintypes.h"

extern "C" {
// Runs the dialog modally; the chosen repairs (1 table file, 2 index
// files, 4 dictionary, 8 blob store), or 0 when the user cancels.
int DlgGetDiagFlags(HWND owner);
INT_PTR CALLBACK DlgRepairProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
}
