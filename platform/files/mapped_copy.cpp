// Exercised by tests/platform/file_api_test.cpp.
#include "platform/files/mapped_copy.h"

#include <pthread.h>
#include <setjmp.h>
#include <signal.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace qoplat {
namespace {

// Where a fault during this thread's copy returns to; null outside one.
// Volatile, and fenced around the copy: the copy reads none of it, and
// the stores would otherwise be free to move past it or vanish.
thread_local sigjmp_buf* volatile tCopyReturn = nullptr;
struct sigaction gFormerBusAction;

void onBusError(int signal, siginfo_t* info, void* context) {
  if (sigjmp_buf* back = tCopyReturn) {
    tCopyReturn = nullptr;
    siglongjmp(*back, 1);
  }
  // A fault outside a copy is none of ours: whoever handled it before
  // does, or the default action ends the process as it would have.
  const struct sigaction& former = gFormerBusAction;
  if (former.sa_flags & SA_SIGINFO) {
    if (former.sa_sigaction) {
      former.sa_sigaction(signal, info, context);
      return;
    }
  } else if (former.sa_handler != SIG_DFL && former.sa_handler != SIG_IGN) {
    former.sa_handler(signal);
    return;
  }
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(SIGBUS, &fallback, nullptr);
  // Returning repeats the faulting access, which the default action ends.
}

void catchBusErrors() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    // Not blocked while it runs: the jump out of the handler leaves the
    // signal mask as it is, and a blocked SIGBUS would end the process at
    // the next fault.
    action.sa_flags = SA_SIGINFO | SA_NODEFER | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, &gFormerBusAction);
  });
}

}  // namespace

bool copyFromMapping(void* to, const void* from, size_t count) {
  catchBusErrors();
  sigjmp_buf back;
  if (sigsetjmp(back, 0) != 0) {
    sigset_t bus;
    sigemptyset(&bus);
    sigaddset(&bus, SIGBUS);
    pthread_sigmask(SIG_UNBLOCK, &bus, nullptr);
    return false;
  }
  tCopyReturn = &back;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::memcpy(to, from, count);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  tCopyReturn = nullptr;
  return true;
}

}  // namespace qoplat
