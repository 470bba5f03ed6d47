// Sorting a table: the logical order by keys or by one field, the file
// rewritten in a new order, the return to file order, and sorts by a named
// definition. 1, or 0 with the message in the error state.
#pragma once

class cSort;
class cSorti;
class cTable;

// The sort behind cTableSelection::sort and SortDirect: the logical order by the
// keys, or with physical the records of the file rewritten in that order.
// A failed or cancelled sort leaves the logical index as it was.
int _Sort(cTable* table, const cSorti& keys, int physical);

extern "C" {
// Rewrites the file in key order: for the table's only user, not during a
// selection ("모으기를 한 상태입니다."). Index files are not rebuilt here.
int SortDirect(cTable* table, const cSorti& keys);
// Back to file (or key) order; refused during a selection.
int dbSortRelease(cTable* table);
}

// Sorts by a definition: items with an empty name or a name that is no
// field are left out; physical rewrites the file (cTableSelection::sortFile), else
// the logical order (cTableSelection::sort).
int sortByDefinitionItems(cTable* table, const cSort& definition, int physical);
// Sorts by a definition kept in the table's dictionary; the name may begin
// with "T:". An empty name fails with "Sort name is not specified.".
int sortByDefinition(cTable* table, const char* name, int physical);
