// The Doc functions: what hosts and scripts call to talk to an open
// document. The window may be a frame or a view; each function wraps a
// document message, and a null window answers 0 (or null) without sending.
// qoDefDocProc is the default procedure with which document windows end
// their message handling.
#pragma once

#include "platform/wintypes.h"

class cWnd;
class cView;

extern "C" {

cWnd* DocWndClass(HWND window);
cView* DocViewClass(HWND window);
LRESULT DocAlign(HWND window, int kind);
LRESULT DocAppEnvChanged(HWND window, int kind);
LRESULT DocDeleteAll(HWND window, WPARAM w);
// The second argument goes in lParam, the third in wParam.
LRESULT DocDeleteIf(HWND window, LPARAM second, WPARAM third);
int DocGetFldValue(HWND window, int field, void* buffer);
int DocSetFldValue(HWND window, int field, void* value);
int DocMoveFld(HWND window, int field);
// The target is a record number or -1 first, -2 previous, -3 next, -4
// last, -5 the new-record row; the current record is committed first.
int DocMoveRecord(HWND window, long target);
LRESULT DocReset(HWND window, int kind);
int DocSortFld(HWND window, WPARAM w);
LRESULT DocScaleSetTop(HWND window, int top);
int DocUiSetBorderStyle(HWND window, int style);
LRESULT DocRepShowBandDlg(HWND window);
int DocQueryAvailRepPage(HWND window, int page);

// Work on the document's table (packing asks the user first); failures are
// shown over the window.
int DocPack(HWND window, long* count);
// which: 1 selects the deleted records, 0 the undeleted ones.
int DocSelectDeleted(HWND window, int which, long* count);
int DocSelectIf(HWND window, const char* condition, long* count);

// 1 for DOC_SAVECURREC and DOC_QUERYCLOSE, so that a window that knows
// neither never blocks moving or closing; the system's default procedure
// for everything else.
LRESULT qoDefDocProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
}
