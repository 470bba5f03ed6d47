// Exercised by tests/language/actions/table_runner_test.cpp.
#include "language/actions/table_macros.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/messages.h"
#include "language/actions/action.h"
#include "language/actions/action_executor.h"
#include "language/actions/action_params.h"
#include "language/actions/macro.h"
#include "language/actions/macro_run.h"
#include "language/actions/stored_automation.h"
#include "language/executor/executor.h"
#include "language/executor/record_find_var.h"
#include "language/executor/record_window.h"
#include "language/executor/run_code_cache.h"
#include "language/executor/run_procedures.h"
#include "language/executor/run_view.h"
#include "language/executor/stored_run_table.h"
#include "language/host/language_host.h"
#include "services/wait_cursor.h"
#include "storage/dictionary/dictionary.h"
#include "storage/records/record.h"
#include "storage/records/record_delete.h"
#include "storage/records/table_batch.h"
#include "storage/records/table_records.h"
#include "storage/tables/record_field_flags.h"
#include "storage/tables/table.h"

namespace {

// The types the table runner refuses: they need a view, a document window
// or a person at the screen.
bool refusedOnTable(uint16_t type) {
  if (type == ACT_CLOSE || type == ACT_PRINT || type == ACT_UNDO_RECORD || type == ACT_DIAL) return true;
  if (type >= ACT_GO_FORM_VIEW && type <= ACT_MODAL_CLOSE) return true;
  if (type >= ACT_DLG_CONFIG && type <= ACT_DLG_GET_PASSWORD) return true;
  return type >= ACT_EXIT_PROGRAM && type <= ACT_PROGRESS_CLOSE;
}

int refuse(const cAction& action) {
  return qoErrorSetMsg(action.nameKor() + kMsgActionUnusableSeparator + kMsgActionUnusableTail);
}

// The steps that work on the records only through this table object (as
// the open batch holds them) and one record at a time: a run keeps its
// batch open across them. Every other step (a procedure over every record
// with its index rebuilding, deleting, a nested macro, a copy, a pack,
// another document, a person looking at the screen) finds what the run
// wrote in the file first.
bool typeRunsInBatch(uint16_t type) {
  switch (type) {
    case ACT_NONE:
    case ACT_PROC:
    case ACT_REC_GOTO:
    case ACT_FIND:
    case ACT_FIND_IF:
    case ACT_DLG_RETURN:
    case ACT_JUMP:
    case ACT_STOP_MACRO: return true;
    default: return false;
  }
}

// The separators the steps' parameters are cut at (a Jump's at ";"
// only): one object each, so that a step's kept tokens are known by
// their address.
constexpr char kStepSeparators[] = ";,";
constexpr char kJumpSeparators[] = ";";

// What a step of a run works out once and uses on every record: its
// parameter cut into tokens and the code of the procedure or condition it
// names. The kept copy of the parameter shares the action's characters,
// which therefore cannot change in place: the same characters are the
// same text.
struct cStepState {
  cString text;
  // The separators it was cut at: the steps name them by literals.
  const char* separators = nullptr;
  std::optional<cActionParams> params;
  cKeptCodeHint code;
};

// Actions run on a table without a view: one action, or the steps of a
// macro one after another. What every step needs (the language's view of
// the table, the run context, a buffer for the current record) is made
// once for the run.
class cTableActions {
 public:
  cTableActions(cTable* table, cVarList* variables, HWND view)
      : table_(table), variables_(variables), view_(view), run_(*table),
        records_(table), record_(static_cast<size_t>(std::max(table->recSize(), 1)), 0) {
    context_.view = view ? languageHost().viewOfWindow(view) : nullptr;
    context_.table = &run_;
    context_.locals = variables;
  }

  int run(cAction& action, cStepState& state) {
    switch (action.type()) {
      case ACT_NONE:
      case ACT_STOP_MACRO:
      case ACT_DLG_RETURN: return 1;
      case ACT_JUMP: return jump(action, state);
      default: break;
    }
    // Every other step may change the record it was given or the file: it
    // starts from the record held (or reads it) and leaves none held, but
    // for a record it wrote that the window took.
    recordRead_ = holds(table_->curRno());
    heldAfter_ = -1;
    int ok = runChanging(action, state);
    held_ = heldAfter_;
    return ok;
  }

  // Whether the step can run in the run's batch (see typeRunsInBatch): a
  // procedure only on the current record.
  bool runsInBatch(const cAction& action, cStepState& state) {
    if (!typeRunsInBatch(action.type())) return false;
    return action.type() != ACT_PROC || params(action, kStepSeparators, state).number(1) != 0;
  }

