/*
 * Makes, releases and checks links between a child table and a parent table. A link is recorded in
 * several places: an item in the child's parent list, an entry in the parent's child list, the
 * link flag on the child's fields and a link index file. dbSetRelation and dbReleaseRelation
 * change these one after another and then refresh what the open child holds. relCheckLinks marks
 * orphaned child records deleted, both for a new link and for the links that relCheckOnOpen finds
 * marked. Because it marks the child's own children in turn, deletions travel down one generation
 * per open.
 */
#include "storage/relations/relation_links.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/error_state.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/str_functions.h"
#include "core/value_type.h"
#include "services/wait_cursor.h"
#include "storage/indexes/index_file.h"
#include "storage/indexes/table_index_ops.h"
#include "storage/indexes/table_indexes.h"
#include "storage/records/record.h"
#include "storage/records/record_upkeep.h"
#include "storage/records/table_batch.h"
#include "storage/records/table_records.h"
#include "storage/relations/child_list.h"
#include "storage/relations/link_index.h"
#include "storage/relations/parent_list.h"
#include "storage/relations/table_relations.h"
#include "storage/tables/record_field_flags.h"
#include "storage/tables/table.h"
#include "storage/tables/table_format.h"
#include "storage/tables/table_helpers.h"
#include "storage/tables/table_lock.h"

namespace {

// A parent lives in its child's folder: a bare name is taken there.
cString parentPathOf(const cTable* child, const cFileName& parent) {
  const char* given = parent;
  if (given && std::strchr(given, '/')) return cString(given);
  return cString(child->dir()) + (given ? given : "");
}

// A parent table that someone has open cannot be linked or released.
int refuseParentInUse(const char* parentPath) {
  // The sense is reversed from the other functions here: 1 means refused, with the message and
  // file set.
  if (!cFileName(parentPath).isOpened()) return 0;
  qoErrorSetMsg(kMsgTableShared);
  qoErrorSetFile(parentPath);
  return 1;
}

// The requested link fields checked against the child and the parent's
// primary key: fields of the child not linked yet, as many as the key
// fields and pairwise of the same type and width. Real and boolean keys
// have no sound equality for a link and are refused here.
int checkPairing(cTable* child, const cArrayInt& fields, cTable* parent, cArrayInt& keys) {
  for (int k = 0; k < fields.count(); ++k) {
    if (!child->fldIsValid(fields[k])) return qoErrorSetMsg(kMsgBadFieldNumber);
    if (child->fldFlag(fields[k]) & FLD_LINK) return qoErrorSetMsg(kMsgAlreadyALinkField);
  }
  if (!parent->primeFldArr(keys)) return 0;
  if (keys.count() != fields.count()) return qoErrorSetMsg(kMsgKeyAndLinkCountsDiffer);
  // Position pairs the two lists: keys 0 and 2 with fields 4 and 1 compare key 0 with field 4 and
  // key 2 with field 1.
  for (int k = 0; k < keys.count(); ++k) {
    const cFld* key = parent->getFld(keys[k]);
    const cFld* link = child->getFld(fields[k]);
    // The types are known to be equal once the first test passes, so looking at the link field's
    // type covers the key as well.
    if (key->type != link->type || link->type == TYPE_DOUBLE || link->type == TYPE_BOOL)
      return qoErrorSetMsg(kMsgTypesDoNotMatch);
    if (key->size != link->size) return qoErrorSetMsg(kMsgFieldWidthsDiffer);
  }
  return 1;
}

// The lowest link index number of 0 to 9 that no item uses.
int freeIndexNumber(const cParentList& parents) {
  // With numbers 0, 1 and 3 in use the answer is 2. Fewer than kMaxParents items cannot occupy all
  // ten numbers, so dbSetRelation, which refuses a full list first, gets a valid one.
  for (int number = 0; number < kMaxParents; ++number) {
    bool used = false;
    for (int i = 0; i < parents.count(); ++i) used = used || parents.item(i)->indexNo == number;
    if (!used) return number;
  }
  return -1;
}

// Sets or clears the link flag of the fields and writes the descriptors.
int flagLinkFields(cTable* child, const cArrayInt& fields, bool set) {
  for (int k = 0; k < fields.count(); ++k) {
    cFld* f = child->getFld(fields[k]);
    if (!f) continue;
    f->flags = static_cast<uint16_t>(set ? (f->flags | FLD_LINK) : (f->flags & ~FLD_LINK));
  }
  return child->_WriteFldAll();
}

// Whether a field is a link field of another link than `except`.
bool linkedElsewhere(cTable* child, const cParentList& parents, int field, int except) {
  cString name;
  child->fldName(field, name);
  for (int i = 0; i < parents.count(); ++i) {
    if (i == except) continue;
    const cArrayStr& names = parents.item(i)->linkFields;
    for (int k = 0; k < names.count(); ++k)
      if (strCompareNoCase(names.text(k), name) == 0) return true;
  }
  return false;
}

}  // namespace

