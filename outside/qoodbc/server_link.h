// One connection to a data source through the ODBC driver manager: its
// options, its login, the statements run on it and the driver's messages
// made into the run time's error state.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qoodbc {

class ServerTable;

// A column of the statement's current row read whole, piece by piece, as
// text (SQL_C_CHAR) or bytes (SQL_C_BINARY); nullopt for NULL. False when
// the driver fails (its messages stay on the statement).
bool columnValue(SQLHSTMT statement, SQLUSMALLINT column, SQLSMALLINT type, std::optional<std::string>& value);

class ServerLink {
 public:
  ServerLink();
  ~ServerLink();
  ServerLink(const ServerLink&) = delete;
  ServerLink& operator=(const ServerLink&) = delete;

  bool valid() const { return dbc_ != SQL_NULL_HDBC; }
  bool connected() const { return connected_; }

  // Option values, kept for the next login (login timeout, packet size)
  // and for every statement (query timeout, row array size).
  bool setOption(int bit, int value);
  int option(int bit) const;
  // Logs in with the description's data source, user and password, and
  // its server and database when it names them; every option the
  // description carries is set first. False with the driver's message.
  bool connect(const void* description);
  void disconnect();

  // A statement on this connection with the query timeout set; null with
  // the driver's message.
  SQLHSTMT newStatement();
  // Leaves the driver's message about a handle in the error state; 0.
  int fail(SQLSMALLINT type, SQLHANDLE handle, const char* task);

  // The first column of the first row of a statement that takes text
  // parameters; false with the message (an empty result gives "").
  bool queryText(const std::string& sql, const std::vector<std::string>& parameters, std::string& value);
  // The rows a statement changed on its last run.
  long lastRowCount() const { return rowCount_; }
  // Server information by name ("DBMS", "Server", "Database", ...); false
  // with the message for an unknown name.
  bool information(const std::string& name, std::string& value);

  SQLHDBC dbc() const { return dbc_; }

  // The server table the description of the last login named.
  const std::string& catalog() const { return catalog_; }
  const std::string& schema() const { return schema_; }
  const std::string& table() const { return table_; }
  // The run time's table bound to that server table, when one is.
  ServerTable* boundTable() const { return bound_.get(); }
  void bind(std::unique_ptr<ServerTable> table);

 private:
  SQLHENV env_ = SQL_NULL_HENV;
  SQLHDBC dbc_ = SQL_NULL_HDBC;
  bool connected_ = false;
  int loginTimeout_ = 0, packetSize_ = 0, queryTimeout_ = 0, rowArraySize_ = 0;
  long rowCount_ = 0;
  std::string password_;
  std::string catalog_, schema_, table_;
  std::unique_ptr<ServerTable> bound_;
};

// Statements freed when they go.
class StatementHandle {
 public:
  explicit StatementHandle(SQLHSTMT statement) : statement_(statement) {}
  ~StatementHandle();
  StatementHandle(const StatementHandle&) = delete;
  StatementHandle& operator=(const StatementHandle&) = delete;
  SQLHSTMT get() const { return statement_; }
  explicit operator bool() const { return statement_ != SQL_NULL_HSTMT; }

 private:
  SQLHSTMT statement_;
};

// An SQL identifier quoted for the server: "name" with inner quotes doubled.
std::string quoteIdentifier(const std::string& name);
// A statement as given without the ";" and blanks that may end it.
std::string withoutEnd(const std::string& sql);

}  // namespace qoodbc
