/*
 * Holds the one replaceable object through which server-linked tables are reached. Until another
 * is installed, a built-in one answers: its open gives null and its read, update and append set an
 * error.
 */
#include "storage/server_tables.h"

#include "core/error_state.h"

namespace {

const char kNoServer[] = "odbcOpenServerTable";

cServerTables& noServer() {
  static cServerTables none;
  return none;
}

cServerTables*& installed() {
  static cServerTables* current = &noServer();
  return current;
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

cServerTables& serverTables() { return *installed(); }

// Null brings the built-in object back; the former one is returned so the caller can restore it.
cServerTables* setServerTables(cServerTables* tables) {
  cServerTables* before = installed();
  installed() = tables ? tables : &noServer();
  return before;
}
