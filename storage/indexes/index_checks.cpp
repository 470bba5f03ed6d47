// The checks an open runs on a table's index files: each index must be
// there and describe the key it is kept for.
// Exercised by tests/storage/indexes/table_indexes_test.cpp.
#include <cstring>
#include <functional>
#include <vector>

#include "core/error_state.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "core/value_arrays.h"
#include "platform/system/disk_full_reports.h"
#include "platform/system/last_error.h"
#include "services/message_boxes.h"
#include "storage/files/positioned_io.h"
#include "storage/indexes/index_node.h"
#include "storage/indexes/index_node_check.h"
#include "storage/indexes/index_table_file.h"
#include "storage/indexes/primary_key.h"
#include "storage/indexes/table_index_ops.h"
#include "storage/indexes/table_indexes.h"
#include "storage/tables/field.h"
#include "storage/tables/relations.h"
#include "storage/tables/stored_records.h"
#include "storage/tables/table.h"

namespace {

int damaged(cTable* table) {
  qoErrorSetMsg(kMsgBadIndexFile);
  qoErrorSetFile(table->path());
  return 0;
}

// What a check reads of an index: the heads of its nodes (an open: the
// root and one entry per leaf), or every entry with its record (the
// diagnosis).
enum class Depth { heads, entries };

// What an index holds for a table: the key fields (in key order) of every
// record, or of those not marked deleted (links), or of those not marked
// deleted whose key fields are all set (the primary key).
struct Holding {
  int kind;
  const cArrayInt& fields;
};

bool recordBelongs(cTable* table, const Holding& what, const char* record) {
  if (what.kind == INDEX_FIELD) return true;
  if (recflagHas(record, RECFLAG_DELETED)) return false;
  return what.kind != INDEX_PRIMARY || !table->key().keyIsNull(record);
}

// Every entry names a record that belongs in the index and holds the key
// fields' bytes as they stand in it, and the index has as many entries as
// the table has such records (the walk has seen each record named once).
bool entriesMatchRecords(cTable* table, const Holding& what, HFILE file, const FIHEADER& h) {
  long records = table->rereadEntries();
  cIndexNodeWalk walk(file, h, records);
  std::vector<char> record(static_cast<size_t>(table->recSize()));
  std::vector<unsigned char> key(h.keyLength);
  auto matches = [&](const cIndexNode& leaf) {
    for (int i = 0; i < leaf.count(); ++i) {
      if (!recReadPhysical(table, record.data(), leaf.recordNumber(i), 1) ||
          !recordBelongs(table, what, record.data()))
        return false;
      size_t at = 0;
      for (int k = 0; k < what.fields.count(); ++k) {
        const cFld* f = table->getFld(what.fields[k]);
        if (!f || at + f->size > key.size()) return false;
        std::memcpy(key.data() + at, record.data() + f->offset, static_cast<size_t>(f->size));
        at += f->size;
      }
      if (at != key.size() || std::memcmp(key.data(), leaf.key(i), key.size()) != 0) return false;
    }
    return true;
  };
  bool matched = true;
  if (!walk.walk(false, [&](const cIndexNode& leaf) { return matched = matches(leaf); }) || !matched) return false;
  long belonging = 0;
  for (long p = 0; p < records; ++p) {
    if (!recReadPhysical(table, record.data(), p, 1)) return false;
    if (recordBelongs(table, what, record.data())) ++belonging;
  }
  return belonging == h.entries;
}

bool nodesSound(cTable* table, const Holding& what, Depth depth, HFILE file, const FIHEADER& h) {
  if (depth == Depth::entries) return entriesMatchRecords(table, what, file, h);
  return cIndexNodeWalk(file, h, table->rereadEntries()).checkHeads();
}

// Reads the header of an index through a read-only open (as it stands, a
// count left unsettled too: the check finds it out) and checks its nodes
// against it; `check`, when given, runs while the file is still open, so
// that no other user's change of the index is half done. False
// when the file cannot be opened (its message kept and `opened` false),
// or the header, the nodes or `check` disagree.
bool checkIndexFile(cTable* table, const Holding& what, int number, Depth depth, FIHEADER& header, bool& opened,
                    const std::function<bool(HFILE, const FIHEADER&)>& check = nullptr) {
  HFILE file = fiOpenToCheck(table->path(), number, what.kind);
  opened = file != nullptr;
  if (!file) return false;
  qoErrorStop();
  bool ok = fiReadHeader(file, header) && nodesSound(table, what, depth, file, header) &&
            (!check || check(file, header));
  qoErrorStart();
  fiClose(file);
  return ok;
}

// Whether the header's key fields are exactly these fields of the table,
// with their stored widths and types, and make up the key length.
bool describesKey(cTable* table, const FIHEADER& h, const cArrayInt& fields) {
  if (h.keyFields != fields.count() || h.keyFields < 1 || h.keyFields > FI_MAX_KEY_FIELDS) return false;
  int total = 0;
  for (int i = 0; i < h.keyFields; ++i) {
    const cFld* f = table->getFld(fields[i]);
    if (!f || h.fieldNumbers[i] != fields[i] || h.fieldWidths[i] != f->size || h.fieldTypes[i] != f->type)
      return false;
    total += h.fieldWidths[i];
  }
  return total == h.keyLength;
}

// The key and link indexes hold at most one entry per record: more are
// entries of records that a change cut short never wrote (or entries it
// never took back). The deleted count is not trusted for a closer bound:
// a file whose count is off would never open again.
std::function<bool(HFILE, const FIHEADER&)> holdsNoMoreThanTheRecords(cTable* table) {
  return [table](HFILE, const FIHEADER& h) { return h.entries <= table->rereadEntries(); };
}

// Whether the key of the table's last record, when it has one (the record
// is not deleted and no key field is empty), is in the primary-key index
// with that record's number. A single append makes its key entry durable
// with the same flush of the disk as the record, so a power cut during
// that flush may leave the record without its entry: the last record is
// the one it can be.
bool lastRecordHasItsKey(cTable* table, HFILE index) {
  long records = table->rereadEntries();
  if (records < 1) return true;
  std::vector<char> record(static_cast<size_t>(table->recSize()));
  if (!recReadPhysical(table, record.data(), records - 1, 1)) return false;
  if (recflagHas(record.data(), RECFLAG_DELETED) || table->key().keyIsNull(record.data())) return true;
  long found = -1;
  return fiFindKey(index, table, record.data(), &found) && found == records - 1;
}

}  // namespace

