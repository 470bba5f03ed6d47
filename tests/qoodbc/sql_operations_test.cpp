// What the SQL actions and the language's server objects ask of the
// bridge, on the private server: the current connection description and
// how it changes, counts, conditions, information, and a server-linked
// opening that fails without leaving a connection behind.
#include <gtest/gtest.h>

#include <string>

#include "core/error_state.h"
#include "core/messages.h"
#include "platform/testkit/database_server.h"
#include "services/app_info.h"
#include "storage/server/odbc_library.h"
#include "storage/server/server_object.h"
#include "storage/server/sql_operations.h"
#include "storage/tables/server_connect.h"
#include "tests/qoodbc/test_server_source.h"
#include "tests/support/error_text.h"

using qoplat::testkit::DatabaseServer;

namespace {

class SqlOperations : public OnTestServer<> {};

TEST_F(SqlOperations, CountsAndChecksOnTheSourceOfTheCurrentDescription) {
  ASSERT_TRUE(DatabaseServer::shared().run(
      "create table visits (who varchar(20), minutes integer);"
      "insert into visits values ('kim', 10), ('lee', 0), ('park', 25), ('choi', 5)"));
  connectTo(DatabaseServer::kPostgresSource);
  EXPECT_EQ(str(currentConnection().dsn), DatabaseServer::kPostgresSource);
  int count = 0;
  ASSERT_EQ(sqlCount("select who from visits where minutes >= 5", count), 1) << message();
  EXPECT_EQ(count, 3);

  cString said = "old";
  ASSERT_EQ(sqlCheckCondition("select * from visits", "minutes < 30", said), 1) << message();
  EXPECT_EQ(str(said), "");
  ASSERT_EQ(sqlCheckCondition("select * from visits", "minutes > 0", said), 1) << message();
  EXPECT_EQ(str(said), "1 rows do not meet the condition minutes > 0.");

  ASSERT_EQ(sqlInfoStr("dbms", said), 1) << message();
  EXPECT_EQ(str(said), "PostgreSQL");

  connectTo(DatabaseServer::kSqliteSource);
  ASSERT_EQ(sqlInfoStr("DBMS", said), 1) << message();
  EXPECT_EQ(str(said), "SQLite");
}

TEST_F(SqlOperations, EmptyPartsFailOrSucceedWithoutAskingTheServer) {
  int count = 7;
  cString said = "old";
  // No data source is set: anything that reached the bridge would fail.
  EXPECT_EQ(sqlCount("", count), 0);
  EXPECT_EQ(message(), kMsgSelectNotSpecified);
  EXPECT_EQ(count, 7);
  EXPECT_EQ(sqlCheckCondition("", "a > 1", said), 0);
  EXPECT_EQ(message(), kMsgSelectNotSpecified);
  EXPECT_EQ(sqlInfoStr("", said), 0);
  EXPECT_EQ(message(), kMsgInfoNameNotSpecified);
  qoErrorClear();
  EXPECT_EQ(sqlCheckCondition("select 1", "", said), 1);
  EXPECT_EQ(str(said), "");
  EXPECT_EQ(message(), "");
  EXPECT_EQ(qoApp()->instQOLODBC(), nullptr);
}

TEST_F(SqlOperations, OptionsAreKeptByNameWithoutRegardToCase) {
  EXPECT_EQ(sqlSetOption("querytimeout", 12), 1);
  EXPECT_EQ(currentConnection().queryTimeout, 12);
  EXPECT_EQ(currentConnection().options, kServerOptionQueryTimeout);
  EXPECT_EQ(sqlSetOption("Timeout", 40), 1);
  EXPECT_EQ(currentConnection().options, kServerOptionQueryTimeout);
  EXPECT_EQ(sqlSetOption("RowArraySize", 100), 1);
  EXPECT_EQ(currentConnection().options, kServerOptionQueryTimeout | kServerOptionRowArraySize);
  // The options go with the description to the bridge.
  connectTo(DatabaseServer::kPostgresSource);
  cServer server;
  ASSERT_EQ(server.open(), 1);
  ASSERT_EQ(odbcConnect(server.handle(), currentConnection()), 1) << message();
  EXPECT_EQ(server.getValue("QueryTimeout"), 12);
  EXPECT_EQ(server.getValue("RowArraySize"), 100);
}

TEST_F(SqlOperations, AFailedServerLinkedOpeningLeavesNoConnectionAndKeepsTheDescription) {
  connectTo(DatabaseServer::kPostgresSource);
  void* handle = odbcOpenServerTable(nullptr, "DSN=qo_lite;TABLE=orders;unknown=1");
  EXPECT_EQ(handle, nullptr);
  EXPECT_FALSE(message().empty());
  EXPECT_EQ(qoApp()->connectCount(), 0);
  EXPECT_EQ(str(currentConnection().dsn), DatabaseServer::kPostgresSource);
  EXPECT_EQ(str(currentConnection().table), "");

  // A data source that does not exist fails at the login, the same way.
  EXPECT_EQ(odbcOpenServerTable(nullptr, "DSN=nowhere;TABLE=orders"), nullptr);
  EXPECT_NE(message().find("IM002"), std::string::npos) << message();
  EXPECT_EQ(qoApp()->connectCount(), 0);
}

TEST_F(SqlOperations, AServerObjectLogsInWithItsOwnTextsAndLeavesTheCurrentDescriptionAlone) {
  cServer server;
  EXPECT_EQ(server.connect(DatabaseServer::kSqliteSource, "", ""), 0);
  EXPECT_EQ(message(), kMsgServerNotConnected);
  ASSERT_EQ(server.open(), 1);
  EXPECT_EQ(server.setOption("NoSuchOption", 3), 1);
  ASSERT_EQ(server.connect(DatabaseServer::kPostgresSource, DatabaseServer::kUser, DatabaseServer::kPassword), 1)
      << message();
  cString text;
  ASSERT_EQ(server.getString("Server", text), 1) << message();
  EXPECT_EQ(server.getValue("Connected"), 1);
  EXPECT_EQ(str(currentConnection().dsn), "");

  // A second opening replaces the handle; the first stays listed until the
  // bridge is freed.
  void* first = server.handle();
  ASSERT_EQ(server.open(), 1);
  EXPECT_NE(server.handle(), first);
  EXPECT_EQ(qoApp()->connectCount(), 2);
  server.close();
  EXPECT_EQ(server.handle(), nullptr);
  EXPECT_EQ(qoApp()->connectCount(), 1);
}

}  // namespace
