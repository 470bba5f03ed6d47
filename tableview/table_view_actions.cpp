// The grid's own runner for macro actions and macros: the action types a
// grid runs itself (procedures on its records, moves, finds, deletes,
// closing its document) and every other type handed to the common
// executor; the types only forms perform are refused. A cell's push
// button runs its field's procedure through the same runner.
// Exercised by tests/tableview/grid_commands_test.cpp.
#include <algorithm>
#include <memory>

#include "controls/frame.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "core/notification.h"
#include "language/actions/action.h"
#include "language/actions/action_executor.h"
#include "language/actions/action_params.h"
#include "language/actions/action_run.h"
#include "language/actions/macro.h"
#include "language/actions/macro_run.h"
#include "language/executor/executor.h"
#include "language/executor/record_find_var.h"
#include "language/executor/run_procedures.h"
#include "language/executor/stored_run_table.h"
#include "platform/ui/message_box.h"
#include "platform/window/window.h"
#include "services/message_boxes.h"
#include "services/wait_cursor.h"
#include "storage/dictionary/dictionary.h"
#include "storage/records/record.h"
#include "storage/records/record_delete.h"
#include "storage/records/table_records.h"
#include "storage/tables/field.h"
#include "storage/tables/table.h"
#include "tableview/column_layout.h"
#include "tableview/grid_actions.h"
#include "tableview/table_view.h"

namespace {

// Actions that work on the record as it stands: the others write the
// record being edited first.
bool gridCommitsFirst(uint16_t type) { return type != ACT_PROC && type != ACT_UNDO_RECORD; }

// The test relies on the numeric order of the action codes: both ends and everything between count
// as form-only, so a new code placed inside that span is refused by the grid unless runActionType
// gives it a case of its own.
bool formOnlyAction(uint16_t type) { return type >= ACT_OBJ_SET_FOCUS && type <= ACT_PROGRESS_CLOSE; }

// Lets the common macro stepper work on a grid: each step goes back through runAction with
// showError 0, so a failing step leaves its message in the error state for whoever started the
// macro to show.
class cGridMacroRunner : public cMacroStepRunner {
 public:
  explicit cGridMacroRunner(cTableView& view) : view_(view) {}
  int runStep(cAction& step, int) override { return view_.actionRunner.runAction(&step, 0); }
  long evaluateLong(const char* text) override {
    cTable* table = view_.baseTable();
    // The buffer is loaded again first, so the expression sees the current record as the steps
    // before it left it, not an older copy.
    view_.readCurRecord();
    cStoredRunTable run(*table);
    return qoGetExpressionLong(text, &run, table->curRno(), view_.recordBuffer(), nullptr, view_.wnd());
  }

 private:
  cTableView& view_;
};

}  // namespace

// Returns 1 with the macro loaded, or 0 with the message set. A name that resolves to somewhere
// other than the table's dictionary and a macro that cannot be loaded end in the same message.
int cGridActions::findGridMacro(cMacro& macro, const char* name) {
  if (!name || !*name) return qoErrorSetMsg(kMsgNoMacroName);
  cString bare;
  // A grid keeps its macros in its table's dictionary only.
  if (dicWhereByViewKind(view_.viewType(), 1, name, bare) != 1 || !view_.macroData(1, bare, macro, 0))
    return qoErrorSetMsg(kMsgMacroNotInTable);
  return 1;
}

// Also entered from within a running macro, when one of its steps is ACT_MACRO. A null macro gives
// 0 without setting a message.
int cGridActions::runMacro(cMacro* macro) {
  if (!macro) return 0;
  cWaitCursor wait;
  cGridMacroRunner runner(view_);
  return runMacroSteps(*macro, runner);
}

LRESULT cGridActions::onDocRunMacro(cMacro* macro) {
  if (view_.isWorking()) return 0;
  int ok = runMacro(macro);
  // The steps ran silently, so this is where a failure anywhere in the macro, nested ones
  // included, reaches the user.
  if (!ok) qoErrorShow(view_.hwnd);
  return ok;
}

int cGridActions::runAction(cAction* action, int showError) {
  if (!action) {
    MbOK(view_.hwnd, kMsgNoActionPointer);
    return 0;
  }
  // The results are cleared before anything can return, so a caller never reads the jump, flags or
  // row of an earlier run of the same action.
  action->resultJump.setBlank();
  action->resultFlags = 0;
  action->resultRow = -1;
  uint16_t type = action->type();
  // These two succeed before the commit below, so they leave a record being edited and the marked
  // rows as they are.
  if (type == ACT_NONE || type == ACT_STOP_MACRO) return 1;
  if (gridCommitsFirst(type) && !view_.saveCurRec()) return 0;
  view_.selection.freeSelections();
  int ok;
  {
    // The inner block ends the wait cursor before an error box can open or the grid is reset.
    cWaitCursor wait;
    ok = runActionType(*action);
  }
  if (ok) {
    // The reset goes to the first record, because row numbers may no longer mean the same records;
    // ACT_UNSELECT alone asks for the current number again.
    if (action->resultFlags & (ACTRESULT_RECORDS | ACTRESULT_ORDER))
      view_.onDocReset(0, type == ACT_UNSELECT ? view_.table->curRno() : 0);
  } else if (showError) {
    qoErrorShow(view_.hwnd);
  }
  return ok;
}

