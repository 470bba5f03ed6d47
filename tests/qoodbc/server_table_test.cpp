// Server-linked tables on the private PostgreSQL server and on an SQLite
// file: a table file of the run time whose records are the rows of a
// server table, read a page at a time, written back, deleted and appended
// through the bridge, also by several processes at once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/messages.h"
#include "core/value_type.h"
#include "language/executor/run_context.h"
#include "language/executor/run_procedures.h"
#include "language/executor/stored_run_table.h"
#include "platform/testkit/database_server.h"
#include "services/app_info.h"
#include "storage/indexes/index_file.h"
#include "storage/indexes/primary_key.h"
#include "storage/records/record.h"
#include "storage/records/table_records.h"
#include "storage/server/odbc_library.h"
#include "storage/sorting/record_search.h"
#include "storage/tables/blob_values.h"
#include "storage/tables/field.h"
#include "storage/tables/field_values.h"
#include "storage/tables/record_field_flags.h"
#include "storage/tables/server_connect.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"
#include "tests/storage/temp_folder.h"
#include "tests/support/error_text.h"

using qoplat::testkit::DatabaseServer;

namespace {

struct LinkedSource {
  const char* dsn;
  bool postgres;
};
const LinkedSource kLinkedSources[] = {{DatabaseServer::kPostgresSource, true}, {DatabaseServer::kSqliteSource, false}};

// Field numbers of the linked table; MEMO only in a table made with it.
enum { kId, kName, kPrice, kMade, kMemo };

// How the run time's table file is made: with ID as its key field, with a
// long-text field MEMO that the server table has no column for.
enum PartsFile : unsigned { kPlainFile = 0, kKeyedFile = 1, kWithMemo = 2 };

class ServerTable : public storage_test::TempFolder {
 protected:
  void SetUp() override {
    if (!DatabaseServer::installed()) GTEST_SKIP() << "no database server or ODBC drivers";
    TempFolder::SetUp();
    ASSERT_TRUE(DatabaseServer::shared().running());
    currentConnection() = cConnect();
  }
  void TearDown() override {
    if (!DatabaseServer::installed()) return;
    FreeODBCLibrary();
    currentConnection() = cConnect();
    TempFolder::TearDown();
  }

  // SQL run as the owner, on the server or on the SQLite file.
  static bool sql(const LinkedSource& source, const std::string& text, std::string* output = nullptr) {
    if (source.postgres) return DatabaseServer::shared().run(text, output);
    std::string command = "sqlite3 " + DatabaseServer::shared().folder() + "/lite.db \"" + text + "\"";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    char line[512];
    std::string got;
    while (fgets(line, sizeof line, pipe)) got += line;
    if (output) *output = got;
    return pclose(pipe) == 0;
  }

  // A server table of parts with ids 1 .. rows, and the run time's table
  // file linked to it.
  void makeParts(const LinkedSource& source, int rows, unsigned made = kPlainFile) {
    ASSERT_TRUE(sql(source,
                    "drop table if exists parts; create table parts (id integer primary key, name varchar(20), "
                    "price double precision, made date, note varchar(10))"));
    if (rows > 0) {
      std::string insert = source.postgres
                               ? "insert into parts select g, 'part ' || g, g * 1.5, date '2024-01-01' + g, null "
                                 "from generate_series(1, " + std::to_string(rows) + ") g"
                               : "with recursive g(n) as (select 1 union all select n + 1 from g where n < " +
                                     std::to_string(rows) +
                                     ") insert into parts select n, 'part ' || n, n * 1.5, date('2024-01-01', '+' "
                                     "|| n || ' days'), null from g";
      ASSERT_TRUE(sql(source, insert));
    }
    cFldList fields;
    const struct {
      const char* name;
      uint16_t type, width;
    } kFields[] = {{"ID", TYPE_INT, 0}, {"NAME", TYPE_STR, 20}, {"PRICE", TYPE_DOUBLE, 0}, {"MADE", TYPE_DATE, 0}};
    for (const auto& f : kFields) {
      cFld* field = fields.append();
      field->setName(f.name);
      field->type = f.type;
      field->width = f.width;
    }
    if (made & kKeyedFile) fields.item(kId)->flags |= FLD_PRIMARY;
    if (made & kWithMemo) {
      cFld* memo = fields.append();
      memo->setName("MEMO");
      memo->type = TYPE_TEXT;
    }
    cConnect link;
    link.dsn = source.dsn;
    link.table = "parts";
    int bad = -1;
    file = path(std::string(source.dsn) + ".yb");
    // A server table keeps no index files of its own.
    ASSERT_TRUE(cTableName(file.c_str()).createTableEx(fields, made ? CREATE_NO_INDEX : 0, 0x8000, &link, &bad))
        << message();
    cConnect& current = currentConnection();
    current.uid = DatabaseServer::kUser;
    current.pwd = DatabaseServer::kPassword;
  }

