// Seconds on the machine's clock (not the test clock a driver sets), for
// the start-up benchmarks and the processes they start, and the median of
// several.
#pragma once

#include <time.h>

#include <algorithm>
#include <vector>

namespace qobench {

// The middle of the times measured (0 without any).
inline double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

inline double machineSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

}  // namespace qobench
