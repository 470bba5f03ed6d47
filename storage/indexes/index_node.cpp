// Exercised by tests/storage/indexes/index_file_test.cpp.
// Exercised by tests/storage/indexes/index_find_test.cpp.
#include "storage/indexes/index_node.h"

#include <algorithm>
#include <cstring>

#include "core/error_state.h"
#include "core/little_endian.h"
#include "core/memory.h"
#include "core/messages.h"
#include "storage/files/positioned_io.h"
#include "storage/indexes/index_kept.h"

// Holds one index node in memory, searches and edits its entries, and writes back what changed.
// read() points data either at a kept file's memory or at the node's own buffer, so change() has
// to come before an edit of a node that was read: it swaps kept memory for a copy that may be
// altered. The edits note the range of entries they moved or rewrote, and writeChanges() compares
// that range with the bytes as read to keep the write small. The binary search serves both exact
// positions (key and record number) and lookups by key alone.
cIndexNode::cIndexNode(const FIHEADER& header) : header(header) {}

cIndexNode::~cIndexNode() { qo_free(buffer); }

// Widened to 64 bits before the multiplication: node 3,000,000 of 1,024 bytes lies past
// 3,072,000,000, more than an int holds.
static int64_t nodeOffset(const FIHEADER& h, int n) { return FI_HEADER_SIZE + static_cast<int64_t>(n) * h.nodeSize; }

// The buffer is allocated once and used again for later nodes. It starts zeroed, so a node never
// read has a count of 0.
bool cIndexNode::own() {
  if (!buffer) buffer = static_cast<unsigned char*>(qo_calloc(1, static_cast<unsigned>(header.nodeSize)));
  failed = buffer == nullptr;
  return buffer != nullptr;
}

bool cIndexNode::read(HFILE file, int n) {
  if (failed) return false;
  original = nullptr;
  staged = false;
  changedFrom = changedTo = -1;
  from = file;
  number = n;
  const unsigned char* kept = n >= 0 && n < header.nextNode ? fiKeptBytes(file, nodeOffset(header, n), header.nodeSize) : nullptr;
  if (kept) {
    original = kept;
    // The const is dropped only so that one pointer serves both cases; these bytes belong to the
    // kept file and must not be written through data before change().
    data = const_cast<unsigned char*>(kept);
  } else {
    if (!own()) return false;
    data = buffer;
    // On this path original stays null, so writeChanges() has nothing to compare with and writes
    // the whole node.
    if (n < 0 || n >= header.nextNode || !qoio::readAt(file, nodeOffset(header, n), data, header.nodeSize)) {
      qoErrorSetMsg(kMsgBadIndexFile);
      return false;
    }
  }
  // The root holds one entry more than the maximum; a leaf is split before
  // it is written with more, and an insertion takes the one spare room.
  int c = count();
  bool sound = c >= 0 && c <= header.maxEntries + (n == 0 ? 1 : 0);
  if (!sound) qoErrorSetMsg(kMsgBadIndexFile);
  return sound;
}

bool cIndexNode::readChild(HFILE file, const cIndexNode& root, int i) {
  // A position outside the root becomes 0, the root's own number, which the next test refuses
  // because a leaf is node 1 or higher.
  int n = i >= 0 && i < root.count() ? root.child(i) : 0;
  if (n < 1 || n >= header.nextNode) {
    qoErrorSetMsg(kMsgBadIndexFile);
    return false;
  }
  return read(file, n);
}

bool cIndexNode::change() {
  if (staged || (data && data == buffer)) return true;
  if (!data) {
    if (!own()) return false;
    data = buffer;
    return true;
  }
  // Read from a kept file: its batch copy, or a copy of our own.
  if (fiKeptBatching(from)) {
    unsigned char* copy = fiKeptChangeNode(from, nodeOffset(header, number), header.nodeSize);
    if (!copy) return false;
    data = copy;
    staged = true;
    return true;
  }
  if (!own()) return false;
  // original keeps pointing at the kept bytes, so writeChanges() can tell later which entries
  // differ.
  std::memcpy(buffer, data, static_cast<size_t>(header.nodeSize));
  data = buffer;
  return true;
}

bool cIndexNode::copyFrom(const unsigned char* bytes) {
  if (!own()) return false;
  std::memcpy(buffer, bytes, static_cast<size_t>(header.nodeSize));
  data = buffer;
  original = nullptr;
  return true;
}

bool cIndexNode::write(HFILE file, int n) {
  if (!data) return false;
  if (fiKeptBatching(file)) {
    return fiKeptChangeNode(file, nodeOffset(header, n), header.nodeSize, data) != nullptr;
  }
  return qoio::writeAt(file, nodeOffset(header, n), data, header.nodeSize);
}

