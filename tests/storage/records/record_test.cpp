#include "storage/records/record.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <new>
#include <string>

#include "core/value_arrays.h"
#include "platform/files/file_api.h"
#include "platform/files/write_faults.h"
#include "storage/records/table_records.h"
#include "storage/tables/table_format.h"
#include "tests/storage/open_table_fixture.h"

namespace {

using storage_test::Child;
using storage_test::OpenTable;

class Records : public OpenTable {
 protected:
  void openWith(int count) {
    makeTable();
    appendRecords(count);
    ASSERT_TRUE(table.open(tablePath().c_str())) << message();
  }
  static int32_t n(const char* record) {
    int32_t v;
    std::memcpy(&v, record + 5, 4);
    return v;
  }
  cTable table;
};

TEST_F(Records, ReadingPastTheEndFillsZerosAndCountsTheAskedNumber) {
  openWith(100);
  cRecord buffer(10 * recordSize);
  std::memset(buffer, 0x55, 10 * recordSize);
  EXPECT_EQ(table.records().recRead(buffer, 95, 10), 10);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(n(table.recPtr(buffer, i)), 95 + i);
  for (int i = 5 * recordSize; i < 10 * recordSize; ++i) ASSERT_EQ(buffer[i], 0) << i;
  std::memset(buffer, 0x55, 10 * recordSize);
  EXPECT_EQ(table.records().recRead(buffer, 100, 10), 0);
  EXPECT_EQ(head(), "레코드 범위를 벗어났습니다.");
  for (int i = 0; i < 10 * recordSize; ++i) ASSERT_EQ(buffer[i], 0) << i;
}

TEST_F(Records, ALogicalIndexReadsRunsInLogicalOrderWithTheirNumbers) {
  openWith(10);
  cArrayInt order;
  for (int32_t p : {7, 8, 9, 2, 3}) order.append(p);
  ASSERT_TRUE(table.order().siPushLevel(order));
  cRecord buffer(5 * recordSize);
  ASSERT_EQ(table.records().recReadWithPno(buffer, 0, 5), 5);
  const int32_t expected[] = {7, 8, 9, 2, 3};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(n(table.recPtr(buffer, i)), expected[i]);
    EXPECT_EQ(recGetPno(table.recPtr(buffer, i)), expected[i]);
  }
  EXPECT_EQ(dbGetPhysicalRecNo(&table, 3), 2);
  EXPECT_EQ(dbGetLogicalRecNo(&table, 9), 2);
  EXPECT_EQ(dbGetLogicalRecNo(&table, 5), -1);
}

TEST_F(Records, WritingInLogicalOrderPutsEachRecordAtItsPhysicalPlace) {
  // Runs of following physical numbers (7 8 9, then 2 3) with a deleted
  // record among them that keeps its stored mark.
  openWith(10);
  cRecord deleted(recordSize);
  ASSERT_TRUE(table.records().recRead(deleted, 8));
  deleted.flagAdd(RECFLAG_DELETED);
  ASSERT_TRUE(recWriteLogical(&table, deleted, 8, 1, RECFLAG_DELETED));
  cArrayInt order;
  for (int32_t p : {7, 8, 9, 2, 3}) order.append(p);
  ASSERT_TRUE(table.order().siPushLevel(order));
  cRecord buffer(5 * recordSize);
  ASSERT_EQ(table.records().recRead(buffer, 0, 5), 5);
  for (int i = 0; i < 5; ++i) {
    int32_t v = 100 + i;
    std::memcpy(table.recPtr(buffer, i) + 5, &v, 4);
    recflagSet(table.recPtr(buffer, i), 0);
  }
  ASSERT_TRUE(recWriteLogical(&table, buffer, 0, 5));
  table.order().siDestroy();
  ASSERT_TRUE(table.order().siCreate());
  cRecord all(10 * recordSize);
  ASSERT_EQ(table.records().recRead(all, 0, 10), 10);
  const int32_t expected[] = {0, 1, 103, 104, 4, 5, 6, 100, 101, 102};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(n(table.recPtr(all, i)), expected[i]) << i;
  EXPECT_TRUE(recflagHas(table.recPtr(all, 8), RECFLAG_DELETED));
  EXPECT_FALSE(recflagHas(table.recPtr(all, 7), RECFLAG_DELETED));
}