int cGridActions::runActionType(cAction& action) {
  cActionParams t(action.param(), ";,");
  switch (action.type()) {
    case ACT_PROC: return actionProcedure(action);
    case ACT_MACRO: {
      cMacro macro;
      return findGridMacro(macro, action.param()) && runMacro(&macro);
    }
    case ACT_REC_GOTO: {
      long n = 0;
      // The count expression is evaluated only when given; otherwise n stays 0 and the max calls
      // below turn it into 1.
      if (t.filled(1)) {
        cActionRun run(action, view_.table, view_.record, view_.hwnd, nullptr);
        n = run.exprLong(t.text(1));
      }
      long current = view_.table->curRno(), target = 0;
      // Record numbers count from 0 while the user's count from 1: code -6 with n = 5 gives target
      // 4. From record 10, code -3 without a count gives 11. Code -5 gives entries(), the place of
      // the new row. The target is not clamped here.
      switch (t.number(0)) {
        case -6: target = std::max(n, 1L) - 1; break;
        case -5: target = view_.entries(); break;
        case -4: target = view_.entries() - 1; break;
        case -3: target = current + std::max(n, 1L); break;
        case -2: target = current - std::max(n, 1L); break;
        default: target = 0; break;
      }
      SendMessageA(view_.hwnd, DOC_MOVERECORD, 0, static_cast<LPARAM>(target));
      return 1;
    }
    case ACT_CLOSE: {
      // Posted: the action and its macro end before the document closes.
      HWND holder = view_.frame ? GetParent(view_.frame->wnd()) : nullptr;
      if (holder) PostMessageA(holder, WM_CLOSE, 0, 0);
      return 1;
    }
    case ACT_FIND: {
      int field = view_.table->fldNo(t.text(1));
      if (field < 0) return 0;
      uint16_t flags = findActionFlags(t.number(2), t.number(3), t.number(4));
      long found = -1;
      if (!dbFindRecordWithVar(view_.table, view_.table->curRno(), field, t.text(0), nullptr, flags, &found)) return 0;
      // Finding nothing is no failure: the action's own jump is handed back as the result and 1 is
      // returned, whereas an unknown field or a failed search returns 0.
      if (found < 0) action.resultJump = action.jump();
      else SendMessageA(view_.hwnd, DOC_MOVERECORD, 0, static_cast<LPARAM>(found));
      return 1;
    }
    case ACT_FIND_IF: {
      if (!runCommonAction(&action, view_.table, view_.record, view_.hwnd, nullptr)) return 0;
      // runAction set resultRow to -1 beforehand, so the grid moves only when the common executor
      // found a row.
      if (action.resultRow >= 0) SendMessageA(view_.hwnd, DOC_MOVERECORD, 0, static_cast<LPARAM>(action.resultRow));
      return 1;
    }
    case ACT_PRINT: view_.print(1); return 1;
    case ACT_REC_PASTE: {
      if (!runCommonAction(&action, view_.table, view_.record, view_.hwnd, nullptr)) return 0;
      view_.readCurRecord();
      view_.painter.invalidateRows();
      return 1;
    }
    case ACT_DEL_REC:
    case ACT_UNDEL_REC: {
      long first = 0, last = view_.entries() - 1;
      // A nonzero parameter limits the work to the current record; otherwise it covers all of
      // them, 0 to 4 in a table of five. An empty table gives last = -1 and counts as done.
      if (actionNumber(action.param())) first = last = view_.table->curRno();
      if (first < 0 || last < first) return 1;
      DELETEINFO info{};
      int ok = action.type() == ACT_DEL_REC ? view_.table->records().recDelete(first, last, &info)
                                            : view_.table->records().recUndelete(first, last, &info);
      if (!ok) return 0;
      view_.readCurRecord();
      view_.painter.invalidateRows();
      return 1;
    }
    case ACT_UNDO_RECORD: view_.onDocUndoRecord(); return 1;
    default:
      if (formOnlyAction(action.type()))
        return qoErrorSetMsg(action.nameKor() + kMsgActionUnusableSeparator + kMsgGridActionUnusableTail);
      return runCommonAction(&action, view_.table, view_.record, view_.hwnd, nullptr);
  }
}

