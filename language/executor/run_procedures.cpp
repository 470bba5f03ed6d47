// Finding stored procedures and conditions, and running procedures over
// the records of a table or on one record buffer.
// Exercised by tests/language/executor/run_named_test.cpp.
#include "language/executor/run_procedures.h"

#include <memory>

#include "core/buffer.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "language/code/compiled_code.h"
#include "language/code/run_lookup.h"
#include "language/compiler/compiler.h"
#include "language/compiler/scanner.h"
#include "language/executor/executor.h"
#include "language/executor/run_code_cache.h"
#include "language/executor/run_view.h"
#include "language/variables/run_table.h"
#include "services/app_info.h"
#include "services/progress.h"
#include "services/wait_cursor.h"
#include "storage/dictionary/dictionary.h"
#include "storage/records/record.h"
#include "storage/tables/record_field_flags.h"

namespace {

// The messages of a kind of named definition.
struct NamedKind {
  const char* noName;
  const char* outsideLead;  // followed by the name and "' may be stored outside of the table."
  uint16_t viewKind;        // what the view's lookup is asked for
};

const NamedKind kProcedure{kMsgNoProcedureName, "Procedure '", DIC_PROC};
const NamedKind kCondition{kMsgNoConditionName, "Conditional '", DIC_COND};

// Checks the name and works out where it lives (1 the table's dictionary)
// and its name without the "F:" or "T:" prefix. 0 with the message when
// it cannot be looked up.
int placeName(const NamedKind& kind, const char* name, cRunView* view, cRunTable* table, cString& bare,
              int& where) {
  if (!name || !*name) return qoErrorSetMsg(kind.noName);
  int viewKind = view ? view->viewType() : 0;
  int hasBase = view ? view->hasBaseTable() : 0;
  where = dicWhereByViewKind(viewKind, hasBase, name, bare);
  if (view) return 1;
  if (!table) return qoErrorSetMsg(kMsgTableIsNotSpecified);
  if (!where) return qoErrorSetMsg(cString(kind.outsideLead) + name + kMsgMacroOutsideTableTail);
  return 1;
}

int sourceText(const NamedKind& kind, cString& result, const char* name, cRunView* view, cRunTable* table) {
  result.setBlank();
  cString bare;
  int where = 0;
  if (!placeName(kind, name, view, table, bare, where)) return 0;
  if (view) return view->proc(where, kind.viewKind, bare, result);
  const char* path = table->path();
  return kind.viewKind == DIC_COND ? dicGetCond(path, bare, result) : dicGetProc(path, bare, result);
}

// An empty context for callers that give none.
cRunContext* orEmpty(cRunContext* context, cRunContext& empty) { return context ? context : &empty; }

void rebuildIndex(cRunTable* table, int flags) {
  if (!table->rebuildIndexFiles(flags)) qoErrorShow(HWND());
}

// The link and field index files follow what the run stored; after a
// failed run only when it stored records, keeping the run's message.
void rebuildTouchedIndexes(const cExecutor& executor, cRunTable* table, bool succeeded) {
  int behind = indexesBehindRun(executor.resultFlags());
  if (!table || !behind) return;
  if (!succeeded && !executor.wroteBack()) return;
  cString failure;
  if (!succeeded) {
    failure = qoErrorGetMsg();
    qoErrorClear();
  }
  if (behind & 2) rebuildIndex(table, 2);
  if (behind & 4) rebuildIndex(table, 4);
  if (!succeeded) qoErrorSetMsg(failure);
}

// Compiles a statement text for a run: 1 with the code, 1 with no code
// for a blank text (nothing to run), or 0 with the compile error.
int statementCode(const char* text, const cRunContext* context, int32_t flags, int32_t* errorPosition, cBuffer& code) {
  if (dbIsNullProc(text)) return 1;
  return runCompile(&code, text, context ? context->table : nullptr, context ? context->locals : nullptr, 0, flags,
                    errorPosition);
}

long lastRecord(cRunTable* table) { return table ? table->entries() - 1 : -1; }

}  // namespace

bool isBlankCode(const char* text) { return !text || !*cScanner::skipBlanks(text); }

int conditionHasNoExpression(const char* name) {
  return qoErrorSetMsg(cString(kMsgConditionalHead) + name + kMsgHasNoExpressionTail);
}

int namedProcedureCode(const char* name, const cRunContext& context, int32_t compileFlags, cBuffer& code) {
  if (procGetCompiled(code, name, kCompiledProcKind, context.view, context.table)) return 1;
  cString source;
  if (!procGetSource(source, name, context.view, context.table)) return 0;
  if (source.length() == 0) return 1;
  return runCompile(&code, source, context.table, context.locals, 0, compileFlags, nullptr);
}

