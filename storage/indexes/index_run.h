// Entries put into one index file one after another by one operation of a
// batch (the records of an append, keys mostly in ascending order): an
// entry that sorts right after the entry put in before it, and before the
// entry that follows that one, goes beside it without searching the root
// and the leaf again. Such entries are held back and go into their leaf
// together, moving the entries after them once, until the leaf would have
// to split. Any other entry, one whose leaf is full (it splits) and every
// entry outside a batch go through fiInsertEntry. Either way the index
// ends with the same bytes as entries inserted one by one.
// Exercised by tests/storage/records/table_batch_test.cpp.
#pragma once

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "core/little_endian.h"
#include "platform/files/file_api.h"
#include "storage/indexes/index_file.h"
#include "storage/indexes/index_key.h"

class cIndexRun {
 public:
  explicit cIndexRun(HFILE file) : file(file) {}

  // Inserts the entry as fiInsertValue does: 1, or 0 with its message (a
  // primary key already present, a full index, a failed read or write).
  // An entry held back is in the index after flush.
  int insert(const void* key, int recordNumber) {
    // The usual entry of an append, held here without a call: an integer
    // key after the last one held, in the leaf's room, at the index's end.
    size_t size = header.entrySize;
    if (heldCount > 0 && int32Keys && !bounded && leafCount + heldCount < header.maxEntries &&
        (static_cast<size_t>(heldCount) + 1) * size <= heldRoom) {
      const unsigned char* k = static_cast<const unsigned char*>(key);
      int32_t value = qole::getI32(k), last = qole::getI32(lastKeyBytes());
      if (value > last || (value == last && header.kind != INDEX_PRIMARY && recordNumber > lastRecord)) {
        unsigned char* e = held.get() + static_cast<size_t>(heldCount) * size;
        qole::putI32(e, 0);
        qole::putI32(e + 4, recordNumber);
        std::memcpy(e + FI_ENTRY_KEY, k, 4);
        ++heldCount;
        lastRecord = recordNumber;
        return 1;
      }
    }
    return insertEntry(key, recordNumber);
  }
  // Puts the entries held back into their leaf: before anything else
  // reads or changes the index. 1, or 0 with the message.
  int flush();
  // Whether entries held back could not be put in (the index lacks them):
  // the operation has failed, whatever the entry at hand.
  bool lost() const { return heldLost; }

 private:
  // insert's general path.
  int insertEntry(const void* key, int recordNumber);
  // Whether the entry may be held back after the last one.
  bool follows(const unsigned char* key, int recordNumber) const;
  // Starts holding back after the last entry inserted: false when its
  // place is no longer known or the entry does not go there.
  bool holdBesideLast(const unsigned char* key, int recordNumber);
  void hold(const unsigned char* key, int recordNumber);
  // Finds where the entry just inserted stands.
  void remember(const unsigned char* key, int recordNumber);
  // Takes the header read as the one entries are held under; the key
  // order follows it.
  void takeHeader(const FIHEADER& h);
  // Two keys compared as the key order compares them: keys that are one
  // field of a four-byte integer (the usual key), which most runs hold,
  // without the order's general path.
  int compareKeys(const unsigned char* a, const unsigned char* b) const {
    if (!int32Keys) return order->compare(a, b);
    int32_t x = qole::getI32(a), y = qole::getI32(b);
    return (x > y) - (x < y);
  }
  // The key of the last entry inserted or held.
  const unsigned char* lastKeyBytes() const {
    if (heldCount == 0) return lastKey.data();
    return held.get() + static_cast<size_t>(heldCount - 1) * header.entrySize + FI_ENTRY_KEY;
  }

  HFILE file;
  FIHEADER header;
  // The key order of the header, made once for the many entries held.
  std::optional<cIndexKeyOrder> order;
  bool int32Keys = false;
  bool known = false;
  int rootAt = 0, leafNode = 0, at = 0;  // the last entry's place
  int lastRecord = 0;
  // The last key inserted; while entries are held, the last of them.
  std::vector<unsigned char> lastKey;
  // Entries held back (whole entries as a node stores them), the entry
  // that follows them (none at the index's end) and the leaf's count.
  // Room for heldRoom bytes of entries, left as it comes (every byte
  // used is written first).
  std::unique_ptr<unsigned char[]> held;
  size_t heldRoom = 0;
  int heldCount = 0;
  bool heldLost = false;
  bool bounded = false;
  int nextRecord = 0;
  std::vector<unsigned char> nextKey;
  int leafCount = 0;
};
