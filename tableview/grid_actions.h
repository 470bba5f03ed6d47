// cGridActions: macro actions, macros and procedure texts run on the
// grid's records, and the push cells that start them.
// Exercised by tests/tableview/grid_commands_test.cpp.
#pragma once

#include <cstdint>

#include "platform/wintypes.h"

class cAction;
class cMacro;
class cTableView;

class cGridActions {
 public:
  explicit cGridActions(cTableView& view) : view_(view) {}
  cGridActions(const cGridActions&) = delete;
  cGridActions& operator=(const cGridActions&) = delete;

  // Macro actions and macros run on the grid; 1, or 0 with the message in
  // the error state (shown when asked).
  int runAction(cAction* action, int showError);
  int runMacro(cMacro* macro);
  LRESULT onDocRunMacro(cMacro* macro);
  // The macro of the name: the table's unless the name says otherwise.
  int findGridMacro(cMacro& macro, const char* name);
  int runProcText(bool all, const char* text);
  void pushCell();

 private:
  int runActionType(cAction& action);
  int actionProcedure(cAction& action);

  cTableView& view_;
};
