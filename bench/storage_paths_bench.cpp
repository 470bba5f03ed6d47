// The table engine's public paths beside SQLite, each line with the
// durability both sides give it: recAppend one record per call (each
// flushed to the disk before it returns; SQLite in WAL mode with
// synchronous=FULL, one transaction per record: 2,000 from a new log and
// 2,000 more past its first checkpoint), one batch of 1,000,000
// appended records (one flush at the end; SQLite in one transaction), key
// lookups through the table, recAppend of keys inside the order and
// recDelete one record per call (durable each), recUpdate one by one and as
// one operation, and a full scan with a sum. Also the physical floor of
// the batch: the same bytes written sequentially with one fdatasync, in a
// process of its own once the disk has settled. Key lookups are compared
// with SQLite's statement each and with all of SQLite's inside one read
// transaction (its fastest form). Beside the flushed appends, the floor of
// a record flushed at a growing file's end against one flushed in place:
// the table grows with every durable append, SQLite's reused log does not.
// A plain program: wall-clock seconds, ratio qo / SQLite on every line.
// With the argument "durable" only the lines flushed record by record run
// (the batch that the updates need is 100,000 records and not reported),
// with the argument "interleaved" too the two sides take turns operation
// by operation on the flushed lines, and the median time of one operation
// on each side is reported as well.
// With "shuffled" only the batch of 1,000,000 keys in a shuffled order
// runs (also part of the full run).
// With the argument "batch" (and a record count, 100,000 unless given)
// only the batch and its floor run, with the time of the batch's end (its
// write-out and flush after the last append): the line to profile. With
// "appends" only the flushed one-record appends run (interleaved:
// "appends interleaved"), the other line to profile, then appends whose
// keys fall inside the order and deletes of them, one by one. With
// "lookups" only the key lookups run (ten rounds), for a profiler.
// The folder is made under the current directory (a real disk: /tmp may
// be memory, where a flush costs nothing).
#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/little_endian.h"
#include "core/value_type.h"
#include "qo_table_side.h"
#include "services/app_info.h"
#include "sqlite_table_side.h"
#include "storage/indexes/primary_key.h"
#include "storage/records/paste_counters.h"
#include "storage/records/table_batch.h"
#include "storage/records/table_records.h"
#include "storage/tables/field.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"

namespace {

using bench_sqlite::cSqliteSide;
using bench_sqlite::kTextWidth;
using bench_qo::drawKeys;
using bench_qo::fail;
using bench_qo::now;
using bench_qo::secondsOf;

constexpr long kRecords = 1000000;
constexpr int kDurableAppends = 2000;
constexpr int kDurableUpdates = 2000;
constexpr int kLookups = 100000;
constexpr int kUpdates = 100000;
constexpr int kBlock = 1000;  // records a batch hands to one recAppend

class cQoSide {
 public:
  explicit cQoSide(const std::string& path) : path(path) {}

