// What the language asks of the floor above it, where the application's
// windows live: the view of a document window and the application's global
// variables. The shell installs its host once views and the program
// package are there; until then the host in place is this class itself:
// no window has a view and there are no global variables.
#pragma once

#include "core/cstring.h"
#include "platform/wintypes.h"

class cCalendarAccess;
class cChartAccess;
class cFormObjects;
class cListAccess;
class cMediaAccess;
class cRunView;
class cTable;
class cVarList;

class cLanguageHost {
 public:
  virtual ~cLanguageHost() = default;

  // The view of a document window, null when it has none.
  virtual cRunView* viewOfWindow(HWND window);
  // The application's global variables, null when there are none.
  virtual cVarList* globalVariables();
  // The list box (or combo box) control of a form object of the view, for
  // the list and combo methods; null when the view is no form or the object
  // has no such control. The caller deletes it.
  virtual cListAccess* listAccess(cRunView* view, const char* object, bool combo);
  // The chart of a chart object of a form (or report) view; null when the
  // view finds no such object (its message in the error state) or the
  // object is no chart. The caller deletes it.
  virtual cChartAccess* chartAccess(cRunView* view, const char* object);
  // The media player of a form object; null when the view is no form or
  // the object has no player. The caller deletes it.
  virtual cMediaAccess* mediaAccess(cRunView* view, const char* object);
  // The calendar of a form object of the view, for the calendar methods;
  // null as for the lists. The caller deletes it.
  virtual cCalendarAccess* calendarAccess(cRunView* view, const char* object);
  // The objects of a form (or report) view, reached by name for the
  // form-object built-ins; null for any other view. The caller deletes it.
  virtual cFormObjects* formObjects(cRunView* view);

  // Documents and dialogs that actions open. Each answers 1, or 0 with the
  // message in the error state; until the floor above installs its host,
  // each fails saying that the function is not there yet. (Sound,
  // telephone and server functions need nothing of the application's
  // windows: their families register themselves, service_families.h.)
  // Prints a report document (the print dialog shown when asked) over the
  // table from its record, the current record only when asked, running the
  // macro when it opens.
  virtual int printReport(HWND owner, const char* path, cTable* table, long record, int currentOnly,
                          const char* macro, int showDialog);
  // Runs a form document as a modal dialog over the table (null: the form
  // opens its own), with the argument text; its result value.
  virtual int runFormDialog(HWND owner, const char* path, cTable* table, const char* argument, long* result);
  // Runs a query document; the path of the temporary table file that holds
  // its result (the caller deletes it).
  virtual int runQuery(const char* queryPath, cString& resultTablePath);
  // Asks the person for the fields of a group selection over the table;
  // 0 when the person cancels (or nobody can be asked).
  virtual int askGroupFields(HWND owner, cTable* table, cString& fields);
};

// The host in place; never null.
cLanguageHost& languageHost();
// Puts a host in place (null: the one of no views and no globals); returns
// the one that was there, for a caller that puts it back.
cLanguageHost* setLanguageHost(cLanguageHost* host);
