// Connections through the bridge, reached as the run time reaches it: by
// the wrappers that load the bridge by name and look its entry points up,
// on the private PostgreSQL server and on an SQLite file.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/error_state.h"
#include "core/messages.h"
#include "platform/testkit/database_server.h"
#include "services/app_info.h"
#include "storage/server/odbc_library.h"
#include "storage/tables/server_connect.h"
#include "tests/support/error_text.h"

using qoplat::testkit::DatabaseServer;

namespace {

// Drives the bridge through its wrappers in two ways: by a handle that is opened, connected, asked
// and closed, and by a connection description passed to a single question. Wrappers report success
// as 1 and failure as 0, with the reason left in a shared error text that the tests read through
// message(). Open handles are also listed in the application object, whose count shows whether
// closing worked. The fixture clears the error before a test and frees the bridge after it, so
// neither carries over.
struct Source {
  const char* dsn;
  const char* dbms;
};
const Source kSources[] = {{DatabaseServer::kPostgresSource, "PostgreSQL"}, {DatabaseServer::kSqliteSource, "SQLite"}};

// Fills in only the source, user and password; a test sets other fields itself when it needs them.
cConnect loginTo(const char* dsn, const char* password = DatabaseServer::kPassword) {
  cConnect connect;
  connect.dsn = dsn;
  connect.uid = DatabaseServer::kUser;
  connect.pwd = password;
  return connect;
}

class BridgeConnection : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping here also keeps the test body from running, so the tests need no such check of
    // their own.
    if (!DatabaseServer::installed()) GTEST_SKIP() << "no database server or ODBC drivers";
    ASSERT_TRUE(DatabaseServer::shared().running());
    qoErrorClear();
  }
  // Frees the bridge even when an assertion left a test early with a handle still open.
  void TearDown() override { FreeODBCLibrary(); }
};

TEST_F(BridgeConnection, OpensConnectsAsksAndClosesOnBothSources) {
  for (const Source& source : kSources) {
    SCOPED_TRACE(source.dsn);
    void* handle = odbcOpen();
    ASSERT_NE(handle, nullptr) << message();
    // The exact count and index 0 hold on the second round only because the first closed its
    // handle.
    ASSERT_EQ(qoApp()->connectCount(), 1);
    EXPECT_EQ(qoApp()->connectHandle(0), handle);
    EXPECT_EQ(odbcGetValue(handle, "Connected"), 0);
    ASSERT_EQ(odbcConnect(handle, loginTo(source.dsn)), 1) << message();
    // Asked with a small c this time: the case of a value's name does not matter.
    EXPECT_EQ(odbcGetValue(handle, "connected"), 1);

    cString text;
    ASSERT_EQ(odbcGetStringWrap(handle, "DBMS", text), 1) << message();
    EXPECT_EQ(str(text), source.dbms);
    ASSERT_EQ(odbcGetStringWrap(handle, "DataSource", text), 1) << message();
    EXPECT_EQ(str(text), source.dsn);
    // An unknown text name gives 0, like other failures, and the message repeats the name as it
    // was asked.
    EXPECT_EQ(odbcGetStringWrap(handle, "Colour", text), 0);
    EXPECT_EQ(message(), "Unknown information name: Colour.");

    EXPECT_EQ(odbcSetOptionWrap(handle, kServerOptionQueryTimeout, 9), 1);
    EXPECT_EQ(odbcGetValue(handle, "QueryTimeout"), 9);
    // An unknown number gives INT_MIN, since 0 is a real answer, as "Connected" showed before the
    // login.
    EXPECT_EQ(odbcGetValue(handle, "Weight"), INT_MIN);
    EXPECT_EQ(message(), "Unknown value name: Weight.");

    odbcClose(handle);
    EXPECT_EQ(qoApp()->connectCount(), 0);
  }
}

TEST_F(BridgeConnection, NullHandlesAreRefusedBeforeTheBridgeIsAsked) {
  cString text;
  cConnect connect;
  // The calls run while this table is being filled, in the order written; the loop below only
  // compares their results.
  const struct {
    const char* what;
    int result;
  } calls[] = {
      {"setOption", odbcSetOptionWrap(nullptr, kServerOptionLoginTimeout, 5)},
      {"connect", odbcConnect(nullptr, connect)},
      {"execute", odbcExecute(nullptr, "select 1", nullptr)},
      {"executeEx", odbcExecuteEx(nullptr, "select 1", "")},
      {"getValue", odbcGetValue(nullptr, "Connected")},
      {"getString", odbcGetStringWrap(nullptr, "DBMS", text)},
  };
  for (const auto& call : calls) EXPECT_EQ(call.result, 0) << call.what;
  // The message read here is the one standing after the last call, since nothing clears it in
  // between.
  EXPECT_EQ(message(), kMsgServerNotConnected);
  // Option 0 (an unknown option name) succeeds without the bridge.
  void* handle = odbcOpen();
  ASSERT_NE(handle, nullptr);
  // The handle is open but not connected, so this success does not depend on a login.
  EXPECT_EQ(odbcSetOptionWrap(handle, 0, 5), 1);
  odbcClose(handle);
  // Closing a null handle must simply return.
  odbcClose(nullptr);
}