  bool create() { return bench_qo::createTable(path) && table.open(path.c_str()); }
  void fill(char* r, int32_t id) { bench_qo::fillRecord(table, r, id); }
  bool appendOne(int32_t id) {
    std::vector<char> r(static_cast<size_t>(table.recSize()));
    fill(r.data(), id);
    return table.records().recAppend(r.data(), 1, 0, nullptr, nullptr) != 0;
  }
  // Records first ... first + count - 1 as one operation, handed over in
  // blocks as a paste or an import hands them.
  bool appendBatch(int32_t first, long count) {
    return appendEach(count, [first](long i) { return static_cast<int32_t>(first + i); });
  }
  // Records of the keys in the order given, as one operation.
  bool appendKeys(const std::vector<int32_t>& keys) {
    return appendEach(static_cast<long>(keys.size()), [&keys](long i) { return keys[static_cast<size_t>(i)]; });
  }
  bool appendEach(long count, const std::function<int32_t(long)>& keyOf) {
    std::vector<char> block(static_cast<size_t>(table.recSize()) * kBlock);
    cTableBatch batch(&table);
    for (long done = 0; done < count; done += kBlock) {
      long n = std::min<long>(kBlock, count - done);
      for (long i = 0; i < n; ++i) fill(table.recPtr(block.data(), i), keyOf(done + i));
      cPasteFromFile counters;
      if (!table.records().recAppend(block.data(), static_cast<uint16_t>(n), 0, &counters, nullptr) ||
          counters.appended != n)
        return false;
    }
    double start = now();
    bool committed = batch.commit() != 0;
    endSeconds = now() - start;
    return committed;
  }
  // The seconds the last batch took from its last append to its return:
  // the write-out and the flush that the loop could not overlap.
  double endSeconds = 0;
  // The physical number of the record with the key, through the table's
  // primary-key index (the records went in in key order, so it is also
  // their logical number).
  long find(int32_t id) {
    std::vector<char> r(static_cast<size_t>(table.recSize()), 0);
    qole::putI32(reinterpret_cast<unsigned char*>(r.data()) + 5, id);
    long found = -1;
    table.key().keyFind(r.data(), &found);
    return found;
  }
  // The record with the key, read by the find that checks it.
  bool lookUp(int32_t id, double& v) {
    std::vector<char> r(static_cast<size_t>(table.recSize()), 0);
    qole::putI32(reinterpret_cast<unsigned char*>(r.data()) + 5, id);
    long found = -1;
    if (!table.key().keyFind(r.data(), &found, r.data())) return false;
    std::memcpy(&v, r.data() + 9, 8);
    return true;
  }
  bool update(int32_t id, double v) {
    std::vector<char> r(static_cast<size_t>(table.recSize()));
    long n = find(id);
    if (n < 0 || !table.records().recRead(r.data(), n)) return false;
    std::memcpy(r.data() + 9, &v, 8);
    return table.records().recUpdate(r.data(), n, nullptr) != 0;
  }
  // Deletes the record with the key (its logical number is its physical
  // one: the table has no order of its own).
  bool remove(int32_t id) {
    long n = find(id);
    return n >= 0 && table.records().recDelete(n) != 0;
  }
  bool updateMany(const std::vector<int32_t>& keys, int count) {
    cTableBatch batch(&table);
    for (int i = 0; i < count; ++i)
      if (!update(keys[static_cast<size_t>(i)], i)) return false;
    return batch.commit() != 0;
  }
  double sum() { return bench_qo::sumOfReals(table, table.entries(), 1 << 15); }
  long entries() const { return table.entries(); }
  int recSize() const { return table.recSize(); }

