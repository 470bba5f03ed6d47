// What a full disk or a killed process leaves in a table's indexes while a
// leaf splits, a record is appended or a record is rewritten: no entry is
// lost, and what the checks at opening find is built anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/write_faults.h"
#include "platform/testkit/message_boxes.h"
#include "storage/indexes/index_marks.h"
#include "storage/indexes/index_table_file.h"
#include "storage/indexes/primary_key.h"
#include "storage/indexes/table_indexes.h"
#include "storage/records/paste_counters.h"
#include "storage/records/table_batch.h"
#include "storage/records/table_records.h"
#include "storage/tables/record_field_flags.h"
#include "tests/storage/disk_point_files.h"
#include "tests/storage/keyed_table_fixture.h"
#include "tests/storage/kill_points.h"

namespace storage_test {
namespace {

class IndexCrash : public KeyedTable {
 protected:
  void TearDown() override {
    qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
    KeyedTable::TearDown();
  }

  // Records k0000 ... k0007 with N = 0 ... 7 in indexes whose headers allow
  // 8 entries a node (the files say how many; this system writes 2000):
  // the key index and the index of N each hold one full leaf, which the
  // next entry splits.
  void makeFullLeaves() {
    std::vector<std::vector<char>> records;
    for (int i = 0; i < kLeaf; ++i) records.push_back(rec(numberedId(i).c_str(), i));
    makeKeyed(records);
    table.close();
    for (const char* name : {"t.FX", "t.F1"}) patch(name, 16, {kLeaf, 0});
    saveFiles();
  }
  int appendOne(const char* key, int32_t n) {
    std::vector<char> r = rec(key, n);
    cPasteFromFile counters;
    return table.records().recAppend(r.data(), 1, 0, &counters, nullptr);
  }

