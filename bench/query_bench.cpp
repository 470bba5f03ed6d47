// Queries beside SQLite on the same table of 1,000,000 records (K int, G
// int group of a thousand, V real, T text 20), both sides making a new table
// without waiting for the disk (see below): a condition and a descending sort
// into the query's result table beside CREATE TABLE ... AS SELECT ... WHERE
// ... ORDER BY, and a summary by group (count, total, average) beside
// CREATE TABLE ... AS SELECT ... GROUP BY; and, on a second table of the
// same records (G, a text C of ten values, V), the cross-tabulation of the
// totals of V by G and C beside a CASE column per value under GROUP BY;
// and 100,000 people joined with their 1,000,000 contacts (neither side
// indexed on the number) and counted by person, as the sample's query does,
// beside a join under GROUP BY.
// SQLite runs with its journal and synchronous writes off, as in the other
// benches; qo's process is set up as the application's (its temporary
// folder, where the query builds its step tables, is never flushed).
// The join is timed three ways: its first run in the process (the tables
// in the page cache, as just written); cold, each side starting from its
// files dropped from the page cache (written back, then
// posix_fadvise(DONTNEED) on every file of the folder, which needs no
// privileges) and SQLite from a new connection; and warm, each side at once
// again. Cold and warm go turn by turn, three times; their medians.
// A plain program: wall-clock seconds, ratio qo / SQLite on every line.
// The folder is made under the current directory.
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/machine_clock.h"
#include "core/little_endian.h"
#include "core/memory.h"
#include "exchange/crosstab.h"
#include "exchange/query_run.h"
#include "platform/files/scratch_folder.h"
#include "platform/system/huge_pages.h"
#include "qo_table_side.h"
#include "services/app_info.h"
#include "storage/records/paste_counters.h"
#include "storage/records/table_batch.h"
#include "storage/records/table_records.h"
#include "storage/tables/query_document.h"

