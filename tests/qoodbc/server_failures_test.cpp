// A server that stops in the middle of a statement, a connection lost
// between two statements, and a statement that outlasts the query
// timeout: each gives 0 with the driver's words, soon, and leaves no
// connection or half-made table behind; the next connection works again.
#include <gtest/gtest.h>

#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include "core/error_state.h"
#include "core/files.h"
#include "platform/testkit/database_server.h"
#include "platform/testkit/temp_folder.h"
#include "services/app_info.h"
#include "storage/server/odbc_library.h"
#include "storage/server/server_object.h"
#include "storage/server/sql_copies.h"
#include "storage/server/sql_operations.h"
#include "storage/tables/server_connect.h"
#include "tests/qoodbc/test_server_source.h"
#include "tests/support/error_text.h"

using qoplat::testkit::DatabaseServer;

namespace {

// Reads the monotonic clock, so a change of the system time during a test cannot bend a measured
// span. Only the difference between two calls means anything.
double secondsNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Stops the server after a moment, from a thread of its own.
class LaterStop {
 public:
  // The thread receives this object's address, which is why copying is deleted. wait_ and thread_
  // are both initialized before the body starts the thread that reads wait_.
  explicit LaterStop(int milliseconds) : wait_(milliseconds) { pthread_create(&thread_, nullptr, run, this); }
  // Waits until stop() has returned, so once the object's scope ends the server is no longer being
  // stopped and may be started again.
  ~LaterStop() { pthread_join(thread_, nullptr); }
  LaterStop(const LaterStop&) = delete;
  LaterStop& operator=(const LaterStop&) = delete;

 private:
  static void* run(void* self) {
    usleep(static_cast<useconds_t>(static_cast<LaterStop*>(self)->wait_) * 1000);
    DatabaseServer::shared().stop();
    return nullptr;
  }
  int wait_;
  pthread_t thread_{};
};

class ServerFailures : public OnTestServer<> {
 protected:
  qoplat::testkit::TempFolder dir;

  void SetUp() override {
    OnTestServer::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it is checked
    // here before connecting.
    if (!IsSkipped() && !HasFatalFailure()) connectTo(DatabaseServer::kPostgresSource);
  }
  void TearDown() override {
    // A test can end with the shared server down, for instance when an assertion leaves it early.
    // It is started again before the base cleanup and for the tests that follow.
    if (!DatabaseServer::shared().running()) DatabaseServer::shared().start();
    OnTestServer::TearDown();
  }
};

TEST_F(ServerFailures, AServerStoppedDuringAStatementFailsItSoonWithoutAHalfMadeTable) {
  std::string path = dir / "slow.yb";
  double started = secondsNow();
  int result;
  {
    // Left alone, the statement sleeps 400 times 0.05 s, about 20 s. A stop after 0.5 s therefore
    // lands in the middle of it, and the 10 s limit below cannot be met by running to the end.
    LaterStop stop(500);
    result = sqlExecute("select n, pg_sleep(0.05) from generate_series(1, 400) n", path.c_str(), 4);
  }
  EXPECT_EQ(result, 0);
  double took = secondsNow() - started;
  EXPECT_LT(took, 10.0);
  EXPECT_FALSE(message().empty());
  EXPECT_FALSE(qoIsFile(path.c_str()));
  EXPECT_EQ(qoApp()->connectCount(), 0);
  ASSERT_TRUE(DatabaseServer::shared().start());
  int count = 0;
  EXPECT_EQ(sqlCount("select 1", count), 1) << message();
  EXPECT_EQ(count, 1);
}

TEST_F(ServerFailures, AConnectionLostBetweenStatementsGivesTheDriversWords) {
  cServer server;
  ASSERT_EQ(server.open(), 1);
  ASSERT_EQ(server.connect(DatabaseServer::kPostgresSource, DatabaseServer::kUser, DatabaseServer::kPassword), 1)
      << message();
  ASSERT_EQ(server.execute("select 1 as one", (dir / "one.yb").c_str()), 1) << message();
  DatabaseServer::shared().stop();
  // The server is up again before the next statement, so what fails is the old session and not an
  // unreachable server.
  ASSERT_TRUE(DatabaseServer::shared().start());
  // Cleared so that the message checked below can only come from the second statement.
  qoErrorClear();
  double started = secondsNow();
  EXPECT_EQ(server.execute("select 2 as two", (dir / "two.yb").c_str()), 0);
  EXPECT_LT(secondsNow() - started, 10.0);
  EXPECT_FALSE(message().empty());
  EXPECT_FALSE(qoIsFile((dir / "two.yb").c_str()));
  // A new login works again.
  ASSERT_EQ(server.open(), 1);
  ASSERT_EQ(server.connect(DatabaseServer::kPostgresSource, DatabaseServer::kUser, DatabaseServer::kPassword), 1)
      << message();
  // The same statement and file name as in the failed try, now over the new login.
  EXPECT_EQ(server.execute("select 2 as two", (dir / "two.yb").c_str()), 1) << message();
}

TEST_F(ServerFailures, AStatementOutlastingTheQueryTimeoutIsCancelled) {
  sqlSetOption("QueryTimeout", 1);
  double started = secondsNow();
  // Uncancelled, this would sleep 30 s, far beyond the 8 s limit.
  EXPECT_EQ(sqlExecute("select pg_sleep(30)", "", 2), 0);
  EXPECT_LT(secondsNow() - started, 8.0);
  // The server cancels the statement: "canceling statement due to ...".
  EXPECT_NE(message().find("57014"), std::string::npos) << message();
  EXPECT_EQ(qoApp()->connectCount(), 0);
}

}  // namespace
