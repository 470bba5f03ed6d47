// An EAN-13 with its text line drawn into a 300 x 100 memory bitmap, as a
// form's barcode object draws it: the plug-in loaded by name for the draw.
// Goal: under 0.2 ms a drawing.
#include <benchmark/benchmark.h>

#include "core/files.h"
#include "forms/barcode.h"
#include "platform/window/window.h"

namespace {

void BM_Ean13WithTextLineInto300x100(benchmark::State& state) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 300, 100);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  cBarcode barcode;
  barcode.setType("EAN-13");
  barcode.setText(1);
  barcode.setMargin(10, 5);
  RECT rect{0, 0, 300, 100};
  // Cleared once: every drawing paints the same pixels again.
  PatBlt(dc, 0, 0, 300, 100, WHITENESS);
  for (auto _ : state) {
    if (barcode.draw(dc, "590123412345", &rect) != 1) state.SkipWithError("not drawn");
  }
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}
BENCHMARK(BM_Ean13WithTextLineInto300x100)->Unit(benchmark::kMicrosecond);

// The part of a drawing that finds the plug-in by name and its entry.
void BM_PluginFoundByName(benchmark::State& state) {
  for (auto _ : state) {
    HMODULE plugin = qoLoadLibrary("QOBAR.11.DLL");
    benchmark::DoNotOptimize(qoGetProcAddress(plugin, "DrawBarcode"));
  }
}
BENCHMARK(BM_PluginFoundByName)->Unit(benchmark::kMicrosecond);

}  // namespace
