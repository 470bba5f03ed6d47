// Finding a record by the current value of a script variable.
#pragma once

#include <cstdint>

class cTable;
class cVarList;

// The search flags of a Find action's tokens: from-start flag, match mode
// (1 the whole text from its beginning, 2 from its beginning), extra flag
// (letter case counts).
uint16_t findActionFlags(long fromStart, long matchMode, long extra);

extern "C" {
// The variable is looked up by its exact name among the application's
// globals, then among the locals, each from the last declared; its type
// must be the field's. 1 when the search ran (*out -1 when nothing was
// found), or 0 with the message and the task "dbFindRecordWithVar()".
int dbFindRecordWithVar(cTable* table, long current, int field, const char* name, cVarList* locals, uint16_t flags,
                        long* out);
}
