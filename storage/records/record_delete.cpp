// Deleting and undeleting records: one record, a range, and the records
// that meet a condition.
#include "storage/records/record_delete.h"

#include <algorithm>
#include <memory>

#include "core/error_state.h"
#include "core/messages.h"
#include "services/app_info.h"
#include "services/progress.h"
#include "services/wait_cursor.h"
#include "storage/indexes/index_file.h"
#include "storage/indexes/table_index_ops.h"
#include "storage/records/record.h"
#include "storage/records/record_upkeep.h"
#include "storage/records/table_batch.h"
#include "storage/records/table_records.h"
#include "storage/records/table_triggers.h"
#include "storage/tables/language_link.h"
#include "storage/tables/record_field_flags.h"
#include "storage/tables/relations.h"
#include "storage/tables/server_tables.h"
#include "storage/tables/table.h"
#include "storage/tables/table_helpers.h"
#include "storage/tables/table_lock.h"
#include "storage/tables/table_users.h"

namespace {

// The index files one delete or undelete operation holds open: the
// primary-key index, the link indexes of the table's parents and those of
// its children. Everything is opened before any record is touched.
class cDeleteIndexes {
 public:
  explicit cDeleteIndexes(cTable* table) : table(table) {}
  bool open() {
    // A server-linked table's key lives on the server, not in an index file.
    if (table->fldPrimeCount() > 0 && !table->serverLinkHandle()) {
      open_.key = fiOpenWrite(table->path(), 0, INDEX_PRIMARY);
      if (!open_.key) return false;
    }
    if (relParentCount(table) > 0 && !open_.openLinks(table, cArrayInt())) return false;
    if (relChildCount(table) > 0) {
      children.reset(relations().openChildLinks(table));
      if (!children) return false;
    }
    return true;
  }

  // Takes the record's key and link entries out and marks it deleted.
  void mark(char* record, long pno) {
    if (open_.key) {
      qoErrorStop();
      fiRemoveKey(open_.key, table, record, pno);
      qoErrorStart();
    }
    for (int k = 0; k < open_.linkCount; ++k) {
      qoErrorStop();
      relations().removeLink(open_.links[k], table, record, pno, open_.parents[k]);
      qoErrorStart();
    }
    recflagAdd(record, RECFLAG_DELETED);
  }

  // Puts the record's key and link entries back and clears its mark; 0
  // with the message when a parent is missing or the key is taken.
  int unmark(char* record, long pno) {
    cRelations& rel = relations();
    for (int p = 0; p < relParentCount(table); ++p) {
      long parentPno = -1;
      qoErrorStop();
      int found = rel.getParentPno(table, record, p, &parentPno);
      qoErrorStart();
      if (found == 0) {
        cString text(kMsgCannotRestoreRecord);
        text << kMsgParentValueNotFoundHead << rel.parentFileName(table, p) << "'" << kMsgParentValueNotFoundTail;
        return qoErrorSetMsg(text);
      }
    }
    if (open_.key && !_FiAppendKey(open_.key, table, record, pno)) return 0;
    for (int k = 0; k < open_.linkCount; ++k) {
      if (rel.insertLink(open_.links[k], table, record, pno, open_.parents[k])) continue;
      qoErrorStop();
      for (int j = 0; j < k; ++j) rel.removeLink(open_.links[j], table, record, pno, open_.parents[j]);
      if (open_.key) fiRemoveKey(open_.key, table, record, pno);
      qoErrorStart();
      return 0;
    }
    recflagRemove(record, RECFLAG_DELETED);
    return 1;
  }

  // 1 with the message when a child record uses the record's key.
  int referenced(const char* record) { return children && children->isReferenced(record); }

 private:
  cTable* table;
  cOpenIndexes open_;
  std::unique_ptr<cChildLinks> children;
};

// What happened to one record.
enum class Outcome { kUnchanged, kChanged, kRefused };

// One delete or undelete operation. Its batch opens before the index
// files do, so that their changes stay in memory with the records' until
// the batch's end writes them in order (the index entries with their count
// marked unsettled, the records, the deleted count) and flushes: a kill at
// any moment is found out at the next open, and the change is durable when
// it returns.
struct cDeleteWork {
  cTable* table;
  bool undelete;
  cTableBatch batch;
  cDeleteIndexes indexes;
  cRecordCondition* condition = nullptr;

