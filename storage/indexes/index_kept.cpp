#include "storage/indexes/index_kept.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/error_state.h"
#include "core/files.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "platform/clock/clock.h"
#include "platform/files/write_out.h"
#include "platform/system/last_error.h"
#include "storage/files/lock_turn.h"
#include "storage/files/positioned_io.h"
#include "storage/indexes/index_file.h"
#include "storage/indexes/index_table_file.h"
#include "storage/tables/kept_table_files.h"

namespace {

// Idle kept files beyond this many are closed, the longest unused first.
constexpr size_t kMostIdle = 64;
// Mappings reach this far beyond the file's end, so that a growing index
// is seldom mapped again.
constexpr int64_t kMapSlack = 4 * 1024 * 1024;
// The bytes of new nodes a batch keeps in memory: beyond them, the new
// nodes go to the file before the next change (nothing in the file refers
// to them until the batch's end writes the root) and their memory serves
// the next nodes, so that a long batch does not take fresh memory node by
// node (memory touched for the first time costs a fault per page, more
// than the write of the node does).
// Only full nodes are written so (a run of keys in order leaves its nodes
// full behind it, never to change again); nodes that keys in any order
// keep changing stay in memory up to the second bound, so that each is
// written once, at the batch's end.
constexpr size_t kNewNodeBytes = size_t{256} << 10;
constexpr size_t kMostNewNodeBytes = size_t{64} << 20;
// How long a reader without the lock trusts that a kept file still bears
// its name.
constexpr DWORD kNameRecheckMs = 50;

// The index lock: the first byte of the index file.
bool tryLock(HFILE file) { return LockFile(file, 0, 0, 1, 0) != 0; }
void unlock(HFILE file) { UnlockFile(file, 0, 0, 1, 0); }

// The mark's keeper: the second byte, held by a live process from the
// moment it marks the count unsettled ahead of rewriting the records until
// it builds the file anew or gives the count back. The system drops it
// with the process, so a count found unsettled under the index lock while
// nobody holds this byte was left by a writer that is gone.
bool keepMark(HFILE file) { return LockFile(file, 1, 0, 1, 0) != 0; }
void dropMark(HFILE file) { UnlockFile(file, 1, 0, 1, 0); }
// The turn of the index lock's waiters (storage/lock_turn.h): the third byte.
constexpr int64_t kLockTurnAt = 2;

struct cMapping {
  const unsigned char* at = nullptr;
  int64_t length = 0;
};

struct cKept {
  std::string tablePath, name;
  HFILE file = nullptr;
  bool writable = false;
  bool inUse = false;
  bool locked = false;
  bool batching = false;  // changes stay in memory
  bool held = false;      // the lock stays until the table's batch lets go
  int32_t trueCount = -1;  // written when the batch lets go
  // The batch's bytes are on their way to the disk, to be waited for
  // before the table's flush: those of [outFrom, outFrom + outLength)
  // only, or (outLength 0) the whole file's.
  bool writingOut = false;
  int64_t outFrom = 0, outLength = 0;
  uint64_t lastUse = 0;
  int64_t size = 0;
  // When a reader without the lock last made sure the handle still holds
  // the file that bears the name (the tick count).
  DWORD namedAt = 0;
  bool namedChecked = false;
  cMapping map;
  // Mappings replaced while the lock was held: views taken from them stay
  // good until the lock is given back.
  std::vector<cMapping> retired;
  // The batch's changed nodes by offset, and its header.
  std::map<int64_t, std::vector<unsigned char>> nodes;
  std::vector<unsigned char> header;
  // Where the nodes new in the batch begin (the node counter of the
  // header in the file), or -1 before the first change; the bytes of new
  // nodes held; node buffers that served new nodes already written.
  int64_t firstNew = -1;
  size_t newBytes = 0;
  // The bytes of new nodes held at which they are looked at next, and the
  // entry count of a full node.
  size_t settleAt = kNewNodeBytes;
  int fullCount = 0;
  std::vector<std::vector<unsigned char>> spare;
  // New nodes gathered for one write at runAt (-1: none).
  std::vector<unsigned char> run;
  int64_t runAt = -1;
  // Whether the batch took an entry out, or wrote new nodes already, and
  // where the new nodes written already end.
  bool removed = false;
  bool wroteNew = false;
  int64_t newWrittenEnd = 0;
  // A batch of this process marked the header's count unsettled and never
  // settled it (its end failed): what the file holds is not to be trusted,
  // nor its count counted on, until it is built anew.
  bool leftUnsettled = false;
  // This process marked the count unsettled ahead of a change of the
  // records the index names, and builds the file anew after it: no batch
  // settles the count meanwhile.
  bool rebuildDue = false;
  // ... and holds the mark's keeper byte meanwhile.
  bool markKept = false;
  // At a batch's end: where each changed node within the file first
  // differs from the file's bytes after its count word (its size where
  // it does not), by offset; found once for the check and the writes.
  std::vector<std::pair<int64_t, int>> firstDiffs;

