// One node of an index file in memory: a 16-bit entry count followed by
// entries {child node, record number, key}; and the binary search over a
// node's entries that insertion, removal and finding share.
#pragma once

#include "storage/index_file.h"
#include "storage/index_key.h"

class cIndexNode {
 public:
  explicit cIndexNode(const FIHEADER& header);
  ~cIndexNode();
  cIndexNode(const cIndexNode&) = delete;
  cIndexNode& operator=(const cIndexNode&) = delete;

  // False (out of memory) when the buffer could not be had.
  bool ok() const { return data != nullptr; }
  // Reads node n; a count outside 0 to maximum + 1, or a root entry naming
  // no leaf, is a damaged index.
  bool read(HFILE file, int n);
  bool write(HFILE file, int n) const;

  int count() const;
  void setCount(int n);
  unsigned char* entry(int i) const;
  unsigned char* bytes() const { return data; }
  int child(int i) const;
  int recordNumber(int i) const;
  const unsigned char* key(int i) const { return entry(i) + FI_ENTRY_KEY; }
  // Moves later entries up and writes the entry at i; the count grows.
  void insertAt(int i, int child, int recordNumber, const unsigned char* key);
  void removeAt(int i);
  // The position of the first entry whose child is n, or -1.
  int findChild(int n) const;
  // Binary search comparing keys and then record numbers (record number
  // < 0: keys only); `last` is the last position probed (0 when empty),
  // `cmp` the last comparison of the sought entry with it.
  bool search(const cIndexKeyOrder& order, const unsigned char* key, int recordNumber, int& last, int& cmp,
              int flags = 0, int* decidingField = nullptr) const;

  const FIHEADER& header;

 private:
  unsigned char* data;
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
