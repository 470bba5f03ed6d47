// The form's objects bound to the current record of its base table:
// preparing the objects once, showing a record, moving between records
// (the record being edited is written first), writing the record, showing
// values again after a script, undoing the record and running procedure
// text over the form's records.
#include <algorithm>

#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/event.h"
#include "core/messages.h"
#include "core/notification.h"
#include "core/value_type.h"
#include "forms/form_binding.h"
#include "forms/form_binding_items.h"
#include "forms/form_view.h"
#include "forms/user_item.h"
#include "language/variables/variables.h"
#include "platform/window/paint.h"
#include "services/message_boxes.h"
#include "services/wait_cursor.h"
#include "shell/doc_functions.h"
#include "storage/records/paste_counters.h"
#include "storage/records/table_records.h"
#include "storage/tables/table.h"

// Each step works on the shared view: the root's child items, the table with its current record
// number, and the record buffer. A move first goes through saveRecord, which commits the focused
// item and writes the buffer, then through showRecord, which sets the new number, rereads the
// buffer and refills the items. runProc wraps a script in the same way: save or commit, run, then
// reload the fields and copy changed variables to their items. A refused save returns 0 and stops
// the move or the script before it starts.
void cFormBinding::prepareItems() {
  for (int i = 0; i < view_.root->childCount(); ++i) {
    cUserItem* item = view_.root->child(i);
    item->index = i;
    item->orgSave();
    switch (item->type()) {
      case ITEM_LABEL: item->valueText = item->caption; break;
      case ITEM_CHILDTABLE:
      case ITEM_SUBTABLE:
      case ITEM_BASETABLE:
        item->valueText = item->source;
        item->viewText = item->source2().isBlank() ? cString(" ") : item->source2();
        break;
      default: break;
    }
  }
  view_.layoutReady = 1;
}

int cFormBinding::showRecord(long rno, int openEvent) {
  if (!view_.table) {
    if (openEvent) view_.actionRunner.fireEvent(view_.root, EVENT_OPEN);
    return 0;
  }
  long count = view_.recordCount();
  // The place one past the last record is the new-record row: with 10 records, 10 passes if the
  // view can append, 11 is refused.
  if (rno < 0 || rno > count || (rno == count && !view_.canAppend())) return 0;
  // readCurRecord takes no number, so the table must stand on the record before the buffer is
  // read.
  view_.table->setCurRno(rno);
  {
    cWaitCursor wait;
    view_.readCurRecord();
    for (int i = 0; i < view_.root->childCount(); ++i) {
      cUserItem* item = view_.root->child(i);
      if (item->type() == ITEM_CHILDTABLE) {
        showItemValue(item);
      } else if (item->type() == ITEM_FIELD) {
        if (item->window)
          refreshFieldItem(item);
        else
          loadPaintedField(item);
      }
    }
    // Events fire once the items hold the new record, so their handlers see its values; the open
    // event comes before the moved one.
    if (openEvent) view_.actionRunner.fireEvent(view_.root, EVENT_OPEN);
    view_.actionRunner.fireEvent(view_.root, EVENT_RECORDMOVED);
  }
  return 1;
}

void cFormBinding::refreshFieldItem(cUserItem* item) {
  if (!view_.table || item->type() != ITEM_FIELD) return;
  view_.loadItemValue(item, 1);
  if (view_.preview) view_.prepareWordItem(item);
  else showItemValue(item);
}

void cFormBinding::loadPaintedField(cUserItem* item) {
  view_.loadItemValue(item, 1);
  if (item->fieldNo >= 0 && view_.table->fldType(item->fieldNo) == TYPE_TEXT)
    view_.prepareWordItem(item);
  view_.surface.invalidateItem(item);
}

void cFormBinding::refreshAll() {
  if (!view_.table) return;
  for (int i = 0; i < view_.root->childCount(); ++i) {
    cUserItem* item = view_.root->child(i);
    switch (item->type()) {
      case ITEM_FIELD:
        if (item->window) {
          refreshFieldItem(item);
          // Drawn anew also when its text stays: the record shown now may
          // be deleted where the last was not, or the other way round.
          InvalidateRect(item->window, nullptr, FALSE);
        } else
          loadPaintedField(item);
        break;
      case ITEM_SUBTABLE:
      case ITEM_BASETABLE:
        if (item->window) DocReset(item->window, 10);
        break;
      default: break;
    }
  }
}

void cFormBinding::relinkChildTables() {
  for (int i = view_.root->childCount() - 1; i >= 0; --i) {
    cUserItem* item = view_.root->child(i);
    if (item->type() == ITEM_CHILDTABLE) linkChildTable(item, 1);
  }
}

