// Runs work in a child process that the file layer kills at its nth write,
// for n = 1, 2, ... until the work runs through without meeting its kill
// point, so that a test can look at what a crash at every write leaves.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <time.h>

#include <functional>
#include <vector>

#include "platform/files/write_faults.h"

namespace storage_test {

// restore() puts the files back before every run; work() prepares, calls
// armKillAt() when the writes to cut begin, and returns true when it went
// through; check(n) looks at the files after the kill at write n. The
// number of kill points met; -1 when a child ended otherwise (failed work
// or a crash of its own).
enum class KillOutcome { Killed, RanThrough, EndedOtherwise };

// Runs work(n) in a child process; it calls armKillAt(n) when the writes
// to cut begin.
inline KillOutcome runKilledAt(const std::function<bool(int n)>& work, int n) {
  pid_t pid = fork();
  if (pid == 0) _exit(work(n) ? 0 : 1);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return KillOutcome::RanThrough;
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return KillOutcome::Killed;
  return KillOutcome::EndedOtherwise;
}

inline int sweepKillPoints(const std::function<void()>& restore, const std::function<bool(int n)>& work,
                           const std::function<void(int n)>& check, int most = 100) {
  for (int n = 1; n <= most; ++n) {
    restore();
    KillOutcome outcome = runKilledAt(work, n);
    if (outcome == KillOutcome::RanThrough) return n - 1;
    if (outcome != KillOutcome::Killed) return -1;
    check(n);
  }
  return -1;
}

inline void armKillAt(int n) { qoplat::armWriteFault(n, qoplat::WriteFault::Kill); }

// The order to look at n points in so that any first part of it spreads
// over all of them: the first, the last, the middle, then the middles of
// the halves, of the quarters, and so on.
inline std::vector<size_t> spreadOrder(size_t n) {
  std::vector<size_t> order;
  if (n == 0) return order;
  std::vector<bool> taken(n, false);
  auto take = [&](size_t i) {
    if (!taken[i]) order.push_back(i);
    taken[i] = true;
  };
  take(0);
  take(n - 1);
  for (size_t step = n; step > 1; step = (step + 1) / 2)
    for (size_t at = step / 2; at < n; at += step) take(at);
  for (size_t i = 0; i < n; ++i) take(i);
  return order;
}

// A bound on a sweep's time: on a crowded disk a sweep of every point
// takes minutes, so once its share of time is spent it stops, after at
// least `atLeast` points looked at (taken in spreadOrder they still reach
// over the whole operation).
class SweepTime {
 public:
  SweepTime(int seconds, int atLeast) : until_(nowMs() + seconds * 1000LL), atLeast_(atLeast) {}
  bool goOn(int looked) const { return looked < atLeast_ || nowMs() < until_; }

 private:
  static long long nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
  }
  long long until_;
  int atLeast_;
};

}  // namespace storage_test