TEST_F(Records, BufferOnlyFlagsAreNeverDelivered) {
  makeTable();
  appendRecords(1, 0, 0x31);
  ASSERT_TRUE(table.open(tablePath().c_str()));
  cRecord r(recordSize);
  ASSERT_TRUE(table.records().recRead(r, 0));
  EXPECT_EQ(r.flags(), 0x01);
  EXPECT_TRUE(table.records().recIsDeleted(0));
  r.flagAdd(RECFLAG_MARK | RECFLAG_CHANGED);
  ASSERT_TRUE(recWriteLogical(&table, r, 0, 1, RECFLAG_DELETED));
  EXPECT_EQ(r.flags(), 0x01);
  EXPECT_EQ(storedFlags(0), 0x01);
}

TEST_F(Records, LocksRefuseASecondTakerAndTheCountStaysAtZero) {
  openWith(3);
  ASSERT_TRUE(table.records().recLock(1));
  EXPECT_EQ(storedFlags(1), RECFLAG_LOCKED);
  EXPECT_EQ(header32(52), 1);
  EXPECT_TRUE(table.records().recIsLocked(1));
  EXPECT_FALSE(table.records().recLock(1));
  EXPECT_EQ(head(), "현재 자료를 다른 사람이 쓰고 있습니다.");
  ASSERT_TRUE(table.records().recUnlock(1));
  EXPECT_FALSE(table.records().recUnlock(1));
  EXPECT_EQ(head(), "Current record unlocked.");
  EXPECT_EQ(header32(52), 0);
  // A count that is already 0 stays there.
  patch("t.yb", static_cast<size_t>(dataStart) + 2 * recordSize, {RECFLAG_LOCKED});
  ASSERT_TRUE(table.records().recUnlock(2));
  EXPECT_EQ(header32(52), 0);
}

// Another user, in a process of their own, who each time they are asked
// tries to take the lock byte at a given place of a file (giving it
// straight back when they get it) and answers whether they got it.
class LockByteProber {
 public:
  explicit LockByteProber(const std::string& file) {
    int ask[2], answer[2];
    if (pipe(ask) != 0 || pipe(answer) != 0) return;
    pid = fork();
    if (pid == 0) {
      close(ask[1]);
      close(answer[0]);
      HFILE handle = qoplat::openOutsideShares(file.c_str(), true);
      int64_t at = 0;
      while (read(ask[0], &at, sizeof at) == sizeof at) {
        DWORD low = static_cast<DWORD>(at), high = static_cast<DWORD>(at >> 32);
        char got = handle && LockFile(handle, low, high, 1, 0) ? 1 : 0;
        if (got) UnlockFile(handle, low, high, 1, 0);
        if (write(answer[1], &got, 1) != 1) _exit(1);
      }
      _exit(0);
    }
    close(ask[0]);
    close(answer[1]);
    toProber = ask[1];
    fromProber = answer[0];
  }
  ~LockByteProber() {
    close(toProber);
    close(fromProber);
    int status = 0;
    if (pid > 0) waitpid(pid, &status, 0);
  }
  bool takes(int64_t at) const {
    char got = 0;
    return write(toProber, &at, sizeof at) == sizeof at && read(fromProber, &got, 1) == 1 && got == 1;
  }

 private:
  pid_t pid = -1;
  int toProber = -1;
  int fromProber = -1;
};

// The other user, asked at every write and every lock given back for the
// byte at proberAt.
const LockByteProber* lockProber = nullptr;
int64_t proberAt = 0;
int proberAsked = 0;
int proberTook = 0;

void askLockProber() {
  ++proberAsked;
  if (lockProber->takes(proberAt)) ++proberTook;
}
void askLockProberAtWrite(int) { askLockProber(); }
void askLockProberAtUnlock(int64_t, int64_t) { askLockProber(); }

