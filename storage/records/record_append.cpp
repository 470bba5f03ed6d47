// Appending records at the end of the table file: the batch's index
// entries (refusing records whose key is taken or whose link finds no
// parent), the write of the records that stay, and the after-save trigger.
#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "core/error_state.h"
#include "core/messages.h"
#include "platform/system/huge_pages.h"
#include "services/wait_cursor.h"
#include "storage/indexes/index_file.h"
#include "storage/indexes/index_run.h"
#include "storage/indexes/primary_key.h"
#include "storage/indexes/table_index_ops.h"
#include "storage/records/paste_counters.h"
#include "storage/records/record.h"
#include "storage/records/record_upkeep.h"
#include "storage/records/table_batch.h"
#include "storage/records/table_records.h"
#include "storage/records/table_triggers.h"
#include "storage/tables/relations.h"
#include "storage/tables/server_tables.h"

namespace {

// Whether the record's flag byte, its first, has any of the bits: looked
// at several times per record by an append of many, so read in place.
bool flagged(const char* record, unsigned char bits) { return (static_cast<unsigned char>(record[0]) & bits) != 0; }

// The index upkeep of one batch: refusals are decided record by record
// in buffer order, so every record's physical number is final when its
// entries are made. The index files stay open, and the entries can be
// taken back, until the records are written. The caller's buffer holds the
// records until then, so taking an entry back needs only the record's
// place in it.
class cAppendUpkeep {
 public:
  cAppendUpkeep(cTable* table, char* buffer, long count, long first, cPasteFromFile& counters)
      : table(table), buffer(buffer), count(count), numbers(static_cast<size_t>(count), -1) {
    this->first = first;
    this->counters = &counters;
    made.reserve(static_cast<size_t>(count));
  }

  int run(uint32_t* flags);
  // Takes back every entry made, the last first.
  void rollback();
  // Keeps the entries made, closes the index files and hands out the
  // physical number of every record (-1 when refused).
  void finish(std::vector<long>& out) {
    made.clear();
    open.closeAll();
    out.swap(numbers);
  }
  // The physical number record i is written at (-1 when refused).
  long numberOf(long i) const { return numbers[static_cast<size_t>(i)]; }

 private:
  char* record(long i) const { return table->recPtr(buffer, i); }
  bool refused(long i) const { return flagged(record(i), RECFLAG_MARK); }
  bool deleted(long i) const { return flagged(record(i), RECFLAG_DELETED); }
  void refuse(long i) { recflagAdd(record(i), RECFLAG_MARK); }

  // Whether the record's key is empty or already in the index (a refusal
  // of the record, not a failure of the index).
  bool keyTaken(long i) {
    long found = -1;
    qoErrorStop();
    bool taken = table->key().keyIsNull(record(i)) || fiFindKey(open.key, table, record(i), &found);
    qoErrorStart();
    return taken;
  }
  int checkLinks();
  int insertKeys(int keys, uint32_t* flags);
  int insertLinks();
  int insertFields();

  // An entry made for record i: of the primary key (index -1), of the
  // link index or of the field index at position index of the open ones.
  enum class Kind : unsigned char { Key, Link, Field };
  struct Made {
    Kind kind;
    int index;
    long i;
  };

