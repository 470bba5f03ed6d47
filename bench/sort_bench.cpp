// Sorting and selecting 1,000,000 records beside SQLite: a logical sort on
// one and on three keys against ORDER BY with the index it creates, and
// against std::stable_sort of the same keys in memory; a selection by a
// condition against SELECT ... WHERE; keeping the one-key sort in the file
// against CREATE TABLE ... AS SELECT ... ORDER BY. Each sort runs once, the selection
// three times (its median counts); times and the ratio qo/SQLite are
// printed. With "select" (and a record count and a number of rounds) as
// its arguments the bench only fills both sides and selects, for a
// profiler.
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/error_state.h"
#include "core/little_endian.h"
#include "core/value_type.h"
#include "language/start/language_start.h"
#include "qo_table_side.h"
#include "services/app_info.h"
#include "storage/records/table_batch.h"
#include "storage/records/table_records.h"
#include "storage/sorting/sort_definition.h"
#include "storage/sorting/table_selection.h"
#include "storage/sorting/table_sort.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"

namespace {

using bench_qo::fail;
using bench_qo::now;

long kRecords = 1000000;
constexpr long kBlock = 1000;
constexpr int kTextWidth = 20;

struct Row {
  int32_t k;
  double v;
  char t[kTextWidth + 1];
};

std::vector<Row> drawRows() {
  std::mt19937 random(777);
  std::vector<Row> rows(kRecords);
  for (Row& r : rows) {
    r.k = static_cast<int32_t>(random() % 500000);
    r.v = static_cast<double>(random() % 1000) / 1000.0;
    std::snprintf(r.t, sizeof r.t, "name%06u", static_cast<unsigned>(random() % 1000));
  }
  return rows;
}

void fillQo(cTable& table, const std::vector<Row>& rows) {
  std::vector<char> block(static_cast<size_t>(table.recSize()) * kBlock);
  int k = table.getFld(0)->offset, v = table.getFld(1)->offset, t = table.getFld(2)->offset;
  cTableBatch batch(&table);
  for (long done = 0; done < kRecords; done += kBlock) {
    for (long i = 0; i < kBlock; ++i) {
      char* r = table.recPtr(block.data(), i);
      const Row& row = rows[static_cast<size_t>(done + i)];
      table.records().recNewDef(r);
      qole::putI32(reinterpret_cast<unsigned char*>(r) + k, row.k);
      std::memcpy(r + v, &row.v, 8);
      std::memcpy(r + t, row.t, std::strlen(row.t));
    }
    if (!table.records().recAppend(block.data(), kBlock, 0, nullptr, nullptr)) fail("append");
  }
  if (!batch.commit()) fail("append batch");
}

class cSqlitePeer {
 public:
  explicit cSqlitePeer(const std::string& path) { sqlite3_open(path.c_str(), &db); }
  ~cSqlitePeer() { sqlite3_close(db); }
  bool exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
  bool fill(const std::vector<Row>& rows) {
    sqlite3_stmt* insert = nullptr;
    bool ok = exec("PRAGMA journal_mode=OFF") && exec("PRAGMA synchronous=OFF") &&
              exec("CREATE TABLE t (k INTEGER, v REAL, t TEXT)") && exec("BEGIN") &&
              sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?, ?, ?)", -1, &insert, nullptr) == SQLITE_OK;
    for (size_t i = 0; ok && i < rows.size(); ++i) {
      sqlite3_bind_int(insert, 1, rows[i].k);
      sqlite3_bind_double(insert, 2, rows[i].v);
      sqlite3_bind_text(insert, 3, rows[i].t, -1, SQLITE_STATIC);
      ok = sqlite3_step(insert) == SQLITE_DONE;
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    return ok && exec("COMMIT");
  }
  // Steps through every row of the query; the number of rows.
  long rowsOf(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) return -1;
    long n = 0;
    while (sqlite3_step(s) == SQLITE_ROW) n += sqlite3_column_int(s, 0) >= 0;
    sqlite3_finalize(s);
    return n;
  }

 private:
  sqlite3* db = nullptr;
};

void line(const char* work, double qo, double peer) {
  std::printf("%-58s %9.3f %9.3f %8.2f\n", work, qo, peer, qo / peer);
}

double median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// The selection by condition on both sides, rounds times each; the median
// seconds of each side.
std::pair<double, double> selectBoth(cTable& table, cSqlitePeer& lite, int rounds) {
  std::vector<double> qo, peer;
  for (int round = 0; round < rounds; ++round) {
    long count = 0, count2 = 0;
    double start = now();
    if (!table.selection().recSelectIf("V > 0.5", nullptr, nullptr, &count, &count2, 0)) fail("select");
    qo.push_back(now() - start);
    if (!table.order().unselect()) fail("unselect");
    start = now();
    long chosen = lite.rowsOf("SELECT rowid FROM t WHERE v > 0.5");
    peer.push_back(now() - start);
    if (chosen != count) std::fprintf(stderr, "the engines chose %ld and %ld records\n", count, chosen);
  }
  return {median(qo), median(peer)};
}

}  // namespace

