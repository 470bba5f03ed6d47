// Exercised by tests/platform/killed_test_leftovers_test.cpp.
// Exercised by tests/platform/x11_case_time_limit_test.cpp.
#include "platform/testkit/ends_with_test.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qoplat::testkit {
namespace {

// A line on its input says the owner removed the folder itself; the input's
// end without one, that the test program is gone. A server stopping as the
// program goes may still write into its folder: the removal is tried again
// for a while.
constexpr char kWatcher[] =
    "read -r _ && exit 0\n"
    "eval \"$2\"\n"
    "tries=0\n"
    "while [ -e \"$1\" ] && [ $tries -lt 100 ]; do\n"
    "  rm -rf -- \"$1\" 2>/dev/null || sleep 0.1\n"
    "  tries=$((tries + 1))\n"
    "done\n";

}  // namespace

bool endsWithTest(pid_t parent, int signal) {
  // A parent that ended before the request was made sends nothing: the
  // child has been handed to another process by then.
  return prctl(PR_SET_PDEATHSIG, signal) == 0 && getppid() == parent;
}

bool FolderEndsWithTest::watch(const std::string& folder, const std::string& beforeRemoving) {
  // A socket rather than a pipe: telling a watcher that is gone is no
  // signal that ends the test program.
  int ends[2];
  if (watcher_ >= 0 || socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
  const pid_t middle = fork();
  if (middle == 0) {
    // The watcher is the child of a child that ends at once: handed to the
    // system, it is no longer in the test program's tree.
    if (fork() != 0) _exit(0);
    setsid();
    dup2(ends[0], STDIN_FILENO);
    // Not holding the test's output, which the test runner reads to its end.
    const int nothing = open("/dev/null", O_WRONLY);
    dup2(nothing, STDOUT_FILENO);
    dup2(nothing, STDERR_FILENO);
    for (int fd = 3; fd < 1024; ++fd) close(fd);
    execl("/bin/sh", "sh", "-c", kWatcher, "sh", folder.c_str(), beforeRemoving.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ends[0]);
  if (middle < 0) {
    close(ends[1]);
    return false;
  }
  while (waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
  }
  watcher_ = ends[1];
  owner_ = getpid();
  return true;
}

FolderEndsWithTest::~FolderEndsWithTest() {
  if (watcher_ < 0) return;
  // A process forked from the test program that leaves speaks for nobody:
  // the program itself may still be killed.
  static const char kSeenTo[] = "\n";
  if (getpid() == owner_)
    while (send(watcher_, kSeenTo, 1, MSG_NOSIGNAL) < 0 && errno == EINTR) {
    }
  close(watcher_);
}

}  // namespace qoplat::testkit
