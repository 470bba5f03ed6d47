// Drawing a chart of 1,000 points (line, bar, area) into an 800 x 500
// picture through the chart object, as a form repaints it.
#include <benchmark/benchmark.h>

#include <cmath>

#include "controls/chart_library.h"
#include "core/data_block.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"

namespace {

// The stored block of a chart of the kind, with nothing else set.
cData blockOfKind(uint16_t kind) {
  const unsigned char bytes[] = {'Q', 'O', 'C', 'H', 1, 0, static_cast<unsigned char>(kind), 0, 11, 0, 0, 0,
                                 255, 255, 255, 0, 255, 255, 255, 0, 0, 0, 0, 0, 96, 96, 96, 0,
                                 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  cData block;
  block.copyIn(bytes, sizeof bytes);
  return block;
}

void drawThousandPoints(benchmark::State& state) {
  cChart chart(blockOfKind(static_cast<uint16_t>(state.range(0))));
  if (!chart.isValid()) {
    state.SkipWithError("no chart library");
    return;
  }
  cArrayInt values;
  for (int i = 0; i < 1000; ++i) values.append(static_cast<int32_t>(500 + 400 * std::sin(i / 40.0) + (i * 37) % 90));
  chart.setData(&values);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 800, 500);
  HGDIOBJ old = SelectObject(dc, bitmap);
  for (auto _ : state) chart.draw(dc, RECT{0, 0, 800, 500});
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
}
// Kinds: 0 bar, 1 line, 3 area.
// The same chart without data: the frame, axes and texts alone.
void drawNoPoints(benchmark::State& state) {
  cChart chart(blockOfKind(1));
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 800, 500);
  HGDIOBJ old = SelectObject(dc, bitmap);
  for (auto _ : state) chart.draw(dc, RECT{0, 0, 800, 500});
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
}
BENCHMARK(drawNoPoints)->Unit(benchmark::kMillisecond);
BENCHMARK(drawThousandPoints)->Arg(0)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
