// Exercised by tests/qoodbc/server_table_test.cpp.
#include "storage/server/bridge_server_tables.h"

#include "storage/server/odbc_library.h"
#include "storage/server/sql_operations.h"

// The pointer returned stands for the opened server table. This object keeps no copy of it, so the
// caller must hold it and pass it to each later call.
void* cBridgeServerTables::open(cTable* table, const char* connection) { return odbcOpenServerTable(table, connection); }

void cBridgeServerTables::close(void* link) { odbcClose(link); }

int cBridgeServerTables::read(void* link, char* buffer, long physical, long count) {
  return odbcReadRecords(link, buffer, physical, count);
}

int cBridgeServerTables::update(void* link, char* buffer, long physical, long count) {
  return odbcUpdateRecords(link, buffer, physical, count);
}

int cBridgeServerTables::append(void* link, char* record) { return odbcAppendRecordWrap(link, record); }

int cBridgeServerTables::remove(void* link, long physical) { return odbcDeleteRecord(link, physical); }

// The one object is made at the first call and shared by all callers; what differs between tables
// travels in the link.
cBridgeServerTables& bridgeServerTables() {
  static cBridgeServerTables tables;
  return tables;
}