  ~cKept() {
    unmapAll();
    if (locked) unlock(file);
    if (file) qoCloseFile(file);
  }
  void unmapAll() {
    dropRetired();
    qoplat::unmapShared(map.at, map.length);
    map = cMapping();
  }
  void dropRetired() {
    for (const cMapping& m : retired) qoplat::unmapShared(m.at, m.length);
    retired.clear();
  }
  // Learns the file's size; maps it again when it has outgrown the mapping.
  bool refresh(qoplat::FileState& state) {
    if (!qoplat::fileState(file, state)) return false;
    size = state.size;
    if (size > 0 && size > map.length) {
      int64_t length = size + std::max(size, kMapSlack);
      const unsigned char* at = qoplat::mapShared(file, length);
      if (!at) return false;
      if (map.at) retired.push_back(map);
      map = {at, length};
    }
    return true;
  }
  void forgetBatch() {
    nodes.clear();
    header.clear();
    spare.clear();
    firstNew = -1;
    newBytes = 0;
    settleAt = kNewNodeBytes;
    // An idle kept file holds no buffers of the batch.
    std::vector<unsigned char>().swap(run);
    runAt = -1;
    removed = wroteNew = false;
    newWrittenEnd = 0;
    batching = false;
  }
  // The offset where nodes new in the batch begin: the node counter of the
  // header as the file holds it (unchanged while the batch has the lock).
  int64_t newNodesFrom() {
    if (firstNew < 0) {
      FIHEADER stored;
      if (size < FI_HEADER_SIZE || !fiHeaderFromBytes(map.at, stored)) return -1;
      firstNew = FI_HEADER_SIZE + static_cast<int64_t>(stored.nextNode) * stored.nodeSize;
      fullCount = stored.maxEntries;
    }
    return firstNew;
  }
  // Nodes new in the file go to it in runs: consecutive nodes are gathered
  // and written whole with one write. A write costs the file system a
  // stretch of the file to place, and a node written alone (or with a hole
  // after its entries) one stretch each, more than its bytes cost.
  bool addToRun(int64_t offset, const std::vector<unsigned char>& bytes) {
    if (runAt >= 0 && offset != runAt + static_cast<int64_t>(run.size()) && !writeRun()) return false;
    if (runAt < 0) runAt = offset;
    run.insert(run.end(), bytes.begin(), bytes.end());
    return true;
  }
  bool writeRun() {
    if (runAt < 0) return true;
    bool ok = qoio::writeAt(file, runAt, run.data(), static_cast<int>(run.size()));
    runAt = -1;
    run.clear();
    return ok;
  }
  // Writes the new nodes held to the file and keeps their buffers for
  // reuse, but for the last one: the leaf that an append in key order is
  // filling, which stays in memory rather than being written now, read
  // back and copied again at the next entry. No node view of an operation
  // may be held across this.
  // fullOnly: only the nodes that are full.
  bool writeNewNodes(bool fullOnly) {
    int64_t from = newNodesFrom();
    if (from < 0) return false;
    auto newest = nodes.lower_bound(from) == nodes.end() ? nodes.end() : std::prev(nodes.end());
    int64_t low = -1, high = -1;
    for (auto at = nodes.lower_bound(from); at != newest;) {
      if (fullOnly && qole::getI16(at->second.data()) < fullCount) {
        ++at;
        continue;
      }
      if (!addToRun(at->first, at->second)) return false;
      if (low < 0) low = at->first;
      high = at->first + static_cast<int64_t>(at->second.size());
      spare.push_back(std::move(at->second));
      at = nodes.erase(at);
      wroteNew = true;
    }
    if (!writeRun()) return false;
    newBytes = 0;
    for (auto at = nodes.lower_bound(from); at != nodes.end(); ++at) newBytes += at->second.size();
    // On their way to the disk while the batch goes on: the flush at its
    // end finds them written.
    if (low >= 0) qoplat::startWriteOut(file, low, high - low);
    newWrittenEnd = std::max(newWrittenEnd, high);
    return true;
  }
};

struct cKeptFiles {
  int process = qoplat::currentProcessId();
  std::vector<std::unique_ptr<cKept>> all;
  std::map<std::string, int> batches;  // table path -> depth
  uint64_t clock = 0;
  cKept* last = nullptr;

