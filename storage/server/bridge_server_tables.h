// The server tables reached through the ODBC bridge: a server-linked table
// opens its server table from its connection text and reads, writes and
// appends its records through the bridge's handle.
#pragma once

#include "storage/tables/server_tables.h"

class cBridgeServerTables : public cServerTables {
 public:
  void* open(cTable* table, const char* connection) override;
  void close(void* link) override;
  int read(void* link, char* buffer, long physical, long count) override;
  int update(void* link, char* buffer, long physical, long count) override;
  int append(void* link, char* record) override;
  int remove(void* link, long physical) override;
};

cBridgeServerTables& bridgeServerTables();
