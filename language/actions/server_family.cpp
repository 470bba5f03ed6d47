// Exercised by tests/qoodbc/sql_actions_test.cpp.
#include "language/actions/server_family.h"

#include "core/error_state.h"
#include "core/messages.h"
#include "storage/server/sql_copies.h"
#include "storage/server/sql_operations.h"

namespace {

// Fits the SQL bridge's calls to the signatures of the server function table, converting number
// types and unpacking the copy description where the two differ.
int countOnServer(const char* statement, long* count) {
  int rows = 0;
  // On failure the caller's count stays as it was.
  if (!sqlCount(statement, rows)) return 0;
  *count = rows;
  return 1;
}

int optionOnServer(const char* name, long value) { return sqlSetOption(name, static_cast<int>(value)); }

int executeOnServer(const cServerCopy& copy) { return sqlExecute(copy.source, copy.targetPath, copy.copyMode); }

// The table call takes the target path first, the execute call the source first.
int tableFromServer(const cServerCopy& copy) { return sqlTable(copy.targetPath, copy.source, copy.copyMode); }

}  // namespace

const cServerFunctions& builtServerFunctions() {
  static const cServerFunctions functions{sqlSetConnect,  countOnServer,  executeOnServer,  tableFromServer,
                                          sqlInfoStr,     optionOnServer, sqlCheckCondition};
  return functions;
}
