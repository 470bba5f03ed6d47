// Rewriting a changed record in place: index upkeep first, then the
// record triggers, then the write.
#include <cstring>
#include <vector>

#include "core/error_state.h"
#include "core/messages.h"
#include "services/wait_cursor.h"
#include "storage/indexes/index_file.h"
#include "storage/indexes/primary_key.h"
#include "storage/indexes/table_index_ops.h"
#include "storage/records/paste_counters.h"
#include "storage/records/record.h"
#include "storage/records/record_upkeep.h"
#include "storage/records/table_batch.h"
#include "storage/records/table_records.h"
#include "storage/records/table_triggers.h"
#include "storage/tables/field_values.h"
#include "storage/tables/relations.h"

namespace {

std::vector<char> copyOf(const cTable* table, const char* record) {
  return std::vector<char>(record, record + table->recSize());
}

// The indexed fields whose stored bytes differ between the two records.
cArrayInt changedIndexedFields(cTable* table, const char* a, const char* b) {
  cArrayInt changed;
  for (int i = 0; i < table->fldCount(); ++i) {
    if (!table->fldIsIndex(i)) continue;
    int result = 0;
    if (!dbCompareFld(table, i, a, b, 1, &result) || result != 0) changed.append(i);
  }
  return changed;
}

// Checks the changed links of the new record against their parents and
// lists them; 0 with the message when one finds no parent.
int checkChangedLinks(cTable* table, const char* oldRecord, const char* newRecord, cArrayInt& parents) {
  cRelations& rel = relations();
  rel.changedLinks(table, oldRecord, newRecord, parents);
  for (int k = 0; k < parents.count(); ++k) {
    long parentPno = -1;
    if (rel.getParentPno(table, newRecord, parents[k], &parentPno) == 0)
      return refuseMissingParent(table, parents[k]);
  }
  return 1;
}

int changeKeyEntries(cOpenIndexes& open, cTable* table, const std::vector<char>& oldRecord,
                     const std::vector<char>& newRecord, long pno, cIndexJournal& journal) {
  HFILE key = open.key;
  if (!_FiAppendKey(key, table, newRecord.data(), pno)) return 0;
  journal.add([=] { fiRemoveKey(key, table, newRecord.data(), pno); });
  if (fiRemoveKey(key, table, oldRecord.data(), pno))
    journal.add([=] { _FiAppendKey(key, table, oldRecord.data(), pno); });
  return 1;
}

int changeLinkEntries(cOpenIndexes& open, cTable* table, const std::vector<char>& oldRecord,
                      const std::vector<char>& newRecord, long pno, cIndexJournal& journal) {
  cRelations& rel = relations();
  for (int k = 0; k < open.linkCount; ++k) {
    cLinkIndex* link = open.links[k];
    int parent = open.parents[k];
    if (!rel.insertLink(link, table, newRecord.data(), pno, parent)) return 0;
    journal.add([=, &rel] { rel.removeLink(link, table, newRecord.data(), pno, parent); });
    if (rel.removeLink(link, table, oldRecord.data(), pno, parent))
      journal.add([=, &rel] { rel.insertLink(link, table, oldRecord.data(), pno, parent); });
  }
  return 1;
}

int changeFieldEntries(cOpenIndexes& open, cTable* table, const std::vector<char>& oldRecord,
                       const std::vector<char>& newRecord, long pno, cIndexJournal& journal) {
  for (size_t k = 0; k < open.fields.size(); ++k) {
    HFILE file = open.fields[k];
    const cFld* f = table->getFld(open.fieldNumbers[static_cast<int>(k)]);
    const char* oldValue = oldRecord.data() + f->offset;
    const char* newValue = newRecord.data() + f->offset;
    int number = static_cast<int>(pno);
    if (!fiRemoveValue(file, oldValue, number)) return qoErrorSetMsg(kMsgBadIndexFile);
    journal.add([=] { fiInsertValue(file, oldValue, number); });
    if (!fiInsertValue(file, newValue, number)) return 0;
    journal.add([=] { fiRemoveValue(file, newValue, number); });
  }
  return 1;
}

// Whether the file holds the record at the logical number as the buffer
// has it (its flag byte aside, which keeps the stored bits): a failed end
// of the batch may have written it without being able to make it durable.
bool storedAsWritten(cTable* table, long logical, const char* buffer) {
  std::vector<char> stored(static_cast<size_t>(table->recSize()));
  qoErrorStop();
  bool read = table->records().recRead(stored.data(), logical) != 0;
  qoErrorStart();
  return read && std::memcmp(stored.data() + 1, buffer + 1, stored.size() - 1) == 0;
}

}  // namespace

