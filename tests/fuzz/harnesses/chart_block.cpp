// A chart's stored block as the chart library meets it in a form: made
// into a chart through its entry point, given axis bounds its bytes pick,
// and drawn into a small picture in its own kind and as the sample.
#include <cstring>
#include <string>
#include <vector>

#include "outside/qochart/chart_draw.h"
#include "outside/qochart/chart_table.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"
#include "tests/fuzz/harnesses/harnesses.h"

extern "C" uint32_t createChart(const unsigned char* block);
extern "C" void deleteChart(uint32_t handle);

int fuzzChartBlock(const uint8_t* data, size_t size) {
  std::vector<unsigned char> block(4 + size);
  uint32_t n = static_cast<uint32_t>(size);
  std::memcpy(block.data(), &n, 4);
  if (size) std::memcpy(block.data() + 4, data, size);
  uint32_t handle = createChart(block.data());
  qochart::Chart* chart = qochart::chartOf(handle);
  if (!chart) return 0;
  for (size_t i = 0; i + 4 < size && i < 24; i += 4) {
    int32_t value;
    std::memcpy(&value, data + size - 4 - i, 4);
    chart->setLimit(static_cast<int>(data[i] % 8), value);
  }
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 160, 100);
  HGDIOBJ old = SelectObject(dc, bitmap);
  qochart::drawChart(*chart, dc, RECT{0, 0, 160, 100});
  qochart::drawChart(qochart::sampleOf(*chart), dc, RECT{10, 10, 150, 90});
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  deleteChart(handle);
  return 0;
}
