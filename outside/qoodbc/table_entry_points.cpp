// The bridge's entry points for server-linked tables: a connection handle
// bound to one server table reads, writes, deletes and appends the run
// time's records on it.
// Exercised by tests/qoodbc/server_table_test.cpp.
#include <memory>

#include "outside/qoodbc/host_calls.h"
#include "outside/qoodbc/server_link.h"
#include "outside/qoodbc/server_table.h"

#define QOODBC_TABLE_EXPORT extern "C" __attribute__((visibility("default")))

using qoodbc::ServerLink;
using qoodbc::ServerTable;

namespace {

ServerTable* boundTo(void* handle) {
  ServerTable* table = handle ? static_cast<ServerLink*>(handle)->boundTable() : nullptr;
  if (!table) qoodbc::fail("The connection is bound to no server table.");
  return table;
}

}  // namespace

QOODBC_TABLE_EXPORT int odbcOpenTable(void* handle, void* table) {
  auto* link = static_cast<ServerLink*>(handle);
  if (!link || !link->connected()) return qoodbc::fail("The connection is not open.");
  auto bound = std::make_unique<ServerTable>(*link);
  if (!bound->bind(table, link->catalog(), link->schema(), link->table())) return 0;
  link->bind(std::move(bound));
  return 1;
}

QOODBC_TABLE_EXPORT int odbcReadRecords(void* handle, char* buffer, long first, long count) {
  ServerTable* table = boundTo(handle);
  return table && table->read(buffer, first, count) ? 1 : 0;
}

QOODBC_TABLE_EXPORT int odbcUpdateRecords(void* handle, char* buffer, long first, long count) {
  ServerTable* table = boundTo(handle);
  return table && table->update(buffer, first, count) ? 1 : 0;
}

QOODBC_TABLE_EXPORT int odbcDeleteRecord(void* handle, long physical) {
  ServerTable* table = boundTo(handle);
  return table && table->remove(physical) ? 1 : 0;
}

QOODBC_TABLE_EXPORT int odbcAppendRecord(void* handle, char* record) {
  ServerTable* table = boundTo(handle);
  return table && table->append(record) ? 1 : 0;
}

// No caller gives this value a meaning: it is answered as it came.
QOODBC_TABLE_EXPORT int odbcGetTableName(int value) { return value; }
