// The form's action runner: the action types a form runs itself (its
// records, its objects, its menus, its dialog result) and every other type
// handed to the common executor. Most types first write the record being
// edited, so that the action sees what the user typed.
// Exercised by tests/forms/form_events_test.cpp.
#include <algorithm>
#include <memory>

#include "controls/frame.h"
#include "controls/word_view.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/event.h"
#include "core/files.h"
#include "core/messages.h"
#include "forms/form_actions.h"
#include "forms/form_view.h"
#include "forms/user_item.h"
#include "language/actions/action.h"
#include "language/actions/action_executor.h"
#include "language/actions/action_params.h"
#include "language/actions/action_run.h"
#include "language/actions/macro.h"
#include "language/executor/executor.h"
#include "language/executor/record_find_var.h"
#include "language/executor/run_procedures.h"
#include "language/variables/variables.h"
#include "services/message_boxes.h"
#include "storage/records/record.h"
#include "storage/records/record_delete.h"
#include "storage/records/table_records.h"
#include "storage/sorting/record_search.h"
#include "storage/tables/table.h"

namespace {

// The types that write the record being edited before they run.
bool commitsFirst(uint16_t type) {
  // A type not listed here takes the default and saves first, so a new action type that must leave
  // the edited record alone has to be added. ACT_PROC is listed because actionProc decides about
  // saving itself: a key-down event must not save.
  switch (type) {
    case ACT_PROC:
    case ACT_MACRO:
    case ACT_UNDO_RECORD:
    case ACT_DLG_RETURN:
    case ACT_OBJ_SET_FOCUS:
    case ACT_OBJ_SHOW:
    case ACT_OBJ_HIDE:
    case ACT_OBJ_ENABLE:
    case ACT_OBJ_DISABLE:
    case ACT_OBJ_SET_TIMER:
    case ACT_OBJ_KILL_TIMER:
    case ACT_MENU_SET_MAIN:
    case ACT_MENU_POPUP:
    case ACT_PROGRESS_OPEN:
    case ACT_PROGRESS_SET_POS:
    case ACT_PROGRESS_CLOSE:
    case ACT_SQL_COUNT:
    case ACT_SQL_INFO_STR: return false;
    default: return true;
  }
}

// The variables of one action run: a fresh list of the form's variables,
// freed when the run ends.
struct cFreshVars {
  // Values set during a run stay in this list; varsToItems has to copy them to the form's items
  // before the destructor frees it. Copying is ruled out because two owners would free the same
  // list twice.
  explicit cFreshVars(const cFormView& view) : list(view.varList()) {}
  ~cFreshVars() { deleteVarList(list); }
  cFreshVars(const cFreshVars&) = delete;
  cFreshVars& operator=(const cFreshVars&) = delete;
  cVarList* list;
};

// A sub-table object shows another table file: the new view is made
// first, and only when it is there the old one goes with its table.
int changeSubtable(cFormView& view, cAction& action, const cActionParams& t) {
  cUserItem* item = view.input.findObject(t.text(0));
  if (!item) return 0;
  if (item->type() != ITEM_SUBTABLE) return qoErrorSetMsg(kMsgNotTableObject);
  HWND old = item->window;
  // The old view is asked before the item is touched, so a refusal leaves everything as it was.
  if (old && !SendMessageA(old, DOC_QUERYCLOSE, 0, 0)) return 0;
  cFreshVars vars(view);
  cActionRun run(action, view.baseTable(), view.recordBuffer(), view.wnd(), vars.list);
  // The second parameter is an expression, not a plain name: it is evaluated with the form's
  // record and variables, and the text it gives is then taken relative to the document.
  cString path = view.docRelativePath(run.exprText(t.text(1)));
  if (!qoIsFile(path)) {
    qoErrorSetFile(path);
    return errSetMsg(kMsgFileNotFound, QO_ERRNO_NO_FILE);
  }
  item->valueText = path;
  item->viewText = " ";
  // createEmbeddedView leaves the new window in item->window, so the field is emptied first while
  // the old handle waits in a local.
  item->window = nullptr;
  if (!view.itemControls.createEmbeddedView(item, kItemControlIdBase + item->index)) {
    item->window = old;
    item->valueText = item->source;
    return 0;
  }
  HWND fresh = item->window;
  // destroyEmbeddedView is given only the item, so the item must point at the old window during
  // the call. The new handle, saved in fresh, goes back afterwards.
  if (old) {
    item->window = old;
    view.itemControls.destroyEmbeddedView(item);
  }
  item->window = fresh;
  item->controlKind = ITEMWND_VIEW;
  return 1;
}

}  // namespace

