#include "forms/form_dialog_host.h"

#include "forms/form_view.h"

#include <memory>

#include "exchange/query_run.h"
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

cFormDialogHost& formDialogHost() {
  static cFormDialogHost host;
  return host;
}
