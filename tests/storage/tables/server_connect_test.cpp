// The connection description: the pieces of a server-linked table's
// connection text, and option names.
#include "storage/tables/server_connect.h"

#include <gtest/gtest.h>

#include "tests/support/error_text.h"

namespace {

struct PieceCase {
  const char* text;
  const char* dsn;
  const char* table;
  const char* schema;
  const char* server;
};

TEST(ServerConnection, ConnectionTextSetsOnlyTheNamedMembersByExactKey) {
  const PieceCase cases[] = {
      {"DSN=sales;TABLE=orders;unknown=1", "sales", "orders", "", ""},
      // Keys are compared with their case; a piece later in the text wins.
      {"dsn=sales;TABLE=a;TABLE=b", "", "b", "", ""},
      {"SCHEMA=public;SERVER=db1;;DSN=", "", "", "public", "db1"},
      // A value may itself hold "=".
      {"TABLE=a=b", "", "a=b", "", ""},
  };
  for (const PieceCase& c : cases) {
    SCOPED_TRACE(c.text);
    cConnect connect;
    connect.uid = "kim";
    connect.pwd = "secret";
    connect.applyConnectionText(c.text);
    EXPECT_EQ(str(connect.dsn), c.dsn);
    EXPECT_EQ(str(connect.table), c.table);
    EXPECT_EQ(str(connect.schema), c.schema);
    EXPECT_EQ(str(connect.server), c.server);
    // The login is never taken from the text.
    EXPECT_EQ(str(connect.uid), "kim");
    EXPECT_EQ(str(connect.pwd), "secret");
  }
}

TEST(ServerConnection, OptionNamesIgnoreCaseAndUnknownNamesChangeNothing) {
  const struct {
    const char* name;
    int bit;
  } names[] = {{"LoginTimeout", 1}, {"packetsize", 2}, {"querytimeout", 4}, {"ROWARRAYSIZE", 8}, {"Timeout", 0}, {"", 0}};
  for (const auto& n : names) EXPECT_EQ(serverOptionBit(n.name), n.bit) << n.name;

  cConnect connect;
  connect.setOption(serverOptionBit("querytimeout"), 7);
  connect.setOption(serverOptionBit("Timeout"), 99);
  EXPECT_EQ(connect.queryTimeout, 7);
  EXPECT_EQ(connect.options, 4);
  connect.setOption(kServerOptionLoginTimeout, 3);
  EXPECT_EQ(connect.options, 5);
  EXPECT_EQ(connect.loginTimeout, 3);

  cConnect copy;
  copy = connect;
  EXPECT_EQ(copy.options, 5);
  EXPECT_EQ(copy.queryTimeout, 7);
}

}  // namespace
