#include "storage/rewrites/table_pack.h"

#include <algorithm>
#include <cstring>

#include "core/error_state.h"
#include "core/messages.h"
#include "core/value_arrays.h"
#include "services/progress.h"
#include "services/wait_cursor.h"
#include "storage/indexes/index_table_file.h"
#include "storage/records/record.h"
#include "storage/records/record_upkeep.h"
#include "storage/records/table_records.h"
#include "storage/rewrites/table_rewrite.h"
#include "storage/rewrites/table_rewrites.h"
#include "storage/tables/blob_values.h"
#include "storage/tables/language_link.h"
#include "storage/tables/record_field_flags.h"
#include "storage/tables/table.h"
#include "storage/tables/table_format.h"
#include "storage/tables/table_helpers.h"
#include "storage/tables/table_lock.h"
#include "storage/tables/table_users.h"

namespace {

const char kPackTitle[] = "Pack Records";

// The checks packing and emptying share: a table that may be written, the
// pack right, no other user and no selection.
int mayRewrite(cTable* table) {
  if (!checkTableHandle(table) || refuseReadOnly(table)) return 0;
  if (!(table->userRight() & RIGHT_PACK)) return qoErrorSetMsg(kMsgNoRightToPack);
  if (!table->isSingleUser()) return 0;
  if (table->order().selected()) return qoErrorSetMsg(kMsgCollected);
  return 1;
}

// The index files, then the logical index (a keyed table's follows its
// key index) after the records changed; a failed rebuild is shown at once
// and does not fail the operation.
void rebuildAfter(cTable* table, int kinds) {
  table->order().siDestroy();
  if (!fiRebuildKinds(table, kinds) || !table->order().siCreate()) qoErrorShow(nullptr);
}

// Writes the records that are not marked deleted to a new file and puts it
// in the table's place; removed receives the number left out. 0 when a
// write failed or the user stopped it.
int compact(cTable* table, HWND progress, long* removed) {
  long total = table->rereadEntries();
  int perBlock = 0;
  _GetBufferSize(&perBlock, table->recSize());
  cRecord block(perBlock * table->recSize());
  cTableRewrite rewrite(table);
  if (!rewrite.begin(total - table->deletedCount())) return 0;
  long kept = 0;
  for (long at = 0; at < total; at += perBlock) {
    long n = std::min<long>(perBlock, total - at);
    if (!recReadPhysical(table, block, at, n)) return 0;
    long live = 0;
    for (long i = 0; i < n; ++i) {
      char* record = table->recPtr(block, i);
      if (recflagHas(record, RECFLAG_DELETED)) continue;
      if (live != i) std::memcpy(table->recPtr(block, live), record, static_cast<size_t>(table->recSize()));
      ++live;
    }
    if (!rewrite.write(block, live)) return 0;
    kept += live;
    paintProgress(progress, total, at + n - 1);
    // A stop asked for between blocks drops the new file: the table stays
    // as it was.
    if (progressCancelAsked()) return 0;
  }
  if (!rewrite.finish(kept, 0)) return 0;
  *removed = total - kept;
  if (kept == 0) table->blobs().blobKill();
  return 1;
}

}  // namespace

int cTableRewrites::pack(long* removed) {
  long dummy = 0;
  if (!removed) removed = &dummy;
  *removed = 0;
  if (checkTableHandle(&owner) && owner.serverLinkHandle()) return qoErrorSetMsg(kMsgServerTablePacksItself);
  if (!mayRewrite(&owner)) return 0;
  if (owner.deletedCount() <= 0) return 1;
  if (!owner.backup(BACKUP_PACK, 1)) return 0;
  int result = 0;
  {
    cWholeFileLock lock(&owner);
    if (!lock.ok()) return 0;
    cWaitCursor wait;
    HWND progress = initProgress(kPackTitle);
    owner.noteChange();
    result = compact(&owner, progress, removed);
    termProgress(progress);
  }
  if (!result) {
    qoErrorSetFile(owner.path());
    return 0;
  }
  rebuildAfter(&owner, FI_REBUILD_PRIMARY | FI_REBUILD_LINKS | FI_REBUILD_FIELDS);
  return 1;
}

int cTableRewrites::empty() {
  if (!mayRewrite(&owner)) return 0;
  if (owner.entries() <= 0 && owner.rereadEntries() <= 0) return 1;
  if (!owner.backup(BACKUP_PACK, 1)) return 0;
  cWholeFileLock lock(&owner);
  if (!lock.ok()) return 0;
  cWaitCursor wait;
  owner.noteChange();
  if (!owner.setFileEntries(0)) return 0;
  owner.setDeletedCount(0);
  owner.blobs().blobKill();
  if (!FlushFileBuffers(owner.fileHandle())) return 0;
  rebuildAfter(&owner, FI_REBUILD_PRIMARY | FI_REBUILD_LINKS | FI_REBUILD_FIELDS);
  return 1;
}

extern "C" int dbInsertFileRecords(cTable* table, long before, int count) {
  if (!checkTableHandle(table) || !table->isOpen() || refuseReadOnly(table)) return 0;
  if (!dbIsAvailable(table, DBAVAIL_INSERT)) return 0;
  long total = table->rereadEntries();
  if (before < 0 || before > table->entries()) return qoErrorSetMsg(kMsgRecordOutOfRange);
  long added = static_cast<uint16_t>(count);
  if (added == 0) return 1;
  long at = before == table->entries() ? total : table->order().siPno(before);
  if (at < 0) return 0;
  {
    cWholeFileLock lock(table);
    if (!lock.ok()) return 0;
    cWaitCursor wait;
    int perBlock = 0;
    _GetBufferSize(&perBlock, table->recSize());
    cRecord block(perBlock * table->recSize());
    cTableRewrite rewrite(table);
    bool ok = rewrite.begin(total + added);
    // The records before the gap, the new ones, then the rest.
    for (long from = 0; ok && from < at; from += perBlock) {
      long n = std::min<long>(perBlock, at - from);
      ok = recReadPhysical(table, block, from, n) && rewrite.write(block, n);
    }
    for (long i = 0; ok && i < added; ++i) {
      table->records().recNewDef(block);
      qoErrorStop();
      languageLink().runDefaultValues(table, block, at + i);
      qoErrorStart();
      recflagSet(block, 0);
      SetHiddenFld(block, 0);
      ok = rewrite.write(block, 1);
    }
    for (long from = at; ok && from < total; from += perBlock) {
      long n = std::min<long>(perBlock, total - from);
      ok = recReadPhysical(table, block, from, n) && rewrite.write(block, n);
    }
    if (!ok || !rewrite.finish(total + added, table->deletedCount())) return 0;
  }
  if (table->order().logicalIndex()) {
    if (before < table->order().logicalIndex()->count())
      table->order().siInsert(before, static_cast<int>(added));
    else
      for (long i = 0; i < added; ++i) table->order().siAppend(at + i);
  }
  if (!fiRebuildKinds(table, FI_REBUILD_LINKS | FI_REBUILD_FIELDS)) qoErrorShow(nullptr);
  return 1;
}

cTableRewrites& cTable::rewrites() const { return part<cTableRewrites>(TABLE_PART_REWRITES); }