int relRemoveChild(const char* parentPath, const char* childName) {
  cChildList children;
  if (!children.load(parentPath)) return 0;
  if (!children.removeName(childName)) return 1;
  return children.save(parentPath);
}

int relMarkChildrenForCheck(cTable* table) {
  cChildList children;
  if (!children.load(table->path())) return 0;
  for (int c = 0; c < children.count(); ++c) {
    cString childPath = cString(table->dir()) + children.filename(c);
    int parentNo = relChildParentNo(childPath, table->path());
    // A child whose parent list cannot be read or does not name this table is passed over; a
    // failure after this point ends the loop, leaving earlier children marked.
    if (parentNo < 0) continue;
    cParentList parents;
    if (!parents.load(childPath)) return 0;
    parents.item(parentNo)->checkMark = 1;
    if (!parents.save(childPath)) return 0;
  }
  return 1;
}

int relCheckLinks(cTable* parent, cTable* child, const cArrayInt& linkFields, long* count, long* marked) {
  if (count) *count = 0;
  if (marked) *marked = 0;
  cWaitCursor wait;
  cArrayInt keys;
  if (!parent->primeFldArr(keys)) return 0;
  if (keys.count() != linkFields.count()) return qoErrorSetMsg(kMsgKeyAndLinkCountsDiffer);
  HFILE parentIndex = fiOpenRead(parent->path(), 0, INDEX_PRIMARY);
  if (!parentIndex) return 0;
  long deletedBefore = child->deletedCount();
  long total = child->rereadEntries();
  int perBlock = 0;
  _GetBufferSize(&perBlock, child->recSize());
  cRecord block(perBlock * child->recSize());
  long skipped = 0, orphans = 0;
  int ok = 1;
  {
    // The batch opens before the child's index files do, so that the
    // entries taken out stay in memory with the records' marks until its
    // end writes them in order (entries marked unsettled, records, the
    // deleted count) and flushes.
    cTableBatch batch(child);
    cOpenIndexes links;
    HFILE childKeyIndex = nullptr;
    if (child->fldPrimeCount() > 0) {
      childKeyIndex = fiOpenWrite(child->path(), 0, INDEX_PRIMARY);
      if (!childKeyIndex) ok = 0;
    }
    if (ok && relParentCount(child) > 0 && !links.openLinks(child, cArrayInt())) ok = 0;
    // With 250 records and 100 to a block the reads take 100, 100 and 50; the buffer is sized for
    // a full block.
    for (long at = 0; ok && at < total; at += perBlock) {
      long n = std::min<long>(perBlock, total - at);
      if (!recReadPhysical(child, block, at, n)) {
        ok = 0;
        break;
      }
      for (long i = 0; i < n; ++i) {
        char* record = child->recPtr(block, i);
        if (recflagHas(record, RECFLAG_DELETED)) {
          ++skipped;
          continue;
        }
        cBuffer key;
        // An unfilled link needs no parent; the record stays as it is.
        if (relLinkKeyOf(key, child, record, linkFields) == 0) continue;
        int found = -1;
        // Finding no parent is an expected answer here, so the search must not leave a message.
        qoErrorStop();
        bool hasParent = fiFindLink(parentIndex, key, &found, nullptr, nullptr, nullptr) != 0;
        if (!hasParent) {
          if (childKeyIndex) fiRemoveKey(childKeyIndex, child, record, at + i);
          for (int k = 0; k < links.linkCount; ++k)
            tableRelations().removeLink(links.links[k], child, record, at + i, links.parents[k]);
        }
        qoErrorStart();
        if (hasParent) continue;
        recflagAdd(record, RECFLAG_DELETED);
        if (!child->records().recWriteP(record, at + i, 1, RECFLAG_DELETED)) {
          ok = 0;
          break;
        }
        ++orphans;
      }
    }
    // A failure part way leaves the child as it was: an entry taken out
    // goes no further than its record's mark.
    if (ok && !tableBatchChangedDeleted(child, orphans)) ok = 0;
    if (!ok) {
      batch.abandon();
      orphans = 0;
    } else if (!batch.commit()) {
      ok = 0;
    }
    if (childKeyIndex) fiClose(childKeyIndex);
  }
  fiClose(parentIndex);
  if (marked) *marked = orphans;
  if (count) *count = total - skipped - orphans - deletedBefore;
  // Children refer to this table by its primary key, so without one there is nobody to warn.
  if (ok && orphans > 0 && child->fldPrimeCount() > 0) ok = relMarkChildrenForCheck(child);
  return ok;
}

