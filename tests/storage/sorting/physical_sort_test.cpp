/*
 * Sorts the stored records of a table file and reads them back raw to check their new order. The
 * sort replaces the order on disk and not just a view of it, while the table stays open and
 * locked, so the tests also follow the lock and user counters through the rewrite. Keys that
 * cannot be used must be refused before a byte of the file changes.
 */
#include "storage/sorting/physical_sort.h"

#include <gtest/gtest.h>

#include "storage/records/table_records.h"
#include "storage/tables/table_lock.h"
#include "tests/storage/keyed_table_fixture.h"

namespace storage_test {
namespace {

class PhysicalSort : public KeyedTable {
 protected:
  std::vector<int32_t> storedNs() const {
    std::vector<int32_t> ns;
    // N lies at offset 13 in the keyed layout. Deleted records are listed too, since the sort
    // moves them like the others.
    for (auto& r : allStored()) ns.push_back(intAt(r.data(), 13));
    return ns;
  }
};

TEST_F(PhysicalSort, RecordsFollowTheFieldsAndEqualOnesKeepTheirOrder) {
  makeKeyed({rec("", 1, "b"), rec("", 2, "A"), rec("", 3, "b", "", RECFLAG_DELETED), rec("", 4, "a"),
             rec("", 5, "c")},
            0, 0);
  // Locked before sorting, so the later counter check can show that the lock is still held on the
  // rewritten file.
  ASSERT_EQ(table.lockAll(), 1);
  // Name descending: c, then the b's in file order, then a and A as equal.
  cSortField byName[] = {{2, -1}};
  ASSERT_EQ(tableSortRecords(&table, byName, 1), 1) << message();
  EXPECT_EQ(storedNs(), (std::vector<int32_t>{5, 1, 3, 2, 4}));
  EXPECT_EQ(stored(2)[0], RECFLAG_DELETED);
  // Name ascending, then N descending.
  cSortField twoKeys[] = {{2, 1}, {1, -1}};
  ASSERT_EQ(tableSortRecords(&table, twoKeys, 2), 1) << message();
  EXPECT_EQ(storedNs(), (std::vector<int32_t>{4, 2, 3, 1, 5}));
  // The table works on the new file: its lock and user counter came along.
  EXPECT_EQ(lockCounter(), 1);
  EXPECT_EQ(userCounter(), 1);
  ASSERT_EQ(table.unlockAll(), 1);
  EXPECT_EQ(lockCounter(), 0);
  std::vector<char> r(static_cast<size_t>(recordSize));
  ASSERT_EQ(table.records().recRead(r.data(), 0), 1);
  EXPECT_EQ(intAt(r.data(), 13), 4);
  table.close();
  EXPECT_EQ(userCounter(), 0);
  for (const std::string& name : files()) EXPECT_EQ(name.find("TMP"), std::string::npos) << name;
}

TEST_F(PhysicalSort, RefusedKeysChangeNothing) {
  cFldList list;
  addField(list, "N", TYPE_INT);
  addField(list, "MEMO", TYPE_TEXT);
  makeTableOf(list);
  appendRecords(3);
  ASSERT_EQ(table.open(tablePath().c_str()), 1);
  std::vector<unsigned char> before = bytes("t.yb");
  cSortField memo[] = {{1, 1}};
  EXPECT_EQ(tableSortRecords(&table, memo, 1), 0);
  EXPECT_EQ(head(), "글이나 그림 항목으로는 재배열할 수 없습니다.");
  // Field 0 is an integer and may be sorted by, so this refusal concerns the number of keys alone.
  std::vector<cSortField> many(21, cSortField{0, 1});
  EXPECT_EQ(tableSortRecords(&table, many.data(), 21), 0);
  EXPECT_EQ(head(), "Too many sort fields.");
  EXPECT_EQ(bytes("t.yb"), before);
}

}  // namespace
}  // namespace storage_test
