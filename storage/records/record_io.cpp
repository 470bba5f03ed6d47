// Reading and writing records by logical and physical number, new records
// and the records other users appended.
// Exercised by tests/storage/records/record_test.cpp.
#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "core/error_state.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "core/value_arrays.h"
#include "core/value_type.h"
#include "storage/files/positioned_io.h"
#include "storage/records/record.h"
#include "storage/records/table_batch.h"
#include "storage/records/table_records.h"
#include "storage/tables/blob_values.h"
#include "storage/tables/language_link.h"
#include "storage/tables/relations.h"
#include "storage/tables/server_tables.h"
#include "storage/tables/table.h"
#include "storage/tables/table_lock.h"

namespace {

// Records whose stored flags are read back at once.
constexpr long kFlagReadBytes = 1 << 20;

// Writes a field's "no value" mark. The 8-byte kinds go through memcpy because a field's offset in
// the record need not be aligned for them. A type without a case here is left untouched, so in
// recNewDef it keeps the zero bytes it was given.
void putEmpty(char* at, uint16_t type) {
  unsigned char* p = reinterpret_cast<unsigned char*>(at);
  switch (type) {
    case TYPE_INT:
    case TYPE_DATE:
    case TYPE_TIME:
      qole::putI32(p, QO_EMPTY_INT);
      break;
    case TYPE_BIGINT: {
      int64_t v = QO_EMPTY_BIGINT;
      std::memcpy(p, &v, 8);
      break;
    }
    case TYPE_DOUBLE: {
      double v = QO_EMPTY_DOUBLE;
      std::memcpy(p, &v, 8);
      break;
    }
    default:
      break;
  }
}

}  // namespace

// Shared by all the recRead forms. The result is the count asked for, not the number found: with
// 10 entries, a read of 5 from number 8 fills two records, zeroes the other three and returns 5. A
// caller that must tell real records from padding limits the count first, as changeMany does. 0
// means failure or a count below 1.
long cTableRecords::_ReadRecords(char* buffer, long logical, long count, bool withPno) {
  if (count < 1) return 0;
  long n = owner.entries();
  if (n < 1 || logical >= n || logical < 0) {
    // The whole buffer is cleared, so a caller that ignores the 0 finds blank records rather than
    // the previous contents.
    std::memset(buffer, 0, static_cast<size_t>(count) * owner.recSize());
    qoErrorSetMsg(kMsgRecordOutOfRange);
    return 0;
  }
  long k = count < n - logical ? count : n - logical;
  std::vector<long> numbers(static_cast<size_t>(k));
  if (owner.order().logicalIndex()) {
    // All physical numbers are looked up before the first read, so a failure here leaves the
    // buffer as it was.
    if (!owner.order().siPno(logical, numbers.data(), k)) return 0;
  } else {
    for (long i = 0; i < k; ++i) numbers[static_cast<size_t>(i)] = logical + i;
  }
  // Runs of consecutive physical numbers are read with one read each.
  for (long i = 0; i < k;) {
    // Physical numbers 7, 8, 9, 3 make two reads: a run of three from 7, then a run of one.
    long run = 1;
    while (i + run < k && numbers[static_cast<size_t>(i + run)] == numbers[static_cast<size_t>(i)] + run) ++run;
    if (!recReadPhysical(&owner, owner.recPtr(buffer, i), numbers[static_cast<size_t>(i)], run)) return 0;
    i += run;
  }
  bool server = owner.serverLink != nullptr;
  for (long i = 0; i < k; ++i) {
    char* record = owner.recPtr(buffer, i);
    // These bits have meaning only in memory, and recWriteP strips them before writing. For a
    // server-linked table they are kept as recReadPhysical delivered them.
    if (!server) recflagRemove(record, kBufferOnlyFlagBits);
    if (withPno) SetHiddenFld(record, static_cast<int32_t>(numbers[static_cast<size_t>(i)]));
  }
  if (count > k) std::memset(owner.recPtr(buffer, k), 0, static_cast<size_t>(count - k) * owner.recSize());
  return count;
}

