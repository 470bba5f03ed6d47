// Write-back of a block of records of a real table file: only the records
// whose bytes the run changed are written, and the deleted and locked
// marks that another user set in the file meanwhile are kept.
#include <gtest/gtest.h>

#include <cstring>

#include "language/executor/run_block.h"
#include "language/executor/stored_run_table.h"
#include "tests/storage/open_table_fixture.h"

namespace {

class BlockOfTable : public storage_test::OpenTable {
 protected:
  cTable table;
  cStoredRunTable run{table};
  cRunBlock block;
  // A table of count records whose N is 1, 2, ..., all read into the block.
  void readAll(int count) {
    makeTable();
    appendRecords(count, 1);
    ASSERT_TRUE(table.open(tablePath().c_str())) << message();
    ASSERT_TRUE(block.alloc(table.recSize(), true));
    ASSERT_EQ(block.read(&run, 0, count), 1) << message();
  }
};

TEST_F(BlockOfTable, OnlyChangedRecordsAreWrittenAndOtherUsersMarksStay) {
  readAll(5);

  int32_t changed = 77;
  std::memcpy(block.record(2) + 5, &changed, 4);
  block.record(2)[0] |= 0x20;  // as the interpreter marks a written record
  block.record(4)[0] |= 0x20;  // marked, yet its bytes are as read
  // Another user locks record 2 and deletes record 3 in the file meanwhile.
  size_t at2 = static_cast<size_t>(dataStart) + 2 * static_cast<size_t>(recordSize);
  size_t at3 = at2 + static_cast<size_t>(recordSize);
  patch("t.yb", at2, {0x02});
  patch("t.yb", at3, {0x01});
  int32_t otherN = 99;
  std::vector<unsigned char> other(4);
  std::memcpy(other.data(), &otherN, 4);
  patch("t.yb", at3 + 5, other);  // and changes record 3, which this run left alone

  bool wrote = false;
  ASSERT_EQ(block.writeChanged(&run, 0, 5, wrote), 1) << message();
  EXPECT_TRUE(wrote);
  EXPECT_EQ(storedN(2), 77);
  EXPECT_EQ(storedFlags(2), 0x02);  // the other user's lock stays
  EXPECT_EQ(storedFlags(3), 0x01);
  EXPECT_EQ(storedN(3), 99);  // not written over with what this run read
  EXPECT_EQ(storedFlags(4), 0);
}

TEST_F(BlockOfTable, ABlockWithoutChangesWritesNothing) {
  readAll(3);
  patch("t.yb", static_cast<size_t>(dataStart) + 5, {9, 0, 0, 0});  // another user's change
  bool wrote = false;
  ASSERT_EQ(block.writeChanged(&run, 0, 3, wrote), 1);
  EXPECT_FALSE(wrote);
  EXPECT_EQ(storedN(0), 9);
}

}  // namespace