  cKept* of(HFILE file) {
    if (last && last->file == file) return last;
    for (auto& k : all)
      if (k->file == file) return last = k.get();
    return nullptr;
  }
  // In a child made by fork the kept handles share the parent's open file
  // descriptions and locks: they are let go (without unlocking, which would
  // give the parent's locks away) and the child opens its own.
  void leaveParentsFiles() {
    int now = qoplat::currentProcessId();
    if (now == process) return;
    process = now;
    for (auto& k : all) k->locked = false;
    all.clear();
    last = nullptr;
  }
  bool inBatch(const std::string& tablePath) const { return batches.count(tablePath) > 0; }
  void remove(cKept* k) {
    if (last == k) last = nullptr;
    all.erase(std::find_if(all.begin(), all.end(), [k](const auto& p) { return p.get() == k; }));
  }
  void closeIdleBeyondLimit() {
    size_t idle = 0;
    // A file whose mark this process keeps stays open with its keeper byte.
    auto closable = [](const cKept& k) { return !k.inUse && !k.locked && !k.markKept; };
    for (auto& k : all) idle += closable(*k) ? 1 : 0;
    while (idle > kMostIdle) {
      cKept* oldest = nullptr;
      for (auto& k : all)
        if (closable(*k) && (!oldest || k->lastUse < oldest->lastUse)) oldest = k.get();
      remove(oldest);
      --idle;
    }
  }
};

cKeptFiles& kept() {
  static cKeptFiles files;
  // A table that closes, is deleted or renamed closes what is kept for it.
  static const bool closable = (keepTableFilesCloser(fiKeptCloseTable), true);
  (void)closable;
  return files;
}

// Opens the file by its name, for writing whenever it can be written (so
// that one kept handle serves readers and writers).
bool openByName(cKept& k, bool write) {
  k.unmapAll();
  if (k.file) qoCloseFile(k.file);
  k.size = 0;
  k.namedChecked = false;
  k.writable = true;
  if (!write) {
    qoErrorStop();
    k.file = qoOpenFileOutsideShares(k.name.c_str(), 0);
    qoErrorStart();
    if (k.file) return true;
    k.writable = false;
  }
  k.file = qoOpenFileOutsideShares(k.name.c_str(), write ? 0 : 1);
  return k.file != nullptr;
}

// Whether the header's entry count is marked unsettled.
bool countUnsettled(const cKept& k) {
  return k.size >= FI_HEADER_SIZE && qole::getI32(k.map.at + 4) == FI_COUNT_UNSETTLED;
}

// How an operation takes a kept file whose count it finds unsettled: an
// operation that uses the file has it built anew when its writer is gone,
// else refuses it; the checks at open have it built anew too, else look at
// it as it stands; a change of the count word takes it as it stands.
enum class cTake { use, check, asItStands };

// The number an index file's name carries: 0 for the key index, the field's
// for a field index, the link's digit after "FF" for a link index.
int numberOfIndex(const cKept& k, const FIHEADER& header) {
  if (header.kind == INDEX_FIELD) return header.fieldNumbers[0];
  if (header.kind != INDEX_FOREIGN) return 0;
  char last = k.name.empty() ? 0 : k.name.back();
  return last >= '0' && last <= '9' ? last - '0' : -1;
}

// A count found unsettled under the index lock: a live writer settles its
// count before it gives the lock back, and a live process that marked it
// ahead of rewriting the records holds the mark's keeper byte. When that
// byte is free too, the process that marked it is gone (or its batch end
// failed and it let the file go): the file is built anew from the table's
// records here, under the index lock, which every writer of this index
// holds from its first change of it until the records it wrote are
// counted in the table. The new file takes the old one's name; the
// caller opens it again. True when the file was replaced.
bool rebuildLeftUnsettled(cKept& k) {
  if (k.leftUnsettled || k.rebuildDue || !keepMark(k.file)) return false;
  dropMark(k.file);
  FIHEADER header;
  if (!fiHeaderFromBytes(k.map.at, header) || header.keyFields < 1 || header.keyFields > FI_MAX_KEY_FIELDS)
    return false;
  int number = numberOfIndex(k, header);
  if (number < 0) return false;
  int fields[FI_MAX_KEY_FIELDS];
  for (int i = 0; i < header.keyFields; ++i) fields[i] = header.fieldNumbers[i];
  qoErrorStop();
  bool built = fiBuildIndexOfFile(k.tablePath.c_str(), fields, header.keyFields, header.kind, number) != 0;
  qoErrorStart();
  qoplat::FileState state;
  return built && qoplat::fileState(k.file, state) && state.unnamed;
}

// Takes the index lock, waiting as long as an open without sharing waited
// for another user, and makes sure the handle still holds the file that
// bears the name. A count found unsettled with the lock taken is dealt
// with as `take` says (see rebuildLeftUnsettled).
bool lockCurrent(cKept& k, bool write, cTake take) {
  // Held since its batch's first use, when it was checked: no other user
  // has changed or replaced it since.
  if (k.locked && k.held) return true;
  DWORD start = GetTickCount();
  bool rebuilt = false;
  std::unique_ptr<cLockTurn> turn;
  HFILE turnOf = nullptr;
  for (;;) {
    if (!k.locked) {
      // A file opened again has a turn of its own.
      if (!turn || turnOf != k.file) {
        turn = std::make_unique<cLockTurn>(k.file, kLockTurnAt);
        turnOf = k.file;
      }
      bool tried = turn->mayTry();
      if (!tried || !tryLock(k.file)) {
        DWORD waited = GetTickCount() - start;
        if (tried && GetLastError() != ERROR_LOCK_VIOLATION && !k.writable) {
          // A handle that cannot take the lock reads a file that nobody
          // may write.
        } else if (waited > FI_OPEN_WAIT_MS) {
          qoErrorSetMsg(kMsgWaitTimedOut);
          qoErrorSetFile(k.name.c_str());
          return false;
        } else {
          Sleep(turn->pauseAfter(waited, QO_OPEN_RETRY_PAUSE_MS));
          continue;
        }
      } else {
        k.locked = true;
      }
    }
    qoplat::FileState state;
    if (!k.refresh(state)) {
      qoErrorSetSystem(kMsgCannotReadFile);
      qoErrorSetFile(k.name.c_str());
      return false;
    }
    if (!state.unnamed && write && state.readOnly) {
      // Made read-only since it was kept: refused as an open for writing is.
      SetLastError(ERROR_FILE_READ_ONLY);
      qoErrorSetSystem(kMsgCannotOpenFile);
      qoErrorSetFile(k.name.c_str());
      return false;
    }
    if (!state.unnamed) {
      if (take == cTake::asItStands || !countUnsettled(k)) return true;
      // Replaced by a file built anew: opened again by its name below.
      if (!rebuilt && k.locked && rebuildLeftUnsettled(k)) {
        rebuilt = true;
        continue;
      }
      if (take == cTake::check) return true;
      qoErrorSetMsg(kMsgBadIndexFile);
      qoErrorSetFile(k.name.c_str());
      return false;
    }
    // Deleted or replaced since it was kept: the name is opened again.
    if (k.locked) unlock(k.file);
    k.locked = false;
    k.leftUnsettled = false;
    k.rebuildDue = false;
    k.markKept = false;
    if (!openByName(k, write)) return false;
  }
}

HFILE openKept(HFILE known, const char* tablePath, const char* name, bool write, cTake take) {
  cKeptFiles& files = kept();
  files.leaveParentsFiles();
  cKept* k = known ? files.of(known) : nullptr;
  if (k && (k->inUse || k->name != name || k->tablePath != tablePath)) k = nullptr;
  for (size_t i = 0; !k && i < files.all.size(); ++i) {
    cKept* each = files.all[i].get();
    if (!each->inUse && each->name == name && each->tablePath == tablePath) k = each;
  }
  if (!k) {
    auto made = std::make_unique<cKept>();
    made->tablePath = tablePath;
    made->name = name;
    if (!openByName(*made, write)) return nullptr;
    k = made.get();
    files.all.push_back(std::move(made));
  } else if (write && !k->writable) {
    if (k->locked) {
      // A batch holds it: the kept changes are not lost by reopening, but
      // a read handle in a batch never changed anything.
      unlock(k->file);
      k->locked = false;
    }
    if (!openByName(*k, true)) {
      files.remove(k);
      return nullptr;
    }
  }
  k->lastUse = ++files.clock;
  bool current = lockCurrent(*k, write, take);
  if (current && k->leftUnsettled && take == cTake::use) {
    qoErrorSetMsg(kMsgBadIndexFile);
    qoErrorSetFile(k->name.c_str());
    current = false;
  }
  if (!current) {
    if (!k->file) {
      files.remove(k);
    } else if (k->locked && !k->held) {
      unlock(k->file);
      k->locked = false;
    }
    return nullptr;
  }
  k->inUse = true;
  if (files.inBatch(k->tablePath)) k->batching = k->held = true;
  files.closeIdleBeyondLimit();
  return k->file;
}

}  // namespace

