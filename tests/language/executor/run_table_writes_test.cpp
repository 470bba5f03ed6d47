// What the language writes to stored tables on its own: the parent fields a
// run assigns, on the disk when the run returns (one flush per parent for
// a run over a range), and the record-save built-in outside a range, which
// takes the table's update path: index upkeep, refusals with their
// messages, triggers, and a flush.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/buffer.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "language/compiler/compiler.h"
#include "language/executor/run_context.h"
#include "language/executor/run_procedures.h"
#include "language/executor/stored_run_table.h"
#include "platform/files/write_faults.h"
#include "platform/testkit/message_boxes.h"
#include "storage/dictionary/dictionary.h"
#include "storage/indexes/index_file.h"
#include "storage/indexes/index_table_file.h"
#include "storage/indexes/table_indexes.h"
#include "storage/records/table_records.h"
#include "storage/relations/relation_links.h"
#include "storage/tables/field_values.h"
#include "storage/tables/record_field_flags.h"
#include "tests/storage/disk_point_files.h"
#include "tests/storage/open_table_fixture.h"

namespace {

// The bytes each file had at its last flush, and how often each was
// flushed, while it lives: what a power cut would leave of the files it
// was told of at the start.
class FlushedBytes {
 public:
  explicit FlushedBytes(std::map<std::string, std::vector<unsigned char>> start) {
    durable = std::move(start);
    flushes.clear();
    qoplat::observeDiskPoints(&reached);
  }
  ~FlushedBytes() { qoplat::observeDiskPoints(nullptr); }
  FlushedBytes(const FlushedBytes&) = delete;
  FlushedBytes& operator=(const FlushedBytes&) = delete;

  static inline std::map<std::string, std::vector<unsigned char>> durable;
  static inline std::map<std::string, int> flushes;

 private:
  static void reached(int fd, qoplat::DiskPoint point, int64_t, int64_t) {
    if (point != qoplat::DiskPoint::Flushed) return;
    std::string name = storage_test::fileNameOf(fd);
    if (!durable.count(name)) return;
    durable[name] = storage_test::contentOf(fd);
    ++flushes[name];
  }
};

// OWNER.YB: ID (text 4, key), TOTAL (int). ITEM.YB: PID (text 4, the
// owner's ID), AMT (int), CODE (int, indexed), ITEMID (text 4, key).
// Owners A1 and A2 with totals 0; items I1 (A1, 5, code 10), I2 (A2, 7,
// code 20), I3 (A1, 3, code 30).
class RunTableWrites : public storage_test::OpenTable {
 protected:
  enum Owner { ID = 0, TOTAL };
  enum Item { PID = 0, AMT, CODE, ITEMID };
  cTable items;
  std::unique_ptr<cStoredRunTable> run;
  int32_t ownerTotalOffset = 0;

  struct Field {
    const char* name;
    uint16_t type;
    uint16_t width;
    uint16_t flags;
  };

  void SetUp() override {
    OpenTable::SetUp();
    makeTable("OWNER.YB", {{"ID", TYPE_STR, 4, FLD_PRIMARY}, {"TOTAL", TYPE_INT, 0, 0}});
    makeTable("ITEM.YB", {{"PID", TYPE_STR, 4, 0},
                          {"AMT", TYPE_INT, 0, 0},
                          {"CODE", TYPE_INT, 0, FLD_INDEX},
                          {"ITEMID", TYPE_STR, 4, FLD_PRIMARY}});
    append("OWNER.YB", {{"A1", "0"}, {"A2", "0"}});
    append("ITEM.YB", {{"A1", "5", "10", "I1"}, {"A2", "7", "20", "I2"}, {"A1", "3", "30", "I3"}});
    cTable owners;
    ASSERT_TRUE(owners.open(path("OWNER.YB").c_str())) << message();
    ownerTotalOffset = owners.getFld(TOTAL)->offset;
    owners.close();
    ASSERT_TRUE(items.open(path("ITEM.YB").c_str())) << message();
    cSetRelation link;
    link.fields.append(PID);
    link.parent = path("OWNER.YB").c_str();
    long count = 0, marked = 0;
    ASSERT_TRUE(dbSetRelation(&items, &link, &count, &marked)) << message();
    run = std::make_unique<cStoredRunTable>(items);
  }
  void TearDown() override {
    run.reset();
    items.close();
    OpenTable::TearDown();
  }

