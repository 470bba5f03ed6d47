// Exercised by tests/platform/xls_workbook_test.cpp.
#include "platform/system/child_confinement.h"

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>
#include <vector>

namespace qoplat {
namespace {

#if defined(__x86_64__)
// Shuts a child process down to reading, plain memory and one output. keepOnlyAnswerDescriptor
// first clears the descriptors and returns the answer's new number, which
// confineToReadingAndAnswering then builds into a seccomp filter. Files to be read must be opened
// between the two calls, because the first closes everything above 3 and the second allows no
// open. The filter cannot be taken off again.
constexpr unsigned kAuditArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kAuditArch = AUDIT_ARCH_AARCH64;
#else
// Zero marks a processor without a filter here; confineToReadingAndAnswering then returns false
// before changing anything.
constexpr unsigned kAuditArch = 0;
#endif

// Calls allowed whatever their arguments: reading what is open, memory,
// signals' returns, locks between threads of the libraries, time, the end.
constexpr long kFreeCalls[] = {
    __NR_read,        __NR_pread64,     __NR_readv,       __NR_lseek,     __NR_close,
#ifdef __NR_fstat
    __NR_fstat,
#endif
    __NR_newfstatat,  __NR_brk,         __NR_munmap,      __NR_mremap,    __NR_madvise,
    __NR_futex,       __NR_rt_sigreturn, __NR_rt_sigprocmask, __NR_sigaltstack, __NR_getpid, __NR_gettid,
    __NR_sched_yield, __NR_clock_gettime, __NR_getrandom,  __NR_exit,      __NR_exit_group,
};

// Arguments are 64 bits wide but the filter loads 32, and on a little-endian machine the low half
// comes first. The arguments start at byte 16, so argument 2 is read at 32.
constexpr unsigned argLowWord(int n) { return static_cast<unsigned>(offsetof(struct seccomp_data, args) + 8 * n); }

sock_filter statement(unsigned short code, unsigned k) { return BPF_STMT(code, k); }
sock_filter jump(unsigned short code, unsigned k, unsigned char whenTrue, unsigned char whenFalse) {
  return BPF_JUMP(code, k, whenTrue, whenFalse);
}

std::vector<sock_filter> filterFor(int answerFd) {
  const sock_filter allow = statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
  const sock_filter kill = statement(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS);
  const sock_filter loadNumber = statement(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr));
  std::vector<sock_filter> f;
  f.push_back(statement(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)));
  // Call numbers differ between architectures, so this is settled before any number is compared. A
  // jump counts the instructions to skip: a match skips the kill.
  f.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, kAuditArch, 1, 0));
  f.push_back(kill);
  f.push_back(loadNumber);
  for (long call : kFreeCalls) {
    f.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(call), 0, 1));
    f.push_back(allow);
  }
  // Writes go to the answer alone.
  f.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, __NR_write, 0, 4));
  // The load replaces the call number, which does no harm because this branch ends in allow or
  // kill; other calls jumped past all four instructions.
  f.push_back(statement(BPF_LD | BPF_W | BPF_ABS, argLowWord(0)));
  f.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(answerFd), 0, 1));
  f.push_back(allow);
  f.push_back(kill);
  // Memory is taken and changed, never made executable.
  for (long call : {static_cast<long>(__NR_mmap), static_cast<long>(__NR_mprotect)}) {
    f.push_back(loadNumber);
    f.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(call), 0, 4));
    // Argument 2 is the protection for both mmap and mprotect, so one test serves the two.
    f.push_back(statement(BPF_LD | BPF_W | BPF_ABS, argLowWord(2)));
    f.push_back(jump(BPF_JMP | BPF_JSET | BPF_K, PROT_EXEC, 0, 1));
    f.push_back(kill);
    f.push_back(allow);
  }
  f.push_back(kill);
  return f;
}

}  // namespace

int keepOnlyAnswerDescriptor(int answerFd) {
  int answer = answerFd;
  if (answerFd != 3) {
    // Must come before the closing below, which starts at 4 and takes the old number with it if
    // that was higher.
    answer = dup2(answerFd, 3);
    if (answer < 0) return -1;
  }
  int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
  for (int fd = 0; fd < 3 && nothing >= 0; ++fd) dup2(nothing, fd);
  syscall(__NR_close_range, 4u, ~0u, 0u);
  return answer;
}

bool confineToReadingAndAnswering(int answerFd) {
  if (kAuditArch == 0) return false;
  std::vector<sock_filter> filter = filterFor(answerFd);
  sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
  // Without this flag the kernel refuses a filter from an unprivileged process.
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
  return syscall(__NR_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) == 0;
}

}  // namespace qoplat