HFILE fiKeptOpen(const char* tablePath, const char* name, bool write) {
  return openKept(nullptr, tablePath, name, write, cTake::use);
}

HFILE fiKeptOpenKnown(HFILE known, const char* tablePath, const char* name, bool write) {
  return openKept(known, tablePath, name, write, cTake::use);
}

HFILE fiKeptOpenToCheck(const char* tablePath, const char* name) {
  return openKept(nullptr, tablePath, name, false, cTake::check);
}

bool fiKeptReadable(HFILE known, const char* tablePath, const char* name) {
  cKeptFiles& files = kept();
  files.leaveParentsFiles();
  cKept* k = known ? files.of(known) : nullptr;
  if (!k || k->inUse || k->locked || k->batching || k->leftUnsettled || k->name != name ||
      k->tablePath != tablePath)
    return false;
  // A file deleted or replaced is left to the locked search, which opens
  // it again. Looking costs a system call, more than the rest of a find:
  // it is done again only after a pause, since what a reader finds counts
  // only when the table's record agrees, and anything not found is looked
  // for again under the lock. Reads beyond the size known learn the size
  // as it stands (fiKeptBytes).
  DWORD now = GetTickCount();
  if (k->namedChecked && k->map.at && now - k->namedAt < kNameRecheckMs) return true;
  qoplat::FileState state;
  if (!k->refresh(state) || state.unnamed || !k->map.at) return false;
  k->namedAt = now;
  k->namedChecked = true;
  return true;
}

