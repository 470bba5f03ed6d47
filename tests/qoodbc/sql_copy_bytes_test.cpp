// The bytes of table files made from server results stay as they were
// when the copy was first written: every column type the copy takes, empty
// values, texts longer than a piece of a fetch, results of more rows than
// one block holds, and a result added to a table already made. Each file
// of the table (its side files too) is named with its size and a 64-bit
// FNV-1a digest of its bytes.
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/testkit/database_server.h"
#include "platform/testkit/temp_folder.h"
#include "storage/server/sql_copies.h"
#include "tests/qoodbc/test_server_source.h"
#include "tests/support/error_text.h"

using qoplat::testkit::DatabaseServer;

namespace {

// "name size digest" of every file in the folder, one a line, by name.
std::string filesWithDigests(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  for (dirent* entry = dir ? readdir(dir) : nullptr; entry; entry = readdir(dir))
    if (entry->d_name[0] != '.') names.push_back(entry->d_name);
  if (dir) closedir(dir);
  std::sort(names.begin(), names.end());
  std::string listing;
  for (const std::string& name : names) {
    std::ifstream in(folder + "/" + name, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    uint64_t digest = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes) digest = (digest ^ c) * 0x100000001b3ull;
    char line[160];
    std::snprintf(line, sizeof line, "%s %zu %016llx\n", name.c_str(), bytes.size(),
                  static_cast<unsigned long long>(digest));
    listing += line;
  }
  return listing;
}

struct CopyStep {
  const char* what;
  const char* select;
  const char* target;
  int mode;
  const char* files;  // the folder's files after the step
};

// Fixed-width columns only: fetched in blocks of rows. Every seventh row
// empty in the text, numeric and true-or-false columns; 6,000 rows are
// more than one append's block.
constexpr char kFixedColumns[] =
    "select n as whole, (n - 5000)::smallint as small, n::bigint * 1000003 as big, n * 1.25 as ratio, "
    "n / 8.0::float8 as eighth, (n / 4.0)::real as quarter, "
    "date '1999-12-31' + n as born, time '00:00:00' + n * interval '7 second' as seen, "
    "timestamp '2001-02-03 04:05:06' + n * interval '1 hour' as stamp, "
    "(case when n % 7 = 0 then null else '\xB1\xE8 ' || n end)::varchar(12) as who, "
    "(case when n % 7 = 0 then null else n * 0.001 end)::numeric(8,3) as amount, "
    "(case when n % 7 = 0 then null else n * 1000 end)::numeric(12) as total, "
    "case when n % 7 = 0 then null else n % 2 = 0 end as even "
    "from generate_series(1, 6000) n order by n";

// Long texts and bytes: read value by value, one longer than a piece.
constexpr char kLongColumns[] =
    "select n as whole, case n when 1 then repeat('\xB0\xA1\xB3\xAA', 20000) when 2 then 'short' end as note, "
    "case n when 1 then '\\x00ff4142'::bytea when 3 then decode(repeat('00ff', 40000), 'hex') end as pic, "
    "('\xC7\xD1 ' || n)::varchar(4) as who from generate_series(1, 3) n order by n";

class SqlCopyBytes : public OnTestServer<> {
 protected:
  qoplat::testkit::TempFolder dir;

  void SetUp() override {
    OnTestServer::SetUp();
    if (!IsSkipped() && !HasFatalFailure()) connectTo(DatabaseServer::kPostgresSource);
  }
};

TEST_F(SqlCopyBytes, TablesMadeFromResultsKeepTheirBytes) {
  const CopyStep steps[] = {
      {"fixed-width columns into a new table", kFixedColumns, "fixed.yb", 4, "fixed.yb 656048 ec092b8f4a55e546\n"},
      {"the same rows added to it", kFixedColumns, "fixed.yb", 2, "fixed.yb 1310048 86eb9d8cddc21ce4\n"},
      {"long texts and bytes into a new table", kLongColumns, "long.yb", 4,
       "fixed.yb 1310048 86eb9d8cddc21ce4\nlong.ED 160073 6ebb61c2c7daf483\nlong.yb 1099 2b3c33562402d40f\n"},
  };
  for (const CopyStep& step : steps) {
    std::string path = dir.path() + "/" + step.target;
    ASSERT_EQ(sqlExecute(step.select, path.c_str(), step.mode), 1) << step.what << ": " << message();
    EXPECT_EQ(filesWithDigests(dir.path()), step.files) << step.what;
  }
}

}  // namespace
