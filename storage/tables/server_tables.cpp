// Exercised by tests/qoodbc/server_table_test.cpp.
// Exercised by tests/startup/installed_interfaces_test.cpp.
#include "storage/tables/server_tables.h"

#include "core/error_state.h"
#include "core/installed_service.h"

namespace {

// Answers for tables on a database server while no other server tables are installed: each attempt
// to open, read or change one fails with this same message.
const char kNoServer[] = "odbcOpenServerTable";

cInstalledService<cServerTables>& installedServerTables() {
  static cInstalledService<cServerTables> slot;
  return slot;
}

}  // namespace

void* cServerTables::open(cTable*, const char*) {
  qoErrorSetMsg(kNoServer);
  return nullptr;
}

void cServerTables::close(void*) {}
int cServerTables::read(void*, char*, long, long) { return qoErrorSetMsg(kNoServer); }
int cServerTables::update(void*, char*, long, long) { return qoErrorSetMsg(kNoServer); }
int cServerTables::append(void*, char*) { return qoErrorSetMsg(kNoServer); }
int cServerTables::remove(void*, long) { return qoErrorSetMsg(kNoServer); }

cServerTables& serverTables() { return installedServerTables().get(); }

// Exchange the object only while no server-linked table is open: a link is passed to whichever
// object is in place at the time of the call, not to the one that opened it.
cServerTables* setServerTables(cServerTables* tables) {
  return installedServerTables().install(tables);
}