bool fiKeptRelease(HFILE file) {
  cKeptFiles& files = kept();
  files.leaveParentsFiles();
  cKept* k = files.of(file);
  if (!k) return false;
  k->inUse = false;
  if (!k->held && k->locked) {
    k->dropRetired();
    unlock(k->file);
    k->locked = false;
  }
  files.closeIdleBeyondLimit();
  return true;
}

void fiKeptCloseTable(const char* tablePath) {
  cKeptFiles& files = kept();
  for (size_t i = files.all.size(); i-- > 0;) {
    cKept* k = files.all[i].get();
    if (k->tablePath == tablePath && !k->inUse && !k->locked) files.remove(k);
  }
}

const unsigned char* fiKeptBytes(HFILE file, int64_t offset, int count) {
  cKept* k = kept().of(file);
  if (!k || offset < 0 || count < 0) return nullptr;
  if (k->batching) {
    if (offset < FI_HEADER_SIZE && !k->header.empty())
      return offset + count <= FI_HEADER_SIZE ? k->header.data() + offset : nullptr;
    auto after = k->nodes.upper_bound(offset);
    if (after != k->nodes.begin()) {
      auto node = std::prev(after);
      int64_t within = offset - node->first;
      if (within + count <= static_cast<int64_t>(node->second.size())) return node->second.data() + within;
    }
  }
  if (offset + count > k->size) {
    qoplat::FileState state;
    if (!k->refresh(state) || offset + count > k->size) return nullptr;
  }
  return k->map.at + offset;
}

void fiKeptNoteRemoval(HFILE file) {
  cKept* k = kept().of(file);
  if (k && k->batching) k->removed = true;
}

bool fiKeptBatching(HFILE file) {
  cKept* k = kept().of(file);
  return k && k->batching;
}

unsigned char* fiKeptChangeNode(HFILE file, int64_t offset, int nodeSize, const unsigned char* whole) {
  cKept* k = kept().of(file);
  if (!k || !k->batching) return nullptr;
  auto found = k->nodes.find(offset);
  if (found != k->nodes.end()) {
    unsigned char* copy = found->second.data();
    if (whole && whole != copy) std::memcpy(copy, whole, static_cast<size_t>(nodeSize));
    return copy;
  }
  std::vector<unsigned char> bytes;
  if (!k->spare.empty() && k->spare.back().size() == static_cast<size_t>(nodeSize)) {
    bytes = std::move(k->spare.back());
    k->spare.pop_back();
  }
  int64_t from = k->newNodesFrom();
  bool isNew = from >= 0 && offset >= from;
  // A node new in the batch and not written yet starts empty, whatever
  // bytes lie there in the file beyond its last node.
  bool fresh = isNew && offset >= k->newWrittenEnd;
  if (!whole && !fresh && offset + nodeSize > k->size) {
    qoplat::FileState state;
    k->refresh(state);
  }
  // Filled once: a node is tens of kilobytes and a single append changes
  // a few of its bytes.
  if (whole)
    bytes.assign(whole, whole + nodeSize);
  else if (!fresh && offset + nodeSize <= k->size)
    bytes.assign(k->map.at + offset, k->map.at + offset + nodeSize);
  else
    bytes.assign(static_cast<size_t>(nodeSize), 0);
  if (isNew) k->newBytes += bytes.size();
  return k->nodes.emplace(offset, std::move(bytes)).first->second.data();
}

int fiKeptSettleNodes(HFILE file) {
  cKept* k = kept().of(file);
  if (!k || !k->batching || k->newBytes < k->settleAt) return 1;
  bool written = k->writeNewNodes(true) && (k->newBytes < kMostNewNodeBytes || k->writeNewNodes(false));
  k->settleAt = k->newBytes + kNewNodeBytes;
  if (written) return 1;
  qoErrorSetFile(k->name.c_str());
  return 0;
}

unsigned char* fiKeptChangeHeader(HFILE file) {
  cKept* k = kept().of(file);
  if (!k || !k->batching) return nullptr;
  if (k->header.empty()) {
    if (k->size < FI_HEADER_SIZE) return nullptr;
    k->header.assign(k->map.at, k->map.at + FI_HEADER_SIZE);
  }
  return k->header.data();
}

