/*
 * Covers setting, releasing and comparing a table's primary key, and the entries of single records
 * in its key index. Setting a key sorts the table file by it, marks records with an empty or
 * repeated key as deleted, and rebuilds the indexes, so record numbers change and the tests find
 * records by their N value instead. The table is often closed and opened again before checking, so
 * that the checks see what was stored and not what was left in memory. The last two arguments of
 * makeKeyed() are the flags of field 0, a text, and of field 1, the integer N.
 */
#include <gtest/gtest.h>

#include "core/buffer.h"
#include "platform/testkit/message_boxes.h"
#include "storage/indexes/primary_key.h"
#include "storage/indexes/table_index_ops.h"
#include "tests/storage/keyed_table_fixture.h"
#include "tests/storage/relations_in_place.h"

namespace storage_test {
namespace {

class PrimaryKey : public KeyedTable {};

TEST_F(PrimaryKey, TwelveFieldsMakeTheFirstTenTheKey) {
  cFldList list;
  for (int i = 0; i < 12; ++i) addField(list, (std::string("F") + std::to_string(i)).c_str(), TYPE_INT);
  makeTableOf(list);
  ASSERT_EQ(table.open(tablePath().c_str()), 1) << message();
  cArrayInt fields;
  // The list runs from field 11 down to 0. Its first ten are fields 11 to 2, so 0 and 1 stay out
  // of the key.
  for (int i = 11; i >= 0; --i) fields.append(i);
  ASSERT_EQ(table.key().setKey(fields), 1) << message();
  table.close();
  ASSERT_EQ(table.open(tablePath().c_str()), 1) << message();
  for (int i = 0; i < 12; ++i) EXPECT_EQ(table.fldIsPrimary(i) != 0, i >= 2) << i;
  HFILE f = fiOpenRead(tablePath().c_str(), 0, INDEX_PRIMARY);
  ASSERT_NE(f, nullptr);
  FIHEADER h;
  ASSERT_EQ(fiReadHeader(f, h), 1);
  fiClose(f);
  EXPECT_EQ(h.keyFields, 10);
  // The header lists the key fields by rising number, not in the order passed in. Ten integers of
  // 4 bytes make the key length of 40.
  EXPECT_EQ(h.fieldNumbers[0], 2);
  EXPECT_EQ(h.keyLength, 40);
}

TEST_F(PrimaryKey, SettingTheKeyRebuildsTheFieldIndexesOfTheSortedRecords) {
  // N indexed, no key yet; the records go into name order.
  makeKeyed({rec("", 40, "Lee"), rec("", 10, "Kim"), rec("", 30, "KIM"), rec("", 20, "Ahn")}, 0, FLD_INDEX);
  // Kim and KIM are one key, so setKey() shows a warning, which the recorder catches.
  qoplat::testkit::MessageBoxRecorder boxes;
  cArrayInt key;
  key.append(2);
  ASSERT_EQ(table.key().setKey(key), 1) << message();
  table.close();
  ASSERT_EQ(table.open(tablePath().c_str()), 1) << message();
  std::vector<std::vector<char>> all = allStored();
  ASSERT_EQ(all.size(), 4u);
  // Sorting moves the records, for example N 40 from record 0 to record 3. An index still holding
  // the numbers from before the sort would lead to a record with another N.
  for (int32_t n : {10, 20, 30, 40}) {
    std::vector<int> found = fieldEntries(n);
    ASSERT_EQ(found.size(), 1u) << n;
    EXPECT_EQ(intAt(all[static_cast<size_t>(found[0])].data(), 13), n);
  }
  // The repeated KIM is marked deleted but keeps its entry here, since field indexes hold deleted
  // records too.
  EXPECT_EQ(entryCount(INDEX_FIELD, 1), 4);
}

TEST_F(PrimaryKey, RepeatedAndEmptyKeysAreMarkedDeletedWithAWarning) {
  makeKeyed({rec("", 1, "Lee"), rec("", 2, "Kim"), rec("", 3, ""), rec("", 4, "KIM")}, 0, 0);
  qoplat::testkit::MessageBoxRecorder boxes;
  cArrayInt key;
  key.append(2);
  ASSERT_EQ(table.key().setKey(key), 1) << message();
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "기본항목이 중복되거나 빈칸인 자료 2개를 삭제 표시하였습니다.");
  // Offset 32 of the header counts the deleted records: the empty name and the second of the two
  // equal names.
  EXPECT_EQ(header32(32), 2);
  // Sorted by name: the empty one, then Kim before KIM (file order kept), then Lee.
  std::vector<std::vector<char>> all = allStored();
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(intAt(all[0].data(), 13), 3);
  EXPECT_EQ(intAt(all[1].data(), 13), 2);
  EXPECT_EQ(intAt(all[2].data(), 13), 4);
  EXPECT_EQ(intAt(all[3].data(), 13), 1);
  // Among equal keys the first in file order stays live, so Kim with N 2 is kept and KIM with N 4
  // is marked.
  const unsigned char marks[] = {RECFLAG_DELETED, 0, RECFLAG_DELETED, 0};
  for (int p = 0; p < 4; ++p) EXPECT_EQ(static_cast<unsigned char>(all[p][0]), marks[p]) << p;
  EXPECT_EQ(entryCount(INDEX_PRIMARY, 0), 2);
  // Marked records stay in the table, so it still has four entries although the key index has two.
  EXPECT_EQ(table.entries(), 4);
  // The table file was replaced whole; nothing is left beside it.
  for (const std::string& name : files()) EXPECT_EQ(name.find("TMP"), std::string::npos) << name;
}

TEST_F(PrimaryKey, DistinctFilledKeysMarkNothingAndWarnNothing) {
  makeKeyed({rec("", 1, "b"), rec("", 2, "a")}, 0, 0);
  qoplat::testkit::MessageBoxRecorder boxes;
  cArrayInt key;
  key.append(2);
  ASSERT_EQ(table.key().setKey(key), 1) << message();
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_EQ(header32(32), 0);
  EXPECT_EQ(entryCount(INDEX_PRIMARY, 0), 2);
}

TEST_F(PrimaryKey, RefusalsLeaveTheTableUntouched) {
  makeKeyed({rec("a", 1)}, 0, 0);
  std::vector<unsigned char> before = bytes("t.yb");
  cArrayInt none;
  EXPECT_EQ(table.key().setKey(none), 0);
  EXPECT_EQ(head(), "기본항목이 없습니다.");
  cArrayInt bad;
  // Field 1 exists and field 9 does not; one wrong number refuses the whole list, and field 1 is
  // not made a key on its own.
  bad.append(1);
  bad.append(9);
  EXPECT_EQ(table.key().setKey(bad), 0);
  EXPECT_EQ(head(), "항목 번호가 이상합니다.");
  EXPECT_EQ(bytes("t.yb"), before);
}

TEST_F(PrimaryKey, ReleasingIsRefusedWhileChildrenLink) {
  makeKeyed({rec("a", 1)});
  {
    struct OneChild : cRelations {
      int childCount(cTable*) override { return 1; }
    } oneChild;
    // These relations report one child until the block ends; the same release after the block goes
    // through.
    RelationsInPlace inPlace(&oneChild);
    EXPECT_EQ(table.key().releaseKey(), 0);
    EXPECT_EQ(head(), "딸린 서류가 있으면 기본항목을 해제할 수 없습니다.");
    EXPECT_TRUE(table.fldIsPrimary(0));
    EXPECT_TRUE(exists("t.FX"));
  }

  EXPECT_EQ(table.key().releaseKey(), 1) << message();
  EXPECT_FALSE(table.fldIsPrimary(0));
  EXPECT_FALSE(exists("t.FX"));
  table.close();
  ASSERT_EQ(table.open(tablePath().c_str()), 1);
  EXPECT_EQ(table.fldPrimeCount(), 0);
}

TEST_F(PrimaryKey, KeyValueOfTwoFields) {
  makeKeyed({}, FLD_PRIMARY, FLD_PRIMARY);
  cBuffer key;
  std::vector<char> r = rec("ab", 7);
  ASSERT_EQ(table.key().keySetData(key, r.data()), 1) << message();
  // The buffer is larger than the key itself, which is 8 bytes of text followed by 4 of the
  // integer.
  EXPECT_EQ(key.size(), 33);
  EXPECT_EQ(std::string(key, 2), "ab");
  EXPECT_EQ(intAt(key + 8, 0), 7);

  // One empty field is enough to make the whole key null, even though the text is filled.
  std::vector<char> emptySecond = rec("ab", QO_EMPTY_INT);
  EXPECT_EQ(table.key().keySetData(key, emptySecond.data()), 0);
  EXPECT_EQ(head(), "기본항목은 Null일 수 없습니다.");
  EXPECT_EQ(table.key().keyIsNull(emptySecond.data()), 1);
  EXPECT_EQ(table.key().keyIsNull(r.data()), 0);
}

TEST_F(PrimaryKey, KeysDifferOnlyBeyondCase) {
  makeKeyed({});
  std::vector<char> a = rec("Kim", 1), b = rec("KIM", 2), c = rec("Lee", 1);
  // N differs as well, but it is not part of the key and so does not count.
  EXPECT_EQ(table.key().keyIsDiffer(a.data(), b.data()), 0);
  EXPECT_EQ(table.key().keyIsDiffer(a.data(), c.data()), 1);
  cBuffer key;
  table.key().releaseKey();
  EXPECT_EQ(table.key().keySetData(key, a.data()), 0);
  EXPECT_EQ(head(), "기본항목이 설정되어 있지 않습니다.");
  // Without a key the answer is 0 even for Kim and Lee, so a 0 means equal keys only while a key
  // is set.
  EXPECT_EQ(table.key().keyIsDiffer(a.data(), c.data()), 0);
}

}  // namespace
}  // namespace storage_test

