/*
 * Logs in to an ODBC data source and pulls a statement's rows through column buffers, a hundred at
 * a time, keeping only their count. The constructor records each handle as soon as it exists, so
 * the destructor can undo a login that stopped halfway. The two static calls wrap a short-lived
 * client around one fetch or around nothing, so their time includes logging out.
 */
#include "bench/odbc_fetch_client.h"

#include <sql.h>
#include <sqlext.h>

#include <vector>

PlainOdbcClient::PlainOdbcClient(const char* dsn, const char* user, const char* password) {
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) return;
  env_ = env;
  // The version has to be set before a connection handle is allocated; the driver manager refuses
  // the allocation otherwise.
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) return;
  dbc_ = dbc;
  connected_ = SQL_SUCCEEDED(SQLConnect(dbc, (SQLCHAR*)dsn, SQL_NTS, (SQLCHAR*)user, SQL_NTS, (SQLCHAR*)password,
                                        SQL_NTS));
}

// Runs in the reverse order of the login: a connection must be closed before its handle is freed,
// and freed before its environment.
PlainOdbcClient::~PlainOdbcClient() {
  if (connected_) SQLDisconnect(static_cast<SQLHDBC>(dbc_));
  if (dbc_) SQLFreeHandle(SQL_HANDLE_DBC, static_cast<SQLHDBC>(dbc_));
  if (env_) SQLFreeHandle(SQL_HANDLE_ENV, static_cast<SQLHENV>(env_));
}

long PlainOdbcClient::fetchAll(const char* select) {
  constexpr SQLULEN kBlock = 100;
  std::vector<SQLINTEGER> ids(kBlock);
  // Each text has 81 bytes: 80 and the closing zero.
  std::vector<char> names(kBlock * 81);
  std::vector<double> amounts(kBlock);
  std::vector<SQL_DATE_STRUCT> dates(kBlock);
  // One array holds the lengths of all four columns, a block each; the third column's begin at
  // 200.
  std::vector<SQLLEN> lengths(kBlock * 4);
  SQLHSTMT st = SQL_NULL_HSTMT;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(dbc_), &st))) return -1;
  long rows = -1;
  if (SQL_SUCCEEDED(SQLExecDirect(st, (SQLCHAR*)select, SQL_NTS))) {
    SQLULEN fetched = 0;
    SQLSetStmtAttr(st, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(kBlock), 0);
    SQLSetStmtAttr(st, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
    SQLBindCol(st, 1, SQL_C_SLONG, ids.data(), sizeof(SQLINTEGER), &lengths[0]);
    SQLBindCol(st, 2, SQL_C_CHAR, names.data(), 81, &lengths[kBlock]);
    SQLBindCol(st, 3, SQL_C_DOUBLE, amounts.data(), sizeof(double), &lengths[2 * kBlock]);
    SQLBindCol(st, 4, SQL_C_TYPE_DATE, dates.data(), sizeof(SQL_DATE_STRUCT), &lengths[3 * kBlock]);
    // From here an empty result gives 0, not -1. With 250 rows the fetches add 100, 100 and 50,
    // and the next finds no data and ends the loop.
    rows = 0;
    while (SQL_SUCCEEDED(SQLFetch(st))) rows += static_cast<long>(fetched);
  }
  SQLFreeHandle(SQL_HANDLE_STMT, st);
  return rows;
}

long PlainOdbcClient::connectAndFetch(const char* dsn, const char* user, const char* password, const char* select) {
  PlainOdbcClient client(dsn, user, password);
  return client.ok() ? client.fetchAll(select) : -1;
}

bool PlainOdbcClient::connectOnly(const char* dsn, const char* user, const char* password) {
  PlainOdbcClient client(dsn, user, password);
  return client.ok();
}
