// The grid's two small dialogs: which columns to show, and how many empty
// rows to insert.
#pragma once

#include "platform/wintypes.h"

class cFid;
class cTable;

// The layout's field names with the shown ones chosen; OK shows and hides
// the columns by the choice (refusing an empty one). 1 when confirmed.
int DlgShowFlds(HWND owner, cTable* table, cFid* layout);
// The number of rows to insert (at most seven digits); 0 when cancelled.
int DlgInsertRow(HWND owner);
