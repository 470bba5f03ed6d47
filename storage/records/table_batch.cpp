#include "storage/records/table_batch.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

#include "core/error_state.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/value_arrays.h"
#include "platform/clock/clock.h"
#include "platform/files/file_api.h"
#include "platform/files/write_out.h"
#include "storage/files/lock_turn.h"
#include "storage/files/positioned_io.h"
#include "storage/indexes/index_batch.h"
#include "storage/indexes/index_file.h"
#include "storage/indexes/index_marks.h"
#include "storage/records/record.h"
#include "storage/tables/blob_values.h"
#include "storage/tables/table.h"
#include "storage/tables/table_format.h"
#include "storage/tables/stored_records.h"
#include "storage/tables/table_growth.h"
#include "storage/tables/table_lock.h"

namespace {

// What a batch holds in memory before it writes out what it has.
constexpr size_t kPendingBound = size_t{64} << 20;
// Appended bytes written beyond the count are sent on their way to the
// disk in steps of this size while the batch goes on.
constexpr int64_t kTailWriteOutStep = int64_t{4} << 20;
constexpr int64_t kTailWriteOutLeast = int64_t{64} << 10;
// Rewritten records held before they go to the file while no index change
// is held: nothing of the indexes needs to precede them.
constexpr size_t kRewritesBound = size_t{1} << 20;

// The append lock of a batch covers every record position from the count
// on: any number of appends go in under it.
long lockedRecords(long first) { return std::max(1L, INT_MAX - first); }

// Takes the append lock over the records from the file's record count on,
// reading the count again under the lock until no other user has appended
// in between. The count known in memory is tried first: it is read under
// the lock anyway, and is right unless another user appended since.
// Another appender holds the lock only while it appends: it is waited for
// as long as an index file is (sleeping between tries, and taking turns
// with the other waiters), then the append fails with the lock's message.
// The count, or -1.
long lockAppendRange(cTable* table) {
  DWORD start = GetTickCount();
  cLockTurn turn(table->fileHandle(), TH_TURN_APPEND_LOCK);
  long first = table->entriesFile();
  for (;;) {
    DWORD waited = GetTickCount() - start;
    bool late = waited > FI_OPEN_WAIT_MS;
    if (turn.mayTry()) {
      if (!late) qoErrorStop();
      bool locked = lockRecordRange(table, first, lockedRecords(first), 1) != 0;
      if (!late) qoErrorStart();
      if (locked) {
        long now = table->rereadEntries();
        if (now == first) return first;
        lockRecordRange(table, first, lockedRecords(first), 0);
        if (late) {
          qoErrorSetMsg(kMsgRecordInUse);
          return -1;
        }
        first = now;
        continue;
      }
      if (late) return -1;
    } else if (late) {
      qoErrorSetMsg(kMsgRecordInUse);
      return -1;
    }
    Sleep(turn.pauseAfter(waited, QO_OPEN_RETRY_PAUSE_MS));
    first = table->rereadEntries();
  }
}

// The stored records of the file read a window at a time, so that the
// flags of many short runs near one another cost one read (reading the
// records between them changes nothing). A window reaches no further than
// the last record whose flags are wanted.
class cStoredWindow {
 public:
  cStoredWindow(cTable* table, long wantedEnd)
      : table(table), wantedEnd(wantedEnd), most(std::max<long>(1, kWindowBytes / table->recSize())) {}

  // Takes the stored flags of records first ... first + count - 1 (all in
  // the file) into the run's records. False when a read failed.
  bool keepFlags(long first, long count, char* records, const unsigned char* own) {
    if (count > most) return keepStoredFlags(table, first, count, records, own) != 0;
    const char* stored = storedBytes(first, count);
    if (!stored) return false;
    takeStoredFlags(table, stored, count, records, own);
    return true;
  }

