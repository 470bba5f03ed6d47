// cJoin, the join engine: pairs the records of two open tables, A and B,
// on lists of key fields, writes the pairs to a pair file of record
// positions, and on request builds a new table whose records are the
// pairs, A's fields followed by B's (each of B's named "_" + its name).
//
// Options: JOIN_WITH_LONE_A (1) adds the A records without partner,
// JOIN_WITH_LONE_B (2) the B records without partner, JOIN_NO_MATCHES (4)
// leaves the pairs of matching records out. Text keys match without regard
// to the case of ASCII letters.
//
// With a leave-out-deleted flag set on either side, the positions are the
// records' numbers in the tables' logical orders as the caller left them.
// Otherwise the pairing pushes a selection level on both tables holding
// their records sorted by key, and the positions count in those orders;
// run() drops the levels again (a caller of match() alone finds them
// pushed). Either way memory stays bounded: a side that does not fit is
// sorted through temporary files.
#pragma once

#include <cstdint>

#include "core/cstring.h"
#include "core/file_name.h"
#include "core/memory.h"
#include "core/value_arrays.h"
#include "exchange/join_pairs.h"

class cTable;

class cJoin : public cBase {
 public:
  // The key count is the length of the shorter key list, and both lists
  // are cut to it. resultPath may be null when only the pairing is used.
  cJoin(const char* resultPath, cTable* a, const cArrayInt& keysA, int leaveOutDeletedA, cTable* b,
        const cArrayInt& keysB, int leaveOutDeletedB, int options);
  // Deletes the pair file.
  ~cJoin();
  cJoin(const cJoin&) = delete;
  cJoin& operator=(const cJoin&) = delete;

  // Writes the pair file. 1, or 0 with the message (the pairs written
  // before a failure are counted).
  int match();
  // match(), then the result table at the result path; the selection
  // levels the pairing pushed are dropped. 1 or 0; a failed build leaves
  // no result file.
  int run();
  const char* pairFile() const { return pairFileName; }
  // The pairs written by the last pairing, or the records of the last
  // build.
  int pairCount() const { return pairs; }

  // The memory each side's entries may take before they are sorted
  // through temporary files.
  void setMemoryBound(int64_t bytes) { memoryBound = bytes; }

  static constexpr int kMaxKeyPairs = 10;
  static constexpr int64_t kDefaultMemoryBound = 48 * 1024 * 1024;

 private:
  // Keeps the key pairs of one type that the join can compare.
  void keepComparableKeys();
  int pairByPosition();
  int pairByKeys();
  int pushSortedLevels(cJoinSide& a, cJoinSide& b);
  int dropSortedLevels();
  // The pair file created (first pairing) or emptied; null with the message.
  HFILE openPairFile();
  int build();
  int fillResult(const char* path);

  cString resultPath;
  cTable* tableA;
  cArrayInt keysA;
  int leaveOutDeletedA;
  cTable* tableB;
  cArrayInt keysB;
  int keyCount;
  int options;
  int leaveOutDeletedB;
  cFileName pairFileName;
  int pairs = 0;
  // Whether the pairing pushed a selection level on both tables.
  int levelsPushed = 0;
  bool pairFileMade = false;
  int64_t memoryBound = kDefaultMemoryBound;
};