  // The bridge's words, without the task and file the opening adds.
  static std::string said() { return message().substr(0, message().find('\n')); }

  std::string file;

  static int32_t id(cTable& table, const char* record) { return i32At(record + table.getFld(kId)->offset); }
  static int32_t i32At(const char* at) {
    int32_t v;
    std::memcpy(&v, at, 4);
    return v;
  }
  static std::string name(cTable& table, const char* record) {
    const cFld* f = table.getFld(kName);
    return std::string(record + f->offset, strnlen(record + f->offset, f->size));
  }
  static void setName(cTable& table, char* record, const std::string& text) {
    char value[21] = {0};
    std::strncpy(value, text.c_str(), 20);
    ASSERT_TRUE(table.values().fldSetValueNoTrigger(record, kName, value));
  }
  static void setId(cTable& table, char* record, int32_t value) {
    ASSERT_TRUE(table.values().fldSetValueNoTrigger(record, kId, &value));
  }
};

TEST_F(ServerTable, PagesAreReadByKeyAndWritesReachTheRowsTheUserSaw) {
  for (const LinkedSource& source : kLinkedSources) {
    SCOPED_TRACE(source.dsn);
    makeParts(source, 120);
    cTable table;
    ASSERT_TRUE(table.open(file.c_str())) << message();
    EXPECT_EQ(qoApp()->connectCount(), 1);
    ASSERT_EQ(table.entries(), 120);
    EXPECT_EQ(str(currentConnection().table), "parts");

    cRecord page(50 * table.recSize());
    ASSERT_EQ(table.records().recRead(page, 50, 50), 50) << message();
    for (int i = 0; i < 50; ++i) ASSERT_EQ(id(table, table.recPtr(page, i)), 51 + i);
    const char* first = table.recPtr(page, 0);
    EXPECT_EQ(name(table, first), "part 51");
    double price;
    std::memcpy(&price, first + table.getFld(kPrice)->offset, 8);
    EXPECT_DOUBLE_EQ(price, 76.5);
    EXPECT_EQ(i32At(first + table.getFld(kMade)->offset), 20240221);

    // Another user adds a row before the page and removes one on it: the
    // page read again keeps its rows, and shows the removed one deleted.
    ASSERT_TRUE(sql(source, "insert into parts (id, name) values (0, 'zero'); delete from parts where id = 60"));
    ASSERT_EQ(table.records().recRead(page, 50, 50), 50) << message();
    EXPECT_EQ(id(table, table.recPtr(page, 0)), 51);
    EXPECT_TRUE(recflagHas(table.recPtr(page, 9), RECFLAG_DELETED));
    EXPECT_EQ(id(table, table.recPtr(page, 10)), 61);

    // The record read as id 70 is written back to that row.
    cRecord record(table.recSize());
    ASSERT_TRUE(table.records().recRead(record, 69));
    ASSERT_EQ(id(table, record), 70);
    setName(table, record, "renamed");
    ASSERT_TRUE(table.records().recUpdate(record, 69, nullptr)) << message();
    std::string out;
    ASSERT_TRUE(sql(source, "select name from parts where id = 70", &out));
    EXPECT_NE(out.find("renamed"), std::string::npos) << out;

    // Writing a row another user removed fails and says so.
    ASSERT_TRUE(table.records().recRead(record, 59));
    setName(table, record, "lost");
    EXPECT_FALSE(table.records().recUpdate(record, 59, nullptr));
    EXPECT_EQ(message(), "Record 60 was deleted on the server by another user.");

    // Deleting removes the row on the server.
    ASSERT_TRUE(table.records().recDelete(79)) << message();
    ASSERT_TRUE(sql(source, "select count(*) from parts where id = 80", &out));
    EXPECT_NE(out.find('0'), std::string::npos) << out;
    // It stays in view as it was, marked deleted, as a local table's does.
    ASSERT_TRUE(table.records().recRead(record, 79));
    EXPECT_TRUE(recflagHas(record, RECFLAG_DELETED));
    EXPECT_EQ(id(table, record), 80);

    // An appended record takes the next number and can be edited at once.
    std::memset(record, 0, static_cast<size_t>(table.recSize()));
    setId(table, record, 500);
    setName(table, record, "new");
    double newPrice = 9.25;
    ASSERT_TRUE(table.values().fldSetValueNoTrigger(record, kPrice, &newPrice));
    int32_t made = 20250102;
    ASSERT_TRUE(table.values().fldSetValueNoTrigger(record, kMade, &made));
    ASSERT_TRUE(table.records().recAppend(record, 1, 0, nullptr, nullptr)) << message();
    ASSERT_EQ(table.entries(), 121);
    ASSERT_TRUE(table.records().recRead(record, 120));
    EXPECT_EQ(id(table, record), 500);
    setName(table, record, "newer");
    ASSERT_TRUE(table.records().recUpdate(record, 120, nullptr)) << message();
    ASSERT_TRUE(sql(source, "select name, price, made from parts where id = 500", &out));
    EXPECT_NE(out.find("newer|9.25|2025-01-02"), std::string::npos) << out;

    table.close();
    EXPECT_EQ(qoApp()->connectCount(), 0);
  }
}

TEST_F(ServerTable, ValuesNeverBecomeSqlText) {
  const LinkedSource& source = kLinkedSources[0];
  makeParts(source, 1);
  cTable table;
  ASSERT_TRUE(table.open(file.c_str())) << message();
  cRecord record(table.recSize());
  ASSERT_TRUE(table.records().recRead(record, 0));
  const std::string hostile = "x'); drop table parts;--";
  setName(table, record, hostile);
  ASSERT_TRUE(table.records().recUpdate(record, 0, nullptr)) << message();
  std::string out;
  ASSERT_TRUE(sql(source, "select name from parts", &out));
  EXPECT_NE(out.find(hostile.substr(0, 20)), std::string::npos) << out;
}

TEST_F(ServerTable, ATableWithoutKeyOrWithoutServerTableDoesNotOpen) {
  const LinkedSource& source = kLinkedSources[0];
  makeParts(source, 0);
  ASSERT_TRUE(sql(source, "drop table parts; create table parts (id integer, name varchar(20))"));
  cTable table;
  EXPECT_FALSE(table.open(file.c_str()));
  EXPECT_EQ(said(), "The server table parts has no primary key: its rows cannot be told apart.");
  ASSERT_TRUE(sql(source, "drop table parts"));
  EXPECT_FALSE(table.open(file.c_str()));
  EXPECT_NE(message().find("parts"), std::string::npos) << message();
  EXPECT_EQ(qoApp()->connectCount(), 0);
}

// The server refuses a row that breaks its key, and a table dropped under
// an open one: the server's words, and the records already there stay.
TEST_F(ServerTable, ARefusedAppendAndADroppedTableFailWithTheServersWords) {
  const struct {
    const LinkedSource& source;
    const char* words;
  } cases[] = {{kLinkedSources[0], "duplicate key"}, {kLinkedSources[1], "UNIQUE constraint failed"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source.dsn);
    makeParts(c.source, 3);
    cTable table;
    ASSERT_TRUE(table.open(file.c_str())) << message();
    cRecord record(table.recSize());
    ASSERT_TRUE(table.records().recRead(record, 1));
    ASSERT_FALSE(table.records().recAppend(record, 1, 0, nullptr, nullptr));
    EXPECT_NE(message().find(c.words), std::string::npos) << message();
    EXPECT_EQ(table.entries(), 3);
    ASSERT_TRUE(sql(c.source, "drop table parts"));
    EXPECT_FALSE(table.records().recRead(record, 2));
    EXPECT_NE(message().find("parts"), std::string::npos) << message();
  }
}

// Four processes change one server table at once, each through a table
// of its own: each appends rows, renames every other row it appended
// (reached by the record number its append gave, while the others append
// before it in key order) and deletes one of the parts all can see. Every
// change they were told of is on the server.
TEST_F(ServerTable, SeveralProcessesChangeOneTableAtOnceAndNoAcknowledgedChangeIsLost) {
  for (const LinkedSource& source : kLinkedSources) {
    SCOPED_TRACE(source.dsn);
    makeParts(source, 10);
    FreeODBCLibrary();
    constexpr int kProcesses = 4, kEach = 8;
    enum Change : int32_t { kAppended, kRenamed, kDeleted };
    struct Told {
      int32_t key;
      int32_t change;
    };
    std::vector<pid_t> children;
    std::vector<int> pipes;
    // All have their first page before any of them changes a row: each says
    // so on `ready` and waits until the parent closes `go`.
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    for (int p = 0; p < kProcesses; ++p) {
      int fds[2];
      ASSERT_EQ(pipe(fds), 0);
      pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        close(fds[0]);
        close(ready[0]);
        close(go[1]);
        auto tell = [&](int32_t key, int32_t change) {
          Told told{key, change};
          return write(fds[1], &told, sizeof told) == sizeof told;
        };
        cTable table;
        // The first page is shown before anything changes, as a grid does.
        cRecord page(10 * 200);
        bool shown = table.open(file.c_str()) && table.records().recRead(page, 0, 10) == 10;
        char byte = shown ? 1 : 0;
        if (write(ready[1], &byte, 1) != 1 || read(go[0], &byte, 1) != 0) shown = false;
        if (shown) {
          cRecord record(table.recSize());
          std::vector<std::pair<long, int32_t>> mine;
          for (int i = 0; i < kEach; ++i) {
            std::memset(record, 0, static_cast<size_t>(table.recSize()));
            // Keys of the later processes come first in key order.
            int32_t key = 1000 * (kProcesses - p) + i;
            table.values().fldSetValueNoTrigger(record, kId, &key);
            if (!table.records().recAppend(record, 1, 0, nullptr, nullptr)) continue;
            mine.emplace_back(table.entries() - 1, key);
            if (!tell(key, kAppended)) break;
          }
          for (size_t i = 0; i < mine.size(); i += 2) {
            if (!table.records().recRead(record, mine[i].first) || id(table, record) != mine[i].second) continue;
            char name[21] = {0};
            std::snprintf(name, sizeof name, "by %d", p);
            table.values().fldSetValueNoTrigger(record, kName, name);
            if (table.records().recUpdate(record, mine[i].first, nullptr)) tell(mine[i].second, kRenamed);
          }
          // Part p + 1 of the ten all saw on their first page.
          if (table.records().recRead(record, p) && table.records().recDelete(p)) tell(id(table, record), kDeleted);
          table.close();
        }
        FreeODBCLibrary();
        _exit(0);
      }
      close(fds[1]);
      children.push_back(child);
      pipes.push_back(fds[0]);
    }
    close(ready[1]);
    close(go[0]);
    for (int p = 0; p < kProcesses; ++p) {
      char byte = 0;
      ASSERT_EQ(read(ready[0], &byte, 1), 1);
      EXPECT_EQ(byte, 1) << "a process could not show its first page";
    }
    close(ready[0]);
    close(go[1]);
    std::set<int32_t> appended, renamed, deleted;
    for (int fd : pipes) {
      Told told;
      while (read(fd, &told, sizeof told) == sizeof told)
        (told.change == kAppended ? appended : told.change == kRenamed ? renamed : deleted).insert(told.key);
      close(fd);
    }
    for (pid_t child : children) {
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(appended.size(), static_cast<size_t>(kProcesses * kEach));
    EXPECT_EQ(renamed.size(), static_cast<size_t>(kProcesses * kEach / 2));
    EXPECT_EQ(deleted, (std::set<int32_t>{1, 2, 3, 4}));
    cTable table;
    ASSERT_TRUE(table.open(file.c_str())) << message();
    ASSERT_EQ(table.entries(), 10 + kProcesses * kEach - kProcesses);
    cRecord all(table.entries() * table.recSize());
    ASSERT_EQ(table.records().recRead(all, 0, table.entries()), table.entries()) << message();
    std::map<int32_t, std::string> present;
    for (long i = 0; i < table.entries(); ++i)
      present[id(table, table.recPtr(all, i))] = name(table, table.recPtr(all, i));
    for (int32_t key : appended) EXPECT_TRUE(present.count(key)) << key;
    for (int32_t key : renamed) EXPECT_EQ(present[key].substr(0, 3), "by ") << key;
    for (int32_t key : deleted) EXPECT_FALSE(present.count(key)) << key;
  }
}

// A record is found by its key without reading the table: by the table's
// own key find, through the find of a grid or form on the key field, also
// after other users added rows before it and removed one among the rows
// already seen. A key that is not there, or a row this table deleted, is
// not found, as in a local table.
TEST_F(ServerTable, ARecordIsFoundByItsKeyAlsoAfterOthersAddedRowsBeforeIt) {
  for (const LinkedSource& source : kLinkedSources) {
    SCOPED_TRACE(source.dsn);
    makeParts(source, 1000, kKeyedFile);
    cTable table;
    ASSERT_TRUE(table.open(file.c_str())) << message();
    // The key is the server's: no index file is made for it.
    EXPECT_FALSE(std::filesystem::exists(str(fiFileName(file.c_str(), 0, INDEX_PRIMARY))));
    cRecord sought(table.recSize()), found(table.recSize());
    auto find = [&](int32_t key, long* physical) {
      std::memset(sought, 0, static_cast<size_t>(table.recSize()));
      setId(table, sought, key);
      std::memset(found, 0, static_cast<size_t>(table.recSize()));
      return table.key().keyFind(sought, physical, found);
    };
    long physical = -1;
    ASSERT_TRUE(find(700, &physical)) << message();
    EXPECT_EQ(physical, 699);
    EXPECT_EQ(id(table, found), 700);
    EXPECT_EQ(name(table, found), "part 700");
    for (int32_t missing : {0, 1001, -7}) {
      EXPECT_FALSE(find(missing, &physical)) << missing;
      EXPECT_EQ(physical, -1);
      EXPECT_EQ(message(), kMsgNoSuchData);
    }

    // The first page is seen; then other users add rows before every row
    // and remove one of the page.
    cRecord page(20 * table.recSize());
    ASSERT_EQ(table.records().recRead(page, 0, 20), 20);
    ASSERT_TRUE(sql(source, "insert into parts (id, name) values (-3, 'a'), (-2, 'b'), (-1, 'c'); "
                            "delete from parts where id = 5"));
    struct Case {
      int32_t key;
      long physical;  // -1: not found
    } cases[] = {{1, 0}, {4, 3}, {6, 5}, {20, 19}, {700, 699}, {5, -1},
                 // Rows added before the first row seen get no record number
                 // until the table is opened again, as in the grid.
                 {-2, -1}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.key);
      EXPECT_EQ(find(c.key, &physical), c.physical >= 0 ? 1 : 0) << message();
      EXPECT_EQ(physical, c.physical);
    }
    // A row never seen lies behind the added rows; its number reads it.
    for (int32_t key : {333, 901}) {
      ASSERT_TRUE(find(key, &physical)) << key << message();
      cRecord record(table.recSize());
      ASSERT_TRUE(table.records().recRead(record, physical));
      EXPECT_EQ(id(table, record), key);
    }

    // A procedure's key check asks the server: there, not there, no key.
    cStoredRunTable run{table};
    const struct {
      const char* source;
      int32_t answer;
    } checks[] = {{"rec r; r.ID = 444; ID = recCheckKey(r);", 3},  // KEY_EXIST
                  {"rec r; r.ID = 4444; ID = r.checkKey();", 4},   // KEY_NEW
                  {"rec r; ID = recCheckKey(r);", 2}};              // KEY_NULL
    for (const auto& c : checks) {
      cRecord current(table.recSize());
      ASSERT_TRUE(table.records().recRead(current, 0));
      cRunContext context;
      context.table = &run;
      ASSERT_EQ(procRunTextOnRecord(c.source, &context, 0, current), 1) << c.source << message();
      EXPECT_EQ(id(table, current), c.answer) << c.source;
    }

    // The grid's and the form's find on the key field land on the record.
    long logical = -1;
    ASSERT_TRUE(dbFindRecord(&table, 0, kId, "850", FIND_FROM_END, &logical)) << message();
    cRecord record(table.recSize());
    ASSERT_TRUE(table.records().recRead(record, logical));
    EXPECT_EQ(id(table, record), 850);
    // Not in the search's direction, or not there: nothing found.
    EXPECT_FALSE(dbFindRecord(&table, logical, kId, "850", 0, &logical));
    EXPECT_EQ(message(), kMsgNoSuchData);
    EXPECT_FALSE(dbFindRecord(&table, -1, kId, "5000", 0, &logical));
    EXPECT_EQ(message(), kMsgNoSuchData);

    // A row this table deleted stays in view but is not found.
    ASSERT_TRUE(find(10, &physical));
    ASSERT_TRUE(table.records().recDelete(physical)) << message();
    EXPECT_FALSE(find(10, &physical));
    EXPECT_EQ(message(), kMsgNoSuchData);

    // A keyed record appended and written back goes to the server alone.
    std::memset(record, 0, static_cast<size_t>(table.recSize()));
    setId(table, record, 5000);
    ASSERT_TRUE(table.records().recAppend(record, 1, 0, nullptr, nullptr)) << message();
    ASSERT_TRUE(find(5000, &physical)) << message();
    EXPECT_EQ(physical, table.entries() - 1);
    setName(table, found, "found");
    ASSERT_TRUE(table.records().recUpdate(found, physical, nullptr)) << message();
    std::string out;
    ASSERT_TRUE(sql(source, "select name from parts where id = 5000", &out));
    EXPECT_NE(out.find("found"), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists(str(fiFileName(file.c_str(), 0, INDEX_PRIMARY))));
  }
}

