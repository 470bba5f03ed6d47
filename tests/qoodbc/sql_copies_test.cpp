// Server rows into table files, on PostgreSQL and SQLite alike: a
// statement's result made into a new table with its types, added to an
// existing table or replacing it; a whole server table copied in its
// modes; a local table's structure made on the server; and the server's
// own words when a statement, a constraint or the connection fails.
#include "storage/server/sql_copies.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/app_identity.h"
#include "core/error_state.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/value_type.h"
#include "platform/testkit/database_server.h"
#include "platform/testkit/temp_folder.h"
#include "services/app_info.h"
#include "storage/records/table_records.h"
#include "storage/server/odbc_library.h"
#include "storage/server/server_object.h"
#include "storage/server/sql_operations.h"
#include "storage/tables/blob_values.h"
#include "storage/tables/field.h"
#include "storage/tables/field_values.h"
#include "storage/tables/server_connect.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"
#include "tests/qoodbc/test_server_source.h"
#include "tests/storage/folder_flushes.h"
#include "tests/support/error_text.h"

using qoplat::testkit::DatabaseServer;

namespace {

// The rows of a table as text, fields separated by "|", in physical order.
std::vector<std::string> rowsOf(const std::string& path) {
  cTable table;
  std::vector<std::string> rows;
  // A table that cannot be opened yields one row holding the error text, so a failed comparison
  // prints the reason instead of an empty list.
  if (!table.open(path.c_str())) return {"cannot open: " + message()};
  // One buffer of the record size serves every row; recRead overwrites it on each pass, so values
  // are turned into text before the next read.
  std::vector<char> record(static_cast<size_t>(table.recSize()));
  for (long i = 0; i < table.entries(); ++i) {
    table.records().recRead(record.data(), i);
    std::string row;
    for (int f = 0; f < table.fldCount(); ++f) {
      // The separator is written before the value is looked at, so a null field still leaves its
      // bar: eleven fields with only the first set give "2" and ten bars.
      if (f) row += "|";
      const cFld* field = table.getFld(f);
      if (field->type == TYPE_TEXT) {
        // Text fields are taken out before the null test below, so their content comes through
        // fldText whether it is empty or not.
        row += str(table.values().fldText(record.data(), f));
      } else if (table.values().fldIsNull(record.data(), f)) {
      } else if (field->type == TYPE_DOUBLE || field->type == TYPE_TIMESTAMP) {
        // Reals as they are stored, timestamps as their digits.
        char text[40];
        double real;
        int64_t stamp;
        // The same eight bytes are copied into both variables, and the field's type decides which
        // one is printed. Copying with memcpy avoids reading a double or an integer at an offset
        // that may not be aligned.
        std::memcpy(&real, record.data() + field->offset, sizeof real);
        std::memcpy(&stamp, record.data() + field->offset, sizeof stamp);
        // Fifteen significant digits hide binary rounding: a stored 12.345 prints as 12.345, and
        // 123456789012 prints without an exponent.
        if (field->type == TYPE_DOUBLE) std::snprintf(text, sizeof text, "%.15g", real);
        else std::snprintf(text, sizeof text, "%lld", static_cast<long long>(stamp));
        row += text;
      } else if (!table.values().fldIsNull(record.data(), f))
        row += str(table.values().fldValueStrFormatted(record.data(), f, 0));
    }
    rows.push_back(row);
  }
  return rows;
}

// The fields of a table as "name:type" (":width" for fixed-width text).
std::string fieldsOf(const std::string& path) {
  cTable table;
  if (!table.open(path.c_str())) return "cannot open: " + message();
  std::string text;
  for (int f = 0; f < table.fldCount(); ++f) {
    const cFld* field = table.getFld(f);
    // The type is written as its number. A double with two decimals reads "ratio:3.2", and
    // fixed-width text of 20 reads "who:16:20".
    text += (f ? " " : "") + str(field->name) + ":" + std::to_string(field->type);
    if (field->type == TYPE_STR) text += ":" + std::to_string(field->width);
    if (field->type == TYPE_DOUBLE) text += "." + std::to_string(field->decimals);
  }
  return text;
}

// Fixture run once for each data source given as the parameter. Every test gets its own temporary
// folder for table files, while the tables on the server outlive a test, which is why tests drop a
// table by name before creating it.
class SqlCopies : public OnTestServer<::testing::TestWithParam<const char*>> {
 protected:
  qoplat::testkit::TempFolder dir;

