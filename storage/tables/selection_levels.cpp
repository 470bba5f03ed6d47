// Selection levels: each selection saves the logical index it replaces to
// a level file, and unselect brings it back. Level files chain from the
// table's previous-level file down to the first level saved.
// Exercised by tests/storage/indexes/logical_index_test.cpp.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/error_state.h"
#include "core/files.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "core/notification.h"
#include "core/temp_file.h"
#include "core/value_arrays.h"
#include "storage/files/positioned_io.h"
#include "storage/tables/logical_order.h"
#include "storage/tables/table.h"

namespace {

// Writes and reads level files made of a 4-byte count, a 260-byte path of the level below and then
// the physical numbers, 4 bytes each. siPushLevel puts the current index in a new file and makes
// it previousLevel; popLevel reads that file back, deletes it and steps down to the path in its
// header. unselect goes through popLevel, and siAppend walks the same chain to add a record to the
// saved levels. previousLevel and selectionDepth move together, and only after the level file has
// been written or read.
constexpr int kLevelPathSize = 260;
constexpr int kLevelHeaderSize = 4 + kLevelPathSize;
constexpr int kReadRun = 1000;

// below has one byte more than the stored path, so it ends with a NUL even when the file fills all
// 260 bytes.
struct LevelHeader {
  int32_t count = 0;
  char below[kLevelPathSize + 1] = {};
};

bool readLevelHeader(HFILE file, LevelHeader& out) {
  unsigned char bytes[kLevelHeaderSize];
  if (!qoio::readAt(file, 0, bytes, kLevelHeaderSize)) return false;
  out.count = qole::getI32(bytes);
  std::memcpy(out.below, bytes + 4, kLevelPathSize);
  out.below[kLevelPathSize] = 0;
  // The count must match the numbers the file holds.
  int64_t length = qoGetFileLength(file);
  // Refuses a bad count before popLevel sizes an index by it. A count of 3 needs at least 264 + 12
  // = 276 bytes. A longer file passes, so a number that siAppend wrote without getting to raise
  // the count does no harm.
  if (out.count < 0 || length < kLevelHeaderSize + 4 * static_cast<int64_t>(out.count))
    return qoErrorSetMsg(kMsgBadFileStructure);
  return true;
}

bool writeLevelHeader(HFILE file, int32_t count, const char* below) {
  unsigned char bytes[kLevelHeaderSize] = {};
  qole::putI32(bytes, count);
  size_t n = std::strlen(below);
  // At most 259 bytes of the path are kept; as the array starts zeroed, a NUL always follows them
  // in the file.
  if (n >= kLevelPathSize) n = kLevelPathSize - 1;
  std::memcpy(bytes + 4, below, n);
  return qoio::writeAt(file, 0, bytes, kLevelHeaderSize);
}

// Written a block at a time: a level of a big table needs no buffer of
// its whole size.
bool writeNumbers(HFILE file, int64_t at, const int32_t* values, int n) {
  constexpr int kNumbersPerWrite = 8192;
  unsigned char bytes[4 * kNumbersPerWrite];
  // 20000 numbers go out in parts of 8192, 8192 and 3616; with n 0 nothing is written and the
  // result is true.
  for (int done = 0; done < n;) {
    int part = std::min(kNumbersPerWrite, n - done);
    for (int i = 0; i < part; ++i) qole::putI32(bytes + 4 * i, values[done + i]);
    if (!qoio::writeAt(file, at + 4 * static_cast<int64_t>(done), bytes, part * 4)) return false;
    done += part;
  }
  return true;
}

}  // namespace

int cLogicalOrder::siPushLevel(const cArrayInt& result) {
  if (!logicalIdx) return qoErrorSetMsg(kMsgNoLogicalIndexInSiPushLevel);
  char name[QO_MAX_PATH];
  HFILE level = qoCreateTempFile(name, nullptr, nullptr);
  if (!level) return 0;
  int count = logicalIdx->count();
  // The current index goes to the file before anything in memory changes, so a failure up to the
  // test of the copy leaves the selection as it was.
  int ok = writeLevelHeader(level, count, previousLevel) &&
           writeNumbers(level, kLevelHeaderSize, logicalIdx->valuePtr(0), count);
  qoCloseFile(level);
  cArrayInt* copy = ok ? new cArrayInt(result) : nullptr;
  // A copy that holds fewer numbers than result counts as out of memory. The new level file is
  // deleted as well, since no chain leads to it yet.
  if (!copy || copy->count() != result.count()) {
    delete copy;
    qoDeleteFile(name);
    return ok ? qoErrorSetMsg(kMsgOutOfMemory) : 0;
  }
  delete logicalIdx;
  logicalIdx = copy;
  std::strncpy(previousLevel, name, sizeof previousLevel - 1);
  previousLevel[sizeof previousLevel - 1] = 0;
  ++selectionDepth;
  return 1;
}

