// Table files side by side with SQLite on the same work: appending records
// of an integer key, a real and a 20-byte text; looking records up by key;
// updating the real of records; summing the real over a full scan. Each
// phase runs once per engine; times and the ratio qo/SQLite are printed
// and kept as counters.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <time.h>

#include "core/little_endian.h"
#include "core/value_type.h"
#include "qo_table_side.h"
#include "sqlite_table_side.h"
#include "storage/indexes/index_file.h"
#include "storage/tables/field.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"

namespace {

using bench_sqlite::cSqliteSide;
using bench_sqlite::kTextWidth;
using bench_qo::drawKeys;
using bench_qo::now;

constexpr int kLookups = 100000;
constexpr int kUpdates = 100000;

std::string freshFolder() {
  char pattern[] = "/tmp/qo_table_bench_XXXXXX";
  return mkdtemp(pattern);
}

double secondsOf(const std::function<void()>& work) {
  double start = now();
  work();
  return now() - start;
}


struct Times {
  double append, lookup, update, scan;
};

class cQoSide {
 public:
  explicit cQoSide(const std::string& folder) : path(folder + "/bench.yb") {}

  bool create() {
    if (!bench_qo::createTable(path) || !table.open(path.c_str(), 0x0001)) return false;
    record.assign(static_cast<size_t>(table.recSize()), 0);
    return true;
  }

  // One record at a time, as an edit saves it: the key goes into the
  // primary-key index (opened for the one record), then the record is
  // written at the end of the file and counted.
  bool append(int32_t id) {
    bench_qo::fillRecord(table, record.data(), id);
    unsigned char* r = reinterpret_cast<unsigned char*>(record.data());
    long n = table.entriesFile();
    HFILE key = fiOpenWrite(path.c_str(), 0, INDEX_PRIMARY);
    bool ok = key && fiInsertValue(key, r + 5, static_cast<int>(n));
    if (key) fiClose(key);
    return ok && table.recWriteP(record.data(), n, 1) && table.setFileEntries(n + 1);
  }

  // The physical number of the record with the key, through the index.
  long find(int32_t id) {
    unsigned char key[4];
    qole::putI32(key, id);
    HFILE file = fiOpenRead(path.c_str(), 0, INDEX_PRIMARY);
    int found = -1;
    if (file) {
      fiFindEntry(file, key, &found, FI_FIND_WHOLE, nullptr, nullptr, nullptr);
      fiClose(file);
    }
    return found;
  }

  bool lookUp(int32_t id, double& v) {
    long n = find(id);
    if (n < 0 || !table.recRead(record.data(), n)) return false;
    std::memcpy(&v, record.data() + 9, 8);
    return true;
  }

  bool update(int32_t id, double v) {
    long n = find(id);
    if (n < 0 || !table.recRead(record.data(), n)) return false;
    std::memcpy(record.data() + 9, &v, 8);
    return table.recWriteP(record.data(), n, 1);
  }

  double sum() { return bench_qo::sumOfReals(table, table.entriesFile(), 1024000 / table.recSize()); }

 private:
  std::string path;
  cTable table;
  std::vector<char> record;
};

// The four phases on one engine; SQLite's appends and updates each run in
// one transaction.
template <typename Side>
bool runPhases(Side& side, int records, const std::vector<int32_t>& keys, Times& t, double& sum,
               const std::function<bool(const char*)>& sql) {
  bool ok = true;
  t.append = secondsOf([&] {
    ok = sql("BEGIN");
    for (int32_t i = 0; ok && i < records; ++i) ok = side.append(i);
    ok = ok && sql("COMMIT");
  });
  double seen = 0;
  t.lookup = secondsOf([&] {
    for (int i = 0; ok && i < kLookups; ++i) {
      double v = 0;
      ok = side.lookUp(keys[static_cast<size_t>(i)], v);
      seen += v;
    }
  });
  benchmark::DoNotOptimize(seen);
  t.update = secondsOf([&] {
    ok = ok && sql("BEGIN");
    for (int i = 0; ok && i < kUpdates; ++i) ok = side.update(keys[static_cast<size_t>(i)], i);
    ok = ok && sql("COMMIT");
  });
  t.scan = secondsOf([&] { sum = side.sum(); });
  return ok;
}

void TableVersusSqlite(benchmark::State& state) {
  int records = static_cast<int>(state.range(0));
  std::vector<int32_t> keys = drawKeys(std::max(kLookups, kUpdates), records);
  for (auto _ : state) {
    std::string folder = freshFolder();
    Times qo{}, lite{};
    double qoSum = 0, liteSum = 0;
    bool ok;
    {
      cQoSide side(folder);
      ok = side.create() && runPhases(side, records, keys, qo, qoSum, [](const char*) { return true; });
    }
    {
      cSqliteSide side(folder + "/bench.db");
      ok = ok && side.create() &&
           runPhases(side, records, keys, lite, liteSum, [&](const char* sql) { return side.exec(sql); });
    }
    std::filesystem::remove_all(folder);
    if (!ok || qoSum != liteSum) {
      state.SkipWithError("the engines disagree or a phase failed");
      return;
    }
    struct Row {
      const char* name;
      double a, b;
    } rows[] = {{"append", qo.append, lite.append},
                {"lookup", qo.lookup, lite.lookup},
                {"update", qo.update, lite.update},
                {"scan", qo.scan, lite.scan}};
    std::printf("%-8s %12s %12s %10s\n", "phase", "qo (s)", "SQLite (s)", "qo/SQLite");
    for (const Row& r : rows) {
      std::printf("%-8s %12.3f %12.3f %10.2f\n", r.name, r.a, r.b, r.a / r.b);
      state.counters[std::string(r.name) + "_qo_s"] = r.a;
      state.counters[std::string(r.name) + "_sqlite_s"] = r.b;
      state.counters[std::string(r.name) + "_ratio"] = r.a / r.b;
    }
  }
}
BENCHMARK(TableVersusSqlite)->Arg(1000000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
