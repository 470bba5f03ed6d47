// The private database server of the tests, reached through the ODBC driver
// manager as the bridge reaches it: both data sources log in, texts in the
// run time's code page come back byte for byte through bound parameters,
// and a stopped server breaks the connection; the other test processes of a
// run start from a copy of the cluster the first one made.
#include "platform/testkit/database_server.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>


using qoplat::testkit::DatabaseServer;

namespace {

class RawOdbc {
 public:
  RawOdbc() {
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_);
    SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_);
  }
  ~RawOdbc() {
    if (connected_) SQLDisconnect(dbc_);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    SQLFreeHandle(SQL_HANDLE_ENV, env_);
  }
  bool connect(const char* dsn, const char* user, const char* password) {
    SQLRETURN r = SQLConnect(dbc_, (SQLCHAR*)dsn, SQL_NTS, (SQLCHAR*)user, SQL_NTS, (SQLCHAR*)password, SQL_NTS);
    connected_ = SQL_SUCCEEDED(r);
    return connected_;
  }
  // Runs a statement with one text parameter (when given); the first
  // column of the first row, or "<failed>".
  std::string run(const std::string& sql, const std::string* parameter = nullptr) {
    SQLHSTMT stmt;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &stmt))) return "<failed>";
    SQLLEN length = parameter ? static_cast<SQLLEN>(parameter->size()) : 0;
    if (parameter)
      SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 200, 0, (SQLPOINTER)parameter->data(),
                       length, &length);
    std::string result = "<failed>";
    if (SQL_SUCCEEDED(SQLExecDirect(stmt, (SQLCHAR*)sql.c_str(), SQL_NTS))) {
      result.clear();
      char value[256];
      SQLLEN got = 0;
      if (SQLFetch(stmt) == SQL_SUCCESS && SQL_SUCCEEDED(SQLGetData(stmt, 1, SQL_C_CHAR, value, sizeof value, &got)))
        result.assign(value, got > 0 ? static_cast<size_t>(got) : 0);
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return result;
  }

 private:
  SQLHENV env_ = SQL_NULL_HENV;
  SQLHDBC dbc_ = SQL_NULL_HDBC;
  bool connected_ = false;
};

// "홍길동" in CP949, and a text with a quote that must stay a value.
const std::string kName = "\xC8\xAB\xB1\xE6\xB5\xBF";
const std::string kQuoted = "O'Neil'); drop table people; --";

TEST(DatabaseServer, BothSourcesKeepCodePageTextsThroughBoundParameters) {
  if (!DatabaseServer::installed()) GTEST_SKIP() << "no database server or ODBC drivers";
  DatabaseServer& server = DatabaseServer::shared();
  ASSERT_TRUE(server.running());
  for (const char* dsn : {DatabaseServer::kPostgresSource, DatabaseServer::kSqliteSource}) {
    SCOPED_TRACE(dsn);
    RawOdbc odbc;
    ASSERT_TRUE(odbc.connect(dsn, DatabaseServer::kUser, DatabaseServer::kPassword));
    EXPECT_EQ(odbc.run("create table people (name varchar(100))"), "");
    for (const std::string& value : {kName, kQuoted}) {
      EXPECT_EQ(odbc.run("insert into people (name) values (?)", &value), "");
      EXPECT_EQ(odbc.run("select name from people where name = ?", &value), value);
    }
    EXPECT_EQ(odbc.run("select count(*) from people"), "2");
  }
  // The server stores the PostgreSQL texts in its own encoding: the owner's
  // client reads the same name back.
  std::string seen;
  ASSERT_TRUE(server.run("select name from people order by name desc limit 1", &seen));
  EXPECT_EQ(seen, kName + "\n");
}

TEST(DatabaseServer, RefusesAWrongPasswordAndBreaksConnectionsWhenStopped) {
  if (!DatabaseServer::installed()) GTEST_SKIP() << "no database server or ODBC drivers";
  DatabaseServer& server = DatabaseServer::shared();
  ASSERT_TRUE(server.running());
  EXPECT_FALSE(RawOdbc().connect(DatabaseServer::kPostgresSource, DatabaseServer::kUser, "wrong"));
  RawOdbc odbc;
  ASSERT_TRUE(odbc.connect(DatabaseServer::kPostgresSource, DatabaseServer::kUser, DatabaseServer::kPassword));
  EXPECT_EQ(odbc.run("select 40 + 2"), "42");
  server.stop();
  EXPECT_EQ(odbc.run("select 1"), "<failed>");
  ASSERT_TRUE(server.start());
  RawOdbc again;
  ASSERT_TRUE(again.connect(DatabaseServer::kPostgresSource, DatabaseServer::kUser, DatabaseServer::kPassword));
  EXPECT_EQ(again.run("select 1"), "1");
}

// The first server of a run (TMPDIR) keeps its cluster there; another
// starts from a copy of it (a mark left in the kept cluster is in its
// data) with the same login, and each keeps its own data.
TEST(DatabaseServer, AnotherServerOfTheRunStartsFromTheKeptClusterWithDataOfItsOwn) {
  if (!DatabaseServer::installed()) GTEST_SKIP() << "no database server or ODBC drivers";
  const char* run = std::getenv("TMPDIR");
  if (!run || !*run) GTEST_SKIP() << "no TMPDIR: each test process makes a cluster of its own";
  DatabaseServer& first = DatabaseServer::shared();
  ASSERT_TRUE(first.running());
  std::vector<std::filesystem::path> kept;
  for (const auto& entry : std::filesystem::directory_iterator(run)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("qo-db-cluster-", 0) == 0 && name.find('.') == std::string::npos) kept.push_back(entry.path());
  }
  ASSERT_EQ(kept.size(), 1u) << "no cluster or more than one kept in " << run;
  EXPECT_TRUE(std::filesystem::exists(kept[0] / "PG_VERSION")) << kept[0];
  const std::filesystem::path mark = kept[0] / ("qo-kept-mark-" + std::to_string(getpid()));
  std::ofstream(mark) << "kept\n";
  {
    DatabaseServer second;
    std::filesystem::remove(mark);
    ASSERT_TRUE(second.running());
    EXPECT_NE(second.folder(), first.folder());
    EXPECT_TRUE(std::filesystem::exists(second.folder() + "/data/" + mark.filename().string()))
        << "the second made a cluster anew";
    std::string seen;
    ASSERT_TRUE(second.run("select 40 + 2", &seen));
    EXPECT_EQ(seen, "42\n");
    ASSERT_TRUE(first.run("create table only_first (n int)"));
    EXPECT_FALSE(second.run("select count(*) from only_first"));
  }
  EXPECT_TRUE(first.run("drop table only_first"));
}

}  // namespace
