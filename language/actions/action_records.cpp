// The actions on the records of the table: finding and selecting by a
// named condition, dropping selection levels, sorting, shuffling, copying
// and pasting records, packing and emptying, and the actions that open
// another table file.
// Exercised by tests/language/actions/action_test.cpp.
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/notification.h"
#include "language/actions/action_kinds.h"
#include "language/actions/table_macros.h"
#include "language/actions/view_sort.h"
#include "language/executor/run_procedures.h"
#include "language/executor/run_view.h"
#include "language/host/language_host.h"
#include "platform/window/window.h"
#include "services/app_info.h"
#include "storage/rewrites/table_copies.h"
#include "storage/rewrites/table_rewrites.h"
#include "storage/sorting/table_selection.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"

namespace {

// The record flag is set even without a window, so the caller learns of the change either way.
// With a window the view gets the selection message before the entries message.
void notifySelection(const cActionRun& run) {
  run.action.resultFlags |= ACTRESULT_RECORDS;
  if (!run.view) return;
  cNoti selected;
  selected.send(run.view, NOTI_SELECTED);
  cNoti entries;
  entries.send(run.view, NOTI_ENTRIES);
}

}  // namespace

// Looks for a record that meets the named condition and hands it back as the result row. The
// parameter is cut at commas as well as semicolons, so a condition name with a comma in it would
// be split.
int actionFindIf(cActionRun& run) {
  cActionParams t(run.action.param(), ";,");
  // A non-zero second token searches from record 0. Otherwise the current record is passed over:
  // on record 4 the search starts at 5, so repeating the step moves on instead of finding the same
  // record again.
  long from = t.number(1) ? 0 : run.current() + 1;
  cRunContext c = run.context();
  long found = -1;
  if (from >= run.table->entries()) {
    // Searching from beyond the last record finds nothing; that is a jump,
    // not a failure.
    run.action.resultJump = run.action.jump();
    return 1;
  }
  // A condition that could not be run fails the step. One that ran and matched nothing leaves
  // found at -1, and that is answered with the jump.
  if (!condFindFirst(t.text(0), &c, from, &found, nullptr)) return 0;
  if (found < 0) {
    run.action.resultJump = run.action.jump();
  } else {
    run.action.resultFlags |= ACTRESULT_ROW;
    run.action.resultRow = static_cast<int32_t>(found);
  }
  return 1;
}

int actionSelectIf(cActionRun& run) {
  cActionParams t(run.action.param(), ";");
  if (t.text(0).isBlank()) return qoErrorSetMsg(kMsgConditionNameNotSpecified);
  // The count starts at -1 so that 0 below can only mean that condSelect itself reported an empty
  // result, not that it failed before counting.
  long count = -1;
  long count2 = -1;
  // A non-zero second token accepts an empty selection: the view is then notified of it and the
  // jump is still taken.
  int acceptEmpty = t.number(1) != 0;
  if (condSelect(t.text(0), run.viewObject, run.runTable(), run.variables, &count, &count2, acceptEmpty)) {
    notifySelection(run);
    if (count == 0) run.action.resultJump = run.action.jump();
    return 1;
  }
  // An empty result that is not accepted comes back from condSelect as a failure. It is turned
  // into a jump here, and the error is cleared so that it does not outlive a step that succeeds.
  // Other failures fall through to 0.
  if (!acceptEmpty && count == 0) {
    qoErrorClear();
    run.action.resultJump = run.action.jump();
    return 1;
  }
  return 0;
}

// The parameter names the fields; without one the person is asked, and a
// cancelled question selects nothing.
int actionSelectGroup(cActionRun& run) {
  cString fields(run.action.param());
  if (fields.isBlank()) {
    // A macro can run without a view; the application's top window then owns the question.
    HWND owner = run.view ? run.view : qoApp()->getAppTopWindow();
    if (!languageHost().askGroupFields(owner, run.table, fields) || fields.isBlank()) return 1;
  }
  if (!run.table->selection().recSelectGroup(fields)) return 0;
  notifySelection(run);
  return 1;
}

// Drops one selection level, or all of them when the parameter is a non-zero number: with three
// levels, "1" drops three and an empty parameter drops one. With no level there is nothing to do,
// and the step succeeds without notifying the view.
int actionUnselect(cActionRun& run) {
  int depth = run.table->order().selected();
  if (depth < 1) return 1;
  int count = actionNumber(run.action.param()) ? depth : 1;
  for (int i = 0; i < count; ++i)
    if (!run.table->order().unselect()) return 0;
  notifySelection(run);
  return 1;
}

// The first token is the sort definition, the second a flag handed on with it. The order flag is
// raised only once the sort has succeeded.
int actionSort(cActionRun& run) {
  cActionParams t(run.action.param(), ";");
  if (!sortByDefinition(run.viewObject, run.table, t.text(0), t.number(1) != 0)) return 0;
  run.action.resultFlags |= ACTRESULT_ORDER;
  return 1;
}

// The view object gets the first try; the table's own selection is shuffled only when there is no
// view object or its shuffle answers 0. The step succeeds in each case.
int actionShuffle(cActionRun& run) {
  if (run.viewObject && run.viewObject->shuffle()) return 1;
  if (run.table) run.table->selection().shuffle();
  return 1;
}

