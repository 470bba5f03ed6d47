// cFormActions: the items' events and what they run: macro actions by
// type, macros step by step, the result of an action applied to the form,
// and the lookup lists of old combo boxes with the table they read.
#pragma once

#include <cstdint>

#include "platform/wintypes.h"

class cAction;
class cActionParams;
class cEvent;
class cFormView;
class cMacro;
class cTable;
class cUserItem;

class cFormActions {
 public:
  explicit cFormActions(cFormView& view) : view_(view) {}
  cFormActions(const cFormActions&) = delete;
  cFormActions& operator=(const cFormActions&) = delete;

  void fireEvent(cUserItem* item, uint16_t code);
  void fireItemEvent(cUserItem* item, uint16_t code, cEvent* event);
  int run_action(cAction* action, cEvent* event, int showError, int noApply);
  void applyActionResult(uint32_t resultFlags, int32_t resultRow);
  int findMacro(cMacro& macro, const char* name);
  int runMacroSteps(cMacro& macro, cEvent* event);
  int objSetList(const char* itemName, const char* fileName, const char* macroName, const char* fieldList,
                 const char* valueField);
  void dropDownOldCombo(cUserItem* item);
  void transferComboFields(cUserItem* item);
  int transferLookupRow(cUserItem* item, long lookupRecord);
  void freeLookupTable();
  void runEventAction(cAction& action, cEvent* event, uint16_t taskCode);
  int runActionType(cAction& action, cEvent* event);
  int actionProc(cAction& action, cEvent* event);
  int actionGoTo(cAction& action);
  int actionFind(cAction& action);
  int actionDelete(cAction& action);
  int actionMenu(cAction& action, const cActionParams& tokens);
  void enableItem(cUserItem* item, bool enable);

  cTable* lookupTable = nullptr;  // cached lookup table of old combo items
  char lookupFile[260] = {};
  char lookupMacro[100] = {};

 private:
  cFormView& view_;
};
