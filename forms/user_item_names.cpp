// Names of form objects: the display name and name prefix of each kind,
// new unique names under a parent, and names with their detail for lists.
// Exercised by tests/forms/user_item_events_test.cpp.
#include "core/messages.h"
#include "forms/user_item.h"

namespace {

// One table gives each listed kind its display name and the prefix for new names. The lookup
// returns null for a kind that is not listed, which typeName passes on as null and namePrefix
// turns into "Object". New names are built from the prefix, so an object needs its kind before it
// is named.
struct KindNames {
  uint16_t kind;
  const char* display;
  const char* prefix;
};

const KindNames kKindNames[] = {
    {ITEM_FIELD, kMsgItemKindField, "Field"},
    {ITEM_BOX, kMsgItemKindBox, "Box"},
    {ITEM_LINE, kMsgItemKindLine, "Line"},
    {ITEM_LABEL, kMsgItemKindLabel, "Label"},
    {ITEM_BUTTON, kMsgItemKindButton, "Button"},
    {ITEM_CHILDTABLE, kMsgItemKindChildTable, "ChildTable"},
    {ITEM_IMAGEBOX, kMsgItemKindImageBox, "ImageBox"},
    {ITEM_WORD, "WordBox", "Word"},
    {ITEM_VAR, kMsgItemKindVar, "Var"},
    {ITEM_SUBTABLE, "SubTable", "Table"},
    {ITEM_CHECKBOX, "CheckBox", "Check"},
    {ITEM_COMBOOLD, "ComboBoxOld", "ComboOld"},
    {ITEM_BASETABLE, kMsgItemKindBaseTable, "BaseTable"},
    {ITEM_BARCODE, kMsgItemKindBarcode, "Barcode"},
    {ITEM_RADIO, "RadioButton", "Radio"},
    {ITEM_LISTBOX, "ListBox", "List"},
    {ITEM_COMBOBOX, "ComboBox", "Combo"},
    {ITEM_CALENDAR, kMsgItemKindCalendar, "Calendar"},
    {ITEM_MEDIA, kMsgItemKindMedia, "Media"},
    {ITEM_UPDOWN, "UpDown", "Updown"},
    {ITEM_FORM, "Form", "Form"},
    {ITEM_SPLITTER, "Splitter", "Splitter"},
    {ITEM_CHART, "Chart", "Chart"},
    {ITEM_BACKGROUND, kMsgItemKindBackground, "Object"},
};

const KindNames* namesOf(uint16_t kind) {
  for (const KindNames& names : kKindNames) {
    if (names.kind == kind) return &names;
  }
  return nullptr;
}

}  // namespace

const char* cUserItem::typeName(uint16_t of) {
  const KindNames* names = namesOf(of);
  return names ? names->display : nullptr;
}

const char* cUserItem::namePrefix(uint16_t of) {
  const KindNames* names = namesOf(of);
  return names ? names->prefix : "Object";
}

const char* cUserItem::typeName() const { return typeName(kind); }

// Counts up from 1 until no direct child of the parent has the candidate name, so gaps are filled:
// beside Field1 and Field3 a new field becomes Field2. If this object is already among the
// children, its own current name counts as taken. Without a parent the name stays as it was.
void cUserItem::initName(const cUserItem* parent) {
  if (!parent) return;
  const char* prefix = namePrefix(kind);
  for (int number = 1;; ++number) {
    cString candidate = cString(prefix) + number;
    bool taken = false;
    for (int i = 0; i < parent->childCount() && !taken; ++i) taken = parent->child(i)->name.equals(candidate) != 0;
    if (!taken) {
      name = candidate;
      return;
    }
  }
}

// The object's own name is refused as well, whatever its case, besides any name that findChild
// finds.
int cUserItem::isChildNameAvail(const char* candidate) const {
  if (name.equalsIgnoreCase(candidate)) return 0;
  return findChild(candidate) == nullptr;
}

cString cUserItem::nameWithDetail() const {
  if (name.isBlank()) return cString("?");
  // Data-bound kinds show their source and captioned kinds their caption. The brackets stay even
  // when the detail is empty, as in "Field1 ()".
  switch (kind) {
    case ITEM_FIELD:
    case ITEM_CHILDTABLE:
    case ITEM_VAR:
    case ITEM_SUBTABLE:
    case ITEM_COMBOOLD:
    case ITEM_BARCODE: return name + " (" + source + ")";
    case ITEM_BUTTON:
    case ITEM_CHECKBOX:
    case ITEM_RADIO: return name + " (" + caption + ")";
    default: return name;
  }
}