namespace {

int checkKeyIndex(cTable* table, Depth depth) {
  cArrayInt key;
  for (int i = 0; i < table->fldCount(); ++i)
    if (table->fldFlag(i) & FLD_PRIMARY) key.append(i);
  if (key.count() == 0) return 1;
  FIHEADER h;
  bool opened;
  auto check = [table, bounded = holdsNoMoreThanTheRecords(table)](HFILE file, const FIHEADER& header) {
    return bounded(file, header) && lastRecordHasItsKey(table, file);
  };
  if (!checkIndexFile(table, {INDEX_PRIMARY, key}, 0, depth, h, opened, check) || !describesKey(table, h, key))
    return damaged(table);
  return 1;
}

int checkLinkIndex(cTable* table, const cArrayInt& linkFields, int number, Depth depth) {
  FIHEADER h;
  bool opened;
  if (!checkIndexFile(table, {INDEX_FOREIGN, linkFields}, number, depth, h, opened,
                      holdsNoMoreThanTheRecords(table))) {
    // A link index that does not open keeps the message of its open.
    if (!opened) {
      qoErrorSetFile(table->path());
      return 0;
    }
    return damaged(table);
  }
  return describesKey(table, h, linkFields) ? 1 : damaged(table);
}

int checkLinkIndexes(cTable* table, Depth depth) {
  for (int link = 0;; ++link) {
    cArrayInt fields;
    int number = 0;
    int found = relations().parentLinkKey(table, link, fields, number);
    if (found < 0) return 1;
    if (found == 0) {
      qoErrorSetFile(table->path());
      return 0;
    }
    if (!checkLinkIndex(table, fields, number, depth)) return 0;
  }
}

int checkFieldIndexes(cTable* table, Depth depth) {
  for (int i = 0; i < table->fldCount(); ++i) {
    if (!(table->fldFlag(i) & FLD_INDEX)) continue;
    const cFld* f = table->getFld(i);
    FIHEADER h;
    bool opened;
    // The record count is read while the index is held: an append keeps
    // every index it changes open until it has counted its records in the
    // table file, so the two counts are seen either both before it or
    // both after it.
    auto matches = [&](HFILE, const FIHEADER& header) {
      return header.entries == table->rereadEntries() && header.keyLength == f->size && header.fieldTypes[0] == f->type;
    };
    cArrayInt field;
    field.append(i);
    if (checkIndexFile(table, {INDEX_FIELD, field}, i, depth, h, opened, matches)) continue;
    if (opened) return damaged(table);
    qoErrorSetMsg(kMsgCanNotOpenAnIndexFileOfThisTable);
    qoErrorSetFile(table->path());
    return 0;
  }
  return 1;
}

}  // namespace

