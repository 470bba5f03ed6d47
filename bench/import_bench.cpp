// Importing a delimited text of 1,000,000 records beside the sqlite3
// shell's ".import" of the same file: a header line, an integer key, a
// real and a quoted text of 20; qo makes a new table through dbConvDEL_YB
// (two passes: the column types, then the records), the shell a new table
// in a new database file. Best of three runs each, wall-clock seconds and
// the ratio qo / SQLite. The folder is made under the current directory.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "exchange/import_converters.h"
#include "qo_table_side.h"
#include "services/app_info.h"

namespace {

using bench_qo::fail;
using bench_qo::now;

constexpr long kRecords = 1000000;
constexpr int kRuns = 3;

void writeCsv(const std::string& path) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) fail("csv");
  std::fputs("id,score,name\r\n", out);
  for (long i = 0; i < kRecords; ++i)
    std::fprintf(out, "%ld,%ld.%02ld,\"name %014ld\"\r\n", i, (i * 7919) % 100000, i % 100, i);
  std::fclose(out);
}

}  // namespace

int main() {
  std::string folder = std::filesystem::absolute("import_bench_data").string();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  qoApp()->setTempDir((folder + "/").c_str());
  std::string csv = folder + "/in.csv";
  writeCsv(csv);
  std::string qoPath = folder + "/T.YB";
  std::string dbPath = folder + "/t.db";
  double qoBest = 1e9, sqliteBest = 1e9;
  for (int run = 0; run < kRuns; ++run) {
    std::filesystem::remove(qoPath);
    std::filesystem::remove(folder + "/T.ED");
    double start = now();
    if (!dbConvDEL_YB(csv.c_str(), qoPath.c_str(), '"', ',', 1)) fail("import");
    qoBest = std::min(qoBest, now() - start);

    std::filesystem::remove(dbPath);
    std::string command = "sqlite3 '" + dbPath + "' '.import --csv " + csv + " t'";
    start = now();
    if (std::system(command.c_str()) != 0) fail("sqlite3 shell");
    sqliteBest = std::min(sqliteBest, now() - start);
  }
  std::printf("import of %ld records of delimited text: qo %.3f s (%.1f MB), sqlite3 shell %.3f s (%.1f MB), "
              "ratio %.2f\n",
              kRecords, qoBest, static_cast<double>(std::filesystem::file_size(qoPath)) / 1e6, sqliteBest,
              static_cast<double>(std::filesystem::file_size(dbPath)) / 1e6, qoBest / sqliteBest);
  std::filesystem::remove_all(folder);
  return 0;
}