  // The stored bytes of records first ... first + count - 1 (all in the
  // file, count at most a window's), valid until the next call; null when
  // a read failed.
  const char* storedBytes(long first, long count) {
    if (first < from || first + count > from + held) {
      from = first;
      held = std::min(most, wantedEnd - first);
      bytes.resize(static_cast<size_t>(held) * table->recSize());
      int64_t at = table->headerCopy().dataStart + static_cast<int64_t>(first) * table->recSize();
      if (!qoio::readMappedAt(table->fileHandle(), at, bytes.data(), static_cast<int>(bytes.size()))) {
        held = 0;
        return nullptr;
      }
    }
    return table->recPtr(bytes.data(), first - from);
  }

  // Whether a gap of count stored records between two runs is worth
  // writing again as stored rather than making two writes.
  bool bridges(long count) const { return count * table->recSize() <= kBridgeBytes && count <= most; }

 private:
  static constexpr long kBridgeBytes = 4096;
  static constexpr long kWindowBytes = 1 << 20;
  cTable* table;
  long wantedEnd, most;
  long from = 0, held = 0;
  std::vector<char> bytes;
};

// Consecutive bytes of the table's records going to the file with one
// write: a run alone is written from its own bytes; runs with short gaps
// between them are joined, each gap with the records stored there.
class cRunWriter {
 public:
  explicit cRunWriter(cTable* table) : table(table) {}

  // Adds count records from data at the number first: after what is held,
  // joined by the gapCount stored records of gap before them, or (gap
  // null) on their own, what is held written first.
  bool add(long first, const char* data, long count, const char* gap, long gapCount) {
    if (held > 0 && !gap && !flush()) return false;
    if (held == 0) {
      start = first;
      lone = data;
      loneCount = count;
      held = count;
      return true;
    }
    if (lone) {
      joined.assign(lone, lone + static_cast<size_t>(loneCount) * table->recSize());
      lone = nullptr;
    }
    joined.insert(joined.end(), gap, gap + static_cast<size_t>(gapCount) * table->recSize());
    joined.insert(joined.end(), data, data + static_cast<size_t>(count) * table->recSize());
    held += gapCount + count;
    return true;
  }

  // The number after the last record held (-1 when nothing is, or when
  // what is held is long enough to go on its own).
  long end() const { return held > 0 && joined.size() < kJoinedBytes ? start + held : -1; }

  bool flush() {
    if (held == 0) return true;
    const char* data = lone ? lone : joined.data();
    int64_t at = table->headerCopy().dataStart + static_cast<int64_t>(start) * table->recSize();
    bool ok = qoio::writeAt(table->fileHandle(), at, data, static_cast<int>(held * table->recSize()));
    held = 0;
    lone = nullptr;
    joined.clear();
    return ok;
  }

 private:
  // Joined runs go to the file in writes of about this size, from one
  // buffer used again.
  static constexpr size_t kJoinedBytes = 256 * 1024;

  cTable* table;
  long start = 0, held = 0;
  const char* lone = nullptr;
  long loneCount = 0;
  std::vector<char> joined;
};

// Writes the pending runs, each with one write or several joined into one
// over the short gaps between them: the stored deleted and locked bits of
// the records already in the file are taken in first (see
// cTableRecords::recWriteP). The caller holds the counter lock, under which no
// one else writes a record, so writing a gap again as it is stored
// changes nothing.
int writeRuns(cTable* table, long fileRecords, cPendingRecords& pending) {
  long wantedEnd = 0;
  for (const auto& [first, run] : pending.all())
    wantedEnd = std::max(wantedEnd, std::min(fileRecords, first + static_cast<long>(run.own.size())));
  cStoredWindow window(table, wantedEnd);
  cRunWriter writer(table);
  std::vector<char> gap;
  for (const auto& [first, constRun] : pending.all()) {
    auto& run = const_cast<cPendingRecords::Run&>(constRun);
    long count = static_cast<long>(run.own.size());
    long stored = std::min(count, fileRecords - first);
    long gapCount = writer.end() < 0 ? 0 : first - writer.end();
    bool bridged = gapCount > 0 && first <= fileRecords && window.bridges(gapCount);
    if (bridged) {
      const char* bytes = window.storedBytes(first - gapCount, gapCount);
      if (!bytes) return 0;
      gap.assign(bytes, bytes + static_cast<size_t>(gapCount) * table->recSize());
    }
    if (stored > 0 && !window.keepFlags(first, stored, run.bytes.data(), run.own.data())) return 0;
    if (!writer.add(first, run.bytes.data(), count, bridged ? gap.data() : nullptr, bridged ? gapCount : 0))
      return 0;
  }
  return writer.flush() ? 1 : 0;
}

// Marks the index files the batch's rewrites put out of step, before the
// records go to the file.
bool indexesBehindMarked(cTable* table, cTableBatchState* batch) {
  if (!batch->indexesBehind) return true;
  cIndexMarks marks;
  if (!marks.mark(table, batch->indexesBehind)) return false;
  batch->indexesBehind = 0;
  return true;
}

// Starts the way to the disk of the appended bytes not started yet.
void startTailWriteOut(cTable* table, cTableBatchState* batch) {
  if (batch->tailTo > batch->tailFrom)
    qoplat::startWriteOut(table->fileHandle(), batch->tailFrom, batch->tailTo - batch->tailFrom);
  batch->tailFrom = batch->tailTo;
}

}  // namespace