int fiCheckKeyIndex(cTable* table) { return checkKeyIndex(table, Depth::heads); }

int fiCheckLinkIndex(cTable* table, const cArrayInt& linkFields, int number) {
  return checkLinkIndex(table, linkFields, number, Depth::heads);
}

int fiCheckLinkIndexes(cTable* table) { return checkLinkIndexes(table, Depth::heads); }

int fiCheckFieldIndexes(cTable* table) { return checkFieldIndexes(table, Depth::heads); }

int fiCheckIndexEntries(cTable* table) {
  return checkKeyIndex(table, Depth::entries) && checkLinkIndexes(table, Depth::entries) &&
         checkFieldIndexes(table, Depth::entries);
}

namespace {

// The kinds of index whose check fails, by the rebuild flags; the checks
// of an open by its mode: the key unless 0x0020, the links unless 0x0040,
// the fields unless 0x0080. The message of the last failing check stays.
int failingKinds(cTable* table, uint16_t mode, Depth depth) {
  int kinds = 0;
  if (!(mode & 0x0020) && !checkKeyIndex(table, depth)) kinds |= FI_REBUILD_PRIMARY;
  if (!(mode & 0x0040) && !checkLinkIndexes(table, depth)) kinds |= FI_REBUILD_LINKS;
  if (!(mode & 0x0080) && !checkFieldIndexes(table, depth)) kinds |= FI_REBUILD_FIELDS;
  return kinds;
}

}  // namespace

// An index left behind by a change cut short (a crash, a full disk) fails
// its check; the table file itself holds everything the index is made of.
// When the table can be had alone, the failing kinds are built anew (each
// file written new and renamed into place) and the user is told; with
// other users the open fails, as an index in use must not be replaced.
int fiCheckIndexesOnOpen(cTable* table, uint16_t mode, bool everyEntry) {
  int kinds = failingKinds(table, mode, everyEntry ? Depth::entries : Depth::heads);
  if (!kinds) return 1;
  if (table->isReadOnly()) return 0;
  // The check's message is no failure of the rebuild: a write failure the
  // rebuild shows must not show it.
  qoErrorClear();
  qoErrorStop();
  bool alone = table->isSingleUser() != 0;
  uint64_t diskFullBefore = qoplat::diskFullReports();
  bool rebuilt = alone && dbRebuildIndexFiles(table, kinds);
  bool roomLacked = !rebuilt && qoplat::diskFullReports() != diskFullBefore;
  qoErrorStart();
  // Checked again, the indexes give the open its message when they still
  // fail (not rebuilt, or not buildable), but for a disk too full to build
  // them on: the index is not what is wrong then.
  qoErrorClear();
  if (failingKinds(table, mode, Depth::heads)) {
    if (roomLacked) {
      SetLastError(ERROR_DISK_FULL);
      qoErrorSetSystem(kMsgCannotWriteFile);
      qoErrorSetFile(table->path());
    }
    return 0;
  }
  cString text(table->path());
  text << "\n" << kMsgIndexRebuilt;
  MbOK(nullptr, text);
  return 1;
}
