// One node of an index file in memory: a 16-bit entry count followed by
// entries {child node, record number, key}; and the binary search over a
// node's entries that insertion, removal and finding share.
#pragma once

#include <cstddef>

#include "core/little_endian.h"
#include "storage/indexes/index_file.h"
#include "storage/indexes/index_key.h"

class cIndexNode {
 public:
  explicit cIndexNode(const FIHEADER& header);
  ~cIndexNode();
  cIndexNode(const cIndexNode&) = delete;
  cIndexNode& operator=(const cIndexNode&) = delete;

  // False (out of memory) when a buffer could not be had.
  bool ok() const { return !failed; }
  // Reads node n: from the memory of a kept file without copying, else
  // into the node's own buffer; a count outside 0 to maximum + 1 is a
  // damaged index.
  bool read(HFILE file, int n);
  // Reads the leaf that entry i of the root names; a root entry naming no
  // leaf is a damaged index. Root entries are checked as they are used, so
  // that a search costs the same whatever the size of the root.
  bool readChild(HFILE file, const cIndexNode& root, int i);
  // Makes the node's bytes changeable: the batch's copy of the node when
  // its file is in a batch, else the node's own copy. A node never read
  // starts empty (all zeros). False when out of memory.
  bool change();
  // Takes the bytes of a node read elsewhere (nodeSize bytes).
  bool copyFrom(const unsigned char* bytes);
  // Writes the whole node as node n.
  bool write(HFILE file, int n);
  // Writes node n as read and since changed: the count word when it
  // changed, then the bytes from the first to the last changed entry (in a
  // batch the change already stands in memory). Without what was read, the
  // whole node.
  bool writeChanges(HFILE file, int n);

  int count() const { return qole::getI16(data); }
  void setCount(int n) { qole::putI16(data, static_cast<int16_t>(n)); }
  unsigned char* entry(int i) const { return data + 2 + static_cast<size_t>(i) * header.entrySize; }
  const unsigned char* bytes() const { return data; }
  int child(int i) const { return qole::getI32(entry(i)); }
  int recordNumber(int i) const { return qole::getI32(entry(i) + 4); }
  const unsigned char* key(int i) const { return entry(i) + FI_ENTRY_KEY; }
  // Moves later entries up and writes the entry at i; the count grows.
  void insertAt(int i, int child, int recordNumber, const unsigned char* key);
  // Moves later entries up by n and copies n whole entries in at i.
  void insertEntries(int i, const unsigned char* entries, int n);
  void removeAt(int i);
  // Gives entry i the record number and key of another entry, keeping its
  // child (a root entry following the first entry of its leaf).
  void setHead(int i, int recordNumber, const unsigned char* key);
  // The position of the first entry whose child is n, or -1.
  int findChild(int n) const;
  // Binary search comparing keys and then record numbers (record number
  // < 0: keys only); `last` is the last position probed (0 when empty),
  // `cmp` the last comparison of the sought entry with it.
  bool search(const cIndexKeyOrder& order, const unsigned char* key, int recordNumber, int& last, int& cmp,
              int flags = 0, int* decidingField = nullptr) const;

  const FIHEADER& header;

 private:
  bool own();
  void touch(int from, int to);

  unsigned char* data = nullptr;
  unsigned char* buffer = nullptr;  // the node's own bytes, when it has them
  // The bytes as read (a kept file's memory), for writing only the changes.
  const unsigned char* original = nullptr;
  HFILE from = nullptr;  // the file and node number read
  int number = -1;
  bool staged = false;  // data is the batch's copy
  bool failed = false;
  int changedFrom = -1, changedTo = -1;  // entries possibly changed
};

// Compares a sought key with an entry key the way a find does: with
// FI_FIND_CASE on a field index, keys equal without regard to case are
// compared again with case.
int fiCompareFound(const cIndexKeyOrder& order, const unsigned char* sought, const unsigned char* key, int flags,
                   int* decidingField);

// Finds one entry with an equal key (root already read): 1 found, 0 not
// found (no message), -1 a read failed.
int fiLookup(HFILE file, const cIndexKeyOrder& order, const cIndexNode& root, const unsigned char* key, int flags,
             int* outRecordNumber, int* decidingField);
