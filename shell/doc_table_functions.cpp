// The Doc functions that work on a document's records and its table: moving
// to a record, packing, and the selections of deleted records and by
// condition.
// Exercised by tests/shell/doc_functions_test.cpp.
#include <cstdint>

#include "core/cstring.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "core/notification.h"
#include "language/executor/run_procedures.h"
#include "language/executor/stored_run_table.h"
#include "language/variables/variables.h"
#include "platform/ui/message_box.h"
#include "platform/window/window.h"
#include "services/message_boxes.h"
#include "shell/doc_functions.h"
#include "shell/view.h"
#include "storage/rewrites/table_rewrites.h"
#include "storage/sorting/table_selection.h"
#include "storage/tables/table.h"

namespace {

enum : long {
  kMoveFirst = -1,
  kMovePrevious = -2,
  kMoveNext = -3,
  kMoveLast = -4,
  kMoveNewRow = -5,
};

LRESULT sendToDocument(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return SendMessageA(window, message, wParam, lParam);
}

// The document's table, or null after showing over the window that there is
// none, with the function's name as the task.
cTable* documentTable(HWND window, const char* functionName) {
  cTable* table = reinterpret_cast<cTable*>(sendToDocument(window, DOC_TABLE));
  if (table) return table;
  qoErrorSetMsg(kMsgNoTableHandle);
  qoErrorSetTask(cString(functionName) + "()");
  qoErrorShow(window);
  return nullptr;
}

// The document re-reads its records and tells itself, as its views do,
// that the count changed (and, after a selection, that it selected).
void afterTableChange(HWND window, bool selected) {
  DocReset(window, 0);
  cNoti noti;
  sendToDocument(window, DOC_NOTIFY, NOTI_ENTRIES, reinterpret_cast<LPARAM>(&noti));
  if (selected) sendToDocument(window, DOC_NOTIFY, NOTI_SELECTED, reinterpret_cast<LPARAM>(&noti));
}

int afterSelection(HWND window, int done) {
  if (!done) {
    qoErrorShow(window);
    return 0;
  }
  afterTableChange(window, true);
  return 1;
}

}  // namespace

extern "C" {

int DocMoveRecord(HWND window, long target) {
  if (!window) return 0;
  if (!sendToDocument(window, DOC_SAVECURREC)) return 0;
  const cView* view = DocViewClass(window);
  const long count = view ? view->entries() : 0;
  const long current = static_cast<long>(sendToDocument(window, DOC_CURRNO));
  long record = target;
  switch (target) {
    case kMoveFirst: record = 0; break;
    case kMovePrevious: record = current - 1; break;
    case kMoveNext: record = current + 1; break;
    case kMoveLast: record = count - 1; break;
    case kMoveNewRow: record = count; break;
    default: break;
  }
  return sendToDocument(window, DOC_MOVERECORD, 0, static_cast<LPARAM>(record)) ? 1 : 0;
}

int DocPack(HWND window, long* count) {
  if (count) *count = 0;
  if (!window) {
    MbOK(nullptr, kMsgNoWindow);
    return 0;
  }
  cTable* table = documentTable(window, "DocPack");
  if (!table) return 0;
  const long deleted = table->deletedCount();
  if (deleted == 0) {
    MbOK(window, kMsgNoDeletedRecords);
    return 1;
  }
  cString question;
  question << deleted << kMsgDeletedRecordsTail << "\n" << kMsgAskPackDocument;
  if (MbOC(window, question) != IDOK) return 1;
  long removed = 0;
  const int packed = table->rewrites().pack(&removed);
  if (count) *count = removed;
  if (!packed) {
    qoErrorShow(window);
    return 0;
  }
  afterTableChange(window, false);
  return 1;
}

int DocSelectDeleted(HWND window, int which, long* count) {
  if (count) *count = 0;
  if (!window) return 0;
  if (!sendToDocument(window, DOC_SAVECURREC)) return 0;
  cTable* table = documentTable(window, "DocSelectDeleted");
  if (!table) return 0;
  return afterSelection(window, table->selection().recSelectDeleted(which, count));
}

int DocSelectIf(HWND window, const char* condition, long* count) {
  if (count) *count = 0;
  if (!window) return 0;
  if (!sendToDocument(window, DOC_SAVECURREC)) return 0;
  cTable* table = documentTable(window, "DocSelectIf");
  if (!table) return 0;
  cView* view = DocViewClass(window);
  cVarList* variables = view ? view->varList() : nullptr;
  // The language compiles the condition and runs it over the table with
  // the view and its variables, so a condition reads the view's objects.
  cStoredRunTable runTable(*table);
  long numbered = 0;
  const int done = selectRecordsIf(&runTable, condition, view, variables, count, &numbered, 0);
  if (variables) deleteVarList(variables);
  return afterSelection(window, done);
}
}
