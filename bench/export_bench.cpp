// Exporting 1,000,000 records to delimited text beside the sqlite3 shell's
// CSV output of the same data: the bench table (an integer key, a real and
// a text of 20) on both sides; qo writes them with a header line, texts in
// double quotes, through toTextDelimited; the shell prints them with
// "-csv -header" into a file. Best of three runs each, wall-clock seconds
// and the ratio qo / SQLite. The folder is made under the current
// directory.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "exchange/export_request.h"
#include "qo_table_side.h"
#include "services/app_info.h"
#include "sqlite_table_side.h"
#include "storage/records/table_batch.h"
#include "storage/records/table_records.h"
#include "storage/tables/table.h"

namespace {

using bench_qo::fail;
using bench_qo::now;

constexpr long kRecords = 1000000;
constexpr int kBlock = 1000;
constexpr int kRuns = 3;

void fillQo(cTable& table) {
  std::vector<char> block(static_cast<size_t>(table.recSize()) * kBlock);
  cTableBatch batch(&table);
  for (long done = 0; done < kRecords; done += kBlock) {
    for (long i = 0; i < kBlock; ++i)
      bench_qo::fillRecord(table, table.recPtr(block.data(), i), static_cast<int32_t>(done + i));
    if (!table.records().recAppend(block.data(), kBlock, 0, nullptr, nullptr)) fail("append");
  }
  if (!batch.commit()) fail("append batch");
}

double fileSize(const std::string& path) { return static_cast<double>(std::filesystem::file_size(path)); }

}  // namespace

int main() {
  std::string folder = std::filesystem::absolute("export_bench_data").string();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  qoApp()->setTempDir((folder + "/").c_str());
  std::string qoPath = folder + "/T.YB";
  std::string dbPath = folder + "/t.db";
  if (!bench_qo::createTable(qoPath)) fail("create");
  cTable table;
  if (!table.open(qoPath.c_str())) fail("open");
  fillQo(table);
  {
    bench_sqlite::cSqliteSide sqlite(dbPath);
    if (!sqlite.create() || !sqlite.appendBatch(0, kRecords)) fail("sqlite fill");
  }

  std::string qoOut = folder + "/qo.csv";
  std::string sqliteOut = folder + "/sqlite.csv";
  double qoBest = 1e9, sqliteBest = 1e9;
  for (int run = 0; run < kRuns; ++run) {
    std::filesystem::remove(qoOut);
    cExport request;
    request.fileName = qoOut.c_str();
    request.firstRecord = 0;
    request.lastRecord = kRecords - 1;
    request.separator = ',';
    request.quoteChar = '"';
    request.withHeader = 1;
    double start = now();
    if (!toTextDelimited(&table, request)) fail("export");
    qoBest = std::min(qoBest, now() - start);

    std::string command = "sqlite3 -csv -header '" + dbPath + "' 'SELECT * FROM t' > '" + sqliteOut + "'";
    start = now();
    if (std::system(command.c_str()) != 0) fail("sqlite3 shell");
    sqliteBest = std::min(sqliteBest, now() - start);
  }
  std::printf("export of %ld records to delimited text: qo %.3f s (%.1f MB), sqlite3 shell %.3f s (%.1f MB), "
              "ratio %.2f\n",
              kRecords, qoBest, fileSize(qoOut) / 1e6, sqliteBest, fileSize(sqliteOut) / 1e6, qoBest / sqliteBest);
  table.close();
  std::filesystem::remove_all(folder);
  return 0;
}
