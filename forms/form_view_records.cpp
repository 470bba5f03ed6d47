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
#include "storage/tables/table.h"

LRESULT cFormView::findInForm(void* request) {
  auto* find = static_cast<cFindRequest*>(request);
  if (focused && isGridKind(focused->kind))
    return focused->window ? SendMessageA(focused->window, DOC_FIND, 0, reinterpret_cast<LPARAM>(find)) : 0;
  if (!find || !saveRecord())
    return 0;
  if (!table) {
    qoErrorSetMsg(kMsgFormNoBaseTable);
    return 0;
  }
  int field = 0;
  if (find->word) {
    // The list of fields was hidden: the search is in the focused field.
    if (!focused || focused->kind != ITEM_FIELD) {
      qoErrorSetMsg(kMsgFormFocusNotField);
      return 0;
    }
    field = focused->fieldNo;
  } else {
    field = table->fldNo(find->field);
  }
  long found = -1;
  if (!dbFindRecord(table, curRno(), field, find->text, find->flags, &found))
    return 0;
  DocMoveRecord(hwnd, found);
  scrollFocusIntoView();
  return 1;
}

LRESULT cFormView::selectRecords(UINT message) {
  if (isWorking() || !table || !saveRecord())
    return 0;
  int selected = 0;
  if (message == DOC_SELECTRANGE) {
    int bounds[2] = {1, static_cast<int>(entries())};
    int range[2] = {0, 0};
    if (!DlgGetRange(hwnd, bounds, range))
      return 0;
    long count = 0;
    selected = table->selection().recSelectRange(range[0] - 1, range[1] - 1, &count);
  } else if (message == DOC_SELECTGROUP) {
    cString names;
    if (!DlgGroupFlds(hwnd, table, names))
      return 0;
    selected = table->selection().recSelectGroup(names);
  } else {
    selected = table->selection().recSelectNull();
  }
  if (!selected) {
    qoErrorShow(hwnd);
    return 0;
  }
  selectionChanged(0);
  return 0;
}

void cFormView::deleteRow(int deleteFlag) {
  if (focused && isGridKind(focused->kind) && focused->window) {
    if (cWnd* grid = DocWndClass(focused->window))
      grid->deleteRow(deleteFlag);
    return;
  }
  deleteFormRecord(deleteFlag);
}

void cFormView::deleteFormRecord(int deleteFlag) {
  if (!table || isWorking() || !saveRecord())
    return;
  const long current = curRno();
  if (!(deleteFlag ? table->records().recDelete(current) : table->records().recUndelete(current))) {
    qoErrorShow(hwnd);
    return;
  }
  readCurRecord();
  refreshAll();
}

int cFormView::copyCurRecordToFile() {
  if (!table)
    return 0;
  char file[MAX_PATH] = {};
  if (!DlgSaveFile(hwnd, kMsgFormCopyToTitle, file, "YB", extYb(), 0))
    return 0;
  if (!qoIsFile(file)) {
    MbOK(hwnd, kMsgFileNotFound);
    return 0;
  }
  cCopyToFile copy;
  copy.mode = COPY_APPEND;
  copy.target = file;
  copy.first = copy.last = static_cast<int32_t>(curRno());
  copy.runTrigger = 1;
  if (!table->rewrites().copyToFile(copy)) {
    qoErrorShow(hwnd);
    return 0;
  }
  cNoti copied;
  copied.text = file;
  copied.send(hwnd, NOTI_RECORDSCOPIED);
  return 1;
}