namespace storage_test {
namespace {

TEST_F(PrimaryKey, EntriesOfARecordsKey) {
  makeKeyed({rec("a", 1), rec("b", 2)});
  std::vector<char> c = rec("c", 3), b = rec("B", 9);
  EXPECT_EQ(_FiAppendKey(nullptr, &table, c.data(), 2), 0);
  EXPECT_EQ(head(), "File handle error in _FiAppendKey().");
  HFILE f = fiOpenWrite(tablePath().c_str(), 0, INDEX_PRIMARY);
  ASSERT_NE(f, nullptr);
  long found = 0;
  // The record B with N 9 finds record 1, stored as b with N 2: case and fields outside the key
  // are ignored.
  EXPECT_EQ(fiFindKey(f, &table, b.data(), &found), 1);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(fiFindKey(f, &table, c.data(), &found), 0);
  // A miss overwrites the earlier result of 1 with -1.
  EXPECT_EQ(found, -1);
  EXPECT_EQ(head(), "해당 자료가 없습니다.");
  // This writes the entry alone; the table file still has two records, and the number 2 is taken
  // as given.
  EXPECT_EQ(_FiAppendKey(f, &table, c.data(), 2), 1) << message();
  // A different record number does not help: b already has an entry, for record 1.
  EXPECT_EQ(_FiAppendKey(f, &table, b.data(), 3), 0);
  EXPECT_EQ(head(), "기본항목은 중복될 수 없습니다.");
  EXPECT_EQ(fiRemoveKey(f, &table, b.data(), 1), 1);
  // Closed before keyEntry() looks the keys up in the index again.
  fiClose(f);
  EXPECT_EQ(keyEntry("b"), -1);
  EXPECT_EQ(keyEntry("c"), 2);
}

}  // namespace
}  // namespace storage_test
