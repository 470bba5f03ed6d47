// cView: writing the record being edited back, once for every kind of
// view (forms, grids, reports). The view says what it may do (its rights,
// its empty new record, how it reads the record again); the order of the
// lock, the parent's vetoes, the table call, the flags and the
// notifications is kept here.
// Exercised by tests/shell/view_test.cpp.
#include <cstring>
#include <vector>

#include "core/error_state.h"
#include "core/notification.h"
#include "shell/view.h"
#include "storage/records/paste_counters.h"
#include "storage/records/table_records.h"
#include "storage/tables/table.h"
#include "storage/tables/table_format.h"

bool recordFieldsDiffer(const char* a, const char* b, size_t recordSize) {
  if (recordSize <= static_cast<size_t>(TABLE_FIRST_FIELD_OFFSET)) return false;
  return std::memcmp(a + TABLE_FIRST_FIELD_OFFSET, b + TABLE_FIRST_FIELD_OFFSET,
                     recordSize - TABLE_FIRST_FIELD_OFFSET) != 0;
}

int cView::makeNewRecord(char* buffer) { return table->records().recNew(buffer); }

int cView::differsFromNew(const char* buffer) {
  if (!table) return 0;
  const size_t size = static_cast<size_t>(table->recSize());
  std::vector<char> fresh(size + 1, 0);
  makeNewRecord(fresh.data());
  return recordFieldsDiffer(buffer, fresh.data(), size);
}

LRESULT cView::notifyRecord(WORD code, int32_t value) {
  cNoti noti;
  noti.value = value;
  return noti.send(hwnd, code);
}

int cView::discardChanges() {
  setRecStatus(REC_IDLE);
  readCurRecord();
  return 1;
}

int cView::writeCurRecord(uint32_t* changeFlags) {
  if (changeFlags) *changeFlags = 0;
  if (!table) return 1;
  const long current = table->curRno();
  if (current < 0 || status != REC_WRITING) return 1;
  if (!record.flagHas(RECFLAG_CHANGED)) {
    setRecStatus(REC_IDLE);
    return 1;
  }
  // The records of the table, whatever the view counts as its entries (a
  // print preview counts pages).
  const long records = cView::entries();
  const bool append = current >= records;
  if (!append) {
    if (!updatable() || notifyRecord(NOTI_BEFOREUPDATE, static_cast<int32_t>(current))) return discardChanges();
  } else {
    if (!differsFromNew(record) || !appendable()) return discardChanges();
    if (notifyRecord(NOTI_BEFOREAPPEND, static_cast<int32_t>(current))) {
      std::memset(static_cast<char*>(record), 0, static_cast<size_t>(table->recSize()));
      return discardChanges();
    }
  }
  // The table clears the marks that only a buffer carries (changed among
  // them) in the buffer it writes: a refused write must leave the buffer
  // as the user made it, or leaving the record again would find nothing
  // changed and the edit would be lost without a word.
  const size_t size = static_cast<size_t>(table->recSize());
  std::vector<char> asEdited(static_cast<const char*>(record), static_cast<const char*>(record) + size);
  int written = 0;
  if (!append) {
    record.flagAdd(RECFLAG_LOCKED);
    written = table->records().recUpdate(record, current, changeFlags);
    record.flagRemove(RECFLAG_LOCKED);
  } else {
    // The append takes the record lock's place; the status goes back to
    // editing when the table refuses.
    setRecStatus(REC_IDLE);
    cPasteFromFile counters;
    written = table->records().recAppend(record, 1, 1, &counters, changeFlags);
    if (!written) status = REC_WRITING;
  }
  if (!written) {
    std::memcpy(static_cast<char*>(record), asEdited.data(), size);
    qoErrorShow(hwnd);
    return 0;
  }
  setRecStatus(REC_IDLE);
  readCurRecord();
  if (append) {
    notifyRecord(NOTI_APPENDED, static_cast<int32_t>(current));
    notifyRecord(NOTI_ENTRIES, static_cast<int32_t>(cView::entries()));
  } else {
    notifyRecord(NOTI_UPDATED, static_cast<int32_t>(current));
  }
  return written;
}
