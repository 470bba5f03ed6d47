// Exercised by tests/exchange/join_test.cpp.
#include "exchange/join_pairs.h"

#include <algorithm>
#include <cstring>

#include "core/files.h"
#include "core/little_endian.h"
#include "exchange/join_keys.h"
#include "exchange/join_side.h"
#include "storage/files/positioned_io.h"

namespace {

// Pairs gathered before one write.
constexpr size_t kPairsPerWrite = 8192;

}  // namespace

cHeldFile::~cHeldFile() {
  if (file) qoCloseFile(file);
}

// Queues one pair, A's number first and B's four bytes on, with -1 for a missing partner. Returns
// 0 when a write fails or the user cancels, which ends the pairing.
int cJoinPairWriter::put(int32_t a, int32_t b) {
  size_t at = gathered.size();
  gathered.resize(at + kJoinPairBytes);
  qole::putI32(gathered.data() + at, a);
  qole::putI32(gathered.data() + at + 4, b);
  if (gathered.size() >= kPairsPerWrite * kJoinPairBytes && !flush()) return 0;
  if (!cancel.asked()) return 1;
  // What was paired before the cancel is in the file and counted.
  flush();
  return 0;
}

int cJoinPairWriter::flush() {
  if (gathered.empty()) return 1;
  int64_t at = static_cast<int64_t>(inFile) * kJoinPairBytes;
  if (!qoio::writeAt(file, at, gathered.data(), static_cast<int>(gathered.size()))) {
    gathered.clear();
    return 0;
  }
  // Advances only after a good write, so the next offset follows the last pair on disk; a failed
  // batch is discarded, not retried.
  inFile += static_cast<long>(gathered.size() / kJoinPairBytes);
  gathered.clear();
  return 1;
}

// Walks both sides once in key order. With A keys 1, 2, 2, 4, B keys 2, 2, 3, both lone options
// and sortedNumbers set, it writes (0,-1), (1,0), (1,1), (2,0), (2,1), (-1,2), (3,-1).
int joinMergeSides(cJoinSide& a, cJoinSide& b, const cJoinKeyLayout& keys, int options, bool sortedNumbers,
                   cJoinPairWriter& out) {
  long countA = a.count(), countB = b.count();
  auto numberA = [&](long j, const unsigned char* e) { return sortedNumbers ? static_cast<int32_t>(j) : a.position(e); };
  auto numberB = [&](long i, const unsigned char* e) { return sortedNumbers ? static_cast<int32_t>(i) : b.position(e); };
  std::vector<unsigned char> previous(static_cast<size_t>(keys.keyBytes()));
  long i = 0, mark = 0;
  for (long j = 0; j < countA; ++j) {
    const unsigned char* ea = a.entry(j);
    if (!ea) return 0;
    // A run of equal A keys meets the same B records again.
    bool fresh = j == 0 || keys.compare(ea, previous.data()) != 0;
    // A repeated key goes back to where its first walk began; fresh is then false, so lone B
    // records passed again are not written twice.
    if (fresh)
      mark = i;
    else
      i = mark;
    if (!previous.empty()) std::memcpy(previous.data(), ea, previous.size());
    int32_t na = numberA(j, ea);
    bool matched = false;
    for (; i < countB; ++i) {
      const unsigned char* eb = b.entry(i);
      if (!eb) return 0;
      int c = keys.compare(previous.data(), eb);
      // i stays on this B record, which the next A key may still match.
      if (c < 0) break;
      if (c == 0) {
        matched = true;
        if (!(options & JOIN_NO_MATCHES) && !out.put(na, numberB(i, eb))) return 0;
      } else if (fresh && (options & JOIN_WITH_LONE_B) && !out.put(-1, numberB(i, eb))) {
        return 0;
      }
    }
    if (!matched && (options & JOIN_WITH_LONE_A) && !out.put(na, -1)) return 0;
  }
  // B records beyond the last A key, or all of them when A is empty, have not been written yet.
  if (options & JOIN_WITH_LONE_B) {
    for (; i < countB; ++i) {
      const unsigned char* eb = b.entry(i);
      if (!eb || !out.put(-1, numberB(i, eb))) return 0;
    }
  }
  return out.flush();
}

int joinPairByPosition(long countA, long countB, int options, cJoinPairWriter& out) {
  long end = std::min(countA, countB);
  if ((options & JOIN_WITH_LONE_A) && (options & JOIN_WITH_LONE_B))
    end = std::max(countA, countB);
  else if (options & JOIN_WITH_LONE_A)
    end = countA;
  else if (options & JOIN_WITH_LONE_B)
    end = countB;
  // With 3 A records, 5 B records and JOIN_WITH_LONE_B, p runs from 0 to 4; JOIN_NO_MATCHES starts
  // it at 3, leaving (-1,3) and (-1,4).
  long start = (options & JOIN_NO_MATCHES) ? std::min(countA, countB) : 0;
  for (long p = start; p < end; ++p) {
    int32_t na = p < countA ? static_cast<int32_t>(p) : -1;
    int32_t nb = p < countB ? static_cast<int32_t>(p) : -1;
    if (!out.put(na, nb)) return 0;
  }
  return out.flush();
}
