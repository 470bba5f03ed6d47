// The grid's current record: a value set into it takes the record's lock,
// and committing writes it back (an existing record rewritten, the new row
// appended) with the notifications the form and the frame rely on. A
// missing right or a veto drops the changes without a message.
#include <cstring>
#include <vector>

#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/notification.h"
#include "platform/window/paint.h"
#include "platform/window/window.h"
#include "storage/records/paste_counters.h"
#include "storage/records/record_field_flags.h"
#include "storage/tables/table.h"
#include "tableview/table_view.h"

int cTableView::setFldValue(int field, const void* value) {
  if (!setRecStatus(REC_WRITING)) return 1;
  int changed = 0;
  if (!table->fldSetValue(table->curRno(), record, field, value, &changed)) {
    qoErrorShow(hwnd);
    return 0;
  }
  invalidateCurrentRow();
  move_block();
  return 1;
}

int cTableView::newRecChanged(const char* buffer) {
  // A fresh new row, made as readCurRecord makes one.
  std::vector<char> fresh(static_cast<size_t>(table->recSize()) + 1, 0);
  if (parentFormWnd) {
    auto* parent = reinterpret_cast<cTable*>(SendMessageA(parentFormWnd, DOC_TABLE, 0, 0));
    long parentRecord = static_cast<long>(SendMessageA(parentFormWnd, DOC_CURRNO, 0, 0));
    table->recNewEx(fresh.data(), parent, parentRecord);
  } else {
    table->recNew(fresh.data());
  }
  return std::memcmp(buffer + 5, fresh.data() + 5, static_cast<size_t>(table->recSize()) - 5) != 0;
}

int cTableView::dropChanges() {
  setRecStatus(REC_IDLE);
  readCurRecord();
  return 1;
}

int cTableView::writeCurRecord(uint32_t* outFlags) {
  *outFlags = 0;
  long current = table->curRno();
  if (current < 0 || status != REC_WRITING) return 1;
  if (!(static_cast<unsigned char>(record[0]) & RECFLAG_CHANGED)) {
    setRecStatus(REC_IDLE);
    return 1;
  }
  if (current < entries()) {
    if (!updatable() || notify(NOTI_BEFOREUPDATE, static_cast<int32_t>(current))) return dropChanges();
    record[0] = static_cast<char>(record[0] | RECFLAG_LOCKED);
    int written = table->recUpdate(record, current, outFlags);
    record[0] = static_cast<char>(record[0] & ~RECFLAG_LOCKED);
    if (!written) {
      qoErrorShow(hwnd);
      return 0;
    }
    setRecStatus(REC_IDLE);
    readCurRecord();
    notify(NOTI_UPDATED, static_cast<int32_t>(current));
    return written;
  }
  if (!newRecChanged(record) || !appendable() || notify(NOTI_BEFOREAPPEND, static_cast<int32_t>(current)))
    return dropChanges();
  setRecStatus(REC_IDLE);
  int appended = table->recAppend(record, 1, 1, nullptr, outFlags);
  if (!appended) {
    status = REC_WRITING;
    qoErrorShow(hwnd);
    return 0;
  }
  setRecStatus(REC_IDLE);
  readCurRecord();
  notify(NOTI_APPENDED, static_cast<int32_t>(current));
  notify(NOTI_ENTRIES, static_cast<int32_t>(entries()));
  return appended;
}

int cTableView::saveCurRec() {
  long n = entries();
  if (!updateValue()) return 0;
  bool wasNewRow = table->curRno() >= n;
  uint32_t outFlags = 0;
  int result = writeCurRecord(&outFlags);
  if (!result) return 0;
  if ((outFlags & RECRESULT_APPENDED) || wasNewRow) {
    show_vscroll();
    invalidateFromCurrentRow();
    UpdateWindow(hwnd);
  } else if (outFlags & RECRESULT_WRITTEN) {
    invalidateCurrentRow();
    UpdateWindow(hwnd);
  }
  return result;
}