 private:
  std::string path;
  cTable table;
};

// The bytes of the batch written in blocks of 1 MB to a new file, then
// one fdatasync.
bool physicalFloor(const std::string& path, long bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  std::vector<char> block(1 << 20, 'x');
  bool ok = true;
  for (long done = 0; ok && done < bytes; done += static_cast<long>(block.size()))
    ok = write(fd, block.data(), std::min<size_t>(block.size(), static_cast<size_t>(bytes - done))) > 0;
  ok = ok && fdatasync(fd) == 0;
  ::close(fd);
  return ok;
}

// The floor's seconds, measured in a process of its own once the writes
// before it are on the disk: the batches' write-back would otherwise fall
// on the floor's flush, and the floor would pay for what came before it.
double settledFloor(const std::string& path, long bytes) {
  sync();
  int ends[2];
  if (pipe(ends) != 0) return -1;
  pid_t child = fork();
  if (child == 0) {
    double seconds = -1;
    double start = now();
    if (physicalFloor(path, bytes)) seconds = now() - start;
    bool sent = write(ends[1], &seconds, sizeof seconds) == static_cast<ssize_t>(sizeof seconds);
    _exit(sent ? 0 : 1);
  }
  close(ends[1]);
  double seconds = -1;
  if (child < 0 || read(ends[0], &seconds, sizeof seconds) != static_cast<ssize_t>(sizeof seconds)) seconds = -1;
  close(ends[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  if (seconds < 0) fail("the floor");
  return seconds;
}

// Records of the given size written one at a time, each flushed with
// fdatasync: at the end of a growing file (where every flush also carries
// the file's new size, as every durable append to a table must) or over
// the same room of a file that already holds them (as SQLite's log once it
// is reused). Their ratio is the disk's own price of growing a file.
double oneByOneFloor(const std::string& path, int recordSize, int count, bool inPlace) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) fail("the one-by-one floor");
  std::vector<char> record(static_cast<size_t>(recordSize), 'x');
  bool ok = true;
  if (inPlace) {
    for (int i = 0; ok && i < count; ++i)
      ok = pwrite(fd, record.data(), record.size(), static_cast<off_t>(i) * recordSize) > 0;
    ok = ok && fdatasync(fd) == 0;
  }
  double start = now();
  for (int i = 0; ok && i < count; ++i)
    ok = pwrite(fd, record.data(), record.size(), static_cast<off_t>(i) * recordSize) > 0 && fdatasync(fd) == 0;
  double seconds = now() - start;
  ::close(fd);
  if (!ok) fail("the one-by-one floor");
  return seconds;
}

void line(const char* what, const char* durability, double qo, double peer) {
  std::printf("%-44s %-44s %9.3f %9.3f %8.2f\n", what, durability, qo, peer, qo / peer);
}

// A line of count operations each flushed on its own (operation i on
// either side). Interleaved: the two sides take turns operation by
// operation, so that a changing load on the disk falls on both alike; the
// totals on the line, then the median time of one operation on each side.
void flushedLine(const char* what, bool interleaved, int count, const std::function<bool(int)>& qoOne,
                 const std::function<bool(int)>& peerOne) {
  const char* durability = "flushed each (SQLite: WAL, sync FULL)";
  auto run = [](const std::function<bool(int)>& one, int from, int to) {
    return secondsOf([&] {
      for (int i = from; i < to; ++i)
        if (!one(i)) return false;
      return true;
    });
  };
  if (!interleaved) {
    double a = run(qoOne, 0, count);
    line(what, durability, a, run(peerOne, 0, count));
    return;
  }
  std::vector<double> qo, peer;
  for (int i = 0; i < count; ++i) {
    qo.push_back(run(qoOne, i, i + 1));
    peer.push_back(run(peerOne, i, i + 1));
  }
  auto total = [](const std::vector<double>& t) { return std::accumulate(t.begin(), t.end(), 0.0); };
  auto median = [](std::vector<double> t) {
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
  };
  line(what, durability, total(qo), total(peer));
  line("  median of one operation (ms), taking turns", "", median(qo) * 1e3, median(peer) * 1e3);
}

}  // namespace

