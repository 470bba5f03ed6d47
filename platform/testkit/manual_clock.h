// Test control of the process clock. While a ManualClock lives, GetTickCount,
// GetLocalTime and Sleep use it; time moves only through advance() and Sleep.
#pragma once

#include "platform/wintypes.h"

namespace qoplat::testkit {

class ManualClock {
 public:
  // Local time is taken as the given wall time read in the process's time
  // zone; ticks start at startTicks.
  explicit ManualClock(const SYSTEMTIME& localStart, ULONGLONG startTicks = 1000);
  ManualClock();
  ~ManualClock();
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;

  void advance(ULONGLONG milliseconds);
};

}  // namespace qoplat::testkit
