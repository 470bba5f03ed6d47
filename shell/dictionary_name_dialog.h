// The choice of a named item of a table's dictionary (the list formats of
// the grid's printing keep theirs there): choose one, ask for a new one, or
// delete one that is not open.
#pragma once

#include "platform/wintypes.h"

extern "C" {
// The names of the items of `kind` of the table at `tablePath`. 1 an item
// was chosen (its name in `name`, 41 bytes), 2 a new one was asked for or
// there is none (the dialog is then not shown), 0 cancelled. The item named
// `openName` cannot be deleted.
int DlgSelDicName(HWND owner, const char* caption, const char* tablePath, int kind, char* name, const char* openName);
}
