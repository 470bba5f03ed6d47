// The pairing of a join: the pair file's writer, the merge of two sorted
// sides and the pairing by position used when no key pair is left.
#pragma once

#include <cstdint>
#include <vector>

#include "exchange/user_cancel.h"
#include "platform/files/file_api.h"

class cJoinKeyLayout;
class cJoinSide;

// The option bits of a join.
enum : int {
  JOIN_WITH_LONE_A = 1,  // A records without partner are written with -1
  JOIN_WITH_LONE_B = 2,  // B records without partner are written with -1
  JOIN_NO_MATCHES = 4,   // the pairs of matching records are left out
};

// A pair file entry: the 32-bit position of the A record, then that of the
// B record, little-endian; -1 stands for no partner.
inline constexpr int kJoinPairBytes = 8;

// An open file that closes with the object.
class cHeldFile {
 public:
  explicit cHeldFile(HFILE f) : file(f) {}
  ~cHeldFile();
  cHeldFile(const cHeldFile&) = delete;
  cHeldFile& operator=(const cHeldFile&) = delete;
  HFILE get() const { return file; }

 private:
  HFILE file;
};

// Writes pairs to the open pair file in order. After every pair the user
// may cancel.
class cJoinPairWriter {
 public:
  explicit cJoinPairWriter(HFILE file) : file(file) {}
  // 1, or 0 when the user cancelled or a write failed (the message set).
  int put(int32_t a, int32_t b);
  // Writes what is gathered; 1 or 0.
  int flush();
  // The pairs in the file.
  long written() const { return inFile; }

 private:
  HFILE file;
  std::vector<unsigned char> gathered;
  long inFile = 0;
  cUserCancelTest cancel;
};

// Merges the sorted sides: the numbers written are the sorted indexes when
// sortedNumbers is set, else the entries' positions. 1 or 0.
int joinMergeSides(cJoinSide& a, cJoinSide& b, const cJoinKeyLayout& keys, int options, bool sortedNumbers,
                   cJoinPairWriter& out);
// Pairs position p of A with position p of B over the counts given, by the
// options. 1 or 0.
int joinPairByPosition(long countA, long countB, int options, cJoinPairWriter& out);