// A procedure on the current record (flag nonzero) or on all records.
int cGridActions::actionProcedure(cAction& action) {
  cActionParams t(action.param(), ";,");
  cActionRun run(action, view_.table, view_.record, view_.hwnd, nullptr);
  cRunContext context = run.context();
  if (t.number(1)) {
    long current = view_.table->curRno();
    // runAction does not commit for ACT_PROC, so it happens here. A stored record is saved and
    // read back; the new row has no stored record to read, so only the editor's value is taken
    // into the buffer.
    if (current < view_.entries()) {
      if (!view_.saveCurRec()) return 0;
      view_.readCurRecord();
    } else if (!view_.cellEdit.updateValue()) {
      return 0;
    }
    if (!procRunNamedOnRecord(t.text(0), &context, current, view_.record)) return 0;
    // The procedure changed the buffer only. If the record cannot be taken for writing, reading it
    // again drops those changes.
    if (recflagHas(view_.record, RECFLAG_CHANGED) && !view_.setRecStatus(REC_WRITING)) view_.readCurRecord();
  } else {
    if (!view_.saveCurRec() || !view_.table->lockAll()) return 0;
    int ran = procRunAll(t.text(0), &context);
    // Unlocking and reading again come before the result is tested, so a failed procedure neither
    // keeps the table locked nor leaves an outdated buffer.
    view_.table->unlockAll();
    view_.readCurRecord();
    if (!ran) return 0;
  }
  view_.painter.invalidateRows();
  view_.painter.move_block();
  // Makes runAction reset the grid, which brings in the new record count and moves to the first
  // record.
  if (context.flags & RUN_APPENDED) action.resultFlags |= ACTRESULT_RECORDS;
  return 1;
}

void cTableView::runProc(const char* text, int mode) {
  if (isWorking()) return;
  if (!updatable()) {
    MbError(hwnd, kMsgFormUpdateNotAllowed);
    return;
  }
  if (mode == 0) {
    if (table->curRno() < entries()) {
      if (!saveCurRec()) return;
      readCurRecord();
    } else if (!cellEdit.updateValue()) {
      return;
    }
    // The result is not needed: runProcText shows its own error, and the rows are repainted either
    // way.
    actionRunner.runProcText(false, text);
  } else if (mode == 1 || mode == 2) {
    if (!saveCurRec()) return;
    // A failed backup ends the run before the procedure touches a record.
    if (mode == 2 && !table->backup(1)) {
      qoErrorShow(hwnd);
      return;
    }
    actionRunner.runProcText(true, text);
  } else {
    return;
  }
  painter.invalidateRows();
  painter.move_block();
}

// Procedure text on every record, under the whole-table lock so that no
// one else writes meanwhile, or on the current record, whose changes wait
// for the next commit.
int cGridActions::runProcText(bool all, const char* text) {
  cStoredRunTable run(*view_.table);
  cRunContext context;
  context.view = &view_;
  context.table = &run;
  int done = 0;
  if (all) {
    if (view_.table->lockAll()) {
      int32_t errorPosition = 0;
      done = procRunTextAll(text, &context, &errorPosition);
      view_.table->unlockAll();
    }
    view_.readCurRecord();
  } else if (view_.setRecStatus(REC_WRITING)) {
    done = procRunTextOnRecord(text, &context, view_.table->curRno(), view_.record);
    // A text that changed nothing gives the record back at once, so no write is left pending.
    if (!recflagHas(view_.record, RECFLAG_CHANGED)) view_.setRecStatus(REC_IDLE);
  }
  if (!done) {
    qoErrorShow(view_.hwnd);
    return 0;
  }
  if (context.flags & RUN_APPENDED) view_.notify(NOTI_ENTRIES, static_cast<int32_t>(view_.entries()));
  return 1;
}

// The push button of a cell: the field's procedure on the current record,
// or the file the field names played (else opened).
void cGridActions::pushCell() {
  const cFld* field = view_.table->getFld(view_.fid->fldNo(view_.curFid));
  if (!field) return;
  if (field->clickProc.length() > 0) {
    cString param = field->clickProc;
    // The second parameter selects the current record in actionProcedure: a field procedure "calc"
    // becomes "calc,1", and without the suffix it would run on all records.
    param << ",1";
    cAction action(_GetActionName(ACT_PROC), param);
    runAction(&action, 1);
    return;
  }
  // Reached only without a click procedure, for a string field whose lowest format bit is set; the
  // second call is made only when the first returns 0.
  if (field->type == TYPE_STR && (field->format & 1) && !view_.menus.execShell(2, 0)) view_.menus.execShell(1, 1);
}