namespace {

// Where a and b first differ in [from, to) (to when they agree): a node
// is tens of kilobytes and an append changes a few bytes of it, so the
// equal stretches are passed a block at a time.
int firstDifference(const unsigned char* a, const unsigned char* b, int from, int to) {
  constexpr int kBlock = 64, kStretch = 1024;
  while (to - from >= kStretch && std::memcmp(a + from, b + from, kStretch) == 0) from += kStretch;
  while (to - from >= kBlock && std::memcmp(a + from, b + from, kBlock) == 0) from += kBlock;
  while (from < to && a[from] == b[from]) ++from;
  return from;
}

// The end of the last difference of a and b in [from, to) (from when
// they agree).
int lastDifference(const unsigned char* a, const unsigned char* b, int from, int to) {
  constexpr int kBlock = 64, kStretch = 1024;
  while (to - from >= kStretch && std::memcmp(a + to - kStretch, b + to - kStretch, kStretch) == 0) to -= kStretch;
  while (to - from >= kBlock && std::memcmp(a + to - kBlock, b + to - kBlock, kBlock) == 0) to -= kBlock;
  while (to > from && a[to - 1] == b[to - 1]) --to;
  return to;
}

// Writes a node changed in the batch: a node new in the file whole, else
// its count word when it changed and the bytes from the first to the last
// entry byte that differ from the file's, so that a change of a few
// entries costs the flush a page or two, not the whole node.
// The bytes of a file that a batch end wrote, from its first to its last.
struct cWrittenSpan {
  int64_t from = INT64_MAX, to = 0;
  bool write(HFILE file, int64_t at, const void* bytes, int count) {
    from = std::min(from, at);
    to = std::max(to, at + count);
    return qoio::writeAt(file, at, bytes, count);
  }
  bool empty() const { return to <= from; }
};

// Fills k.firstDiffs for the batch's nodes.
void findFirstDifferences(cKept& k) {
  k.firstDiffs.clear();
  for (const auto& [offset, bytes] : k.nodes) {
    int size = static_cast<int>(bytes.size());
    if (offset + size <= k.size)
      k.firstDiffs.emplace_back(offset, firstDifference(k.map.at + offset, bytes.data(), 2, size));
  }
}

int firstDifferenceAt(const cKept& k, int64_t offset) {
  auto at = std::lower_bound(k.firstDiffs.begin(), k.firstDiffs.end(), std::make_pair(offset, 0));
  return at->second;
}

bool writeChangedBytes(const cKept& k, int64_t offset, const std::vector<unsigned char>& bytes, cWrittenSpan& span) {
  int size = static_cast<int>(bytes.size());
  if (offset + size > k.size) return span.write(k.file, offset, bytes.data(), size);
  const unsigned char* stored = k.map.at + offset;
  if (std::memcmp(stored, bytes.data(), 2) != 0 && !span.write(k.file, offset, bytes.data(), 2)) return false;
  int from = firstDifferenceAt(k, offset);
  int to = lastDifference(stored, bytes.data(), from, size);
  return from == to || span.write(k.file, offset + from, bytes.data() + from, to - from);
}

// Whether the header the batch ends with differs from the file's in its
// entry count only (no node taken from the free list or added).
bool onlyCountChanges(const cKept& k, const unsigned char* header) {
  return std::memcmp(header, k.map.at, 4) == 0 &&
         std::memcmp(header + 8, k.map.at + 8, FI_HEADER_SIZE - 8) == 0;
}

// Whether the batch moves or rewrites entries that a node of the file
// already held, or takes entries out of it: not only bytes beyond a node's
// old count, nor only new nodes. A disk that loses power in the middle of
// a flush keeps any subset of its pages: such a change may come back with
// the page of the moved entries but neither the node's count word nor the
// header, and the counts still agree while an entry is lost or doubled.
bool rewritesHeldEntries(const cKept& k, int64_t firstNew, int entrySize) {
  for (const auto& [offset, bytes] : k.nodes) {
    int size = static_cast<int>(bytes.size());
    if (offset >= firstNew || offset + size > k.size) continue;
    int held = qole::getI16(k.map.at + offset);
    if (held <= 0) continue;
    if (qole::getI16(bytes.data()) < held) return true;
    if (firstDifferenceAt(k, offset) < std::min(size, 2 + held * entrySize)) return true;
  }
  return false;
}

// Puts the header a batch end marked back as the file had it (in place,
// which needs no room), quietly: the failure that stopped the batch end
// stands.
void putBackSettledHeader(cKept& k, const unsigned char* settled) {
  qoErrorStop();
  if (qoio::writeAt(k.file, 0, settled, FI_HEADER_SIZE)) k.leftUnsettled = false;
  qoErrorStart();
}

// Writes the batch's changes of one file. First the header, its entry
// count marked as more than any index holds: until the count is settled
// (fiKeptBatchRelease, after the table's records are written) a kill leaves
// a header that disagrees with its nodes, which the checks at open find.
// When the batch moves entries the file held (rewritesHeldEntries), the
// marked header is flushed on its own before any node is written: a power
// cut during the nodes' flush then finds it marked, whatever pages of that
// flush the disk kept. Entries only added after a node's last (increasing
// keys) need no such flush: a landing torn there leaves them beyond the
// count, which the check of the table's last record finds.
// Then new nodes (nothing refers to them yet), the root, the changed
// leaves, and one flush. When the table's flush follows and the batch only
// put entries into nodes the file had, the bytes are only sent on their
// way to the disk here; the table sends its records after them and waits
// for these (fiKeptBatchAwaitWrites) before its flush, which makes both
// durable: the index and the table then cost one flush of the disk, not
// two, and their writes travel together. A power cut before that flush
// leaves at most those entries missing, which the check of the table's
// last record at open finds.
// guarded (the table's flush follows and the disk holds its user counter
// with this user counted in): an open after a power cut finds the counter
// left behind and checks every entry of every index against the records,
// which finds any tear; the marked header then needs no flush of its own,
// and every index's bytes travel with the table's flush.
bool writeBatch(cKept& k, bool flushFollows, bool guarded) {
  if (k.nodes.empty() && k.header.empty()) return true;
  FIHEADER after;
  if (k.size < FI_HEADER_SIZE || !fiHeaderFromBytes(k.map.at, after)) {
    qoErrorSetMsg(kMsgBadIndexFile);
    return false;
  }
  int64_t firstNew = FI_HEADER_SIZE + static_cast<int64_t>(after.nextNode) * after.nodeSize;
  if (!k.header.empty() && !fiHeaderFromBytes(k.header.data(), after)) {
    qoErrorSetMsg(kMsgBadIndexFile);
    return false;
  }
  unsigned char marked[FI_HEADER_SIZE];
  fiHeaderToBytes(after, marked);
  qole::putI32(marked + 4, FI_COUNT_UNSETTLED);
  bool countOnly = onlyCountChanges(k, marked);
  std::vector<unsigned char> settled(k.map.at, k.map.at + FI_HEADER_SIZE);
  if (!qoio::writeAt(k.file, 0, marked, FI_HEADER_SIZE)) return false;
  k.leftUnsettled = true;
  findFirstDifferences(k);
  bool markDurable = !guarded && rewritesHeldEntries(k, firstNew, after.entrySize);
  if (markDurable && !FlushFileBuffers(k.file)) {
    qoErrorSetSystem(kMsgCannotWriteFile);
    return false;
  }
  cWrittenSpan span;
  auto writeNodes = [&](auto pick) {
    for (const auto& [offset, bytes] : k.nodes)
      if (pick(offset) && !writeChangedBytes(k, offset, bytes, span)) return false;
    return true;
  };
  auto writeNew = [&]() {
    for (auto at = k.nodes.lower_bound(firstNew); at != k.nodes.end(); ++at) {
      bool written = at->first >= std::max(k.size, k.newWrittenEnd)
                         ? k.addToRun(at->first, at->second)
                         : k.writeRun() && writeChangedBytes(k, at->first, at->second, span);
      if (!written) return false;
    }
    return k.writeRun();
  };
  if (!writeNew()) {
    // No room for the new nodes (a full disk): nothing the file held has
    // changed but the mark, and its header goes back as it was, so that
    // the index needs no repair when the disk stays full.
    putBackSettledHeader(k, settled.data());
    return false;
  }
  if (!writeNodes([&](int64_t at) { return at == FI_HEADER_SIZE; }) ||
      !writeNodes([&](int64_t at) { return at > FI_HEADER_SIZE && at < firstNew; }))
    return false;
  // Only the primary-key and field indexes are looked at so at open (a
  // field index by its count).
  bool grew = k.wroteNew || k.nodes.lower_bound(firstNew) != k.nodes.end();
  bool checkedAtOpen = after.kind == INDEX_PRIMARY || after.kind == INDEX_FIELD;
  bool sent;
  // Entries taken out travel with the table's flush too once the marked
  // header is on the disk: a cut of that flush finds it marked.
  if (flushFollows && (guarded || (checkedAtOpen && (!k.removed || markDurable))) && !grew) {
    // When only the count changes in the header, the header's page stays
    // in the system's cache: the disk keeps a header settled after an
    // earlier flush of its nodes, whose count a cut of this flush finds
    // short of the nodes' entries (or, the count words not landed, the
    // table's last record without its entry). The count is settled in
    // the cache after the table's flush, for the users that follow.
    bool ranged = countOnly && !span.empty();
    k.outFrom = ranged ? span.from : 0;
    k.outLength = ranged ? span.to - span.from : 0;
    sent = k.writingOut = k.outLength > 0 ? qoplat::startWriteOut(k.file, k.outFrom, k.outLength)
                                          : qoplat::startWriteOut(k.file);
  } else {
    sent = FlushFileBuffers(k.file) != 0;
  }
  if (!sent) {
    // The entries may not be on the disk: the count stays unsettled.
    qoErrorSetSystem(kMsgCannotWriteFile);
    return false;
  }
  k.trueCount = after.entries;
  return true;
}

void letGo(cKept& k) {
  k.held = false;
  k.trueCount = -1;
  k.writingOut = false;
  if (!k.inUse && k.locked) {
    k.dropRetired();
    unlock(k.file);
    k.locked = false;
  }
}

// Ends the batch of each kept file of the table: written when `write`
// (the lock kept), else dropped and let go.
int endBatches(const std::string& tablePath, bool write, bool flushFollows, bool guarded) {
  cKeptFiles& files = kept();
  int ok = 1;
  for (auto& k : files.all) {
    if (k->tablePath != tablePath || !k->batching) continue;
    if (write && ok && !writeBatch(*k, flushFollows, guarded)) {
      qoErrorSetFile(k->name.c_str());
      ok = 0;
    }
    k->forgetBatch();
    if (!write) letGo(*k);
  }
  return ok;
}

}  // namespace

