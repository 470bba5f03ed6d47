/*
 * Exercises appending to a keyed table and compares the return value, counters and result flags
 * with the stored bytes, the record count in the header and the key and field indexes. The tests
 * hand their records to recAppend as one buffer through a shared helper. Physical numbers start at
 * 0, so the first accepted record gets the number of records the table began with. Some tests
 * bring in a full disk, a second user or a parent table to see what a refused append leaves
 * behind.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/files/write_faults.h"
#include "platform/testkit/manual_clock.h"
#include "storage/indexes/primary_key.h"
#include "storage/records/paste_counters.h"
#include "storage/records/table_batch.h"
#include "storage/records/table_records.h"
#include "tests/storage/keyed_table_fixture.h"

namespace storage_test {
namespace {

class RecordAppend : public KeyedTable {
 protected:
  // Lays the records end to end, recordSize bytes each, because recAppend takes one buffer that it
  // can write to. The buffer is then cut up again into the caller's vectors, so a test can look at
  // the flags the call left in each place.
  int append(std::vector<std::vector<char>>& records, int runTrigger = 0) {
    batch.clear();
    for (auto& r : records) batch.insert(batch.end(), r.begin(), r.end());
    int ok =
        table.records().recAppend(batch.data(), static_cast<uint16_t>(records.size()), runTrigger, &counters, &flags);
    for (size_t i = 0; i < records.size(); ++i)
      records[i].assign(batch.begin() + static_cast<long>(i) * recordSize,
                        batch.begin() + static_cast<long>(i + 1) * recordSize);
    return ok;
  }
  std::vector<char> batch;
  cPasteFromFile counters;
  uint32_t flags = 0;
};

// Keys compare without regard to case, so X repeats x, and the empty key is refused as well: two
// of the four go in. With a and b at 0 and 1, x becomes record 2 and y, fourth in the batch,
// becomes record 3 without a gap.
TEST_F(RecordAppend, RepeatedOrEmptyKeyInABatchIsRefusedAndTheRestCloseUp) {
  makeKeyed({rec("a", 1), rec("b", 2)});
  std::vector<std::vector<char>> records = {rec("x", 10), rec("X", 11), rec("", 13), rec("y", 12)};
  ASSERT_EQ(append(records), 1) << message();
  EXPECT_EQ(counters.appended, 2);
  EXPECT_EQ(counters.refusedKey, 2u);
  EXPECT_EQ(flags, RECRESULT_KEY | RECRESULT_APPENDED);
  EXPECT_EQ(header32(4), 4);
  EXPECT_EQ(intAt(stored(2).data(), 13), 10);
  EXPECT_EQ(intAt(stored(3).data(), 13), 12);
  EXPECT_EQ(keyEntry("y"), 3);
  EXPECT_EQ(fieldEntries(12), std::vector<int>{3});
  EXPECT_TRUE(fieldEntries(11).empty());
  EXPECT_TRUE(fieldEntries(13).empty());
  // Two entries from the start and two from the batch; a refused record must not leave one behind.
  EXPECT_EQ(entryCount(INDEX_FIELD, 1), 4);
  for (auto& r : records) EXPECT_EQ(r[0] & RECFLAG_MARK, 0);
  EXPECT_EQ(table.entries(), 4);
}

// When no record of the call is accepted, recAppend returns 0 and sets a message. The mixed batch
// in the test before returns 1 and reports its refusals through the counters and flags.
TEST_F(RecordAppend, OneRecordWithARepeatedKeyWritesNothing) {
  makeKeyed({rec("a", 1)});
  std::vector<unsigned char> before = bytes("t.yb");
  std::vector<std::vector<char>> records = {rec("A", 5)};
  EXPECT_EQ(append(records), 0);
  EXPECT_EQ(head(), "기본항목은 중복될 수 없습니다.");
  EXPECT_EQ(bytes("t.yb"), before);
  EXPECT_EQ(counters.appended, 0);
  EXPECT_TRUE(fieldEntries(5).empty());
  EXPECT_EQ(entryCount(INDEX_PRIMARY, 0), 1);
}

// q counts as appended and takes physical number 3, so r follows at 4. Its key stays out of the
// key index, while its N value 21 is entered in the field index like that of a live record.
TEST_F(RecordAppend, DeletedRecordGetsFieldEntriesOnly) {
  makeKeyed({rec("a", 1), rec("b", 2)});
  std::vector<std::vector<char>> records = {rec("p", 20), rec("q", 21, "", "", RECFLAG_DELETED), rec("r", 22)};
  ASSERT_EQ(append(records), 1) << message();
  EXPECT_EQ(counters.appended, 3);
  EXPECT_EQ(keyEntry("p"), 2);
  EXPECT_EQ(keyEntry("q"), -1);
  EXPECT_EQ(keyEntry("r"), 4);
  EXPECT_EQ(fieldEntries(21), std::vector<int>{3});
  EXPECT_EQ(header32(32), 1);
  EXPECT_EQ(stored(3)[0], RECFLAG_DELETED);
}

// The trigger puts 99 into N of both stored records, so their field entries must move from 10 and
// 11 to 99. Three entries in all are record 0 and the two new ones; more would mean that an old
// value kept its entry.
TEST_F(RecordAppend, AfterSaveTriggerRunsOnEveryRecordAndTheIndexesFollow) {
  makeKeyed({rec("a", 1)});
  setTrigger(TRIGGER_AFTER_SAVE, 'N');
  std::vector<std::vector<char>> records = {rec("x", 10), rec("y", 11)};
  ASSERT_EQ(append(records, 1), 1) << message();
  EXPECT_EQ(flags, RECRESULT_KEY | RECRESULT_APPENDED | RECRESULT_TRIGGER);
  EXPECT_EQ(intAt(stored(1).data(), 13), 99);
  EXPECT_EQ(intAt(stored(2).data(), 13), 99);
  EXPECT_EQ(fieldEntries(99), (std::vector<int>{1, 2}));
  EXPECT_TRUE(fieldEntries(10).empty());
  EXPECT_EQ(entryCount(INDEX_FIELD, 1), 3);
  // Without the run-trigger argument nothing runs.
  records = {rec("z", 12)};
  ASSERT_EQ(append(records, 0), 1) << message();
  EXPECT_EQ(intAt(stored(3).data(), 13), 12);
}

TEST_F(RecordAppend, FailedWriteLeavesTheIndexesAsTheyWere) {
  makeKeyed({rec("a", 1)});
  std::vector<std::vector<char>> records = {rec("x", 10), rec("y", 11)};
  // The index entries go into nodes the files have; the records need room.
  qoplat::armWriteFault(1, qoplat::WriteFault::DiskFull);
  // The fault is armed around this one call and taken off before the checks, so that the append is
  // what meets it.
  int ok = append(records);
  qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
  EXPECT_EQ(ok, 0);
  // Searching backwards from position 0 tests for a prefix: the message may go on after this
  // sentence.
  EXPECT_EQ(message().rfind("디스크 공간이 부족합니다.", 0), 0u) << message();
  EXPECT_EQ(header32(4), 1);
  EXPECT_EQ(counters.appended, 0);
  EXPECT_EQ(keyEntry("x"), -1);
  EXPECT_TRUE(fieldEntries(10).empty());
  EXPECT_EQ(entryCount(INDEX_PRIMARY, 0), 1);
  EXPECT_EQ(entryCount(INDEX_FIELD, 1), 1);
  EXPECT_EQ(table.entries(), 1);
}

// The counter lock keeps apart what other users change too: the flags of
// records in the file and the deleted count. Appended records and the
// record count are the append lock's alone.
TEST_F(RecordAppend, OnlyAnAppendOfDeletedRecordsWaitsForAnotherUsersCounterLock) {
  makeKeyed({rec("a", 1)});
  auto holder = holdCounterLock();
  qoplat::testkit::ManualClock clock;
  std::vector<std::vector<char>> records = {rec("x", 10), rec("y", 11)};
  ASSERT_EQ(append(records), 1) << message();
  EXPECT_EQ(header32(4), 3);
  EXPECT_EQ(keyEntry("y"), 2);

  // One deleted record makes the whole batch need the counter lock. When the wait runs out, p is
  // kept out along with q, and the file, the key index and the count in memory stay at three
  // records.
  records = {rec("p", 20), rec("q", 21, "", "", RECFLAG_DELETED)};
  EXPECT_EQ(append(records), 0);
  EXPECT_EQ(head(), "대기시간을 초과하였습니다.");
  EXPECT_EQ(header32(4), 3);
  EXPECT_EQ(keyEntry("p"), -1);
  EXPECT_EQ(entryCount(INDEX_PRIMARY, 0), 3);
  EXPECT_EQ(table.entries(), 3);
}

// Another user appends without a pause: each of its batches holds the
// append lock for a while and takes it again the moment it gives it back.
// An append of this user gets its turn within its wait all the same.
TEST_F(RecordAppend, AnAppendGetsItsTurnBesideAUserWhoAppendsWithoutPause) {
  makeKeyed({rec("a", 1)});
  int started[2];
  ASSERT_EQ(pipe(started), 0);
  std::string file = tablePath();
  // The other user has to be a separate process with its own open table. It leaves through _exit,
  // which skips the test framework's cleanup inherited from the parent; the exit codes tell the
  // failing step.
  pid_t other = fork();
  if (other == 0) {
    cTable theirs;
    if (!theirs.open(file.c_str())) _exit(1);
    // Forty batches of at least 150 ms each keep the other user busy for some six seconds unless
    // it is killed first.
    for (int i = 0; i < 40; ++i) {
      cTableBatch batch(&theirs);
      std::vector<char> r = rec(("o" + std::to_string(i)).c_str(), 100 + i);
      if (!theirs.records().recAppend(r.data(), 1, 0, nullptr, nullptr)) _exit(2);
      // Sent after the first append but before its commit, so this user's append starts while the
      // other batch is still open.
      if (i == 0 && write(started[1], "1", 1) != 1) _exit(3);
      usleep(150 * 1000);
      if (batch.commit() != 1) _exit(4);
    }
    _exit(0);
  }
  char go = 0;
  ASSERT_EQ(read(started[0], &go, 1), 1);
  close(started[0]);
  close(started[1]);
  std::vector<std::vector<char>> mine = {rec("m", 7)};
  int appended = append(mine);
  // Kept now, so that the report shows the message as the append left it.
  std::string why = message();
  kill(other, SIGKILL);
  waitpid(other, nullptr, 0);
  EXPECT_EQ(appended, 1) << why;
  // Takes in the records the other user appended. Their number varies from run to run, so m is
  // looked up by key and not by a fixed physical number.
  table.records().refreshEntries();
  long found = -1;
  EXPECT_EQ(table.key().keyFind(rec("m", 0).data(), &found), 1) << message();
}

TEST_F(RecordAppend, LinksWithoutParentAreRefusedInABatch) {
  makeKeyed({rec("a", 1)});
  // The parent's primary-key index the batch looks links up in.
  FIHEADER h;
  h.kind = INDEX_PRIMARY;
  h.keyFields = 1;
  h.keyLength = 8;
  h.fieldTypes[0] = TYPE_STR;
  h.fieldWidths[0] = 8;
  cIndexEntries none;
  none.keyLength = 8;
  ASSERT_EQ(fiBuildFromEntries(fiFileName(path("p.yb").c_str(), 0, INDEX_PRIMARY), h, none), 1) << message();
  StandInRelations::install(path("p.yb"));
  // The link zz is refused, and z closes up to record 2. An empty link is no missing parent: z is
  // accepted and entered with the relations under an empty key.
  std::vector<std::vector<char>> records = {rec("x", 10, "", "p1"), rec("y", 11, "", "zz"), rec("z", 12)};
  ASSERT_EQ(append(records), 1) << message();
  EXPECT_EQ(counters.appended, 2);
  EXPECT_EQ(counters.refusedLink, 1u);
  EXPECT_EQ(keyEntry("z"), 2);
  EXPECT_EQ(StandInRelations::entries(), (std::vector<StandInRelations::Entry>{{"p1", 1}, {"", 2}}));

  records = {rec("w", 13, "", "zz")};
  EXPECT_EQ(append(records), 0);
  EXPECT_EQ(head(), "레코드를 수정하거나 추가할 수 없습니다.");
  EXPECT_EQ(header32(4), 3);
}

// An empty batch is a success, unlike one whose records were all refused. The counter is set to 5
// beforehand to show that the call clears old counts even when it has nothing to do.
TEST_F(RecordAppend, NothingToAppendSucceeds) {
  makeKeyed({});
  counters.refusedKey = 5;
  std::vector<std::vector<char>> records;
  EXPECT_EQ(append(records), 1);
  EXPECT_EQ(counters.refusedKey, 0u);
  EXPECT_EQ(flags, 0u);
}

}  // namespace
}  // namespace storage_test
