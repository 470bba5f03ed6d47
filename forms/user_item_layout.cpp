// Laying out one field of a table, with its label, on a form made from the
// table.
#include <algorithm>

#include "core/value_type.h"
#include "forms/user_item.h"
#include "storage/tables/table.h"
#include "tableview/field_width.h"

// Turns one table column into an optional label and a field box. The label comes first because its
// width pushes the field to the right. The result packs the field's height into the high 16 bits
// and its final left edge into the low 16, or is 0 when nothing was laid out.
int32_t cUserItem::setUIDefFld(cUserItem* parent, cUserItem* label, cUserItem* field, int x, int y, cTable* table,
                               int fieldNo, int border) {
  if (!field || !table) return 0;
  cString fieldName;
  table->fldName(fieldNo, fieldName);
  if (fieldName.isBlank()) return 0;
  int characters = std::min(GetDefFldWidth(table, fieldNo), 60);

  if (label) {
    label->setType(ITEM_LABEL);
    label->setColorBFT(0xC0C0C0, 0xC0C0C0, 0);
    label->setBorder(BORDER_NONE);
    label->setFlags(0);
    label->textLayout = 5;  // right-aligned, vertically centred
    label->initName(parent);
    label->caption = fieldName + ":";
    // The colon counts too: "Name:" is 5 characters, so 45 wide, and x = 10 becomes 10 + 45 + 5 =
    // 60 for the field.
    int width = 9 * label->caption.length();
    label->rect = {x, y, x + width, y + 24};
    x += width + 5;
  }

  uint16_t type = table->fldType(fieldNo);
  field->setType(ITEM_FIELD);
  field->fieldNo = fieldNo;
  field->setColorBFT(0x808080, 0xFFFFFF, 0);
  field->setBorder(type == TYPE_IMAGE || border ? BORDER_SINGLE : BORDER_SUNKEN);
  field->textLayout = 4;  // vertically centred
  field->initName(parent);
  field->setSource(fieldName);
  int width = 10 * characters;
  int height = 24;
  if (type == TYPE_IMAGE) {
    width = height = 150;
  } else if (type == TYPE_TEXT) {
    width = 160;
    height = 80;
  }
  field->rect = {x, y, x + width, y + height};
  // The mask keeps a negative x from spilling into the height.
  return static_cast<int32_t>((static_cast<uint32_t>(height) << 16) | (static_cast<uint32_t>(x) & 0xFFFF));
}
