// What a full disk or a killed process leaves in a table's indexes while a
// leaf splits, a record is appended or a record is rewritten: no entry is
// lost, and what the checks at opening find is built anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "keyed_table_fixture.h"
#include "kill_points.h"
#include "platform/files/write_faults.h"
#include "platform/testkit/message_boxes.h"
#include "storage/paste_counters.h"
#include "storage/record_field_flags.h"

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
    return table.recAppend(r.data(), 1, 0, &counters, nullptr);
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
        cTable again;
        EXPECT_TRUE(again.open(tablePath().c_str())) << n << " " << message();
        again.close();
        if (boxes.shown().size() > before) {
          ++rebuilt;
          EXPECT_NE(boxes.shown().back().text.find("인덱스 서류가 이상하여 다시 만들었습니다."), std::string::npos);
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
        return table.recUpdate(changed.data(), 6, nullptr) != 0;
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

}  // namespace
}  // namespace storage_test
