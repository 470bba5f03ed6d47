// The library's ten entry points, found by name by the run time: charts
// are made from stored blocks, fed with values, labels and axis bounds,
// and drawn into a rectangle of a device context.
// Exercised by tests/qochart/chart_block_test.cpp.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "outside/qochart/chart_draw.h"
#include "outside/qochart/chart_sheet.h"
#include "outside/qochart/chart_table.h"

#define QOCHART_EXPORT extern "C" __attribute__((visibility("default")))

using namespace qochart;

// The stored block is read up to its size, which its first four bytes give
// (the run time's data block); null makes a new bar chart.
QOCHART_EXPORT uint32_t createChart(const unsigned char* block) {
  std::string_view bytes;
  if (block) {
    uint32_t size;
    std::memcpy(&size, block, 4);
    if (size > (64u << 20)) return 0;
    bytes = std::string_view(reinterpret_cast<const char*>(block + 4), size);
  }
  std::optional<Chart> chart = readBlock(bytes);
  return chart ? addChart(std::make_unique<Chart>(std::move(*chart))) : 0;
}

QOCHART_EXPORT uint32_t copyChart(uint32_t handle) {
  Chart* chart = chartOf(handle);
  return chart ? addChart(std::make_unique<Chart>(*chart)) : 0;
}

QOCHART_EXPORT void deleteChart(uint32_t handle) { removeChart(handle); }

QOCHART_EXPORT void showchart1(uint32_t handle, HDC dc, RECT box) {
  if (Chart* chart = chartOf(handle)) drawChart(*chart, dc, box);
}

QOCHART_EXPORT void dshowchart1(uint32_t handle, HDC dc, RECT box) {
  if (Chart* chart = chartOf(handle)) drawChart(sampleOf(*chart), dc, box);
}

QOCHART_EXPORT void setData1(uint32_t handle, int count, const int32_t* values) {
  Chart* chart = chartOf(handle);
  if (!chart) return;
  chart->values.clear();
  if (!values || count <= 0) return;
  size_t n = std::min<size_t>(static_cast<size_t>(count), kMaxValues);
  chart->values.assign(values, values + n);
}

QOCHART_EXPORT void setAxisName1(uint32_t handle, int count, const unsigned char* packed) {
  if (Chart* chart = chartOf(handle)) chart->labels = unpackTexts(packed, count);
}

QOCHART_EXPORT void setLegendName1(uint32_t handle, int count, const unsigned char* packed) {
  if (Chart* chart = chartOf(handle)) chart->legends = unpackTexts(packed, count);
}

QOCHART_EXPORT void setAxisMinMax1(uint32_t handle, int code, int32_t value) {
  if (Chart* chart = chartOf(handle)) chart->setLimit(code, value);
}

// The settings value is the handle of the chart to set up; 1 when the
// person changed it, 0 when cancelled or when there is no such chart.
QOCHART_EXPORT intptr_t CreatePropertySheet(HWND owner, intptr_t settings) {
  Chart* chart = chartOf(static_cast<uint32_t>(settings));
  return chart ? runSettingsSheet(owner, *chart) : 0;
}
