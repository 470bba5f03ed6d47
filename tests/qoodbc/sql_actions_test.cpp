// The SQL actions of macros run through the action executor against the
// private server: the connection set by an action, a statement's rows and
// a server table made into table files beside the running table, and an
// empty statement that fails the action.
#include <gtest/gtest.h>

#include <string>

#include "action_table_fixture.h"
#include "core/error_state.h"
#include "core/files.h"
#include "language/actions/action_executor.h"
#include "language/actions/server_family.h"
#include "language/actions/service_families.h"
#include "platform/testkit/database_server.h"
#include "services/app_info.h"
#include "storage/server/odbc_library.h"
#include "storage/tables/server_connect.h"
#include "tests/support/error_text.h"

using qoplat::testkit::DatabaseServer;

namespace {

class SqlActions : public ActionTable {
 protected:
  void SetUp() override {
    if (!DatabaseServer::installed()) GTEST_SKIP() << "no database server or ODBC drivers";
    ASSERT_TRUE(DatabaseServer::shared().running());
    ActionTable::SetUp();
    before_ = registerServerFunctions(&builtServerFunctions());
    currentConnection() = cConnect();
  }
  void TearDown() override {
    registerServerFunctions(before_);
    FreeODBCLibrary();
    currentConnection() = cConnect();
    ActionTable::TearDown();
  }
  int run(const char* name, const std::string& param) {
    action = cAction(name, param.c_str());
    return runCommonAction(&action, table.get(), nullptr, nullptr, nullptr);
  }
  long rowsIn(const char* name) {
    cTable made;
    if (!made.open((folder / name).c_str())) return -1;
    return made.entries();
  }
  cAction action;
  const cServerFunctions* before_ = nullptr;
};

TEST_F(SqlActions, StatementsAndServerTablesBecomeTablesBesideTheRunningTable) {
  ASSERT_EQ(run("sqlSetConnect", std::string("\"") + DatabaseServer::kSqliteSource + "\";\"\";\"\";\"\";\"\""), 1);
  EXPECT_EQ(str(currentConnection().dsn), DatabaseServer::kSqliteSource);
  ASSERT_EQ(run("sqlSetOption", "RowArraySize;3"), 1);
  EXPECT_EQ(currentConnection().rowArraySize, 3);
  ASSERT_EQ(run("sqlExecute", "\"drop table if exists birds\";\"\";0"), 1) << message();
  ASSERT_EQ(run("sqlExecute", "\"create table birds (kind varchar(8), wings integer)\";\"\";0"), 1) << message();
  ASSERT_EQ(run("sqlExecute",
                "\"insert into birds values ('crow', 2), ('owl', 2), ('kiwi', 0), ('gull', 2), ('emu', 0)\";\"\";0"),
            1)
      << message();
  // Rows fetched three at a time make a table of all five.
  ASSERT_EQ(run("sqlExecute", "\"select * from birds\";\"flying.yb\";2"), 1) << message();
  EXPECT_EQ(rowsIn("flying.yb"), 5);
  ASSERT_EQ(run("sqlExecute", "\"select * from birds where wings = 0\";\"flying.yb\";0"), 1) << message();
  EXPECT_EQ(rowsIn("flying.yb"), 7);
  ASSERT_EQ(run("sqlTable", "\"birds\";\"copy.yb\";2"), 1) << message();
  EXPECT_EQ(rowsIn("copy.yb"), 5);
  ASSERT_EQ(run("sqlTable", "\"birds\";\"flying.yb\";1"), 1) << message();
  EXPECT_EQ(rowsIn("flying.yb"), 5);

  EXPECT_EQ(run("sqlExecute", "\"\";\"none.yb\";2"), 0);
  EXPECT_FALSE(qoIsFile((folder / "none.yb").c_str()));
  EXPECT_EQ(qoApp()->connectCount(), 0);
}

}  // namespace
