// Runs work in a child process that the file layer kills at its nth write,
// for n = 1, 2, ... until the work runs through without meeting its kill
// point, so that a test can look at what a crash at every write leaves.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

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

}  // namespace storage_test