  void SetUp() override {
    OnTestServer::SetUp();
    // A skip or a fatal failure inside the base SetUp returns only from that function, so both are
    // checked here before a connection is described.
    if (!IsSkipped() && !HasFatalFailure()) connectTo(GetParam());
  }
  // Compares the text of the names, since equal names need not share one pointer.
  bool postgres() const { return std::strcmp(GetParam(), DatabaseServer::kPostgresSource) == 0; }
  std::string at(const char* name) const { return dir.path() + "/" + name; }
  // Statements run on the server for what they do.
  void server(const std::string& sql) { ASSERT_EQ(sqlExecute(sql.c_str(), "", 2), 1) << sql << ": " << message(); }
};

TEST_P(SqlCopies, AResultBecomesANewTableWithTheColumnsTypesAndValues) {
  server("drop table if exists mixed");
  server(
      "create table mixed (id integer primary key, small smallint, big bigint, ratio double precision, "
      "born date, seen time, stamp timestamp, who varchar(10), note text, amount numeric(8,3), total numeric(12))");
  server(
      "insert into mixed values (1, -7, 9000000000, 2.5, '2024-02-29', '13:45:06', '2023-12-31 23:59:58', "
      "'\xB1\xE8 kim', 'a long note', 12.345, 123456789012)");
  // All columns but the key are left null, to show that nulls arrive as empty fields and not as
  // zeros.
  server("insert into mixed (id) values (2)");
  std::string path = at("mixed.yb");
  ASSERT_EQ(sqlExecute("select * from mixed order by id", path.c_str(), 4), 1) << message();
  // SQLite's driver tells any numeric column as a real.
  EXPECT_EQ(fieldsOf(path), std::string("id:2 small:1 big:7 ratio:3.2 born:4 seen:5 stamp:8 who:16:20 note:32 ") +
                                (postgres() ? "amount:3.3 total:7" : "amount:3.2 total:3.2"));
  std::vector<std::string> rows = rowsOf(path);
  ASSERT_EQ(rows.size(), 2u);
  // Dates come back with dots, and the timestamp as its plain digits, year first: 2023-12-31
  // 23:59:58 becomes 20231231235958.
  EXPECT_EQ(rows[0], "1|-7|9000000000|2.5|2024.02.29|13:45:06|20231231235958|\xB1\xE8 kim|a long note|12.345|123456789012") << rows[0];
  EXPECT_EQ(rows[1], "2||||||||||");
}

TEST_P(SqlCopies, BinaryColumnsBecomePictureFieldsWithTheirBytes) {
  server("drop table if exists pics");
  server(postgres() ? "create table pics (p bytea)" : "create table pics (p blob)");
  // The value starts with a zero byte, so a copy that treated it as a C string would come out
  // empty.
  server(postgres() ? "insert into pics values ('\\x00ff4142'::bytea)" : "insert into pics values (X'00FF4142')");
  std::string path = at("pics.yb");
  ASSERT_EQ(sqlExecute("select p from pics", path.c_str(), 4), 1) << message();
  EXPECT_EQ(fieldsOf(path), "p:33");
  cTable table;
  ASSERT_TRUE(table.open(path.c_str()));
  std::vector<char> record(static_cast<size_t>(table.recSize()));
  ASSERT_TRUE(table.records().recRead(record.data(), 0));
  cBlobData blob;
  // The record holds only where the bytes are; blobOffsetIn takes that place from the buffer and
  // blobRead fetches the bytes themselves.
  ASSERT_TRUE(table.blobs().blobRead(blobOffsetIn(record.data(), *table.getFld(0)), blob));
  EXPECT_EQ(blob.type(), BLOB_IMAGE);
  // The literal is split because A and B are hex digits and would otherwise be read as part of the
  // \xFF escape. The length 4 is given so that the leading zero byte does not end the string.
  EXPECT_EQ(std::string(blob.value.dataptr(), static_cast<size_t>(blob.value.size())), std::string("\0\xFF" "AB", 4));
}

TEST_P(SqlCopies, TheModesAddToReplaceOrLeaveTheTarget) {
  server("drop table if exists pets");
  server("create table pets (name varchar(8), legs integer)");
  server("insert into pets values ('cat', 4), ('bird', 2)");
  std::string path = at("pets.yb");
  // Mode 2 makes the table when the path has none; the next statement uses the same mode on the
  // table now there and adds its row.
  ASSERT_EQ(sqlExecute("select name, legs from pets order by legs", path.c_str(), 2), 1) << message();
  // Columns go to the fields of their names, without regard to case; a
  // column without a field is dropped.
  ASSERT_EQ(sqlExecute("select legs as LEGS, 'x' as extra, name from pets where legs = 4", path.c_str(), 2), 1)
      << message();
  EXPECT_EQ(rowsOf(path), (std::vector<std::string>{"bird|2", "cat|4", "cat|4"}));
  // Mode 4 replaces the structure as well as the rows: the name field is gone afterwards and only
  // legs remains.
  ASSERT_EQ(sqlExecute("select legs from pets where legs = 2", path.c_str(), 4), 1) << message();
  EXPECT_EQ(fieldsOf(path), "legs:2");
  EXPECT_EQ(rowsOf(path), (std::vector<std::string>{"2"}));
  // Mode 1 with a table already at the path fails and leaves its rows as they were.
  EXPECT_EQ(sqlExecute("select legs from pets", path.c_str(), 1), 0);
  EXPECT_EQ(rowsOf(path), (std::vector<std::string>{"2"}));
  // No field of the table takes any column: nothing is added.
  EXPECT_EQ(sqlExecute("select name as nobody from pets", path.c_str(), 2), 0);
  // rfind with position 0 matches only at the start, so this tests that the message begins with
  // the bad field name text, whatever follows it.
  EXPECT_EQ(message().rfind(kMsgBadFieldName, 0), 0u) << message();
  EXPECT_EQ(rowsOf(path), (std::vector<std::string>{"2"}));
  EXPECT_EQ(qoApp()->connectCount(), 0);
}

// A table made anew over another (mode 4) is on the disk in one flush of
// its folder, as one made where there was none: the old table's deletion
// reaches the disk with the new one's names. A statement that makes no
// table flushes the deletion alone.
TEST_P(SqlCopies, ATableMadeOverAnotherFlushesItsFolderOnce) {
  server("drop table if exists few");
  server("create table few (n integer)");
  server("insert into few values (7)");
  const std::string path = at("few.yb");
  // The three run in order on one path: the first finds no table there, and the second and third
  // each replace the one made before.
  const std::function<int()> makings[] = {
      [&] { return sqlExecute("select n from few", path.c_str(), 4); },
      [&] { return sqlExecute("select n, n + 1 as m from few", path.c_str(), 4); },
      [&] { return sqlTable(path.c_str(), "few", 4); },
  };
  for (const auto& make : makings) {
    // Made anew in each pass, so the single flush expected below belongs to this making alone.
    storage_test::FolderFlushes flushes(dir.path());
    ASSERT_EQ(make(), 1) << message();
    ASSERT_EQ(flushes.names().size(), 1u);
    EXPECT_TRUE(flushes.names()[0].count("few.yb"));
    EXPECT_EQ(rowsOf(path).size(), 1u);
  }
  storage_test::FolderFlushes flushes(dir.path());
  // In mode 4 the old table is deleted even though the statement then fails, so the one flush
  // shows a folder without few.yb.
  EXPECT_EQ(sqlExecute("select nothing from nowhere", path.c_str(), 4), 0);
  ASSERT_EQ(flushes.names().size(), 1u);
  EXPECT_FALSE(flushes.names()[0].count("few.yb"));
}

TEST_P(SqlCopies, AServerTableIsCopiedInTheModesWithoutATemporaryLeft) {
  // Inside a quoted SQL name a double quote is written twice, so this table is called odd "name".
  // The calls to sqlTable below pass that bare name, and the quoting for the server is left to
  // them.
  server("drop table if exists \"odd \"\"name\"\"\"");
  server("create table \"odd \"\"name\"\"\" (n integer, t varchar(4))");
  server("insert into \"odd \"\"name\"\"\" values (1, 'a'), (2, 'b')");
  std::string path = at("odd.yb");
  ASSERT_EQ(sqlTable(path.c_str(), "odd \"name\"", 2), 1) << message();
  EXPECT_EQ(rowsOf(path), (std::vector<std::string>{"1|a", "2|b"}));
  // Mode 2 on the existing copy adds the same two rows again, giving four; mode 3 next brings it
  // back to two.
  ASSERT_EQ(sqlTable(path.c_str(), "odd \"name\"", 2), 1) << message();
  EXPECT_EQ(rowsOf(path).size(), 4u);
  ASSERT_EQ(sqlTable(path.c_str(), "odd \"name\"", 3), 1) << message();
  EXPECT_EQ(rowsOf(path), (std::vector<std::string>{"1|a", "2|b"}));
  ASSERT_EQ(sqlTable(path.c_str(), "odd \"name\"", 4), 1) << message();
  EXPECT_EQ(rowsOf(path), (std::vector<std::string>{"1|a", "2|b"}));
  // A name that is no table on the server: the server's words, the target
  // as it was.
  EXPECT_EQ(sqlTable(path.c_str(), "odd\"; drop table pets; --", 3), 0);
  EXPECT_FALSE(message().empty());
  EXPECT_EQ(rowsOf(path), (std::vector<std::string>{"1|a", "2|b"}));
  // If the folder cannot be opened the loop is passed over and nothing is checked; closedir is
  // likewise called only for an opened folder.
  DIR* temporary = opendir(qoAppIdentity().tempDir());
  for (dirent* entry = temporary ? readdir(temporary) : nullptr; entry; entry = readdir(temporary))
    EXPECT_EQ(std::strstr(entry->d_name, ".TMP"), nullptr) << entry->d_name;
  if (temporary) closedir(temporary);
}

TEST_P(SqlCopies, ALocalTableIsMadeOnTheServerAndItsKeyHolds) {
  server("drop table if exists \"stock\"");
  cFldList list;
  const struct {
    const char* name;
    uint16_t type, width;
  } fields[] = {{"code", TYPE_STR, 6}, {"count", TYPE_INT, 0}, {"price", TYPE_DOUBLE, 10}, {"since", TYPE_DATE, 0}};
  for (const auto& f : fields) {
    cFld* field = list.append();
    field->setName(f.name);
    field->type = f.type;
    field->width = f.width;
  }
  // The flag on the first field makes code the key, which the server must then enforce.
  list.item(0)->flags = 0x8000;  // primary key
  std::string local = at("stock.yb");
  ASSERT_TRUE(cTableName(local.c_str()).createTable(list, nullptr)) << message();
  // The description's table first holds the path of the local file whose structure is wanted.
  // After odCreateTable it holds the server table's name, here the file name without folder and
  // extension.
  currentConnection().table = local.c_str();
  ASSERT_EQ(odCreateTable(0), 1) << message();
  EXPECT_EQ(str(currentConnection().table), "stock");
  server("insert into stock values ('A1', 3, 1.5, '2020-01-02')");
  // Only the code repeats; the other values differ, so the refusal comes from the key and not from
  // a whole equal row.
  EXPECT_EQ(sqlExecute("insert into stock values ('A1', 4, 2.5, '2020-01-03')", "", 2), 0);
  // PostgreSQL names the broken constraint by its state; SQLite in words.
  EXPECT_NE(message().find(postgres() ? "23505" : "UNIQUE"), std::string::npos) << message();
  std::string back = at("back.yb");
  ASSERT_EQ(sqlTable(back.c_str(), "stock", 4), 1) << message();
  // One row comes back, with its values unchanged by the trip, so the refused insert left nothing
  // on the server.
  EXPECT_EQ(rowsOf(back), (std::vector<std::string>{"A1|3|1.5|2020.01.02"}));
}

TEST_P(SqlCopies, AResultTheServerCannotFinishAddsNothing) {
  std::string path = at("counted.yb");
  // A single known row, so that anything added by the failing statement would show.
  ASSERT_EQ(sqlExecute("select 7 as n", path.c_str(), 4), 1) << message();
  // Row 150 of 300 fails on the server.
  const char* failing = postgres()
                            ? "select n from generate_series(1, 300) n where 1 / (n - 150) > -1"
                            : "with recursive s(n) as (select 1 union all select n + 1 from s where n < 300) "
                              "select abs(-9223372036854775807 - (n = 150)) * 0 + n as n from s";
  // On PostgreSQL 1 / (n - 150) divides by zero at n = 150. On SQLite the subtraction gives the
  // smallest 64-bit integer there, whose abs overflows; for other n the product is 0 and the row
  // is just n. Good rows therefore precede the failure.
  EXPECT_EQ(sqlExecute(failing, path.c_str(), 2), 0);
  EXPECT_NE(message().find(postgres() ? "22012" : "overflow"), std::string::npos) << message();
  EXPECT_EQ(rowsOf(path), (std::vector<std::string>{"7"}));
  // The same failure with no table at the path must not leave a new one behind, not even an empty
  // one.
  EXPECT_EQ(sqlExecute(failing, at("fresh.yb").c_str(), 2), 0);
  EXPECT_FALSE(qoIsFile(at("fresh.yb").c_str()));
}

TEST_P(SqlCopies, TheServersWordsForABadStatementAndAMissingTable) {
  std::string path = at("none.yb");
  EXPECT_EQ(sqlExecute("selec nothing", path.c_str(), 4), 0);
  EXPECT_NE(message().find(postgres() ? "[42601]" : "syntax"), std::string::npos) << message();
  server("drop table if exists gone");
  server("create table gone (n integer)");
  // Creating the table and dropping it again makes certain that the name is missing, whatever
  // earlier runs left on the server.
  server("drop table gone");
  EXPECT_EQ(sqlTable(path.c_str(), "gone", 4), 0);
  EXPECT_NE(message().find(postgres() ? "[42P01]" : "gone"), std::string::npos) << message();
  EXPECT_FALSE(qoIsFile(path.c_str()));
  // An empty statement and a null connection each fail with the program's own message instead of
  // the server's.
  EXPECT_EQ(sqlExecute("", path.c_str(), 4), 0);
  EXPECT_EQ(message(), kMsgSelectNotSpecified);
  EXPECT_EQ(sqlExecuteInto(nullptr, "select 1", path.c_str(), 4), 0);
  EXPECT_EQ(message(), kMsgServerNotConnected);
}

// Each source's name without its first three characters becomes the test's suffix. The names must
// be at least that long, and what remains must be unique and made of letters, digits or
// underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Sources, SqlCopies,
                         ::testing::Values(DatabaseServer::kPostgresSource, DatabaseServer::kSqliteSource),
                         [](const auto& info) { return std::string(info.param).substr(3); });

}  // namespace
