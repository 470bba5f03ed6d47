// Seconds on the machine's clock (not the test clock a driver sets), for
// the start-up benchmarks and the processes they start.
#pragma once

#include <time.h>

namespace qobench {

inline double machineSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

}  // namespace qobench
