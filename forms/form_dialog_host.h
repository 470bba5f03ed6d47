// What the language reaches of forms: a form document run as a modal
// dialog by the dialog action and built-in, the objects of a running form
// by name, the list, combo, chart, media player and calendar controls of a
// form's objects, the query documents the run-query action runs and the
// reports the print-report action prints.
// Everything else the shell's host answers.
#pragma once

#include "shell/view_language_host.h"

class cFormDialogHost : public cShellLanguageHost {
 public:
  int runFormDialog(HWND owner, const char* path, cTable* table, const char* argument, long* result) override;
  cListAccess* listAccess(cRunView* view, const char* object, bool combo) override;
  cChartAccess* chartAccess(cRunView* view, const char* object) override;
  cMediaAccess* mediaAccess(cRunView* view, const char* object) override;
  cCalendarAccess* calendarAccess(cRunView* view, const char* object) override;
  cFormObjects* formObjects(cRunView* view) override;
  int runQuery(const char* queryPath, cString& resultTablePath) override;
  // The report opened over the table in a frame of its own that nobody
  // sees, printed and closed again.
  int printReport(HWND owner, const char* path, cTable* table, long record, int currentOnly, const char* macro,
                  int showDialog) override;
};

// The library's one host.
cFormDialogHost& formDialogHost();