int relCheckOnOpen(cTable* table) {
  cParentList parents;
  if (!parents.load(table->path())) return 0;
  bool anyMarked = false;
  for (int i = 0; i < parents.count(); ++i) anyMarked = anyMarked || parents.item(i)->checkMark;
  if (!anyMarked) return 1;
  // Marking records of a table others read is left to its single user.
  qoErrorStop();
  bool alone = table->isSingleUser() != 0;
  qoErrorStart();
  if (!alone || table->isReadOnly()) return 1;
  cWholeFileLock lock(table);
  // Failing to get the lock is no error: the marks stay in the dictionary and the check waits for
  // a later open.
  if (!lock.ok()) return 1;
  bool cleared = false;
  for (int i = 0; i < parents.count(); ++i) {
    cParentItem* item = parents.item(i);
    if (!item->checkMark) continue;
    cArrayInt fields;
    if (!relForeignFields(table, i, fields)) return 0;
    cTable parent;
    int ok = parent.open(cString(table->dir()) + item->name);
    long count = 0, marked = 0;
    if (ok) ok = relCheckLinks(&parent, table, fields, &count, &marked);
    parent.close();
    if (!ok) return 0;
    // Cleared in memory only until the save at the end. If a second marked link fails, the
    // function has returned before saving, so the first keeps its stored mark too and is checked
    // again; records already marked deleted are skipped then.
    item->checkMark = 0;
    cleared = true;
  }
  return !cleared || parents.save(table->path());
}

