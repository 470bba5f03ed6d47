// Form objects as the variables of a procedure: the value boxes as typed
// values, every object (and the form or band itself) as an object variable,
// and the values written back into the objects after the run.
#include <vector>

#include "core/value_text.h"
#include "core/value_type.h"
#include "forms/user_item.h"
#include "language/variables/variables.h"

namespace {

// The language's object type for an object of the kind.
uint16_t objectVarType(uint16_t kind) {
  // Kinds without a type of their own here, such as ITEM_BOX, become plain objects.
  switch (kind) {
    case ITEM_LABEL: return TYPE_LABEL;
    case ITEM_BUTTON: return TYPE_BUTTON;
    case ITEM_IMAGEBOX: return TYPE_IMAGEBOX;
    case ITEM_VAR: return TYPE_EDIT;
    case ITEM_CHECKBOX: return TYPE_CHECK;
    case ITEM_RADIO: return TYPE_RADIO;
    case ITEM_LISTBOX: return TYPE_LIST;
    case ITEM_COMBOBOX: return TYPE_COMBO;
    case ITEM_CALENDAR: return TYPE_CALENDAR;
    case ITEM_MEDIA: return TYPE_MEDIA;
    case ITEM_FORM: return TYPE_FORM;
    case ITEM_SPLITTER: return TYPE_SPLITTER;
    case ITEM_CHART: return TYPE_CHART;
    default: return TYPE_OBJECT;
  }
}

// The data is only the object's name; the extra pointer leads back to the object itself, so the
// object must outlive the list.
void appendObjectVar(cVarList& list, cUserItem* item, uint16_t type) {
  cVar* var = list.append();
  var->setName(item->name);
  var->setType(type);
  var->alloc();
  var->setData(static_cast<const char*>(item->name));
  var->setExtra(item);
}

// The variable is named after the source, not after the object, and carries the value converted
// from its text.
void appendValueVar(cVarList& list, cUserItem* item) {
  cVar* var = list.append();
  var->setName(item->source);
  var->setType(item->dataType);
  var->alloc();
  const char* text = item->valueText.hasContent() ? static_cast<const char*>(item->valueText) : "";
  // The 10 spare zeroed bytes matter for short texts: an empty one still leaves room for an 8-byte
  // double or 64-bit integer.
  std::vector<char> stored(item->valueText.length() + 10, 0);
  getValueFromStr(stored.data(), text, static_cast<short>(item->dataType), static_cast<short>(item->displayFormat),
                  static_cast<int>(stored.size()));
  var->setData(stored.data());
  var->setExtra(item);
  // Keeps the text from before the run, since varListToItems overwrites valueText.
  item->valueBeforeScript = item->valueText;
}

}  // namespace

bool cUserItem::bearsValue() const {
  return kind == ITEM_VAR || kind == ITEM_CHECKBOX || kind == ITEM_COMBOOLD || kind == ITEM_BARCODE;
}

cString cUserItem::valueTextOf(const cVar& var, int mode) const {
  if (dataType == TYPE_STR) return cString(static_cast<const char*>(var.dataPtr()));
  return formatValueToStr(var.dataPtr(), dataType, decimals, displayFormat, mode);
}

// Value variables come first, then one object variable per child, then this object last. A value
// box with a source therefore appears twice: three children with one such box give 1 + 3 + 1 = 5
// variables.
cVarList* cUserItem::GetVarList() {
  cVarList* list = newVarList();
  if (!list) return nullptr;
  for (int i = 0; i < childCount(); ++i) {
    cUserItem* c = child(i);
    if (c->source.hasContent() && c->bearsValue()) appendValueVar(*list, c);
  }
  for (int i = 0; i < childCount(); ++i) appendObjectVar(*list, child(i), objectVarType(child(i)->kind));
  // The form or band itself is a plain object, whatever its kind.
  appendObjectVar(*list, this, TYPE_OBJECT);
  return list;
}

void varListToItems(cVarList* variables) {
  if (!variables) return;
  for (int i = 0; i < variables->count(); ++i) {
    cVar* var = variables->get(i);
    auto* item = static_cast<cUserItem*>(var->extra());
    // Object variables point at the same items but hold names; without the type test a box's name
    // would be written over its value. The test relies on object types being numbered from
    // TYPE_OBJECT up.
    if (var->type() >= TYPE_OBJECT || !item || !item->bearsValue()) continue;
    item->valueText = item->valueTextOf(*var, item->hasFlag(ITEMF_FORMATTED) ? VALUE_MODE_EMPTY_BLANK : 0);
  }
}

void clearItemValues(cUserItem* item) {
  if (!item) return;
  for (int i = 0; i < item->childCount(); ++i) {
    cUserItem* c = item->child(i);
    if (!c->bearsValue()) continue;
    // Only an ITEM_VAR of a numeric type restarts at "0"; a check box is emptied even when its
    // data type is a number.
    const bool numberBox =
        c->kind == ITEM_VAR && (c->dataType == TYPE_INT || c->dataType == TYPE_DOUBLE || c->dataType == TYPE_BIGINT);
    c->valueText = numberBox ? "0" : "";
  }
}
