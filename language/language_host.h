// What the language asks of the floor above it, where the application's
// windows live: the view of a document window and the application's global
// variables. The shell installs its host once views and the program
// package are there; until then the host in place is this class itself:
// no window has a view and there are no global variables.
#pragma once

#include "platform/wintypes.h"

class cRunView;
class cVarList;

class cLanguageHost {
 public:
  virtual ~cLanguageHost() = default;

  // The view of a document window, null when it has none.
  virtual cRunView* viewOfWindow(HWND window);
  // The application's global variables, null when there are none.
  virtual cVarList* globalVariables();
};

// The host in place; never null.
cLanguageHost& languageHost();
// Puts a host in place (null: the one of no views and no globals); returns
// the one that was there, for a caller that puts it back.
cLanguageHost* setLanguageHost(cLanguageHost* host);
