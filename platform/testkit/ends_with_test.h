// The programs the test kit starts beside a test (its X server, a
// desktop's programs, its print server, the application under test) end
// with the test program however it ends: stopped by a case's time limit,
// crashed, stopped by a sanitizer. Left running, they would keep the
// display or port they hold, and the test runner, which reads the test's
// output until every program holding it has let it go, would wait until
// its own limit.
#pragma once

#include <sys/types.h>

namespace qoplat::testkit {

// Called in a child just forked, before it starts its program: the child
// is sent `signal` when the thread that forked it ends (the test kit
// starts its programs from the test program's main thread). False when
// the test program `parent` has ended already: the child should then end
// at once.
bool endsWithTest(pid_t parent, int signal);

}  // namespace qoplat::testkit
