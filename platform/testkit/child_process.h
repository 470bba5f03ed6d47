// A second process for tests of what processes do to each other (share
// modes, locks). The child runs a function and ends with its result; the
// two sides step each other through pipes.
#pragma once

#include <sys/types.h>

#include <functional>

namespace qoplat::testkit {

class ChildProcess {
 public:
  // Forks; the child runs body(*this) and ends with its result.
  explicit ChildProcess(const std::function<int(ChildProcess&)>& body);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Child side: tell the parent a step is done; wait for the parent's go.
  void signalParent();
  void waitForParent();

  // Parent side: wait for the child's signal (false when it ended first);
  // let the child go on; wait for its end and take its result.
  bool waitForChild();
  void letChildGo();
  int finish();

 private:
  pid_t pid_ = -1;
  int toChild_[2] = {-1, -1};
  int toParent_[2] = {-1, -1};
  bool finished_ = false;
  int result_ = -1;
};

}  // namespace qoplat::testkit
