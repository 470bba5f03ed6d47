/*
 * Implements the language's table services over cTable and installs them. A parent lookup goes in
 * steps: openKeyIndex opens the parent's primary-key file, lookupParent builds a key from the
 * child's link fields and finds a physical number, readPhysical fetches that record, and
 * closeKeyIndex ends the work. The handle passed between these calls is a RunKeyIndex, which
 * points at the parent without owning it, so the parent must outlive the lookups.
 */
#include "language/run_table_binding.h"

#include <cstring>
#include <vector>

#include "core/error_state.h"
#include "core/messages.h"
#include "core/value_type.h"
#include "language/neighbour_services.h"
#include "language/run_table_services.h"
#include "storage/blob_values.h"
#include "storage/field_values.h"
#include "storage/index_file.h"
#include "storage/parent_list.h"
#include "storage/record.h"
#include "storage/table.h"
#include "storage/table_format.h"
#include "storage/table_helpers.h"

namespace {

// A parent's primary-key index as a run holds it open, with the child's
// link fields to that parent, found on the first lookup.
struct RunKeyIndex {
  HFILE file = nullptr;
  cTable* parent = nullptr;
  // The child table and parent slot that linkFields was read for; lookupParent reads the list
  // again when either differs.
  cTable* child = nullptr;
  int parentNo = -1;
  cArrayInt linkFields;
  // Kept between lookups so that its storage is reused from one record to the next.
  std::vector<char> key;
};

int entries(cTable* table) { return table ? static_cast<int>(table->entries()) : 0; }

int recordSize(cTable* table) { return table ? table->recSize() : 0; }

// On 0 info is left untouched, so its contents count only after a 1.
int field(cTable* table, int number, RunFieldInfo* info) {
  const cFld* f = checkTableHandle(table) ? table->getFld(number) : nullptr;
  if (!f) return 0;
  info->offset = f->offset;
  info->width = f->size;
  info->type = f->type;
  info->flags = f->flags;
  return 1;
}

int readRecord(cTable* table, int number, char* record) {
  return checkTableHandle(table) && table->recRead(record, number);
}

int recordFlags(cTable*, const char* record) { return recflagGet(record); }

void addRecordFlags(cTable*, char* record, int flags) { recflagAdd(record, static_cast<unsigned char>(flags)); }

int parentPath(cTable* table, int n, cString* path) {
  // The stop and start calls must stay paired around the lookup, with no return between them.
  qoErrorStop();
  int found = relParentFullName(table, n, *path);
  qoErrorStart();
  return found;
}

cTable* openParentTable(cTable* table, int n) { return table ? table->parentTable(n) : nullptr; }

// The slot is changed only after the open succeeds; a table that fails to open is deleted here,
// and one that opens belongs to the slot.
cTable* openParentInto(cTable* table, int n, const char* path) {
  if (!checkTableHandle(table)) return nullptr;
  cTable* parent = new cTable;
  if (!parent->open(path)) {
    delete parent;
    return nullptr;
  }
  table->setParentTable(n, parent);
  return parent;
}

// A handle returned here must go back to closeKeyIndex, which closes the file and frees the
// struct; a null handle is accepted there.
void* openKeyIndex(cTable* parent) {
  if (!checkTableHandle(parent)) return nullptr;
  HFILE file = fiOpenRead(parent->path(), 0, INDEX_PRIMARY);
  if (!file) return nullptr;
  RunKeyIndex* index = new RunKeyIndex;
  index->file = file;
  index->parent = parent;
  return index;
}

void closeKeyIndex(void* handle) {
  RunKeyIndex* index = static_cast<RunKeyIndex*>(handle);
  if (!index) return;
  fiClose(index->file);
  delete index;
}

// Whether a stored link field holds a value: numbers other than their
// empty marker, a fixed-width text that does not start with a zero byte;
// fields of other types never count as filled.
bool linkFieldFilled(const cFld& f, const char* value) {
  switch (f.type) {
    case TYPE_INT:
    case TYPE_DATE:
    case TYPE_TIME: {
      int32_t v;
      // Copied out instead of read through a cast, because a field's offset in the record need not
      // be aligned.
      std::memcpy(&v, value, 4);
      return v != QO_EMPTY_INT;
    }
    case TYPE_BIGINT: {
      int64_t v;
      std::memcpy(&v, value, 8);
      return v != QO_EMPTY_BIGINT;
    }
    case TYPE_STR:
      return value[0] != 0;
    default:
      return false;
  }
}

// Lays the child's link fields end to end in the order of linkFields and searches the parent's
// index with the result. Fields 4 and 10 bytes wide give a 14-byte key, the second starting at
// byte 4. pno is written only when the parent is found.
ParentLookupResult lookupParent(cTable* table, int n, void* handle, const char* child, int32_t* pno) {
  RunKeyIndex* index = static_cast<RunKeyIndex*>(handle);
  if (!table || !index || !child) return PARENT_NOT_FOUND;
  if (index->child != table || index->parentNo != n) {
    index->child = table;
    index->parentNo = n;
    if (!relForeignFields(table, n, index->linkFields)) index->linkFields.removeAll();
  }
  if (index->linkFields.count() == 0) return PARENT_NOT_FOUND;
  // The key buffer is at least as long as the parent's key, whatever the
  // index header says about its length.
  size_t length = 0;
  for (int k = 0; k < index->linkFields.count(); ++k) {
    const cFld* f = table->getFld(index->linkFields[k]);
    if (f) length += f->size;
  }
  // With 14 key bytes and a parent record of 100 the buffer gets 115 bytes, zero beyond the key.
  // The write pointer is taken after this call, since assign may move the storage.
  index->key.assign(length + static_cast<size_t>(index->parent->recSize()) + 1, 0);
  char* at = index->key.data();
  int filled = 0;
  for (int k = 0; k < index->linkFields.count(); ++k) {
    const cFld* f = table->getFld(index->linkFields[k]);
    if (!f) continue;
    std::memcpy(at, child + f->offset, f->size);
    if (linkFieldFilled(*f, child + f->offset)) ++filled;
    at += f->size;
  }
  // One filled field is enough to search: of two link fields with one empty, filled is 1 and the
  // lookup goes on. Only a key with no filled field is reported as empty.
  if (filled == 0) return PARENT_KEY_EMPTY;
  int found = -1;
  if (!fiFindLink(index->file, index->key.data(), &found, nullptr, nullptr, nullptr)) return PARENT_NOT_FOUND;
  *pno = found;
  return PARENT_FOUND;
}

int readPhysical(cTable* table, int32_t pno, char* record) {
  if (!checkTableHandle(table)) return 0;
  // Physical numbers are checked against the records in the file, not the logical order: with 50
  // in the file, 49 passes and 50 is refused.
  if (pno < 0 || pno >= table->entriesFile()) return qoErrorSetMsg(kMsgRecordOutOfRange);
  if (!recReadPhysical(table, record, pno, 1)) return 0;
  // The buffer starts without these two flags, whatever the file's record carried.
  recflagRemove(record, RECFLAG_MARK | RECFLAG_CHANGED);
  return 1;
}

int writePhysical(cTable* table, int32_t pno, const char* record) {
  if (!checkTableHandle(table)) return 0;
  if (pno < 0 || pno >= table->entriesFile()) return qoErrorSetMsg(kMsgRecordOutOfRange);
  // The writer clears the buffer-only flags in what it is given.
  std::vector<char> copy(record, record + table->recSize());
  return table->recWriteP(copy.data(), pno, 1);
}

// Neighbour services of the scanner and compiler.

int findField(cTable* table, const char* name, LangFieldInfo* info) {
  if (!table || !name) return 0;
  for (int i = 0; i < table->fldCount(); ++i) {
    const cFld* f = table->getFld(i);
    if (f && f->name.equals(name)) {
      info->number = i;
      info->type = f->type;
      info->width = f->size;
      info->flags = static_cast<int16_t>(f->flags);
      return 1;
    }
  }
  return 0;
}

int fillNewRecord(cTable* table, char* record) { return checkTableHandle(table) && table->recNew(record); }

int findParent(cTable* table, const char* fileName, int* parentNo) {
  return relGetParentNo(table, fileName, parentNo);
}

cTable* openParent(cTable* table, int parentNo, cString* path) {
  cString full;
  if (!relParentFullName(table, parentNo, full)) {
    if (path) path->setBlank();
    return nullptr;
  }
  // The path is handed over before the open, so the caller has it even when the open fails. A
  // parent already in the slot is returned as it is, which keeps its earlier pointers valid.
  if (path) *path = full;
  if (cTable* open = table->parentTable(parentNo)) return open;
  return openParentInto(table, parentNo, full);
}

int isValidIdentifier(const char* name, int blanksAllowed) { return qoIsValidIdentifier(name, blanksAllowed); }

}  // namespace

