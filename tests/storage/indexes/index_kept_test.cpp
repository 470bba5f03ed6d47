// Index files the process keeps open between operations: another user's
// changes are seen at the next operation, a replaced file is opened again,
// and a batch keeps its changes in memory until it ends (but for new nodes
// beyond its bound, written where nothing refers to them yet), writing the
// same bytes that the changes one by one would have written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "storage/indexes/index_batch.h"
#include "storage/indexes/table_indexes.h"
#include "storage/records/table_records.h"
#include "tests/storage/keyed_table_fixture.h"
#include "tests/storage/kill_points.h"

namespace storage_test {
namespace {

class KeptIndex : public KeyedTable {
 protected:
  // The 8-byte text key of number i.
  static std::vector<char> keyOf(int i) {
    std::vector<char> key(8, 0);
    std::string text = "k" + std::to_string(100000 + i);
    std::memcpy(key.data(), text.data(), text.size());
    return key;
  }
  // Inserts keys first .. first + count - 1 into the primary-key index of
  // the table at path, as records 10 + i.
  static bool insertKeys(const std::string& path, int first, int count) {
    HFILE f = fiOpenWrite(path.c_str(), 0, INDEX_PRIMARY);
    bool ok = f != nullptr;
    for (int i = first; ok && i < first + count; ++i) ok = fiInsertValue(f, keyOf(i).data(), 10 + i) == 1;
    if (f) fiClose(f);
    return ok;
  }
  // After a kill: the table holds one record, and its key index agrees
  // with it or the check of an open finds it out (a count marked
  // unsettled, more entries than records, leaves that disagree with the
  // count). Whether it agrees.
  bool expectAgreesOrFoundOut(int killedAt) {
    qoErrorStop();
    cArrayInt walked;
    bool agrees = fiOrderNewIndexByKey(&table, walked) && walked.count() == 1 && walked[0] == 0;
    bool found = fiCheckKeyIndex(&table) == 0;
    qoErrorStart();
    EXPECT_TRUE(agrees || found) << "killed at write " << killedAt;
    return agrees;
  }
  // The primary-key index saved beside the table's, and put back.
  void saveKeyIndex() { std::filesystem::copy_file(path("t.FX"), path("saved.FX")); }
  void restoreKeyIndex() {
    std::filesystem::copy_file(path("saved.FX"), path("t.FX"), std::filesystem::copy_options::overwrite_existing);
  }
  // Removes keys first, first + step, ... below end.
  static bool removeKeys(const std::string& path, int first, int end, int step) {
    HFILE f = fiOpenWrite(path.c_str(), 0, INDEX_PRIMARY);
    bool ok = f != nullptr;
    for (int i = first; ok && i < end; i += step) ok = fiRemoveValue(f, keyOf(i).data(), 10 + i) == 1;
    if (f) fiClose(f);
    return ok;
  }
};

TEST_F(KeptIndex, AKeyChangedByAnotherUserIsSeenAtTheNextFind) {
  makeKeyed({rec("a", 1), rec("b", 2), rec("c", 3)});
  // This process has read both indexes and keeps them open.
  ASSERT_EQ(keyEntry("a"), 0);
  ASSERT_EQ(fieldEntries(1), std::vector<int>{0});
  std::string file = tablePath();
  Child other([file] {
    cTable t;
    if (!t.open(file.c_str())) return 0;
    // A new key and value for record 0 leave the entry counts (and so the
    // index headers) as they were; then one record more.
    std::vector<char> changed = rec("z", 9), added = rec("n", 7);
    return t.records().recUpdate(changed.data(), 0, nullptr) &&
                   t.records().recAppend(added.data(), 1, 0, nullptr, nullptr)
               ? 1
               : 0;
  });
  ASSERT_EQ(other.result(), 1);
  EXPECT_EQ(keyEntry("a"), -1);
  EXPECT_EQ(keyEntry("z"), 0);
  EXPECT_EQ(keyEntry("n"), 3);
  EXPECT_TRUE(fieldEntries(1).empty());
  EXPECT_EQ(fieldEntries(9), std::vector<int>{0});
  EXPECT_EQ(fieldEntries(7), std::vector<int>{3});
  // And this user's own change goes on from what the other one wrote.
  std::vector<char> mine = rec("m", 8);
  ASSERT_EQ(table.records().recAppend(mine.data(), 1, 0, nullptr, nullptr), 1) << message();
  EXPECT_EQ(keyEntry("m"), 4);
  EXPECT_EQ(entryCount(INDEX_PRIMARY, 0), 5);
  EXPECT_EQ(other.finish(), 0);
}

TEST_F(KeptIndex, AnIndexBuiltAnewWhileKeptIsReadFromItsNewFile) {
  makeKeyed({rec("a", 1), rec("b", 2)});
  ASSERT_EQ(keyEntry("b"), 1);
  // Another user's records are rebuilt into a new file renamed into place.
  std::string file = tablePath();
  size_t keyAt = static_cast<size_t>(dataStart + recordSize + 5);
  Child other([this, file, keyAt] {
    patch("t.yb", keyAt, {'q', 0});
    return fiRebuildIndexesOfFile(file.c_str(), FI_REBUILD_PRIMARY);
  });
  ASSERT_EQ(other.result(), 1);
  EXPECT_EQ(keyEntry("b"), -1);
  EXPECT_EQ(keyEntry("q"), 1);
  other.finish();
  // Deleted, it is missing for the next find.
  std::filesystem::remove(path("t.FX"));
  HFILE f = fiOpenRead(tablePath().c_str(), 0, INDEX_PRIMARY);
  EXPECT_EQ(f, nullptr);
  EXPECT_NE(message().find(path("t.FX")), std::string::npos) << message();
}

TEST_F(KeptIndex, ABatchWritesOnceAtItsEndTheBytesOfTheChangesOneByOne) {
  makeKeyed({rec("a", 1)});
  std::filesystem::copy_file(path("t.FX"), path("u.FX"));
  std::string one = tablePath(), other = path("u.yb");
  // Enough keys to split leaves, then removals across them.
  ASSERT_TRUE(insertKeys(other, 0, 4500));
  ASSERT_TRUE(removeKeys(other, 3, 4500, 7));
  std::vector<unsigned char> before = bytes("t.FX");
  fiBatchBegin(&table);
  ASSERT_TRUE(insertKeys(one, 0, 4500)) << message();
  ASSERT_TRUE(removeKeys(one, 3, 4500, 7)) << message();
  // Nothing is written yet, and finds see the batch's own entries.
  EXPECT_EQ(bytes("t.FX"), before);
  EXPECT_EQ(keyEntry("k104001"), 4011);
  EXPECT_EQ(keyEntry("k100003"), -1);
  EXPECT_EQ(fiBatchEnd(&table), 1) << message();
  // Until the batch lets go, the entry count says the index is unsettled.
  EXPECT_EQ(i32(bytes("t.FX"), 4), INT32_MAX);
  EXPECT_EQ(fiBatchRelease(&table), 1) << message();
  EXPECT_EQ(bytes("t.FX"), bytes("u.FX"));
  EXPECT_EQ(keyEntry("k104001"), 4011);
}

TEST_F(KeptIndex, ABatchOfMoreNewNodesThanItHoldsWritesTheBytesOfTheChangesOneByOne) {
  makeKeyed({rec("a", 1)});
  std::filesystem::copy_file(path("t.FX"), path("u.FX"));
  std::string one = tablePath(), other = path("u.yb");
  // Some 40 new leaves of 32018 bytes: more than a batch keeps in memory,
  // so that new nodes go to the file while the batch runs.
  constexpr int kKeys = 40000;
  ASSERT_TRUE(insertKeys(other, 0, kKeys));
  ASSERT_TRUE(removeKeys(other, 5, kKeys, 11));
  std::vector<unsigned char> before = bytes("t.FX");
  fiBatchBegin(&table);
  ASSERT_TRUE(insertKeys(one, 0, kKeys)) << message();
  ASSERT_TRUE(removeKeys(one, 5, kKeys, 11)) << message();
  // The header, the root and the leaf the file had are as they were; the
  // new nodes written stand beyond them, where nothing refers to them yet.
  std::vector<unsigned char> during = bytes("t.FX");
  ASSERT_GT(during.size(), before.size());
  EXPECT_TRUE(std::equal(before.begin(), before.end(), during.begin()));
  EXPECT_EQ(keyEntry("k139999"), 10 + 39999);
  EXPECT_EQ(keyEntry("k100005"), -1);
  EXPECT_EQ(fiBatchEnd(&table), 1) << message();
  EXPECT_EQ(fiBatchRelease(&table), 1) << message();
  EXPECT_EQ(bytes("t.FX"), bytes("u.FX"));
  EXPECT_EQ(keyEntry("k120000"), 10 + 20000);
}

TEST_F(KeptIndex, AnAbandonedBatchLeavesTheFileAsItWas) {
  makeKeyed({rec("a", 1)});
  std::vector<unsigned char> before = bytes("t.FX");
  fiBatchBegin(&table);
  ASSERT_TRUE(insertKeys(tablePath(), 0, 2500));
  fiBatchAbandon(&table);
  EXPECT_EQ(bytes("t.FX"), before);
  EXPECT_EQ(keyEntry("k100000"), -1);
  EXPECT_EQ(keyEntry("a"), 0);
}

TEST_F(KeptIndex, ABatchKilledWhileItWritesLeavesAnIndexTheOpenFindsOut) {
  makeKeyed({rec("a", 1)});
  saveKeyIndex();
  std::string file = tablePath();
  int points = sweepKillPoints(
      [&] { restoreKeyIndex(); },
      [&](int n) {
        fiBatchBegin(&table);
        if (!insertKeys(file, 0, 2500)) return false;
        armKillAt(n);
        return fiBatchEnd(&table) == 1 && fiBatchRelease(&table) == 1;
      },
      [&](int n) { expectAgreesOrFoundOut(n); });
  EXPECT_GT(points, 3);
}

TEST_F(KeptIndex, ABatchKilledWhileItWritesNewNodesEarlyLeavesAnIndexThatAgrees) {
  makeKeyed({rec("a", 1)});
  saveKeyIndex();
  std::string file = tablePath();
  // Kill points spread over the new nodes written while the batch runs
  // (a run of consecutive nodes with one write) and the writes of its end.
  auto killPoint = [](int n) { return 1 + (n - 1) * 2; };
  int points = sweepKillPoints(
      [&] { restoreKeyIndex(); },
      [&](int n) {
        fiBatchBegin(&table);
        armKillAt(killPoint(n));
        return insertKeys(file, 0, 40000) && fiBatchEnd(&table) == 1 && fiBatchRelease(&table) == 1;
      },
      [&](int n) {
        bool agrees = expectAgreesOrFoundOut(killPoint(n));
        // Before the batch's end nothing it wrote is referred to.
        if (n == 1) {
          EXPECT_TRUE(agrees);
        }
      });
  EXPECT_GT(points, 3);
}

}  // namespace
}  // namespace storage_test