// With restore false the level is only discarded: the current index stays, while the chain and the
// depth still step down by one.
int cLogicalOrder::popLevel(bool restore) {
  HFILE level = qoOpenFileNoShare(previousLevel);
  if (!level) return 0;
  LevelHeader h;
  bool ok = readLevelHeader(level, h);
  cArrayInt* restored = nullptr;
  if (ok && restore) {
    restored = new cArrayInt();
    std::vector<unsigned char> run(static_cast<size_t>(kReadRun) * 4);
    ok = restored->expandSize(h.count > 0 ? h.count : 1);
    // A level of 2500 numbers is read in runs of 1000, 1000 and 500.
    for (int32_t at = 0; ok && at < h.count; at += kReadRun) {
      int n = h.count - at < kReadRun ? h.count - at : kReadRun;
      ok = qoio::readAt(level, kLevelHeaderSize + 4 * static_cast<int64_t>(at), run.data(), n * 4);
      for (int i = 0; ok && i < n; ++i) restored->append(qole::getI32(run.data() + 4 * i));
    }
  }
  qoCloseFile(level);
  if (!ok) {
    delete restored;
    return 0;
  }
  // Deleted only now that the numbers and the path below are in memory; after a failed read the
  // file, the index and the depth are still as before.
  qoDeleteFile(previousLevel);
  if (restore) {
    delete logicalIdx;
    logicalIdx = restored;
  }
  std::memcpy(previousLevel, h.below, sizeof previousLevel - 1);
  previousLevel[sizeof previousLevel - 1] = 0;
  --selectionDepth;
  return 1;
}

int cLogicalOrder::unselect() {
  if (selectionDepth <= 0 || !logicalIdx) return qoErrorSetMsg(kMsgNotCollected);
  qoNotifyComment(nullptr, kMsgReleaseSelected);
  // Remembered as a physical number, because a logical number means another record once the older
  // index is back.
  long current = siPno(owner.currentRecord);
  int ok = popLevel(true);
  qoNotifyCommentFree(nullptr);
  if (!ok) return 0;
  long logical = 0;
  qoErrorStop();
  // A record that the restored index does not hold is no failure: the current record becomes 0.
  if (current < 0 || !siRno(current, &logical)) logical = 0;
  qoErrorStart();
  owner.currentRecord = logical;
  return 1;
}

int cLogicalOrder::unselectAll() {
  // A failed unselect leaves the depth unchanged, so the loop must end there or it would never
  // finish. Levels already brought back stay that way.
  while (selectionDepth > 0)
    if (!unselect()) return 0;
  return 1;
}

int cLogicalOrder::siAppend(long pno) {
  if (!logicalIdx) return qoErrorSetMsg(kMsgNoLogicalIndexInSiAppend);
  // The record stays visible in every level below the current one.
  char name[kLevelPathSize + 1];
  std::memcpy(name, previousLevel, kLevelPathSize);
  name[kLevelPathSize] = 0;
  for (int depth = selectionDepth; depth > 0 && name[0]; --depth) {
    HFILE level = qoOpenFileNoShare(name);
    if (!level) break;
    LevelHeader h;
    int32_t value = static_cast<int32_t>(pno);
    // The number is written behind the last counted one and the count raised afterwards, so the
    // file reads as before until the header is written. With a count of 3 the number goes to
    // offset 276 and the count becomes 4.
    bool ok = readLevelHeader(level, h) &&
              writeNumbers(level, kLevelHeaderSize + 4 * static_cast<int64_t>(h.count), &value, 1) &&
              writeLevelHeader(level, h.count + 1, h.below);
    qoCloseFile(level);
    if (!ok) break;
    std::memcpy(name, h.below, sizeof name);
  }
  return logicalIdx->append(static_cast<int32_t>(pno)) >= 0;
}