// The record holds only a 4-byte offset to the text, which blobPlainText follows. The text is
// blanked first, so a wrong field type or a null record leaves it empty.
int runFieldText(cTable* table, const char* record, int number, cString* text) {
  text->setBlank();
  const cFld* f = checkTableHandle(table) ? table->getFld(number) : nullptr;
  if (!f || !record || f->type != TYPE_TEXT) return 0;
  int32_t offset;
  std::memcpy(&offset, record + f->offset, 4);
  return blobPlainText(*table, offset, text) ? 1 : 0;
}

RunTableServices storageRunTableServices() {
  return RunTableServices{entries,       recordSize,     field,          readRecord,   runFieldText,
                          recordFlags,   addRecordFlags, parentPath,     openParentTable,
                          openParentInto, openKeyIndex,  closeKeyIndex,  lookupParent, readPhysical,
                          writePhysical};
}

void addStorageNeighbourServices(LanguageNeighbourServices& services) {
  services.findField = findField;
  services.recordSize = recordSize;
  services.fillNewRecord = fillNewRecord;
  services.findParent = findParent;
  services.openParent = openParent;
  services.isValidIdentifier = isValidIdentifier;
}

void installStorageLanguageServices() {
  setRunTableServices(storageRunTableServices());
  // Starting from the services in place keeps globalVariables, which storage does not supply. The
  // run services above are replaced whole.
  LanguageNeighbourServices services = languageNeighbours();
  addStorageNeighbourServices(services);
  setLanguageNeighbourServices(services);
}
