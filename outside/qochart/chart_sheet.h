// The chart's settings sheet: its kind, titles and what it shows, changed
// in a modal dialog over the owner.
#pragma once

#include <cstdint>

#include "outside/qochart/chart_model.h"
#include "platform/wintypes.h"

namespace qochart {

// 1 when the person confirmed (the chart then holds the settings), 0 when
// cancelled.
intptr_t runSettingsSheet(HWND owner, Chart& chart);

}  // namespace qochart