// Runs one action in three stages: reset its results, run it, then apply the flags and row it left
// behind. With noApply the results stay in the action for the caller to use. A form that is
// closing answers 1 without running anything.
int cFormActions::run_action(cAction* action, cEvent* event, int showError, int noApply) {
  if (view_.closing) return 1;
  if (!action) {
    MbOK(view_.hwnd, kMsgNoFormActionPointer);
    return 0;
  }
  // Results of an earlier run of the same action object must not be applied again; row -1 stands
  // for no row.
  action->resultJump.setBlank();
  action->resultFlags = 0;
  action->resultRow = -1;
  if (action->type() == ACT_NONE || action->type() == ACT_STOP_MACRO) return 1;
  // A counter instead of a flag, so that a run started inside another one does not end the outer
  // one's mark. It also covers the save, and is lowered whether or not the action succeeds.
  ++view_.actionsRunning;
  // The order matters: when the save fails the action is not run at all, and the failure is
  // reported like one of the action itself.
  int ok = (!commitsFirst(action->type()) || view_.binding.saveRecord()) && runActionType(*action, event);
  --view_.actionsRunning;
  if (ok) {
    if (!noApply) applyActionResult(action->resultFlags, action->resultRow);
  } else if (showError) {
    qoErrorShow(view_.hwnd);
  }
  return ok;
}

// Dispatches on the type and answers nonzero for success. Actions that choose another row do not
// move the form here; they leave the row in the action, and run_action passes it to
// applyActionResult.
int cFormActions::runActionType(cAction& action, cEvent* event) {
  cActionParams t(action.param(), ";");
  switch (action.type()) {
    case ACT_PROC: return actionProc(action, event);
    case ACT_MACRO: {
      cMacro macro;
      return findMacro(macro, action.param()) && runMacroSteps(macro, event);
    }
    case ACT_REC_GOTO: return actionGoTo(action);
    case ACT_CLOSE:
      // Posted: the action ends before the form is asked to close.
      if (view_.modal) PostMessageA(view_.hwnd, FORM_ENDDIALOG, 0, 0);
      else if (view_.frame) PostMessageA(GetParent(view_.frame->wnd()), WM_CLOSE, 0, 0);
      return 1;
    case ACT_FIND: return actionFind(action);
    case ACT_PRINT: return view_.print(1);
    case ACT_UNSELECT: {
      if (!runCommonAction(&action, view_.table, view_.record, view_.hwnd, nullptr)) return 0;
      // Read after the common action has run, so this is the row current then and not the one
      // before.
      action.resultRow = static_cast<int32_t>(view_.curRno());
      return 1;
    }
    case ACT_REC_PASTE: {
      cFreshVars vars(view_);
      if (!runCommonAction(&action, view_.table, view_.record, view_.hwnd, vars.list)) return 0;
      // The buffer is read again before the items are refreshed; the other way round they would
      // show the record as it was before the paste.
      view_.readCurRecord();
      view_.binding.refreshAll();
      return 1;
    }
    case ACT_DEL_REC:
    case ACT_UNDEL_REC: return actionDelete(action);
    case ACT_UNDO_RECORD: view_.binding.undoRecord(); return 1;
    case ACT_DLG_RETURN: {
      // Outside a dialog there is nothing to return to; no message.
      if (!view_.modal) return 0;
      cActionRun run(action, view_.table, view_.record, view_.hwnd, nullptr);
      // The expression is evaluated now, and its number travels as the WPARAM of the posted
      // message, so nothing of this run is needed when the dialog ends.
      PostMessageA(view_.hwnd, FORM_ENDDIALOG, static_cast<WPARAM>(run.exprLong(t.text(0))), 0);
      return 1;
    }
    case ACT_OBJ_SET_FOCUS: return view_.objects.objSetFocus(t.text(0));
    case ACT_OBJ_SHOW:
    case ACT_OBJ_HIDE:
    case ACT_OBJ_RESET:
      for (int i = 0; i < t.count(); ++i) {
        if (action.type() == ACT_OBJ_SHOW) view_.objects.objShow(t.text(i));
        else if (action.type() == ACT_OBJ_HIDE) view_.objects.objHide(t.text(i));
        else view_.objects.objReset(t.text(i));
      }
      // The answers of the single calls are ignored: with "A;B;C" a failure on B still lets C be
      // handled, and the error it left is dropped here.
      qoErrorClear();
      return 1;
    case ACT_OBJ_ENABLE:
    case ACT_OBJ_DISABLE: {
      // Names that match no object are passed over.
      for (int i = 0; i < t.count(); ++i) {
        cUserItem* item = view_.input.findObject(t.text(i));
        if (item) enableItem(item, action.type() == ACT_OBJ_ENABLE);
      }
      qoErrorClear();
      return 1;
    }
    case ACT_OBJ_SET_TIMER: return view_.objects.objSetTimer(t.text(0), t.number(1));
    case ACT_OBJ_KILL_TIMER: return view_.objects.objKillTimer(t.text(0));
    case ACT_SUBTABLE_CHANGE: return changeSubtable(view_, action, t);
    case ACT_OBJ_SET_LIST:
      return objSetList(t.text(0), t.text(1), t.text(2), t.text(3), t.text(4));
    case ACT_SUBTABLE_PROC:
    case ACT_SUBTABLE_MACRO: {
      const bool proc = action.type() == ACT_SUBTABLE_PROC;
      // The last value is 1 only for a procedure whose third parameter is 0; another number there,
      // or a macro, gives 0.
      cObjectCall call{t.text(0), t.text(1), proc && t.number(2) == 0 ? 1 : 0};
      // Sent and not posted, because the call block lives on this stack frame and has to exist
      // until the handler is done. WPARAM 1 means a procedure, 2 a macro.
      return SendMessageA(view_.hwnd, DOC_OBJECTCALL, proc ? 1 : 2, reinterpret_cast<LPARAM>(&call)) != 0;
    }
    case ACT_MENU_SET_MAIN:
    case ACT_MENU_POPUP: return actionMenu(action, t);
    case ACT_PROGRESS_OPEN:
    case ACT_PROGRESS_SET_POS:
    case ACT_PROGRESS_CLOSE:
      // The macro runner shows the progress bar itself.
      return qoErrorSetMsg(action.nameKor() + kMsgActionUnusableSeparator + kMsgFormActionUnusableTail);
    case ACT_SQL_COUNT:
    case ACT_SQL_INFO_STR: {
      cFreshVars vars(view_);
      if (!runCommonAction(&action, view_.table, view_.record, view_.hwnd, vars.list)) return 0;
      view_.binding.varsToItems(vars.list);
      return 1;
    }
    default: {
      cFreshVars vars(view_);
      return runCommonAction(&action, view_.table, view_.record, view_.hwnd, vars.list);
    }
  }
}

