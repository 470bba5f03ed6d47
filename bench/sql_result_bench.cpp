// A select statement's 100,000 rows from the private PostgreSQL server made
// into a new table file (sqlExecute), beside a plain ODBC client that
// fetches the same rows into bound buffers and does nothing with them: the
// price of describing, converting and storing the rows.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/odbc_fetch_client.h"
#include "platform/testkit/database_server.h"
#include "platform/testkit/temp_folder.h"
#include "storage/server/sql_copies.h"
#include "storage/server/sql_operations.h"

using qoplat::testkit::DatabaseServer;

namespace {

constexpr int kRows = 100000;
constexpr char kSelect[] = "select id, name, amount, born from bench_rows";

bool prepared() {
  static bool ready = [] {
    if (!DatabaseServer::installed() || !DatabaseServer::shared().running()) return false;
    const cString texts[5] = {DatabaseServer::kPostgresSource, DatabaseServer::kUser, DatabaseServer::kPassword, "",
                              ""};
    sqlSetConnect(texts);
    return DatabaseServer::shared().run(
        "drop table if exists bench_rows; create table bench_rows (id integer primary key, name varchar(20), "
        "amount double precision, born date); insert into bench_rows select n, 'name ' || n, n * 1.5, "
        "date '2000-01-01' + (n % 9000) from generate_series(1, " +
        std::to_string(kRows) + ") n");
  }();
  return ready;
}

void BM_ResultIntoNewTable(benchmark::State& state) {
  if (!prepared()) return state.SkipWithError("no database server or ODBC drivers");
  qoplat::testkit::TempFolder folder;
  std::string path = folder / "rows.yb";
  for (auto _ : state)
    if (!sqlExecute(kSelect, path.c_str(), 4)) return state.SkipWithError("sqlExecute failed");
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ResultIntoNewTable)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PlainClientFetch(benchmark::State& state) {
  if (!prepared()) return state.SkipWithError("no database server or ODBC drivers");
  PlainOdbcClient client(DatabaseServer::kPostgresSource, DatabaseServer::kUser, DatabaseServer::kPassword);
  if (!client.ok()) return state.SkipWithError("no login");
  for (auto _ : state)
    if (client.fetchAll(kSelect) != kRows) return state.SkipWithError("rows missing");
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_PlainClientFetch)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
