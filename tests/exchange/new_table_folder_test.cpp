// A table that was made is still there after a power cut once its making
// returned: the folder's record of every new file of the table (table file,
// dictionary, index files, blob store) is flushed after the last of them is
// made, once per table, whichever way the table is made. A making whose
// folder flush fails fails as a file that cannot be made and leaves
// nothing a later open would take for a table.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/value_type.h"
#include "exchange/import_converters.h"
#include "platform/files/write_faults.h"
#include "platform/testkit/message_boxes.h"
#include "platform/testkit/temp_folder.h"
#include "storage/records/table_records.h"
#include "storage/rewrites/table_copies.h"
#include "storage/rewrites/table_rewrites.h"
#include "storage/server/bridge_result_host.h"
#include "storage/tables/field.h"
#include "storage/tables/record_field_flags.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"
#include "tests/exchange/import_tables.h"
#include "tests/storage/folder_flushes.h"
#include "tests/storage/power_cut_copy.h"
#include "tests/support/case_names.h"

namespace import_test {
namespace {

using storage_test::FolderFlushes;

class NewTableFolder;

struct Making {
  const char* what;
  std::function<int(NewTableFolder&)> run;
  // Flushes of the folder's names by a whole making; the last one is the
  // making's own.
  int folderFlushes;
};

class NewTableFolder : public ImportFolder, public testing::WithParamInterface<Making> {
 public:
  using storage_test::OpenTable::addField;
  std::string made() const { return path("made.yb"); }
  std::string text() const { return path("in.txt"); }
  std::string dbase() const { return path("in.dbf"); }
  cTable& source() { return table; }

