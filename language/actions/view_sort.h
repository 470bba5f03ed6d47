// Sorting by a named definition that a view may keep: a form keeps its own
// in its document ("F:" names, and names without a prefix in a form), the
// other views answer from the base table's dictionary.
#pragma once

class cRunView;
class cTable;

// The definition from the view (where the name's prefix says), or without
// a view from the table's dictionary; then the table sorted by it, the file
// rewritten when physical is set. An empty name fails with "Sort name is
// not specified."; a failure notes the table's path. 1, or 0 with the
// message.
int sortByDefinition(cRunView* view, cTable* table, const char* name, int physical);
