// What the binding of a running form asks of its objects: the typed edit an
// object shows its value in, putting a value into it as shown (not as
// typed), and which objects embed a grid.
#pragma once

#include "controls/typed_edit.h"
#include "forms/user_item.h"

// The typed edit of an object, null when the object has another control or
// none.
cEdit* itemEdit(const cUserItem* item);
// The text shown and the edit marked unmodified.
void putEditText(cEdit* edit, const char* text);
// Child-table, sub-table and base-table objects.
inline bool isGridKind(uint16_t kind) {
  return kind == ITEM_CHILDTABLE || kind == ITEM_SUBTABLE || kind == ITEM_BASETABLE;
}
