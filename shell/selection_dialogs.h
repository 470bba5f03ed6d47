// The two small dialogs that say which records a selection keeps: a range
// of record numbers ("레코드 범위") and the text of a group selection
// ("Selection with Group"). Both leave the caller's buffers alone when the
// person cancels.
#pragma once

#include "core/cstring.h"
#include "platform/wintypes.h"

class cTable;

extern "C" {
// The edits start with bounds[0] and bounds[1]; OK keeps the dialog open
// with a message until start <= end and both lie within the bounds, then
// range receives them. 1 with a range, 0 when cancelled or when bounds or
// range is missing or the bounds are upside down (said in a box).
int DlgGetRange(HWND owner, int bounds[2], int range[2]);
}

// The group text (at most 499 bytes; OK with an empty edit keeps the dialog
// open) into text: 1, or 0 when cancelled. The table is not used.
int DlgGroupFlds(HWND owner, cTable* table, cString& text);
