// Exercised by tests/qoodbc/sql_operations_test.cpp.
#include "storage/server/server_object.h"

#include "storage/server/odbc_library.h"
#include "storage/server/sql_copies.h"
#include "storage/tables/server_connect.h"

cServer::~cServer() { close(); }

int cServer::open() {
  void* made = odbcOpen();
  if (!made) return 0;
  // Reached only with a new handle, so a failed open leaves the earlier connection in use.
  link = made;
  return 1;
}

void cServer::close() {
  odbcClose(link);
  // Cleared so that a second close, or the destructor after it, passes null, which odbcClose
  // ignores.
  link = nullptr;
}

int cServer::setOption(const char* name, int value) { return odbcSetOptionWrap(link, serverOptionBit(name), value); }

int cServer::connect(const char* dsn, const char* uid, const char* pwd) {
  cConnect fresh;
  fresh.dsn = dsn;
  fresh.uid = uid;
  fresh.pwd = pwd;
  return odbcConnect(link, fresh);
}

int cServer::execute(const char* select, const char* targetPath) {
  // Mode 2 appends, and an existing target is opened and handed over as a table.
  return sqlExecuteInto(link, select, targetPath, 2);
}

int cServer::getValue(const char* name) { return odbcGetValue(link, name); }

int cServer::getString(const char* name, cString& text) { return odbcGetStringWrap(link, name, text); }