  cTable* table;
  char* buffer;
  long count;
  long first = 0;
  cPasteFromFile* counters = nullptr;
  std::vector<long> numbers;
  cOpenIndexes open;
  std::vector<Made> made;
};

int cAppendUpkeep::run(uint32_t* flags) {
  // A server-linked table's key and values are kept by the server, which
  // refuses a key already there: it has no index files to keep.
  bool server = table->serverLinkHandle() != nullptr;
  int keys = server ? 0 : table->fldPrimeCount(), indexed = server ? 0 : table->fldIndexCount();
  int links = relParentCount(table);
  if (keys > 0) {
    open.key = fiOpenWrite(table->path(), 0, INDEX_PRIMARY);
    if (!open.key) return 0;
  }
  if (links > 0 && (!open.openLinks(table, cArrayInt()) || !checkLinks())) return 0;
  if (indexed > 0) {
    cArrayInt all;
    listIndexedFields(table, &all);
    if (!open.openFields(table, all)) return 0;
  }
  if (!insertKeys(keys, flags) || !insertLinks() || !insertFields()) {
    rollback();
    return 0;
  }
  return 1;
}

void cAppendUpkeep::rollback() {
  qoErrorStop();
  cRelations& rel = relations();
  for (auto m = made.rbegin(); m != made.rend(); ++m) {
    long pno = numberOf(m->i);
    if (m->kind == Kind::Key) {
      fiRemoveKey(open.key, table, record(m->i), pno);
    } else if (m->kind == Kind::Link) {
      rel.removeLink(open.links[m->index], table, record(m->i), pno, open.parents[m->index]);
    } else {
      const cFld* f = table->getFld(open.fieldNumbers[m->index]);
      fiRemoveValue(open.fields[static_cast<size_t>(m->index)], record(m->i) + f->offset, static_cast<int>(pno));
    }
  }
  qoErrorStart();
  made.clear();
}

int cAppendUpkeep::checkLinks() {
  cRelations& rel = relations();
  for (int p = 0; p < open.parents.count(); ++p) {
    int parent = open.parents[p];
    if (count == 1) {
      long parentPno = -1;
      if (refused(0) || deleted(0)) continue;
      if (rel.getParentPno(table, record(0), parent, &parentPno) == 0)
        return refuseMissingParent(table, parent);
      continue;
    }
    cString parentPath = rel.parentFullName(table, parent);
    HFILE index = fiOpenRead(parentPath, 0, INDEX_PRIMARY);
    if (!index) return 0;
    for (long i = 0; i < count; ++i) {
      if (refused(i) || deleted(i)) continue;
      long parentPno = -1;
      if (rel.checkParentKey(table, record(i), parent, index, &parentPno) == 0) {
        refuse(i);
        counters->refusedLink++;
      }
    }
    fiClose(index);
  }
  return 1;
}

int cAppendUpkeep::insertKeys(int keys, uint32_t* flags) {
  long next = first;
  cIndexRun run(open.key);
  cKeyBuilder keyOf(*table);
  for (long i = 0; i < count; ++i) {
    if (refused(i)) continue;
    if (keys > 0 && !deleted(i)) {
      // A key that cannot be built fails as a single insertion does.
      const unsigned char* key = keyOf.build(record(i));
      if (!(key ? run.insert(key, static_cast<int>(next)) : _FiAppendKey(open.key, table, record(i), next))) {
        if (count == 1 || run.lost() || !keyTaken(i)) return 0;
        refuse(i);
        counters->refusedKey++;
        continue;
      }
      made.push_back({Kind::Key, -1, i});
    }
    numbers[static_cast<size_t>(i)] = next++;
  }
  if (!run.flush()) return 0;
  if (keys > 0 && flags) *flags |= RECRESULT_KEY;
  return 1;
}

int cAppendUpkeep::insertLinks() {
  cRelations& rel = relations();
  for (int k = 0; k < open.linkCount; ++k) {
    cLinkIndex* link = open.links[k];
    int parent = open.parents[k];
    for (long i = 0; i < count; ++i) {
      if (refused(i) || deleted(i)) continue;
      if (!rel.insertLink(link, table, record(i), numberOf(i), parent)) return 0;
      made.push_back({Kind::Link, k, i});
    }
  }
  return 1;
}

int cAppendUpkeep::insertFields() {
  for (size_t k = 0; k < open.fields.size(); ++k) {
    cIndexRun run(open.fields[k]);
    const cFld* f = table->getFld(open.fieldNumbers[static_cast<int>(k)]);
    for (long i = 0; i < count; ++i) {
      if (refused(i)) continue;
      if (!run.insert(record(i) + f->offset, static_cast<int>(numberOf(i)))) return 0;
      made.push_back({Kind::Field, static_cast<int>(k), i});
    }
    if (!run.flush()) return 0;
  }
  return 1;
}

// Writes the records that are not refused to consecutive physical numbers
// from first on, runs of them in one write each; the number written, or
// -1 when a write failed. deleted receives how many of them are marked
// deleted.
long writeAccepted(cTable* table, char* buffer, long count, long first, long& deleted) {
  long written = 0;
  deleted = 0;
  for (long i = 0; i < count;) {
    if (flagged(table->recPtr(buffer, i), RECFLAG_MARK)) {
      ++i;
      continue;
    }
    long run = 0;
    for (; i + run < count; ++run) {
      unsigned char flags = static_cast<unsigned char>(*table->recPtr(buffer, i + run));
      if (flags & RECFLAG_MARK) break;
      if (flags & RECFLAG_DELETED) ++deleted;
    }
    if (!table->records().recWriteP(table->recPtr(buffer, i), first + written, run, RECFLAG_DELETED)) return -1;
    written += run;
    i += run;
  }
  return written;
}

// Appends the records that are not refused one by one on the server,
// stopping at the first failure; the number written.
long appendOnServer(cTable* table, char* buffer, long count, bool& failed) {
  cServerTables& server = serverTables();
  long written = 0;
  for (long i = 0; i < count; ++i) {
    char* record = table->recPtr(buffer, i);
    if (recflagHas(record, RECFLAG_MARK)) continue;
    if (!server.append(table->serverLinkHandle(), record)) {
      failed = true;
      break;
    }
    ++written;
  }
  return written;
}

void clearMarks(cTable* table, char* buffer, long count) {
  for (long i = 0; i < count; ++i) {
    char* record = table->recPtr(buffer, i);
    if (flagged(record, RECFLAG_MARK)) recflagRemove(record, RECFLAG_MARK);
  }
}

// Writes the records the upkeep accepted and counts them in the header;
// a failed write takes the upkeep's entries back. 1, or 0 with the message.
int writeBatch(cTable* table, char* buffer, long count, long first, cAppendUpkeep& upkeep, long& written) {
  if (table->serverLinkHandle()) {
    bool failed = false;
    written = appendOnServer(table, buffer, count, failed);
    // The rows the server took are counted, also when a later one failed.
    if (written > 0) tableBatchAppended(table, written, 0);
    return failed ? 0 : 1;
  }
  long deleted = 0;
  written = writeAccepted(table, buffer, count, first, deleted);
  if (written < 0) {
    upkeep.rollback();
    written = 0;
    return 0;
  }
  tableBatchAppended(table, written, deleted);
  return 1;
}

// Runs the after-save trigger on every appended record, in order, and
// writes each again; the indexes follow what the trigger wrote. The first
// failing run is shown and ends the runs. 0 only when a record could not
// be written again.
int runAfterSave(cTable* table, char* buffer, long count, long logical, const std::vector<long>& numbers,
                 uint32_t* flags) {
  std::vector<char> before(static_cast<size_t>(table->recSize()));
  for (long i = 0; i < count; ++i) {
    char* record = table->recPtr(buffer, i);
    if (recflagHas(record, RECFLAG_MARK)) continue;
    std::memcpy(before.data(), record, before.size());
    int ran = runRecordTrigger(table, TRIGGER_AFTER_SAVE, logical, record, kMsgTaskAfterRecordSave);
    if (ran == 0) return 1;
    *flags |= RECRESULT_TRIGGER;
    if (ran < 0) {
      std::memcpy(record, before.data(), before.size());
      return 1;
    }
    long pno = numbers[static_cast<size_t>(i)];
    if (!updateKeys(table, before.data(), record, pno, flags)) {
      refuseTriggerValues(table, record, before, kMsgTaskAfterRecordSave);
      return 1;
    }
    if (!recWriteLogical(table, record, logical, 1)) {
      qoErrorStop();
      updateKeys(table, record, before.data(), pno, nullptr);
      qoErrorStart();
      return 0;
    }
    ++logical;
  }
  return 1;
}

// Appends the physical numbers first .. first + n - 1 to the logical
// index in one go. Its room grows by at least three times its count each
// time, so that a batch of many appends moves the index a few times only,
// not once per block. Each new block is fresh memory that costs the system
// a page fault per page touched, and the numbers moved into it touch it
// all over: once the index passes a fraction of a huge page it takes room
// for millions of numbers at once, address space that is backed (a huge
// page at a time) only where numbers are written, so that it does not
// move again. False with the out-of-memory error.
bool appendNumbers(cArrayInt* logical, long first, long n) {
  constexpr long long kLargeFrom = static_cast<long long>(qoplat::kHugePageBytes / 8 / sizeof(int32_t));
  constexpr long long kLargeRoom = 16LL << 20;
  long long capacity = logical->capacity();
  long long spare = capacity - logical->count();
  long long grow = std::max<long long>(n + 1, 3LL * logical->count());
  if (capacity + grow >= kLargeFrom) grow = std::max(grow, kLargeRoom - capacity);
  grow = std::min(grow, INT_MAX - capacity);
  if (spare <= n && !logical->expandSize(static_cast<int>(grow))) return false;
  int32_t numbers[256];
  for (long done = 0; done < n;) {
    long part = std::min<long>(n - done, 256);
    for (long i = 0; i < part; ++i) numbers[i] = static_cast<int32_t>(first + done + i);
    if (logical->append(numbers, part) < 0) return false;
    done += part;
  }
  return true;
}

}  // namespace

