// The middle of a bench's times, for the start-up benches: one slow start
// on a shared machine moves the mean, not the median.
#pragma once

#include <algorithm>
#include <vector>

namespace qobench {

// The middle of the times in seconds (the mean of the two middle ones for
// an even count), in milliseconds; 0 for none.
inline double medianMs(std::vector<double> seconds) {
  if (seconds.empty()) return 0;
  std::sort(seconds.begin(), seconds.end());
  size_t n = seconds.size();
  return 1e3 * (n % 2 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2);
}

}  // namespace qobench
