// Filling a combo with columns from the records of an open lookup table, as
// a field's or a list object's lookup properties say: up to three fields of
// each record side by side, in the table's current order and selection.
#pragma once

#include <vector>

#include "controls/column_combo.h"
#include "storage/dictionary/lookup_list_props.h"

class cTable;

// Fills the combo and answers 1, or 0 (with "Invalid field name:" and the
// name in the error state, the source as its file, when a name is not a
// field). A blank source or fields text answers 0 with no message. Each
// item keeps its record's position; records whose chosen fields are all
// blank are left out. `width` becomes the largest of its value on entry,
// the columns' widths, the widest item and 50. No item is left selected.
int CbFillLookupList(cCombo* combo, const cComboProp* properties, cTable* table, int* width);

// Splits a list of names at ";" and ",", leading blanks skipped and empty
// names dropped; at most `limit` names.
int splitNameList(const char* text, int limit, cArrayStr& names);

// Whether a value of type `from` fetched from a lookup record may go into
// a field of type `to`: the same type, a yes/no into a whole number, an
// integer into a big integer.
bool lookupTypesMatch(unsigned short from, unsigned short to);
// The fetched value (its storage form) converted for the receiving type.
std::vector<char> lookupValueFor(const std::vector<char>& value, unsigned short from, unsigned short to);
