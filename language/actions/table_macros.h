// Macros and actions run on a table without a view (the table runner):
// finding a table's macro, running it step by step, running one action,
// and opening a table file to run a macro on it.
#pragma once

#include "platform/wintypes.h"

class cAction;
class cMacro;
class cTable;
class cVarList;

// Finds a macro for the table: "F:" names a document macro (through the
// view window's view; without one it fails saying the macro may be stored
// outside of the table), "T:" or no prefix the table's dictionary. 1 or 0.
int tableGetMacro(cTable* table, cMacro& macro, const char* name, HWND view);
// Runs a macro step by step with the table runner; 1 or 0 (the message
// and the failing step in the error state).
int tableRunMacro(cTable* table, cMacro* macro, cVarList* variables, HWND view);
// Runs one action on the table; 1 or 0.
int tableRunAction(cTable* table, cAction* action, cVarList* variables, HWND view);

extern "C" {
// Opens a table file and runs the named macro on it; the open table (the
// caller deletes it) or null. A macro the table does not have leaves its
// message in the error state and the table is still returned.
cTable* dbOpenFileMacro(const char* path, const char* macroName, cVarList* variables);
// Opens a table with every check and its logical index; null on failure.
cTable* newOpenTable(const char* path);
}
