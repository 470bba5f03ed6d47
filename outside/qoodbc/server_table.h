// A table file of the run time bound to a table on the server. Its records
// are the server rows in the order of the server's primary key: record n is
// the row n places from the first. The key of every row a read delivered is
// kept by its record number, so that a page already seen is read again by
// its key range, the next page follows the last key seen, and a write or a
// deletion reaches the row the user saw even when other users added or
// removed rows before it since.
#pragma once

#include <sql.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "outside/qoodbc/host_calls.h"

namespace qoodbc {

class ServerLink;

class ServerTable {
 public:
  explicit ServerTable(ServerLink& link) : link_(link) {}
  ~ServerTable();
  ServerTable(const ServerTable&) = delete;
  ServerTable& operator=(const ServerTable&) = delete;

  // Binds the run time's open table to the server table the connection
  // names: its fields are matched to the server's columns by name, and the
  // server's row count becomes the table's record count. False with the
  // message.
  bool bind(void* table, const std::string& catalog, const std::string& schema, const std::string& name);

  // Records first ... first + count - 1 in the table's layout. A row
  // removed on the server since it was read comes back marked deleted, as
  // do places past the last row.
  bool read(char* buffer, long first, long count);
  // Writes the records back to the rows they were read from; false with
  // the message when a row is no longer on the server.
  bool update(const char* buffer, long first, long count);
  bool remove(long physical);
  // Adds a row; the new row takes the next record number.
  bool append(const char* record);

 private:
  using Key = std::vector<std::string>;
  struct Column {
    std::string name;
    SQLSMALLINT type = SQL_VARCHAR;
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
  };
  struct Mapped {
    TableField field;
    int column = 0;
  };
  using Value = std::optional<std::string>;
  using Row = std::vector<Value>;

  bool findColumns();
  bool findKey(const std::string& catalog, const std::string& schema, const std::string& name);
  bool countRows(long& count);
  // A statement of this shape prepared once on the connection and kept:
  // the same few shapes (a page, the next page, a write, an append) are
  // run again and again. Null with the message.
  SQLHSTMT prepared(const std::string& sql);
  // Runs a statement with its parameters (typed as the columns they stand
  // for, or as integers for column kCount) and, for a query, takes every
  // row: the key columns first, then the mapped ones.
  bool run(const std::string& sql, const std::vector<std::pair<int, Value>>& parameters, std::vector<Row>* rows,
           long* changed = nullptr);
  std::string selectList() const;
  std::string keyOrder(bool descending = false) const;
  // "(k1, k2) op (?, ?)" and its parameters for a key.
  std::string keyCompare(const char* op) const;
  std::vector<std::pair<int, Value>> keyParameters(const Key& key) const;
  Key keyOf(const Row& row) const;
  // The key of a record number, reading its row first when it was never
  // read; false with the message when there is no such row.
  bool keyAt(long physical, Key& key);
  // Reads rows after a known record number (or from the first row) into
  // the key list; the rows read.
  bool readFresh(long first, long count, std::vector<Row>& rows);
  void deliver(const Row* row, char* record) const;
  Row valuesOf(const char* record) const;
  // Long text, pictures and OLE objects live in the table's own blob
  // store, which the server does not share: a record that holds one is
  // refused with the message rather than written without it.
  bool carriesAll(const char* record, long number) const;
  // The key a record will have on the server when all key columns are
  // fields; empty otherwise.
  Key keyOfRecord(const char* record) const;

  ServerLink& link_;
  void* table_ = nullptr;
  std::string quotedTable_;
  std::vector<Column> columns_;
  std::vector<int> keyColumns_;
  std::vector<Mapped> mapped_;
  std::vector<TableField> unmapped_;
  int recordSize_ = 0;
  long count_ = 0;
  std::map<long, Key> keys_;
  std::map<std::string, SQLHSTMT> prepared_;
  // The rows this table deleted, as they were: they stay in view, marked
  // deleted, as a local table's deleted records do.
  std::map<Key, Row> removed_;
};

}  // namespace qoodbc