void fiKeptBatchBegin(const char* tablePath) {
  kept().leaveParentsFiles();
  ++kept().batches[tablePath];
}

int fiKeptBatchEnd(const char* tablePath, bool flushFollows, bool guarded) {
  cKeptFiles& files = kept();
  auto depth = files.batches.find(tablePath);
  if (depth == files.batches.end()) return 1;
  if (--depth->second > 0) return 1;
  files.batches.erase(depth);
  return endBatches(tablePath, true, flushFollows, guarded);
}

void fiKeptBatchAbandon(const char* tablePath) {
  cKeptFiles& files = kept();
  files.batches.erase(tablePath);
  endBatches(tablePath, false, false, false);
  for (auto& k : files.all)
    if (k->tablePath == tablePath && k->held) letGo(*k);
}

bool fiKeptBatchTouched(const char* tablePath) {
  for (auto& k : kept().all)
    if (k->tablePath == tablePath && (k->batching || k->held)) return true;
  return false;
}

bool fiKeptBatchWritesSent(const char* tablePath) {
  for (auto& k : kept().all)
    if (k->tablePath == tablePath && k->writingOut) return true;
  return false;
}

int fiKeptBatchAwaitWrites(const char* tablePath) {
  int ok = 1;
  for (auto& k : kept().all) {
    if (k->tablePath != tablePath || !k->writingOut) continue;
    k->writingOut = false;
    if (ok && !qoplat::writeOutRange(k->file, k->outFrom, k->outLength)) {
      qoErrorSetSystem(kMsgCannotWriteFile);
      qoErrorSetFile(k->name.c_str());
      ok = 0;
    }
  }
  return ok;
}