  static constexpr unsigned char kLeaf = 8;
};

TEST_F(IndexCrash, AFullDiskAtAnyWriteOfASplittingAppendLosesNoEntry) {
  makeFullLeaves();
  int point = 1;
  for (;; ++point) {
    restoreFiles();
    ASSERT_TRUE(table.open(tablePath().c_str())) << message();
    qoplat::armWriteFault(point, qoplat::WriteFault::DiskFull);
    int ok = appendOne("k0008", 8);
    qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
    if (!ok) {
      EXPECT_EQ(message().rfind("디스크 공간이 부족합니다.", 0), 0u) << point;
    }
    table.close();
    ASSERT_TRUE(table.open(tablePath().c_str())) << point << " " << message();
    expectIndexesMatchTheTable(point);
    // The key appended or not, it is in the table at most once.
    ASSERT_TRUE(appendOne("k0008", 8) != ok) << point;
    table.close();
    if (ok) break;
  }
  EXPECT_GT(point, 2);
}

// An open that builds an index anew on a full disk says that the disk is
// full, never that the index is damaged, and leaves a table that opens
// once there is room.
TEST_F(IndexCrash, AFullDiskWhileAnOpenBuildsAnIndexSaysTheDiskIsFull) {
  makeFullLeaves();
  struct Case {
    const char* name;
    std::function<void()> harm;
  } cases[] = {
      {"count left unsettled", [this] { patch("t.F1", 4, {0xFF, 0xFF, 0xFF, 0x7F}); }},
      {"index file missing", [this] { std::filesystem::remove(folder + "/t.F1"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int failures = 0;
    for (int point = 1;; ++point) {
      SCOPED_TRACE(point);
      restoreFiles();
      c.harm();
      qoplat::armWriteFault(point, qoplat::WriteFault::DiskFull);
      int opened = table.open(tablePath().c_str());
      qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
      if (opened) {
        table.close();
        break;
      }
      ++failures;
      EXPECT_EQ(message().rfind("디스크 공간이 부족합니다.", 0), 0u) << message();
      ASSERT_TRUE(table.open(tablePath().c_str())) << message();
      table.close();
      expectIndexesMatchTheTable(point);
      ASSERT_LT(point, 200);
    }
    EXPECT_GT(failures, 0);
  }
}

TEST_F(IndexCrash, AKillAtAnyWriteOfASplittingAppendLeavesATableThatOpensWhole) {
  makeFullLeaves();
  qoplat::testkit::MessageBoxRecorder boxes;
  int rebuilt = 0;
  int points = sweepKillPoints(
      [&] { restoreFiles(); },
      [&](int n) {
        if (!table.open(tablePath().c_str())) return false;
        armKillAt(n);
        return appendOne("k0008", 8) != 0;
      },
      [&](int n) {
        size_t before = boxes.shown().size();
        // An index the killed writer left marked is built anew by the
        // open's check without a word: nobody keeps the mark.
        bool marked = i32(bytes("t.FX"), 4) == INT32_MAX || i32(bytes("t.F1"), 4) == INT32_MAX;
        cTable again;
        EXPECT_TRUE(again.open(tablePath().c_str())) << n << " " << message();
        again.close();
        if (boxes.shown().size() > before) {
          ++rebuilt;
          EXPECT_NE(boxes.shown().back().text.find("인덱스 서류가 이상하여 다시 만들었습니다."), std::string::npos);
        } else if (marked) {
          ++rebuilt;
        }
        expectIndexesMatchTheTable(n);
      });
  EXPECT_GT(points, 5);
  EXPECT_GT(rebuilt, 0);
}

TEST_F(IndexCrash, AKillAtAnyWriteOfARecordUpdateLeavesATableThatOpens) {
  makeFullLeaves();
  int points = sweepKillPoints(
      [&] { restoreFiles(); },
      [&](int n) {
        if (!table.open(tablePath().c_str())) return false;
        std::vector<char> changed = rec("a0000", 50);
        armKillAt(n);
        return table.records().recUpdate(changed.data(), 6, nullptr) != 0;
      },
      [&](int n) {
        cTable again;
        EXPECT_TRUE(again.open(tablePath().c_str())) << n << " " << message();
        again.close();
        EXPECT_EQ(entryCount(INDEX_PRIMARY, 0), kLeaf) << n;
        EXPECT_EQ(entryCount(INDEX_FIELD, 1), kLeaf) << n;
      });
  EXPECT_GT(points, 5);
}

// A delete takes the record's key entry out and marks the record; an
// undelete puts both back. A kill at any of their writes leaves the two in
// step, or an index that the open finds out and builds anew.
TEST_F(IndexCrash, AKillAtAnyWriteOfADeleteOrUndeleteLeavesIndexesInStepWithTheRecords) {
  makeFullLeaves();
  qoplat::testkit::MessageBoxRecorder boxes;
  for (bool undelete : {false, true}) {
    if (undelete) {
      restoreFiles();
      ASSERT_TRUE(table.open(tablePath().c_str())) << message();
      ASSERT_EQ(table.records().recDelete(3), 1) << message();
      table.close();
      saveFiles();
    }
    int points = sweepKillPoints(
        [&] { restoreFiles(); },
        [&](int n) {
          if (!table.open(tablePath().c_str())) return false;
          armKillAt(n);
          return (undelete ? table.records().recUndelete(3) : table.records().recDelete(3)) != 0;
        },
        [&](int n) {
          std::string name = (undelete ? "undelete, kill " : "delete, kill ") + std::to_string(n);
          cTable again;
          ASSERT_TRUE(again.open(tablePath().c_str())) << name << " " << message();
          EXPECT_EQ(fiCheckIndexEntries(&again), 1) << name << " " << message();
          again.close();
          bool deleted = (storedFlags(3) & RECFLAG_DELETED) != 0;
          EXPECT_EQ(keyEntry(numberedId(3).c_str()), deleted ? -1 : 3) << name;
        });
    EXPECT_GT(points, 3) << undelete;
  }
}

// What the disk holds of a table at each of its flushes, for the test below.
std::vector<std::vector<unsigned char>>& tableFlushes() {
  static std::vector<std::vector<unsigned char>> flushes;
  return flushes;
}

void keepTableFlush(int fd, qoplat::DiskPoint point, int64_t, int64_t) {
  if (point == qoplat::DiskPoint::Flushed && fileNameOf(fd) == "t.yb") tableFlushes().push_back(contentOf(fd));
}

TEST_F(IndexCrash, ADeleteAndAnUndeleteAreOnTheDiskWhenTheyReturn) {
  makeFullLeaves();
  ASSERT_TRUE(table.open(tablePath().c_str())) << message();
  for (bool undelete : {false, true}) {
    tableFlushes().clear();
    qoplat::observeDiskPoints(&keepTableFlush);
    int ok = undelete ? table.records().recUndelete(3) : table.records().recDelete(3);
    qoplat::observeDiskPoints(nullptr);
    ASSERT_EQ(ok, 1) << message();
    ASSERT_FALSE(tableFlushes().empty()) << undelete;
    const std::vector<unsigned char>& durable = tableFlushes().back();
    ASSERT_GT(durable.size(), static_cast<size_t>(dataStart + 4 * recordSize));
    EXPECT_EQ((durable[static_cast<size_t>(dataStart + 3 * recordSize)] & RECFLAG_DELETED) != 0, !undelete);
    EXPECT_EQ(i32(durable, 32), undelete ? 0 : 1);
  }
}

// A power cut while one append is being made durable may keep the record
// and the table's count but not the key entry (both go to the disk with
// one flush): the last record without its entry is found out at open and
// the key index built anew. A last record that is deleted or has an empty
// key needs no entry.
TEST_F(IndexCrash, ALastRecordWithoutItsKeyEntryIsFoundOutAndRebuilt) {
  struct Case {
    const char* name;
    std::vector<char> last;
    bool rebuilt;
  };
  const std::vector<Case> cases = {{"kept", rec("d", 4), true},
                                   {"deleted", rec("d", 4, "", "", RECFLAG_DELETED), false},
                                   {"empty key", rec("", 4), false}};
  for (const Case& c : cases) {
    for (const auto& e : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(e.path());
    // No field index, whose count would find the record out by itself.
    makeKeyed({rec("a", 1), rec("b", 2), rec("c", 3)}, FLD_PRIMARY, 0);
    table.close();
    putRecords({rec("a", 1), rec("b", 2), rec("c", 3), c.last});
    qoplat::testkit::MessageBoxRecorder boxes;
    ASSERT_TRUE(table.open(tablePath().c_str())) << c.name << " " << message();
    table.close();
    EXPECT_EQ(boxes.shown().size(), c.rebuilt ? 1u : 0u) << c.name;
    EXPECT_EQ(keyEntry("d"), c.rebuilt ? 3 : -1) << c.name;
    EXPECT_EQ(keyEntry("c"), 2) << c.name;
  }
}

TEST_F(IndexCrash, ACountThatDisagreesWithTheNodesIsRebuiltOnlyWhenAlone) {
  makeKeyed({rec("a", 1), rec("b", 2), rec("c", 3)});
  table.close();
  // The header says one entry more than the leaves hold.
  patch("t.FX", 4, le32(4));
  {
    auto other = anotherUserOf(tablePath());
    EXPECT_FALSE(table.open(tablePath().c_str()));
    EXPECT_EQ(head(), "인덱스 서류가 이상합니다.");
    EXPECT_EQ(entryCount(INDEX_PRIMARY, 0), 4);
  }
  qoplat::testkit::MessageBoxRecorder boxes;
  ASSERT_TRUE(table.open(tablePath().c_str())) << message();
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, tablePath() + "\n" + "인덱스 서류가 이상하여 다시 만들었습니다.");
  EXPECT_EQ(entryCount(INDEX_PRIMARY, 0), 3);
  EXPECT_EQ(keyEntry("c"), 2);
  // Built new and renamed in: nothing else is left in the folder.
  table.close();
  std::vector<std::string> names = files();
  EXPECT_TRUE(std::none_of(names.begin(), names.end(), [](const std::string& n) { return n.back() == '~'; }));
}

// A user who has the table open while another process's batch dies
// between marking an index's count unsettled and settling it: the user's
// next operation that needs that index builds it anew from the records
// and goes on, with the table still open and nobody told. Only a count
// that a live user marked ahead of rewriting the records is refused (as
// damaged, changing nothing) until that user is done or gone.
class UnsettledIndex : public KeyedTable {
 protected:
  void TearDown() override {
    qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
    KeyedTable::TearDown();
  }

  struct Operation {
    const char* name;
    std::function<int()> run;
    int result = 1;  // when the index is sound
  };
  std::vector<Operation> keyOperations() {
    return {{"insert", [this] { return appendOne("x", 9); }},
            {"update of a key",
             [this] {
               std::vector<char> r = rec("y", 1);
               return table.records().recUpdate(r.data(), 0, nullptr);
             }},
            {"delete", [this] { return table.records().recDelete(1); }},
            {"find of a key not held",
             [this] {
               long n = -1;
               return table.key().keyFind(rec("zz", 0).data(), &n);
             },
             0}};
  }
  std::vector<Operation> fieldOperations() {
    return {{"insert", [this] { return appendOne("x", 9); }},
            {"update of N", [this] {
               std::vector<char> r = rec("a", 50);
               return table.records().recUpdate(r.data(), 0, nullptr);
             }}};
  }
  int appendOne(const char* key, int32_t n) {
    std::vector<char> r = rec(key, n);
    return table.records().recAppend(r.data(), 1, 0, nullptr, nullptr);
  }
  // This user's table, opened and its key index read (and so kept).
  void openAndFind() {
    ASSERT_TRUE(table.open(tablePath().c_str())) << message();
    long n = -1;
    ASSERT_EQ(table.key().keyFind(rec("a", 0).data(), &n), 1) << message();
    ASSERT_EQ(n, 0);
  }
  // Each operation fails with the message of a damaged index naming the
  // file, and the table and its indexes keep every byte.
  void expectRefusedUnchanged(const std::vector<Operation>& operations, const char* index, int point) {
    std::vector<std::vector<unsigned char>> before;
    for (const char* name : kKeyedFiles) before.push_back(bytes(name));
    for (const Operation& o : operations) {
      qoErrorClear();
      EXPECT_EQ(o.run(), 0) << o.name << " " << point;
      EXPECT_EQ(head(), "인덱스 서류가 이상합니다.") << o.name << " " << point;
      EXPECT_NE(message().find(path(index)), std::string::npos) << o.name << " " << message();
    }
    for (size_t i = 0; i < before.size(); ++i)
      EXPECT_TRUE(bytes(kKeyedFiles[i]) == before[i]) << kKeyedFiles[i] << " " << point;
  }
  // Each operation goes through on the table as it is open, and the
  // indexes agree with the records after each; no message is shown.
  void expectOperationsGoOn(const std::vector<Operation>& operations, int point) {
    qoplat::testkit::MessageBoxRecorder boxes;
    for (const Operation& o : operations) {
      qoErrorClear();
      EXPECT_EQ(o.run(), o.result) << o.name << " " << point << " " << message();
      if (o.result == 0) {
        EXPECT_EQ(head(), "해당 자료가 없습니다.") << o.name << " " << point;
      }
      EXPECT_EQ(fiCheckIndexEntries(&table), 1) << o.name << " " << point << " " << message();
    }
    EXPECT_TRUE(boxes.shown().empty()) << point;
  }
  // Opened anew, the table has its indexes built again from its records,
  // and an insertion and a find work.
  void expectRebuiltOnOpen(int point) {
    table.close();
    qoplat::testkit::MessageBoxRecorder boxes;
    ASSERT_TRUE(table.open(tablePath().c_str())) << point << " " << message();
    ASSERT_EQ(boxes.shown().size(), 1u) << point;
    EXPECT_EQ(boxes.shown()[0].text, tablePath() + "\n" + "인덱스 서류가 이상하여 다시 만들었습니다.");
    expectIndexesMatchTheTable(point);
    long records = table.entries();
    ASSERT_EQ(appendOne("x", 9), 1) << point << " " << message();
    long n = -1;
    EXPECT_EQ(table.key().keyFind(rec("x", 0).data(), &n), 1) << point << " " << message();
    EXPECT_EQ(n, records);
    expectIndexesMatchTheTable(point);
  }
};

TEST_F(UnsettledIndex, AWriterKilledBeforeSettlingLeavesAnIndexThatTheNextUseBuildsAnew) {
  makeKeyed({rec("a", 1), rec("b", 2), rec("c", 3)});
  table.close();
  saveFiles();
  std::string file = tablePath();
  int unsettled = 0;
  int points = sweepKillPoints(
      [&] {
        table.close();
        restoreFiles();
        openAndFind();
      },
      [&](int n) {
        // Another process appends three records in one batch.
        cTable other;
        if (!other.open(file.c_str())) return false;
        cTableBatch batch(&other);
        armKillAt(n);
        for (int i = 0; i < 3; ++i) {
          std::vector<char> r = rec(("w" + std::to_string(i)).c_str(), 100 + i);
          if (!other.records().recAppend(r.data(), 1, 0, nullptr, nullptr)) return false;
        }
        return batch.commit() == 1;
      },
      [&](int n) {
        std::vector<unsigned char> key = bytes("t.FX"), field = bytes("t.F1");
        bool keyUnsettled = i32(key, 4) == INT32_MAX, fieldUnsettled = i32(field, 4) == INT32_MAX;
        if (!keyUnsettled && !fieldUnsettled) return;
        ++unsettled;
        table.records().refreshEntries();
        if (keyUnsettled) {
          // A key the table confirms is found without the lock meanwhile.
          long found = -1;
          EXPECT_EQ(table.key().keyFind(rec("b", 0).data(), &found), 1) << n << " " << message();
          EXPECT_EQ(found, 1);
        }
        expectOperationsGoOn(keyUnsettled ? keyOperations() : fieldOperations(), n);
        long found = -1;
        EXPECT_EQ(table.key().keyFind(rec("x", 0).data(), &found), 1) << n << " " << message();
        EXPECT_EQ(i32(bytes("t.FX"), 4), entryCount(INDEX_PRIMARY, 0)) << n;
      });
  EXPECT_GT(points, 3);
  EXPECT_GT(unsettled, 1);
}

// The same for a count of INT32_MAX written into an index file by hand:
// nobody keeps the mark, so the next use builds the file anew, and
// another process opens the table meanwhile.
TEST_F(UnsettledIndex, ACountMarkedUnsettledByHandIsBuiltAnewByTheNextUseWhileTheTableIsOpen) {
  std::string file = tablePath();
  auto openElsewhere = [file] {
    Child other([file] {
      cTable t;
      return t.open(file.c_str()) ? 1 : head() == "인덱스 서류가 이상합니다." ? 2 : 0;
    });
    return other.result();
  };
  for (bool key : {true, false}) {
    const char* index = key ? "t.FX" : "t.F1";
    for (const auto& e : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(e.path());
    makeKeyed({rec("a", 1), rec("b", 2), rec("c", 3)});
    table.close();
    openAndFind();
    patch(index, 4, le32(INT32_MAX));
    EXPECT_EQ(openElsewhere(), 1) << index;
    EXPECT_EQ(i32(bytes(index), 4), 3) << index;
    patch(index, 4, le32(INT32_MAX));
    expectOperationsGoOn(key ? keyOperations() : fieldOperations(), 0);
    table.close();
    std::vector<std::string> names = files();
    EXPECT_TRUE(std::none_of(names.begin(), names.end(), [](const std::string& n) { return n.back() == '~'; }));
  }
}

// A live user that marked the key index ahead of rewriting the records
// keeps it: others refuse it rather than build it from records still being
// rewritten. Once that user is gone, the next use builds it anew.
TEST_F(UnsettledIndex, AnIndexALiveUserMarkedForRebuildingIsRefusedUntilThatUserIsGone) {
  makeKeyed({rec("a", 1), rec("b", 2), rec("c", 3)});
  table.close();
  openAndFind();
  std::string file = tablePath();
  auto marker = std::make_unique<Child>([file] {
    static cTable* held = new cTable;
    return held->open(file.c_str()) && cIndexMarks().mark(held, FI_REBUILD_PRIMARY) ? 1 : 0;
  });
  ASSERT_EQ(marker->result(), 1);
  ASSERT_EQ(i32(bytes("t.FX"), 4), INT32_MAX);
  expectRefusedUnchanged(keyOperations(), "t.FX", 0);
  marker->kill();
  marker.reset();
  expectOperationsGoOn(keyOperations(), 0);
}

// A count read from the file is never counted past what a count holds:
// an insertion into a count at the last below the unsettled mark, or a
// removal from a count of 0, is refused as a damaged file and writes
// nothing.
TEST_F(UnsettledIndex, ACountThatCannotTakeTheChangeIsADamagedFile) {
  makeKeyed({rec("a", 1), rec("b", 2), rec("c", 3)});
  table.close();
  struct Case {
    int32_t count;
    bool insert;
  };
  for (const Case& c : {Case{INT32_MAX - 1, true}, Case{0, false}}) {
    patch("t.FX", 4, le32(c.count));
    std::vector<unsigned char> before = bytes("t.FX");
    HFILE f = fiOpenWrite(tablePath().c_str(), 0, INDEX_PRIMARY);
    ASSERT_NE(f, nullptr) << message();
    char key[8] = {};
    key[0] = c.insert ? 'd' : 'b';
    qoErrorClear();
    EXPECT_EQ(c.insert ? fiInsertValue(f, key, 3) : fiRemoveValue(f, key, 1), 0) << c.count;
    EXPECT_EQ(head(), "인덱스 서류가 이상합니다.") << c.count;
    fiClose(f);
    EXPECT_TRUE(bytes("t.FX") == before) << c.count;
  }
  // Ascending keys of one append go into their leaf together: the first
  // fits the count, the two held after it would pass the mark.
  patch("t.FX", 4, le32(3));
  ASSERT_TRUE(table.open(tablePath().c_str())) << message();
  patch("t.FX", 4, le32(INT32_MAX - 2));
  std::vector<char> records;
  for (const char* id : {"d", "e", "f"}) {
    std::vector<char> r = rec(id, 4);
    records.insert(records.end(), r.begin(), r.end());
  }
  cPasteFromFile counters;
  qoErrorClear();
  EXPECT_EQ(table.records().recAppend(records.data(), 3, 0, &counters, nullptr), 0);
  EXPECT_EQ(head(), "인덱스 서류가 이상합니다.");
  // The append is undone: its entry is out again (its bytes may stay in
  // the leaf beyond the leaf's count) and the count is as it was.
  EXPECT_EQ(keyEntry("d"), -1);
  EXPECT_EQ(entryCount(INDEX_PRIMARY, 0), INT32_MAX - 2);
  EXPECT_EQ(header32(4), 3);
}

}  // namespace
}  // namespace storage_test
