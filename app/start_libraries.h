// The optional parts a program asks for at start-up by its flags: the
// rich-text editor library, the ODBC bridge and the login against the start
// document's table. The rich-text editor and the bridge are loaded by name;
// the login is asked with the run time's own dialog.
#pragma once

#include "platform/wintypes.h"

class cStartLibraries {
 public:
  virtual ~cStartLibraries() = default;
  // False with the reason in the error state.
  virtual bool loadRichText();
  virtual bool loadOdbc();
  virtual void freeOdbc();
  // Asks who the user is until the user may open the start document's
  // base table; false when the user cancels or the table cannot be found
  // (the reason shown).
  virtual bool login(HWND owner, const char* startDocument);
  // Asks who the user is (the login dialog) and makes that the user of the
  // run, without asking for any right; false when the user cancels (or the
  // dialog cannot run, the reason shown).
  virtual bool askLogin(HWND owner);
};

cStartLibraries& startLibraries();
cStartLibraries* installStartLibraries(cStartLibraries* libraries);
