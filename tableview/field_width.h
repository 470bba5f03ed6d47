// The default width of a table's field in a grid or on a new form, in
// characters.
#pragma once

class cTable;

// 0 for a field that does not exist.
int GetDefFldWidth(cTable* table, int fieldNo);
