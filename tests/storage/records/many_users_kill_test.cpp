// Many processes share one keyed table while some of them are killed at
// random: appenders of single records and of batches, updaters that find
// their records by key, and a holder that keeps the table open and reads.
// Each process logs what it was told went through (and, for an update,
// what it tried first). At the end every operation acknowledged is in the
// table exactly once, no user was refused, and every index agrees with
// the records entry by entry.
//
// A run lasts until every kind of change was acknowledged a number of
// times and users were killed a number of times, however long a loaded
// machine takes for it (within a generous bound); on an idle machine that
// is a second or two. QO_MANY_USERS_SECONDS runs it at least that long
// (and QO_MANY_USERS_PROCESSES with more processes); it prints its
// figures.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <new>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "storage/indexes/primary_key.h"
#include "storage/indexes/table_indexes.h"
#include "storage/records/paste_counters.h"
#include "storage/records/table_batch.h"
#include "storage/records/table_records.h"
#include "tests/storage/keyed_table_fixture.h"

namespace storage_test {
namespace {

// Milliseconds of the system's monotonic clock (the test kit may stand
// in for the run time's own clock).
long monotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long>(now.tv_sec) * 1000L + now.tv_nsec / 1000000L;
}

enum class Role { single, batch, updater, holder };

// What the processes share: the word that ends the run, and per role how
// many operations were acknowledged so far (the parent's gauge of the work
// done; the logs are what the checks read).
struct Shared {
  std::atomic<int> stop;
  std::atomic<long> acknowledged[4];
};

// Each kind of change (single appends, batches, updates) is acknowledged
// this often, and users are killed this often, before a run ends.
constexpr long kEnoughOfEachKind = 12;
constexpr int kEnoughKills = 6;
// A run that has not done that by then fails.
constexpr long kLongestRunMs = 90000;

constexpr int kSeedsPerUpdater = 4;

int envNumber(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

// Digits and small letters: keys compare without regard to case.
std::string base36(long value, int width) {
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string out(static_cast<size_t>(width), '0');
  for (int i = width - 1; i >= 0 && value > 0; --i, value /= 36) out[static_cast<size_t>(i)] = digits[value % 36];
  return out;
}

std::string seedId(int slot, int j) { return "s" + base36(slot, 2) + base36(j, 2); }

// One line of a log, written with one call so that a kill never tears it.
void logLine(int fd, const std::string& line) {
  std::string whole = line + "\n";
  if (write(fd, whole.data(), whole.size()) != static_cast<ssize_t>(whole.size())) _exit(97);
}

class ManyUsers : public KeyedTable {
 protected:
  struct Slot {
    Role role;
    pid_t pid = -1;
    int incarnation = 0;
    std::string log;
  };

  std::string logOf(int slot) const { return folder + "/log" + std::to_string(slot) + ".txt"; }

  // The work of one process, until the run is told to stop; killed on the
  // way, or ends normally.
  [[noreturn]] void work(int slot, Role role, int incarnation, Shared* shared) {
    int fd = open(logOf(slot).c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) _exit(96);
    std::mt19937 random(static_cast<unsigned>(slot * 7919 + incarnation));
    cTable t;
    auto now = monotonicMs;
    long started = now();
    auto refused = [&](const char* what) {
      logLine(fd, std::string("F ") + what + " after " + std::to_string(now() - started) + " ms: " + message());
      qoErrorClear();
    };
    if (!t.open(tablePath().c_str())) {
      refused("open");
      _exit(0);
    }
    logLine(fd, "O " + std::to_string(now() - started));
    std::atomic<long>& done = shared->acknowledged[static_cast<int>(role)];
    long seq = 0;
    long slowest = 0;
    while (!shared->stop.load()) {
      started = now();
      auto id = [&] { return base36(slot, 1) + base36(incarnation, 2) + base36(seq++, 5); };
      switch (role) {
        case Role::single: {
          std::string key = id();
          std::vector<char> r = rec(key.c_str(), static_cast<int32_t>(seq));
          cPasteFromFile counters;
          if (t.records().recAppend(r.data(), 1, 0, &counters, nullptr) == 1) {
            logLine(fd, "A " + key + " " + std::to_string(seq));
            ++done;
          } else {
            refused("append");
          }
          break;
        }
        case Role::batch: {
          std::vector<std::string> keys;
          std::vector<int32_t> values;
          {
            cTableBatch batch(&t);
            int count = 2 + static_cast<int>(random() % 12);
            bool ok = true;
            std::vector<char> many;
            for (int i = 0; i < count; ++i) {
              keys.push_back(id());
              values.push_back(static_cast<int32_t>(seq));
              std::vector<char> r = rec(keys.back().c_str(), values.back());
              // The first half one by one, the rest in one call.
              if (i < count / 2) {
                cPasteFromFile counters;
                ok = ok && t.records().recAppend(r.data(), 1, 0, &counters, nullptr) == 1;
              } else {
                many.insert(many.end(), r.begin(), r.end());
              }
            }
            cPasteFromFile counters;
            ok = ok &&
                 t.records().recAppend(many.data(), static_cast<uint16_t>(count - count / 2), 0, &counters, nullptr) ==
                     1 &&
                 counters.appended == count - count / 2;
            if (!ok || batch.commit() != 1) {
              refused("batch");
              keys.clear();
            }
          }
          for (size_t i = 0; i < keys.size(); ++i) logLine(fd, "A " + keys[i] + " " + std::to_string(values[i]));
          if (!keys.empty()) ++done;
          break;
        }
        case Role::updater: {
          std::string key = seedId(slot, static_cast<int>(random() % kSeedsPerUpdater));
          int32_t value = (slot + 1) * 10000000 + incarnation * 100000 + static_cast<int32_t>(seq++ % 100000);
          t.records().refreshEntries();
          long logical = -1;
          std::vector<char> r = rec(key.c_str(), 0);
          if (t.key().keyFind(r.data(), &logical) != 1 || t.records().recRead(r.data(), logical) != 1) {
            refused("find");
            break;
          }
          std::memcpy(&r[13], &value, 4);
          logLine(fd, "T " + key + " " + std::to_string(value));
          if (t.records().recUpdate(r.data(), logical, nullptr) == 1) {
            logLine(fd, "U " + key + " " + std::to_string(value));
            ++done;
          } else {
            refused("update");
          }
          break;
        }
        case Role::holder: {
          t.records().refreshEntries();
          std::vector<char> r(static_cast<size_t>(t.recSize()));
          long n = t.entries();
          if (n > 0 && t.records().recRead(r.data(), static_cast<long>(random() % n)) != 1)
            refused("read");
          else ++done;
          usleep(5000);
          break;
        }
      }
      slowest = std::max(slowest, now() - started);
    }
    logLine(fd, "S " + std::to_string(slowest));
    t.close();
    _exit(0);
  }

  pid_t start(int slot, Slot& s, Shared* shared) {
    ++s.incarnation;
    pid_t pid = fork();
    if (pid == 0) work(slot, s.role, s.incarnation, shared);
    return pid;
  }

  struct Logged {
    std::map<std::string, int32_t> appended;
    // Per seed: the last acknowledged value, and the value tried after it.
    std::map<std::string, std::pair<int32_t, int32_t>> updated;
    std::vector<std::string> refusals;
    long acknowledged = 0, slowest = 0, slowestOpen = 0;
  };

  Logged readLogs(int slots) {
    Logged out;
    for (int slot = 0; slot < slots; ++slot) {
      std::ifstream in(logOf(slot));
      std::string line;
      while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind, key;
        words >> kind;
        if (kind == "F") {
          out.refusals.push_back(line);
          continue;
        }
        if (kind == "O") {
          long ms = 0;
          words >> ms;
          out.slowestOpen = std::max(out.slowestOpen, ms);
          continue;
        }
        if (kind == "S") {
          long ms = 0;
          words >> ms;
          out.slowest = std::max(out.slowest, ms);
          continue;
        }
        int32_t value = 0;
        words >> key >> value;
        if (kind == "A") {
          EXPECT_EQ(out.appended.count(key), 0u) << key;
          out.appended[key] = value;
          ++out.acknowledged;
        } else if (kind == "T") {
          auto& u = out.updated[key];
          u.second = value;
        } else if (kind == "U") {
          auto& u = out.updated[key];
          u.first = u.second = value;
          ++out.acknowledged;
        }
      }
    }
    return out;
  }
};

TEST_F(ManyUsers, EveryAcknowledgedChangeIsThereOnceWhileUsersAreKilled) {
  const int seconds = envNumber("QO_MANY_USERS_SECONDS", 0);
  const int processes = std::max(4, envNumber("QO_MANY_USERS_PROCESSES", 5));
  // The roles in turn: a holder, then appenders and updaters.
  const Role order[] = {Role::holder, Role::single, Role::batch, Role::updater, Role::single, Role::batch,
                        Role::updater, Role::single};
  std::vector<Slot> slots(static_cast<size_t>(processes));
  std::vector<std::vector<char>> seeds;
  std::map<std::string, int32_t> seedValues;
  for (int i = 0; i < processes; ++i) {
    slots[static_cast<size_t>(i)].role = order[i % 8];
    if (order[i % 8] != Role::updater) continue;
    for (int j = 0; j < kSeedsPerUpdater; ++j) {
      seeds.push_back(rec(seedId(i, j).c_str(), -1 - j));
      seedValues[seedId(i, j)] = -1 - j;
    }
  }
  makeKeyed(seeds);
  table.close();

  void* mapped = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mapped, MAP_FAILED);
  Shared* shared = new (mapped) Shared{};
  auto msNow = monotonicMs;
  long begun = msNow();
  for (int i = 0; i < processes; ++i) slots[static_cast<size_t>(i)].pid = start(i, slots[static_cast<size_t>(i)], shared);

