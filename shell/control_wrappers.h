// One-line access to the system combo box (Cb), list box (Lb), edit
// control (Em) and scroll bars (sbm). Index arguments are 16-bit signed
// values. The adders refuse empty texts and report failures in the error
// state; the string getters allocate exactly; the scroll-bar functions
// accept a null window and then do nothing.
#pragma once

#include "core/cstring.h"
#include "platform/wintypes.h"

extern "C" {

LRESULT CbResetContent(HWND combo);
// A null or empty text is refused (-1, nothing sent). The answer is the
// message's result as a 16-bit number; -2 (no room) and other negative
// answers leave their message in the error state.
int CbAddString(HWND combo, const char* text);
// Empties the box, adds the texts of the null-ended array in order and
// selects the last one equal to `select` (-1 when none or select is null).
LRESULT CbAddStringArr(HWND combo, const char* const* texts, const char* select);
LRESULT CbSetCurSel(HWND combo, short index);
int CbGetCurSel(HWND combo);
int CbGetCount(HWND combo);
// The item's text into `out`; 0 and an empty text when it has none or on
// an error, else the read result.
int CbGetLBString(HWND combo, short index, cString& out);
LRESULT CbSetItemData(HWND combo, short index, LPARAM value);
LRESULT CbGetItemData(HWND combo, short index);
int CbFindStringExact(HWND combo, const char* text);

// Replaces the item's text, keeping the selection where it was.
LRESULT LbModifyString(HWND list, short index, const char* text);
int LbGetString(HWND list, short index, cString& out);
int LbAddString(HWND list, const char* text);
LRESULT LbAddStringArr(HWND list, const char* const* texts, const char* select);
int LbInsertString(HWND list, short index, const char* text);
int LbFindStringExact(HWND list, const char* text);

// The selection; start and end may be null.
LRESULT EmGetSel(HWND edit, DWORD* start, DWORD* end);
// Selects and scrolls the caret into view.
LRESULT EmSetSel(HWND edit, int start, int end);
LRESULT EmGetModify(HWND edit);
LRESULT EmSetModify(HWND edit, BOOL modified);
LRESULT EmSetLimitText(HWND edit, int limit);
LRESULT EmSetRect(HWND edit, const RECT* rect);
LRESULT EmSetReadOnly(HWND edit, BOOL readOnly);

// The bar kind is SB_HORZ, SB_VERT or SB_CTL.
// The thumb's position, also while it is dragged.
int sbmGetPos(HWND window, int bar);
BOOL sbmGetRange(HWND window, int bar, int* min, int* max);
void sbmSetPos(HWND window, int bar, int position, BOOL redraw);
void sbmSetPage(HWND window, int bar, int page, BOOL redraw);
void sbmSetRange(HWND window, int bar, int min, int max, BOOL redraw);
}