int updateKeys(cTable* table, const char* oldRecord, const char* newRecord, long pno, uint32_t* flags) {
  int keys = table->fldPrimeCount(), indexed = table->fldIndexCount(), links = relParentCount(table);
  if (!keys && !indexed && !links) return 1;
  bool live = !recflagHas(newRecord, RECFLAG_DELETED);
  cOpenIndexes open;
  if (keys > 0 && live && table->key().keyIsDiffer(oldRecord, newRecord)) {
    open.key = fiOpenWrite(table->path(), 0, INDEX_PRIMARY);
    if (!open.key) return 0;
    if (!relations().keyIsFree(table, oldRecord)) return 0;
  }
  if (links > 0 && live) {
    cArrayInt parents;
    if (!checkChangedLinks(table, oldRecord, newRecord, parents)) return 0;
    if (parents.count() > 0 && !open.openLinks(table, parents)) return 0;
  }
  if (indexed > 0) {
    cArrayInt changed = changedIndexedFields(table, oldRecord, newRecord);
    if (changed.count() > 0 && !open.openFields(table, changed)) return 0;
  }
  // The records are copied: the undo list may outlive the caller's buffers.
  std::vector<char> oldCopy = copyOf(table, oldRecord), newCopy = copyOf(table, newRecord);
  cIndexJournal journal;
  bool ok = (!open.key || changeKeyEntries(open, table, oldCopy, newCopy, pno, journal)) &&
            changeLinkEntries(open, table, oldCopy, newCopy, pno, journal) &&
            changeFieldEntries(open, table, oldCopy, newCopy, pno, journal);
  if (!ok) {
    journal.rollback();
    return 0;
  }
  if (open.key && flags) *flags |= RECRESULT_KEY;
  return 1;
}

int cTableRecords::recUpdate(char* buffer, long logical, uint32_t* flags) {
  uint32_t dummy = 0;
  if (!flags) flags = &dummy;
  *flags = 0;
  if (refuseReadOnly(&owner)) return 0;
  if (owner.triggers().refuseFaultyTrigger(TRIGGER_BEFORE_SAVE) ||
      owner.triggers().refuseFaultyTrigger(TRIGGER_AFTER_SAVE))
    return 0;
  long pno = owner.order().siPno(logical);
  if (pno < 0) return 0;
  cWaitCursor wait;
  if (owner.serverLink) return recWriteLogical(&owner, buffer, logical, 1);
  // Another user's mark keeps the record theirs until they unlock it.
  if (recLockedByOther(&owner, pno)) return qoErrorSetMsg(kMsgRecordInUse);
  // The record goes to the file with the batch, after the index entries;
  // a batch of this update alone ends here, flushing the table.
  cTableBatch batch(&owner);
  // The stored record is read only for those who look at it: the index
  // upkeep (a key or an indexed field, found in one pass over the fields)
  // and the before-save trigger.
  std::vector<char> old;
  if (owner.triggers().hasTrigger(TRIGGER_BEFORE_SAVE) || owner.fldFlagCount(FLD_PRIMARY | FLD_INDEX) > 0 ||
      relParentCount(&owner) > 0) {
    old.resize(static_cast<size_t>(owner.recSize()));
    if (owner.batchState && owner.batchState->takeRead(pno, old.data()))
      recflagRemove(old.data(), RECFLAG_MARK | RECFLAG_CHANGED);
    else if (!recRead(old.data(), logical))
      return 0;
    if (!updateKeys(&owner, old.data(), buffer, pno, flags)) return 0;
  }

  if (owner.triggers().hasTrigger(TRIGGER_BEFORE_SAVE)) {
    std::vector<char> scratch = old;
    if (runRecordTrigger(&owner, TRIGGER_BEFORE_SAVE, logical, scratch.data(), kMsgTaskBeforeRecordSave))
      *flags |= RECRESULT_TRIGGER;
  }
  if (owner.triggers().hasTrigger(TRIGGER_AFTER_SAVE)) {
    std::vector<char> beforeTrigger = copyOf(&owner, buffer);
    if (runRecordTrigger(&owner, TRIGGER_AFTER_SAVE, logical, buffer, kMsgTaskAfterRecordSave)) {
      *flags |= RECRESULT_TRIGGER;
      // The indexes follow the values the trigger wrote.
      if (!updateKeys(&owner, beforeTrigger.data(), buffer, pno, flags))
        refuseTriggerValues(&owner, buffer, beforeTrigger, kMsgTaskAfterRecordSave);
    }
  }

  if (!recWriteLogical(&owner, buffer, logical, 1) || (batch.outermost() && !batch.commit())) {
    // The indexes go back to the stored record when the record did not
    // reach the file; when it did but its flush failed, they follow it.
    if (!old.empty() && !storedAsWritten(&owner, logical, buffer)) {
      qoErrorStop();
      updateKeys(&owner, buffer, old.data(), pno, nullptr);
      qoErrorStart();
    }
    return 0;
  }
  *flags |= RECRESULT_WRITTEN;
  return 1;
}
