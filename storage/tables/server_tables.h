// The records of server-linked tables, kept on a database server through
// the ODBC bridge. Until the bridge's server tables are put in place, the
// ones in place are this class itself, which opens no server table
// ("odbcOpenServerTable") and so never holds a link to read, write or
// close.
#pragma once

class cTable;

class cServerTables {
 public:
  virtual ~cServerTables() = default;

  // Opens the server table with the connection text; a link, or null with
  // the message.
  virtual void* open(cTable* table, const char* connection);
  virtual void close(void* link);
  // Reads, writes and appends records on the server; 1, or 0 with the
  // message.
  virtual int read(void* link, char* buffer, long physical, long count);
  virtual int update(void* link, char* buffer, long physical, long count);
  virtual int append(void* link, char* record);
  // Deletes the record on the server; 1, or 0 with the message.
  virtual int remove(void* link, long physical);
};

// The server tables in place; never null.
cServerTables& serverTables();
// Puts server tables in place (null: the ones that open none); returns the
// ones that were there.
cServerTables* setServerTables(cServerTables* installed);
