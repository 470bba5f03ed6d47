/*
 * Repairs a table file in place, then sees to the indexes, dictionary and blob store beside it.
 * The header is mended first as raw bytes through an unshared handle, because the later steps open
 * the table through cTable and rely on its positions. Length, blob store, records and relations
 * follow on the opened table under its whole-file lock. A zero result stops the chain, and
 * checkFlags carries the finding about the blob store from diagCheckBlobFile to diagCheckRecords.
 */
#include "storage/repair/table_repair.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/notification.h"
#include "core/value_type.h"
#include "services/progress.h"
#include "services/wait_cursor.h"
#include "storage/dictionary/dictionary.h"
#include "storage/files/positioned_io.h"
#include "storage/indexes/table_indexes.h"
#include "storage/records/record.h"
#include "storage/records/table_records.h"
#include "storage/relations/parent_list.h"
#include "storage/relations/relation_checks.h"
#include "storage/tables/blob_values.h"
#include "storage/tables/record_field_flags.h"
#include "storage/tables/table.h"
#include "storage/tables/table_format.h"
#include "storage/tables/table_name.h"
#include "storage/tables/table_users.h"

namespace {

constexpr long kCheckBatch = 1000;
// Open without field texts, triggers, layout and index checks.
constexpr uint16_t kRepairOpenMode = 0x00E5;

int failStructure(const char* path) {
  qoErrorSetMsg(kMsgBadFileStructure);
  qoErrorSetFile(path);
  return 0;
}

// A name beside the file that no file has yet: the name with ".BAD", then
// ".BAD1", ".BAD2", ...
cString asideName(const char* path) {
  // The suffix goes after the whole name, extension included: "a.ED" gives "a.ED.BAD", and if that
  // exists "a.ED.BAD1".
  for (int n = 0;; ++n) {
    cString name(path);
    name << ".BAD";
    if (n > 0) name << n;
    if (!qoIsFile(name)) return name;
  }
}

// Every index of the table, entry by entry (see fiCheckIndexEntries).
bool indexesSound(const char* tablePath) {
  cTable table;
  return table.open(tablePath, kRepairOpenMode) && fiCheckIndexEntries(&table);
}

}  // namespace

int diagResetLayout(HFILE file, const char* tablePath) {
  unsigned char bytes[TABLE_HEADER_SIZE];
  if (!qoio::readAt(file, 0, bytes, TABLE_HEADER_SIZE)) return failStructure(tablePath);
  TABLEHEADER h;
  tableHeaderDecode(bytes, h);
  // These words cannot be derived from anything else, so a bad one ends the repair before a byte
  // is written. The test for a zero record size also guards the division below.
  if (!tableHeaderHasTag(bytes) || h.version < TABLE_VERSION_300 || h.version > TABLE_VERSION || h.fieldCount < 1 ||
      h.fieldCount > TABLE_MAX_FIELDS || h.recordSize == 0)
    return failStructure(tablePath);
  h.dataStart = tableDataStart(h.fieldCount, h.version);
  h.securityPos = tableSecurityPos(h.fieldCount, h.version);
  h.userCounterPos = tableUserCounterPos(h.fieldCount, h.version);
  h.lockedRecords = 0;
  // A count beyond the file (a file cut short) becomes the whole records
  // that are there.
  int64_t room = qoGetFileLength(file) - h.dataStart;
  // With data starting at 1000, records of 100 bytes and a file of 1550 bytes, room is 550 and
  // whole is 5: a count of 8 becomes 5, a count of 3 stays. A file ending before its data start
  // gives 0.
  int64_t whole = room > 0 ? room / h.recordSize : 0;
  if (h.recordCount < 0) h.recordCount = 0;
  if (h.recordCount > whole) h.recordCount = static_cast<int32_t>(whole);
  tableHeaderEncode(h, bytes);
  return qoio::writeAt(file, 0, bytes, TABLE_HEADER_SIZE) ? 1 : 0;
}

int shrinkTableFile(cTable* table) {
  if (!table->isLocked() || !qoio::flushFile(table->fileHandle())) return 0;
  long count = table->rereadEntries();
  if (count < 0) count = 0;
  // Widened before multiplying, so that a large table does not overflow 32 bits. Start 1000 and 5
  // records of 100 bytes give 1500; a file of 1550 bytes loses its last 50.
  int64_t length = static_cast<int64_t>(table->headerCopy().dataStart) + static_cast<int64_t>(count) * table->recSize();
  // Cut only: a file shorter than its count is never lengthened.
  if (qoGetFileLength(table->fileHandle()) > length && !qoSetFileLength(table->fileHandle(), length)) return 0;
  table->noteChange();
  return table->setFileEntries(count);
}

int diagCheckBlobFile(cTable* table, int* checkFlags) {
  cFileName store = table->blobs().blobFileName();
  bool exists = qoIsFile(store) != 0;
  if (table->fldBlobCount() > 0) {
    // A missing store is no failure here: the flag makes the records check clear the offsets that
    // would point nowhere.
    if (!exists) *checkFlags |= DIAG_NO_BLOB_STORE;
    return 1;
  }
  if (!exists) return 1;
  return qoRenameFile(store, asideName(store));
}