// Gives the batch's append lock back and forgets the batch.
void endBatchState(cTable* table, cTableBatchState* batch) {
  if (batch->appendLocked) {
    qoErrorStop();
    lockRecordRange(table, batch->lockedFirst, lockedRecords(batch->lockedFirst), 0);
    qoErrorStart();
  }
  delete batch;
  table->batchState = nullptr;
}

// The records appended in the batch leave the logical order again when
// they did not go in.
void dropUnwrittenFromOrder(cTable* table, long fileRecords) {
  cArrayInt* order = const_cast<cArrayInt*>(table->order().logicalIndex());
  if (!order) return;
  while (order->count() > 0 && (*order)[order->count() - 1] >= fileRecords) order->remove(order->count() - 1);
}

namespace {

// Waits for the index bytes that the batch's end sent on their way to the
// disk; false with the message when they did not arrive. Quiet when the
// operation failed already: its own message stands.
bool indexWritesArrived(cTable* table, bool quiet = false) {
  if (!quiet) return fiBatchAwaitWrites(table) != 0;
  qoErrorStop();
  bool arrived = fiBatchAwaitWrites(table) != 0;
  qoErrorStart();
  return arrived;
}

// Puts the file's counts back to what they were before the batch's
// appended records were counted.
void uncountAppended(cTable* table, cTableBatchState* batch, long countBefore) {
  qoErrorStop();
  cCounterGuard guard(table->fileHandle());
  table->setFileEntries(countBefore);
  if (batch->appendedDeleted > 0) table->setDeletedCount(table->deletedCount() - batch->appendedDeleted);
  qoErrorStart();
}

// Flushes the table file; false with the file layer's message (quiet when
// the operation failed already: its own message stands).
bool tableFlushed(cTable* table, bool quiet) {
  if (FlushFileBuffers(table->fileHandle())) return true;
  if (!quiet) {
    qoErrorSetSystem(kMsgCannotWriteFile);
    qoErrorSetFile(table->path());
  }
  return false;
}

// Whether the batch rewrites nothing but one run of records whose lock
// marks this handle holds, and changes no count: the counter lock has
// nothing to keep then. No other user can take those marks, and while a
// mark is held their writes and deletes refuse the record, so the stored
// flag bits kept under the lock cannot change meanwhile; and one run
// writes back no record of another user's lying between two of its own.
// A committed edit under its own record lock takes the lock once less.
bool rewritesOwnLockedOnly(cTable* table, const cTableBatchState& batch, long fileRecords) {
  if (batch.appendedDeleted > 0 || batch.deletedChange != 0 || batch.pending.all().size() != 1) return false;
  const auto& [first, run] = *batch.pending.all().begin();
  const long end = first + static_cast<long>(run.own.size());
  if (end > fileRecords) return false;
  for (long p = first; p < end; ++p)
    if (!qoplat::lockHeldHere(table->fileHandle(), recordFilePos(*table, p), 1)) return false;
  return true;
}

}  // namespace

