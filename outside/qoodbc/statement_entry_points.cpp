// The bridge's entry points for statements: a select statement's rows into
// a table of the run time (open, or a new table file), a server table
// copied into a new table file, and a local table's structure made on the
// server. Table and field names become quoted identifiers; a statement the
// application wrote runs as written.
// Exercised by tests/qoodbc/sql_operations_test.cpp.
// Exercised by tests/qoodbc/sql_copies_test.cpp.
#include <sql.h>
#include <sqlext.h>
#include <strings.h>

#include <string>
#include <vector>

#include "outside/qoodbc/host_calls.h"
#include "outside/qoodbc/result_host_calls.h"
#include "outside/qoodbc/result_rows.h"
#include "outside/qoodbc/server_link.h"

#define QOODBC_EXPORT extern "C" __attribute__((visibility("default")))

using qoodbc::ResultColumn;
using qoodbc::ServerLink;

namespace {

// Where a result's rows go once its columns are known; null with the
// message.
using ResultOpener = void* (*)(const std::vector<ResultColumn>& columns, void* target);

// Runs a statement and takes its rows into the result the opener gives.
bool runInto(ServerLink& link, const std::string& sql, ResultOpener open, void* target) {
  qoodbc::StatementHandle statement(link.newStatement());
  if (!statement) return false;
  SQLRETURN r = SQLExecDirect(statement.get(), (SQLCHAR*)sql.c_str(), SQL_NTS);
  if (!SQL_SUCCEEDED(r) && r != SQL_NO_DATA) return link.fail(SQL_HANDLE_STMT, statement.get(), "statement") != 0;
  std::vector<ResultColumn> columns;
  if (!qoodbc::describeResult(link, statement.get(), columns)) return false;
  if (columns.empty()) return qoodbc::fail("The statement gives no rows to keep.") != 0;
  void* result = open(columns, target);
  if (!result) return false;
  bool copied = qoodbc::copyRows(link, statement.get(), columns, result, link.option(qoodbc::kOptRowArraySize));
  bool kept = qoodbc::resultEnd(result, copied);
  return copied && kept;
}

struct ColumnLists {
  std::vector<const char*> names;
  std::vector<int> types, widths, decimals;
  explicit ColumnLists(const std::vector<ResultColumn>& columns) {
    for (const ResultColumn& c : columns) {
      names.push_back(c.name.c_str());
      types.push_back(c.fieldType);
      widths.push_back(c.width);
      decimals.push_back(c.decimals);
    }
  }
};

void* intoNewFile(const std::vector<ResultColumn>& columns, void* path) {
  ColumnLists lists(columns);
  return qoodbc::resultMake(static_cast<const char*>(path), static_cast<int>(columns.size()), lists.names.data(),
                            lists.types.data(), lists.widths.data(), lists.decimals.data());
}

void* intoOpenTable(const std::vector<ResultColumn>& columns, void* table) {
  ColumnLists lists(columns);
  return qoodbc::resultInto(table, static_cast<int>(columns.size()), lists.names.data(), lists.types.data());
}

// A server table's name with its catalog and schema when the description
// gives them, each quoted.
std::string qualifiedName(const void* connect, const std::string& table) {
  std::string name;
  for (qoodbc::ConnectMember part : {qoodbc::kCatalog, qoodbc::kSchema}) {
    std::string text = qoodbc::connectText(connect, part);
    if (!text.empty()) name += qoodbc::quoteIdentifier(text) + ".";
  }
  return name + qoodbc::quoteIdentifier(table);
}

// The name of a table file without its folder and extension.
std::string fileTitle(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// The server's type for a field of the run time.
std::string serverType(int fieldType, int width, bool postgres) {
  switch (fieldType) {
    case qoodbc::kFieldShort: return "SMALLINT";
    case qoodbc::kFieldInt: return "INTEGER";
    case qoodbc::kFieldDouble: return "DOUBLE PRECISION";
    case qoodbc::kFieldDate: return "DATE";
    case qoodbc::kFieldTime: return "TIME";
    case qoodbc::kFieldBool: return "BOOLEAN";
    case qoodbc::kFieldBigInt: return "BIGINT";
    case qoodbc::kFieldTimestamp: return "TIMESTAMP";
    case qoodbc::kFieldText: return "VARCHAR(" + std::to_string(width > 0 ? width : 1) + ")";
    case qoodbc::kFieldLongText: return "TEXT";
    default: return postgres ? "BYTEA" : "BLOB";
  }
}

// The CREATE TABLE statement for a local table's fields; false with the
// message when it has none.
bool createStatement(const void* local, const std::string& name, bool postgres, std::string& sql) {
  int count = qoodbc::tableFieldCount(local);
  if (count <= 0) return qoodbc::fail("The table has no fields to make on the server.") != 0;
  std::string keys;
  sql = "CREATE TABLE " + name + " (";
  for (int i = 0; i < count; ++i) {
    std::string field;
    int type = 0, width = 0;
    bool primary = false;
    if (!qoodbc::localField(local, i, field, type, width, primary)) return false;
    sql += (i ? ", " : "") + qoodbc::quoteIdentifier(field) + " " + serverType(type, width, postgres);
    if (primary) keys += (keys.empty() ? "" : ", ") + qoodbc::quoteIdentifier(field);
  }
  if (!keys.empty()) sql += ", PRIMARY KEY (" + keys + ")";
  sql += ")";
  return true;
}

}  // namespace

QOODBC_EXPORT int odbcExecute(void* handle, const char* select, void* table) {
  auto* link = static_cast<ServerLink*>(handle);
  return runInto(*link, select ? select : "", intoOpenTable, table) ? 1 : 0;
}

// With an empty path the statement runs for what it does on the server
// (rows changed are counted in "RowCount"); otherwise its rows make a new
// table file at the path.
QOODBC_EXPORT int odbcExecuteEx(void* handle, const char* select, const char* path) {
  auto* link = static_cast<ServerLink*>(handle);
  std::string sql = select ? select : "";
  if (!path || !*path) {
    std::string first;
    return link->queryText(sql, {}, first) ? 1 : 0;
  }
  return runInto(*link, sql, intoNewFile, const_cast<char*>(path)) ? 1 : 0;
}

QOODBC_EXPORT int odbcImportTable(const void* connect, const char* path) {
  if (!path || !*path) return qoodbc::fail("No table file is named for the server table's rows.");
  std::string table = qoodbc::connectText(connect, qoodbc::kTable);
  if (table.empty()) return qoodbc::fail("No server table is named.");
  ServerLink link;
  if (!link.connect(connect)) return 0;
  return runInto(link, "SELECT * FROM " + qualifiedName(connect, table), intoNewFile, const_cast<char*>(path)) ? 1
                                                                                                              : 0;
}

// The description's table member names the local table file; the server
// table takes the file's name, and the member is left naming it. The
// number passed through has no meaning here.
QOODBC_EXPORT int odbcCreateTable(void* connect, int) {
  std::string path = qoodbc::connectText(connect, qoodbc::kTable);
  if (path.empty()) return qoodbc::fail("No table file is named.");
  void* local = qoodbc::localTableOpen(path.c_str());
  if (!local) return 0;
  ServerLink link;
  std::string dbms, sql, name = fileTitle(path);
  bool ok = link.connect(connect) && link.information("DBMS", dbms) &&
            createStatement(local, qualifiedName(connect, name), strcasecmp(dbms.c_str(), "PostgreSQL") == 0, sql);
  qoodbc::localTableClose(local);
  std::string none;
  if (!ok || !link.queryText(sql, {}, none)) return 0;
  qoodbc::setConnectText(connect, qoodbc::kTable, name);
  return 1;
}
