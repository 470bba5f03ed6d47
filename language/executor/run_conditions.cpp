// Conditions: on one record buffer, named ones, the search for the first
// record that meets one, and the table's select and paste by condition.
// Exercised by tests/language/executor/run_named_test.cpp.
#include <memory>

#include "core/buffer.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "language/executor/run_code_cache.h"
#include "language/code/run_lookup.h"
#include "language/compiler/compiler.h"
#include "language/executor/executor.h"
#include "language/executor/run_block.h"
#include "language/executor/run_procedures.h"
#include "language/variables/run_table.h"
#include "services/wait_cursor.h"
#include "storage/rewrites/table_rewrites.h"
#include "storage/sorting/table_selection.h"
#include "storage/tables/table.h"

namespace {

// The text of a named condition that holds code; 0 with the message.
int namedCondition(const char* name, cRunView* view, cRunTable* table, cString& text) {
  if (!condGetSource(text, name, view, table)) return 0;
  // Text that was found but holds only blanks or comments fails here with a message naming the
  // condition, so callers that get 1 have something to compile.
  if (isBlankCode(text)) return conditionHasNoExpression(name);
  return 1;
}

// Steps 3 to 7 of the search; the caller notes the failure.
int findFirstFrom(const char* name, cRunContext& context, long first, long* found, int32_t* errorPosition) {
  cString text;
  if (!namedCondition(name, context.view, context.table, text)) return 0;
  long entries = context.table->entries();
  // A negative start counts as 0, so the search then covers the whole table.
  if (first < 0) first = 0;
  // Nothing to search is a success: *found keeps the -1 that condFindFirst stored. The name has
  // been looked up by now, so an unknown condition fails even on an empty table, while a compile
  // error goes unreported there.
  if (entries < 1 || first >= entries) return 1;
  cRunBlock block;
  int32_t size = context.table->recSize();
  if (!block.alloc(size, false)) return 0;
  cBuffer code;
  if (!runCompile(&code, text, context.table, context.locals, 1, 0, errorPosition)) return 0;
  // One executor serves the whole search; only its record window moves from block to block.
  std::unique_ptr<cExecutor> executor(new cExecutor);
  if (!executor->init(code, &context, 0)) return 0;
  // With 250 entries, a capacity of 100 and first 30, the blocks start at 30, 130 and 230, and the
  // last one is cut to 20 records.
  for (long start = first; start < entries; start += block.capacity()) {
    long n = block.capacity();
    if (n > entries - start) n = entries - start;
    executor->setRecordWindow(block.window(), static_cast<int32_t>(start), static_cast<int32_t>(n));
    if (!block.read(context.table, start, n)) return 0;
    for (long i = 0; i < n; ++i) {
      // The index counts from the start of the window, not of the table. Unlike the calls around
      // it, a nonzero answer here means failure and ends the search.
      if (executor->tryRunAt(static_cast<int32_t>(i))) return 0;
      if (executor->conditionResult() == 1) {
        // Back to a logical record number: i = 5 in the block starting at 130 gives 135.
        if (found) *found = start + i;
        return 1;
      }
    }
  }
  return 1;
}

int unavailable(const char* what) { return qoErrorSetMsg(cString(what) + kMsgIsNotAvailableTail); }

}  // namespace