int main(int argc, char** argv) {
  bool appendsOnly = argc > 1 && std::strcmp(argv[1], "appends") == 0;
  bool interleaved = argc > 1 + appendsOnly && std::strcmp(argv[1 + appendsOnly], "interleaved") == 0;
  bool durableOnly = interleaved || (argc > 1 && std::strcmp(argv[1], "durable") == 0);
  bool batchOnly = argc > 1 && std::strcmp(argv[1], "batch") == 0;
  bool lookupsOnly = argc > 1 && std::strcmp(argv[1], "lookups") == 0;
  bool shuffledOnly = argc > 1 && std::strcmp(argv[1], "shuffled") == 0;
  long records = durableOnly ? 100000 : kRecords;
  if (batchOnly) records = argc > 2 ? std::atol(argv[2]) : 100000;
  char pattern[] = "qo_storage_paths_XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  std::string folder = std::filesystem::absolute(pattern).string();
  qoApp()->setTempDir((folder + "/").c_str());
  std::vector<int32_t> keys = drawKeys(std::max(kLookups, kUpdates), records);

  cQoSide qo(folder + "/bench.yb");
  cSqliteSide lite(folder + "/bench.db");
  if (!qo.create() || !lite.create() || !lite.exec("PRAGMA journal_mode=WAL") ||
      !lite.exec("PRAGMA synchronous=FULL"))
    return 1;
  std::printf("%-44s %-44s %9s %9s %8s\n", "work", "durability (both sides)", "qo (s)", "SQLite", "qo/SQL");

  // The keys of the batch in a shuffled order: each record's entry goes
  // somewhere inside the key index, as in an import of unsorted data.
  auto shuffledBatch = [&] {
    std::vector<int32_t> shuffled(static_cast<size_t>(kRecords));
    std::iota(shuffled.begin(), shuffled.end(), 0);
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(777));
    cQoSide q(folder + "/shuffled.yb");
    cSqliteSide l(folder + "/shuffled.db");
    if (!q.create() || !l.create() || !l.exec("PRAGMA journal_mode=WAL") || !l.exec("PRAGMA synchronous=FULL"))
      fail("the shuffled tables");
    double a = secondsOf([&] { return q.appendKeys(shuffled); });
    double b = secondsOf([&] { return l.appendKeys(shuffled); });
    line("recAppend, one batch of 1,000,000 shuffled", "one flush (SQLite: one transaction)", a, b);
  };
  if (shuffledOnly) {
    shuffledBatch();
    std::filesystem::remove_all(folder);
    return 0;
  }

  if (batchOnly) {
    double a = secondsOf([&] { return qo.appendBatch(0, records); });
    double floor = settledFloor(folder + "/floor.bin", records * qo.recSize());
    line("recAppend, one batch", "one flush (floor: qo batch / floor)", a, floor);
    line("  of which the end (write-out, flush)", "(its share of the batch)", qo.endSeconds, a);
    std::filesystem::remove_all(folder);
    return 0;
  }

  if (lookupsOnly) {
    if (!qo.appendBatch(0, records)) fail("batch");
    double seen = 0;
    double a = secondsOf([&] {
      for (int round = 0; round < 10; ++round)
        for (int i = 0; i < kLookups; ++i) {
          double v = 0;
          if (!qo.lookUp(keys[static_cast<size_t>(i)], v)) return false;
          seen += v;
        }
      return true;
    });
    std::printf("key lookups, 1,000,000 on 1,000,000: %.3f s (%.0f)\n", a, seen);
    std::filesystem::remove_all(folder);
    return 0;
  }
  // SQLite's write-ahead log grows with each of the first thousand or so
  // commits (each flush then writes the log's new size too) until its
  // first checkpoint starts it over in the room it has: the second line
  // is both sides going on, SQLite in its steady state.
  for (const char* what : {"recAppend, 2,000 x one record", "  2,000 more (SQLite's log past a checkpoint)"}) {
    int first = static_cast<int>(qo.entries());
    flushedLine(
        what, interleaved, kDurableAppends, [&](int i) { return qo.appendOne(static_cast<int32_t>(records + first + i)); },
        [&](int i) { return lite.append(static_cast<int32_t>(records + first + i)); });
  }
  line("  floor: 2,000 at a file's end / in place", "fdatasync each (growing / reused file)",
       oneByOneFloor(folder + "/floor.bin", qo.recSize(), kDurableAppends, false),
       oneByOneFloor(folder + "/floor.bin", qo.recSize(), kDurableAppends, true));
  // Keys that fall between keys appended before them (distinct, above the
  // appended ones, in a shuffled order): each append moves the entries
  // after its key, and each delete, in another order, moves them back.
  // Run last on the other lines, whose scan would count the deleted records.
  auto insideAndDeletes = [&] {
    std::vector<int32_t> inside(kDurableAppends);
    for (int i = 0; i < kDurableAppends; ++i)
      inside[static_cast<size_t>(i)] = static_cast<int32_t>(records + 2 * kDurableAppends + 2 * i);
    std::mt19937 shuffle(54321);
    std::shuffle(inside.begin(), inside.end(), shuffle);
    flushedLine(
        "recAppend, 2,000 x one record, keys inside", interleaved, kDurableAppends,
        [&](int i) { return qo.appendOne(inside[static_cast<size_t>(i)]); },
        [&](int i) { return lite.append(inside[static_cast<size_t>(i)]); });
    std::shuffle(inside.begin(), inside.end(), shuffle);
    flushedLine(
        "recDelete by key, 2,000 one by one", interleaved, kDurableAppends,
        [&](int i) { return qo.remove(inside[static_cast<size_t>(i)]); },
        [&](int i) { return lite.remove(inside[static_cast<size_t>(i)]); });
  };
  if (appendsOnly) {
    insideAndDeletes();
    std::filesystem::remove_all(folder);
    return 0;
  }

  double a = secondsOf([&] { return qo.appendBatch(0, records); });
  double b = secondsOf([&] { return lite.appendBatch(0, records); });
  if (!durableOnly) {
    line("recAppend, one batch of 1,000,000", "one flush (SQLite: one transaction)", a, b);
    double floor = settledFloor(folder + "/floor.bin", records * qo.recSize());
    line("  the same bytes, one write + fdatasync", "one flush (floor: qo batch / floor)", a, floor);
    shuffledBatch();

    double seen = 0;
    a = secondsOf([&] {
      for (int i = 0; i < kLookups; ++i) {
        double v = 0;
        if (!qo.lookUp(keys[static_cast<size_t>(i)], v)) return false;
        seen += v;
      }
      return true;
    });
    b = secondsOf([&] {
      for (int i = 0; i < kLookups; ++i) {
        double v = 0;
        if (!lite.lookUp(keys[static_cast<size_t>(i)], v)) return false;
        seen -= v;
      }
      return true;
    });
    line("key lookup, 100,000 on 1,000,000", "- (SQLite: a statement each)", a, b);
    // SQLite's fastest form: every lookup inside one read transaction.
    double inOneSeen = 0;
    double inOne = secondsOf([&] {
      if (!lite.exec("BEGIN")) return false;
      for (int i = 0; i < kLookups; ++i) {
        double v = 0;
        if (!lite.lookUp(keys[static_cast<size_t>(i)], v)) return false;
        inOneSeen += v;
      }
      return lite.exec("COMMIT");
    });
    line("key lookup, 100,000 on 1,000,000", "- (SQLite: one read transaction)", a, inOne);
    if (seen != 0 || inOneSeen == 0) std::fprintf(stderr, "the engines read different values\n");
  }

  flushedLine(
      "recUpdate by key, 2,000 one by one", interleaved, kDurableUpdates,
      [&](int i) { return qo.update(keys[static_cast<size_t>(i)], -i); },
      [&](int i) { return lite.update(keys[static_cast<size_t>(i)], -i); });
  if (durableOnly) {
    insideAndDeletes();
    std::filesystem::remove_all(folder);
    return 0;
  }

  a = secondsOf([&] { return qo.updateMany(keys, kUpdates); });
  b = secondsOf([&] { return lite.updateMany(keys, kUpdates); });
  line("recUpdate by key, 100,000 as one operation", "one flush (SQLite: one transaction)", a, b);

  double qoSum = 0, liteSum = 0;
  a = secondsOf([&] {
    qoSum = qo.sum();
    return true;
  });
  b = secondsOf([&] {
    liteSum = lite.sum();
    return true;
  });
  line("full scan, sum of a real", "-", a, b);
  if (qoSum != liteSum) std::fprintf(stderr, "the sums differ: %f %f\n", qoSum, liteSum);
  insideAndDeletes();
  std::filesystem::remove_all(folder);
  return 0;
}