extern "C" {

int procGetCompiled(cBuffer& result, const char* name, uint16_t kind, cRunView* view, cRunTable* table) {
  result.free_mem();
  if (!qoApp()->precompiled()) return 0;
  cString bare;
  int where = 0;
  if (!placeName(kProcedure, name, view, table, bare, where)) return 0;
  int found = 0;
  if (view) {
    found = view->procCompiled(where, kind, bare, result);
  } else {
    found = dicGetCompiled(table->path(), kind, bare, result);
  }
  if (found && hasCompiledCodeVersion(static_cast<const char*>(result), static_cast<size_t>(result.size())))
    return 1;
  // Code of another version is compiled again from its source.
  result.free_mem();
  return 0;
}

int procGetSource(cString& result, const char* name, cRunView* view, cRunTable* table) {
  return sourceText(kProcedure, result, name, view, table);
}

int condGetSource(cString& result, const char* name, cRunView* view, cRunTable* table) {
  return sourceText(kCondition, result, name, view, table);
}

int procRunAll(const char* name, cRunContext* context) {
  cRunContext empty;
  context = orEmpty(context, empty);
  cBuffer code;
  if (!namedProcedureCode(name, *context, 0, code)) return 0;
  if (code.size() == 0) return 1;
  return procRunCompiled(code, context, 0, lastRecord(context->table));
}

int procRunCompiled(const cBuffer& code, cRunContext* context, long first, long last) {
  cRunContext empty;
  context = orEmpty(context, empty);
  context->flags = 0;
  std::unique_ptr<cExecutor> executor(new cExecutor);
  cWaitCursor wait;
  if (!executor->init(code, context, 0)) return 0;
  HWND progress = initProgress(kMsgTaskProcedure);
  int ok = executor->runRange(first, last, progress);
  termProgress(progress);
  rebuildTouchedIndexes(*executor, context->table, ok != 0);
  // Records a failed run stored still tell the caller what changed.
  if (ok || executor->wroteBack()) context->flags = executor->resultFlags();
  return ok;
}

int procRunTextAll(const char* text, cRunContext* context, int32_t* errorPosition) {
  return procRunTextRange(text, context, errorPosition, 0, lastRecord(context ? context->table : nullptr));
}

int procRunTextRange(const char* text, cRunContext* context, int32_t* errorPosition, long first, long last) {
  cBuffer code;
  if (!statementCode(text, context, 0, errorPosition, code)) return 0;
  return code.size() ? procRunCompiled(code, context, first, last) : 1;
}

namespace {

// Runs code on one record buffer in the executor kept with it (or a new
// one when kept is null).
int runOnRecord(cKeptCode* kept, const cBuffer& code, cRunContext* context, long record, char* buffer) {
  cRunContext empty;
  context = orEmpty(context, empty);
  context->flags = 0;
  cCodeRun run(kept, code);
  if (!run.runOnRecord(context, EXEC_ON_RECORD, buffer, record)) return 0;
  cExecutor& executor = run.executor();
  if (executor.recordWritten() && context->table && buffer)
    recflagAdd(buffer, RECFLAG_CHANGED);
  context->flags = executor.resultFlags();
  return 1;
}

}  // namespace

int procRunOnRecord(const cBuffer& code, cRunContext* context, long record, char* buffer) {
  return runOnRecord(nullptr, code, context, record, buffer);
}

int procRunNamedOnRecord(const char* name, cRunContext* context, long record, char* buffer) {
  return procRunNamedOnRecord(name, context, record, buffer, nullptr);
}

int procRunTextOnRecord(const char* text, cRunContext* context, long record, char* buffer) {
  cBuffer code;
  if (!statementCode(text, context, 1, nullptr, code)) return 0;
  return code.size() ? procRunOnRecord(code, context, record, buffer) : 1;
}

int dbIsNullProc(const char* text) {
  if (!isBlankCode(text)) return 0;
  qoErrorSetMsg(kMsgNoConditionOrProcedure);
  return 1;
}
}

int procRunNamedOnRecord(const char* name, cRunContext* context, long record, char* buffer, cKeptCodeHint* hint) {
  cRunContext empty;
  context = orEmpty(context, empty);
  cKeptCode* kept = findKeptCode(false, name, *context, hint);
  if (!kept) {
    cBuffer code;
    if (!namedProcedureCode(name, *context, 1, code)) return 0;
    if (!activeRunCodeCache()) return code.size() == 0 ? 1 : procRunOnRecord(code, context, record, buffer);
    kept = keepCode(false, name, *context, code, hint);
  }
  if (kept->code.size() == 0) return 1;
  return runOnRecord(kept, kept->code, context, record, buffer);
}