// The order keeps a table whose index files either agree with it or are
// found out by the checks at open, wherever the process stops: the index
// entries first, then the records, then the count that takes the appended
// ones in.
int tableBatchWriteOut(cTable* table) {
  cTableBatchState* batch = table->batchState;
  if (!batch) return 1;
  batch->dropRead();
  table->noteChange();
  // Many appended records go to the disk while the index files are
  // written and flushed (a few go with the table's flush).
  if (batch->tailTo - batch->tailFrom >= kTailWriteOutLeast) startTailWriteOut(table, batch);
  // The count is written under the append lock alone, which no one else
  // writes it without: the counter lock is for the records rewritten in
  // place and the deleted count, which others change too. It is taken
  // before any index entry goes out: a rewrite changes no count, so the
  // checks at open would never find entries written for records that
  // another user's lock then kept out.
  std::optional<cCounterGuard> guard;
  if ((!batch->pending.empty() || batch->appendedDeleted > 0 || batch->deletedChange != 0) &&
      !rewritesOwnLockedOnly(table, *batch, table->fileRecords))
    guard.emplace(table->file);
  if ((guard && !guard->held()) || !fiBatchEnd(table, batch->changed)) {
    // Nothing goes in without the counter lock, and no record after index
    // entries that did not (those indexes are found out at the next open).
    fiBatchAbandon(table);
    batch->pending.clear();
    batch->appended = 0;
    batch->appendedDeleted = 0;
    batch->deletedChange = 0;
    dropUnwrittenFromOrder(table, table->fileRecords);
    fiBatchBegin(table);
    return 0;
  }
  int ok = 1;
  bool records = !batch->pending.empty() || batch->appended > 0;
  long countBefore = table->fileRecords;
  bool counted = false;
  if (records) {
    // Blob values the records name are on the disk before the records, and
    // so are the marks of the indexes they put out of step.
    ok = table->blobs().blobFlush() && indexesBehindMarked(table, batch) &&
         writeRuns(table, table->fileRecords, batch->pending);
    if (ok && batch->deletedChange != 0)
      table->setDeletedCount(std::max(0L, table->deletedCount() + batch->deletedChange));
    if (ok && batch->appended > 0) {
      ok = table->setFileEntries(table->fileRecords + batch->appended);
      counted = ok != 0;
      if (ok && batch->appendedDeleted > 0) table->setDeletedCount(table->deletedCount() + batch->appendedDeleted);
    }
  }
  guard.reset();
  // Room for the appends to come goes to the disk with this flush.
  if (counted) tableGrowAhead(table, table->fileRecords, batch->appended);
  // The records and their count start for the disk while the index bytes
  // sent ahead of them are waited for: the flush below makes both durable,
  // and their writes travel together. With no index bytes on their way the
  // flush starts them itself, at once.
  if (records && batch->changed && fiBatchWritesSent(table)) qoplat::startWriteOut(table->file);
  if (!indexWritesArrived(table, ok == 0) && ok) {
    ok = 0;
    // Entries that may not be on the disk count no records.
    if (counted) uncountAppended(table, batch, countBefore);
    counted = false;
  }
  bool flushed = batch->changed && tableFlushed(table, ok == 0);
  if (flushed && table->userCounted) table->userCountFlushed = true;
  if (batch->changed && !flushed && ok) {
    ok = 0;
    // Records that may not be on the disk are not counted: the count goes
    // back, and goes to the disk when a flush can be had. A file system
    // that refused this flush for room or for a fault may take the next.
    if (counted) {
      uncountAppended(table, batch, countBefore);
      tableFlushed(table, true);
    }
  }
  if (!ok) dropUnwrittenFromOrder(table, table->fileRecords);
  // The index counts are settled once the records they count are in. When
  // the records did not go in, the entries settled with them are taken
  // back by the append that made them, or exceed the records and are
  // found out at the next open.
  if (ok) {
    ok = fiBatchRelease(table);
  } else {
    qoErrorStop();
    fiBatchRelease(table);
    qoErrorStart();
  }
  fiBatchBegin(table);
  batch->pending.clear();
  batch->appended = 0;
  batch->appendedDeleted = 0;
  batch->deletedChange = 0;
  batch->changed = false;
  return ok;
}

