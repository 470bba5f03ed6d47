#include "forms/form_dialog_host.h"

#include "forms/form_view.h"

int cFormDialogHost::runFormDialog(HWND owner, const char* path, cTable* table, const char* argument, long* result) {
  // The argument text is the dialog's title.
  return ::runFormDialog(owner, path, table, argument, result);
}

cFormDialogHost& formDialogHost() {
  static cFormDialogHost host;
  return host;
}
