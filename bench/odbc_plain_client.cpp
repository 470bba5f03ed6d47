/*
 * Times the insertion of a run of rows through one prepared statement whose parameters stay bound
 * to local text buffers. A row is sent by rewriting the buffers and executing again. Each checked
 * call goes through ok(), which prints the driver's message on failure; a failure leaves the
 * result at -1.
 */
#include "odbc_plain_client.h"

#include <sql.h>
#include <sqlext.h>
#include <time.h>

#include <cstdio>
#include <string>

namespace bench_odbc {
namespace {

// The monotonic clock is not moved when the time of day is set, so differences between two
// readings hold.
double seconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Success with information counts as success. Otherwise the first diagnostic record is printed;
// the zeroed buffers print as empty text if there is none.
bool ok(SQLRETURN result, SQLSMALLINT type, SQLHANDLE handle) {
  if (SQL_SUCCEEDED(result)) return true;
  SQLCHAR state[6] = {0}, text[512] = {0};
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  SQLGetDiagRec(type, handle, 1, state, &native, text, sizeof text, &length);
  std::fprintf(stderr, "plain client: [%s] %s\n", state, text);
  return false;
}

}  // namespace

double plainInserts(const char* dsn, const char* user, const char* password, const char* table, long first,
                    long rows, bool oneTransaction) {
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  SQLHSTMT statement = SQL_NULL_HSTMT;
  SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
  double spent = -1;
  if (ok(SQLConnect(dbc, (SQLCHAR*)dsn, SQL_NTS, (SQLCHAR*)user, SQL_NTS, (SQLCHAR*)password, SQL_NTS),
         SQL_HANDLE_DBC, dbc)) {
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &statement);
    // A table name cannot be a parameter, so it is put into the text; only the four values are
    // bound.
    std::string sql = std::string("INSERT INTO \"") + table + "\" (\"id\", \"name\", \"amount\", \"made\") VALUES (?, ?, ?, ?)";
    char id[24], name[24], amount[24], made[16] = "2024-05-06";
    // SQL_NTS makes the driver find each text's length by its closing zero, so the lengths need no
    // update as the keys grow.
    SQLLEN idLength = SQL_NTS, nameLength = SQL_NTS, amountLength = SQL_NTS, madeLength = SQL_NTS;
    // The clock starts after the login, so the time covers preparing, binding, the inserts and the
    // commit.
    double start = seconds();
    bool good = ok(SQLPrepare(statement, (SQLCHAR*)sql.c_str(), SQL_NTS), SQL_HANDLE_STMT, statement);
    // Binding stores the addresses of the buffer and its length, which are read at each
    // SQLExecute; both must stay in place until the last one.
    SQLBindParameter(statement, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_INTEGER, 0, 0, id, sizeof id, &idLength);
    SQLBindParameter(statement, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 20, 0, name, sizeof name, &nameLength);
    SQLBindParameter(statement, 3, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_INTEGER, 0, 0, amount, sizeof amount,
                     &amountLength);
    SQLBindParameter(statement, 4, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_TYPE_DATE, 10, 0, made, sizeof made, &madeLength);
    if (oneTransaction)
      SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
    for (long i = 0; good && i < rows; ++i) {
      long key = first + i;
      // With first = 5000 and i = 3 the row is 5003, "name 5003" and 3.
      std::snprintf(id, sizeof id, "%ld", key);
      std::snprintf(name, sizeof name, "name %ld", key);
      std::snprintf(amount, sizeof amount, "%ld", key % 1000);
      good = ok(SQLExecute(statement), SQL_HANDLE_STMT, statement);
    }
    if (good && oneTransaction) good = ok(SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_COMMIT), SQL_HANDLE_DBC, dbc);
    if (good) spent = seconds() - start;
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    SQLDisconnect(dbc);
  }
  SQLFreeHandle(SQL_HANDLE_DBC, dbc);
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  return spent;
}

}  // namespace bench_odbc
