// The application's zip-code table, which the application-information
// object holds: opening and closing a table is the storage engine's, so the
// member that does it is defined here.
// Exercised by tests/services/app_info_test.cpp.
#include "services/app_info.h"
#include "storage/tables/table.h"

int cAppInfo::setPostFile(const char* path) {
  delete zipTable;
  zipTable = nullptr;
  if (!path || !*path) return 1;
  cTable* table = new cTable;
  if (!table->open(path)) {
    delete table;
    return 0;
  }
  zipTable = table;
  return 1;
}