 protected:
  void SetUp() override {
    ImportFolder::SetUp();
    makeTable();
    appendRecords(2);
    ASSERT_EQ(table.open(tablePath().c_str()), 1) << message();
    writeText("in.txt", "CODE;TITLE\r\n1;first\r\n2;second\r\n");
    writeBytes("in.dbf", dbaseFile({{"NAME", 'C', 8, 0}}, {" kim     ", " lee     "}));
  }
  void TearDown() override {
    qoplat::armFolderSyncFault(0);
    ImportFolder::TearDown();
  }
};

int programTable(NewTableFolder& f) {
  cFldList list;
  NewTableFolder::addField(list, "K", TYPE_INT, 0, FLD_PRIMARY);
  NewTableFolder::addField(list, "NAME", TYPE_STR, 10, FLD_INDEX);
  NewTableFolder::addField(list, "NOTE", TYPE_TEXT);
  int bad = -1;
  return cTableName(f.made().c_str()).createTable(list, &bad);
}

int serverResult(NewTableFolder& f) {
  const char* names[] = {"NAME", "NOTE"};
  const int types[] = {TYPE_STR, TYPE_TEXT};
  const int widths[] = {10, 0};
  const int decimals[] = {0, 0};
  void* result = qoResultMake(f.made().c_str(), 2, names, types, widths, decimals);
  if (!result) return 0;
  int ok = qoResultValue(result, 0, "kim", 3) && qoResultValue(result, 1, "a long note", 11) && qoResultRow(result);
  return qoResultEnd(result, ok) && ok;
}

// The records of the table at path, each as its bytes; one line naming the
// failure when it does not open.
std::vector<std::string> recordsIn(const std::string& path) {
  cTable table;
  if (!table.open(path.c_str())) return {"cannot open " + path};
  std::vector<std::string> records;
  std::vector<char> record(static_cast<size_t>(table.recSize()));
  for (long i = 0; i < table.entries(); ++i) {
    if (!table.records().recRead(record.data(), i)) return {"cannot read record " + std::to_string(i)};
    records.emplace_back(record.begin(), record.end());
  }
  return records;
}

// The makings that flush the folder themselves; a failed flush fails them.
const Making kFlushingMakings[] = {
    // Each index file takes its name by a rename that flushes the folder;
    // the dictionary is made after them.
    {"a table made by a program or the designer", programTable, 3},
    {"the structure of a table", [](NewTableFolder& f) { return f.source().rewrites().projectStruct(f.made().c_str()); },
     1},
    {"a server result", serverResult, 1},
    {"an imported sheet",
     [](NewTableFolder& f) {
       return static_cast<int>(dbConvEXCEL_YB(f.text().c_str(), ";", f.made().c_str()));
     },
     1},
    {"an imported delimited text",
     [](NewTableFolder& f) { return dbConvDEL_YB(f.text().c_str(), f.made().c_str(), 0, ';', 1); }, 1},
    // Its blob store is made after the table file takes its name.
    {"an imported dBASE file", [](NewTableFolder& f) { return dbConvDBF_YB(f.dbase().c_str(), f.made().c_str()); },
     1},
};
// Made under a passing name and put in place by renames that flush the
// folder (the companions', then the table file's).
const Making kSwappedMakings[] = {
    {"a copy into a new table",
     [](NewTableFolder& f) {
       cCopyToFile request;
       request.mode = COPY_CREATE;
       request.target = f.made().c_str();
       return f.source().rewrites().copyToFile(request);
     },
     3},
};

void PrintTo(const Making& making, std::ostream* out) { *out << making.what; }

TEST_P(NewTableFolder, TheFoldersLastFlushComesAfterEveryFileOfTheTable) {
  const Making& making = GetParam();
  FolderFlushes flushes(folder);
  int done = making.run(*this);
  ASSERT_EQ(done, 1) << message();
  ASSERT_EQ(flushes.names().size(), static_cast<size_t>(making.folderFlushes));
  const std::set<std::string>& flushed = flushes.names().back();
  std::set<std::string> now = files();
  EXPECT_TRUE(now.count("made.yb"));
  for (const std::string& name : now) EXPECT_TRUE(flushed.count(name)) << name << " made after the folder's flush";
}

// The records are on the disk too: what a power cut right after the
// making returned may leave opens as the table with the same records.
TEST_P(NewTableFolder, APowerCutAfterTheMakingReturnedLeavesItsRecords) {
  const Making& making = GetParam();
  storage_test::PowerCutCopy cut;
  ASSERT_EQ(making.run(*this), 1) << message();
  const std::string left = qoplat::testkit::makeTemporaryFolder("qo_cut_");
  ASSERT_FALSE(left.empty());
  cut.into(folder, left);
  std::vector<std::string> made = recordsIn(this->made()), kept = recordsIn(left + "/made.yb");
  std::filesystem::remove_all(left);
  EXPECT_EQ(kept, made);
}

using FailedFolderFlush = NewTableFolder;

TEST_P(FailedFolderFlush, FailsTheMakingWithTheFileLayersMessageAndLeavesNoTable) {
  const Making& making = GetParam();
  std::set<std::string> before = files();
  qoplat::testkit::MessageBoxRecorder boxes;
  qoErrorClear();
  qoplat::armFolderSyncFault(making.folderFlushes);
  int done = making.run(*this);
  qoplat::armFolderSyncFault(0);
  EXPECT_EQ(done, 0);
  // The import shows its failure itself; the others leave it to be shown.
  if (boxes.shown().empty()) qoErrorShow(nullptr);
  ASSERT_EQ(boxes.shown().size(), 1u);
  std::string said = boxes.shown().back().text;
  EXPECT_EQ(said.rfind("디스크 공간이 부족합니다.", 0), 0u) << said;
  EXPECT_NE(said.find("made.yb"), std::string::npos) << said;
  EXPECT_EQ(files(), before);
}

std::string makingName(const testing::TestParamInfo<Making>& info) { return caseName(info.param.what); }

INSTANTIATE_TEST_SUITE_P(Flushing, NewTableFolder, testing::ValuesIn(kFlushingMakings), makingName);
INSTANTIATE_TEST_SUITE_P(Swapped, NewTableFolder, testing::ValuesIn(kSwappedMakings), makingName);
INSTANTIATE_TEST_SUITE_P(Flushing, FailedFolderFlush, testing::ValuesIn(kFlushingMakings), makingName);

}  // namespace
}  // namespace import_test