extern "C" int dbSetRelation(cTable* child, cSetRelation* request, long* count, long* marked) {
  if (count) *count = 0;
  if (marked) *marked = 0;
  if (!checkTableHandle(child) || !request || refuseReadOnly(child)) return 0;
  if (!child->isSingleUser()) return 0;
  cString parentPath = parentPathOf(child, request->parent);
  if (refuseParentInUse(parentPath)) return 0;
  cWholeFileLock lock(child);
  if (!lock.ok()) return 0;
  cWaitCursor wait;

  cTable parent;
  if (!parent.open(parentPath, 0x0001)) return 0;
  cArrayInt keys;
  if (!checkPairing(child, request->fields, &parent, keys)) return 0;
  // Opened only to prove that the parent's primary index can be read, while a refusal still
  // changes nothing.
  HFILE parentIndex = fiOpenRead(parentPath, 0, INDEX_PRIMARY);
  if (!parentIndex) return qoErrorSetMsg(kMsgCannotOpenIndexFile);
  fiClose(parentIndex);
  cParentList parents;
  if (!parents.load(child->path())) return 0;
  if (parents.count() >= kMaxParents) return qoErrorSetMsg(kMsgTooManyParents);
  const char* parentName = relFileNameOf(parentPath);
  for (int i = 0; i < parents.count(); ++i)
    if (strCompareNoCase(parents.item(i)->name, parentName) == 0) return qoErrorSetMsg(kMsgParentNameTaken);
  // The tests above write nothing, so the backup holds the child as it was before the link.
  if (!child->backup(BACKUP_RELATION, 1)) return 0;

  // From here on the link is recorded; a failure leaves it without its
  // index, which the next open demands to be rebuilt.
  auto* item = new cParentItem;
  item->name = parentName;
  item->name.toUpper();
  item->indexNo = freeIndexNumber(parents);
  for (int k = 0; k < request->fields.count(); ++k) {
    cString name;
    child->fldName(request->fields[k], name);
    item->linkFields.append(name);
  }
  // Copied before append takes the item over, since the index is built much later.
  int indexNo = item->indexNo;
  parents.append(item);
  if (!parents.save(child->path())) return 0;
  cChildList children;
  if (!children.load(parentPath)) return 0;
  // Removing first leaves the child listed once, even if an earlier attempt had already entered
  // it.
  children.removeName(relFileNameOf(child->path()));
  if (!children.append(relFileNameOf(child->path())) || !children.save(parentPath)) return 0;
  if (!flagLinkFields(child, request->fields, true)) return 0;
  if (!tableRelations().reload(child)) return 0;
  // The index has to exist before relCheckLinks runs, which opens the child's link indexes to take
  // out the entries of orphaned records.
  if (!fiBuildIndex(child, request->fields, INDEX_FOREIGN, indexNo)) return 0;
  return relCheckLinks(&parent, child, request->fields, count, marked);
}

extern "C" int dbReleaseRelation(cTable* child, const cFileName* parent) {
  if (!checkTableHandle(child) || !parent || refuseReadOnly(child)) return 0;
  if (!child->isSingleUser()) return 0;
  // The child may hold this very parent open in one of its slots, which would count as use in the
  // test below.
  closeParentTables(child);
  cString parentPath = parentPathOf(child, *parent);
  if (refuseParentInUse(parentPath)) return 0;
  cWholeFileLock lock(child);
  if (!lock.ok()) return 0;
  cWaitCursor wait;

  cParentList parents;
  if (!parents.load(child->path())) return 0;
  int found = -1;
  for (int i = parents.count() - 1; i >= 0 && found < 0; --i)
    if (strCompareNoCase(parents.item(i)->name, relFileNameOf(parentPath)) == 0) found = i;
  if (found < 0) {
    qoErrorSetMsg(kMsgParentNotInLinks);
    qoErrorSetFile(parentPath);
    return 0;
  }
  // Kept now, because the item is gone by the time its file is deleted.
  int indexNo = parents.item(found)->indexNo;
  cArrayInt fields, unflag;
  // The result is not tested: a link whose fields can no longer be resolved must still be
  // releasable.
  qoErrorStop();
  relForeignFields(child, found, fields);
  qoErrorStart();
  // A field also named by another link keeps its flag: with fields 3 and 5 here and 5 in another
  // link, only 3 is unflagged. This has to precede the removal, since found is a position in the
  // unshortened list.
  for (int k = 0; k < fields.count(); ++k)
    if (!linkedElsewhere(child, parents, fields[k], found)) unflag.append(fields[k]);
  parents.remove(found);
  if (!parents.save(child->path())) return 0;
  if (!flagLinkFields(child, unflag, false)) return 0;
  if (!tableRelations().reload(child)) return 0;
  if (!relRemoveChild(parentPath, relFileNameOf(child->path()))) return 0;
  // The file goes last, once neither dictionary mentions the link; an earlier failure leaves it in
  // place.
  if (indexNo >= 0) {
    fiCloseTableFiles(child->path());
    _DeleteFile(fiFileName(child->path(), indexNo, INDEX_FOREIGN));
  }
  return 1;
}
