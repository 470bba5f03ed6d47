// Compaction of a table's blob store: the live values are copied into a new
// store, which takes the old one's name; the records then get the new
// offsets. Runs under the whole-file lock and only while nobody else has
// the table open.
#include <vector>

#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/little_endian.h"
#include "core/temp_file.h"
#include "core/value_type.h"
#include "services/progress.h"
#include "storage/blob_values.h"
#include "storage/block_store.h"
#include "storage/record.h"
#include "storage/table.h"
#include "storage/table_name.h"

namespace {

struct OffsetChange {
  long physical;
  int fieldOffset;
  int32_t before;
  int32_t after;
};

// Copies every live value into the new store and lists the offsets the
// records are to get. False when a record cannot be read or the user
// cancelled.
bool copyLiveValues(cTable& table, HFILE oldStore, HFILE newStore, std::vector<OffsetChange>& changes) {
  std::vector<int> blobFields;
  for (int i = 0; i < table.fldCount(); ++i) {
    const cFld* f = table.getFld(i);
    if ((f->type == TYPE_TEXT || f->type == TYPE_IMAGE) && f->offset + 4 <= table.recSize())
      blobFields.push_back(f->offset);
  }
  long total = table.rereadEntries();
  std::vector<char> record(static_cast<size_t>(table.recSize()));
  HWND progress = initProgress("Optimize ED file");
  bool ok = true;
  for (long p = 0; ok && p < total; ++p) {
    ok = recReadPhysical(&table, record.data(), p, 1) != 0;
    for (size_t k = 0; ok && k < blobFields.size(); ++k) {
      int32_t before = qole::getI32(reinterpret_cast<unsigned char*>(record.data() + blobFields[k]));
      if (!before) continue;
      int32_t after = 0;
      qoErrorStop();
      int32_t length = BdGetDataSize(oldStore, before);
      qoErrorStart();
      if (length > 0) {
        std::vector<char> bytes(static_cast<size_t>(length));
        uint16_t kind = 0;
        qoErrorStop();
        bool read = BdGetData(oldStore, before, &kind, bytes.data()) != 0;
        qoErrorStart();
        if (read) {
          after = BdNewData(newStore, kind, bytes.data(), length);
          // A value that cannot be written stops the run: nothing is lost.
          if (!after) ok = false;
        }
      }
      changes.push_back({p, blobFields[k], before, after});
    }
    paintProgress(progress, total, p + 1);
  }
  termProgress(progress);
  return ok;
}

bool writeOffsets(cTable& table, const std::vector<OffsetChange>& changes, bool after, size_t* done) {
  table.noteChange();
  for (size_t i = 0; i < changes.size(); ++i) {
    const OffsetChange& c = changes[i];
    if (!blobWriteOffset(table.fileHandle(), table.headerCopy().dataStart, table.recSize(), c.physical,
                         c.fieldOffset, after ? c.after : c.before))
      return false;
    if (done) *done = i + 1;
  }
  return true;
}

}  // namespace

int cTableName::optimizeBlob() const {
  cTable table;
  if (!table.open(*this, 251)) return 0;
  cFileName store = table.blobFileName();
  if (!qoIsFile(store)) return 1;
  if (!table.lockAll()) return 0;
  if (!table.isSingleUser()) {
    table.unlockAll();
    return 0;
  }
  if (!table.fldBlobCount()) {
    int killed = table.blobKill();
    table.unlockAll();
    return killed;
  }
  char newName[QO_MAX_PATH];
  HFILE reserved = qoCreateTempFile(newName, table.dir(), "ED");
  if (reserved) {
    qoCloseFile(reserved);
    qoDeleteFile(newName);
  }
  HFILE newStore = reserved ? BdOpen(newName, 1, 1) : nullptr;
  HFILE oldStore = newStore ? BdOpen(store, 0, 0) : nullptr;
  std::vector<OffsetChange> changes;
  bool ok = oldStore && copyLiveValues(table, oldStore, newStore, changes);
  if (newStore) {
    FlushFileBuffers(newStore);
    BdClose(newStore);
  }
  if (oldStore) BdClose(oldStore);
  // The old store steps aside under a name of its own until every record
  // points into the new one; a failure puts everything back.
  char oldName[QO_MAX_PATH];
  HFILE aside = ok ? qoCreateTempFile(oldName, table.dir(), "ED") : nullptr;
  if (aside) {
    qoCloseFile(aside);
    qoDeleteFile(oldName);
  }
  ok = aside && qoRenameFile(store, oldName);
  bool moved = ok;
  if (ok) ok = qoRenameFile(newName, store);
  size_t written = 0;
  if (ok) ok = writeOffsets(table, changes, true, &written);
  if (ok) {
    FlushFileBuffers(table.fileHandle());
    qoDeleteFile(oldName);
  } else {
    qoErrorStop();
    std::vector<OffsetChange> undo(changes.begin(), changes.begin() + static_cast<long>(written));
    writeOffsets(table, undo, false, nullptr);
    if (moved) {
      if (qoIsFile(store)) qoRenameFile(store, newName);
      qoRenameFile(oldName, store);
    }
    qoErrorStart();
  }
  if (qoIsFile(newName)) qoDeleteFile(newName);
  table.unlockAll();
  return ok;
}
