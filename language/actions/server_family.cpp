#include "language/actions/server_family.h"

#include "core/error_state.h"
#include "core/messages.h"
#include "storage/server/sql_operations.h"

namespace {

int countOnServer(const char* statement, long* count) {
  int rows = 0;
  if (!sqlCount(statement, rows)) return 0;
  *count = rows;
  return 1;
}

int optionOnServer(const char* name, long value) { return sqlSetOption(name, static_cast<int>(value)); }

// Copies of server rows into table files are not made by the bridge yet.
int copyFromServer(const cServerCopy&) { return qoErrorSetMsg(kMsgOdbcNotBuilt); }

}  // namespace

const cServerFunctions& builtServerFunctions() {
  static const cServerFunctions functions{sqlSetConnect,  countOnServer,  copyFromServer,   copyFromServer,
                                          sqlInfoStr,     optionOnServer, sqlCheckCondition};
  return functions;
}
