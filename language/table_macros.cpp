/*
 * Runs macros and single actions directly on a table, with a view being optional. tableGetMacro
 * fetches a macro, and tableRunMacro hands its steps to runMacroSteps through a cTableRunner,
 * which sends each one to tableRunAction. There a cTableStep lives for just that one step: it
 * handles the actions that need the table itself, refuses those the table runner cannot serve and
 * leaves the rest to runCommonAction. What carries over between steps is the table with its
 * current record number, and the caller's variable list.
 */
#include "language/table_macros.h"

#include <algorithm>
#include <vector>

#include "core/error_state.h"
#include "core/messages.h"
#include "language/action.h"
#include "language/action_executor.h"
#include "language/action_params.h"
#include "language/executor.h"
#include "language/language_host.h"
#include "language/macro.h"
#include "language/macro_run.h"
#include "language/run_procedures.h"
#include "language/run_view.h"
#include "language/stored_automation.h"
#include "language/stored_run_table.h"
#include "services/wait_cursor.h"
#include "storage/dictionary.h"
#include "storage/record.h"
#include "storage/record_delete.h"
#include "storage/table.h"

namespace {

// The current record of the table read into a buffer of its own; a new
// record position reads as the table's defaults.
std::vector<char> currentRecord(cTable* table) {
  std::vector<char> buffer(static_cast<size_t>(table->recSize()), 0);
  long current = table->curRno();
  // Stored records have positions 0 to entries() - 1. With 5 records, position 5 is the new record
  // and takes the defaults, as does a negative position.
  if (current >= 0 && current < table->entries()) {
    qoErrorStop();
    table->recRead(buffer.data(), current);
    qoErrorStart();
  } else {
    table->recNewDef(buffer.data());
  }
  return buffer;
}

// The types the table runner refuses: they need a view, a document window
// or a person at the screen.
bool refusedOnTable(uint16_t type) {
  if (type == ACT_CLOSE || type == ACT_PRINT || type == ACT_UNDO_RECORD || type == ACT_DIAL) return true;
  // The range tests rely on the numeric order of the ACT_ constants: a constant added between two
  // ends is refused as well. The cases run() names itself are decided before this test.
  if (type >= ACT_GO_FORM_VIEW && type <= ACT_MODAL_CLOSE) return true;
  if (type >= ACT_DLG_CONFIG && type <= ACT_DLG_GET_PASSWORD) return true;
  return type >= ACT_EXIT_PROGRAM && type <= ACT_PROGRESS_CLOSE;
}

int refuse(const cAction& action) {
  return qoErrorSetMsg(action.nameKor() + kMsgActionUnusableSeparator + kMsgActionUnusableTail);
}

class cTableStep {
 public:
  cTableStep(cTable* table, cAction& action, cVarList* variables, HWND view)
      : table_(table), action_(action), variables_(variables), view_(view), run_(*table) {
    context_.view = view ? languageHost().viewOfWindow(view) : nullptr;
    // The context points at run_ inside this same object, so a step must not be copied or moved:
    // the copy's context would still point at the original's run_.
    context_.table = &run_;
    context_.locals = variables;
  }

  int run() {
    switch (action_.type()) {
      case ACT_NONE:
      case ACT_STOP_MACRO:
      case ACT_DLG_RETURN: return 1;
      case ACT_PROC: return proc();
      case ACT_MACRO: return macro();
      case ACT_REC_GOTO: return goTo();
      case ACT_FIND: return find();
      case ACT_FIND_IF: return findIf();
      case ACT_DEL_REC:
      case ACT_UNDEL_REC: return deleteOrUndelete();
      // A jump reads the record it tests itself.
      case ACT_JUMP: return runCommonAction(&action_, table_, nullptr, view_, variables_);
      default:
        if (refusedOnTable(action_.type())) return refuse(action_);
        return runCommonAction(&action_, table_, record(), view_, variables_);
    }
  }

 private:
  int proc() {
    cActionParams t(action_.param(), ";,");
    // A second parameter of zero runs the procedure through procRunAll; any other number runs it
    // on the current record only.
    if (!t.number(1)) return procRunAll(t.text(0), &context_);
    long current = table_->curRno();
    if (!procRunNamedOnRecord(t.text(0), &context_, current, record())) return 0;
    // Nothing is stored when the procedure wrote no field, or when the table stands on the
    // new-record position, which has no stored record to update.
    if (!(context_.flags & RUN_FIELD_WRITTEN) || current >= table_->entries()) return 1;
    // The changed record goes back with its index upkeep and triggers.
    return table_->recUpdate(record(), current, nullptr);
  }

  int macro() {
    cMacro found;
    if (!tableGetMacro(table_, found, action_.param(), view_)) return 0;
    // The inner macro works on the same table and variable list, so a record move it makes still
    // holds for the outer steps that follow.
    return tableRunMacro(table_, &found, variables_, view_);
  }