  cDeleteWork(cTable* table, bool undelete) : table(table), undelete(undelete), batch(table), indexes(table) {}

  // Deletes or undeletes one record read at its logical number.
  Outcome apply(char* record, long logical) {
    long pno = table->order().siPno(logical);
    if (pno < 0) return Outcome::kRefused;
    if (undelete) {
      if (!recflagHas(record, RECFLAG_DELETED)) return Outcome::kUnchanged;
      return indexes.unmark(record, pno) ? Outcome::kChanged : Outcome::kRefused;
    }
    if (recflagHas(record, RECFLAG_DELETED)) return Outcome::kUnchanged;
    // A server table's row is deleted on the server, and nothing more.
    if (table->serverLinkHandle())
      return serverTables().remove(table->serverLinkHandle(), pno) ? Outcome::kChanged : Outcome::kRefused;
    if (recLockedByOther(table, pno)) return qoErrorSetMsg(kMsgRecordInUse), Outcome::kRefused;
    if (indexes.referenced(record)) return Outcome::kRefused;
    indexes.mark(record, pno);
    return Outcome::kChanged;
  }

  // The trigger after the change; false when it failed.
  bool runTrigger(char* record, long logical) {
    TriggerSlot slot = undelete ? TRIGGER_AFTER_UNDELETE : TRIGGER_AFTER_DELETE;
    const char* task = undelete ? kMsgTaskAfterRecordUndelete : kMsgTaskAfterRecordDelete;
    return runRecordTrigger(table, slot, logical, record, task) >= 0;
  }

  // A server table's rows are gone from the server already: there is
  // nothing to write back and no deleted count to keep.
  int writeBack(char* record, long logical) {
    if (table->serverLinkHandle()) return 1;
    return recWriteLogical(table, record, logical, 1, RECFLAG_DELETED);
  }

