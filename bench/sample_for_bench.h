// What the start-up benchmarks share: the machine's clock, and the sample
// application made by its generator in a folder of its own.
#pragma once

#include <time.h>

#include <cstdlib>
#include <string>

#include "platform/testkit/temp_folder.h"

namespace qobench {

inline constexpr const char* kSampleAppName = "addrbook";

// Seconds on the machine's clock (not the test clock a driver sets).
inline double machineSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Writes the sample into the folder with qosample; false when it failed.
inline bool makeSample(const qoplat::testkit::TempFolder& folder) {
  std::string make = std::string(QO_BENCH_BIN_DIR) + "/qosample '" + folder.path() + "' > /dev/null";
  return std::system(make.c_str()) == 0;
}

}  // namespace qobench
