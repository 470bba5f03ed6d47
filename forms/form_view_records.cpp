// The form view's commands on the records of its table as a whole: finding
// a record (the find dialog's request), keeping a range, a group or the
// records with empty fields as a new selection, deleting and undeleting
// the current record, and copying it into another table document.
// Exercised by tests/forms/form_view_test.cpp.
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/notification.h"
#include "forms/form_binding.h"
#include "forms/form_view.h"
#include "forms/user_item.h"
#include "platform/window/window.h"
#include "services/message_boxes.h"
#include "shell/doc_functions.h"
#include "shell/file_dialogs.h"
#include "shell/selection_dialogs.h"
#include "storage/records/table_records.h"
#include "storage/rewrites/table_copies.h"
#include "storage/rewrites/table_rewrites.h"
#include "storage/sorting/record_search.h"
#include "storage/sorting/table_selection.h"
#include "storage/tables/record_field_flags.h"
#include "storage/tables/table.h"

// Finding, selecting and deleting first write pending edits through saveRecord and stop if that
// fails, so they work on what the table holds. A focused grid takes over finding and row deletion
// for its own rows; otherwise the form's current record is meant. Afterwards the view is brought
// into line: a find moves to the record, a selection calls selectionChanged, and a deletion reads
// the record again. Copying leaves the view where it is and only sends a notification.
LRESULT cFormBinding::findInForm(void* request) {
  auto* find = static_cast<cFindRequest*>(request);
  // This comes before saveRecord because the grid's search does not concern the form's own record.
  // A grid without a window answers 0.
  if (view_.focused && view_.focusOrder.isGridKind(view_.focused->kind))
    return view_.focused->window ? SendMessageA(view_.focused->window, DOC_FIND, 0, reinterpret_cast<LPARAM>(find)) : 0;
  if (!find || !saveRecord())
    return 0;
  if (!view_.table) {
    qoErrorSetMsg(kMsgFormNoBaseTable);
    return 0;
  }
  int field = 0;
  if (find->word) {
    // The list of fields was hidden: the search is in the focused field.
    if (!view_.focused || view_.focused->kind != ITEM_FIELD) {
      qoErrorSetMsg(kMsgFormFocusNotField);
      return 0;
    }
    field = view_.focused->fieldNo;
  } else {
    field = view_.table->fldNo(find->field);
  }
  long found = -1;
  // Nothing moves unless the search succeeds, so the starting -1 is not used as a record number
  // after a failure.
  if (!dbFindRecord(view_.table, view_.curRno(), field, find->text, find->flags, &found))
    return 0;
  DocMoveRecord(view_.hwnd, found);
  view_.surface.scrollFocusIntoView();
  return 1;
}

// The result is 0 on every path; success shows in selectionChanged, and a failed selection in the
// error shown.
LRESULT cFormBinding::selectRecords(UINT message) {
  if (view_.isWorking() || !view_.table || !saveRecord())
    return 0;
  int selected = 0;
  if (message == DOC_SELECTRANGE) {
    int bounds[2] = {1, static_cast<int>(view_.entries())};
    int range[2] = {0, 0};
    if (!DlgGetRange(view_.hwnd, bounds, range))
      return 0;
    long count = 0;
    // The dialog counts records from 1 and the selection from 0, so a range of 3 to 5 is passed on
    // as 2 to 4.
    selected = view_.table->selection().recSelectRange(range[0] - 1, range[1] - 1, &count);
  } else if (message == DOC_SELECTGROUP) {
    cString names;
    if (!DlgGroupFlds(view_.hwnd, view_.table, names))
      return 0;
    selected = view_.table->selection().recSelectGroup(names);
  } else {
    // Any message other than the two tested above ends here and selects by empty fields.
    selected = view_.table->selection().recSelectNull();
  }
  if (!selected) {
    qoErrorShow(view_.hwnd);
    return 0;
  }
  view_.selectionChanged(0);
  return 0;
}

void cFormView::deleteRow(int deleteFlag) {
  // This test must stay the same as in rowChangeable, or the answer would be about one row and the
  // deletion about another. A focused grid without a window falls through to the form's record.
  if (focused && focusOrder.isGridKind(focused->kind) && focused->window) {
    if (cWnd* grid = DocWndClass(focused->window))
      grid->deleteRow(deleteFlag);
    return;
  }
  binding.deleteFormRecord(deleteFlag);
}

bool cFormView::rowChangeable(int deleteFlag) const {
  if (focused && focusOrder.isGridKind(focused->kind) && focused->window) {
    const cWnd* grid = DocWndClass(focused->window);
    return grid && grid->rowChangeable(deleteFlag);
  }
  return formRecordChangeable(deleteFlag);
}

bool cFormView::formRecordChangeable(int deleteFlag) const {
  // Record numbers start at 0: of 10 records, 9 is the last that passes. An empty table fails here
  // too, since 0 is not below 0.
  if (!table || curRno() >= recordCount() || !canModify() || !table->isIdle()) return false;
  const bool deleted = record.flagHas(RECFLAG_DELETED);
  // Only a record not yet deleted can be deleted, and only a deleted one can be brought back.
  return deleteFlag ? !deleted : deleted;
}

void cFormBinding::deleteFormRecord(int deleteFlag) {
  if (!view_.table || view_.isWorking() || !saveRecord())
    return;
  const long current = view_.curRno();
  if (!(deleteFlag ? view_.table->records().recDelete(current) : view_.table->records().recUndelete(current))) {
    qoErrorShow(view_.hwnd);
    return;
  }
  // The record in memory still has its old deleted flag, which formRecordChangeable tests, so it
  // is read again before the items are refreshed.
  view_.readCurRecord();
  refreshAll();
}

int cFormBinding::copyCurRecordToFile() {
  if (!view_.table)
    return 0;
  char file[MAX_PATH] = {};
  if (!DlgSaveFile(view_.hwnd, kMsgFormCopyToTitle, file, "YB", extYb(), 0))
    return 0;
  // Though a save dialog asks for the name, the file must already exist, because the record is
  // appended to it.
  if (!qoIsFile(file)) {
    MbOK(view_.hwnd, kMsgFileNotFound);
    return 0;
  }
  cCopyToFile copy;
  copy.mode = COPY_APPEND;
  copy.target = file;
  // First and last are the same number, so exactly one record is copied.
  copy.first = copy.last = static_cast<int32_t>(view_.curRno());
  copy.runTrigger = 1;
  if (!view_.table->rewrites().copyToFile(copy)) {
    qoErrorShow(view_.hwnd);
    return 0;
  }
  cNoti copied;
  copied.text = file;
  copied.send(view_.hwnd, NOTI_RECORDSCOPIED);
  return 1;
}
