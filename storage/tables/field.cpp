/*
 * Copies field definitions, finds their dictionary texts by item kind, and keeps them in an
 * ordered list that owns them. A field enters a list through insert or list assignment, made on
 * the heap by newFld, and leaves through remove, which unlinks it and then frees it with
 * deleteFld; removeAll and the list's destructor go the same way. Pointers from item therefore
 * last only until the field is removed or the list is assigned to.
 */
#include "storage/tables/field.h"

#include <vector>

#include "core/error_state.h"
#include "core/messages.h"
#include "storage/dictionary/dictionary_kinds.h"
#include "storage/tables/table_helpers.h"

void cFld::clear() {
  name.setBlank();
  type = size = offset = width = decimals = format = flags = 0;
  sourceField = 0;
  comment.setBlank();
  validation.setBlank();
  validationMsg.setBlank();
  beforeUpdate.setBlank();
  afterUpdate.setBlank();
  clickProc.setBlank();
  lookup.clear();
}

void cFld::set(const cFld& other, int withTexts) {
  // Setting a field from itself must stop here, as clear() would wipe the source before the copy.
  // Without withTexts the texts end up blank, not as they were.
  if (&other == this) return;
  clear();
  name = other.name;
  type = other.type;
  size = other.size;
  offset = other.offset;
  width = other.width;
  decimals = other.decimals;
  format = other.format;
  sourceField = other.sourceField;
  flags = other.flags;
  if (!withTexts) return;
  comment = other.comment;
  validation = other.validation;
  validationMsg = other.validationMsg;
  beforeUpdate = other.beforeUpdate;
  afterUpdate = other.afterUpdate;
  clickProc = other.clickProc;
  lookup.set(other.lookup);
}

cFld* cFld::duplicate(int withTexts) const { return newFld(*this, withTexts); }

const cString* cFld::textOfKind(uint16_t kind) const { return const_cast<cFld*>(this)->textOfKind(kind); }

cString* cFld::textOfKind(uint16_t kind) {
  switch (kind) {
    case DIC_FLD_AFTER_UPDATE: return &afterUpdate;
    case DIC_FLD_COMMENT: return &comment;
    case DIC_FLD_VALIDATION: return &validation;
    case DIC_FLD_VALIDATION_MSG: return &validationMsg;
    case DIC_FLD_BEFORE_UPDATE: return &beforeUpdate;
    case DIC_FLD_CLICK_PROC: return &clickProc;
    case DIC_FLD_LOOKUP_1: return &lookup.text(0);
    case DIC_FLD_LOOKUP_2: return &lookup.text(1);
    case DIC_FLD_LOOKUP_3: return &lookup.text(2);
    case DIC_FLD_LOOKUP_4: return &lookup.text(3);
    case DIC_FLD_LOOKUP_5: return &lookup.text(4);
    default: break;
  }
  return nullptr;
}

cFldList& cFldList::operator=(const cFldList& other) {
  if (&other == this) return *this;
  removeAll();
  for (int i = 0; i < other.count(); ++i) {
    cFld* copy = other.item(i)->duplicate(1);
    if (!copy) break;
    // A copy the list refuses has no owner yet and is freed here. The list then stays shorter than
    // other, which count() shows.
    if (list.append(copy) < 0) {
      deleteFld(copy);
      break;
    }
  }
  return *this;
}

cFld* cFldList::item(int i) const {
  if (i < 0 || i >= list.count()) return nullptr;
  return static_cast<cFld*>(list.data(i));
}

cFld* cFldList::append() { return insert(list.count()); }

cFld* cFldList::insert(int i) {
  cFld* field = newFld();
  if (!field) return nullptr;
  if (list.insert(i, field) < 0) {
    deleteFld(field);
    return nullptr;
  }
  return field;
}

void cFldList::remove(int i) {
  cFld* field = item(i);
  if (!field) return;
  list.remove(i);
  deleteFld(field);
}

void cFldList::removeAll() {
  // From the end, so that removals do not shift the indexes still to come.
  for (int i = list.count() - 1; i >= 0; --i) remove(i);
}

int cFldList::getIndex(const cFld* field) const {
  // Compares addresses, so an equal copy of a field is not found.
  for (int i = list.count() - 1; i >= 0; --i)
    if (list.data(i) == field) return i;
  return -1;
}

int cFldList::checkValid(int* badIndex, int checkDuplicates) {
  // The fields at hand by index: reaching each through the list would
  // make the duplicate check of a wide table cubic.
  std::vector<cFld*> fields;
  fields.reserve(static_cast<size_t>(count()));
  for (int i = 0; i < count(); ++i) fields.push_back(item(i));
  for (int i = 0; i < count(); ++i) {
    cFld* field = fields[static_cast<size_t>(i)];
    field->name.trimRight();
    if (!qoIsValidIdentifier(field->name, 1)) {
      if (badIndex) *badIndex = i;
      return 0;
    }
    if (!checkDuplicates) continue;
    // Runs over all other fields, not just later ones, because later names are still untrimmed
    // when i passes: a pair that differs only in trailing blanks is met when i reaches the second.
    // For the names A, B, A the check stops at i 0 with j 2, and *badIndex is 2.
    for (int j = 0; j < count(); ++j) {
      if (j != i && fields[static_cast<size_t>(j)]->name.equals(field->name)) {
        if (badIndex) *badIndex = j;
        qoErrorSetMsg(kMsgFieldNameTaken);
        return 0;
      }
    }
  }
  return 1;
}

cFld* newFld() { return new cFld; }

cFld* newFld(const cFld& other, int withTexts) { return new cFld(other, withTexts); }

void deleteFld(cFld* field) { delete field; }

cFldList* newFldList() { return new cFldList; }

void deleteFldList(cFldList* list) { delete list; }