int main(int argc, char** argv) {
  bool selectOnly = argc > 1 && std::strcmp(argv[1], "select") == 0;
  if (selectOnly && argc > 2) kRecords = std::atol(argv[2]);
  int rounds = selectOnly && argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
  char pattern[] = "qo_sort_bench_XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  std::string folder = std::filesystem::absolute(pattern).string();
  qoApp()->setTempDir((folder + "/").c_str());
  languageStart();
  std::vector<Row> rows = drawRows();

  std::string qoPath = folder + "/bench.yb";
  cFldList list;
  bench_qo::addField(list, "K", TYPE_INT, 0, 0);
  bench_qo::addField(list, "V", TYPE_DOUBLE, 0, 0);
  bench_qo::addField(list, "T", TYPE_STR, kTextWidth, 0);
  if (!cTableName(qoPath.c_str()).createTableEx(list, 0, 0, nullptr, nullptr)) fail("create");
  cTable table;
  if (!table.open(qoPath.c_str())) fail("open");
  fillQo(table, rows);
  table.close();
  if (!table.open(qoPath.c_str())) fail("reopen");
  cSqlitePeer lite(folder + "/bench.db");
  if (!lite.fill(rows)) fail("SQLite set-up");
  if (selectOnly) {
    auto [qoSelect, liteSelect] = selectBoth(table, lite, rounds);
    line("selection by condition vs SQLite SELECT ... WHERE", qoSelect, liteSelect);
    table.close();
    std::filesystem::remove_all(folder);
    return 0;
  }

  cSorti one, three;
  one.append(0, 1);
  three.append(2, 1);
  three.append(1, -1);
  three.append(0, 1);
  double start = now();
  if (!table.selection().sort(one)) fail("sort on one key");
  double qoOne = now() - start;
  if (!dbSortRelease(&table)) fail("release");
  start = now();
  if (!table.selection().sort(three)) fail("sort on three keys");
  double qoThree = now() - start;
  if (!dbSortRelease(&table)) fail("release");

  start = now();
  long n1 = lite.exec("CREATE INDEX i1 ON t(k)") ? lite.rowsOf("SELECT rowid FROM t ORDER BY k") : -1;
  double liteOne = now() - start;
  start = now();
  long n3 = lite.exec("CREATE INDEX i3 ON t(t, v DESC, k)") ? lite.rowsOf("SELECT rowid FROM t ORDER BY t, v DESC, k") : -1;
  double liteThree = now() - start;
  if (n1 != kRecords || n3 != kRecords) fail("SQLite ORDER BY");

  std::vector<Row> copy = rows;
  start = now();
  std::stable_sort(copy.begin(), copy.end(), [](const Row& a, const Row& b) { return a.k < b.k; });
  double memOne = now() - start;
  copy = rows;
  start = now();
  std::stable_sort(copy.begin(), copy.end(), [](const Row& a, const Row& b) {
    int c = std::strcmp(a.t, b.t);
    if (c) return c < 0;
    if (a.v != b.v) return a.v > b.v;
    return a.k < b.k;
  });
  double memThree = now() - start;

  auto [qoSelect, liteSelect] = selectBoth(table, lite, rounds);

  // Keeping a sort: the records rewritten in key order into a new file,
  // on the disk when it returns on both sides (qo flushes the new file and
  // puts it in place; SQLite commits in WAL mode with synchronous=FULL).
  start = now();
  if (!table.selection().sortFile(one)) fail("file sort");
  double qoFile = now() - start;
  // SQLite as filled (no journal, no flush) first: qo flushes all the same.
  start = now();
  if (!lite.exec("CREATE TABLE s0 AS SELECT * FROM t ORDER BY k")) fail("SQLite CREATE TABLE AS ORDER BY");
  double liteFileUnflushed = now() - start;
  if (!lite.exec("PRAGMA journal_mode=WAL") || !lite.exec("PRAGMA synchronous=FULL")) fail("SQLite durability");
  start = now();
  if (!lite.exec("CREATE TABLE s AS SELECT * FROM t ORDER BY k")) fail("SQLite CREATE TABLE AS ORDER BY");
  double liteFile = now() - start;

  std::printf("%-58s %9s %9s %8s\n", "work (1,000,000 records)", "qo (s)", "peer (s)", "qo/peer");
  line("logical sort, 1 key vs SQLite CREATE INDEX + ORDER BY", qoOne, liteOne);
  line("logical sort, 3 keys vs SQLite CREATE INDEX + ORDER BY", qoThree, liteThree);
  line("logical sort, 1 key vs std::stable_sort in memory", qoOne, memOne);
  line("logical sort, 3 keys vs std::stable_sort in memory", qoThree, memThree);
  line("selection by condition vs SQLite SELECT ... WHERE", qoSelect, liteSelect);
  line("file sort, 1 key vs SQLite CREATE TABLE AS ... ORDER BY", qoFile, liteFile);
  line("  the same, SQLite without journal or flush", qoFile, liteFileUnflushed);
  table.close();
  std::filesystem::remove_all(folder);
  return 0;
}