  // Adds the records changed to the header's deleted count, which takes
  // them with the records at the batch's end.
  int count(long changed) {
    if (table->serverLinkHandle()) return 1;
    return tableBatchChangedDeleted(table, undelete ? -changed : changed);
  }
};

int refuseWithoutRight(cTable* table) {
  if (!checkTableHandle(table) || refuseReadOnly(table)) return 1;
  if (table->userRight() & RIGHT_DELETE) return 0;
  qoErrorSetMsg(kMsgNoRightToDelete);
  qoErrorSetFile(table->path());
  return 1;
}

// A change whose trigger did not compile is refused rather than run
// without it.
int refuseFaultyTrigger(cTable* table, bool undelete) {
  return table->triggers().refuseFaultyTrigger(undelete ? TRIGGER_AFTER_UNDELETE : TRIGGER_AFTER_DELETE);
}

int changeOne(cTable* table, long n, bool undelete) {
  if (refuseWithoutRight(table) || refuseFaultyTrigger(table, undelete)) return 0;
  if (n < 0 || n >= table->entries()) return qoErrorSetMsg(kMsgRecordOutOfRange);
  cDeleteWork work(table, undelete);
  if (!work.indexes.open()) return 0;
  cWaitCursor wait;
  cRecord record(table->recSize());
  if (!table->records().recRead(record, n)) return 0;
  Outcome outcome = work.apply(record, n);
  if (outcome == Outcome::kUnchanged) return 1;
  if (outcome == Outcome::kRefused) return 0;
  bool triggered = work.runTrigger(record, n);
  if (!work.writeBack(record, n) || !work.count(1)) {
    // The record's index change goes no further than the record did.
    work.batch.abandon();
    return 0;
  }
  if (!work.batch.commit()) return 0;
  return triggered ? 1 : 0;
}

// The records first ... last (or all those the condition holds for) in
// blocks of the transfer size. Records changed are written back also when
// a failure ends the loop, so that the file agrees with the indexes.
int changeMany(cDeleteWork& work, long first, long last, DELETEINFO* info) {
  cTable* table = work.table;
  if (refuseFaultyTrigger(table, work.undelete)) return 0;
  long entries = table->entries();
  if (first < 0 && last < 0) {
    first = 0;
    last = entries - 1;
  }
  first = std::max(first, 0L);
  last = std::min(last, entries - 1);
  int perBlock = 0;
  _GetBufferSize(&perBlock, table->recSize());
  cRecord block(perBlock * table->recSize());
  qoErrorSetMsg(kMsgNoSuchData);
  HWND progress = last - first > 0 ? initProgress(work.undelete ? kMsgProgressUndeleteRecords
                                                                : kMsgProgressDeleteRecords)
                                   : nullptr;
  long changed = 0, refused = 0;
  int result = 1;
  for (long at = first; result && at <= last;) {
    long n = table->records().recRead(block, at, std::min<long>(perBlock, last - at + 1));
    if (n <= 0) break;
    for (long i = 0; result && i < n; ++i) {
      long logical = at + i;
      char* record = table->recPtr(block, i);
      paintProgress(progress, last - first + 1, logical - first);
      if (work.condition) {
        int meets = 0;
        if (!work.condition->test(logical, record, &meets)) {
          result = 0;
          break;
        }
        if (!meets) continue;
      }
      qoErrorStop();
      Outcome outcome = work.apply(record, logical);
      qoErrorStart();
      if (outcome == Outcome::kRefused) ++refused;
      if (outcome != Outcome::kChanged) continue;
      ++changed;
      if (!work.runTrigger(record, logical)) result = 0;
      if (!work.writeBack(record, logical)) result = 0;
    }
    at += n;
  }
  termProgress(progress);
  if (!work.count(changed)) result = 0;
  if (!work.batch.commit()) result = 0;
  if (info) {
    info->changed = static_cast<uint32_t>(changed);
    info->refused = static_cast<int32_t>(refused);
  }
  return result;
}

int changeRange(cTable* table, long first, long last, DELETEINFO* info, bool undelete) {
  if (info) *info = DELETEINFO{};
  if (refuseWithoutRight(table)) return 0;
  cDeleteWork work(table, undelete);
  if (!work.indexes.open()) return 0;
  cWaitCursor wait;
  return changeMany(work, first, last, info);
}

int changeIf(cTable* table, const char* condition, cVarList* variables, DELETEINFO* info, bool undelete) {
  if (info) {
    *info = DELETEINFO{};
    info->reserved = static_cast<uint32_t>(-1);
  }
  if (refuseWithoutRight(table)) return 0;
  cDeleteWork work(table, undelete);
  if (!work.indexes.open()) return 0;
  if (languageLink().isBlankCode(condition)) return 0;
  std::unique_ptr<cRecordCondition> compiled(languageLink().compileCondition(table, condition, variables));
  if (!compiled) return 0;
  work.condition = compiled.get();
  cWaitCursor wait;
  return changeMany(work, -1, -1, info);
}

int changeStored(cTable* table, const char* name, cVarList* variables, DELETEINFO* info, bool undelete) {
  if (!name) return qoErrorSetMsg(kMsgNoConditionName);
  if (!checkTableHandle(table)) return 0;
  cString text;
  if (!table->conditional(name, text)) return 0;
  return changeIf(table, text, variables, info, undelete);
}

}  // namespace

int cTableRecords::recDelete(long n) { return changeOne(&owner, n, false); }
int cTableRecords::recUndelete(long n) { return changeOne(&owner, n, true); }
int cTableRecords::recDelete(long first, long last, DELETEINFO* info) {
  return changeRange(&owner, first, last, info, false);
}
int cTableRecords::recUndelete(long first, long last, DELETEINFO* info) {
  return changeRange(&owner, first, last, info, true);
}

int cTableRecords::recDeleteIf(const char* condition, cVarList* variables, DELETEINFO* info) {
  return changeIf(&owner, condition, variables, info, false);
}

int cTableRecords::recUndeleteIf(const char* condition, cVarList* variables, DELETEINFO* info) {
  return changeIf(&owner, condition, variables, info, true);
}

int cTableRecords::recDeleteStored(const char* name, cVarList* variables, DELETEINFO* info) {
  return changeStored(&owner, name, variables, info, false);
}

int cTableRecords::recUndeleteStored(const char* name, cVarList* variables, DELETEINFO* info) {
  return changeStored(&owner, name, variables, info, true);
}