  // Users are killed at random moments until the work is done: every kind
  // of change acknowledged often enough, enough kills, and the time asked
  // for passed.
  auto ofKind = [&](Role role) { return shared->acknowledged[static_cast<int>(role)].load(); };
  const bool killing = envNumber("QO_MANY_USERS_KILLS", 1) != 0;
  std::mt19937 random(12345);
  int kills = 0;
  for (;;) {
    usleep(static_cast<useconds_t>((100 + random() % 300) * 1000));
    long elapsed = msNow() - begun;
    bool enough = ofKind(Role::single) >= kEnoughOfEachKind && ofKind(Role::batch) >= kEnoughOfEachKind &&
                  ofKind(Role::updater) >= kEnoughOfEachKind && (!killing || kills >= kEnoughKills);
    if ((enough && elapsed >= seconds * 1000L) || elapsed > std::max(kLongestRunMs, seconds * 2000L)) break;
    if (!killing) continue;
    int victim = static_cast<int>(random() % static_cast<unsigned>(processes));
    Slot& s = slots[static_cast<size_t>(victim)];
    ::kill(s.pid, SIGKILL);
    waitpid(s.pid, nullptr, 0);
    ++kills;
    s.pid = start(victim, s, shared);
  }
  shared->stop.store(1);
  long ranMs = msNow() - begun;
  EXPECT_GE(ofKind(Role::single), kEnoughOfEachKind) << "single appends acknowledged in " << ranMs << " ms";
  EXPECT_GE(ofKind(Role::batch), kEnoughOfEachKind) << "batches acknowledged in " << ranMs << " ms";
  EXPECT_GE(ofKind(Role::updater), kEnoughOfEachKind) << "updates acknowledged in " << ranMs << " ms";
  if (killing) {
    EXPECT_GE(kills, kEnoughKills);
  }
  for (Slot& s : slots) {
    int status = 0;
    waitpid(s.pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a user ended otherwise: " << status;
  }

  Logged logged = readLogs(processes);
  std::string refusals;
  for (size_t i = 0; i < logged.refusals.size() && i < 10; ++i) refusals += logged.refusals[i] + "\n";
  EXPECT_TRUE(logged.refusals.empty()) << logged.refusals.size() << " refused:\n" << refusals;

  ASSERT_TRUE(table.open(tablePath().c_str())) << message();
  std::map<std::string, std::vector<int32_t>> live;
  std::vector<unsigned char> file = bytes("t.yb");
  long records = i32(file, 4);
  for (long p = 0; p < records; ++p) {
    const char* r = reinterpret_cast<const char*>(file.data()) + dataStart + p * recordSize;
    if (!(r[0] & RECFLAG_DELETED)) live[text(r, 5)].push_back(intAt(r, 13));
  }
  long missing = 0, doubled = 0, wrong = 0;
  for (const auto& [key, value] : logged.appended) {
    auto found = live.find(key);
    if (found == live.end()) ++missing;
    else if (found->second.size() != 1) ++doubled;
    else if (found->second[0] != value) ++wrong;
  }
  for (const auto& [key, start] : seedValues) {
    auto found = live.find(key);
    ASSERT_TRUE(found != live.end() && found->second.size() == 1) << key;
    auto u = logged.updated.find(key);
    int32_t acknowledged = u == logged.updated.end() ? start : u->second.first;
    int32_t tried = u == logged.updated.end() ? start : u->second.second;
    if (u != logged.updated.end() && u->second.first == 0) acknowledged = start;
    EXPECT_TRUE(found->second[0] == acknowledged || found->second[0] == tried)
        << key << " holds " << found->second[0] << ", acknowledged " << acknowledged;
  }
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(doubled, 0);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(fiCheckIndexEntries(&table), 1) << message();
  expectIndexesMatchTheTable(0);
  std::printf("many users: %d processes, %ld ms, %d kills, %ld operations acknowledged, %ld records, "
              "slowest operation %ld ms, slowest open %ld ms\n",
              processes, ranMs, kills, logged.acknowledged, records, logged.slowest, logged.slowestOpen);
  munmap(mapped, sizeof(Shared));
}

}  // namespace
}  // namespace storage_test
