// Exercised by tests/language/executor/run_block_table_test.cpp.
#include "language/executor/stored_run_table.h"

#include <cstring>
#include <vector>

#include "core/error_state.h"
#include "core/messages.h"
#include "core/value_arrays.h"
#include "core/value_type.h"
#include "storage/indexes/index_file.h"
#include "storage/indexes/table_indexes.h"
#include "storage/records/record.h"
#include "storage/records/table_batch.h"
#include "storage/records/table_records.h"
#include "storage/relations/parent_list.h"
#include "storage/relations/parent_tables.h"
#include "storage/tables/field.h"
#include "storage/tables/field_values.h"
#include "storage/tables/record_field_flags.h"
#include "storage/tables/table.h"

namespace {

RunField runField(const cFld& f, int number) {
  RunField field;
  field.number = number;
  field.offset = f.offset;
  field.width = f.size;
  field.type = f.type;
  field.flags = f.flags;
  return field;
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

// A parent's primary-key index as a run holds it open, with the child's
// link fields to that parent, found on the first lookup.
class cStoredParentKey : public cParentKey {
 public:
  cStoredParentKey(cTable& child, int parentNo, cTable& parent, HFILE file)
      : child_(child), parentNo_(parentNo), parent_(parent), file_(file) {}
  ~cStoredParentKey() override { fiClose(file_); }

  ParentLookupResult find(const char* childRecord, int32_t* pno) override {
    if (!childRecord) return PARENT_NOT_FOUND;
    if (!linkFieldsKnown_) {
      linkFieldsKnown_ = true;
      if (!relForeignFields(&child_, parentNo_, linkFields_)) linkFields_.removeAll();
    }
    if (linkFields_.count() == 0) return PARENT_NOT_FOUND;
    // The key buffer is at least as long as the parent's key, whatever the
    // index header says about its length.
    size_t length = 0;
    for (int k = 0; k < linkFields_.count(); ++k) {
      const cFld* f = child_.getFld(linkFields_[k]);
      if (f) length += f->size;
    }
    key_.assign(length + static_cast<size_t>(parent_.recSize()) + 1, 0);
    char* at = key_.data();
    int filled = 0;
    for (int k = 0; k < linkFields_.count(); ++k) {
      const cFld* f = child_.getFld(linkFields_[k]);
      if (!f) continue;
      std::memcpy(at, childRecord + f->offset, f->size);
      if (linkFieldFilled(*f, childRecord + f->offset)) ++filled;
      at += f->size;
    }
    if (filled == 0) return PARENT_KEY_EMPTY;
    int found = -1;
    if (!fiFindLink(file_, key_.data(), &found, nullptr, nullptr, nullptr)) return PARENT_NOT_FOUND;
    *pno = found;
    return PARENT_FOUND;
  }

 private:
  cTable& child_;
  int parentNo_;
  cTable& parent_;
  HFILE file_;
  bool linkFieldsKnown_ = false;
  cArrayInt linkFields_;
  std::vector<char> key_;
};

}  // namespace

cStoredRunTable::cStoredRunTable(cTable& table, cStoredRunTable* child) : table_(table), child_(child) {}

cStoredRunTable::~cStoredRunTable() = default;

int cStoredRunTable::recSize() { return table_.recSize(); }

int cStoredRunTable::field(int number, RunField* field) {
  const cFld* f = table_.getFld(number);
  if (!f) return 0;
  *field = runField(*f, number);
  return 1;
}

int cStoredRunTable::findField(const char* name, RunField* field) {
  if (!name) return 0;
  for (int i = 0; i < table_.fldCount(); ++i) {
    const cFld* f = table_.getFld(i);
    if (f && f->name.equals(name)) {
      *field = runField(*f, i);
      return 1;
    }
  }
  return 0;
}

int cStoredRunTable::fieldText(const char* record, int number, cString* text) {
  text->setBlank();
  const cFld* f = table_.getFld(number);
  if (!f || !record || f->type != TYPE_TEXT) return 0;
  int32_t offset;
  std::memcpy(&offset, record + f->offset, 4);
  return blobPlainText(table_, offset, text) ? 1 : 0;
}

int cStoredRunTable::entries() { return static_cast<int>(table_.entries()); }

int cStoredRunTable::readRecord(int number, char* record) { return table_.records().recRead(record, number); }

int cStoredRunTable::readRecords(char* buffer, long first, long count) {
  return table_.records().recRead(buffer, first, count) == count;
}

int cStoredRunTable::writeRecords(char* buffer, long first, long count) {
  return recWriteLogical(&table_, buffer, first, count, 0);
}

void cStoredRunTable::beginWrites() { batches_.push_back(std::make_unique<cTableBatch>(&table_)); }

int cStoredRunTable::endWrites() {
  if (batches_.empty()) return 1;
  int ok = batches_.back()->commit();
  batches_.pop_back();
  if (!batches_.empty()) return ok;
  for (std::unique_ptr<cStoredRunTable>& parent : parents_)
    if (parent && !parent->commitHeld()) ok = 0;
  return ok;
}

int cStoredRunTable::commitHeld() {
  if (!held_) return 1;
  int ok = held_->commit();
  held_.reset();
  return ok;
}

int cStoredRunTable::saveRecord(char* record, long number, int indexesBehind) {
  // Within an operation under way on the table (a run over a range, the
  // update or append whose trigger this run is) the record joins that
  // operation's writes, and the operation keeps the indexes: a range
  // rebuilds them after it, an update or append stores the record again
  // with its entries. A range's own writes may reach the file before its
  // next block is written back: the indexes it will rebuild are marked
  // out of step first, as for that block.
  if (table_.batch()) {
    if (!batches_.empty() && !indexesFallBehind(indexesBehind)) return 0;
    return writeRecords(record, number, 1);
  }
  uint32_t flags = 0;
  return table_.records().recUpdate(record, number, &flags);
}

int cStoredRunTable::indexesFallBehind(int flags) { return tableBatchIndexesFallBehind(&table_, flags); }

int cStoredRunTable::readPhysical(int32_t pno, char* record) {
  if (pno < 0 || pno >= table_.entriesFile()) return qoErrorSetMsg(kMsgRecordOutOfRange);
  if (!recReadPhysical(&table_, record, pno, 1)) return 0;
  recflagRemove(record, RECFLAG_MARK | RECFLAG_CHANGED);
  return 1;
}

int cStoredRunTable::writePhysical(int32_t pno, const char* record) {
  if (pno < 0 || pno >= table_.entriesFile()) return qoErrorSetMsg(kMsgRecordOutOfRange);
  // The writer clears the buffer-only flags in what it is given.
  std::vector<char> copy(record, record + table_.recSize());
  if (child_ && !child_->batches_.empty()) {
    // Read back as written until the child's run commits them together.
    if (!held_) held_ = std::make_unique<cTableBatch>(&table_);
    return tableBatchBound(&table_) && table_.records().recWriteP(copy.data(), pno, 1);
  }
  cTableBatch batch(&table_);
  if (!table_.records().recWriteP(copy.data(), pno, 1)) {
    batch.abandon();
    return 0;
  }
  return batch.commit();
}

int cStoredRunTable::newRecord(char* record) { return table_.records().recNew(record); }

int cStoredRunTable::findParent(const char* fileName, int* parentNo) {
  return relGetParentNo(&table_, fileName, parentNo);
}

cRunTable* cStoredRunTable::parentAdapter(int n, cTable* parent) {
  if (!parent) return nullptr;
  std::unique_ptr<cStoredRunTable>& slot = parents_[n];
  if (!slot || &slot->table() != parent) slot.reset(new cStoredRunTable(*parent, this));
  return slot.get();
}

cRunTable* cStoredRunTable::openedParent(int n) { return parentAdapter(n, table_.parents().parentTable(n)); }

cRunTable* cStoredRunTable::openParent(int n, cString* path) {
  cString full;
  if (!relParentFullName(&table_, n, full)) {
    if (path) path->setBlank();
    return nullptr;
  }
  if (path) *path = full;
  if (cTable* open = table_.parents().parentTable(n)) return parentAdapter(n, open);
  cTable* parent = new cTable;
  if (!parent->open(full)) {
    delete parent;
    return nullptr;
  }
  table_.parents().setParentTable(n, parent);
  return parentAdapter(n, parent);
}

std::unique_ptr<cParentKey> cStoredRunTable::openParentKey(int n) {
  cTable* parent = table_.parents().parentTable(n);
  if (!parent) return nullptr;
  HFILE file = fiOpenRead(parent->path(), 0, INDEX_PRIMARY);
  if (!file) return nullptr;
  return std::unique_ptr<cParentKey>(new cStoredParentKey(table_, n, *parent, file));
}

const char* cStoredRunTable::path() { return table_.path(); }

int cStoredRunTable::workSet(int state) { return table_.workSet(state); }

void cStoredRunTable::workFree(int previous) { table_.workFree(previous); }

int cStoredRunTable::rebuildIndexFiles(int flags) { return dbRebuildIndexFiles(&table_, flags); }
