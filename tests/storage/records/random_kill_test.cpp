// Writers killed at random moments: a child process appends or rewrites
// records, one by one or in batches, reporting each operation that
// returned, and is killed (SIGKILL) at a moment drawn from a seeded
// generator, either at its nth file write or after a number of
// microseconds. The table must then open (its indexes agreeing with it, or
// found out and built anew), every index must agree with every record, and
// every operation that returned must be in the table.
//
// Writers cut by a power failure: the files are put back as the disk
// holds them for certain at each point where bytes become durable (a
// flush, and what was written out before it), losing every write after
// it; also with the table's bytes of that flush on the disk but not the
// index bytes that travelled with them; and as a disk with a volatile
// cache may leave them when the power fails during a flush, keeping some
// of the 4 KB pages the flush was to make durable and not others. Before
// each operation the kernel may have written every dirty page back (a
// pause, anybody's sync), settled index counts too; and right after each
// operation returned, the disk holds what its flushes made durable. The
// same must hold.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/files/write_faults.h"
#include "platform/testkit/message_boxes.h"
#include "storage/indexes/table_indexes.h"
#include "storage/records/paste_counters.h"
#include "storage/records/record.h"
#include "storage/records/table_batch.h"
#include "storage/records/table_records.h"
#include "tests/storage/disk_images.h"
#include "tests/storage/keyed_table_fixture.h"
#include "tests/storage/kill_points.h"

namespace storage_test {
namespace {

// Inside: appends whose keys fall between keys the index holds, each
// deleted by the next operation, so that the entries after it move up and
// back again. Deletes: one record of the start each, not the last one,
// whose key lies in the middle of the order.
enum class Work { Appends, Updates, AppendBatches, UpdateBatches, Inside, Deletes };

// Enough records that the key index's leaf reaches over a 4 KB page of its
// file, stored with their keys in falling order: the table's last record
// holds the smallest key, the leaf's last entry is the first record's.
constexpr int kStartRecords = 40;
constexpr int kOperations = 24;
constexpr int kBatch = 4;
// Operations cut by the power at each of their flush points, each begun
// on a disk that holds everything written before it (index counts
// settled).
constexpr int kCutOperations = 6;
// Of which the first ones are also cut during their flushes with some of
// the pages kept (every operation of a work writes the same pages).
constexpr int kTornOperations = 3;
// On a crowded disk each work looks at as many of its cuts, spread over
// all of them, as its share of time allows.
constexpr int kSecondsPerWork = 8;
constexpr int kRandomRoundsSeconds = 40;
constexpr int kCutsAtLeast = 24;

class RandomKill : public KeyedTable {
 protected:
  void TearDown() override {
    qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
    KeyedTable::TearDown();
  }

  static std::string id(char prefix, int i) {
    char b[9];
    std::snprintf(b, sizeof b, "%c%04d", prefix, i);
    return b;
  }
  void makeStart() {
    std::vector<std::vector<char>> records;
    for (int i = 0; i < kStartRecords; ++i) records.push_back(rec(id('k', kStartRecords - 1 - i).c_str(), i));
    makeKeyed(records);
    table.close();
    for (const char* name : kFiles) saved.push_back(bytes(name));
  }
  void restore() {
    for (size_t i = 0; i < saved.size(); ++i) writeBytes(kFiles[i], saved[i]);
  }

  // The record of the start that operation i of the deletes takes out.
  static long deletedBy(int i) { return kStartRecords - 15 - i; }

  // The key of the record that operation i (even) of the inside work
  // appends: between k0001 and k0002.
  static std::string insideKey(int i) {
    char b[16];
    std::snprintf(b, sizeof b, "k0001-%02d", i % 100);
    return b;
  }

  // Operation i of the work: appends add keys a0000, a0001, ... with
  // N = 1000 + number; updates give record j (of the first ones) the key
  // u.. and N = 2000 + number; the inside work appends a record keyed
  // insideKey(i) with N = 1000 + i, and deletes it by the next operation.
  // 1 when it returned done.
  int operate(Work work, int i) {
    if (work == Work::Deletes) return table.records().recDelete(deletedBy(i));
    if (work == Work::Inside) {
      if (i % 2 == 1) return table.records().recDelete(kStartRecords + i / 2);
      std::vector<char> r = rec(insideKey(i).c_str(), 1000 + i);
      cPasteFromFile counters;
      return table.records().recAppend(r.data(), 1, 0, &counters, nullptr);
    }
    bool batch = work == Work::AppendBatches || work == Work::UpdateBatches;
    bool appends = work == Work::Appends || work == Work::AppendBatches;
    int count = batch ? kBatch : 1;
    cTableBatch scope(batch ? &table : nullptr);
    for (int k = 0; k < count; ++k) {
      int number = i * count + k;
      if (appends) {
        std::vector<char> r = rec(id('a', number).c_str(), 1000 + number);
        cPasteFromFile counters;
        if (!table.records().recAppend(r.data(), 1, 0, &counters, nullptr)) return 0;
      } else {
        std::vector<char> r = rec(id('u', number).c_str(), 2000 + number);
        if (!table.records().recUpdate(r.data(), number % kStartRecords, nullptr)) return 0;
      }
    }
    return scope.commit();
  }

