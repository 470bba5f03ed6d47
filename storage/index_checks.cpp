// The checks an open runs on a table's index files: each index must be
// there and describe the key it is kept for.
#include "core/error_state.h"
#include "core/value_arrays.h"
#include "storage/field.h"
#include "storage/table.h"
#include "storage/table_indexes.h"
#include "storage/relations.h"

namespace {

int damaged(cTable* table) {
  qoErrorSetMsg(FI_MSG_DAMAGED);
  qoErrorSetFile(table->path());
  return 0;
}

// The header of an index, read through a read-only open that is closed
// again. False when the file cannot be opened (its message kept) or its
// header cannot be read.
bool readIndexHeader(cTable* table, int number, int kind, FIHEADER& header, bool& opened) {
  HFILE file = fiOpenRead(table->path(), number, kind);
  opened = file != nullptr;
  if (!file) return false;
  bool ok = fiReadHeader(file, header) != 0;
  fiClose(file);
  return ok;
}

// Whether the header's key fields are exactly these fields of the table,
// with their stored widths and types, and make up the key length.
bool describesKey(cTable* table, const FIHEADER& h, const cArrayInt& fields) {
  if (h.keyFields != fields.count() || h.keyFields < 1 || h.keyFields > FI_MAX_KEY_FIELDS) return false;
  int total = 0;
  for (int i = 0; i < h.keyFields; ++i) {
    const cFld* f = table->getFld(fields[i]);
    if (!f || h.fieldNumbers[i] != fields[i] || h.fieldWidths[i] != f->size || h.fieldTypes[i] != f->type)
      return false;
    total += h.fieldWidths[i];
  }
  return total == h.keyLength;
}

}  // namespace

int fiCheckKeyIndex(cTable* table) {
  cArrayInt key;
  for (int i = 0; i < table->fldCount(); ++i)
    if (table->fldFlag(i) & FLD_PRIMARY) key.append(i);
  if (key.count() == 0) return 1;
  FIHEADER h;
  bool opened;
  if (!readIndexHeader(table, 0, INDEX_PRIMARY, h, opened) || !describesKey(table, h, key)) return damaged(table);
  return 1;
}

int fiCheckLinkIndex(cTable* table, const cArrayInt& linkFields, int number) {
  FIHEADER h;
  bool opened;
  if (!readIndexHeader(table, number, INDEX_FOREIGN, h, opened)) {
    // A link index that does not open keeps the message of its open.
    if (!opened) {
      qoErrorSetFile(table->path());
      return 0;
    }
    return damaged(table);
  }
  return describesKey(table, h, linkFields) ? 1 : damaged(table);
}

int fiCheckLinkIndexes(cTable* table) {
  for (int link = 0;; ++link) {
    cArrayInt fields;
    int number = 0;
    int found = relations().parentLinkKey(table, link, fields, number);
    if (found < 0) return 1;
    if (found == 0) {
      qoErrorSetFile(table->path());
      return 0;
    }
    if (!fiCheckLinkIndex(table, fields, number)) return 0;
  }
}

int fiCheckFieldIndexes(cTable* table) {
  long records = table->entriesFile();
  for (int i = 0; i < table->fldCount(); ++i) {
    if (!(table->fldFlag(i) & FLD_INDEX)) continue;
    FIHEADER h;
    bool opened;
    if (!readIndexHeader(table, i, INDEX_FIELD, h, opened)) {
      if (opened) return damaged(table);
      qoErrorSetMsg("Can not open an index file of this table.");
      qoErrorSetFile(table->path());
      return 0;
    }
    const cFld* f = table->getFld(i);
    if (h.entries != records || h.keyLength != f->size || h.fieldTypes[0] != f->type)
      return damaged(table);
  }
  return 1;
}

int fiCheckIndexesOnOpen(cTable* table, uint16_t mode) {
  return ((mode & 0x0020) || fiCheckKeyIndex(table)) && ((mode & 0x0040) || fiCheckLinkIndexes(table)) &&
         ((mode & 0x0080) || fiCheckFieldIndexes(table));
}
