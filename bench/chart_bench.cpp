// Drawing a chart of 1,000 points (line, bar, area) into an 800 x 500
// picture through the chart object, as a form repaints it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "controls/chart_library.h"
#include "core/data_block.h"
#include "outside/qochart/chart_model.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"

namespace {

// The stored block of a chart of the kind, with nothing else set.
cData blockOfKind(uint16_t kind) {
  qochart::Chart chart;
  chart.kind = static_cast<qochart::Kind>(kind);
  std::string bytes = qochart::writeBlock(chart);
  cData block;
  block.copyIn(bytes.data(), static_cast<int>(bytes.size()));
  return block;
}

// An 800 x 500 picture to draw into.
class BenchCanvas {
 public:
  BenchCanvas()
      : screen_(GetDC(nullptr)), dc_(CreateCompatibleDC(screen_)), bitmap_(CreateCompatibleBitmap(screen_, 800, 500)) {
    old_ = SelectObject(dc_, bitmap_);
  }
  ~BenchCanvas() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
    ReleaseDC(nullptr, screen_);
  }
  BenchCanvas(const BenchCanvas&) = delete;
  BenchCanvas& operator=(const BenchCanvas&) = delete;
  HDC dc() const { return dc_; }

 private:
  HDC screen_, dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

void drawThousandPoints(benchmark::State& state) {
  cChart chart(blockOfKind(static_cast<uint16_t>(state.range(0))));
  if (!chart.isValid()) {
    state.SkipWithError("no chart library");
    return;
  }
  cArrayInt values;
  for (int i = 0; i < 1000; ++i) values.append(static_cast<int32_t>(500 + 400 * std::sin(i / 40.0) + (i * 37) % 90));
  chart.setData(&values);
  BenchCanvas canvas;
  for (auto _ : state) chart.draw(canvas.dc(), RECT{0, 0, 800, 500});
}
// Kinds: 0 bar, 1 line, 3 area.
// The same chart without data: the frame, axes and texts alone.
void drawNoPoints(benchmark::State& state) {
  cChart chart(blockOfKind(1));
  BenchCanvas canvas;
  for (auto _ : state) chart.draw(canvas.dc(), RECT{0, 0, 800, 500});
}
BENCHMARK(drawNoPoints)->Unit(benchmark::kMillisecond);
BENCHMARK(drawThousandPoints)->Arg(0)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