// Without key fields the table has no key to find by.
TEST_F(ServerTable, AKeyFindNeedsTheTablesKeyFields) {
  makeParts(kLinkedSources[0], 5);
  cTable table;
  ASSERT_TRUE(table.open(file.c_str())) << message();
  cRecord record(table.recSize());
  setId(table, record, 2);
  long physical = 0;
  EXPECT_FALSE(table.key().keyFind(record, &physical));
  EXPECT_EQ(physical, -1);
  EXPECT_EQ(message(), kMsgPrimaryKeyNotSet);
}

// A long text lives in the table's own blob store, which the server does
// not share: writing or appending a record that holds one is refused with
// the reason, and the server's row stays as it was.
TEST_F(ServerTable, ALongTextIsRefusedRatherThanDroppedOnTheWayToTheServer) {
  for (const LinkedSource& source : kLinkedSources) {
    SCOPED_TRACE(source.dsn);
    makeParts(source, 3, kWithMemo);
    cTable table;
    ASSERT_TRUE(table.open(file.c_str())) << message();
    cRecord record(table.recSize());
    ASSERT_TRUE(table.records().recRead(record, 1));
    EXPECT_TRUE(table.values().fldIsNull(record, kMemo));
    // Without a long text the record is written as ever.
    setName(table, record, "plain");
    ASSERT_TRUE(table.records().recUpdate(record, 1, nullptr)) << message();
    const char memo[] = "a note longer than any column";
    int32_t offset = table.blobs().blobNew(BLOB_TEXT, memo, static_cast<int32_t>(sizeof memo - 1));
    ASSERT_NE(offset, 0) << message();
    ASSERT_TRUE(table.values().fldSetValueNoTrigger(record, kMemo, &offset));
    setName(table, record, "with memo");
    EXPECT_FALSE(table.records().recUpdate(record, 1, nullptr));
    EXPECT_EQ(message(), "Record 2: the field MEMO holds a long text, picture or OLE object, which a server table "
                         "does not keep.");
    setId(table, record, 77);
    EXPECT_FALSE(table.records().recAppend(record, 1, 0, nullptr, nullptr));
    EXPECT_EQ(message(), "Record 4: the field MEMO holds a long text, picture or OLE object, which a server table "
                         "does not keep.");
    EXPECT_EQ(table.entries(), 3);
    std::string out;
    ASSERT_TRUE(sql(source, "select name from parts where id = 2; select count(*) from parts", &out));
    EXPECT_NE(out.find("plain"), std::string::npos) << out;
    EXPECT_NE(out.find('3'), std::string::npos) << out;
  }
}

