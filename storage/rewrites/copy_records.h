// The pieces that copies, pastes and projections share: the map of fields
// from one table's records into another's, the carrying of text and picture
// values into the target's blob store, the way back for a blob store that
// an operation appended to, and the test whether two names are one file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>


class cTable;

// Records read and written per step of a copy, an append or a projection.
constexpr long kCopyStepRecords = 1000;

// For every field of the source, the target field of the same name (exact,
// with case) and the same type, if any.
class cFieldMap {
 public:
  // With chosen source fields (count > 0), only those are mapped. False
  // with "같은 항목이 없습니다." when no field is mapped.
  bool build(const cTable& source, const cTable& target, const int32_t* chosen, int count);
  // Fills a cleared target record from the source record: the deleted
  // bit of the flag byte (a lock mark belongs to the source's user and
  // never travels) and every mapped field. A fixed-width text going
  // into a narrower field is cut to the target's width, never through a
  // two-byte character.
  void copy(const char* source, char* target) const;
  // Where the target records hold the offsets of mapped text and picture
  // values.
  const std::vector<int>& blobOffsets() const { return blobs; }

 private:
  struct Entry {
    int from, to, size;
    // A text cut to the target's size: the source's size, else 0.
    int cutFrom;
  };
  std::vector<Entry> entries;
  std::vector<int> blobs;
};

// The offsets of the text and picture fields of a table's records.
std::vector<int> blobFieldOffsets(const cTable& table);

// Carries the text and picture values that records refer to from the
// source table's blob store into the target table's (the same store when
// the two names are one file: the blocks are copied within it), and puts
// the offsets of the copies into the records. The stores are opened for
// one call of carry and closed again. The target table notes that its
// store was written (cTableBlobs::blobFlush).
class cBlobCarrier {
 public:
  cBlobCarrier(const char* sourceTable, const cTable& targetTable, std::vector<int> offsets);
  // The records' values at the offsets: each block copied with its kind;
  // an offset whose block is empty, deleted or unreadable (or a source
  // without a store) becomes 0. False with the message when the target
  // store cannot be opened or written.
  bool carry(char* records, long count, int recordSize);
  // Marks deleted the copies a record refers to (a record that was left
  // out after its values were carried).
  void drop(char* records, long count, int recordSize, const std::vector<bool>& which);

 private:
  std::string source, target;
  const cTable& targetTable;
  bool oneStore;
  std::vector<int> offsets;
};

// A blob store as it was before an operation appended to it: restore puts
// it back (cut to its old length with its old header), or deletes it when
// it did not exist.
class cBlobStoreMark {
 public:
  explicit cBlobStoreMark(const char* tablePath);
  bool restore() const;

 private:
  std::string name;
  bool existed = false;
  int64_t length = 0;
  std::vector<unsigned char> header;
};

// Whether two table names are the same file: the same name without regard
// to case, or two names of one existing file.
bool sameTableFile(const char* a, const char* b);

// Deletes a table file that an operation made and did not complete, with
// its blob store (quietly: it may be missing).
void deleteMadeTable(const char* path);
