// Exercised by tests/shell/view_test.cpp.
#include "shell/view_language_host.h"

#include "shell/doc_functions.h"
#include "shell/running_application.h"
#include "shell/selection_dialogs.h"
#include "shell/view.h"

// A null window yields null without DocViewClass being asked, so callers must be ready for no
// view.
cRunView* cShellLanguageHost::viewOfWindow(HWND window) { return window ? DocViewClass(window) : nullptr; }

cVarList* cShellLanguageHost::globalVariables() { return applicationGlobals(); }

int cShellLanguageHost::askGroupFields(HWND owner, cTable* table, cString& fields) {
  return DlgGroupFlds(owner, table, fields);
}

cShellLanguageHost& shellLanguageHost() {
  // Constructed on the first call, so it is usable even during another file's static
  // initialisation.
  static cShellLanguageHost host;
  return host;
}
