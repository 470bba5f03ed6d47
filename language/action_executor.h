// The action executor: runs one action of the types that do not depend on
// the kind of view (finding, selecting, sorting, copying and pasting
// records, queries, documents and dialogs, message boxes and jumps, shell,
// sound, telephone and server actions). Every runner of actions calls it:
// the table runner and the runners of the views, which handle their own
// types and pass every other type here.
#pragma once

#include "platform/wintypes.h"

class cAction;
class cTable;
class cVarList;

// Runs the action on the table (null: a document without a table), with
// the current record's buffer (may be null), the document window running
// it (may be null) and the local variables (may be null). Clears the
// result fields first (resultRow -1) and leaves the outcome in them.
// 1, or 0 with the message in the error state.
int runCommonAction(cAction* action, cTable* table, char* record, HWND view, cVarList* variables);