  // A condition only reads the record: what it read stays held.
  int jump(cAction& action, cStepState& state) {
    return runJump(
        action, params(action, kJumpSeparators, state), table_, context_,
        [this]() -> char* {
          long current = table_->curRno();
          if (holds(current)) return record_.data();
          held_ = -1;
          if (!records_.read(current, record_.data())) return nullptr;
          hold(current);
          return record_.data();
        },
        &state.code);
  }

  // An integer expression on the current record (read afresh), with the
  // run's variables and no view window.
  long evaluateLong(const char* text) {
    recordRead_ = false;
    held_ = -1;
    long value = qoGetExpressionLong(text, &run_, table_->curRno(), record(), variables_, nullptr);
    held_ = -1;
    return value;
  }

 private:
  int runChanging(cAction& action, cStepState& state) {
    switch (action.type()) {
      case ACT_PROC: return proc(action, state);
      case ACT_MACRO: return macro(action);
      case ACT_REC_GOTO: return goTo(action, state);
      case ACT_FIND: return find(action, state);
      case ACT_FIND_IF: return findIf(action);
      case ACT_DEL_REC:
      case ACT_UNDEL_REC: return deleteOrUndelete(action);
      default:
        if (refusedOnTable(action.type())) return refuse(action);
        return runCommonAction(&action, table_, record(), view_, variables_);
    }
  }

  int proc(cAction& action, cStepState& state) {
    const cActionParams& t = params(action, kStepSeparators, state);
    if (!t.number(1)) return procRunAll(t.text(0), &context_);
    long current = table_->curRno();
    if (!procRunNamedOnRecord(t.text(0), &context_, current, record(), &state.code)) return 0;
    if (!(context_.flags & RUN_FIELD_WRITTEN) || current >= table_->entries()) return 1;
    // The changed record goes back with its index upkeep and triggers.
    records_.writing(current);
    if (!table_->records().recUpdate(record(), current, nullptr)) return 0;
    if (records_.wrote(record())) {
      // The buffer now holds the stored record, as a read would give it.
      recflagRemove(record_.data(), RECFLAG_MARK | RECFLAG_CHANGED);
      heldAfter_ = current;
      heldAt_ = table_->changeCount();
    }
    return 1;
  }

  int macro(cAction& action) {
    cMacro found;
    if (!tableGetMacro(table_, found, action.param(), view_)) return 0;
    return tableRunMacro(table_, &found, variables_, view_);
  }

  int goTo(cAction& action, cStepState& state) {
    const cActionParams& t = params(action, kStepSeparators, state);
    long count = 0;
    if (t.has(1)) count = qoGetExpressionLong(t.text(1), &run_, table_->curRno(), record(), variables_, nullptr);
    long k = std::max(count, 1L);
    long c = table_->curRno();
    long n = table_->entries();
    long target;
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

  int find(cAction& action, cStepState& state) {
    const cActionParams& t = params(action, kStepSeparators, state);
    int field = table_->fldNo(t.text(1));
    if (field < 0) return 0;
    long found = -1;
    if (!dbFindRecordWithVar(table_, table_->curRno(), field, t.text(0), variables_,
                             findActionFlags(t.number(2), t.number(3), t.number(4)), &found))
      return 0;
    if (found < 0)
      action.resultJump = action.jump();
    else
      table_->setCurRno(found);
    return 1;
  }

  int findIf(cAction& action) {
    if (!runCommonAction(&action, table_, record(), nullptr, variables_)) return 0;
    if (action.resultRow >= 0) table_->setCurRno(action.resultRow);
    return 1;
  }

  int deleteOrUndelete(cAction& action) {
    long first = 0;
    long last = table_->entries() - 1;
    if (actionNumber(action.param())) first = last = table_->curRno();
    // An empty table has no range to change.
    if (last < first) return 1;
    DELETEINFO info;
    if (action.type() == ACT_DEL_REC) return table_->records().recDelete(first, last, &info);
    return table_->records().recUndelete(first, last, &info);
  }



  // The tokens of a step's parameter, cut when the step first runs or its
  // text changed; a new text forgets the code the old one named.
  const cActionParams& params(const cAction& action, const char* separators, cStepState& state) {
    const cString& text = action.param();
    if (state.params && state.separators == separators && state.text.data() == text.data()) return *state.params;
    state.text = text;
    state.separators = separators;
    state.params.emplace(text, separators);
    state.code = cKeptCodeHint{};
    return *state.params;
  }

  // The current record, read when a step first needs it; a new record
  // position reads as the table's defaults.
  char* record() {
    if (recordRead_) return record_.data();
    recordRead_ = true;
    long current = table_->curRno();
    if (current >= 0 && current < table_->entries()) {
      qoErrorStop();
      if (records_.read(current, record_.data())) hold(current);
      else std::fill(record_.begin(), record_.end(), 0);
      qoErrorStart();
    } else {
      table_->records().recNewDef(record_.data());
    }
    return record_.data();
  }

  // The buffer holds the stored record as read: the table has changed no
  // stored record since and no step has written into the buffer.
  bool holds(long current) const {
    return held_ == current && heldAt_ == table_->changeCount() && !recflagHas(record_.data(), RECFLAG_CHANGED);
  }
  void hold(long current) {
    held_ = current;
    heldAt_ = table_->changeCount();
  }

  cTable* table_;
  cVarList* variables_;
  HWND view_;
  cStoredRunTable run_;
  cRunContext context_;
  // The stored records as the steps read them, and the current one as a
  // step has it: read afresh for every step that may change it, kept
  // between steps that only read it (held_ the record it holds, -1 none).
  cRecordWindow records_;
  std::vector<char> record_;
  bool recordRead_ = false;
  long held_ = -1;
  // What a changing step leaves held (see run).
  long heldAfter_ = -1;
  uint64_t heldAt_ = 0;
};

// The table runner of a macro: its steps run through one table batch, so
// that the records they write go to the file together, once, when the run
// ends (also when it fails or is cancelled: what the steps did stays).
class cTableRunner : public cMacroStepRunner {
 public:
  cTableRunner(cTable* table, cVarList* variables, HWND view)
      : table_(table), actions_(table, variables, view), batch_(std::in_place, table) {}

