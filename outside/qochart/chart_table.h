// The library's charts by handle: handles are numbers the library hands
// out, so a handle that was never made or is already deleted finds nothing
// instead of touching freed memory.
#pragma once

#include <cstdint>
#include <memory>

#include "outside/qochart/chart_model.h"

namespace qochart {

uint32_t addChart(std::unique_ptr<Chart> chart);
// The chart of a handle, or null.
Chart* chartOf(uint32_t handle);
void removeChart(uint32_t handle);

}  // namespace qochart
