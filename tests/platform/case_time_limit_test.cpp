// The time limit the display tests give each of their cases.
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/case_time_limit.h"

namespace {

TEST(CaseTimeLimit, ACaseStillRunningAtItsLimitStopsItsProgramNamingItself) {
  // The threadsafe style runs the statement in a newly started copy of the program, not a bare
  // fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        qotest::CaseTimeLimit limit(1);
        for (;;) pause();
      },
      testing::ExitedWithCode(1),
      "CaseTimeLimit.ACaseStillRunningAtItsLimitStopsItsProgramNamingItself did not end within 1 seconds; it was "
      "stopped in:\n");
}

TEST(CaseTimeLimit, ACaseThatEndsInTimeLeavesNoAlarmBehind) {
  { qotest::CaseTimeLimit limit(60); }
  // alarm(0) returns the seconds left on a pending alarm, so zero shows the limit's destructor
  // cancelled it.
  EXPECT_EQ(alarm(0), 0u);
}

}  // namespace
