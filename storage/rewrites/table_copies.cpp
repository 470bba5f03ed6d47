// Copying records of an open table into another table: appending into an
// existing table (appendToFile, appendToFileEx) and copying into a table
// made anew (copyToFile with mode 4, or modes 2 and 3 without a target).
#include "storage/rewrites/table_copies.h"

#include <algorithm>
#include <cstring>

#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "core/value_arrays.h"
#include "services/app_info.h"
#include "services/progress.h"
#include "services/wait_cursor.h"
#include "storage/files/positioned_io.h"
#include "storage/records/paste_counters.h"
#include "storage/records/record.h"
#include "storage/records/table_records.h"
#include "storage/rewrites/copy_guard.h"
#include "storage/rewrites/copy_records.h"
#include "storage/rewrites/table_rewrites.h"
#include "storage/rewrites/table_swap.h"
#include "storage/tables/blob_values.h"
#include "storage/tables/record_field_flags.h"
#include "storage/tables/table.h"
#include "storage/tables/table_format.h"
#include "storage/tables/table_helpers.h"
#include "storage/tables/table_name.h"

namespace {

// The busy state of a table whose records are being copied out.
constexpr int kWorkCopyingOut = 7;

// The logical range of a request: all records when both bounds are
// negative, otherwise max(first, 0) ... min(last, entries - 1).
void requestRange(const cTable& table, const cCopyToFile& r, long& first, long& last) {
  first = 0;
  last = table.entries() - 1;
  if (r.first < 0 && r.last < 0) return;
  first = std::max<long>(r.first, 0);
  last = std::min<long>(r.last, table.entries() - 1);
}

int nothingCopied(const cCopyToFile& r) {
  if (r.appended > 0 || r.successWhenEmpty) return 1;
  return qoErrorSetMsg(kMsgNoSuchData);
}

// The appends of one copy into the target, step by step; 1, or 0 with the
// message (a cancel leaves the run-cancelled message).
int appendSteps(cTable& source, cTable& target, cCopyToFile& r, const cFieldMap& map, HWND progress) {
  long first = 0, last = -1;
  requestRange(source, r, first, last);
  cRecord in(static_cast<int>(kCopyStepRecords * source.recSize()));
  cRecord out(static_cast<int>(kCopyStepRecords * target.recSize()));
  if (!in || !out) return qoErrorSetMsg(kMsgOutOfMemory);
  cBlobCarrier blobs(source.path(), target, map.blobOffsets());
  for (long at = first; at <= last; at += kCopyStepRecords) {
    long n = std::min(kCopyStepRecords, last - at + 1);
    long got = source.records().recRead(in, at, n);
    if (got <= 0) break;
    std::memset(out, 0, static_cast<size_t>(got * target.recSize()));
    for (long i = 0; i < got; ++i) map.copy(source.recPtr(in, i), target.recPtr(out, i));
    paintProgress(progress, last - first + 1, at + got - 1 - first);
    if (!blobs.carry(out, got, target.recSize())) return 0;
    cPasteFromFile counters;
    int appended =
        target.records().recAppend(out, static_cast<uint16_t>(got), r.runTrigger ? 1 : 0, &counters, nullptr);
    r.appended += counters.appended;
    r.refusedKey += static_cast<int32_t>(counters.refusedKey);
    r.refusedLink += static_cast<int32_t>(counters.refusedLink);
    if (!appended || progressCancelAsked()) return 0;
  }
  return nothingCopied(r);
}

bool writeDeletedCount(cTable& table, long deleted) {
  unsigned char word[4];
  qole::putI32(word, static_cast<int32_t>(deleted));
  return qoio::writeAt(table.fileHandle(), TH_OFFSET_DELETED_COUNT, word, 4);
}

// Copies the records of the request's range byte for byte (deleted ones
// stay deleted) into the new table at path, with their blobs.
int copyWhole(cTable& source, const char* path, cCopyToFile& r) {
  qoApp()->clearUserCancel();
  r.clearOutput();
  long first = 0, last = -1;
  requestRange(source, r, first, last);
  long count = std::max(0L, last - first + 1);
  if (!qoDiskSpaceAvailable(path, static_cast<ULONGLONG>(dbGetSize(&source, count)))) {
    qoErrorSetTask(kMsgTaskCopyRecordsOut);
    return 0;
  }
  cFldList list;
  if (!source.fldList(list, 0)) return 0;
  for (int i = 0; i < list.count(); ++i) list.item(i)->flags = 0;
  int bad = -1;
  // Made under a passing name: the swap that puts it in place flushes the
  // folder.
  if (!cTableName(path).createTableEx(list, CREATE_NO_FOLDER_SYNC, 0, nullptr, &bad)) return 0;
  cTable target;
  if (!target.open(path, 255)) return 0;
  target.blobs().leaveStoreNameToMaker();
  int perBlock = 0;
  _GetBufferSize(&perBlock, source.recSize());
  cRecord block(perBlock * source.recSize());
  if (!block) return qoErrorSetMsg(kMsgOutOfMemory);
  cBlobCarrier blobs(source.path(), target, blobFieldOffsets(target));
  HWND progress = initProgress(kMsgTaskCopyRecordsOut);
  long written = 0, deleted = 0;
  int ok = 1;
  for (long at = first; ok && at <= last; at += perBlock) {
    long got = source.records().recRead(block, at, std::min<long>(perBlock, last - at + 1));
    if (got <= 0) break;
    for (long i = 0; i < got; ++i) {
      char* record = source.recPtr(block, i);
      recflagRemove(record, RECFLAG_LOCKED | RECFLAG_MARK | RECFLAG_CHANGED);
      if (recflagHas(record, RECFLAG_DELETED)) ++deleted;
    }
    int64_t offset = target.headerCopy().dataStart + static_cast<int64_t>(written) * target.recSize();
    ok = blobs.carry(block, got, target.recSize()) &&
         qoio::writeAt(target.fileHandle(), offset, block, static_cast<int>(got * target.recSize()));
    written += got;
    paintProgress(progress, count, at + got - 1 - first);
    if (ok && progressCancelAsked()) ok = 0;
  }
  termProgress(progress);
  // The values go to the disk before the count takes in the records that
  // name them.
  if (ok) ok = target.blobs().blobFlush() && target.setFileEntries(written);
  if (ok && deleted > 0) ok = writeDeletedCount(target, deleted);
  if (ok) ok = FlushFileBuffers(target.fileHandle()) != 0;
  r.appended = static_cast<int32_t>(written);
  return ok && nothingCopied(r);
}

// Makes the target anew: the new table is written under a free name beside
// it and takes the target's place (the old target's companions deleted or
// replaced by the new one's) only once complete, so that a crash leaves
// the old target or the new one whole.
int copyIntoNewTable(cTable& source, cCopyToFile& r) {
  cString target;
  if (!qoResolveAlias(r.target, target)) return 0;
  if (sameTableFile(source.path(), target)) return qoErrorSetMsg(kMsgCannotEmptyOwnTable);
  if (!tableMayBeDeleted(target)) return 0;
  bool replaces = qoio::fileExistsQuiet(target);
  cString made = tableMadeName(target);
  int ok;
  if (r.fields && r.fieldCount > 0) {
    cArrayInt chosen;
    for (int k = 0; k < r.fieldCount; ++k) chosen.append(r.fields[k]);
    ok = source.rewrites().projectStructEx(made, chosen, 0);
    if (ok) {
      // The new table has only the chosen fields: all of them are filled.
      cCopyToFile into;
      into.first = r.first;
      into.last = r.last;
      into.runTrigger = r.runTrigger;
      into.successWhenEmpty = r.successWhenEmpty;
      cTable table;
      ok = table.open(made);
      if (ok) table.blobs().leaveStoreNameToMaker();
      ok = ok && source.rewrites().appendToFileEx(&table, into);
      r.appended = into.appended;
      r.refusedKey = into.refusedKey;
      r.refusedLink = into.refusedLink;
    }
  } else {
    ok = copyWhole(source, made, r);
  }
  // The forms and reports of the table replaced go with it.
  if (ok) ok = tableSwapIn(target, made, replaces);
  if (!ok) deleteMadeTable(made);
  return ok;
}

}  // namespace