// Runs a query file and copies the table it produced to the target named by the second token. A
// missing query file fails the step before the host is asked.
int actionQuery(cActionRun& run) {
  cActionParams t(run.action.param(), ";");
  cString query = run.filePath(run.exprText(t.text(0)));
  if (!qoIsFile(query)) return 0;
  cString resultPath;
  if (!languageHost().runQuery(query, resultPath)) return 0;
  // The result table is only an intermediate, so the last argument has it deleted after the copy,
  // whether or not the copy succeeded. The 0 before it leaves triggers off.
  return actionCopyAll(run, resultPath, run.filePath(run.exprText(t.text(1))), actionCopyMode(t.number(2)), 0,
                       true);
}

int actionRecCopy(cActionRun& run) {
  cActionParams t(run.action.param(), ";");
  cString target = run.filePath(run.exprText(t.text(0)));
  // Both ends of the range are included: ten records give 0 to 9, and a non-zero second token on
  // record 4 gives 4 to 4. An empty table gives 0 to -1, an empty range.
  long first = 0;
  long last = run.table->entries() - 1;
  if (t.number(1)) first = last = run.current();
  return actionCopyRange(run, run.table, target, first, last, actionCopyMode(t.number(2)));
}

int actionRecPaste(cActionRun& run) {
  cActionParams t(run.action.param(), ";");
  cString source = run.filePath(run.exprText(t.text(0)));
  // A source file that does not exist is an expected case here: the macro takes the jump instead
  // of stopping.
  if (!qoIsFile(source)) {
    run.action.resultJump = run.action.jump();
    return 1;
  }
  int ok;
  // A named condition steers the paste when the second token has text; an absent or empty token
  // pastes straight from the file.
  if (t.filled(1)) ok = condPaste(t.text(1), run.viewObject, run.runTable(), source, run.variables, 1, nullptr);
  else
    ok = run.table->rewrites().pasteFromFile(source, nullptr, nullptr, 1, nullptr, nullptr);
  if (ok) run.action.resultFlags |= ACTRESULT_RECORDS;
  return ok;
}

int actionPack(cActionRun& run) {
  // SendMessageA returns only after the view has handled the message, so the pack cannot start
  // before that. A posted message would lose this order.
  if (run.view) SendMessageA(run.view, DOC_FREETEMP, 0, 0);
  if (!run.table->rewrites().pack()) return 0;
  run.action.resultFlags |= ACTRESULT_RECORDS;
  return 1;
}

int actionEmpty(cActionRun& run) {
  if (!run.table->rewrites().empty()) return 0;
  run.action.resultFlags |= ACTRESULT_RECORDS;
  return 1;
}

// Runs a procedure over another table file. The path is used as written, not evaluated as an
// expression, and the context gets neither the view nor the variables of this run.
int actionProcEx(cActionRun& run) {
  cActionParams t(run.action.param(), ";");
  cString path = run.filePath(t.text(0));
  if (!qoIsFile(path)) return 0;
  cTable other;
  if (!other.open(path)) return 0;
  // The context points at this adapter, so the table and the adapter must both stay alive until
  // procRunAll returns.
  cStoredRunTable adapter(other);
  cRunContext c;
  c.table = &adapter;
  return procRunAll(t.text(1), &c);
}

int actionMacroEx(cActionRun& run) {
  cActionParams t(run.action.param(), ";");
  cString path = run.filePath(t.text(0));
  if (!qoIsFile(path)) return 0;
  cTable* opened = dbOpenFileMacro(path, t.text(1), nullptr);
  if (!opened) return 0;
  // The opened table belongs to this step, which needs only to know that the open succeeded.
  delete opened;
  return 1;
}

// Copies between two files without touching the run's own table. Unlike actionQuery it asks for
// triggers to run and keeps the source.
int actionRecCopyEx(cActionRun& run) {
  cActionParams t(run.action.param(), ";");
  cString source = run.filePath(run.exprText(t.text(0)));
  cString target = run.filePath(run.exprText(t.text(1)));
  return actionCopyAll(run, source, target, actionCopyMode(t.number(2)), 1, false);
}

int actionCopyAll(cActionRun& run, const char* sourcePath, const char* targetPath, int mode, int runTrigger,
                  bool deleteSource) {
  cTable source;
  int ok = source.open(sourcePath);
  if (ok) ok = actionCopyRange(run, &source, targetPath, 0, source.entries() - 1, mode, runTrigger);
  // The source is closed before the deletion below, since Windows normally refuses to delete a
  // file that is still held open.
  source.close();
  if (deleteSource) {
    // A temporary table goes with its companions; the copy's outcome stands.
    qoErrorStop();
    // When the table cannot be removed by its name, the single file at the path is deleted
    // instead. Neither outcome changes ok.
    if (!cTableName(sourcePath).kill()) qoDeleteFile(sourcePath);
    qoErrorStart();
  }
  return ok;
}

// Both the current table and tables opened by path are copied through this one request. The bounds
// are inclusive and narrowed to 32 bits, and any non-zero runTrigger becomes 1.
int actionCopyRange(cActionRun&, cTable* source, const char* targetPath, long first, long last, int mode,
                    int runTrigger) {
  cCopyToFile request;
  request.mode = mode;
  request.target = targetPath;
  request.first = static_cast<int32_t>(first);
  request.last = static_cast<int32_t>(last);
  request.runTrigger = runTrigger ? 1 : 0;
  request.successWhenEmpty = 1;
  return source->rewrites().copyToFile(request);
}
