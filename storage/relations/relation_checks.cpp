// Exercised by tests/storage/relations/relation_links_test.cpp.
#include "storage/relations/relation_checks.h"

#include "core/error_state.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/str_functions.h"
#include "services/message_boxes.h"
#include "storage/files/positioned_io.h"
#include "storage/indexes/index_file.h"
#include "storage/relations/child_list.h"
#include "storage/relations/parent_list.h"
#include "storage/relations/relation_links.h"
#include "storage/relations/table_relations.h"
#include "storage/tables/field.h"
#include "storage/tables/table.h"

namespace {

cString parentPath(const cTable* table, const cParentItem* item) { return cString(table->dir()) + item->name; }

// The field's number, -1 (without a message) when the table has none of
// that name.
int fieldNamed(const cTable* table, const char* name) {
  qoErrorStop();
  int number = name ? table->fldNo(name) : -1;
  qoErrorStart();
  return number;
}

// The first link field name of the item that is not a field of the table;
// null when all are.
const char* missingLinkField(const cTable* table, const cParentItem* item) {
  for (int k = 0; k < item->linkFields.count(); ++k) {
    const char* name = item->linkFields.text(k);
    // A null name yields "" because a null result already means that every name was found.
    if (fieldNamed(table, name) < 0) return name ? name : "";
  }
  return nullptr;
}

void tellReleased(const cString& text) {
  cString shown = text;
  shown << kMsgLinkDroppedForGood;
  MbError(nullptr, shown);
}

// Removes item i and deletes its link index file, unless a link that
// stays uses the same file.
void relDropParent(const cTable* table, cParentList& parents, int i) {
  // Read before the removal, after which position i no longer stands for this item.
  int number = parents.item(i)->indexNo;
  parents.remove(i);
  // A negative number stands for a link without an index file, so there is nothing to delete.
  if (number < 0) return;
  for (int k = 0; k < parents.count(); ++k)
    if (parents.item(k)->indexNo == number) return;
  fiCloseTableFiles(table->path());
  _DeleteFile(fiFileName(table->path(), number, INDEX_FOREIGN));
}

// FLD_LINK on exactly the fields that the remaining links name.
int reflagLinkFields(cTable* table, const cParentList& parents) {
  // All flags are cleared before any is set, so a field shared by a dropped link and a kept one
  // ends up flagged.
  for (int f = 0; f < table->fldCount(); ++f) {
    cFld* field = table->getFld(f);
    if (field) field->flags = static_cast<uint16_t>(field->flags & ~FLD_LINK);
  }
  for (int i = 0; i < parents.count(); ++i) {
    const cArrayStr& names = parents.item(i)->linkFields;
    for (int k = 0; k < names.count(); ++k) {
      cFld* field = table->getFld(fieldNamed(table, names.text(k)));
      if (field) field->flags = static_cast<uint16_t>(field->flags | FLD_LINK);
    }
  }
  return table->_WriteFldAll();
}

}  // namespace

int relCheckParentList(cTable* table) {
  cParentList parents;
  if (!parents.load(table->path())) return 0;
  bool dropped = false;
  // Backward, so that dropping item i leaves the positions still to visit unchanged. Each item is
  // compared with the lower ones only: of A, B, A at positions 0 to 2, position 2 goes and 0
  // stays.
  for (int i = parents.count() - 1; i >= 0; --i) {
    cParentItem* item = parents.item(i);
    cString full = parentPath(table, item);
    bool repeated = false;
    for (int j = 0; j < i && !repeated; ++j) repeated = strCompareNoCase(parentPath(table, parents.item(j)), full) == 0;
    // A repeated item is dropped without a box and without touching the parent's child list, since
    // the remaining item still needs that entry.
    if (!repeated) {
      if (!qoio::fileExistsQuiet(full)) {
        cString text = kMsgParentTableHead;
        text << item->name << kMsgCannotFindTail;
        tellReleased(text);
      } else if (const char* field = missingLinkField(table, item)) {
        cString text = kMsgParentTableHead;
        text << item->name << kMsgParentLinkFieldHead << field << kMsgCannotFindTail;
        tellReleased(text);
        // Kept quiet and its result unused: the link is dropped here even if the parent's child
        // list cannot be rewritten.
        qoErrorStop();
        relRemoveChild(full, relFileNameOf(table->path()));
        qoErrorStart();
      } else {
        continue;
      }
    }
    relDropParent(table, parents, i);
    dropped = true;
  }
  if (!dropped) return 1;
  // The reload comes last because it reads the held state back from the dictionary, which must
  // already carry the shortened list.
  if (!reflagLinkFields(table, parents)) return 0;
  if (!parents.save(table->path())) return 0;
  return tableRelations().reload(table);
}

int relCheckChildList(cTable* table) {
  cChildList children;
  if (!children.load(table->path())) return 0;
  bool removed = false;
  // Backward, so that a removal does not shift the entries still to be looked at.
  for (int c = children.count() - 1; c >= 0; --c) {
    // Children live in the table's own folder, so the bare name is looked up there.
    if (qoio::fileExistsQuiet(cString(table->dir()) + children.filename(c))) continue;
    children.remove(c);
    removed = true;
  }
  if (!removed) return 1;
  if (!children.save(table->path())) return 0;
  return tableRelations().reload(table);
}
