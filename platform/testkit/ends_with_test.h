// The programs the test kit starts beside a test (its X server, a
// desktop's programs, its print server, the application under test) end
// with the test program however it ends: stopped by a case's time limit,
// crashed, stopped by a sanitizer. Left running, they would keep the
// display or port they hold, and the test runner, which reads the test's
// output until every program holding it has let it go, would wait until
// its own limit.
#pragma once

#include <sys/types.h>

#include <string>

namespace qoplat::testkit {

// Called in a child just forked, before it starts its program: the child
// is sent `signal` when the thread that forked it ends (the test kit
// starts its programs from the test program's main thread). False when
// the test program `parent` has ended already: the child should then end
// at once.
bool endsWithTest(pid_t parent, int signal);

// A folder of the kit (a server's home) that goes with the test program
// when the program goes without removing it: killed, or stopped at a
// case's time limit. A watcher waits for the program's end; it stands
// outside the program's process tree, since the test runner kills that
// whole tree at its limit. When the program ended without dropping this
// object, the watcher runs `beforeRemoving` (shell commands, the folder in
// "$1"; for a server that outlives its starter) and removes the folder
// with everything in it.
class FolderEndsWithTest {
 public:
  FolderEndsWithTest() = default;
  // Dropped, it tells the watcher that the folder's owner has seen to it.
  ~FolderEndsWithTest();
  FolderEndsWithTest(const FolderEndsWithTest&) = delete;
  FolderEndsWithTest& operator=(const FolderEndsWithTest&) = delete;

  // Starts the watcher; false when it could not be started.
  bool watch(const std::string& folder, const std::string& beforeRemoving = {});

 private:
  // The test program's end of the watcher's connection: the watcher reads
  // it to its end, which comes when every holder has closed it.
  int watcher_ = -1;
  pid_t owner_ = 0;
};

}  // namespace qoplat::testkit
