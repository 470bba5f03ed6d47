// An exported file is still there after a power cut once its export
// returned: its bytes are flushed, then it takes its name, then the folder
// that holds the name is flushed once. An export whose name cannot reach
// the disk fails with the file layer's message and leaves no file.
#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "core/error_state.h"
#include "export_tables.h"
#include "platform/files/write_faults.h"
#include "tests/storage/folder_flushes.h"
#include "tests/support/case_names.h"

namespace exchange_test {
namespace {

struct ExportKind {
  const char* what;
  const char* target;
  std::function<bool(cTable*, cExport&)> run;
};

const ExportKind kExportKinds[] = {
    {"dBASE", "OUT.DBF", [](cTable* t, cExport& r) { return toDBF(t, r) == 1; }},
    {"fixed width text", "OUT.TXT", [](cTable* t, cExport& r) { return toText(t, r) == 1; }},
    {"delimited text", "OUT.CSV",
     [](cTable* t, cExport& r) {
       r.separator = ',';
       return toTextDelimited(t, r) == 1;
     }},
    {"spreadsheet", "OUT.XLS", [](cTable* t, cExport& r) { return toExcel(t, r); }},
};

void PrintTo(const ExportKind& kind, std::ostream* out) { *out << kind.what; }

class ExportFolder : public ExportTables, public testing::WithParamInterface<ExportKind> {
 protected:
  void SetUp() override {
    ExportTables::SetUp();
    table = make("ADDR.YB", {{"NAME", TYPE_STR, 10}, {"AGE", TYPE_INT}},
                 {{std::string("kim"), int64_t{42}}, {std::string("lee"), int64_t{7}}});
  }
  void TearDown() override {
    qoplat::armFolderSyncFault(0);
    ExportTables::TearDown();
  }
  cTable* table = nullptr;
};

TEST_P(ExportFolder, TheFolderIsFlushedOnceAfterTheFileTookItsName) {
  const ExportKind& kind = GetParam();
  cExport r = request(kind.target, 0, 1);
  storage_test::FolderFlushes flushes(folder);
  ASSERT_TRUE(kind.run(table, r)) << message();
  ASSERT_EQ(flushes.names().size(), 1u);
  EXPECT_TRUE(flushes.names()[0].count(kind.target));
}

// A caller that puts the file in the place of another flushes the folder
// itself, once, after that rename: the export leaves its own out, and
// still flushes the file's bytes before it takes its name.
TEST_P(ExportFolder, AFilePlacedByItsCallerLeavesTheFoldersFlushToIt) {
  const ExportKind& kind = GetParam();
  cExport r = request(kind.target, 0, 1);
  r.placedByCaller = true;
  storage_test::FolderFlushes flushes(folder);
  qoplat::armFlushFault(1000);
  bool done = kind.run(table, r);
  int fileFlushes = qoplat::flushesSinceArmed();
  qoplat::armFlushFault(0);
  ASSERT_TRUE(done) << message();
  EXPECT_TRUE(flushes.names().empty());
  EXPECT_EQ(fileFlushes, 1);
  const std::vector<std::string> now = files();
  EXPECT_NE(std::find(now.begin(), now.end(), kind.target), now.end());
}

TEST_P(ExportFolder, ANameThatCannotReachTheDiskFailsTheExportAndLeavesNoFile) {
  const ExportKind& kind = GetParam();
  std::vector<std::string> before = files();
  cExport r = request(kind.target, 0, 1);
  qoErrorClear();
  qoplat::armFolderSyncFault(1);
  bool done = kind.run(table, r);
  qoplat::armFolderSyncFault(0);
  EXPECT_FALSE(done);
  EXPECT_EQ(message().rfind("디스크 공간이 부족합니다.", 0), 0u) << message();
  EXPECT_NE(message().find(kind.target), std::string::npos) << message();
  EXPECT_EQ(files(), before);
}

std::string exportKindName(const testing::TestParamInfo<ExportKind>& info) { return caseName(info.param.what); }

INSTANTIATE_TEST_SUITE_P(Kinds, ExportFolder, testing::ValuesIn(kExportKinds), exportKindName);

}  // namespace
}  // namespace exchange_test
