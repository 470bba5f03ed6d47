// The join engine beside SQLite's join of the same tables in the same run:
// A of 100,000 records with unique keys (a shuffled 0 ... 99,999) and B of
// 1,000,000 records whose keys are drawn from those of A and a tenth
// beyond them, neither side indexed on the key. Lines: the pairing of
// matching records (the pair file; SQLite steps through the rowid pairs of
// the inner join), the pairing with A's records without partner (SQLite's
// left join; its full outer join of these tables finds no index to use and
// runs for many minutes), and the whole join into a new table (SQLite's
// CREATE TABLE AS SELECT). The pairings write nothing to keep; the join
// into a new table is on the disk when it returns on both sides: qo's
// result is flushed and put in place, SQLite commits in WAL mode with
// synchronous=FULL.
// A plain program: wall-clock seconds, ratio qo / SQLite on every line.
// The folder is made under the current directory.
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/little_endian.h"
#include "core/value_type.h"
#include "exchange/join.h"
#include "qo_table_side.h"
#include "services/app_info.h"
#include "storage/records/paste_counters.h"
#include "storage/records/table_batch.h"
#include "storage/records/table_records.h"
#include "storage/tables/field.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"

namespace {

using bench_qo::now;
using bench_qo::secondsOf;

constexpr long kRecordsA = 100000;
constexpr long kRecordsB = 1000000;
constexpr int kTextWidth = 20;
constexpr int kBlock = 1000;

struct Data {
  std::vector<int32_t> keysA, keysB;
};

Data draw() {
  Data d;
  d.keysA.resize(kRecordsA);
  std::iota(d.keysA.begin(), d.keysA.end(), 0);
  std::mt19937 random(4711);
  std::shuffle(d.keysA.begin(), d.keysA.end(), random);
  std::uniform_int_distribution<int32_t> pick(0, static_cast<int32_t>(kRecordsA + kRecordsA / 10 - 1));
  d.keysB.resize(kRecordsB);
  for (int32_t& k : d.keysB) k = pick(random);
  return d;
}

void textOf(const char* head, int32_t i, char* out) { std::snprintf(out, kTextWidth + 1, "%s%015d", head, i); }

void line(const char* what, double qo, double peer) {
  std::printf("%-52s %9.3f %9.3f %8.2f\n", what, qo, peer, qo / peer);
  std::fflush(stdout);
}

// A: K int, NAME text 20. B: K int, V real, T text 20.
bool makeQoTable(const std::string& path, bool withReal, const std::vector<int32_t>& keys, const char* head) {
  cFldList list;
  auto add = [&list](const char* name, uint16_t type, uint16_t width) {
    cFld* f = list.append();
    f->setName(name);
    f->type = type;
    f->width = width;
  };
  add("K", TYPE_INT, 0);
  if (withReal) add("V", TYPE_DOUBLE, 0);
  add(withReal ? "T" : "NAME", TYPE_STR, kTextWidth);
  if (!cTableName(path.c_str()).createTableEx(list, CREATE_NO_INDEX, 0, nullptr, nullptr)) return false;
  cTable table;
  if (!table.open(path.c_str())) return false;
  int textAt = withReal ? 17 : 9;
  std::vector<char> block(static_cast<size_t>(table.recSize()) * kBlock);
  cTableBatch batch(&table);
  for (size_t done = 0; done < keys.size(); done += kBlock) {
    long n = static_cast<long>(std::min<size_t>(kBlock, keys.size() - done));
    for (long i = 0; i < n; ++i) {
      char* r = table.recPtr(block.data(), i);
      table.records().recNewDef(r);
      int32_t k = keys[done + static_cast<size_t>(i)];
      qole::putI32(reinterpret_cast<unsigned char*>(r) + 5, k);
      if (withReal) {
        double v = k * 0.5;
        std::memcpy(r + 9, &v, 8);
      }
      char text[kTextWidth + 1];
      textOf(head, static_cast<int32_t>(done) + static_cast<int32_t>(i), text);
      std::memcpy(r + textAt, text, kTextWidth);
    }
    cPasteFromFile counters;
    if (!table.records().recAppend(block.data(), static_cast<uint16_t>(n), 0, &counters, nullptr)) return false;
  }
  return batch.commit() != 0;
}

class cSqliteJoin {
 public:
  ~cSqliteJoin() { sqlite3_close(db); }
  bool create(const std::string& path, const Data& d) {
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
    if (!exec("PRAGMA journal_mode=OFF") || !exec("PRAGMA synchronous=OFF") ||
        !exec("CREATE TABLE a (k INTEGER, name TEXT)") || !exec("CREATE TABLE b (k INTEGER, v REAL, t TEXT)"))
      return false;
    return fill("INSERT INTO a VALUES (?, ?)", d.keysA, "a", false) &&
           fill("INSERT INTO b VALUES (?, ?, ?)", d.keysB, "b", true);
  }
  bool exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
  // Steps through every row of the statement; their count.
  long rows(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) return -1;
    long n = 0;
    int64_t seen = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
      seen += sqlite3_column_int64(s, 0) + sqlite3_column_int64(s, 1);
      ++n;
    }
    sqlite3_finalize(s);
    sink = seen;
    return n;
  }

 private:
  bool fill(const char* sql, const std::vector<int32_t>& keys, const char* head, bool withReal) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK || !exec("BEGIN")) return false;
    bool ok = true;
    for (size_t i = 0; ok && i < keys.size(); ++i) {
      char text[kTextWidth + 1];
      textOf(head, static_cast<int32_t>(i), text);
      int at = 1;
      sqlite3_bind_int(s, at++, keys[i]);
      if (withReal) sqlite3_bind_double(s, at++, keys[i] * 0.5);
      sqlite3_bind_text(s, at, text, -1, SQLITE_STATIC);
      ok = sqlite3_step(s) == SQLITE_DONE;
      sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    return ok && exec("COMMIT");
  }

  sqlite3* db = nullptr;
  // The rowids are read as a caller would read them.
  volatile int64_t sink = 0;
};

}  // namespace

