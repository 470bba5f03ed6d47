// A test on the private database server: skipped where the server or the
// ODBC drivers are not installed, with a fresh connection description
// before and the bridge freed after.
#pragma once

#include <gtest/gtest.h>

#include "core/error_state.h"
#include "platform/testkit/database_server.h"
#include "storage/server/odbc_library.h"
#include "storage/server/sql_operations.h"
#include "storage/tables/server_connect.h"

template <class Base = ::testing::Test>
class OnTestServer : public Base {
 protected:
  void SetUp() override {
    if (!qoplat::testkit::DatabaseServer::installed()) GTEST_SKIP() << "no database server or ODBC drivers";
    ASSERT_TRUE(qoplat::testkit::DatabaseServer::shared().running());
    currentConnection() = cConnect();
    qoErrorClear();
  }
  void TearDown() override {
    FreeODBCLibrary();
    currentConnection() = cConnect();
  }
  // The current connection description names one of the server's sources
  // with the test user.
  static void connectTo(const char* source) {
    using qoplat::testkit::DatabaseServer;
    const cString texts[5] = {source, DatabaseServer::kUser, DatabaseServer::kPassword, "", ""};
    ASSERT_EQ(sqlSetConnect(texts), 1);
    qoErrorClear();
  }
};