int cTableRecords::recRead(char* buffer, long logical) { return _ReadRecords(buffer, logical, 1, false) == 1; }

long cTableRecords::recRead(char* buffer, long logical, long count) {
  return _ReadRecords(buffer, logical, count, false);
}

int cTableRecords::recReadWithPno(char* buffer, long logical) { return _ReadRecords(buffer, logical, 1, true) == 1; }

long cTableRecords::recReadWithPno(char* buffer, long logical, long count) {
  return _ReadRecords(buffer, logical, count, true);
}

// 0 means either "not deleted" or "could not be read"; only the error state tells the two apart.
int cTableRecords::recIsDeleted(long logical) {
  std::vector<char> record(static_cast<size_t>(owner.recSize()));
  if (!recRead(record.data(), logical)) return 0;
  return recflagHas(record.data(), RECFLAG_DELETED);
}

// Writes to consecutive physical numbers by one of three routes: the server, the open batch or the
// file itself. ownFlags names the stored flag bits the caller means to change; a delete passes
// RECFLAG_DELETED. The caller's buffer is altered too: its buffer-only bits are cleared, and on
// the direct route its other stored bits are replaced by the file's.
int cTableRecords::recWriteP(char* buffer, long physical, long count, unsigned char ownFlags) {
  if (owner.readOnly) {
    qoErrorSetMsg(kMsgTableReadOnly);
    qoErrorSetFile(owner.pathName);
    return 0;
  }
  if (count < 1) return 1;
  if (physical < 0) return qoErrorSetMsg(kMsgRecordOutOfRange);
  owner.noteChange();
  for (long i = 0; i < count; ++i) {
    char* flags = owner.recPtr(buffer, i);
    *flags = static_cast<char>(static_cast<unsigned char>(*flags) & ~kBufferOnlyFlagBits);
  }
  if (owner.serverLink) {
    return serverTables().update(owner.serverLink, buffer, physical, count);
  }
  if (owner.batchState) {
    owner.batchState->changed = true;
    owner.batchState->dropRead();
    // Records the file counts are rewritten when the batch ends, after
    // the index entries. Records beyond the count belong to no one until
    // the count, written after the index entries, takes them in: they go
    // to the file now and are not kept in memory.
    long counted = std::max(0L, std::min(count, owner.fileRecords - physical));
    // With 100 records in the file, a write of 5 from number 98 keeps records 98 and 99 in the
    // batch and sends the other three straight to the file.
    if (counted > 0) owner.batchState->pending.put(physical, buffer, counted, ownFlags);
    if (counted == count) return 1;
    int64_t at = recordFilePos(owner, physical + counted);
    int bytes = static_cast<int>((count - counted) * owner.recSize());
    if (!qoio::writeAt(owner.file, at, owner.recPtr(buffer, counted), bytes)) return 0;
    // The batch is told which bytes went past the counted records, as they did not pass through
    // its pending records.
    tableBatchWroteTail(&owner, at, bytes);
    return 1;
  }
  int64_t at = recordFilePos(owner, physical);
  int bytes = static_cast<int>(count * owner.recSize());
  long stored = std::min(count, owner.fileRecords - physical);
  // Zero or less means that every record lies beyond those the file counts. There are no stored
  // flags to keep then, so the counter lock is not needed.
  if (stored <= 0) return qoio::writeAt(owner.file, at, buffer, bytes);
  // The stored deleted and locked bits of records already in the file are
  // another user's as much as ours: they are read (the run at once) and
  // kept under the counter lock, so that a lock taken meanwhile is not
  // written away.
  cCounterGuard guard(owner.file);
  if (!guard.held()) return 0;
  // keepStoredFlags takes one byte of own bits per record; here all records share the same ones.
  std::vector<unsigned char> own(static_cast<size_t>(stored), ownFlags);
  if (!keepStoredFlags(&owner, physical, stored, buffer, own.data())) return 0;
  // The guard is still in scope during this write, so reading the flags and writing them back
  // happen under one hold of the lock.
  return qoio::writeAt(owner.file, at, buffer, bytes);
}

