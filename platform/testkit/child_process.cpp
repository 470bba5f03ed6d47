// Exercised by tests/platform/file_api_test.cpp.
#include "platform/testkit/child_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace qoplat::testkit {

ChildProcess::ChildProcess(const std::function<int(ChildProcess&)>& body) {
  // When a pipe cannot be made, nothing is forked: pid_ stays -1 and finish answers -1.
  if (pipe(toChild_) != 0 || pipe(toParent_) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(toChild_[1]);
    close(toParent_[0]);
    int rc = body(*this);
    // _exit leaves out the exit handlers and the flushing of stdio buffers, which the child
    // inherited as copies from the parent.
    _exit(rc);
  }
  close(toChild_[0]);
  // The parent must give up its copy of the write end, or waitForChild would block for good once
  // the child has ended without a signal.
  close(toParent_[1]);
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !finished_) {
    letChildGo();
    finish();
  }
  if (toChild_[1] >= 0) close(toChild_[1]);
  if (toParent_[0] >= 0) close(toParent_[0]);
}

void ChildProcess::signalParent() {
  char c = 1;
  while (write(toParent_[1], &c, 1) < 0 && errno == EINTR) {
  }
}

void ChildProcess::waitForParent() {
  char c;
  while (read(toChild_[0], &c, 1) < 0 && errno == EINTR) {
  }
}

bool ChildProcess::waitForChild() {
  char c;
  ssize_t n;
  while ((n = read(toParent_[0], &c, 1)) < 0 && errno == EINTR) {
  }
  return n == 1;
}

void ChildProcess::letChildGo() {
  char c = 1;
  while (write(toChild_[1], &c, 1) < 0 && errno == EINTR) {
  }
}

int ChildProcess::finish() {
  if (finished_) return result_;
  finished_ = true;
  if (pid_ <= 0) return result_;
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by a signal has no exit code and gives -1.
  result_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result_;
}

}  // namespace qoplat::testkit
