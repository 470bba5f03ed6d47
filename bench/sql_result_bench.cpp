// A select statement's 100,000 rows from the private PostgreSQL server made
// into a new table file (sqlExecute, which logs in for the statement),
// beside a plain ODBC client that fetches the same rows into bound buffers
// and does nothing with them: once on a connection already open (the price
// of describing, converting and storing the rows, and of the login), and
// once logging in for the statement as sqlExecute does. The plain client's
// login alone is timed too, so that the run tells how much of the first
// ratio the login per statement takes.
// A plain program: three rounds of five runs each, in turns; the medians
// of the rounds' medians in milliseconds and the ratios of the same run.
#include <cstdio>
#include <string>
#include <vector>

#include "bench/machine_clock.h"
#include "bench/odbc_fetch_client.h"
#include "platform/testkit/database_server.h"
#include "platform/testkit/temp_folder.h"
#include "storage/server/sql_copies.h"
#include "storage/server/sql_operations.h"

using qoplat::testkit::DatabaseServer;

namespace {

constexpr int kRows = 100000;
constexpr int kRounds = 3;
constexpr int kRunsPerRound = 5;
constexpr char kSelect[] = "select id, name, amount, born from bench_rows";

bool prepared() {
  if (!DatabaseServer::shared().running()) return false;
  const cString texts[5] = {DatabaseServer::kPostgresSource, DatabaseServer::kUser, DatabaseServer::kPassword, "", ""};
  sqlSetConnect(texts);
  return DatabaseServer::shared().run(
      "drop table if exists bench_rows; create table bench_rows (id integer primary key, name varchar(20), "
      "amount double precision, born date); insert into bench_rows select n, 'name ' || n, n * 1.5, "
      "date '2000-01-01' + (n % 9000) from generate_series(1, " +
      std::to_string(kRows) + ") n") && DatabaseServer::shared().run("vacuum analyze bench_rows");
}

// Milliseconds of one run; a failed run ends the bench.
template <typename Work>
double millisecondsOf(const char* what, Work work) {
  double start = qobench::machineSeconds();
  if (!work()) {
    std::fprintf(stderr, "%s failed\n", what);
    std::exit(1);
  }
  return (qobench::machineSeconds() - start) * 1000;
}

}  // namespace

int main() {
  if (!DatabaseServer::installed()) {
    std::printf("no PostgreSQL server or ODBC drivers installed\n");
    return 0;
  }
  if (!prepared()) {
    std::printf("the server's rows cannot be made\n");
    return 1;
  }
  qoplat::testkit::TempFolder folder;
  std::string path = folder / "rows.yb";
  PlainOdbcClient open(DatabaseServer::kPostgresSource, DatabaseServer::kUser, DatabaseServer::kPassword);
  if (!open.ok()) {
    std::printf("the plain client cannot log in\n");
    return 1;
  }
  std::vector<double> ours, fetched, loggedIn, loginOnly;
  for (int round = 0; round < kRounds; ++round) {
    std::vector<double> o, f, l, g;
    for (int run = 0; run < kRunsPerRound; ++run) {
      o.push_back(millisecondsOf("sqlExecute", [&] { return sqlExecute(kSelect, path.c_str(), 4) != 0; }));
      f.push_back(millisecondsOf("the plain fetch", [&] { return open.fetchAll(kSelect) == kRows; }));
      l.push_back(millisecondsOf("the plain login and fetch", [&] {
        return PlainOdbcClient::connectAndFetch(DatabaseServer::kPostgresSource, DatabaseServer::kUser,
                                                DatabaseServer::kPassword, kSelect) == kRows;
      }));
      g.push_back(millisecondsOf("the plain login", [&] {
        return PlainOdbcClient::connectOnly(DatabaseServer::kPostgresSource, DatabaseServer::kUser,
                                            DatabaseServer::kPassword);
      }));
    }
    ours.push_back(qobench::median(o));
    fetched.push_back(qobench::median(f));
    loggedIn.push_back(qobench::median(l));
    loginOnly.push_back(qobench::median(g));
    std::printf("round %d: into a new table %.1f ms, plain fetch %.1f ms, plain login and fetch %.1f ms, "
                "plain login %.1f ms\n",
                round + 1, ours.back(), fetched.back(), loggedIn.back(), loginOnly.back());
  }
  double o = qobench::median(ours), f = qobench::median(fetched), l = qobench::median(loggedIn);
  double g = qobench::median(loginOnly);
  std::printf("%d rows into a new table (sqlExecute, login included): median %.1f ms\n", kRows, o);
  std::printf("plain client fetch on an open connection: median %.1f ms (ratio %.2f, goal 1.5)\n", f, o / f);
  std::printf("plain client login and fetch: median %.1f ms (ratio %.2f)\n", l, o / l);
  // What the login per statement costs the first ratio: the plain client
  // pays it too when it logs in for the statement.
  std::printf("plain client login alone: median %.1f ms; plain login and fetch over the plain fetch %.2f; "
              "into a new table less the login over the plain fetch %.2f\n",
              g, l / f, (o - g) / f);
  return 0;
}