// Merges flags record by record: stored bits outside ownFlags come from the file, everything else
// from the record in memory. For a delete, the deleted bit is thus the caller's and the locked bit
// the file's.
void takeStoredFlags(const cTable* table, const char* stored, long count, char* records,
                     const unsigned char* ownFlags) {
  for (long i = 0; i < count; ++i) {
    unsigned char keep = kStoredFlagBits & static_cast<unsigned char>(~ownFlags[i]);
    char* record = table->recPtr(records, i);
    // Cleared before adding, since adding alone could not carry over a bit that the file no longer
    // has set.
    recflagRemove(record, keep);
    recflagAdd(record, static_cast<unsigned char>(recflagGet(stored + i * static_cast<long>(table->recSize()))) & keep);
  }
}

int keepStoredFlags(cTable* table, long physical, long count, char* records, const unsigned char* ownFlags) {
  // With records of 1000 bytes a chunk is 1048 records, so 2500 are read as 1048, 1048 and 404. A
  // record larger than the limit is still read, one at a time.
  const long chunk = std::max<long>(1, kFlagReadBytes / table->recSize());
  std::vector<char> stored(static_cast<size_t>(std::min(count, chunk)) * table->recSize());
  for (long first = 0; first < count; first += chunk) {
    long n = std::min(chunk, count - first);
    if (!qoio::readAt(table->fileHandle(), recordFilePos(*table, physical + first), stored.data(),
                      static_cast<int>(n * table->recSize())))
      return 0;
    takeStoredFlags(table, stored.data(), n, table->recPtr(records, first), ownFlags + first);
  }
  return 1;
}

// Turns logical numbers into physical ones and leaves the writing to recWriteP. Unlike there, a
// count below 1 is a failure here.
int recWriteLogical(cTable* table, char* buffer, long logical, long count, unsigned char ownFlags) {
  if (table->isReadOnly()) {
    qoErrorSetMsg(kMsgTableReadOnly);
    qoErrorSetFile(table->path());
    return 0;
  }
  if (count < 1 || logical < 0) return 0;
  if (table->batch() && !tableBatchBound(table)) return 0;
  // Without a logical index the two numberings are the same, and records past the end may be
  // written as well.
  if (!table->order().logicalIndex()) return table->records().recWriteP(buffer, logical, count, ownFlags);
  // Records whose physical numbers follow each other are written together;
  // those beyond the logical order are not written.
  long have = std::max(0L, std::min(count, table->entries() - logical));
  std::vector<long> numbers(static_cast<size_t>(have));
  // All numbers are resolved before the first write, so a failed lookup changes nothing.
  if (have > 0 && !table->order().siPno(logical, numbers.data(), have)) return 0;
  for (long i = 0; i < have;) {
    long physical = numbers[static_cast<size_t>(i)];
    long run = 1;
    while (i + run < count && numbers[static_cast<size_t>(i + run)] == physical + run) ++run;
    if (!table->records().recWriteP(table->recPtr(buffer, i), physical, run, ownFlags)) return 0;
    i += run;
  }
  return have == count || table->order().siPno(logical + have) >= 0;
}

// Builds a blank record without running default values. While a batch is open the result is kept
// in it and copied for later records; the size comparison also rejects the still empty copy of a
// new batch.
void cTableRecords::recNewDef(char* buffer) const {
  std::vector<char>* made = owner.batchState ? &owner.batchState->newRecord : nullptr;
  if (made && made->size() == static_cast<size_t>(owner.recSize())) {
    std::memcpy(buffer, made->data(), made->size());
    return;
  }
  std::memset(buffer, 0, static_cast<size_t>(owner.recSize()));
  for (int i = 0; i < owner.fields.count(); ++i) {
    const cFld* f = owner.fields.item(i);
    // A field reaching past the record's end is skipped, as its empty value would be written
    // outside the buffer.
    if (f->offset + f->size > owner.recSize()) continue;
    char* at = buffer + f->offset;
    // Dates and times always start empty. Numbers do so only in key and link fields, where 0 could
    // pass for a real key; other numbers start at 0.
    if (f->type == TYPE_DATE || f->type == TYPE_TIME)
      putEmpty(at, f->type);
    else if ((f->flags & (FLD_PRIMARY | FLD_LINK)) &&
             (f->type == TYPE_INT || f->type == TYPE_DOUBLE || f->type == TYPE_BIGINT))
      putEmpty(at, f->type);
  }
  if (made) made->assign(buffer, buffer + owner.recSize());
}

