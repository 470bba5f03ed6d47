// A month painted as forms and reports draw a calendar item: the plug-in
// found by name once, then its month painted into a 280 x 240 memory bitmap
// with the default settings; and a calendar window's month with a text on
// every day repainted through its paint message. Goal: a month within 1 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

#include "core/files.h"
#include "platform/window/paint.h"
#include "platform/window/window.h"

namespace {

typedef int (*CalDisplay)(HDC, uint32_t, const void*, int, int, int, int);
typedef HWND (*CalCreate)(HWND, DWORD, DWORD, int, int, int, const void*, uint32_t);

template <class Fn>
Fn entry(HMODULE plugin, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(qoGetProcAddress(plugin, name)));
}

constexpr uint32_t kDecember2026 = 2026u << 16 | 12u << 8 | 16u;
constexpr UINT kCalSetText = 0x8000 + 32;
constexpr UINT kCalPaint = 0x8000 + 35;

struct Canvas {
  Canvas(int w, int h) {
    HDC screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(nullptr, screen);
    old = SelectObject(dc, bitmap);
  }
  ~Canvas() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
};

void BM_MonthPaintedInto280x240(benchmark::State& state) {
  HMODULE plugin = qoLoadLibrary("QOCAL.11.DLL");
  auto display = entry<CalDisplay>(plugin, "calDisplay");
  if (!display) {
    state.SkipWithError("no calendar plug-in");
    return;
  }
  Canvas canvas(280, 240);
  for (auto _ : state) benchmark::DoNotOptimize(display(canvas.dc, kDecember2026, nullptr, 0, 0, 280, 240));
}
BENCHMARK(BM_MonthPaintedInto280x240)->Unit(benchmark::kMicrosecond);

void BM_WindowMonthWithDayTextsRepainted(benchmark::State& state) {
  HMODULE plugin = qoLoadLibrary("QOCAL.11.DLL");
  auto create = entry<CalCreate>(plugin, "calCreate");
  if (!create) {
    state.SkipWithError("no calendar plug-in");
    return;
  }
  HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 420, 380, HWND(), HMENU(), HINSTANCE(), nullptr);
  HWND calendar = create(parent, WS_CHILD | WS_VISIBLE, 0, 420, 380, 1, nullptr, kDecember2026);
  for (int day = 1; day <= 31; ++day) {
    char text[16];
    std::snprintf(text, sizeof text, "11.%d", day);
    SendMessageA(calendar, kCalSetText, WPARAM(text), LPARAM(kDecember2026 - 16 + day));
  }
  Canvas canvas(420, 380);
  RECT r{0, 0, 420, 380};
  for (auto _ : state)
    benchmark::DoNotOptimize(SendMessageA(calendar, kCalPaint, WPARAM(static_cast<uint32_t>(canvas.dc)), LPARAM(&r)));
  DestroyWindow(parent);
}
BENCHMARK(BM_WindowMonthWithDayTextsRepainted)->Unit(benchmark::kMicrosecond);

}  // namespace
