// The entries of the outside designer module that the grid and its list
// printing call. Each is looked up by name on every call in the module the
// host registered; without a module or an entry of that name the call
// answers 0, as a cancelled dialog would.
#pragma once

#include "platform/wintypes.h"

class cPrintSheet;
class cTable;
class cView;

// Whether the registered module has the entry.
bool designerHas(const char* entry);
int designerAddRecords(HWND grid, cTable* table);
int designerNewDicName(HWND owner, char name[40], cView* view, int kind);
int designerMakeListGroup(cPrintSheet* sheet, cTable* table);
int designerListPrintSetup(cView* view);
int designerSetText(HWND owner, const char* caption, char* text, int size);
int designerListPrintFlds(cView* view, int* groupsChanged);