// While a user changes a record they locked, no other user can take it: not
// before any write of the change, nor in any moment the writer gives a
// range back.
TEST_F(Records, ALockedRecordStaysHeldWhileItsHolderChangesIt) {
  makeTable();
  appendRecords(3);
  LockByteProber other(tablePath());
  ASSERT_TRUE(table.open(tablePath().c_str())) << message();
  struct Change {
    const char* name;
    long record;
    std::function<int(cTable&, cRecord&)> apply;
  };
  const Change changes[] = {
      {"update", 1, [](cTable& t, cRecord& r) { return t.records().recUpdate(r, 1, nullptr); }},
      {"delete", 2, [](cTable& t, cRecord&) { return t.records().recDelete(2); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    int64_t at = dataStart + static_cast<int64_t>(change.record) * recordSize;
    ASSERT_TRUE(table.records().recLock(change.record));
    ASSERT_FALSE(other.takes(at));
    cRecord r(recordSize);
    ASSERT_TRUE(table.records().recRead(r, change.record));
    int32_t changed = 77;
    std::memcpy(r + 5, &changed, 4);
    lockProber = &other;
    proberAt = at;
    proberAsked = proberTook = 0;
    qoplat::observeWrites(askLockProberAtWrite);
    qoplat::observeUnlocks(askLockProberAtUnlock);
    int done = change.apply(table, r);
    qoplat::observeUnlocks(nullptr);
    qoplat::observeWrites(nullptr);
    lockProber = nullptr;
    EXPECT_TRUE(done) << message();
    EXPECT_GT(proberAsked, 0);
    EXPECT_EQ(proberTook, 0);
    EXPECT_TRUE(storedFlags(change.record) & RECFLAG_LOCKED);
    ASSERT_TRUE(table.records().recUnlock(change.record));
    EXPECT_TRUE(other.takes(at));
  }
  EXPECT_EQ(storedN(1), 77);
  EXPECT_EQ(storedFlags(2), RECFLAG_DELETED);
}

// A user who holds two records gives one back: that record and the
// counter lock are another user's to take at once, the other record stays
// the first user's, with its mark and its place in the count.
TEST_F(Records, UnlockingOneOfTwoRecordsLeavesTheOtherHeld) {
  openWith(3);
  LockByteProber other(tablePath());
  const int64_t first = dataStart, last = dataStart + 2 * static_cast<int64_t>(recordSize);
  ASSERT_TRUE(table.records().recLock(0));
  ASSERT_TRUE(table.records().recLock(2));
  EXPECT_EQ(header32(52), 2);
  ASSERT_TRUE(table.records().recUnlock(2));
  EXPECT_TRUE(other.takes(last));
  EXPECT_TRUE(other.takes(TH_OFFSET_LOCK_COUNTER));
  EXPECT_FALSE(other.takes(first));
  EXPECT_EQ(storedFlags(2), 0);
  EXPECT_EQ(storedFlags(0), RECFLAG_LOCKED);
  EXPECT_EQ(header32(52), 1);
  EXPECT_TRUE(table.records().recIsLocked(0));
  ASSERT_TRUE(table.records().recUnlock(0));
  EXPECT_TRUE(other.takes(first));
  EXPECT_EQ(storedFlags(0), 0);
  EXPECT_EQ(header32(52), 0);
}

TEST_F(Records, ANewRecordIsLockedWithoutTouchingTheFile) {
  openWith(3);
  std::vector<unsigned char> before = bytes("t.yb");
  EXPECT_TRUE(table.records().recLock(3));
  EXPECT_TRUE(table.records().recUnlock(3));
  EXPECT_EQ(bytes("t.yb"), before);
  // Only the next record is a new one: numbers past it, or below 0, name no record.
  for (long beyond : {4L, 5L, 1000L, -1L}) {
    SCOPED_TRACE(beyond);
    EXPECT_FALSE(table.records().recLock(beyond));
    EXPECT_EQ(head(), "레코드 범위를 벗어났습니다.");
    EXPECT_FALSE(table.records().recUnlock(beyond));
  }
  EXPECT_EQ(bytes("t.yb"), before);
}

TEST_F(Records, AWholeFileLockRefusesRecordLocks) {
  openWith(3);
  ASSERT_TRUE(table.lockAll());
  EXPECT_FALSE(table.records().recLock(0));
  EXPECT_EQ(head(), "서류가 잠겨 있습니다.");
}

TEST_F(Records, WritingBackKeepsTheMarksAnotherUserSet) {
  openWith(3);
  cRecord r(recordSize);
  ASSERT_TRUE(table.records().recRead(r, 0));
  // Meanwhile another user locks the record and marks it deleted.
  patch("t.yb", static_cast<size_t>(dataStart), {RECFLAG_LOCKED | RECFLAG_DELETED});
  int32_t changed = 42;
  std::memcpy(r + 5, &changed, 4);
  ASSERT_TRUE(recWriteLogical(&table, r, 0, 1));
  EXPECT_EQ(storedFlags(0), RECFLAG_LOCKED | RECFLAG_DELETED);
  EXPECT_EQ(storedN(0), 42);
  // Deleting says so: the deleted bit is the writer's own.
  r.flagSet(0);
  ASSERT_TRUE(recWriteLogical(&table, r, 0, 1, RECFLAG_DELETED));
  EXPECT_EQ(storedFlags(0), RECFLAG_LOCKED);
}

TEST_F(Records, NewRecordsStartEmptyWhereKeysAndDatesNeedIt) {
  cFldList list;
  addField(list, "PLAIN", TYPE_INT);
  addField(list, "KEY", TYPE_INT, 0, FLD_PRIMARY);
  addField(list, "DAY", TYPE_DATE);
  addField(list, "LINKED", TYPE_DOUBLE, 10, FLD_LINK);
  addField(list, "BIG", TYPE_BIGINT, 0, FLD_PRIMARY);
  makeTableOf(list);
  ASSERT_TRUE(table.open(tablePath().c_str(), 0x00FF)) << message();
  cRecord r(table.recSize());
  std::memset(r, 0x77, table.recSize());
  table.records().recNewDef(r);
  int32_t i32v;
  std::memcpy(&i32v, r + 5, 4);
  EXPECT_EQ(i32v, 0);
  std::memcpy(&i32v, r + 9, 4);
  EXPECT_EQ(i32v, QO_EMPTY_INT);
  std::memcpy(&i32v, r + 13, 4);
  EXPECT_EQ(i32v, QO_EMPTY_DATE);
  double d;
  std::memcpy(&d, r + 17, 8);
  EXPECT_TRUE(std::isinf(d) && d < 0);
  int64_t big;
  std::memcpy(&big, r + 25, 8);
  EXPECT_EQ(big, QO_EMPTY_BIGINT);
  EXPECT_EQ(r.flags(), 0);
  EXPECT_TRUE(table.records().recNew(r));
}

TEST_F(Records, RecordsOthersAppendedAreTakenInOnRefresh) {
  openWith(4);
  appendRecords(3, 100);
  // The count is kept in memory: another user's records are taken in when
  // the table is refreshed, not at every look at the count.
  EXPECT_EQ(table.entriesFile(), 4);
  EXPECT_EQ(table.entries(), 4);
  EXPECT_EQ(table.records().refreshEntries(), 3);
  EXPECT_EQ(table.entriesFile(), 7);
  EXPECT_EQ(table.entries(), 7);
  cRecord r(recordSize);
  ASSERT_TRUE(table.records().recRead(r, 6));
  EXPECT_EQ(n(r), 102);
  EXPECT_EQ(table.records().refreshEntries(), 0);
}

TEST_F(Records, NegativeNumbersFailAndEmptyWritesSucceed) {
  openWith(1);
  cRecord r(recordSize);
  EXPECT_FALSE(recWriteLogical(&table, r, -1, 1));
  EXPECT_TRUE(table.records().recWriteP(r, 0, 0));
}

TEST_F(Records, AppendRangesAreLockedAgainstOtherUsers) {
  openWith(2);
  cTable other;
  ASSERT_TRUE(other.open(tablePath().c_str()));
  ASSERT_TRUE(lockRecordRange(&table, 2, 3, 1));
  EXPECT_FALSE(lockRecordRange(&other, 4, 1, 1));
  // The system's own text of the refusal.
  EXPECT_FALSE(message().empty());
  ASSERT_TRUE(lockRecordRange(&table, 2, 3, 0));
  EXPECT_TRUE(lockRecordRange(&other, 4, 1, 1));
}

// A record locked in one process is refused in another; when that process
// is killed, the next open that finds nobody else in the table clears it.
TEST_F(Records, ALockOfAKilledProcessDoesNotBlockTheOthers) {
  makeTable();
  appendRecords(5);
  std::string p = tablePath();
  {
    Child holder([p] {
      static cTable t;
      if (!t.open(p.c_str())) return 1;
      return t.records().recLock(2) ? 0 : 2;
    });
    ASSERT_EQ(holder.result(), 0);
    ASSERT_TRUE(table.open(p.c_str()));
    EXPECT_TRUE(table.records().recIsLocked(2));
    EXPECT_FALSE(table.records().recLock(2));
    EXPECT_EQ(head(), "현재 자료를 다른 사람이 쓰고 있습니다.");
    EXPECT_TRUE(table.records().recLock(3));
    EXPECT_TRUE(table.records().recUnlock(3));
    holder.kill();
  }
  table.close();
  ASSERT_TRUE(table.open(p.c_str()));
  EXPECT_FALSE(table.records().recIsLocked(2));
  EXPECT_TRUE(table.records().recLock(2));
  EXPECT_EQ(header32(52), 1);
  EXPECT_EQ(userCounter(), 1);
}

// What two users share while one asks and the other locks: how often the
// first asked, whether the second is done, and how many of the second's
// locks were refused.
struct AskAndLock {
  std::atomic<int> asked{0};
  std::atomic<int> done{0};
  std::atomic<int> refused{0};
};

// Asking whether a record is locked takes nothing: another user who locks
// the record meanwhile is never refused because of the question. The mark
// is left over from a user who is gone, which each asker must look behind
// and each taker takes over.
TEST_F(Records, AskingWhetherARecordIsLockedNeverRefusesAnotherUsersLock) {
  openWith(3);
  std::string p = tablePath();
  int64_t at = dataStart + static_cast<int64_t>(recordSize);
  auto markLeftOver = [p, at] {
    int fd = ::open(p.c_str(), O_RDWR | O_CLOEXEC);
    unsigned char mark = RECFLAG_LOCKED;
    bool put = fd >= 0 && pwrite(fd, &mark, 1, at) == 1;
    if (fd >= 0) close(fd);
    return put;
  };
  ASSERT_TRUE(markLeftOver());
  void* mapped = mmap(nullptr, sizeof(AskAndLock), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mapped, MAP_FAILED);
  auto* shared = new (mapped) AskAndLock;
  constexpr int kLocks = 400;
  constexpr int kAsksAtLeast = 4000;
  pid_t taker = fork();
  if (taker == 0) {
    static cTable t;
    if (!t.open(p.c_str())) _exit(1);
    // Locks while the other asks, until both did it often.
    for (int i = 0; i < kLocks || shared->asked.load() < kAsksAtLeast; ++i) {
      if (!t.records().recLock(1)) {
        ++shared->refused;
        continue;
      }
      if (!t.records().recUnlock(1) || !markLeftOver()) _exit(2);
    }
    shared->done = 1;
    _exit(0);
  }
  ASSERT_GT(taker, 0);
  int status = 0;
  bool ended = false;
  while (!shared->done.load() && !ended) {
    table.records().recIsLocked(1);
    ++shared->asked;
    ended = waitpid(taker, &status, WNOHANG) == taker;
  }
  if (!ended) waitpid(taker, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(shared->refused.load(), 0) << "of " << shared->asked.load() << " questions";
  // The question still tells a mark nobody holds from a held one.
  EXPECT_FALSE(table.records().recIsLocked(1));
  ASSERT_TRUE(table.records().recLock(1));
  EXPECT_TRUE(table.records().recIsLocked(1));
  shared->~AskAndLock();
  munmap(mapped, sizeof(AskAndLock));
}

// Two processes race for the same records; each record is won exactly once.
TEST_F(Records, RacingLockersWinEachRecordOnce) {
  makeTable();
  appendRecords(40);
  std::string p = tablePath();
  auto grab = [p] {
    static cTable t;
    if (!t.open(p.c_str())) return -1;
    int won = 0;
    for (long i = 0; i < 40; ++i) won += t.records().recLock(i);
    return won;
  };
  Child a(grab), b(grab);
  int wonA = a.result(), wonB = b.result();
  EXPECT_EQ(wonA + wonB, 40);
  EXPECT_EQ(header32(52), 40);
  a.finish();
  b.finish();
}

}  // namespace
