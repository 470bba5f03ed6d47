// cFR: reading the current record of a designed document's view, its
// rights to change it, and procedure runs over its records; the base view
// writes it back.
#include "forms/record_base.h"

#include <memory>

#include "core/error_state.h"
#include "core/file_name.h"
#include "core/notification.h"
#include "language/executor/run_procedures.h"
#include "language/executor/stored_run_table.h"
#include "storage/records/record.h"
#include "storage/records/table_records.h"
#include "storage/tables/table.h"

// Keeps a view's record buffer in step with its table's current row, and runs procedure text
// against that buffer or the whole table. The view flags and the noModify and noAppend fields both
// have to permit a change. A run over all records rereads the buffer afterwards, while a run on
// one record works in the buffer directly.
int cFR::canModify() const { return !(flags & VIEW_NO_MODIFY) && !noModify; }

int cFR::canAppend() const { return !(flags & VIEW_NO_APPEND) && !noAppend; }

// Rows count from 0, so with 5 records row 5 is the new-record row and asks for the right to
// append; rows 0 to 4 ask for the right to modify.
int cFR::canEditCurrent() const {
  if (status == REC_OCCUPIED) return 0;
  if (table && curRno() >= recordCount()) return canAppend();
  return canModify();
}

void cFR::readCurRecord() {
  if (!table) return;
  const long count = recordCount();
  const long current = curRno();
  const int read =
      count < 1 || current >= count ? table->records().recNew(record) : table->records().recRead(record, current);
  if (!read) qoErrorShow(hwnd);
  status = record.flagHas(RECFLAG_LOCKED) ? REC_OCCUPIED : REC_IDLE;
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
    // Without a table there is nothing to lock and the text still runs; a refused lock leaves done
    // at 0 and ends in the error branch.
    if (!table || table->lockAll()) {
      int32_t errorPosition = 0;
      done = procRunTextAll(text, &context, &errorPosition);
      if (table) table->unlockAll();
    }
    readCurRecord();
  } else if (setRecStatus(REC_WRITING)) {
    done = procRunTextOnRecord(text, &context, curRno(), record);
    // A changed record keeps the REC_WRITING status; only an untouched one, or a view without a
    // table, goes back to idle here.
    if (!table || !record.flagHas(RECFLAG_CHANGED)) setRecStatus(REC_IDLE);
  }
  if (!done) {
    qoErrorShow(hwnd);
    return 0;
  }
  if (context.flags & 1) {
    cNoti noti;
    noti.send(hwnd, NOTI_ENTRIES);
  }
  return 1;
}

cString cFR::docRelativePath(const cString& name) const {
  char folder[QO_MAX_PATH] = {};
  qoSplitPath(folder, filename(), QO_PATH_DRIVE_FOLDER);
  char full[QO_MAX_PATH] = {};
  qoMakeFullName(full, name, folder, nullptr);
  return cString(full);
}
