// Writing a whole index file at once from entries in index order: leaves of
// the maximum size filled one after another, then the root and the header.
// The file is built under a temporary name beside the index and renamed
// into place only when complete, so a failed build leaves the old index.
#pragma once

#include <vector>

#include "storage/indexes/index_file.h"

class cIndexBuilder {
 public:
  cIndexBuilder();
  ~cIndexBuilder();
  cIndexBuilder(const cIndexBuilder&) = delete;
  cIndexBuilder& operator=(const cIndexBuilder&) = delete;

  // Starts the index `path` of that kind and key length; the key-field
  // lists of header() may be filled before finish.
  bool begin(const char* path, int kind, int keyLength);
  FIHEADER& header() { return head; }
  // The next entry; entries come in index order. An index that would need
  // more leaves than its root can list is refused (kMsgIndexFull).
  bool add(const unsigned char* key, int recordNumber);
  // Writes the last leaf, the root and the header and puts the file in
  // place of the index. On any failure the new file is deleted.
  bool finish();
  // Deletes the unfinished file.
  void abandon();

 private:
  bool flushLeaf();

  FIHEADER head;
  cString target, building;
  HFILE file;
  std::vector<unsigned char> root, leaf;
};

// The entries of an index to build: keys of the header's key length with
// their record numbers, in any order.
struct cIndexEntries {
  int keyLength = 0;
  std::vector<unsigned char> keys;
  std::vector<int32_t> recordNumbers;
  void add(const unsigned char* key, int recordNumber);
  int count() const { return static_cast<int>(recordNumbers.size()); }
};

// Sorts the entries in index order (key, then record number) and builds
// the index `path` with the key fields of `keyHeader` (kind, key length,
// key-field lists). 0 with "서류를 만들 수 없습니다." (the path noted) or
// the message of the failing step.
int fiBuildFromEntries(const char* path, const FIHEADER& keyHeader, const cIndexEntries& entries);