int cFormBinding::saveRecord() {
  if (view_.preview) {
    view_.writeCurRecord(nullptr);
    return 1;
  }
  // The notice carries the number of the record being left and goes out before the commit, so it
  // is sent even if the write is then refused.
  cNoti leaving;
  leaving.value = static_cast<int32_t>(view_.curRno());
  leaving.send(view_.hwnd, NOTI_LEAVERECORD);
  uint32_t changed = 0;
  // The commit puts typed text into the buffer, so it must precede the write or the last entry
  // would be missed. The 1 makes a focused grid save its row too.
  if (!commitFocused(1) || !view_.writeCurRecord(&changed)) return 0;
  // The table's change flags: a trigger may have changed any field; a key
  // written (or the record appended from the new-record row, whose grids
  // were linked to an empty record) links the child grids anew.
  if (changed & RECRESULT_TRIGGER) refreshAll();
  // Tested apart from the trigger flag, as refreshAll passes over child tables.
  if (changed & (RECRESULT_KEY | RECRESULT_APPENDED)) relinkChildTables();
  return 1;
}

int cFormBinding::moveRecord(long rno, int force) {
  if (!view_.table) return 0;
  // The upper bound is entries() itself, leaving room for the new-record row: with 10 entries, -1
  // becomes 0 and 25 becomes 10. showRecord still decides whether 10 may be shown.
  rno = std::clamp(rno, 0L, view_.entries());
  if (!saveRecord()) return 0;
  // The save has already run, so a move to the same number only saves; force loads the record
  // again.
  if (!force && rno == view_.curRno()) return 1;
  if (!showRecord(rno, 0)) return 0;
  if (view_.focused) view_.focusOrder.selectItemText(view_.focused);
  cNoti moved;
  moved.value = static_cast<int32_t>(rno);
  moved.send(view_.hwnd, NOTI_RECNO);
  return 1;
}

void cFormBinding::onDocReset(int kind, long number) {
  if (view_.formStyle() == 2 || view_.formStyle() == 3) {
    view_.input.sendToGrid(DOC_RESET, static_cast<WPARAM>(kind), number);
    return;
  }
  // Done before the move, which clamps the number against the entries; force 1 then reloads the
  // record even if its number is unchanged.
  if (view_.table) view_.table->records().refreshEntries();
  moveRecord(number, 1);
}

void cFormBinding::undoRecord() {
  if (view_.formStyle() == 2) {
    view_.input.sendToGrid(DOC_UNDORECORD, 0, 0);
    return;
  }
  if (view_.formStyle() == 3) {
    view_.setRecStatus(REC_IDLE);
    showRecord(view_.curRno(), 0);
    view_.input.sendToGrid(DOC_UNDORECORD, 0, 0);
    return;
  }
  // A focused grid undoes its own row, and the form's record stays as it is.
  if (view_.focused && view_.focusOrder.isGridKind(view_.focused->type()) && view_.focused->window) {
    SendMessageA(view_.focused->window, DOC_UNDORECORD, 0, 0);
    return;
  }
  // No save is made here: the editing state ends and the stored record is read over the changed
  // buffer.
  view_.setRecStatus(REC_IDLE);
  showRecord(view_.curRno(), 0);
}

cVarList* cFormView::varList() const { return root ? root->GetVarList() : nullptr; }

void cFormView::runProc(const char* text, int mode) {
  if (isWorking()) return;
  if (!canModify()) {
    MbError(hwnd, kMsgFormUpdateNotAllowed);
    return;
  }
  if (mode < 0 || mode > 2) return;
  // Fetched after the early returns, so each path from here on reaches the deleteVarList at the
  // end.
  cVarList* variables = varList();
  // Without a table there is no record to save and nothing to back up.
  if (!table) mode = 0;
  int ran = 0;
  if (mode == 1 || mode == 2) {
    if (binding.saveRecord()) {
      // The backup follows the save, so it is made with the pending record written; if it fails,
      // the script does not run.
      if (mode == 2 && !table->backup(1)) qoErrorShow(hwnd);
      else ran = runProcText(1, text, variables);
    }
  } else {
    bool ready;
    // An existing record is saved and read again before the script. On the new-record row only the
    // focused item is committed, so running a script does not append a record.
    if (table && curRno() < entries()) {
      ready = binding.saveRecord();
      if (ready) readCurRecord();
    } else {
      ready = binding.commitFocused(0);
    }
    if (ready) ran = runProcText(0, text, variables);
  }
  if (ran) {
    binding.refreshAll();
    binding.varsToItems(variables);
  }
  deleteVarList(variables);
}

void cFormBinding::varsToItems(cVarList* variables) {
  if (!variables) return;
  for (int i = 0; i < variables->count(); ++i) {
    cVar* var = variables->get(i);
    if (var->type() >= 96) continue;
    auto* item = static_cast<cUserItem*>(var->extra());
    if (!item || !item->bearsValue()) continue;
    cString text = item->valueTextOf(*var, 0);
    // An item whose value the script left alone is neither rewritten nor redrawn.
    if (text.equals(item->valueBeforeScript)) continue;
    item->valueText = text;
    showVarItem(item);
  }
}

void cFormBinding::showVarItem(cUserItem* item) {
  switch (item->type()) {
    case ITEM_VAR:
    case ITEM_CHECKBOX:
    case ITEM_COMBOOLD:
      // Without a window the form itself paints the value, so its place is invalidated instead.
      if (item->window) showItemValue(item);
      else view_.surface.invalidateItem(item);
      break;
    case ITEM_BARCODE: view_.surface.invalidateItem(item); break;
    default: break;
  }
}