extern "C" {

int runCondTrigger(const char* text, cRunContext* context, long record, char* buffer, int* result) {
  // Cleared before any check, so a caller that ignores a failure reads the condition as not met.
  if (result) *result = 0;
  if (!text || !*text) return qoErrorSetMsg(kMsgNoConditionalStringInRunCondTrigger);
  // Stands in for a missing context, so the code below can read the table and locals as null
  // without testing the context itself.
  cRunContext empty;
  if (!context) context = &empty;
  cBuffer code;
  if (!runCompile(&code, text, context->table, context->locals, 1, 1, nullptr)) return 0;
  return runConditionCode(code, context, record, buffer, result);
}

namespace {

// Runs condition code on one record buffer in the executor kept with it
// (or a new one when kept is null).
int conditionOnRecord(cKeptCode* kept, const cBuffer& code, cRunContext* context, long record, char* buffer,
                      int* result) {
  cCodeRun run(kept, code);
  // A failed run leaves *result as it was; callers wanting 0 then must clear it beforehand.
  if (!run.runOnRecord(context, EXEC_ON_RECORD, buffer, record)) return 0;
  if (result) *result = run.executor().conditionResult();
  return 1;
}

}  // namespace

// Passing no kept code makes each call run in a new executor.
int runConditionCode(const cBuffer& code, cRunContext* context, long record, char* buffer, int* result) {
  return conditionOnRecord(nullptr, code, context, record, buffer, result);
}

int condRunNamedOnRecord(const char* name, cRunContext* context, long record, char* buffer, int* result) {
  return condRunNamedOnRecord(name, context, record, buffer, result, nullptr);
}

int condFindFirst(const char* name, cRunContext* context, long first, long* found, int32_t* errorPosition) {
  if (found) *found = -1;
  if (!context || !context->table) return qoErrorSetMsg(kMsgTableIsNotSpecified);
  cWaitCursor wait;
  // Stays -1 when the search fails before compiling, for example on an unknown name.
  if (errorPosition) *errorPosition = -1;
  if (findFirstFrom(name, *context, first, found, errorPosition)) return 1;
  // Added only on failure, to the error findFirstFrom has already set.
  qoErrorSetFile(context->table->path());
  qoErrorSetTask(kMsgTaskFindByCondition);
  return 0;
}

int condSelect(const char* name, cRunView* view, cRunTable* table, cVarList* locals, long* count, long* count2,
               int allowEmpty) {
  cString text;
  // Only the name is resolved here; the text is passed on uncompiled.
  if (!namedCondition(name, view, table, text)) return 0;
  return selectRecordsIf(table, text, view, locals, count, count2, allowEmpty);
}

int condPaste(const char* name, cRunView* view, cRunTable* table, const char* sourcePath, cVarList* locals,
              int runTrigger, cPasteFromFile* state) {
  cString text;
  if (!namedCondition(name, view, table, text)) return 0;
  return pasteRecordsIf(table, sourcePath, text, locals, runTrigger, state);
}

int selectRecordsIf(cRunTable* table, const char* condition, cRunView* view, cVarList* locals, long* count,
                    long* count2, int allowEmpty) {
  // A null table and one without a stored table both end in the same message.
  cTable* stored = table ? table->storedTable() : nullptr;
  if (!stored) return unavailable("Selecting by condition");
  return stored->selection().recSelectIf(condition, view, locals, count, count2, allowEmpty);
}

int pasteRecordsIf(cRunTable* table, const char* sourcePath, const char* text, cVarList* locals, int runTrigger,
                   cPasteFromFile* state) {
  cTable* stored = table ? table->storedTable() : nullptr;
  if (!stored) return unavailable("Pasting by condition");
  return stored->rewrites().pasteFromFile(sourcePath, text, locals, runTrigger, state, nullptr);
}
}

int condRunNamedOnRecord(const char* name, cRunContext* context, long record, char* buffer, int* result,
                         cKeptCodeHint* hint) {
  if (result) *result = 0;
  cRunContext empty;
  if (!context) context = &empty;
  // Kept code spares both the source lookup and the compile.
  cKeptCode* kept = findKeptCode(true, name, *context, hint);
  if (kept) return conditionOnRecord(kept, kept->code, context, record, buffer, result);
  cString text;
  if (!namedCondition(name, context->view, context->table, text)) return 0;
  // With no active cache there is nowhere to keep the code, so it is compiled for this run alone.
  if (!activeRunCodeCache()) return runCondTrigger(text, context, record, buffer, result);
  cBuffer code;
  if (!runCompile(&code, text, context->table, context->locals, 1, 1, nullptr)) return 0;
  // Reached only after a successful compile, so text that fails is compiled again on the next
  // call.
  kept = keepCode(true, name, *context, code, hint);
  return conditionOnRecord(kept, kept->code, context, record, buffer, result);
}