int cTableRecords::recAppend(char* buffer, uint16_t count, int runTrigger, cPasteFromFile* counters, uint32_t* flags) {
  cPasteFromFile scratchCounters;
  if (!counters) counters = &scratchCounters;
  counters->clearOutput();
  uint32_t scratchFlags = 0;
  if (!flags) flags = &scratchFlags;
  *flags = 0;
  if (refuseReadOnly(&owner)) return 0;
  if (runTrigger && owner.triggers().refuseFaultyTrigger(TRIGGER_AFTER_SAVE)) return 0;
  if (count == 0) return 1;
  // The records go to the file with the batch, after their index entries;
  // a batch of this append alone ends before the triggers run, so that
  // the records are in the file and counted when the append returns.
  cTableBatch batch(&owner);
  if (!tableBatchBound(&owner)) return 0;
  long first = tableBatchAppendAt(&owner);
  if (first < 0) return 0;
  long logical = owner.order().logicalIndex() ? owner.entries() : first;

  long written = 0;
  int ok;
  std::vector<long> numbers;
  {
    cWaitCursor wait;
    cAppendUpkeep upkeep(&owner, buffer, count, first, *counters);
    ok = upkeep.run(flags) && writeBatch(&owner, buffer, count, first, upkeep, written);
    // Selection levels take each record in their own files; without them
    // the numbers go to the logical index as one run.
    if (ok && owner.order().logicalIndex() && written > 0 && owner.order().selected() == 0)
      ok = appendNumbers(owner.order().logicalIndex(), first, written);
    for (long k = 0; ok && owner.order().logicalIndex() && owner.order().selected() > 0 && k < written; ++k)
      if (!owner.order().siAppend(first + k)) ok = 0;
    if (batch.outermost() && !batch.commit() && ok) {
      // Nothing of the append is in the file: its entries go again.
      upkeep.rollback();
      written = 0;
      ok = 0;
    }
    upkeep.finish(numbers);
  }
  if (written > 0) *flags |= RECRESULT_APPENDED;
  counters->appended = static_cast<int32_t>(written);
  if (ok && runTrigger && owner.triggers().hasTrigger(TRIGGER_AFTER_SAVE)) {
    // The records the triggers change are written together once more.
    cTableBatch rewrites(&owner);
    ok = runAfterSave(&owner, buffer, count, logical, numbers, flags);
    if (!rewrites.commit()) ok = 0;
  }
  // Every record not marked was written: with all written, none is.
  if (written != count) clearMarks(&owner, buffer, count);
  return ok;
}
