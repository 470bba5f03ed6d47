// What a report view runs: actions (from its open request, its menus, the
// language), macros step by step, and the commands of its menu set. A
// report has no current record to edit and no objects that take input, so
// the actions that need them are refused; the rest go to the shared
// executor with the view's table and window.
// Exercised by tests/forms/report_view_automation_test.cpp.
#include <string>

#include "controls/frame.h"
#include "core/app_message_box.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "forms/report_pages.h"
#include "forms/report_view.h"
#include "language/actions/action.h"
#include "language/actions/action_executor.h"
#include "language/actions/action_params.h"
#include "language/actions/macro.h"
#include "language/actions/macro_run.h"
#include "language/actions/menu_build.h"
#include "language/executor/run_procedures.h"
#include "language/executor/stored_run_table.h"
#include "platform/ui/message_box.h"
#include "services/wait_cursor.h"
#include "storage/dictionary/dictionary.h"
#include "storage/tables/table.h"

namespace {

enum class cReportActionKind { Nothing, Own, Shared, Refused };

// How a report view takes each action type.
cReportActionKind reportActionKind(uint16_t type) {
  switch (type) {
    case ACT_NONE:
    case ACT_STOP_MACRO: return cReportActionKind::Nothing;
    case ACT_PROC:
    case ACT_MACRO:
    case ACT_PRINT:
    case ACT_MENU_SET_MAIN:
    case ACT_CLOSE: return cReportActionKind::Own;
    case ACT_REC_GOTO:
    case ACT_FIND:
    case ACT_FIND_IF:
    case ACT_PRINT_REPORT:
    case ACT_REC_COPY:
    case ACT_DEL_REC:
    case ACT_UNDEL_REC:
    case ACT_UNDO_RECORD:
    case ACT_PROC_EX:
    case ACT_MACRO_EX:
    case ACT_REC_COPY_EX:
    case ACT_DLG_CONFIG:
    case ACT_DIAG_FILE:
    case ACT_FIND_DLG:
    case ACT_DLG_GET_PASSWORD:
    case ACT_DIAL: return cReportActionKind::Refused;
    default:
      // The object, sub-table, popup-menu and progress actions.
      if (type >= ACT_OBJ_SET_FOCUS && type <= ACT_PROGRESS_CLOSE && type != ACT_MENU_SET_MAIN)
        return cReportActionKind::Refused;
      return cReportActionKind::Shared;
  }
}

// A procedure by name: with a number other than 0 once without a record,
// else on every record of the table.
int runReportProcedure(cReportView& view, const cAction& action) {
  cActionParams t(action.param(), ";,");
  cTable* table = view.baseTable();
  if (!table || t.number(1)) {
    if (!table) {
      cRunContext context{&view, nullptr, nullptr};
      return procRunNamedOnRecord(t.text(0), &context, -1, view.recordBuffer());
    }
    cStoredRunTable run(*table);
    cRunContext context{&view, &run, nullptr};
    return procRunNamedOnRecord(t.text(0), &context, -1, view.recordBuffer());
  }
  cStoredRunTable run(*table);
  cRunContext context{&view, &run, nullptr};
  return procRunAll(t.text(0), &context);
}

int runOwnAction(cReportView& view, cAction& action) {
  switch (action.type()) {
    case ACT_PROC: return runReportProcedure(view, action);
    case ACT_MACRO: {
      cMacro macro;
      return view.loadMacro(action.param(), macro) && view.runMacro(macro);
    }
    case ACT_PRINT: view.print(1); return 1;
    case ACT_MENU_SET_MAIN: {
      cActionParams t(action.param(), ";");
      if (!t.filled(0)) return qoErrorSetMsg(kMsgNoFormMenuName);
      // The failure has been shown over the view already.
      if (view.installMenus(t.text(0))) return 1;
      qoErrorClear();
      return 0;
    }
    default: {
      // Close: posted, so that the action and its macro end before the
      // document is asked to close.
      cFrame* frame = view.viewFrame();
      HWND holder = frame ? GetParent(frame->wnd()) : nullptr;
      if (holder) PostMessageA(holder, WM_CLOSE, 0, 0);
      return 1;
    }
  }
}

// Macro steps run through the view's action runner; a report shows no
// progress bar.
class cReportMacroRunner : public cMacroStepRunner {
 public:
  explicit cReportMacroRunner(cReportView& view) : view_(view) {}
  int runStep(cAction& step, int) override { return view_.runAction(&step, 0); }
  long evaluateLong(const char*) override { return 0; }
  bool closing() override { return view_.closing != 0; }
  bool runsProgress() override { return false; }

 private:
  cReportView& view_;
};

}  // namespace

int cReportView::runAction(cAction* action, int report) {
  if (closing) return 1;
  if (!action) {
    qoMessageBox(hwnd, kMsgNoActionPointer, nullptr, MB_ICONEXCLAMATION, MB_ICONEXCLAMATION | MB_OK);
    return 0;
  }
  action->resultJump.setBlank();
  action->resultFlags = 0;
  action->resultRow = -1;
  int ok = 1;
  {
    cWaitCursor wait;
    switch (reportActionKind(action->type())) {
      case cReportActionKind::Nothing: break;
      case cReportActionKind::Own: ok = runOwnAction(*this, *action); break;
      case cReportActionKind::Shared: ok = runCommonAction(action, table, record, hwnd, nullptr); break;
      case cReportActionKind::Refused: {
        const std::string text =
            std::string(action->nameKor().data()) + kMsgActionUnusableSeparator + kMsgReportActionUnusableTail;
        ok = qoErrorSetMsg(text.c_str());
        break;
      }
    }
  }
  if (!ok && report) qoErrorShow(hwnd);
  return ok;
}

int cReportView::loadMacro(const char* name, cMacro& macro) {
  if (!name || !*name) return qoErrorSetMsg(kMsgNoMacroName);
  cString bare;
  // A report keeps no macros of its own: only the table's dictionary has them.
  if (dicWhereByViewKind(viewType(), table != nullptr, name, bare) != 1)
    return qoErrorSetMsg(kMsgMacroNotInTable);
  return macroData(1, bare, macro, 0);
}

int cReportView::runMacro(cMacro& macro) {
  cReportMacroRunner runner(*this);
  return runMacroSteps(macro, runner);
}

void cReportView::menuCommand(uint16_t command, int) {
  const int popup = command < kMenuBarFirstId ? 1 : 0;
  cString text;
  cAction action;
  if (!getActionFromMenu(text, &action, menus, command, popup)) return;
  if (!runAction(&action, 0)) qoErrorShow(hwnd);
}

HMENU cReportView::menuHandle() const { return menus.bar ? menus.bar->menu() : nullptr; }

long cReportView::entries() const { return totalPages(); }

int cReportView::installMenus(const char* name) { return viewSetMenus(this, menus, name); }
