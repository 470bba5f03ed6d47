// The storage engine runs language code on the records it holds (field
// statements, triggers, default values of new records) through hooks of
// its own; the language installs them when the library loads. Every run
// has the context {no view, the table, no variables, no event}.
#include "core/buffer.h"
#include "language/run_procedures.h"
#include "storage/table.h"
#include "storage/table_seams.h"

namespace {

cRunContext tableContext(cTable* table) {
  cRunContext context;
  context.table = table;
  return context;
}

int runCompiledOnRecord(cTable* table, const cBuffer& code, long logical, char* record) {
  cRunContext context = tableContext(table);
  return procRunOnRecord(code, &context, logical, record);
}

int runTextOnRecord(cTable* table, const char* text, long logical, char* record) {
  cRunContext context = tableContext(table);
  return procRunTextOnRecord(text, &context, logical, record);
}

int runConditionOnRecord(cTable* table, const char* text, long logical, char* record, int* result) {
  cRunContext context = tableContext(table);
  return runCondTrigger(text, &context, logical, record, result);
}

int runDefaultValues(cTable* table, char* buffer, long logical) {
  if (!table->hasTrigger(TRIGGER_DEFAULT_VALUES)) return 1;
  cRunContext context = tableContext(table);
  return procRunOnRecord(table->triggerCode(TRIGGER_DEFAULT_VALUES), &context, logical, buffer);
}

struct TableRunHooks {
  TableRunHooks() {
    cTableSeams& seams = tableSeams();
    seams.runCompiledOnRecord = runCompiledOnRecord;
    seams.runTextOnRecord = runTextOnRecord;
    seams.runConditionOnRecord = runConditionOnRecord;
    seams.runDefaultValues = runDefaultValues;
  }
};

const TableRunHooks gInstalled;

}  // namespace