int tableBatchBound(cTable* table) {
  cTableBatchState* batch = table->batch();
  if (!batch || batch->pending.bytes() < kRewritesBound) return 1;
  // Rewrites that put indexes out of step wait for the marks, which the
  // write-out makes: marked, an index is refused to this process too
  // until it is built anew, and the operation may still need it.
  if (!fiBatchTouched(table) && !batch->indexesBehind) {
    // The records are rewritten in place now, as single writes would be;
    // the one flush stays for the end.
    table->noteChange();
    batch->dropRead();
    cCounterGuard guard(table->fileHandle());
    int ok = guard.held() && table->blobs().blobFlush() &&
             writeRuns(table, table->entriesFile() - batch->appended, batch->pending);
    batch->pending.clear();
    return ok;
  }
  if (batch->pending.bytes() < kPendingBound) return 1;
  return tableBatchWriteOut(table);
}

long tableBatchAppendAt(cTable* table) {
  cTableBatchState* batch = table->batchState;
  if (!batch) return -1;
  if (!batch->appendLocked) {
    long first = lockAppendRange(table);
    if (first < 0) return -1;
    batch->appendLocked = true;
    batch->lockedFirst = first;
  }
  return table->entriesFile();
}

void tableBatchWroteTail(cTable* table, int64_t at, int64_t bytes) {
  cTableBatchState* batch = table->batch();
  if (!batch) return;
  if (at < batch->tailFrom || at > batch->tailTo) batch->tailFrom = at;
  batch->tailTo = at + bytes;
  if (batch->tailTo - batch->tailFrom >= kTailWriteOutStep) startTailWriteOut(table, batch);
}

int tableBatchIndexesFallBehind(cTable* table, int kinds) {
  if (kinds == 0) return 1;
  if (cTableBatchState* batch = table->batch()) {
    batch->indexesBehind |= kinds;
    return 1;
  }
  return cIndexMarks().mark(table, kinds);
}

int tableBatchChangedDeleted(cTable* table, long change) {
  if (change == 0) return 1;
  if (cTableBatchState* batch = table->batch()) {
    batch->deletedChange += change;
    return 1;
  }
  cCounterGuard guard(table->fileHandle());
  if (!guard.held()) return 0;
  table->setDeletedCount(std::max(0L, table->deletedCount() + change));
  return 1;
}

void tableBatchAppended(cTable* table, long written, long deleted) {
  cTableBatchState* batch = table->batch();
  if (!batch) return;
  batch->appended += written;
  batch->appendedDeleted += deleted;
}

int tableBatchClose(cTable* table) {
  cTableBatchState* batch = table->batchState;
  if (!batch) return 1;
  int ok = tableBatchWriteOut(table);
  // The index batch that the write-out opened again ends with nothing in it.
  fiBatchEnd(table);
  fiBatchRelease(table);
  endBatchState(table, batch);
  return ok;
}

cTableBatch::cTableBatch(cTable* t) : table(t) {
  if (!table || !table->isOpen()) return;
  if (!table->batchState) {
    table->batchState = new cTableBatchState(table->recSize());
    table->batchState->endOnClose = tableBatchClose;
    fiBatchBegin(table);
  }
  table->batchState->depth++;
  open = true;
}

cTableBatch::~cTableBatch() {
  if (!open) return;
  qoErrorStop();
  commit();
  qoErrorStart();
}

bool cTableBatch::outermost() const { return open && table->batchState && table->batchState->depth == 1; }

int cTableBatch::abandon() {
  if (!open) return 1;
  open = false;
  cTableBatchState* batch = table->batchState;
  if (!batch) return 0;
  if (--batch->depth > 0) return 0;
  fiBatchAbandon(table);
  dropUnwrittenFromOrder(table, table->fileRecords);
  endBatchState(table, batch);
  return 1;
}

int cTableBatch::commit() {
  if (!open) return 1;
  open = false;
  cTableBatchState* batch = table->batchState;
  // The table was closed meanwhile, which wrote what the batch held.
  if (!batch) return 1;
  if (--batch->depth > 0) return 1;
  return tableBatchClose(table);
}