int diagCheckRecords(cTable* table, int checkFlags) {
  // The previous work state has to be given back through workFree on every way out from here.
  int previous = table->workSet(WORK_DIAGNOSE);
  cWaitCursor wait;
  long total = table->entriesFile();
  int size = table->recSize();
  std::vector<char> batch;
  try {
    // At least one record is allotted even for an empty table. 2500 records pass through in
    // batches of 1000, 1000 and 500.
    batch.resize(static_cast<size_t>(std::min(kCheckBatch, std::max(total, 1L))) * size);
  } catch (const std::bad_alloc&) {
    table->workFree(previous);
    return qoErrorSetMsg(kMsgOutOfMemory);
  }
  std::vector<const cFld*> blobs;
  for (int i = 0; i < table->fldCount(); ++i) {
    const cFld* f = table->getFld(i);
    if (f->type == TYPE_TEXT || f->type == TYPE_IMAGE) blobs.push_back(f);
  }
  HWND progress = initProgress(kMsgProgressCheckDeletedRecords);
  long deleted = 0;
  int ok = 1;
  for (long first = 0; ok && first < total; first += kCheckBatch) {
    long n = std::min(kCheckBatch, total - first);
    ok = recReadPhysical(table, batch.data(), first, n) != 0;
    for (long i = 0; ok && i < n; ++i) {
      char* record = table->recPtr(batch.data(), i);
      bool changed = false;
      if (record[0] & RECFLAG_DELETED) ++deleted;
      if (record[0] & RECFLAG_LOCKED) {
        record[0] = static_cast<char>(record[0] & ~RECFLAG_LOCKED);
        changed = true;
      }
      if (GetHiddenFld(record) != 0) {
        SetHiddenFld(record, 0);
        changed = true;
      }
      // One nonzero byte is enough to clear the whole field; fields already zero leave the record
      // unmarked and save a write.
      if (checkFlags & DIAG_NO_BLOB_STORE)
        for (const cFld* f : blobs)
          for (int k = 0; k < f->size; ++k)
            if (record[f->offset + k]) {
              std::memset(record + f->offset, 0, static_cast<size_t>(f->size));
              changed = true;
              break;
            }
      if (changed) ok = table->records().recWriteP(record, first + i, 1, kStoredFlagBits);
      paintProgress(progress, total, first + i);
    }
  }
  // The cleared marks and the count are on the disk before the repair
  // calls the table sound.
  if (ok) {
    table->setDeletedCount(deleted);
    ok = qoio::flushFile(table->fileHandle());
  }
  termProgress(progress);
  table->workFree(previous);
  return ok;
}

int diagRepairTable(const char* tablePath) {
  HFILE alone = qoOpenFileNoShare(tablePath);
  if (!alone) return 0;
  int ok = diagResetLayout(alone, tablePath);
  // Closed before the table is opened below, since this handle shares the file with nobody.
  qoCloseFile(alone);
  if (!ok) return 0;
  cTable table;
  if (!table.open(tablePath, kRepairOpenMode)) return 0;
  if (!table.isSingleUser() || !table.lockAll()) return 0;
  int checkFlags = 0;
  // The order matters: the length is cut to the mended count first, and diagCheckBlobFile must
  // fill checkFlags before diagCheckRecords reads them. The first failure skips the rest, but the
  // lock is still released.
  ok = shrinkTableFile(&table) && diagCheckBlobFile(&table, &checkFlags) && diagCheckRecords(&table, checkFlags) &&
       relCheckParentList(&table) && relCheckChildList(&table);
  table.unlockAll();
  return ok;
}

extern "C" int dbxDiagFile(const char* tablePath, int flags, void*) {
  auto fail = [] { return qoErrorSetTask(kMsgTaskRepairingTable); };
  // Opened only to prove that nobody else has the file; closed at once because the steps below
  // open it themselves.
  HFILE alone = tablePath ? qoOpenFileNoShare(tablePath) : nullptr;
  if (!alone) {
    if (!tablePath) qoErrorSetMsg(kMsgFileNotFound);
    return fail();
  }
  qoCloseFile(alone);
  if (!(dbxGetUserRight(tablePath) & RIGHT_DIAGNOSE)) {
    qoErrorSetMsg(kMsgNoRightToDiagnose);
    return fail();
  }
  // The table file is mended before anything else reads it: a header whose
  // positions do not fit can neither be cleared, counted nor opened.
  if ((flags & DIAG_TABLE_FILE) && !diagRepairTable(tablePath)) return fail();
  if (!cTableName(tablePath).clearlock()) return fail();
  cTableName name(tablePath);
  int primes = name.fldCountPrime(), indexed = name.fldCountIndex();
  if (primes < 0 || indexed < 0) return fail();
  cParentList parents;
  // Errors are silenced while the parents load: a list that cannot be loaded counts as no links
  // instead of failing.
  qoErrorStop();
  int links = parents.load(tablePath) ? parents.count() : 0;
  qoErrorStart();
  bool hasIndexes = primes > 0 || indexed > 0 || links > 0;
  if (!hasIndexes) flags &= ~DIAG_INDEX_FILES;
  // Indexes not asked to be rebuilt are still diagnosed: a damaged one is
  // reported rather than the table called sound.
  if ((flags & DIAG_INDEX_FILES) ? !dbxRebuildIndexFiles(tablePath, 0xFFFF) : hasIndexes && !indexesSound(tablePath))
    return fail();
  if ((flags & DIAG_DICTIONARY) && qoIsFile(dicFileName(tablePath)) && !dicxOptimize(tablePath)) return fail();
  if ((flags & DIAG_BLOB_STORE) && !name.optimizeBlob()) return fail();
  qoNotifyComment(nullptr, kMsgFileWasDiagnosedSuccessfully);
  return 1;
}
