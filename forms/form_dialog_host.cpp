// Exercised by tests/forms/report_view_test.cpp.
#include "forms/form_dialog_host.h"

#include "forms/form_view.h"
#include "forms/report_view.h"

#include <memory>

#include "controls/frame.h"
#include "controls/open_request.h"
#include "controls/view_creation.h"
#include "core/error_state.h"
#include "exchange/query_run.h"
#include "platform/window/window.h"
#include "shell/view.h"
#include "storage/tables/table.h"

int cFormDialogHost::runFormDialog(HWND owner, const char* path, cTable* table, const char* argument, long* result) {
  // The argument text is the dialog's title.
  return ::runFormDialog(owner, path, table, argument, result);
}

int cFormDialogHost::runQuery(const char* queryPath, cString& resultTablePath) {
  char result[QO_MAX_PATH] = {};
  std::unique_ptr<cTable> table(queryResultTable(cQueryFile(queryPath), result, queryPath));
  if (!table) return 0;
  // The caller opens the result anew and deletes its file.
  table.reset();
  resultTablePath = result;
  return 1;
}

int cFormDialogHost::printReport(HWND owner, const char* path, cTable* table, long record, int currentOnly,
                                 const char* macro, int showDialog) {
  cOpen request;
  request.kind = DOCKIND_REPORT;
  request.mode = OPEN_RUN;
  request.parent = owner;
  request.name = path;
  request.table = table;
  request.recNo = static_cast<int32_t>(record);
  request.currentOnly = currentOnly;
  request.param = macro;
  // Made for printing only: the report's own menus must not reach the
  // window it prints for, since they go with the view when it closes.
  request.reportFlag = 0;
  // The frame made for printing stays out of sight; the view shows why
  // it could not be made.
  HWND frameWindow = createView(&request);
  if (!frameWindow) return 1;
  cFrame* frame = frameGet(frameWindow);
  cView* view = frame ? frame->view() : nullptr;
  qoErrorClear();
  const int printed = view ? view->print(showDialog) : 1;
  DestroyWindow(frameWindow);
  // A print dialog cancelled is no failure; a printer that fails is.
  return printed || !qoErrorPending() ? 1 : 0;
}

cFormDialogHost& formDialogHost() {
  static cFormDialogHost host;
  return host;
}