TEST_F(BridgeConnection, AWrongPasswordFailsWithTheServersWordsAndNeverShowsThePassword) {
  const char* wrong = "hunter2-never-shown";
  void* handle = odbcOpen();
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(odbcConnect(handle, loginTo(DatabaseServer::kPostgresSource, wrong)), 0);
  // The reason comes from the server itself, so a user sees why the login failed and not just that
  // it did.
  EXPECT_NE(message().find("password authentication failed"), std::string::npos) << message();
  EXPECT_EQ(message().find(wrong), std::string::npos);
  // A value with the connection text's separators stays one value.
  cConnect tricky = loginTo(DatabaseServer::kPostgresSource, "x;PWD={qo-secret-7}");
  tricky.database = "postgres";
  // The same handle is used again after a refused login; a failure does not use it up.
  EXPECT_EQ(odbcConnect(handle, tricky), 0);
  EXPECT_EQ(message().find("qo-secret-7"), std::string::npos) << message();
  odbcClose(handle);
}

TEST_F(BridgeConnection, QuestionsOnADescriptionCountRowsCheckConditionsAndTellInformation) {
  ASSERT_TRUE(DatabaseServer::shared().run(
      "create table stock (item varchar(20), amount integer);"
      "insert into stock values ('pen', 3), ('ink', 0), ('pad', 12)"));
  cConnect connect = loginTo(DatabaseServer::kPostgresSource);
  int count = -1;
  // The closing semicolon is part of the test: a select written with one must still be counted.
  // Pen with 3 and pad with 12 qualify, ink with 0 does not.
  ASSERT_EQ(odbcSelectedCountWrap(connect, "select * from stock where amount > 0;", count), 1) << message();
  EXPECT_EQ(count, 2);

  cString said;
  // A result of 1 means the question was answered, not that the condition holds. The text tells
  // that: empty when every row meets it.
  ASSERT_EQ(odbcCheckCondWrap(connect, "select * from stock", "amount >= 0", said), 1) << message();
  EXPECT_EQ(str(said), "");
  // Only ink, with amount 0, breaks this condition. The call still returns 1 and the text gives
  // the number of such rows.
  ASSERT_EQ(odbcCheckCondWrap(connect, "select * from stock", "amount > 0", said), 1) << message();
  EXPECT_EQ(str(said), "1 rows do not meet the condition amount > 0.");

  ASSERT_EQ(odbcGetInfoStrWrap(connect, "DBMS", said), 1) << message();
  EXPECT_EQ(str(said), "PostgreSQL");

  // An error in the select gives 0, and the server's message naming the table is passed on.
  EXPECT_EQ(odbcSelectedCountWrap(connect, "select * from no_such_table", count), 0);
  EXPECT_NE(message().find("no_such_table"), std::string::npos) << message();
}

TEST_F(BridgeConnection, AStoppedServerFailsAtOnceAndFreeingTheBridgeClosesWhatWasLeftOpen) {
  void* left = odbcOpen();
  ASSERT_EQ(odbcConnect(left, loginTo(DatabaseServer::kPostgresSource)), 1) << message();
  // This second handle is never connected, yet it counts as open, so freeing the bridge has to
  // deal with both sorts.
  ASSERT_NE(odbcOpen(), nullptr);
  EXPECT_EQ(qoApp()->connectCount(), 2);

  DatabaseServer::shared().stop();
  cString said;
  // A question on a description logs in for itself, so it meets the stopped server directly and
  // must fail with a message.
  EXPECT_EQ(odbcGetInfoStrWrap(loginTo(DatabaseServer::kPostgresSource), "DBMS", said), 0);
  EXPECT_FALSE(message().empty());
  int count = 0;
  EXPECT_EQ(odbcSelectedCountWrap(loginTo(DatabaseServer::kPostgresSource), "select 1", count), 0);
  // The server is shared by the tests of this process, so it has to run again before this one goes
  // on.
  ASSERT_TRUE(DatabaseServer::shared().start());

  // Both handles are closed by this call and must not be used afterwards.
  FreeODBCLibrary();
  EXPECT_EQ(qoApp()->connectCount(), 0);
  EXPECT_EQ(qoApp()->instQOLODBC(), nullptr);
  // The next call loads the bridge again.
  void* again = odbcOpen();
  ASSERT_NE(again, nullptr) << message();
  EXPECT_NE(qoApp()->instQOLODBC(), nullptr);
  // A login through the new handle shows that the bridge works after loading again, not only that
  // it loads.
  EXPECT_EQ(odbcConnect(again, loginTo(DatabaseServer::kSqliteSource)), 1) << message();
}

}  // namespace
