// The sample application made by its generator in a folder of its own,
// for the start-up benchmarks.
#pragma once

#include <cstdlib>
#include <string>

#include "bench/machine_clock.h"
#include "platform/testkit/temp_folder.h"

namespace qobench {

inline constexpr const char* kSampleAppName = "addrbook";

// Writes the sample into the folder with qosample; false when it failed.
inline bool makeSample(const qoplat::testkit::TempFolder& folder) {
  std::string make = std::string(QO_BENCH_BIN_DIR) + "/qosample '" + folder.path() + "' > /dev/null";
  return std::system(make.c_str()) == 0;
}

}  // namespace qobench