int fiKeptBatchRelease(const char* tablePath) {
  int ok = 1;
  for (auto& k : kept().all) {
    if (k->tablePath != tablePath || !k->held || k->batching) continue;
    if (k->trueCount >= 0 && !k->rebuildDue) {
      unsigned char count[4];
      qole::putI32(count, k->trueCount);
      if (qoio::writeAt(k->file, 4, count, 4)) {
        k->leftUnsettled = false;
      } else {
        qoErrorSetFile(k->name.c_str());
        ok = 0;
      }
    }
    letGo(*k);
  }
  return ok;
}

namespace {

// The kept file of the name taken for a change of its count word, as it
// stands; null with the message of the open.
cKept* takeAsItStands(const char* tablePath, const char* name) {
  HFILE file = openKept(nullptr, tablePath, name, true, cTake::asItStands);
  if (!file) return nullptr;
  cKept* k = kept().of(file);
  if (k->size >= FI_HEADER_SIZE) return k;
  qoErrorSetMsg(kMsgBadIndexFile);
  qoErrorSetFile(name);
  fiKeptRelease(file);
  return nullptr;
}

bool writeCount(cKept& k, int32_t count) {
  unsigned char word[4];
  qole::putI32(word, count);
  return qoio::writeAt(k.file, 4, word, 4);
}

}  // namespace

int fiKeptMarkForRebuild(const char* tablePath, const char* name, int32_t* formerCount) {
  cKept* k = takeAsItStands(tablePath, name);
  if (!k) return 0;
  *formerCount = qole::getI32(k->map.at + 4);
  bool ok = k->rebuildDue;
  if (!ok) {
    ok = writeCount(*k, FI_COUNT_UNSETTLED);
    if (ok && !FlushFileBuffers(k->file)) {
      qoErrorSetSystem(kMsgCannotWriteFile);
      qoErrorStop();
      writeCount(*k, *formerCount);
      qoErrorStart();
      ok = false;
    }
    if (!ok) qoErrorSetFile(name);
  }
  if (ok) {
    k->leftUnsettled = k->rebuildDue = true;
    // Kept while this process lives or until the file is built anew or
    // given its count back: other users refuse the file meanwhile rather
    // than build it from records that are still being rewritten. Another
    // live process that marked it first holds it already.
    if (!k->markKept) k->markKept = keepMark(k->file);
  }
  fiKeptRelease(k->file);
  return ok ? 1 : 0;
}

int fiKeptUnmark(const char* tablePath, const char* name, int32_t count) {
  cKept* k = takeAsItStands(tablePath, name);
  if (!k) return 0;
  bool ok = writeCount(*k, count);
  if (ok) k->leftUnsettled = k->rebuildDue = false;
  if (ok && k->markKept) dropMark(k->file);
  if (ok) k->markKept = false;
  fiKeptRelease(k->file);
  if (!ok) qoErrorSetFile(name);
  return ok ? 1 : 0;
}
