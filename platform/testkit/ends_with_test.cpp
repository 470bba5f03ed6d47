// Exercised by tests/platform/case_time_limit_test.cpp.
#include "platform/testkit/ends_with_test.h"

#include <sys/prctl.h>
#include <unistd.h>

namespace qoplat::testkit {

bool endsWithTest(pid_t parent, int signal) {
  // A parent that ended before the request was made sends nothing: the
  // child has been handed to another process by then.
  return prctl(PR_SET_PDEATHSIG, signal) == 0 && getppid() == parent;
}

}  // namespace qoplat::testkit