namespace {

// The defaults are computed for number entries(), the one just past the last record. The flags are
// cleared afterwards even on failure, so a new record starts with none set.
int runDefaults(cTable* table, char* buffer) {
  int ok = languageLink().runDefaultValues(table, buffer, table->entries());
  recflagSet(buffer, 0);
  if (!ok) {
    qoErrorSetFile(table->path());
    qoErrorSetTask(kMsgTaskFieldDefaults);
  }
  return ok;
}

}  // namespace

int cTableRecords::recNew(char* buffer) {
  recNewDef(buffer);
  return runDefaults(&owner, buffer);
}

int cTableRecords::recNewEx(char* buffer, cTable* parent, long parentLogical) {
  recNewDef(buffer);
  // The link fields are filled first, so the defaults run on a record that already has them. The
  // defaults run even if linking failed, but the result is 1 only when both succeeded.
  int linked = relations().fillLinkFields(&owner, buffer, parent, parentLogical);
  int defaults = runDefaults(&owner, buffer);
  return linked && defaults;
}

// Takes records appended by others into the logical order and returns how many were added. Child
// views and tables with a selected order are left alone.
long cTableRecords::refreshEntries() {
  if (owner.childView || owner.order().selected() > 0) return 0;
  long total = owner.rereadEntries();
  if (!owner.order().logicalIndex()) return 0;
  // Nothing new gives 0, and a file that shrank gives a negative number: 50 covered and 47 present
  // return -3.
  if (total <= owner.order().covered()) return total - owner.order().covered();
  // Records this process appended are in the index already.
  std::unordered_set<int32_t> present;
  for (int i = 0; i < owner.order().logicalIndex()->count(); ++i)
    if ((*owner.order().logicalIndex())[i] >= owner.order().covered())
      present.insert((*owner.order().logicalIndex())[i]);
  bool hideDeleted = (owner.header.fileStyle & FILESTYLE_HIDE_DELETED) && owner.fldPrimeCount() > 0;
  long added = 0;
  std::vector<char> record(static_cast<size_t>(owner.recSize()));
  for (long p = owner.order().covered(); p < total; ++p) {
    if (present.count(static_cast<int32_t>(p))) continue;
    // A record that cannot be read is not taken for deleted and is added.
    if (hideDeleted && recReadPhysical(&owner, record.data(), p, 1) && recflagHas(record.data(), RECFLAG_DELETED))
      continue;
    if (!owner.order().siAppend(p)) {
      // The covered mark stops at the record that failed, so the next call resumes there without
      // repeating the earlier ones.
      owner.order().setCovered(p);
      return added;
    }
    ++added;
  }
  // Skipped records count as covered too. From 100 to 105, with 102 already present and 104
  // deleted and hidden, three are added and the mark moves to 105.
  owner.order().setCovered(total);
  return added;
}

cTableRecords& cTable::records() const { return part<cTableRecords>(TABLE_PART_RECORDS); }

// Compares the blob offset in the record as stored, read into its own buffer, with the given one.
// A number outside the table or a failed read also gives false, without a message.
bool blobHeldByStoredRecord(cTable* table, long logical, const cFld& f, int32_t offset) {
  if (logical < 0 || logical >= table->entries()) return false;
  std::vector<char> stored(static_cast<size_t>(table->recSize()));
  qoErrorStop();
  bool read = table->records().recRead(stored.data(), logical) != 0;
  qoErrorStart();
  return read && blobOffsetIn(stored.data(), f) == offset;
}
