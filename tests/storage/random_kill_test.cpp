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
// index bytes that travelled with them. The same must hold.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "keyed_table_fixture.h"
#include "kill_points.h"
#include "platform/files/write_faults.h"
#include "platform/testkit/message_boxes.h"
#include "storage/paste_counters.h"
#include "storage/table_batch.h"

namespace storage_test {
namespace {

enum class Work { Appends, Updates, AppendBatches, UpdateBatches };

constexpr int kStartRecords = 12;
constexpr int kOperations = 24;
constexpr int kBatch = 4;
// Operations cut by the power at each of their flush points: the first
// after the start (whose indexes are settled) and the ones that follow
// operations of their own kind.
constexpr int kCutOperations = 6;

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
    for (int i = 0; i < kStartRecords; ++i) records.push_back(rec(id('k', i).c_str(), i));
    makeKeyed(records);
    table.close();
    for (const char* name : kFiles) saved.push_back(bytes(name));
  }
  void restore() {
    for (size_t i = 0; i < saved.size(); ++i) writeBytes(kFiles[i], saved[i]);
  }

  // Operation i of the work: appends add keys a0000, a0001, ... with
  // N = 1000 + number; updates give record j (of the first ones) the key
  // u.. and N = 2000 + number. 1 when it returned done.
  int operate(Work work, int i) {
    bool batch = work == Work::AppendBatches || work == Work::UpdateBatches;
    bool appends = work == Work::Appends || work == Work::AppendBatches;
    int count = batch ? kBatch : 1;
    cTableBatch scope(batch ? &table : nullptr);
    for (int k = 0; k < count; ++k) {
      int number = i * count + k;
      if (appends) {
        std::vector<char> r = rec(id('a', number).c_str(), 1000 + number);
        cPasteFromFile counters;
        if (!table.recAppend(r.data(), 1, 0, &counters, nullptr)) return 0;
      } else {
        std::vector<char> r = rec(id('u', number).c_str(), 2000 + number);
        if (!table.recUpdate(r.data(), number % kStartRecords, nullptr)) return 0;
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

  // Every operation that returned is in the table.
  void expectReturnedWorkKept(Work work, int returned, const std::string& round) {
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
      ASSERT_TRUE(table.recRead(r.data(), logical)) << round;
      int32_t n = intAt(r.data(), 13);
      EXPECT_GE(n, 2000 + k) << round << " record " << logical;
    }
  }

  static constexpr const char* kFiles[] = {"t.yb", "t.FX", "t.F1"};
  std::vector<std::vector<unsigned char>> saved;
};

TEST_F(RandomKill, WritersKilledAtRandomMomentsLeaveTablesThatOpenWholeAndKeepWhatReturned) {
  makeStart();
  qoplat::testkit::MessageBoxRecorder boxes;
  std::mt19937 random(20261215);
  const std::vector<Work> kinds = {Work::Appends, Work::Updates, Work::AppendBatches, Work::UpdateBatches};
  const int rounds = 6 * static_cast<int>(kinds.size());
  int killedMidway = 0;
  for (int round = 0; round < rounds; ++round) {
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
    expectIndexesMatchTheTable(round);
    ASSERT_TRUE(table.open(tablePath().c_str())) << name << " " << message();
    expectReturnedWorkKept(work, returned, name);
    table.close();
  }
  // The moments fell inside the work, not only after it.
  EXPECT_GT(killedMidway, rounds / 2);
}

// What the disk holds for certain of each table file: a file's bytes at
// its flush; the bytes of a file written out without a flush, at the next
// flush of any file. The file layer reports the points; a cut is the files
// as a power failure right after one of them leaves them.
class DiskImages {
 public:
  using Files = std::map<std::string, std::vector<unsigned char>>;
  struct Cut {
    Files files;
    int returned;  // operations that had returned before the point
    std::string what;
  };

  explicit DiskImages(Files start) : durable(std::move(start)) {
    current() = this;
    qoplat::observeDiskPoints(&reached);
  }
  ~DiskImages() {
    qoplat::observeDiskPoints(nullptr);
    current() = nullptr;
  }
  DiskImages(const DiskImages&) = delete;
  DiskImages& operator=(const DiskImages&) = delete;

  int returned = 0;
  std::vector<Cut> cuts;

 private:
  static DiskImages*& current() {
    static DiskImages* images = nullptr;
    return images;
  }
  static std::string nameOf(int fd) {
    char link[64], target[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0) return "";
    std::string path(target, static_cast<size_t>(n));
    return path.substr(path.rfind('/') + 1);
  }
  static std::vector<unsigned char> contentOf(int fd) {
    std::vector<unsigned char> all;
    unsigned char block[4096];
    for (off_t at = 0;;) {
      ssize_t n = pread(fd, block, sizeof block, at);
      if (n <= 0) return all;
      all.insert(all.end(), block, block + n);
      at += n;
    }
  }
  static void reached(int fd, qoplat::DiskPoint point) {
    DiskImages* images = current();
    std::string name = nameOf(fd);
    bool tableFile = images->durable.count(name) > 0;
    if (point == qoplat::DiskPoint::WrittenOut) {
      if (tableFile) images->writtenOut[name] = contentOf(fd);
      return;
    }
    Files before = images->durable;
    for (auto& [file, bytes] : images->writtenOut) images->durable[file] = bytes;
    bool travelled = !images->writtenOut.empty();
    images->writtenOut.clear();
    if (!tableFile) return;
    images->durable[name] = contentOf(fd);
    int n = static_cast<int>(images->cuts.size());
    images->cuts.push_back({images->durable, images->returned, "cut " + std::to_string(n) + " after " + name});
    if (!travelled) return;
    // The flush's own file on the disk, the bytes written out before it
    // not yet: what the disk may hold when the power fails during the flush.
    before[name] = images->durable[name];
    images->cuts.push_back({before, images->returned, "cut " + std::to_string(n) + " during " + name});
  }

  Files durable, writtenOut;
};

class PowerCut : public RandomKill {
 protected:
  DiskImages::Files startFiles() const {
    DiskImages::Files files;
    for (size_t i = 0; i < saved.size(); ++i) files[kFiles[i]] = saved[i];
    return files;
  }
  void putBack(const DiskImages::Files& files) {
    for (const auto& [name, content] : files) writeBytes(name, content);
  }
};

TEST_F(PowerCut, EveryFlushPointLeavesATableThatOpensWholeAndKeepsWhatReturned) {
  makeStart();
  qoplat::testkit::MessageBoxRecorder boxes;
  for (Work work : {Work::Appends, Work::Updates, Work::AppendBatches, Work::UpdateBatches}) {
    restore();
    std::vector<DiskImages::Cut> cuts;
    {
      ASSERT_TRUE(table.open(tablePath().c_str())) << message();
      DiskImages disk(startFiles());
      for (int i = 0; i < kCutOperations; ++i) {
        ASSERT_EQ(operate(work, i), 1) << message();
        ++disk.returned;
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
    for (size_t c = 0; c < cuts.size(); ++c) {
      const DiskImages::Cut& cut = cuts[c];
      std::string name = "work " + std::to_string(static_cast<int>(work)) + " " + cut.what;
      putBack(cut.files);
      ASSERT_TRUE(table.open(tablePath().c_str())) << name << " " << message();
      table.close();
      expectIndexesMatchTheTable(static_cast<int>(c));
      ASSERT_TRUE(table.open(tablePath().c_str())) << name << " " << message();
      expectReturnedWorkKept(work, cut.returned, name);
      table.close();
    }
  }
}

}  // namespace
}  // namespace storage_test