// Runs the procedure named by the first parameter. A nonzero second parameter, or a form without a
// table, runs it once on the form's record; zero runs it over the whole table under a lock.
int cFormActions::actionProc(cAction& action, cEvent* event) {
  cActionParams t(action.param(), ";");
  const bool keyEvent = event && event->event() == EVENT_KEYDOWN;
  cFreshVars vars(view_);
  cActionRun run(action, view_.table, view_.record, view_.hwnd, vars.list);
  cRunContext context = run.context();
  context.event = event;
  if (!view_.table || t.number(1)) {
    // A key-down event runs on the record as stored: what is being typed
    // is left in its control.
    if (view_.table && view_.curRno() < view_.entries()) {
      if (!keyEvent && !view_.binding.saveRecord()) return 0;
      // A record in the writing state holds changes the table does not have yet, and reading it
      // again would lose them. This happens with key-down events, which skip the save.
      if (view_.status != REC_WRITING) view_.readCurRecord();
    } else if (!keyEvent && !view_.binding.commitFocused(0)) {
      return 0;
    }
    if (!procRunNamedOnRecord(t.text(0), &context, view_.curRno(), view_.record)) return 0;
    // When the procedure changed the buffer, the record must enter the writing state. If that is
    // refused, reading the stored record again discards the change.
    if (view_.table && recflagHas(view_.record, RECFLAG_CHANGED) && !view_.setRecStatus(REC_WRITING)) view_.readCurRecord();
  } else {
    if (!view_.binding.saveRecord()) return 0;
    // The edited record was saved first so that the run sees it. The lock is released before the
    // result is tested, so a failed run does not keep it, and the current record is read again
    // because the run may have changed it.
    if (!view_.table->lockAll()) return 0;
    int ran = procRunAll(t.text(0), &context);
    view_.table->unlockAll();
    view_.readCurRecord();
    if (!ran) return 0;
  }
  if (context.flags & RUN_FIELD_WRITTEN) view_.binding.refreshAll();
  view_.binding.varsToItems(vars.list);
  if (context.flags & RUN_APPENDED) action.resultFlags |= ACTRESULT_RECORDS;
  return 1;
}