  int runStep(cAction& step, int index) override {
    // A label has nothing to run (and needs no batch).
    if (step.type() == ACT_NONE) return 1;
    if (static_cast<size_t>(index) >= steps_.size()) steps_.resize(static_cast<size_t>(index) + 1);
    cStepState& state = steps_[static_cast<size_t>(index)];
    // A condition, the most frequent step of a loop over the records,
    // goes straight to its run.
    if (step.type() == ACT_JUMP) {
      if (!batch_) batch_.emplace(table_);
      return actions_.jump(step, state);
    }
    if (!actions_.runsInBatch(step, state) && !writeOut()) return 0;
    if (!batch_) batch_.emplace(table_);
    return actions_.run(step, state);
  }

  long evaluateLong(const char* text) override { return actions_.evaluateLong(text); }

  // Ends the batch: 1, or 0 with the message of the write that failed.
  int end() {
    if (!batch_) return 1;
    int ok = batch_->commit();
    batch_.reset();
    return ok;
  }

 private:
  // Puts what the run wrote so far into the file before a step that may
  // look at the file another way.
  int writeOut() {
    if (!batch_) return 1;
    // A batch the run joined (a run nested in another write) stays open
    // for its owner.
    if (!batch_->outermost()) return tableBatchWriteOut(table_);
    return end();
  }

  cTable* table_;
  cTableActions actions_;
  std::optional<cTableBatch> batch_;
  std::vector<cStepState> steps_;
};

}  // namespace

int tableGetMacro(cTable* table, cMacro& macro, const char* name, HWND view) {
  if (!name || !*name) return qoErrorSetMsg(kMsgNoMacroName);
  cString bare;
  int inTable = dicWhereByViewKind(0, 0, name, bare);
  cRunView* viewObject = view ? languageHost().viewOfWindow(view) : nullptr;
  if (viewObject) return viewObject->macroData(inTable, bare, macro);
  if (!inTable)
    return qoErrorSetMsg(cString(kMsgMacroOutsideTableHead) + name + kMsgMacroOutsideTableTail);
  return dicGetMacro(table->path(), bare, macro);
}

int tableRunMacro(cTable* table, cMacro* macro, cVarList* variables, HWND view) {
  if (!macro) return qoErrorSetMsg(kMsgNoMacroName);
  cTableRunner runner(table, variables, view);
  int ok = runMacroSteps(*macro, runner);
  if (ok) return runner.end();
  // The run's own failure is the one to report.
  qoErrorStop();
  runner.end();
  qoErrorStart();
  return 0;
}

int tableRunAction(cTable* table, cAction* action, cVarList* variables, HWND view) {
  if (!action) return qoErrorSetMsg(kMsgNoActionPointer);
  action->resultJump.setBlank();
  action->resultFlags = 0;
  cWaitCursor wait;
  cTableActions actions(table, variables, view);
  cStepState state;
  return actions.run(*action, state);
}

cTable* dbOpenFileMacro(const char* path, const char* macroName, cVarList* variables) {
  cTable* table = newOpenTable(path);
  if (!table || !macroName || !*macroName) return table;
  cMacro macro;
  if (tableGetMacro(table, macro, macroName, nullptr) && !tableRunMacro(table, &macro, variables, nullptr)) {
    delete table;
    return nullptr;
  }
  return table;
}

cTable* newOpenTable(const char* path) {
  auto* table = new cTable();
  if (table->open(path)) return table;
  delete table;
  return nullptr;
}
