// What the shell answers the language: the view of a document window and
// the application's global variables. Installed at the library's start.
#pragma once

#include "language/host/language_host.h"

class cShellLanguageHost : public cLanguageHost {
 public:
  cRunView* viewOfWindow(HWND window) override;
  cVarList* globalVariables() override;
  // The group dialog.
  int askGroupFields(HWND owner, cTable* table, cString& fields) override;
};

// The one host of the library.
cShellLanguageHost& shellLanguageHost();