int main() {
  char pattern[] = "qo_join_bench_XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  std::string folder = std::filesystem::absolute(pattern).string();
  qoApp()->setTempDir((folder + "/").c_str());
  Data data = draw();
  std::string pathA = folder + "/A.YB", pathB = folder + "/B.YB";
  cSqliteJoin lite;
  if (!makeQoTable(pathA, false, data.keysA, "a") || !makeQoTable(pathB, true, data.keysB, "b") ||
      !lite.create(folder + "/join.db", data)) {
    std::fprintf(stderr, "could not make the tables\n");
    return 1;
  }
  cTable a, b;
  if (!a.open(pathA.c_str()) || !b.open(pathB.c_str())) return 1;
  cArrayInt keyA, keyB;
  keyA.append(0);
  keyB.append(0);
  std::printf("%-52s %9s %9s %8s\n", "work (100,000 x 1,000,000 records on a key)", "qo (s)", "SQLite", "qo/SQL");

  long pairs = 0, rows = 0;
  double q = secondsOf([&] {
    cJoin join(nullptr, &a, keyA, 0, &b, keyB, 0, 0);
    bool ok = join.run() != 0;
    pairs = join.pairCount();
    return ok;
  });
  double s = secondsOf([&] {
    rows = lite.rows("SELECT a.rowid, b.rowid FROM a JOIN b ON a.k = b.k");
    return rows >= 0;
  });
  line("pairing, matching records (inner join)", q, s);
  if (pairs != rows) std::fprintf(stderr, "the joins differ: %ld pairs, %ld rows\n", pairs, rows);

  q = secondsOf([&] {
    cJoin join(nullptr, &a, keyA, 0, &b, keyB, 0, 1);
    bool ok = join.run() != 0;
    pairs = join.pairCount();
    return ok;
  });
  s = secondsOf([&] {
    rows = lite.rows("SELECT a.rowid, b.rowid FROM a LEFT JOIN b ON a.k = b.k");
    return rows >= 0;
  });
  line("pairing, with A's lone records (left join)", q, s);
  if (pairs != rows) std::fprintf(stderr, "the joins differ: %ld pairs, %ld rows\n", pairs, rows);

  std::string result = folder + "/R.YB";
  q = secondsOf([&] {
    cJoin join(result.c_str(), &a, keyA, 0, &b, keyB, 0, 0);
    bool ok = join.run() != 0;
    pairs = join.pairCount();
    return ok;
  });
  if (!lite.exec("PRAGMA journal_mode=WAL") || !lite.exec("PRAGMA synchronous=FULL")) return 1;
  s = secondsOf([&] { return lite.exec("CREATE TABLE r AS SELECT a.*, b.* FROM a JOIN b ON a.k = b.k"); });
  line("join into a new table (CREATE TABLE AS SELECT)", q, s);
  if (pairs != lite.rows("SELECT rowid, 0 FROM r")) std::fprintf(stderr, "the results differ\n");
  a.close();
  b.close();
  std::filesystem::remove_all(folder);
  return 0;
}
