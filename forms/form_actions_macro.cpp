// Macros run by a form: looked up in the form document or the table's
// dictionary, then run step by step through the form's action runner. The
// record changes the steps report are gathered and applied when a step
// asks to go to a record, and at the end.
// Exercised by tests/forms/form_events_test.cpp.
#include "core/error_state.h"
#include "core/event.h"
#include "core/messages.h"
#include "forms/form_actions.h"
#include "forms/form_view.h"
#include "language/actions/action.h"
#include "language/actions/macro.h"
#include "language/actions/macro_run.h"
#include "language/executor/run_procedures.h"
#include "language/executor/stored_run_table.h"
#include "language/variables/variables.h"
#include "storage/dictionary/dictionary.h"
#include "storage/tables/table.h"

namespace {

class cFormMacroRunner : public cMacroStepRunner {
 public:
  cFormMacroRunner(cFormView& view, cEvent* event) : view_(view), event_(event) {}

  int runStep(cAction& step, int) override {
    if (!view_.actionRunner.run_action(&step, event_, 0, 1)) return 0;
    if (step.resultFlags & ACTRESULT_ROW) {
      // What earlier steps changed is applied before the move.
      applyGathered();
      view_.actionRunner.applyActionResult(step.resultFlags, step.resultRow);
    } else {
      flags_ |= step.resultFlags;
      row_ = step.resultRow;
    }
    return 1;
  }

  long evaluateLong(const char* text) override {
    cTable* table = view_.baseTable();
    cVarList* variables = view_.varList();
    long value;
    if (table) {
      cStoredRunTable run(*table);
      value = qoGetExpressionLong(text, &run, view_.curRno(), view_.recordBuffer(), variables, view_.wnd());
    } else {
      value = qoGetExpressionLong(text, nullptr, 0, view_.recordBuffer(), variables, view_.wnd());
    }
    deleteVarList(variables);
    return value;
  }

  bool closing() override { return view_.isClosing(); }

  void applyGathered() {
    view_.actionRunner.applyActionResult(flags_, row_);
    flags_ = 0;
    row_ = -1;
  }

 private:
  cFormView& view_;
  cEvent* event_;
  uint32_t flags_ = 0;
  int32_t row_ = -1;
};

}  // namespace

int cFormActions::findMacro(cMacro& macro, const char* name) {
  if (!name || !*name) return qoErrorSetMsg(kMsgNoMacroName);
  cString bare;
  int inTable = dicWhereByViewKind(view_.viewType(), view_.table != nullptr, name, bare);
  return view_.macroData(inTable, bare, macro, 0);
}

int cFormActions::runMacroSteps(cMacro& macro, cEvent* event) {
  cFormMacroRunner runner(view_, event);
  int ok = ::runMacroSteps(macro, runner);
  runner.applyGathered();
  return ok;
}