bool cIndexNode::writeChanges(HFILE file, int n) {
  // A node changed in a batch's copy is written with the batch; a node
  // still read in place from the file was not changed.
  if (staged || (original && data == original)) return true;
  if (!original || fiKeptBatching(file)) return write(file, n);
  int64_t at = nodeOffset(header, n);
  bool countChanged = std::memcmp(data, original, 2) != 0;
  // The changed entries, narrowed to those whose bytes differ.
  int from = changedFrom, to = changedTo;
  auto same = [&](int i) {
    size_t offset = 2 + static_cast<size_t>(i) * header.entrySize;
    return std::memcmp(data + offset, original + offset, header.entrySize) == 0;
  };
  while (from >= 0 && from <= to && same(from)) ++from;
  while (from >= 0 && to >= from && same(to)) --to;
  if (countChanged && !qoio::writeAt(file, at, data, 2)) return false;
  if (from >= 0 && from <= to) {
    int offset = 2 + from * header.entrySize;
    if (!qoio::writeAt(file, at + offset, data + offset, (to - from + 1) * header.entrySize)) return false;
  }
  return true;
}

void cIndexNode::touch(int from, int to) {
  // Removing the last entry gives such an empty range: only the count changes.
  if (to < from) return;
  changedFrom = changedFrom < 0 ? from : std::min(changedFrom, from);
  changedTo = std::max(changedTo, to);
}

void cIndexNode::insertAt(int i, int child, int recordNumber, const unsigned char* key) {
  int c = count();
  // With 5 entries and i = 2, entries 2 to 4 move to 3 to 5, so 2 to 5 are touched, the new last
  // slot included. The caller must have left room for one more.
  touch(i, c);
  std::memmove(entry(i + 1), entry(i), static_cast<size_t>(c - i) * header.entrySize);
  unsigned char* e = entry(i);
  qole::putI32(e, child);
  qole::putI32(e + 4, recordNumber);
  std::memcpy(e + FI_ENTRY_KEY, key, header.keyLength);
  setCount(c + 1);
}

void cIndexNode::insertEntries(int i, const unsigned char* entries, int n) {
  int c = count();
  touch(i, c + n - 1);
  // The new entries are copied after this move, so they must not point into the part of this node
  // that it shifts.
  std::memmove(entry(i + n), entry(i), static_cast<size_t>(c - i) * header.entrySize);
  std::memcpy(entry(i), entries, static_cast<size_t>(n) * header.entrySize);
  setCount(c + n);
}

void cIndexNode::removeAt(int i) {
  int c = count();
  touch(i, c - 2);
  std::memmove(entry(i), entry(i + 1), static_cast<size_t>(c - i - 1) * header.entrySize);
  setCount(c - 1);
}

void cIndexNode::setHead(int i, int recordNumber, const unsigned char* key) {
  touch(i, i);
  qole::putI32(entry(i) + 4, recordNumber);
  std::memcpy(entry(i) + FI_ENTRY_KEY, key, header.keyLength);
}

int cIndexNode::findChild(int n) const {
  // A linear scan, because entries are ordered by key and not by child number.
  for (int i = 0; i < count(); ++i)
    if (child(i) == n) return i;
  return -1;
}

bool cIndexNode::search(const cIndexKeyOrder& order, const unsigned char* key, int recordNumber, int& last, int& cmp,
                        int flags, int* decidingField) const {
  // After a miss the sought entry belongs at last when cmp < 0 and at last + 1 when cmp > 0. Equal
  // keys with records 10, 20, 30 and a search for 25 probe positions 1 and 2 and end with last =
  // 2, cmp = -1. A false result with cmp = 0 means the node is empty.
  int lo = 0, hi = count() - 1;
  last = 0;
  cmp = 0;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    last = mid;
    cmp = fiCompareFound(order, key, this->key(mid), flags, decidingField);
    if (cmp == 0 && recordNumber >= 0) {
      int other = this->recordNumber(mid);
      cmp = recordNumber < other ? -1 : (recordNumber > other ? 1 : 0);
    }
    if (cmp == 0) return true;
    if (cmp > 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return false;
}

int fiCompareFound(const cIndexKeyOrder& order, const unsigned char* sought, const unsigned char* key, int flags,
                   int* decidingField) {
  int c = order.compare(sought, key, false, decidingField);
  if (c == 0 && (flags & FI_FIND_CASE) && order.header().kind == INDEX_FIELD) c = order.compare(sought, key, true);
  return c;
}
