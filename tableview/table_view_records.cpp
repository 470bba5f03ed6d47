// The grid's current record: a value set into it takes the record's lock,
// and committing parses the cell being edited, writes the record back
// through the base view (an existing record rewritten, the new row
// appended) and repaints what the write changed.
// Exercised by tests/tableview/table_view_test.cpp.
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/notification.h"
#include "platform/window/paint.h"
#include "platform/window/window.h"
#include "storage/records/paste_counters.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"
#include "tableview/table_view.h"

int cTableView::setFldValue(int field, const void* value) {
  if (!setRecStatus(REC_WRITING)) return 1;
  int changed = 0;
  if (!table->values().fldSetValue(table->curRno(), record, field, value, &changed)) {
    qoErrorShow(hwnd);
    return 0;
  }
  painter.invalidateCurrentRow();
  painter.move_block();
  return 1;
}

int cTableView::saveCurRec() {
  long n = entries();
  if (!cellEdit.updateValue()) return 0;
  bool wasNewRow = table->curRno() >= n;
  beforeWrite.assign(static_cast<const char*>(record), static_cast<const char*>(record) + table->recSize());
  uint32_t outFlags = 0;
  int result = writeCurRecord(&outFlags);
  if (!result) return 0;
  // What the write changed is painted with the move that follows, once.
  if ((outFlags & RECRESULT_APPENDED) || wasNewRow) {
    moves.show_vscroll();
    painter.invalidateFromCurrentRow();
  } else if (outFlags & RECRESULT_WRITTEN) {
    // The row shows the record as edited: the cells the write changed
    // (a trigger's value, the stored form of what was typed) are painted
    // again, with the selector, not the whole row.
    painter.invalidateChangedCells(beforeWrite.data());
  }
  return result;
}