  int goTo() {
    cActionParams t(action_.param(), ";,");
    long count = 0;
    if (t.has(1))
      count = qoGetExpressionLong(t.text(1), &run_, table_->curRno(), record(), variables_, nullptr);
    // A missing, zero or negative count becomes 1, so -3 and -2 move by one record and -6 goes to
    // the first.
    long k = std::max(count, 1L);
    long c = table_->curRno();
    long n = table_->entries();
    long target;
    // Code -6 takes the count as a record number from 1, so a count of 3 gives position 2. Codes
    // that are not listed go to the first record.
    switch (t.number(0)) {
      case -6: target = k - 1; break;
      case -5: target = n; break;
      case -4: target = n - 1; break;
      case -3: target = c + k; break;
      case -2: target = c - k; break;
      default: target = 0; break;
    }
    // Moves stay on the records of the table; only the new-record move
    // goes past the last one.
    if (t.number(0) != -5) target = std::clamp(target, 0L, std::max(n - 1, 0L));
    table_->setCurRno(target);
    return 1;
  }

  int find() {
    cActionParams t(action_.param(), ";,");
    if (table_->fldNo(t.text(1)) < 0) return 0;
    return qoErrorSetMsg(action_.nameKor() + kMsgActionNotBuiltTail);
  }

  int findIf() {
    if (!runCommonAction(&action_, table_, record(), nullptr, variables_)) return 0;
    // A negative resultRow leaves the position as it was, and the step still succeeds.
    if (action_.resultRow >= 0) table_->setCurRno(action_.resultRow);
    return 1;
  }

  int deleteOrUndelete() {
    long first = 0;
    long last = table_->entries() - 1;
    // A nonzero parameter narrows the range to the current record; otherwise it covers the whole
    // table, 0 to 9 for 10 records.
    if (actionNumber(action_.param())) first = last = table_->curRno();
    // An empty table has no range to change.
    if (last < first) return 1;
    DELETEINFO info;
    if (action_.type() == ACT_DEL_REC) return table_->recDelete(first, last, &info);
    return table_->recUndelete(first, last, &info);
  }

  // The current record, read when a step first needs it.
  char* record() {
    // An empty buffer means not read yet. Later calls in the same step return the same buffer,
    // which is how proc() hands recUpdate the fields the procedure has just written.
    if (record_.empty()) record_ = currentRecord(table_);
    return record_.data();
  }

  cTable* table_;
  cAction& action_;
  cVarList* variables_;
  HWND view_;
  cStoredRunTable run_;
  std::vector<char> record_;
  cRunContext context_;
};

class cTableRunner : public cMacroStepRunner {
 public:
  cTableRunner(cTable* table, cVarList* variables, HWND view) : table_(table), variables_(variables), view_(view) {}

  int runStep(cAction& step) override { return tableRunAction(table_, &step, variables_, view_); }

  long evaluateLong(const char* text) override {
    // Read afresh for each expression, since an earlier step may have moved the table or changed
    // the record.
    std::vector<char> record = currentRecord(table_);
    cStoredRunTable run(*table_);
    return qoGetExpressionLong(text, &run, table_->curRno(), record.data(), variables_, nullptr);
  }

 private:
  cTable* table_;
  cVarList* variables_;
  HWND view_;
};

}  // namespace

int tableGetMacro(cTable* table, cMacro& macro, const char* name, HWND view) {
  if (!name || !*name) return qoErrorSetMsg(kMsgNoMacroName);
  cString bare;
  int inTable = dicWhereByViewKind(0, 0, name, bare);
  cRunView* viewObject = view ? languageHost().viewOfWindow(view) : nullptr;
  // With a view object, the view looks up both kinds of macro. Without one, only a name that
  // dicWhereByViewKind places in the table can be fetched.
  if (viewObject) return viewObject->macroData(inTable, bare, macro);
  if (!inTable)
    return qoErrorSetMsg(cString(kMsgMacroOutsideTableHead) + name + kMsgMacroOutsideTableTail);
  return dicGetMacro(table->path(), bare, macro);
}

int tableRunMacro(cTable* table, cMacro* macro, cVarList* variables, HWND view) {
  if (!macro) return qoErrorSetMsg(kMsgNoMacroName);
  cTableRunner runner(table, variables, view);
  return runMacroSteps(*macro, runner);
}

int tableRunAction(cTable* table, cAction* action, cVarList* variables, HWND view) {
  if (!action) return qoErrorSetMsg(kMsgNoActionPointer);
  // Results are kept in the action itself, so a jump or flags left by an earlier run of the same
  // step must go before it runs again.
  action->resultJump.setBlank();
  action->resultFlags = 0;
  cWaitCursor wait;
  cTableStep step(table, *action, variables, view);
  return step.run();
}

cTable* dbOpenFileMacro(const char* path, const char* macroName, cVarList* variables) {
  cTable* table = newOpenTable(path);
  if (!table || !macroName || !*macroName) return table;
  cMacro macro;
  // A macro that cannot be fetched still leaves the table open and returned; only a fetched macro
  // that fails closes it.
  if (tableGetMacro(table, macro, macroName, nullptr) && !tableRunMacro(table, &macro, variables, nullptr)) {
    delete table;
    return nullptr;
  }
  return table;
}

// The caller owns the returned table and must delete it; null means the open failed.
cTable* newOpenTable(const char* path) {
  auto* table = new cTable();
  if (table->open(path)) return table;
  delete table;
  return nullptr;
}
