// Default field widths by type: fixed-width texts by their width (at most
// 30), numbers wider with digit grouping, reals by their decimals.
// Exercised by tests/forms/user_item_layout_test.cpp.
#include "tableview/field_width.h"

#include <algorithm>

#include "core/value_type.h"
#include "storage/tables/field.h"
#include "storage/tables/table.h"

int GetDefFldWidth(cTable* table, int fieldNo) {
  if (!table || fieldNo < 0 || fieldNo >= table->fldCount()) return 0;
  const cFld* field = table->getFld(fieldNo);
  if (!field) return 0;
  int numberWidth = (field->format & 1) ? 11 : 9;
  switch (field->type) {
    case TYPE_STR: return std::min<int>(field->width, 30);
    case TYPE_INT:
    case TYPE_BIGINT: return numberWidth;
    case TYPE_DOUBLE: return numberWidth + (field->decimals ? field->decimals + 1 : 0);
    case TYPE_DATE: return 10;
    case TYPE_TIME: return 8;
    case TYPE_BOOL: return 6;
    case TYPE_TEXT:
    case TYPE_IMAGE: return 4;
    default: return 0;
  }
}