// The server goes away in the middle of a browse: the read fails with the
// driver's words at once, and nothing written before is lost.
TEST_F(ServerTable, AServerStoppedDuringABrowseFailsTheReadAndKeepsWhatWasWritten) {
  const LinkedSource& source = kLinkedSources[0];
  makeParts(source, 100);
  cTable table;
  ASSERT_TRUE(table.open(file.c_str())) << message();
  cRecord record(table.recSize());
  ASSERT_TRUE(table.records().recRead(record, 3));
  setName(table, record, "kept");
  ASSERT_TRUE(table.records().recUpdate(record, 3, nullptr)) << message();
  DatabaseServer::shared().stop();
  cRecord page(20 * table.recSize());
  EXPECT_EQ(table.records().recRead(page, 60, 20), 0);
  EXPECT_FALSE(message().empty());
  table.close();
  ASSERT_TRUE(DatabaseServer::shared().start());
  std::string out;
  ASSERT_TRUE(sql(source, "select name from parts where id = 4", &out));
  EXPECT_NE(out.find("kept"), std::string::npos) << out;
}

// Another user holds the row: the write waits no longer than the query
// timeout the application set, and fails with the server's words.
TEST_F(ServerTable, ALockedRowFailsTheWriteAfterTheQueryTimeout) {
  const LinkedSource& source = kLinkedSources[0];
  makeParts(source, 5);
  currentConnection().setOption(kServerOptionQueryTimeout, 1);
  cTable table;
  ASSERT_TRUE(table.open(file.c_str())) << message();
  cRecord record(table.recSize());
  ASSERT_TRUE(table.records().recRead(record, 2));
  setName(table, record, "waits");
  // The holder says it has the row by taking an advisory lock after it,
  // in the same transaction; the write starts once the server shows that.
  pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    DatabaseServer::shared().run(
        "begin; select * from parts where id = 3 for update; select pg_advisory_xact_lock(62062); "
        "select pg_sleep(3); commit");
    _exit(0);
  }
  auto rowHeld = [] {
    std::string out;
    return DatabaseServer::shared().run(
               "select count(*) from pg_locks where locktype = 'advisory' and objid = 62062 and granted", &out) &&
           out.find('1') != std::string::npos;
  };
  bool held = false;
  for (int ask = 0; ask < 400 && !(held = rowHeld()); ++ask) usleep(20 * 1000);
  ASSERT_TRUE(held);
  EXPECT_FALSE(table.records().recUpdate(record, 2, nullptr));
  EXPECT_FALSE(message().empty());
  // The holder goes (its session ends, and its transaction with it) as soon
  // as the write has failed, instead of at the end of its three seconds.
  EXPECT_TRUE(DatabaseServer::shared().run(
      "select pg_terminate_backend(pid) from pg_locks where locktype = 'advisory' and objid = 62062"));
  int status = 0;
  waitpid(holder, &status, 0);
  ASSERT_TRUE(table.records().recUpdate(record, 2, nullptr)) << message();
}

}  // namespace
