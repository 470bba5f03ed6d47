// Exercised by tests/storage/indexes/primary_key_test.cpp.
#include "storage/indexes/table_index_ops.h"

#include "core/buffer.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "core/value_arrays.h"
#include "storage/indexes/index_file.h"
#include "storage/indexes/primary_key.h"
#include "storage/tables/relations.h"
#include "storage/tables/table.h"

namespace {

constexpr int kMaxParents = 10;

}  // namespace

int _FiAppendKey(HFILE file, cTable* table, const char* record, long recordNumber) {
  if (!file) return qoErrorSetMsg(kMsgFileHandleErrorInFiAppendKey);
  cBuffer key;
  // Insert, remove and find all build the key through keySetData, so the same key values give the
  // same bytes in each. A record with an empty key field stops here, before the index is touched.
  if (!table->key().keySetData(key, record)) return 0;
  return fiInsertValue(file, key, static_cast<int>(recordNumber));
}

int fiRemoveKey(HFILE file, cTable* table, const char* record, long recordNumber) {
  // Unlike _FiAppendKey, a null handle sets no message here.
  if (!file) return 0;
  cBuffer key;
  if (!table->key().keySetData(key, record)) return 0;
  return fiRemoveValue(file, key, static_cast<int>(recordNumber));
}

int fiFindKey(HFILE file, cTable* table, const char* record, long* outRecordNumber) {
  if (outRecordNumber) *outRecordNumber = -1;
  cBuffer key;
  if (!file || !table->key().keySetData(key, record)) return 0;
  int found = -1;
  // The caller's number is set only after a successful search, so it remains -1 on every failure.
  if (!fiFindEntry(file, key, &found, FI_FIND_WHOLE, nullptr, nullptr, nullptr)) return 0;
  if (outRecordNumber) *outRecordNumber = found;
  return 1;
}

int fiOpenFieldIndexes(cTable* table, HFILE* files, const int* fieldNumbers, int count) {
  for (int i = 0; i < count; ++i) {
    files[i] = fiOpenWrite(table->path(), fieldNumbers[i], INDEX_FIELD);
    if (!files[i]) {
      // Here i is the number already opened: a failure at i = 2 closes files[0] and files[1].
      fiCloseAll(files, i);
      return 0;
    }
  }
  return count;
}

int fiOpenLinkIndexes(cTable* table, cLinkIndex** indexes, const cArrayInt& parentNumbers) {
  bool all = parentNumbers.count() == 0;
  int count = all ? relParentCount(table) : parentNumbers.count();
  // The caller's array has room for ten, so a count of 11 is refused before an entry is written.
  if (count > kMaxParents) return 0;
  for (int i = 0; i < count; ++i) {
    // Slots follow the list, not the parent numbers: for the list 2, 0, indexes[0] belongs to
    // parent 2 and indexes[1] to parent 0.
    indexes[i] = relations().openLinkIndex(table, all ? i : parentNumbers[i]);
    if (!indexes[i]) {
      fiFreeLinkIndexes(indexes, i);
      return 0;
    }
  }
  return count;
}

void fiFreeLinkIndexes(cLinkIndex** indexes, int count) {
  for (int i = 0; i < count; ++i) {
    if (indexes[i]) relations().freeLinkIndex(indexes[i]);
    // Clearing the slot makes a second call on the same array harmless.
    indexes[i] = nullptr;
  }
}
