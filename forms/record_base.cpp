// cFR: reading and writing the current record of a designed document's
// view, with the parent's vetoes, and procedure runs over its records.
#include "forms/record_base.h"

#include <cstring>
#include <memory>

#include "core/error_state.h"
#include "core/file_name.h"
#include "core/notification.h"
#include "language/executor/run_procedures.h"
#include "language/executor/stored_run_table.h"
#include "storage/records/paste_counters.h"
#include "storage/records/record.h"
#include "storage/tables/table.h"

namespace {

// Bytes of a record before its fields: the flag byte and the physical
// record number.
constexpr int kRecordHead = 5;

}  // namespace

LRESULT cFR::notifyParent(uint16_t code) {
  cNoti noti;
  return noti.send(hwnd, code);
}

int cFR::canModify() const { return !(flags & VIEW_NO_MODIFY) && !noModify; }

int cFR::canAppend() const { return !(flags & VIEW_NO_APPEND) && !noAppend; }

int cFR::canEditCurrent() const {
  if (status == REC_OCCUPIED) return 0;
  if (table && curRno() >= recordCount()) return canAppend();
  return canModify();
}

int cFR::differsFromNew(const char* buffer) {
  if (!table) return 0;
  const int size = table->recSize();
  cRecord fresh(size);
  table->recNew(fresh);
  return std::memcmp(buffer + kRecordHead, static_cast<char*>(fresh) + kRecordHead, size - kRecordHead) != 0;
}

void cFR::readCurRecord() {
  if (!table) return;
  const long count = recordCount();
  const long current = curRno();
  const int read = count < 1 || current >= count ? table->recNew(record) : table->recRead(record, current);
  if (!read) qoErrorShow(hwnd);
  status = record.flagHas(RECFLAG_LOCKED) ? REC_OCCUPIED : REC_IDLE;
}

int cFR::discardChanges() {
  setRecStatus(REC_IDLE);
  readCurRecord();
  return 1;
}

int cFR::writeCurRecord(uint32_t* changeFlags) {
  if (!table) return 1;
  const long current = curRno();
  if (current < 0 || status != REC_WRITING) return 1;
  if (!record.flagHas(RECFLAG_CHANGED)) {
    setRecStatus(REC_IDLE);
    return 1;
  }
  if (changeFlags) *changeFlags = 0;
  // A refused write leaves the buffer as the user made it, its changed
  // mark included, so the next attempt writes it again.
  const unsigned char flagsBefore = record.flags();
  int written = 0;
  const bool append = current >= recordCount();
  if (!append) {
    if (!canModify() || notifyParent(NOTI_BEFOREUPDATE)) return discardChanges();
    record.flagAdd(RECFLAG_LOCKED);
    written = table->recUpdate(record, current, changeFlags);
    record.flagRemove(RECFLAG_LOCKED);
  } else {
    if (!differsFromNew(record) || !canAppend()) return discardChanges();
    if (notifyParent(NOTI_BEFOREAPPEND)) {
      std::memset(static_cast<char*>(record), 0, static_cast<size_t>(table->recSize()));
      return discardChanges();
    }
    // The append takes the record lock's place; the status goes back to
    // editing when the table refuses.
    setRecStatus(REC_IDLE);
    cPasteFromFile counters;
    written = table->recAppend(record, 1, 1, &counters, changeFlags);
    if (!written) status = REC_WRITING;
  }
  if (!written) {
    record.flagSet(flagsBefore);
    qoErrorShow(hwnd);
    return 0;
  }
  setRecStatus(REC_IDLE);
  readCurRecord();
  if (append) {
    notifyParent(NOTI_APPENDED);
    notifyParent(NOTI_ENTRIES);
  } else {
    notifyParent(NOTI_UPDATED);
  }
  return written;
}

int cFR::runProcText(int all, const char* text, cVarList* locals) {
  std::unique_ptr<cStoredRunTable> runTable;
  if (table) runTable = std::make_unique<cStoredRunTable>(*table);
  cRunContext context;
  context.view = this;
  context.table = runTable.get();
  context.locals = locals;
  int done = 0;
  if (all) {
    if (!table || table->lockAll()) {
      int32_t errorPosition = 0;
      done = procRunTextAll(text, &context, &errorPosition);
      if (table) table->unlockAll();
    }
    readCurRecord();
  } else if (setRecStatus(REC_WRITING)) {
    done = procRunTextOnRecord(text, &context, curRno(), record);
    if (!table || !record.flagHas(RECFLAG_CHANGED)) setRecStatus(REC_IDLE);
  }
  if (!done) {
    qoErrorShow(hwnd);
    return 0;
  }
  if (context.flags & 1) notifyParent(NOTI_ENTRIES);
  return 1;
}

cString cFR::docRelativePath(const cString& name) const {
  char folder[QO_MAX_PATH] = {};
  qoSplitPath(folder, filename(), QO_PATH_DRIVE_FOLDER);
  char full[QO_MAX_PATH] = {};
  qoMakeFullName(full, name, folder, nullptr);
  return cString(full);
}