  // Runs the work in a child that reports every operation that returned
  // through a pipe; the child is killed at its nth write (kill > 0) or
  // after `delay` microseconds. How many operations returned.
  int runAndKill(Work work, int killAtWrite, int delay) {
    int report[2];
    if (pipe(report) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
      close(report[0]);
      if (!table.open(tablePath().c_str())) _exit(1);
      if (killAtWrite > 0) armKillAt(killAtWrite);
      for (int i = 0; i < kOperations; ++i) {
        if (!operate(work, i)) _exit(2);
        char done = 1;
        if (write(report[1], &done, 1) != 1) _exit(3);
      }
      _exit(0);
    }
    close(report[1]);
    if (killAtWrite <= 0) {
      usleep(static_cast<useconds_t>(delay));
      kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    int returned = 0;
    char done;
    while (read(report[0], &done, 1) == 1) ++returned;
    close(report[0]);
    bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    EXPECT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << "the writer failed by itself";
    return returned;
  }

  // The indexes agree with the table, entry by entry (the key index holds
  // no deleted record).
  void expectIndexesAgree(Work work, int point, const std::string& name) {
    if (work != Work::Inside && work != Work::Deletes) return expectIndexesMatchTheTable(point);
    ASSERT_TRUE(table.open(tablePath().c_str())) << name << " " << message();
    EXPECT_EQ(fiCheckIndexEntries(&table), 1) << name << " " << message();
    table.close();
  }

  // Every operation that returned is in the table.
  void expectReturnedWorkKept(Work work, int returned, const std::string& round) {
    if (work == Work::Inside) return expectInsideWorkKept(returned, round);
    if (work == Work::Deletes) return expectDeletesKept(returned, round);
    bool batch = work == Work::AppendBatches || work == Work::UpdateBatches;
    int changes = returned * (batch ? kBatch : 1);
    std::vector<char> r(static_cast<size_t>(recordSize));
    if (work == Work::Appends || work == Work::AppendBatches) {
      EXPECT_GE(table.entries(), kStartRecords + changes) << round;
      for (int k = 0; k < changes; ++k) EXPECT_EQ(keyEntry(id('a', k).c_str()), kStartRecords + k) << round;
      return;
    }
    // An update of a record may be overwritten by a later one of the same
    // record: the last returned change of each record is what it holds.
    for (int k = std::max(0, changes - kStartRecords); k < changes; ++k) {
      long logical = k % kStartRecords;
      ASSERT_TRUE(table.records().recRead(r.data(), logical)) << round;
      int32_t n = intAt(r.data(), 13);
      EXPECT_GE(n, 2000 + k) << round << " record " << logical;
    }
  }

  // Each append that returned is in the table, its key found while the
  // delete after it has not returned, and gone once it has.
  void expectInsideWorkKept(int returned, const std::string& round) {
    for (int i = 0; i < returned; i += 2) {
      long physical = kStartRecords + i / 2;
      ASSERT_GT(table.entries(), physical) << round;
      EXPECT_EQ(intAt(stored(physical).data(), 13), 1000 + i) << round;
      bool deleted = (storedFlags(physical) & RECFLAG_DELETED) != 0;
      if (i + 1 < returned) {
        EXPECT_TRUE(deleted) << round;
      }
      EXPECT_EQ(keyEntry(insideKey(i).c_str()), deleted ? -1 : physical) << round;
    }
  }

  // Each delete that returned took its record's key out and marked it.
  void expectDeletesKept(int returned, const std::string& round) {
    for (int i = 0; i < returned; ++i) {
      long physical = deletedBy(i);
      EXPECT_NE(storedFlags(physical) & RECFLAG_DELETED, 0) << round << " record " << physical;
      EXPECT_EQ(keyEntry(id('k', static_cast<int>(kStartRecords - 1 - physical)).c_str()), -1) << round;
    }
  }

  static constexpr const char* kFiles[] = {"t.yb", "t.FX", "t.F1"};
  std::vector<std::vector<unsigned char>> saved;
};

TEST_F(RandomKill, WritersKilledAtRandomMomentsLeaveTablesThatOpenWholeAndKeepWhatReturned) {
  makeStart();
  qoplat::testkit::MessageBoxRecorder boxes;
  std::mt19937 random(20261215);
  const std::vector<Work> kinds = {Work::Appends, Work::Updates, Work::AppendBatches, Work::UpdateBatches,
                                   Work::Inside,  Work::Deletes};
  // Two rounds of each kind at least, more while the time lasts.
  const int most = 6 * static_cast<int>(kinds.size());
  SweepTime time(kRandomRoundsSeconds, 2 * static_cast<int>(kinds.size()));
  int killedMidway = 0, rounds = 0;
  for (int round = 0; round < most && time.goOn(round); ++round, ++rounds) {
    Work work = kinds[static_cast<size_t>(round) % kinds.size()];
    bool atWrite = (round / static_cast<int>(kinds.size())) % 2 == 0;
    int killAt = atWrite ? std::uniform_int_distribution<int>(1, 120)(random) : 0;
    int delay = atWrite ? 0 : std::uniform_int_distribution<int>(0, 40000)(random);
    std::string name = "round " + std::to_string(round) + (atWrite ? " write " + std::to_string(killAt)
                                                                    : " after us " + std::to_string(delay));
    restore();
    int returned = runAndKill(work, killAt, delay);
    if (returned < kOperations) ++killedMidway;
    ASSERT_TRUE(table.open(tablePath().c_str())) << name << " " << message();
    table.close();
    expectIndexesAgree(work, round, name);
    ASSERT_TRUE(table.open(tablePath().c_str())) << name << " " << message();
    expectReturnedWorkKept(work, returned, name);
    table.close();
  }
  // The moments fell inside the work, not only after it.
  EXPECT_GT(killedMidway, rounds / 2);
}

class PowerCut : public RandomKill {
 protected:
  DiskImages::Files startFiles() const {
    DiskImages::Files files;
    for (size_t i = 0; i < saved.size(); ++i) files[kFiles[i]] = saved[i];
    return files;
  }
  DiskImages::Files currentFiles() const {
    DiskImages::Files files;
    for (const char* name : kFiles) files[name] = bytes(name);
    return files;
  }
  void putBack(const DiskImages::Files& files) {
    for (const auto& [name, content] : files) writeBytes(name, content);
  }
};

TEST_F(PowerCut, EveryFlushPointLeavesATableThatOpensWholeAndKeepsWhatReturned) {
  makeStart();
  qoplat::testkit::MessageBoxRecorder boxes;
  for (Work work :
       {Work::Appends, Work::Updates, Work::AppendBatches, Work::UpdateBatches, Work::Inside, Work::Deletes}) {
    restore();
    std::vector<DiskImages::Cut> cuts;
    {
      ASSERT_TRUE(table.open(tablePath().c_str())) << message();
      DiskImages disk(startFiles(), kFiles[0], kTornOperations);
      for (int i = 0; i < kCutOperations; ++i) {
        disk.writeBack(currentFiles());
        ASSERT_EQ(operate(work, i), 1) << message();
        ++disk.returned;
        disk.cutAfterReturn();
      }
      // The first single append made room ahead of the records and the
      // others went into it: the cuts hold both.
      if (work == Work::Appends) {
        EXPECT_GT(bytes("t.yb").size(), static_cast<size_t>(dataStart + (kStartRecords + kCutOperations) * recordSize));
      }
      cuts = std::move(disk.cuts);
    }
    table.close();
    // At least one flush per operation that returned.
    ASSERT_GE(static_cast<int>(cuts.size()), kCutOperations);
    SweepTime time(kSecondsPerWork, kCutsAtLeast);
    int looked = 0;
    for (size_t c : spreadOrder(cuts.size())) {
      if (!time.goOn(looked++)) break;
      const DiskImages::Cut& cut = cuts[c];
      std::string name = "work " + std::to_string(static_cast<int>(work)) + " " + cut.what;
      SCOPED_TRACE(name);
      putBack(cut.files);
      ASSERT_TRUE(table.open(tablePath().c_str())) << name << " " << message();
      table.close();
      expectIndexesAgree(work, static_cast<int>(c), name);
      ASSERT_TRUE(table.open(tablePath().c_str())) << name << " " << message();
      expectReturnedWorkKept(work, cut.returned, name);
      table.close();
    }
  }
}

}  // namespace
}  // namespace storage_test
