/*
 * Serves the SQL actions and the server-linked tables by handing the bridge a copy of the current
 * connection description. Queries drop their copy afterwards, so whatever happens to it stays
 * local; creating a table or opening a server table writes the copy back, and only after success.
 * The two setters change the shared description directly, and later calls start from it.
 */
#include "storage/server/sql_operations.h"

#include "core/error_state.h"
#include "core/messages.h"
#include "services/wait_cursor.h"
#include "storage/server/odbc_library.h"
#include "storage/tables/server_connect.h"

namespace {

bool blank(const char* text) { return !text || !*text; }

}  // namespace

int sqlSetConnect(const cString (&texts)[5]) {
  cConnect& current = currentConnection();
  current.dsn = texts[0];
  current.uid = texts[1];
  current.pwd = texts[2];
  current.server = texts[3];
  current.database = texts[4];
  return 1;
}

int sqlSetOption(const char* name, int value) {
  currentConnection().setOption(serverOptionBit(name), value);
  return 1;
}

int sqlCount(const char* select, int& count) {
  if (blank(select)) return qoErrorSetMsg(kMsgSelectNotSpecified);
  cWaitCursor wait;
  cConnect copy = currentConnection();
  return odbcSelectedCountWrap(copy, select, count);
}

int sqlInfoStr(const char* name, cString& text) {
  if (blank(name)) return qoErrorSetMsg(kMsgInfoNameNotSpecified);
  cConnect copy = currentConnection();
  return odbcGetInfoStrWrap(copy, name, text);
}

int sqlCheckCondition(const char* select, const char* condition, cString& message) {
  if (blank(select)) return qoErrorSetMsg(kMsgSelectNotSpecified);
  // The select is tested first, so an empty statement fails even with an empty condition.
  if (blank(condition)) {
    message.setBlank();
    return 1;
  }
  cConnect copy = currentConnection();
  return odbcCheckCondWrap(copy, select, condition, message);
}

int odCreateTable(int value) {
  cConnect copy = currentConnection();
  if (!odbcCreateTableWrap(copy, value)) return 0;
  currentConnection() = copy;
  return 1;
}

void* odbcOpenServerTable(cTable* table, const char* connectionText) {
  cConnect copy = currentConnection();
  // The table's own text is applied over the current settings, in the copy alone.
  copy.applyConnectionText(connectionText);
  void* handle = odbcOpen();
  if (!handle) return nullptr;
  // Connecting comes first, as the table is opened on the logged-in handle; a failure of either
  // closes it.
  if (!odbcConnect(handle, copy) || !odbcOpenTableWrap(handle, table)) {
    // The bridge's message outlives the closing.
    cString said = qoErrorGetMsg();
    odbcClose(handle);
    qoErrorSetMsg(said);
    return nullptr;
  }
  currentConnection() = copy;
  return handle;
}
