// A server-linked table of 1,000,000 rows on a private PostgreSQL server
// (on a Unix socket of its own, reached through the ODBC driver manager),
// as a grid uses it: the first page of 50 records after the opening, the
// next pages, a page back and a jump to the middle, each read by key,
// never the whole table. Then 100,000 records appended through the table
// beside a plain ODBC client inserting the same rows with one prepared
// statement, both in one transaction and committing every row. Between
// them, records found by key on a table just opened: a search that halves
// the record numbers, one row read at a time.
// A plain program: milliseconds and the ratio qo / plain client.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/machine_clock.h"
#include "core/error_state.h"
#include "core/value_type.h"
#include "odbc_plain_client.h"
#include "platform/testkit/database_server.h"
#include "qo_table_side.h"
#include "storage/indexes/primary_key.h"
#include "storage/records/record.h"
#include "storage/records/table_records.h"
#include "storage/server/bridge_server_tables.h"
#include "storage/server/odbc_library.h"
#include "storage/tables/field.h"
#include "storage/tables/field_values.h"
#include "storage/tables/server_connect.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"

using qoplat::testkit::DatabaseServer;

namespace {

using bench_qo::fail;
using bench_qo::now;
using qobench::median;

constexpr long kRows = 1000000;
constexpr long kPage = 50;
constexpr long kAppends = 100000;


void addField(cFldList& list, const char* name, uint16_t type, uint16_t width) {
  cFld* f = list.append();
  f->setName(name);
  f->type = type;
  f->width = width;
}

}  // namespace