int cFormActions::actionGoTo(cAction& action) {
  if (!view_.table) return 1;
  cActionParams t(action.param(), ";");
  long count = 1;
  if (t.filled(1)) {
    cFreshVars vars(view_);
    cActionRun run(action, view_.table, view_.record, view_.hwnd, vars.list);
    // A count below 1 becomes 1, so an expression giving 0 or -5 still moves by one.
    count = std::max(run.exprLong(t.text(1)), 1L);
  }
  long current = view_.curRno();
  long n = view_.entries();
  long row;
  // With 10 records, current row 4 and count 3: -2 gives row 1, -3 gives 7, -4 gives 9 (the last),
  // -5 gives 10 (one past the last), -6 gives 2, and other codes give 0.
  switch (t.number(0)) {
    case -2: row = current - count; break;
    case -3: row = current + count; break;
    case -4: row = n - 1; break;
    case -5: row = n; break;
    case -6: row = count - 1; break;
    default: row = 0; break;
  }
  action.resultFlags |= ACTRESULT_ROW;
  action.resultRow = static_cast<int32_t>(row);
  return 1;
}

int cFormActions::actionFind(cAction& action) {
  cActionParams t(action.param(), ";");
  if (!view_.table) return 1;
  int field = view_.table->fldNo(t.text(1));
  if (field < 0) return 0;
  uint16_t flags = findActionFlags(t.number(2), t.number(3), t.number(4));
  cFreshVars vars(view_);
  long found = -1;
  // A zero answer is an error and ends the action; a search that merely finds nothing succeeds and
  // leaves found at -1.
  if (!dbFindRecordWithVar(view_.table, view_.curRno(), field, t.text(0), vars.list, flags, &found)) return 0;
  if (found < 0) {
    // Nothing found: the macro goes where the action's jump says.
    action.resultJump = action.jump();
    return 1;
  }
  action.resultFlags |= ACTRESULT_ROW;
  action.resultRow = static_cast<int32_t>(found);
  return 1;
}

int cFormActions::actionDelete(cAction& action) {
  if (!view_.table) return 1;
  long first = 0;
  long last = view_.entries() - 1;
  // A nonzero parameter limits the action to the current row; otherwise the range is the whole
  // table.
  if (actionNumber(action.param())) first = last = view_.curRno();
  // An empty table gives the range 0 to -1, which counts as success with nothing to do.
  if (last < first || first < 0) return 1;
  DELETEINFO info{};
  int ok = action.type() == ACT_DEL_REC ? view_.table->records().recDelete(first, last, &info) : view_.table->records().recUndelete(first, last, &info);
  if (!ok) return 0;
  view_.readCurRecord();
  view_.binding.refreshAll();
  return 1;
}

int cFormActions::actionMenu(cAction& action, const cActionParams& t) {
  if (!t.filled(0)) return qoErrorSetMsg(kMsgNoFormMenuName);
  int ok;
  if (action.type() == ACT_MENU_SET_MAIN) {
    ok = viewSetMenus(&view_, view_.menus, t.text(0));
  } else {
    // The popup opens where the mouse is at this moment, so the position is stored before the menu
    // is shown.
    GetCursorPos(&view_.menus.popupAt);
    ok = viewShowPopupMenu(&view_, view_.menus, t.text(0));
  }
  // Both have shown their failure already.
  if (!ok) qoErrorClear();
  return ok;
}

void cFormActions::enableItem(cUserItem* item, bool enable) {
  if (enable) item->enable();
  else item->disable();
  // A rich-text field stays readable and selectable while disabled: its
  // editor only refuses changes.
  if (item->wndType() == ITEMWND_WORD) {
    // Enabling lifts the read-only state only when the form itself may be modified. The early
    // return keeps the window from being disabled below, which would stop scrolling and selecting.
    static_cast<cWord*>(item->control())->setReadOnly(enable && view_.canModify() ? 0 : 1);
    return;
  }
  if (item->window) EnableWindow(item->window, enable);
  // An embedded view needs its grid locked as well as its window disabled, and both follow the
  // same switch.
  if (item->window && item->wndType() == ITEMWND_VIEW) view_.itemControls.lockEmbeddedGrid(item, !enable);
}
