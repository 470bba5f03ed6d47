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

// The middle of the times in seconds (the mean of the two middle ones for
// an even count), in milliseconds, for the start-up benches: one slow start
// on a shared machine moves the mean, not the median.
inline double medianMs(std::vector<double> seconds) {
  if (seconds.empty()) return 0;
  std::sort(seconds.begin(), seconds.end());
  size_t n = seconds.size();
  return 1e3 * (n % 2 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2);
}

inline double machineSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

}  // namespace qobench
