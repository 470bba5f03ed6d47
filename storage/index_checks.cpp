// The checks an open runs on a table's index files: each index must be
// there and describe the key it is kept for.
#include <functional>
#include <vector>

#include "core/error_state.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "core/value_arrays.h"
#include "services/message_boxes.h"
#include "storage/index_node.h"
#include "storage/index_table_file.h"
#include "storage/positioned_io.h"
#include "storage/record.h"
#include "storage/field.h"
#include "storage/table.h"
#include "storage/table_index_ops.h"
#include "storage/table_indexes.h"
#include "storage/relations.h"

namespace {

int damaged(cTable* table) {
  qoErrorSetMsg(kMsgBadIndexFile);
  qoErrorSetFile(table->path());
  return 0;
}

// Whether the leaves that the root names hold, together, as many entries
// as the header counts: a change cut short between its node writes and
// its header write leaves them apart.
bool nodesHoldTheCount(HFILE file, const FIHEADER& h) {
  cIndexNode root(h);
  if (!root.ok() || !root.read(file, 0)) return false;
  int64_t total = 0;
  for (int i = 0; i < root.count(); ++i) {
    unsigned char count[2];
    if (root.child(i) < 1 || root.child(i) >= h.nextNode) return false;
    if (!qoio::readAt(file, FI_HEADER_SIZE + static_cast<int64_t>(root.child(i)) * h.nodeSize, count, 2))
      return false;
    int n = qole::getI16(count);
    if (n < 1 || n > h.maxEntries) return false;
    total += n;
  }
  return total == h.entries;
}

// Reads the header of an index through a read-only open and checks its
// nodes against it; `check`, when given, runs while the file is still
// open, so that no other user's change of the index is half done. False
// when the file cannot be opened (its message kept and `opened` false),
// or the header, the nodes or `check` disagree.
bool checkIndexFile(cTable* table, int number, int kind, FIHEADER& header, bool& opened,
                    const std::function<bool(HFILE, const FIHEADER&)>& check = nullptr) {
  HFILE file = fiOpenRead(table->path(), number, kind);
  opened = file != nullptr;
  if (!file) return false;
  qoErrorStop();
  bool ok = fiReadHeader(file, header) && nodesHoldTheCount(file, header) && (!check || check(file, header));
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
  if (recflagHas(record.data(), RECFLAG_DELETED) || table->keyIsNull(record.data())) return true;
  long found = -1;
  return fiFindKey(index, table, record.data(), &found) && found == records - 1;
}

}  // namespace

int fiCheckKeyIndex(cTable* table) {
  cArrayInt key;
  for (int i = 0; i < table->fldCount(); ++i)
    if (table->fldFlag(i) & FLD_PRIMARY) key.append(i);
  if (key.count() == 0) return 1;
  FIHEADER h;
  bool opened;
  auto check = [table, bounded = holdsNoMoreThanTheRecords(table)](HFILE file, const FIHEADER& header) {
    return bounded(file, header) && lastRecordHasItsKey(table, file);
  };
  if (!checkIndexFile(table, 0, INDEX_PRIMARY, h, opened, check) || !describesKey(table, h, key))
    return damaged(table);
  return 1;
}

int fiCheckLinkIndex(cTable* table, const cArrayInt& linkFields, int number) {
  FIHEADER h;
  bool opened;
  if (!checkIndexFile(table, number, INDEX_FOREIGN, h, opened, holdsNoMoreThanTheRecords(table))) {
    // A link index that does not open keeps the message of its open.
    if (!opened) {
      qoErrorSetFile(table->path());
      return 0;
    }
    return damaged(table);
  }
  return describesKey(table, h, linkFields) ? 1 : damaged(table);
}

int fiCheckLinkIndexes(cTable* table) {
  for (int link = 0;; ++link) {
    cArrayInt fields;
    int number = 0;
    int found = relations().parentLinkKey(table, link, fields, number);
    if (found < 0) return 1;
    if (found == 0) {
      qoErrorSetFile(table->path());
      return 0;
    }
    if (!fiCheckLinkIndex(table, fields, number)) return 0;
  }
}

int fiCheckFieldIndexes(cTable* table) {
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
    if (checkIndexFile(table, i, INDEX_FIELD, h, opened, matches)) continue;
    if (opened) return damaged(table);
    qoErrorSetMsg("Can not open an index file of this table.");
    qoErrorSetFile(table->path());
    return 0;
  }
  return 1;
}

namespace {

// The kinds of index whose check fails, by the rebuild flags; the checks
// of an open by its mode: the key unless 0x0020, the links unless 0x0040,
// the fields unless 0x0080. The message of the last failing check stays.
int failingKinds(cTable* table, uint16_t mode) {
  int kinds = 0;
  if (!(mode & 0x0020) && !fiCheckKeyIndex(table)) kinds |= FI_REBUILD_PRIMARY;
  if (!(mode & 0x0040) && !fiCheckLinkIndexes(table)) kinds |= FI_REBUILD_LINKS;
  if (!(mode & 0x0080) && !fiCheckFieldIndexes(table)) kinds |= FI_REBUILD_FIELDS;
  return kinds;
}

}  // namespace

// An index left behind by a change cut short (a crash, a full disk) fails
// its check; the table file itself holds everything the index is made of.
// When the table can be had alone, the failing kinds are built anew (each
// file written new and renamed into place) and the user is told; with
// other users the open fails, as an index in use must not be replaced.
int fiCheckIndexesOnOpen(cTable* table, uint16_t mode) {
  int kinds = failingKinds(table, mode);
  if (!kinds) return 1;
  if (table->isReadOnly()) return 0;
  qoErrorStop();
  bool alone = table->isSingleUser() != 0;
  if (alone) dbRebuildIndexFiles(table, kinds);
  qoErrorStart();
  // Checked again, the indexes give the open its message when they still
  // fail (not rebuilt, or not buildable).
  qoErrorClear();
  if (failingKinds(table, mode)) return 0;
  cString text(table->path());
  text << "\n" << kMsgIndexRebuilt;
  MbOK(nullptr, text);
  return 1;
}
