// Small changes of a table file that must be on the disk when they return:
// each flush they make fails in turn (as on a disk that finds no room only
// when the bytes go out), and the change must fail with the file layer's
// message instead of passing for done, leaving nothing half taken.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/files/write_faults.h"
#include "storage/records/record.h"
#include "storage/repair/table_repair.h"
#include "storage/tables/table_header_words.h"
#include "storage/tables/table_users.h"
#include "tests/storage/open_table_fixture.h"
#include "tests/support/case_names.h"

namespace {

class TableFlushFailure;

struct Operation {
  const char* what;
  std::function<void(TableFlushFailure&)> prepare;
  std::function<int(TableFlushFailure&)> run;
  // What a failed run must have left (nothing more by default).
  std::function<void(TableFlushFailure&, const std::string& where)> afterFailure;
  // The flushes before this one are not the operation's own.
  int firstFlush = 1;
};

class TableFlushFailure : public storage_test::OpenTable, public testing::WithParamInterface<Operation> {
 public:
  cTable table;
  void openTable() { ASSERT_TRUE(table.open(tablePath().c_str())) << message(); }
  std::string tablePathText() const { return tablePath(); }
  int32_t word(size_t at) const { return header32(at); }
  int32_t users() const { return userCounter(); }
  int lockByte() const { return lockCounter(); }
  unsigned char flagsOf(long physical) const { return storedFlags(physical); }
  void patchTable(size_t at, const std::vector<unsigned char>& b) const { patch("t.yb", at, b); }
  bool has(const std::string& name) const { return exists(name); }
  size_t recordAt(long physical) const { return static_cast<size_t>(dataStart) + static_cast<size_t>(physical) * recordSize; }

 protected:
  void SetUp() override {
    OpenTable::SetUp();
    makeTable();
    appendRecords(3);
    start = bytes("t.yb");
  }
  void TearDown() override {
    qoplat::armFlushFault(0);
    table.close();
    OpenTable::TearDown();
  }

  std::vector<unsigned char> start;
};

void openIt(TableFlushFailure& f) { f.openTable(); }
void nothing(TableFlushFailure&) {}

const Operation kOperations[] = {
    {"file style", openIt, [](TableFlushFailure& f) { return dbSetFileStyleFlag(&f.table, 7); }, nullptr},
    {"backup flags", openIt, [](TableFlushFailure& f) { return dbSetBackupFlag(&f.table, 3); }, nullptr},
    {"field flags", openIt, [](TableFlushFailure& f) { return f.table.fldSetFlag(1, f.table.fldFlag(1)); }, nullptr},
    {"field attributes", openIt,
     [](TableFlushFailure& f) {
       cFldList list;
       f.table.fldList(list, 0);
       return f.table.changeFldAttr(list, 0x10);
     },
     nullptr},
    {"supervisor", openIt, [](TableFlushFailure& f) { return dbSetSupervisorInfo(&f.table, "kim", "pw"); }, nullptr},
    {"creation", nothing,
     [](TableFlushFailure& f) {
       cFldList list;
       cFld* field = list.append();
       field->setName("A");
       field->type = TYPE_INT;
       return cTableName((f.tablePathText() + ".new.yb").c_str()).createTableEx(list, CREATE_NO_INDEX, 0, nullptr, nullptr);
     },
     [](TableFlushFailure& f, const std::string& where) { EXPECT_FALSE(f.has("t.yb.new.yb")) << where; }},
    {"repair: cut to the records",
     [](TableFlushFailure& f) {
       f.openTable();
       ASSERT_TRUE(f.table.lockAll());
     },
     [](TableFlushFailure& f) { return shrinkTableFile(&f.table); }, nullptr},
    // A lock mark left on record 1, for the scan to clear.
    {"repair: record scan",
     [](TableFlushFailure& f) {
       f.patchTable(f.recordAt(1), {RECFLAG_LOCKED});
       f.openTable();
     },
     [](TableFlushFailure& f) { return diagCheckRecords(&f.table, 0); }, nullptr},
};

void PrintTo(const Operation& op, std::ostream* out) { *out << op.what; }

using EachFlushFails = TableFlushFailure;

TEST_P(EachFlushFails, TheChangeFailsWithTheFileLayersMessage) {
  const Operation& op = GetParam();
  for (int n = op.firstFlush;; ++n) {
    table.close();
    writeBytes("t.yb", start);
    std::filesystem::remove(path("t.yb.new.yb"));
    op.prepare(*this);
    qoErrorClear();
    qoplat::armFlushFault(n);
    int done = op.run(*this);
    qoplat::armFlushFault(0);
    std::string where = std::string(op.what) + ", flush " + std::to_string(n) + " failed";
    if (qoplat::flushesSinceArmed() < n) {
      EXPECT_TRUE(done) << where << " " << message();
      EXPECT_GT(n, op.firstFlush) << op.what << " made no flush";
      break;
    }
    EXPECT_FALSE(done) << where;
    EXPECT_EQ(message().rfind("디스크 공간이 부족합니다.", 0), 0u) << where << " " << message();
    if (op.afterFailure) op.afterFailure(*this, where);
  }
}

INSTANTIATE_TEST_SUITE_P(Operations, EachFlushFails, testing::ValuesIn(kOperations),
                         [](const testing::TestParamInfo<Operation>& info) { return caseName(info.param.what); });

}  // namespace
