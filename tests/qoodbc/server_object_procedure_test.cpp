// The language's server-connection value cODBC, driven from procedure
// source: opened, logged in, asked, a statement's rows made into a table
// file, and the refusals that give 0 while the procedure goes on.
#include <gtest/gtest.h>

#include <string>

#include "builtin_fixtures.h"
#include "core/files.h"
#include "platform/testkit/database_server.h"
#include "platform/testkit/temp_folder.h"
#include "services/app_info.h"
#include "storage/server/odbc_library.h"
#include "storage/tables/table.h"

using qoplat::testkit::DatabaseServer;

namespace {

class ServerObjectProcedure : public BuiltinRun {
 protected:
  qoplat::testkit::TempFolder dir;

  void SetUp() override {
    if (!DatabaseServer::installed()) GTEST_SKIP() << "no database server or ODBC drivers";
    ASSERT_TRUE(DatabaseServer::shared().running());
    BuiltinRun::SetUp();
  }
  void TearDown() override { FreeODBCLibrary(); }
  // A text literal; the language's escape character "/" is written twice.
  static std::string literal(const std::string& text) {
    std::string out = "\"";
    for (char c : text) out += c == '/' ? std::string("//") : std::string(1, c);
    return out + "\"";
  }
  static std::string login() {
    return std::string("db.connect(\"") + DatabaseServer::kPostgresSource + "\", \"" + DatabaseServer::kUser +
           "\", \"" + DatabaseServer::kPassword + "\")";
  }
};

TEST_F(ServerObjectProcedure, AProcedureLogsInAsksAndKeepsAResult) {
  std::string path = dir / "made.yb";
  std::string open = "cODBC db; db.open(); ";
  EXPECT_EQ(textIn(run(open + login() + "; 글자 = db.getString(\"DBMS\");")), "PostgreSQL");
  EXPECT_EQ(intIn(run(open + "db.setOption(\"QueryTimeout\", 7); " + login() + "; 값 = db.getValue(\"QueryTimeout\") * 10 + db.getValue(\"Connected\");")), 71);
  EXPECT_EQ(intIn(run(open + login() + "; 값 = db.execute(\"select 4 as four union all select 5\", " + literal(path) + ");")), 1);
  cTable made;
  ASSERT_TRUE(made.open(path.c_str()));
  EXPECT_EQ(made.entries(), 2);
  made.close();
  // Refusals give 0 and the procedure goes on; the object's connection is
  // closed with the variable.
  EXPECT_EQ(intIn(run("cODBC db; 값 = db.connect(\"qo_pg\", \"\", \"\") * 10 + db.execute(\"select 1\", \"\") + 3;")), 3);
  EXPECT_EQ(intIn(run(open + "값 = db.connect(\"nowhere\", \"\", \"\") + 5;")), 5);
  EXPECT_EQ(qoApp()->connectCount(), 0);
}

}  // namespace
