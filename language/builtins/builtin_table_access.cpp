// Exercised by tests/language/builtins/builtin_records_test.cpp.
// Exercised by tests/language/builtins/builtin_files_test.cpp.
#include "language/builtins/builtin_table_access.h"

#include "core/file_name.h"
#include "language/executor/executor.h"
#include "language/variables/run_table.h"
#include "language/executor/run_view.h"

// Gives null when the run has no table, so callers must test the result before using it.
cTable* runStoredTable(cExecutor& executor) {
  cRunTable* table = executor.table();
  return table ? table->storedTable() : nullptr;
}

cString resolveRunFileName(cExecutor& executor, const char* name) {
  cFileName resolved;
  cRunView* view = executor.view();
  const char* document = view ? view->documentPath() : nullptr;
  // No view, a null path and an empty path all count as having no document; only then is the alias
  // lookup below reached.
  if (document && *document) {
    resolved.fullWithFriend(name, document, nullptr);
    return cString(static_cast<const char*>(resolved));
  }
  cString expanded;
  if (qoResolveAlias(name, expanded)) return expanded;
  // A name that qoResolveAlias does not resolve is returned unchanged.
  return cString(name);
}
