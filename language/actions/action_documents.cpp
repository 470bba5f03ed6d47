// The actions that open documents and dialogs or speak to the main window:
// each asks the shell through a notification or the language host.
// Exercised by tests/language/actions/action_test.cpp.
#include "language/actions/action_kinds.h"

#include <cstring>

#include "core/app_identity.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/notification.h"
#include "core/str_functions.h"
#include "language/host/language_host.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "storage/repair/table_repair.h"
#include "storage/tables/any_file.h"
#include "storage/tables/table.h"

namespace {

// The document named by the first token, completed; false with the message
// (an empty name) or without one (a missing file).
bool documentFile(cActionRun& run, const cActionParams& t, const char* emptyMessage, cString& path) {
  if (t.text(0).isBlank()) {
    qoErrorSetMsg(emptyMessage);
    return false;
  }
  path = run.filePath(t.text(0));
  return qoIsFile(path) != 0;
}

// A notification sent for the view window, with its texts and value.
void notifyView(cActionRun& run, WORD code, const char* text, const char* text2, int32_t value = 0) {
  cNoti noti;
  noti.text = text;
  noti.text2 = text2;
  noti.value = value;
  // The main window opens the document that the request fields name.
  noti.docName = text;
  noti.docParam = text2;
  noti.docValue = value;
  if (run.view) noti.send(run.view, code);
}

}  // namespace

int actionPrintReport(cActionRun& run) {
  cActionParams t(run.action.param(), ";");
  cString path;
  if (!documentFile(run, t, kMsgReportFileNotSpecified, path)) return 0;
  HWND owner = run.view ? run.view : QueryAppTopWindow();
  return languageHost().printReport(owner, path, run.table, run.current(), t.number(1) != 0, t.text(3),
                                    t.number(2) != 0);
}

int actionGoFormView(cActionRun& run) {
  cActionParams t(run.action.param(), ";");
  cString path;
  if (!documentFile(run, t, kMsgFormFileNotSpecified, path)) return 0;
  if (run.view) SendMessageA(run.view, DOC_CLOSEEVENT, 0, 0);
  notifyView(run, NOTI_OPENFORM, path, t.text(1));
  return 1;
}

int actionGoReportView(cActionRun& run) {
  cActionParams t(run.action.param(), ";");
  cString path;
  if (!documentFile(run, t, kMsgReportFileNotSpecified, path)) return 0;
  if (run.view) SendMessageA(run.view, DOC_CLOSEEVENT, 0, 0);
  notifyView(run, NOTI_OPENREPORT, path, t.text(2), static_cast<int32_t>(t.number(1)));
  return 1;
}

int actionOpenDocument(cActionRun& run) {
  cActionParams t(run.action.param(), ";");
  cString path;
  if (!documentFile(run, t, kMsgOpenFileNotSpecified, path)) return 0;
  notifyView(run, run.action.type() == ACT_MODAL_OPEN ? NOTI_OPENDOCSTACKED : NOTI_OPENDOC, path, t.text(1));
  return 1;
}

int actionModalClose(cActionRun& run) {
  notifyView(run, NOTI_CLOSEDOC, "", "");
  return 1;
}

int actionDialogBox(cActionRun& run) {
  cActionParams t(run.action.param(), ";");
  cString form = run.exprText(t.text(0));
  if (t.text(0).isBlank() || form.isBlank()) return qoErrorSetMsg(kMsgDialogFileNotSpecified);
  cString path = run.filePath(form);
  if (!qoIsFile(path)) return 0;
  cString argument;
  if (t.filled(1)) argument = run.exprText(t.text(1));
  // The dialog shares the caller's table only when its form is based on
  // that very table file.
  cTable* shared = nullptr;
  if (run.view && run.table) {
    const char* callerTable = reinterpret_cast<const char*>(SendMessageA(run.view, DOC_PATH, 0, 0));
    cString base;
    if (callerTable && cAnyFile(path).basefile(base) && strIsEqualNoCase(callerTable, base)) shared = run.table;
  }
  long result = 0;
  if (!languageHost().runFormDialog(run.view, path, shared, argument, &result)) return 0;
  cString value;
  value << result;
  if (t.filled(2)) {
    qoErrorStop();
    run.storeVariable(t.text(2), value);
    qoErrorStart();
  }
  return 1;
}

int actionDlgConfig(cActionRun&) {
  cNoti noti;
  noti.sendTop(NOTI_CONFIG);
  return 1;
}

// The table file is taken as written; the repairs are named by words in
// their own token positions, and a file named alone gets the two usual
// ones (the table file and its indexes).
int actionDiagFile(cActionRun& run) {
  cActionParams t(run.action.param(), ";");
  static constexpr const char* kRepairWords[] = {"yb", "index", "dic", "ed"};
  int options = 0;
  bool named = false;
  for (int i = 0; i < 4; ++i) {
    if (!t.filled(i + 1)) continue;
    named = true;
    if (std::strcmp(t.text(i + 1), kRepairWords[i]) == 0) options |= 1 << i;
  }
  if (!named) options = DIAG_TABLE_FILE | DIAG_INDEX_FILES;
  return dbxDiagFile(t.text(0), options, nullptr);
}

int actionFindDlg(cActionRun& run) {
  cNoti noti;
  noti.hwndFrom = run.view;
  LRESULT answer = noti.sendTop(NOTI_FINDDIALOG);
  const cString& field = run.action.param();
  if (answer && field.hasContent() && run.table) {
    int number = run.table->fldNo(field);
    if (number >= 0) PostMessageA(HWND(static_cast<uint32_t>(answer)), DOC_MOVEFLD, static_cast<WPARAM>(number), 0);
  }
  return 1;
}

int actionDlgGetPassword(cActionRun&) {
  cNoti noti;
  noti.sendTop(NOTI_LOGIN);
  return 1;
}

int actionExitProgram(cActionRun&) {
  HWND top = QueryAppTopWindow();
  if (top) PostMessageA(top, WM_CLOSE, 0, 0);
  return 1;
}