namespace {

using bench_qo::secondsOf;

constexpr long kRecords = 1000000;
constexpr int kBlock = 1000;
constexpr int kTextWidth = 20;

struct Row {
  int32_t k, g;
  double v;
};

std::vector<Row> draw() {
  std::mt19937 random(99);
  std::uniform_int_distribution<int32_t> group(0, 999);
  std::uniform_real_distribution<double> value(0, 1000);
  std::vector<Row> rows(kRecords);
  for (long i = 0; i < kRecords; ++i) rows[static_cast<size_t>(i)] = {static_cast<int32_t>(i), group(random), value(random)};
  return rows;
}

void textOf(int32_t i, char* out) { std::snprintf(out, kTextWidth + 1, "name%016d", i); }

// People (N int, NAME text 20) and their contacts (N int, WHAT text 10):
// a tenth as many people as contacts, each contact drawn to one of them.
constexpr long kPeople = kRecords / 10;
constexpr int kWhatWidth = 10;

void personName(int32_t n, char* out) { std::snprintf(out, kTextWidth + 1, "person%07d", n); }

// Creates the table of the fields and appends the rows in blocks, each
// row put into its record by fill.
bool fillQoTable(const std::string& path, cFldList& list, const std::vector<Row>& rows,
                 const std::function<void(char*, const Row&)>& fill) {
  if (!cTableName(path.c_str()).createTableEx(list, CREATE_NO_INDEX, 0, nullptr, nullptr)) return false;
  cTable table;
  if (!table.open(path.c_str())) return false;
  std::vector<char> block(static_cast<size_t>(table.recSize()) * kBlock);
  cTableBatch batch(&table);
  for (size_t done = 0; done < rows.size(); done += kBlock) {
    long n = static_cast<long>(std::min<size_t>(kBlock, rows.size() - done));
    for (long i = 0; i < n; ++i) {
      char* r = table.recPtr(block.data(), i);
      table.records().recNewDef(r);
      fill(r, rows[done + static_cast<size_t>(i)]);
    }
    cPasteFromFile counters;
    if (!table.records().recAppend(block.data(), static_cast<uint16_t>(n), 0, &counters, nullptr)) return false;
  }
  return batch.commit() != 0;
}

bool makeQoTable(const std::string& path, const std::vector<Row>& rows) {
  cFldList list;
  bench_qo::addField(list, "K", TYPE_INT, 0, 0);
  bench_qo::addField(list, "G", TYPE_INT, 0, 0);
  bench_qo::addField(list, "V", TYPE_DOUBLE, 0, 0);
  bench_qo::addField(list, "T", TYPE_STR, kTextWidth, 0);
  return fillQoTable(path, list, rows, [](char* r, const Row& row) {
    qole::putI32(reinterpret_cast<unsigned char*>(r) + 5, row.k);
    qole::putI32(reinterpret_cast<unsigned char*>(r) + 9, row.g);
    std::memcpy(r + 13, &row.v, 8);
    char text[kTextWidth + 1];
    textOf(row.k, text);
    std::memcpy(r + 21, text, kTextWidth);
  });
}

constexpr int kColumnValues = 10;
constexpr int kColumnWidth = 8;

void columnOf(int32_t k, char* out) { std::snprintf(out, kColumnWidth + 1, "c%d", k % kColumnValues); }

// G int, C text, V real: the cross-tabulation's source.
bool makeQoCrossTable(const std::string& path, const std::vector<Row>& rows) {
  cFldList list;
  bench_qo::addField(list, "G", TYPE_INT, 0, 0);
  bench_qo::addField(list, "C", TYPE_STR, kColumnWidth, 0);
  bench_qo::addField(list, "V", TYPE_DOUBLE, 0, 0);
  return fillQoTable(path, list, rows, [](char* r, const Row& row) {
    qole::putI32(reinterpret_cast<unsigned char*>(r) + 5, row.g);
    char text[kColumnWidth + 1] = {};
    columnOf(row.k, text);
    std::memcpy(r + 9, text, kColumnWidth);
    std::memcpy(r + 17, &row.v, 8);
  });
}

// The cross-tabulation of the table's totals of V by G and C, deleted at once.
bool runCrosstab(const std::string& source, const std::string& target) {
  auto* info = static_cast<CROSSTABINFO*>(qo_malloc(sizeof(CROSSTABINFO)));
  std::memset(info, 0, sizeof *info);
  std::snprintf(info->path, sizeof info->path, "%s", source.c_str());
  info->groupCount = 1;
  info->groups = static_cast<int32_t*>(qo_malloc(sizeof(int32_t)));
  info->groups[0] = 0;
  info->column = 1;
  info->value = 2;
  info->kind = 1;
  int ok = crosstabCalc(target.c_str(), info);
  crosstabFree(info);
  return ok && cTableName(target.c_str()).kill();
}

std::string crosstabSql() {
  std::string sql = "CREATE TABLE r AS SELECT g";
  for (int i = 0; i < kColumnValues; ++i) {
    char value[kColumnWidth + 1];
    columnOf(i, value);
    sql += std::string(", TOTAL(CASE WHEN c = '") + value + "' THEN v END) AS " + value;
  }
  return sql + " FROM x GROUP BY g ORDER BY g";
}

class cSqliteQueries {
 public:
  ~cSqliteQueries() { sqlite3_close(db); }
  bool create(const std::string& path, const std::vector<Row>& rows) {
    if (!open(path) || !exec("CREATE TABLE t (k INTEGER, g INTEGER, v REAL, t TEXT)")) return false;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?, ?, ?, ?)", -1, &s, nullptr) != SQLITE_OK || !exec("BEGIN"))
      return false;
    bool ok = true;
    for (const Row& row : rows) {
      char text[kTextWidth + 1];
      textOf(row.k, text);
      sqlite3_bind_int(s, 1, row.k);
      sqlite3_bind_int(s, 2, row.g);
      sqlite3_bind_double(s, 3, row.v);
      sqlite3_bind_text(s, 4, text, -1, SQLITE_STATIC);
      ok = ok && sqlite3_step(s) == SQLITE_DONE;
      sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    return ok && exec("COMMIT");
  }
  bool createCross(const std::vector<Row>& rows) {
    sqlite3_stmt* s = nullptr;
    if (!exec("CREATE TABLE x (g INTEGER, c TEXT, v REAL)") ||
        sqlite3_prepare_v2(db, "INSERT INTO x VALUES (?, ?, ?)", -1, &s, nullptr) != SQLITE_OK || !exec("BEGIN"))
      return false;
    bool ok = true;
    for (const Row& row : rows) {
      char text[kColumnWidth + 1];
      columnOf(row.k, text);
      sqlite3_bind_int(s, 1, row.g);
      sqlite3_bind_text(s, 2, text, -1, SQLITE_STATIC);
      sqlite3_bind_double(s, 3, row.v);
      ok = ok && sqlite3_step(s) == SQLITE_DONE;
      sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    return ok && exec("COMMIT");
  }
  bool createPeople(const std::vector<Row>& rows) {
    sqlite3_stmt* s = nullptr;
    if (!exec("CREATE TABLE p (n INTEGER, name TEXT)") || !exec("CREATE TABLE c (n INTEGER, what TEXT)") ||
        !exec("BEGIN") || sqlite3_prepare_v2(db, "INSERT INTO p VALUES (?, ?)", -1, &s, nullptr) != SQLITE_OK)
      return false;
    bool ok = true;
    for (long i = 0; i < kPeople; ++i) {
      char name[kTextWidth + 1];
      personName(static_cast<int32_t>(i), name);
      sqlite3_bind_int(s, 1, static_cast<int>(i));
      sqlite3_bind_text(s, 2, name, -1, SQLITE_STATIC);
      ok = ok && sqlite3_step(s) == SQLITE_DONE;
      sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    if (sqlite3_prepare_v2(db, "INSERT INTO c VALUES (?, 'call')", -1, &s, nullptr) != SQLITE_OK) return false;
    for (const Row& row : rows) {
      sqlite3_bind_int(s, 1, row.k % static_cast<int32_t>(kPeople));
      ok = ok && sqlite3_step(s) == SQLITE_DONE;
      sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    return ok && exec("COMMIT");
  }
  bool exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
  // A new connection, with none of the old one's pages in its cache.
  bool reopen() {
    sqlite3_close(db);
    db = nullptr;
    return open(dbPath);
  }

 private:
  bool open(const std::string& path) {
    dbPath = path;
    return sqlite3_open(path.c_str(), &db) == SQLITE_OK && exec("PRAGMA journal_mode=OFF") &&
           exec("PRAGMA synchronous=OFF");
  }

  sqlite3* db = nullptr;
  std::string dbPath;
};

bool makeQoPeople(const std::string& people, const std::string& contacts, const std::vector<Row>& rows) {
  cFldList personFields;
  bench_qo::addField(personFields, "N", TYPE_INT, 0, 0);
  bench_qo::addField(personFields, "NAME", TYPE_STR, kTextWidth, 0);
  std::vector<Row> persons(static_cast<size_t>(kPeople));
  for (long i = 0; i < kPeople; ++i) persons[static_cast<size_t>(i)].k = static_cast<int32_t>(i);
  cFldList contactFields;
  bench_qo::addField(contactFields, "N", TYPE_INT, 0, 0);
  bench_qo::addField(contactFields, "WHAT", TYPE_STR, kWhatWidth, 0);
  return fillQoTable(people, personFields, persons,
                     [](char* r, const Row& row) {
                       qole::putI32(reinterpret_cast<unsigned char*>(r) + 5, row.k);
                       char name[kTextWidth + 1];
                       personName(row.k, name);
                       std::memcpy(r + 9, name, kTextWidth);
                     }) &&
         fillQoTable(contacts, contactFields, rows, [](char* r, const Row& row) {
           qole::putI32(reinterpret_cast<unsigned char*>(r) + 5, row.k % static_cast<int32_t>(kPeople));
           std::memcpy(r + 9, "call", 4);
         });
}

// Runs the query document into its result table, which goes at once.
bool runQuery(const std::string& document) {
  char result[QO_MAX_PATH] = {};
  std::unique_ptr<cTable> table(queryResultTable(cQueryFile(document.c_str()), result, document.c_str()));
  if (!table) return false;
  table.reset();
  queryDeleteResult(result);
  return true;
}

struct BenchStep {
  int kind;
  std::vector<const char*> params;
  int flags = 0;
  const char* label = "";
};

bool writeQuery(const std::string& path, const std::vector<BenchStep>& steps) {
  cQryList list;
  for (const auto& [kind, params, flags, label] : steps) {
    cQry* q = list.append();
    q->setAct(kind);
    q->flags = flags;
    q->comment = label;
    for (size_t p = 0; p < params.size(); ++p) q->setParam(static_cast<int>(p), params[p]);
  }
  return cQueryFile(path.c_str()).save(list) != 0;
}

void line(const char* what, double qo, double peer) {
  std::printf("%-56s %9.3f %9.3f %8.2f\n", what, qo, peer, qo / peer);
  std::fflush(stdout);
}

// Writes every file of the folder to the disk and drops it from the page
// cache, so that the next reads of it come from the disk. A page still
// mapped would stay: no table is open between the runs.
void dropFromPageCache(const std::string& folder) {
  sync();
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    int fd = open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    close(fd);
  }
}

constexpr const char* kJoinSql =
    "CREATE TABLE r AS SELECT p.n, p.name, COUNT(*) FROM p JOIN c ON p.n = c.n GROUP BY p.n, p.name ORDER BY p.n, "
    "p.name";

// The machine's load over the last minute, as uptime gives it.
double loadAverage() {
  double load = 0;
  if (FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf", &load) != 1) load = 0;
    std::fclose(f);
  }
  return load;
}

}  // namespace

int main() {
  char pattern[] = "qo_query_bench_XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  std::string folder = std::filesystem::absolute(pattern).string();
  // The process set up as the application sets up its own: a temporary
  // folder that is never flushed, and a heap that keeps freed blocks.
  std::string temp = folder + "/TEMP";
  std::filesystem::create_directory(temp);
  qoApp()->setTempDir((temp + "/").c_str());
  qoplat::setScratchFolder(qoApp()->tempDir());
  qoplat::keepHeapOnHugePages(size_t{8} << 20);
  std::vector<Row> rows = draw();
  cSqliteQueries lite;
  if (!makeQoTable(folder + "/T.YB", rows) || !lite.create(folder + "/q.db", rows) ||
      !makeQoCrossTable(folder + "/X.YB", rows) || !lite.createCross(rows) ||
      !makeQoPeople(folder + "/P.YB", folder + "/C.YB", rows) || !lite.createPeople(rows)) {
    std::fprintf(stderr, "could not make the tables\n");
    return 1;
  }
  // The tables just written go to the disk before any timing, so that
  // neither side pays for the other's write-back.
  sync();
  std::string sorted = folder + "/SORTED.YQ", summary = folder + "/SUMMARY.YQ", counted = folder + "/COUNTED.YQ";
  if (!writeQuery(sorted, {{QRY_FILE, {"T.YB"}}, {QRY_SELECT, {"V > 500"}}, {QRY_SORT, {"V^"}}}) ||
      !writeQuery(summary, {{QRY_FILE, {"T.YB"}}, {QRY_SUMMARY, {"G", "V", "V"}, 1}}) ||
      !writeQuery(counted, {{QRY_FILE, {"P.YB"}, 0, "p"},
                            {QRY_FILE, {"C.YB"}, 0, "c"},
                            {QRY_JOIN, {"p,N", "c,N"}},
                            {QRY_SUMMARY, {"N,NAME"}, 1}}))
    return 1;
  std::printf("%-56s %9s %9s %8s\n", "work (1,000,000 records)", "qo (s)", "SQLite", "qo/SQL");
  for (int round = 0; round < 2; ++round) {
    double q = secondsOf([&] { return runQuery(sorted); });
    double s = secondsOf([&] {
      return lite.exec("CREATE TABLE r AS SELECT * FROM t WHERE v > 500 ORDER BY v DESC") && lite.exec("DROP TABLE r");
    });
    line("condition and sort into a new table", q, s);
    q = secondsOf([&] { return runQuery(summary); });
    s = secondsOf([&] {
      return lite.exec("CREATE TABLE r AS SELECT g, COUNT(*), SUM(v), AVG(v) FROM t GROUP BY g ORDER BY g") &&
             lite.exec("DROP TABLE r");
    });
    line("summary by group (count, total, average)", q, s);
    q = secondsOf([&] { return runCrosstab(folder + "/X.YB", folder + "/XR.YB"); });
    s = secondsOf([&] { return lite.exec(crosstabSql().c_str()) && lite.exec("DROP TABLE r"); });
    line("cross-tab: totals by group and ten column values", q, s);
  }
  auto joinQo = [&] { return secondsOf([&] { return runQuery(counted); }); };
  auto joinLite = [&] { return secondsOf([&] { return lite.exec(kJoinSql) && lite.exec("DROP TABLE r"); }); };
  std::printf("join of 100,000 people and 1,000,000 contacts, counted:\n");
  double first = joinQo();
  line("  first run in the process, files in the page cache", first, joinLite());
  std::vector<double> qoCold, liteCold, qoWarm, liteWarm;
  for (int round = 0; round < 3; ++round) {
    dropFromPageCache(folder);
    qoCold.push_back(joinQo());
    if (!lite.reopen()) return 1;
    dropFromPageCache(folder);
    liteCold.push_back(joinLite());
    qoWarm.push_back(joinQo());
    liteWarm.push_back(joinLite());
  }
  line("  cold: files out of the page cache, median of 3", qobench::median(qoCold), qobench::median(liteCold));
  line("  warm: again at once, median of 3", qobench::median(qoWarm), qobench::median(liteWarm));
  std::printf("load average (1 min) %.2f\n", loadAverage());
  std::filesystem::remove_all(folder);
  return 0;
}
