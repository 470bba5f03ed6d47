/*
 * Runs packing, emptying and record insertion on small table files and checks the result from two
 * sides: the bytes, header counters and folder contents on disk, and the table object that stays
 * open across the rewrite. The fixture builds a file whose records carry known N values, so the
 * list of stored Ns shows which records survived and in which order. Failure cases compare the
 * whole file before and after, then repeat the pack to show the table is still usable. One test
 * hooks the disk layer through a plain function pointer, so what it records lives in static
 * storage.
 */
#include "storage/rewrites/table_pack.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files/write_faults.h"
#include "services/progress.h"
#include "storage/records/record_delete.h"
#include "storage/records/table_records.h"
#include "storage/rewrites/table_rewrites.h"
#include "storage/sorting/table_selection.h"
#include "storage/tables/blob_values.h"
#include "storage/tables/record_field_flags.h"
#include "storage/tables/table_format.h"
#include "storage/tables/table_helpers.h"
#include "tests/storage/disk_point_files.h"
#include "tests/storage/keyed_table_fixture.h"

namespace storage_test {
namespace {

// Plain tables with predictable contents: N is ten times the original position, so {0, 20, 40}
// after a rewrite reads as records 0, 2 and 4.
class TablePack : public KeyedTable {
 protected:
  // Records 0 ... count-1 of the plain table, N = 10 * i, the listed ones
  // deleted (and counted so).
  void makePlain(int count, const std::vector<int>& deleted) {
    makeTable();
    for (int i = 0; i < count; ++i) {
      bool gone = std::find(deleted.begin(), deleted.end(), i) != deleted.end();
      appendRecords(1, 10 * i, gone ? RECFLAG_DELETED : 0);
    }
    // The header count is patched while the table is still closed, so the open finds a count that
    // agrees with the delete flags.
    patch("t.yb", TH_OFFSET_DELETED_COUNT, le32(static_cast<int32_t>(deleted.size())));
    ASSERT_EQ(table.open(tablePath().c_str()), 1) << message();
  }
  std::vector<int32_t> storedNs() const {
    std::vector<int32_t> ns;
    // Goes by the record count in the header, so deleted records that still occupy a place are
    // listed too.
    for (long p = 0; p < header32(TH_OFFSET_RECORD_COUNT); ++p) ns.push_back(storedN(p));
    return ns;
  }
  // Names in the test folder that contain '~' or ".TMP". A rewrite must have none behind it,
  // whether it succeeded or gave up.
  std::vector<std::string> leftovers() const {
    std::vector<std::string> odd;
    for (const std::string& name : files())
      if (name.find('~') != std::string::npos || name.find(".TMP") != std::string::npos) odd.push_back(name);
    return odd;
  }
};

TEST_F(TablePack, PackingKeepsTheLiveRecordsInTheirOrderAndCutsTheFile) {
  makePlain(5, {1, 3});
  // Starts at a value no pack can report, so the 2 below must have been written by the call.
  long removed = -1;
  ASSERT_EQ(table.rewrites().pack(&removed), 1) << message();
  EXPECT_EQ(removed, 2);
  EXPECT_EQ(storedNs(), (std::vector<int32_t>{0, 20, 40}));
  EXPECT_EQ(header32(TH_OFFSET_DELETED_COUNT), 0);
  // Exact length: the data start plus three records. Trailing bytes of the two dropped records
  // would show here.
  EXPECT_EQ(bytes("t.yb").size(), static_cast<size_t>(dataStart + 3 * recordSize));
  EXPECT_EQ(lockCounter(), 0);
  EXPECT_TRUE(leftovers().empty());
  // The table reads the packed file.
  EXPECT_EQ(table.entries(), 3);
  std::vector<char> r(static_cast<size_t>(recordSize));
  // Position 2 held record N = 20 before the pack. Reading 40 there shows that the open table
  // follows the new numbering.
  ASSERT_EQ(table.records().recRead(r.data(), 2), 1);
  EXPECT_EQ(intAt(r.data(), 5), 40);
}

// What the disk is told when, during a pack: the table file's length as
// the folder's names are flushed.
struct FolderFlush {
  std::string folder;
  uintmax_t tableLength;
};
// The observer is a bare function pointer without a context argument, so its findings go through
// this static list, which outlives a single test.
std::vector<FolderFlush>& folderFlushes() {
  static std::vector<FolderFlush> seen;
  return seen;
}
std::string& watchedTable() {
  static std::string name;
  return name;
}
void noteFolderFlush(int fd, qoplat::DiskPoint point, int64_t, int64_t) {
  if (point != qoplat::DiskPoint::FolderSynced) return;
  // The error_code form does not throw inside the disk callback. On failure file_size gives the
  // largest uintmax_t, which matches no expected length.
  std::error_code error;
  folderFlushes().push_back({fileNameOf(fd), std::filesystem::file_size(watchedTable(), error)});
}

// A power cut right after the pack returned must not bring the unpacked
// table back: the folder is flushed once the packed file holds the name.
TEST_F(TablePack, TheFolderIsFlushedAfterThePackedFileTookTheName) {
  makePlain(5, {1, 3});
  // The name must be set before the observer is installed, because the callback measures this path
  // at each folder flush.
  watchedTable() = tablePath();
  folderFlushes().clear();
  qoplat::observeDiskPoints(&noteFolderFlush);
  int packed = table.rewrites().pack();
  // Removed before the first ASSERT, which would leave the test at once and keep the callback
  // installed for later tests.
  qoplat::observeDiskPoints(nullptr);
  ASSERT_EQ(packed, 1) << message();
  uintmax_t packedLength = static_cast<uintmax_t>(dataStart + 3 * recordSize);
  std::string folder = std::filesystem::path(tablePath()).parent_path().filename().string();
  bool flushedAfter = false;
  // One flush must meet both conditions. A flush noted while the name still led to the five-record
  // file has the longer length and does not count.
  for (const FolderFlush& f : folderFlushes()) flushedAfter = flushedAfter || (f.folder == folder && f.tableLength == packedLength);
  EXPECT_TRUE(flushedAfter);
}

// With no deleted records the pack still succeeds and reports 0, and the file stays identical byte
// for byte.
TEST_F(TablePack, NothingDeletedWritesNothing) {
  makePlain(3, {});
  std::vector<unsigned char> before = bytes("t.yb");
  long removed = -1;
  ASSERT_EQ(table.rewrites().pack(&removed), 1) << message();
  EXPECT_EQ(removed, 0);
  EXPECT_EQ(bytes("t.yb"), before);
}

TEST_F(TablePack, PackingEveryRecordAwayDropsTheBlobStore) {
  makePlain(2, {0, 1});
  ASSERT_NE(table.blobs().blobNew(1, "memo", 4), 0) << message();
  // Makes sure the blob file really exists first; otherwise its absence after the pack would prove
  // nothing.
  ASSERT_TRUE(exists("t.ED"));
  ASSERT_EQ(table.rewrites().pack(), 1) << message();
  EXPECT_EQ(header32(TH_OFFSET_RECORD_COUNT), 0);
  EXPECT_FALSE(exists("t.ED"));
}

// Deleting leaves the record numbers alone, so 1 and 2 mean b and c. The pack then moves d from 3
// to 1, and the key index must give the new number for d and nothing (-1) for b.
TEST_F(TablePack, KeyAndFieldIndexesAreRebuiltAfterPacking) {
  makeKeyed({rec("a", 1), rec("b", 2), rec("c", 3), rec("d", 4)});
  ASSERT_EQ(table.records().recDelete(1), 1) << message();
  ASSERT_EQ(table.records().recDelete(2), 1) << message();
  ASSERT_EQ(table.rewrites().pack(), 1) << message();
  EXPECT_EQ(keyEntry("a"), 0);
  EXPECT_EQ(keyEntry("d"), 1);
  EXPECT_EQ(keyEntry("b"), -1);
  expectIndexesMatchTheTable(0);
}

TEST_F(TablePack, AFailedWriteLeavesTheTableAsItWas) {
  makePlain(4, {2});
  std::vector<unsigned char> before = bytes("t.yb");
  // The fault is armed after the table is built and open, so it strikes the pack and not the
  // preparation.
  qoplat::armWriteFault(1, qoplat::WriteFault::DiskFull);
  EXPECT_EQ(table.rewrites().pack(), 0);
  // Disarmed as soon as the pack has failed, so that the second pack further down can write.
  qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
  std::vector<unsigned char> after = bytes("t.yb");
  EXPECT_EQ(after, before);
  EXPECT_TRUE(leftovers().empty());
  // Reopening checks the file itself and not just the state held in memory: all four records are
  // there, the deleted one included.
  table.close();
  ASSERT_EQ(table.open(tablePath().c_str()), 1) << message();
  EXPECT_EQ(table.entries(), 4);
  ASSERT_EQ(table.rewrites().pack(), 1) << message();
  EXPECT_EQ(storedNs(), (std::vector<int32_t>{0, 10, 30}));
}

TEST_F(TablePack, AStopAskedForLeavesTheTableAsItWas) {
  makePlain(4, {2});
  std::vector<unsigned char> before = bytes("t.yb");
  cProgressRecorder recorder;
  progressAskCancel();  // the user clicks the bar while the first block is written
  EXPECT_EQ(table.rewrites().pack(), 0);
  EXPECT_EQ(message(), "실행이 취소되었습니다 !!\n서류명 : " + tablePath());
  // The progress display must be ended exactly once, also when the work is broken off.
  EXPECT_EQ(recorder.ended, 1);
  EXPECT_EQ(bytes("t.yb"), before);
  EXPECT_TRUE(leftovers().empty());
  EXPECT_EQ(table.entries(), 4);
  // The request to stop is used up by the first pack; a second one runs through and drops N = 20.
  ASSERT_EQ(table.rewrites().pack(), 1) << message();
  EXPECT_EQ(storedNs(), (std::vector<int32_t>{0, 10, 30}));
}

TEST_F(TablePack, AnotherUserOrASelectionStopsIt) {
  makePlain(3, {1});
  {
    // Holds the table open as a second user until the block ends. Both pack and empty must refuse
    // during that time.
    auto other = anotherUserOf(tablePath());
    EXPECT_EQ(table.rewrites().pack(), 0);
    EXPECT_EQ(head(), "다른 사용자가 함께 사용하고 있습니다.");
    EXPECT_EQ(table.rewrites().empty(), 0);
  }
  // Still three stored records, the deleted one among them.
  EXPECT_EQ(storedNs().size(), 3u);
}

// Unlike a pack, emptying resets the counts and drops the blob file but does not shorten the table
// file.
TEST_F(TablePack, EmptyingKeepsTheFileLength) {
  makePlain(10, {});
  ASSERT_NE(table.blobs().blobNew(1, "memo", 4), 0) << message();
  size_t length = bytes("t.yb").size();
  ASSERT_EQ(table.rewrites().empty(), 1) << message();
  EXPECT_EQ(header32(TH_OFFSET_RECORD_COUNT), 0);
  EXPECT_EQ(header32(TH_OFFSET_DELETED_COUNT), 0);
  EXPECT_FALSE(exists("t.ED"));
  EXPECT_EQ(bytes("t.yb").size(), length);
  EXPECT_EQ(table.entries(), 0);
}

TEST_F(TablePack, InsertingOpensAGapOfNewRecords) {
  struct Case {
    long before;
    std::vector<int32_t> expected;
  };
  // The new records have N = 0, as has the original record 0. That is why inserting before 0 and
  // before 1 give the same list. Position 3 equals the record count and appends at the end.
  for (const Case& c : {Case{1, {0, 0, 0, 10, 20}}, Case{3, {0, 10, 20, 0, 0}}, Case{0, {0, 0, 0, 10, 20}}}) {
    // The handle is closed before its file is removed, and makePlain then builds a fresh
    // three-record table for the next case.
    table.close();
    std::filesystem::remove(tablePath());
    makePlain(3, {});
    ASSERT_EQ(dbInsertFileRecords(&table, c.before, 2), 1) << message();
    EXPECT_EQ(storedNs(), c.expected) << c.before;
    EXPECT_EQ(table.entries(), 5);
    EXPECT_EQ(lockCounter(), 0);
  }
  // The last case left five records, so 6 lies one past the highest position that can be inserted
  // at.
  EXPECT_EQ(dbInsertFileRecords(&table, 6, 1), 0);
  EXPECT_EQ(head(), "레코드 범위를 벗어났습니다.");
}

TEST_F(TablePack, InsertingIntoAKeyedTableIsRefused) {
  makeKeyed({rec("a", 1)});
  EXPECT_EQ(dbInsertFileRecords(&table, 0, 1), 0);
  EXPECT_EQ(head(), "기본항목, 참조항목, 인덱스항목이 있는 서류는 자료 끼워넣기를 할 수 없습니다.");
  EXPECT_EQ(dbIsAvailable(&table, DBAVAIL_INSERT), 0);
  EXPECT_EQ(dbIsAvailable(&table, 2), 1);  // only inserting is checked
}

// Whether records may go between others: a plain table yes, not while a
// selection is active, and never through a handle that is no table.
TEST_F(TablePack, InsertingIsAvailableOnlyOnAPlainUnselectedTable) {
  makePlain(3, {});
  EXPECT_EQ(dbIsAvailable(&table, DBAVAIL_INSERT), 1);
  long count = 0;
  // Both ends of the range count: 0 to 1 selects two records, as the entry count below shows.
  ASSERT_EQ(table.selection().recSelectRange(0, 1, &count), 1) << message();
  // Clears what came before, so the message checked next must come from the refusal.
  qoErrorClear();
  EXPECT_EQ(dbIsAvailable(&table, DBAVAIL_INSERT), 0);
  EXPECT_EQ(head(), "모으기를 한 상태입니다.");
  EXPECT_EQ(dbInsertFileRecords(&table, 0, 1), 0);
  EXPECT_EQ(table.entries(), 2);
  ASSERT_EQ(table.order().unselectAll(), 1);
  EXPECT_EQ(dbIsAvailable(&table, DBAVAIL_INSERT), 1);
  EXPECT_EQ(dbIsAvailable(nullptr, 5), 0);
}

}  // namespace
}  // namespace storage_test