int cTableRewrites::appendToFileEx(cTable* target, cCopyToFile& r) {
  if (!checkTableHandle(&owner) || !checkTableHandle(target)) return 0;
  bool self = target == &owner || sameTableFile(owner.path(), target->path());
  if (self && owner.fldPrimeCount() > 0) return qoErrorSetMsg(kMsgKeyedTableCopiesIntoItself);
  HWND progress = initProgress(kMsgTaskCopyRecordsInto);
  qoApp()->clearUserCancel();
  int previous = owner.workSet(kWorkCopyingOut);
  int ok = 1;
  {
    cAppendGuard guard(target);
    if (r.mode == COPY_EMPTY_APPEND || r.mode == COPY_EMPTY_APPEND_OR_CREATE) {
      if (self) ok = qoErrorSetMsg(kMsgCannotEmptyOwnTable);
      else ok = guard.emptyFirst();
    }
    cFieldMap map;
    if (ok) ok = map.build(owner, *target, r.fields, r.fieldCount);
    if (ok) {
      guard.begin();
      ok = appendSteps(owner, *target, r, map, progress) && guard.commit();
    }
    if (!ok) guard.rollBack();
  }
  termProgress(progress);
  owner.workFree(previous);
  return ok;
}

int cTableRewrites::appendToFile(cCopyToFile& r) {
  if (!checkTableHandle(&owner)) return 0;
  if (sameTableFile(owner.path(), r.target)) return appendToFileEx(&owner, r);
  cTable target;
  if (!target.open(r.target)) return 0;
  return appendToFileEx(&target, r);
}

int cTableRewrites::copyToFile(cCopyToFile& r) {
  if (!checkTableHandle(&owner)) return 0;
  cWaitCursor wait;
  r.clearOutput();
  bool creates = r.mode == COPY_CREATE;
  if ((r.mode == COPY_APPEND_OR_CREATE || r.mode == COPY_EMPTY_APPEND_OR_CREATE) && !qoio::fileExistsQuiet(r.target))
    creates = true;
  if (creates) return copyIntoNewTable(owner, r);
  return appendToFile(r);
}
