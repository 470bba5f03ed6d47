// Exercised by tests/storage/indexes/table_indexes_test.cpp.
// Exercised by tests/storage/relations/relation_links_test.cpp.
#include "storage/relations/link_index.h"

#include <cstring>

#include "core/error_state.h"
#include "core/messages.h"
#include "core/value_type.h"
#include "storage/relations/parent_list.h"
#include "storage/tables/table.h"

namespace {

// The lowest integer of the field's width stands for an empty number, so 0 counts as a filled link
// value.
bool filled(const cFld* f, const char* value) {
  switch (f->type) {
    case TYPE_INT:
    case TYPE_DATE:
    case TYPE_TIME: {
      int32_t v;
      // The value is copied out because a field may start at an offset that is not aligned for its
      // type.
      std::memcpy(&v, value, 4);
      return v != INT32_MIN;
    }
    case TYPE_BIGINT: {
      int64_t v;
      std::memcpy(&v, value, 8);
      return v != INT64_MIN;
    }
    case TYPE_STR:
      return value[0] != 0;
    default:
      return false;
  }
}

}  // namespace

// Empty fields are copied into the key as well, so its width depends on the fields alone. Fields
// of 4 and 10 bytes give a 14-byte key with the second at offset 4; if only the first is filled,
// the answer is 1.
int relLinkKeyOf(cBuffer& key, const cTable* table, const char* record, const cArrayInt& fields) {
  int width = 0;
  for (int k = 0; k < fields.count(); ++k) width += table->getFld(fields[k])->size;
  key.alloc(width > 0 ? width : 1);
  int at = 0, count = 0;
  for (int k = 0; k < fields.count(); ++k) {
    const cFld* f = table->getFld(fields[k]);
    std::memcpy(key + at, record + f->offset, static_cast<size_t>(f->size));
    at += f->size;
    if (filled(f, record + f->offset)) ++count;
  }
  return count;
}

int relLinkKey(cBuffer& key, cTable* table, const char* record, int parentNo) {
  cArrayInt fields;
  if (!relForeignFields(table, parentNo, fields)) return -1;
  return relLinkKeyOf(key, table, record, fields);
}

int cStoredLinkIndex::open(const char* tablePath, int parentNo, bool forWriting, const cParentList* held) {
  // A handle opened again first gives up its old file and the header read from it.
  close();
  cParentList read;
  if (!held && !read.load(tablePath)) return 0;
  // The item points into the list it came from, so the list read here has to live until the index
  // is open.
  const cParentItem* item = (held ? held : &read)->item(parentNo);
  if (!item) return qoErrorSetMsg(kMsgNoParentInfo);
  file = forWriting ? fiOpenWrite(tablePath, item->indexNo, INDEX_FOREIGN)
                    : fiOpenRead(tablePath, item->indexNo, INDEX_FOREIGN);
  return file ? 1 : 0;
}

void cStoredLinkIndex::close() {
  if (file) fiClose(file);
  file = nullptr;
  // The header belongs to the file just closed; keeping the flag would let the next file be
  // changed with the old header.
  headerRead = false;
}

// The header is read at the first insert or remove and the same copy serves the later ones. After
// a failed read the flag stays false, so the next call tries again.
bool cStoredLinkIndex::readHeader() {
  if (!headerRead) headerRead = fiReadHeader(file, header) != 0;
  return headerRead;
}

int cStoredLinkIndex::insert(const void* key, long recordNumber) {
  if (!file || !readHeader()) return 0;
  return fiInsertEntry(file, header, key, static_cast<int>(recordNumber));
}

int cStoredLinkIndex::remove(const void* key, long recordNumber) {
  if (!file || !readHeader()) return 0;
  return fiRemoveEntry(file, header, key, static_cast<int>(recordNumber));
}

// A key that is not there is an ordinary answer here, so the search runs between qoErrorStop and
// qoErrorStart. Without an open file the answer is false.
bool cStoredLinkIndex::holds(const void* key) {
  if (!file) return false;
  int found = -1;
  qoErrorStop();
  bool there = fiFindEntry(file, key, &found, FI_FIND_WHOLE, nullptr, nullptr, nullptr) != 0;
  qoErrorStart();
  return there;
}

// Answers 1 even when no entry has the key; 0 means only that no file is open. Callers look at out
// to see whether anything was found.
int cStoredLinkIndex::collect(const void* key, cArrayInt& out) {
  if (!file) return 0;
  qoErrorStop();
  fiFindAll(file, key, out, FI_FIND_WHOLE);
  qoErrorStart();
  return 1;
}
