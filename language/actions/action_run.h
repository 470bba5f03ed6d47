// What one run of an action works with: its table, record buffer, view and
// variables, and the shared steps of the actions: parameters evaluated as
// expressions on the current record, file names completed against the
// document, a result stored in a variable, named conditions, copy modes.
#pragma once

#include <optional>

#include "core/cstring.h"
#include "language/actions/action.h"
#include "language/actions/action_params.h"
#include "language/executor/run_context.h"
#include "language/executor/stored_run_table.h"
#include "platform/wintypes.h"

class cRunView;
class cTable;
class cVarList;

class cActionRun {
 public:
  cActionRun(cAction& action, cTable* table, char* record, HWND view, cVarList* variables);
  cActionRun(const cActionRun&) = delete;
  cActionRun& operator=(const cActionRun&) = delete;

  cAction& action;
  cTable* table;
  char* record;
  HWND view;
  cVarList* variables;
  // The view object of the window, or null.
  cRunView* viewObject = nullptr;

  // The table as the language runs over it (null without a table).
  cRunTable* runTable();
  // The current record number (0 without a table).
  long current() const;
  // The run context {view object, table, variables, no event}.
  cRunContext context();

  // A token evaluated as an expression of the language on the current
  // record (a literal is written in quotes).
  cString exprText(const char* token);
  long exprLong(const char* token);
  // A file name completed against the view's document file, else the
  // table's file, else as given.
  cString filePath(const char* name);
  // Runs "<variable>=<value>;" (the value written as source); 1 or 0.
  int storeVariable(const char* variable, const char* valueSource);
  // Stores a text as a text literal, its quotes and slashes escaped.
  int storeText(const char* variable, const char* text);

 private:
  std::optional<cStoredRunTable> run_;
};

// The copy mode of a mode token: 1 replaces (3), 2 creates anew (4),
// anything else appends (2).
int actionCopyMode(long token);