int main() {
  if (!DatabaseServer::installed()) {
    std::printf("no PostgreSQL server or ODBC drivers installed\n");
    return 0;
  }
  setServerTables(&bridgeServerTables());
  DatabaseServer& server = DatabaseServer::shared();
  if (!server.running()) fail("starting the server");
  double start = now();
  if (!server.run("drop table if exists big; create table big (id integer primary key, name varchar(20), amount "
                  "integer, made date); insert into big select g, 'name ' || g, g % 1000, date '2024-01-01' + "
                  "(g % 3000) from generate_series(1, " + std::to_string(kRows) + ") g") ||
      !server.run("vacuum analyze big"))
    fail("filling the server table");
  std::printf("server table of %ld rows made in %.1f s\n", kRows, now() - start);

  std::string folder = server.folder() + "/bench";
  std::filesystem::create_directories(folder);
  std::string path = folder + "/big.yb";
  cFldList fields;
  addField(fields, "ID", TYPE_INT, 0);
  addField(fields, "NAME", TYPE_STR, 20);
  addField(fields, "AMOUNT", TYPE_INT, 0);
  addField(fields, "MADE", TYPE_DATE, 0);
  fields.item(0)->flags |= FLD_PRIMARY;
  cConnect link;
  link.dsn = DatabaseServer::kPostgresSource;
  link.table = "big";
  int bad = -1;
  if (!cTableName(path.c_str()).createTableEx(fields, CREATE_NO_INDEX, 0x8000, &link, &bad)) fail("creating the table file");
  currentConnection().uid = DatabaseServer::kUser;
  currentConnection().pwd = DatabaseServer::kPassword;

  // The opening (login, columns, key, row count) and the first page after
  // it, five times over.
  std::vector<double> opens, firstPages, moves, backs, jumps;
  cTable table;
  cRecord page(kPage * 300);
  for (int round = 0; round < 5; ++round) {
    table.close();
    double t0 = now();
    if (!table.open(path.c_str())) fail("opening");
    double t1 = now();
    if (table.records().recRead(page, 0, kPage) != kPage) fail("first page");
    double t2 = now();
    opens.push_back((t1 - t0) * 1000);
    firstPages.push_back((t2 - t1) * 1000);
  }
  if (table.entries() != kRows) fail("the row count");
  // Page moves: the next pages down, one back, a jump to the middle.
  for (long p = 1; p <= 40; ++p) {
    double t0 = now();
    if (table.records().recRead(page, p * kPage, kPage) != kPage) fail("page move");
    moves.push_back((now() - t0) * 1000);
  }
  for (long p = 39; p >= 20; --p) {
    double t0 = now();
    if (table.records().recRead(page, p * kPage, kPage) != kPage) fail("page back");
    backs.push_back((now() - t0) * 1000);
  }
  for (long at : {500000L, 500050L, 750000L, 999950L}) {
    double t0 = now();
    if (table.records().recRead(page, at, kPage) != kPage) fail("jump");
    jumps.push_back((now() - t0) * 1000);
  }
  std::printf("open (login, columns, key, count of %ld rows): median %.1f ms\n", kRows, median(opens));
  std::printf("first page of %ld after the opening: median %.2f ms, max %.2f ms (goal 50 ms)\n", kPage,
              median(firstPages), *std::max_element(firstPages.begin(), firstPages.end()));
  std::printf("next page: median %.2f ms, max %.2f ms (goal 20 ms)\n", median(moves),
              *std::max_element(moves.begin(), moves.end()));
  std::printf("page back (seen before, read by key range): median %.2f ms\n", median(backs));
  std::printf("jumps to 500000, next page, 750000, last page: %.1f %.1f %.1f %.1f ms\n", jumps[0], jumps[1],
              jumps[2], jumps[3]);

  // Key finds on a table just opened, which knows no row's key yet, then
  // more on the same table, which knows the keys its earlier searches read.
  std::vector<double> firstFinds, laterFinds;
  cRecord sought(table.recSize());
  auto findKey = [&](int32_t key) {
    table.records().recNew(sought);
    table.values().fldSetValueNoTrigger(sought, 0, &key);
    long physical = -1;
    double t = now();
    if (!table.key().keyFind(sought, &physical) || physical != key - 1) fail("key find");
    return (now() - t) * 1000;
  };
  const int32_t kSought[] = {777777, 123457, 500001, 999999, 31416, 654321, 2, 888888};
  for (int32_t key : kSought) {
    table.close();
    if (!table.open(path.c_str())) fail("opening");
    firstFinds.push_back(findKey(key));
  }
  for (int32_t key : {444444, 98765, 500017, 999983, 271828, 654337, 17, 1000000}) laterFinds.push_back(findKey(key));
  std::printf("key find on a table just opened: median %.1f ms, max %.1f ms\n", median(firstFinds),
              *std::max_element(firstFinds.begin(), firstFinds.end()));
  std::printf("key find after others on the same table: median %.1f ms, max %.1f ms\n", median(laterFinds),
              *std::max_element(laterFinds.begin(), laterFinds.end()));

  // Appends through the table: 100 calls of 1,000 records.
  std::vector<char> block(static_cast<size_t>(1000 * table.recSize()));
  double t0 = now();
  for (long done = 0; done < kAppends; done += 1000) {
    for (long i = 0; i < 1000; ++i) {
      char* r = table.recPtr(block.data(), i);
      table.records().recNew(r);
      int32_t id = static_cast<int32_t>(2000001 + done + i), amount = id % 1000, made = 20240506;
      char name[21] = {0};
      std::snprintf(name, sizeof name, "name %d", id);
      table.values().fldSetValueNoTrigger(r, 0, &id);
      table.values().fldSetValueNoTrigger(r, 1, name);
      table.values().fldSetValueNoTrigger(r, 2, &amount);
      table.values().fldSetValueNoTrigger(r, 3, &made);
    }
    if (!table.records().recAppend(block.data(), 1000, 0, nullptr, nullptr)) fail("appending");
  }
  double ours = now() - t0;
  table.close();
  FreeODBCLibrary();
  double plainOne = bench_odbc::plainInserts(DatabaseServer::kPostgresSource, DatabaseServer::kUser,
                                             DatabaseServer::kPassword, "big", 3000001, kAppends, true);
  double plainEach = bench_odbc::plainInserts(DatabaseServer::kPostgresSource, DatabaseServer::kUser,
                                              DatabaseServer::kPassword, "big", 4000001, kAppends, false);
  if (plainOne < 0 || plainEach < 0) fail("the plain client");
  std::printf("%ld appends through the table: %.2f s\n", kAppends, ours);
  std::printf("plain ODBC client, one transaction: %.2f s (ratio %.2f, goal 1.2)\n", plainOne, ours / plainOne);
  std::printf("plain ODBC client, every row committed: %.2f s (ratio %.2f)\n", plainEach, ours / plainEach);
  return 0;
}