  void makeTable(const char* name, std::initializer_list<Field> fields) {
    cFldList list;
    for (const Field& f : fields) addField(list, f.name, f.type, f.width, f.flags);
    int bad = -1;
    ASSERT_TRUE(cTableName(path(name).c_str()).createTableEx(list, CREATE_NO_INDEX, 0, nullptr, &bad)) << message();
    ASSERT_EQ(fiRebuildIndexesOfFile(path(name).c_str(), FI_REBUILD_PRIMARY | FI_REBUILD_FIELDS), 1) << message();
  }
  void append(const char* name, std::initializer_list<std::vector<const char*>> rows) {
    cTable t;
    ASSERT_TRUE(t.open(path(name).c_str())) << message();
    std::vector<char> r(static_cast<size_t>(t.recSize()));
    for (const auto& row : rows) {
      t.records().recNewDef(r.data());
      for (size_t i = 0; i < row.size(); ++i) {
        int changed = 0;
        ASSERT_TRUE(dbSetFldValueFromStr(&t, row[i], -1, r.data(), static_cast<int>(i), &changed)) << message();
      }
      uint32_t flags = 0;
      ASSERT_TRUE(t.records().recAppend(r.data(), 1, 0, nullptr, &flags)) << message();
    }
  }

  std::vector<char> itemRecord(long logical) {
    std::vector<char> b(static_cast<size_t>(items.recSize()));
    EXPECT_EQ(items.records().recRead(b.data(), logical), 1) << message();
    return b;
  }
  cRunContext context() {
    cRunContext c;
    c.table = run.get();
    return c;
  }
  // Compiling opens the parents named (a flush of each one's user count).
  cBuffer compiled(const char* source) {
    cBuffer code;
    EXPECT_EQ(runCompile(&code, source, run.get(), nullptr, 0, 1, nullptr), 1) << message();
    return code;
  }
  std::map<std::string, std::vector<unsigned char>> filesNow() const {
    std::map<std::string, std::vector<unsigned char>> all;
    for (const std::string& name : files()) all[name] = bytes(name);
    return all;
  }
  // An int field of a physical record in a table file's bytes.
  static int32_t intIn(const std::vector<unsigned char>& file, long physical, int32_t offset) {
    size_t at = static_cast<size_t>(i32(file, 12)) + static_cast<size_t>(physical) * u16(file, 10) +
                static_cast<size_t>(offset);
    return at + 4 <= file.size() ? i32(file, at) : INT32_MIN;
  }
  int32_t flushedTotal(long owner) const {
    return intIn(FlushedBytes::durable.at("OWNER.YB"), owner, ownerTotalOffset);
  }
  int32_t flushedItem(long physical, int field) const {
    return intIn(FlushedBytes::durable.at("ITEM.YB"), physical, items.getFld(field)->offset);
  }
  int32_t storedItem(long physical, int field) const {
    return intIn(bytes("ITEM.YB"), physical, items.getFld(field)->offset);
  }
  // Whether every index of ITEM.YB agrees with its records, as a fresh
  // open finds them.
  bool itemIndexesAgree() const {
    cTable again;
    return again.open(path("ITEM.YB").c_str()) && fiCheckIndexEntries(&again) == 1;
  }
};

TEST_F(RunTableWrites, AOneRecordRunsParentWriteIsOnTheDiskWhenItReturns) {
  FlushedBytes disk(filesNow());
  std::vector<char> b = itemRecord(0);
  cRunContext c = context();
  ASSERT_EQ(procRunTextOnRecord("OWNER.TOTAL = OWNER.TOTAL + AMT;", &c, 0, b.data()), 1) << message();
  EXPECT_EQ(flushedTotal(0), 5);
  EXPECT_EQ(flushedTotal(1), 0);
  // A second run reads what the first stored.
  b = itemRecord(2);
  ASSERT_EQ(procRunTextOnRecord("OWNER.TOTAL = OWNER.TOTAL + AMT;", &c, 2, b.data()), 1) << message();
  EXPECT_EQ(flushedTotal(0), 8);
}

TEST_F(RunTableWrites, ARunOverARangeHoldsItsParentWritesAndFlushesEachParentOnce) {
  cBuffer code = compiled("OWNER.TOTAL = OWNER.TOTAL + AMT * 10; AMT = OWNER.TOTAL;");
  FlushedBytes disk(filesNow());
  cRunContext c = context();
  ASSERT_EQ(procRunCompiled(code, &c, 0, 2), 1) << message();
  // Each record saw the total as the records before it left it.
  EXPECT_EQ(flushedTotal(0), 80);
  EXPECT_EQ(flushedTotal(1), 70);
  EXPECT_EQ(FlushedBytes::flushes["OWNER.YB"], 1);
  EXPECT_EQ(storedItem(0, AMT), 50);
  EXPECT_EQ(storedItem(2, AMT), 80);
}

// As the run's own records before the failing one keep what it wrote.
TEST_F(RunTableWrites, ARunOverARangeThatFailsKeepsTheParentWritesOfTheRecordsBeforeTheFailure) {
  cBuffer code = compiled("OWNER.TOTAL = OWNER.TOTAL + AMT; if (AMT == 3) OWNER.TOTAL = Pow(0.0, 0.5);");
  FlushedBytes disk(filesNow());
  cRunContext c = context();
  EXPECT_EQ(procRunCompiled(code, &c, 0, 2), 0);
  EXPECT_EQ(message().rfind(kMsgNonPositiveFractionalPower, 0), 0u) << message();
  EXPECT_EQ(flushedTotal(0), 8);  // the third record's own sum went in before it failed
  EXPECT_EQ(flushedTotal(1), 7);
}

TEST_F(RunTableWrites, AParentWriteThatCannotBeFlushedFailsTheRunWithTheWriteMessage) {
  qoplat::testkit::MessageBoxRecorder boxes;
  cBuffer code = compiled("OWNER.TOTAL = 9; AMT = 1;");
  std::vector<char> b = itemRecord(0);
  cRunContext c = context();
  qoplat::armFlushFault(1);
  EXPECT_EQ(procRunOnRecord(code, &c, 0, b.data()), 0);
  qoplat::armFlushFault(0);
  EXPECT_EQ(message().rfind("디스크 공간이 부족합니다.", 0), 0u) << message();
  EXPECT_NE(message().find("OWNER.YB"), std::string::npos) << message();
  // The run stopped at the failing write.
  int32_t amt = 0;
  items.values().fldValue(b.data(), AMT, &amt);
  EXPECT_EQ(amt, 5);
}

TEST_F(RunTableWrites, SavingAChangedIndexedFieldKeepsTheIndexAndIsOnTheDisk) {
  FlushedBytes disk(filesNow());
  std::vector<char> b = itemRecord(1);
  cRunContext c = context();
  ASSERT_EQ(procRunTextOnRecord("CODE = 99; AMT = recSave();", &c, 1, b.data()), 1) << message();
  EXPECT_EQ(flushedItem(1, CODE), 99);
  EXPECT_TRUE(itemIndexesAgree()) << message();
  // The field index finds the record by its new value.
  HFILE index = fiOpenRead(path("ITEM.YB").c_str(), CODE, INDEX_FIELD);
  ASSERT_TRUE(index) << message();
  int32_t code = 99;
  int found = -1;
  EXPECT_EQ(fiFindEntry(index, &code, &found, FI_FIND_WHOLE, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(found, 1);
  fiClose(index);
}

TEST_F(RunTableWrites, ARefusedSaveIsFalseWithItsMessageAndTheRunGoesOn) {
  std::string missingParent =
      std::string(kMsgCannotSaveRecord) + kMsgParentValueNotFoundHead + "OWNER.YB'" + kMsgParentValueNotFoundTail;
  const struct {
    const char* source;
    std::string message;
  } cases[] = {
      {"ITEMID = \"I1\"; AMT = recSave() + 40;", kMsgDuplicatePrimaryKey},
      {"PID = \"ZZ\"; AMT = recSave() + 40;", missingParent},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.source);
    qoErrorClear();
    std::vector<char> b = itemRecord(1);
    cRunContext c = context();
    ASSERT_EQ(procRunTextOnRecord(k.source, &c, 1, b.data()), 1) << message();
    EXPECT_EQ(message(), k.message);
    int32_t amt = 0;
    items.values().fldValue(b.data(), AMT, &amt);
    EXPECT_EQ(amt, 40);  // false, and the statement after it ran
    EXPECT_EQ(storedItem(1, AMT), 7);
    EXPECT_TRUE(itemIndexesAgree()) << message();
  }
}

TEST_F(RunTableWrites, ASaveRunsTheUpdateTriggersAndASaveInsideATriggerJoinsItsUpdate) {
  const char kAfterSave[] = "AMT = AMT + 100; recSave();";
  ASSERT_EQ(dicSetAfterSaveRec(path("ITEM.YB").c_str(), kAfterSave, static_cast<int>(sizeof kAfterSave - 1)), 1);
  run.reset();
  items.close();
  ASSERT_TRUE(items.open(path("ITEM.YB").c_str())) << message();
  run = std::make_unique<cStoredRunTable>(items);
  std::vector<char> b = itemRecord(2);
  cRunContext c = context();
  ASSERT_EQ(procRunTextOnRecord("CODE = 31; recSave();", &c, 2, b.data()), 1) << message();
  EXPECT_EQ(storedItem(2, AMT), 103);
  EXPECT_EQ(storedItem(2, CODE), 31);
  EXPECT_TRUE(itemIndexesAgree()) << message();
}

}  // namespace
