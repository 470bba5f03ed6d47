// Painting a tool bar of 20 picture buttons, as the main window does when a
// document comes forward and every tool's state is set anew.
#include <benchmark/benchmark.h>

#include <vector>

#include "controls/toolbar.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "shell/library_objects.h"

namespace {

LRESULT CALLBACK hostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND makeHost() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = hostProc;
  wc.lpszClassName = "QoToolbarBenchHost";
  RegisterClassA(&wc);
  return CreateWindowExA(0, "QoToolbarBenchHost", "", WS_POPUP | WS_VISIBLE, 0, 0, 800, 60, nullptr, nullptr, nullptr,
                         nullptr);
}

cToolbar* makeBar(HWND host) {
  const cLibraryObjects& objects = qolObjects();
  std::vector<TBITEM> items;
  for (int i = 0; i < 20; ++i) {
    HBITMAP picture = objects.bitmaps[int(LibraryBitmap::MediaPlay) + i % 9];
    items.push_back(TBITEM{i % 4 == 1 ? 1 : 0, picture, uint16_t(100 + i), "도구"});
  }
  cToolbar* bar = newToolbar(host, 1, 3);
  bar->setItem(items.data(), int(items.size()));
  const int layout[] = {0, 1, 2, 3, -1, 4, 5, 6, 7, -1, 8, 9, 10, 11, -1, 12, 13, 14, 15, -1, 16, 17, 18, 19, -9};
  bar->showItem(layout);
  bar->move(0, 0);
  bar->show();
  return bar;
}

// The whole bar invalidated and painted: the strip, its gripper and
// separators and all 20 buttons with their pictures.
void BM_PaintToolbarOf20Buttons(benchmark::State& state) {
  static HWND host = makeHost();
  static cToolbar* bar = makeBar(host);
  UpdateWindow(host);
  for (auto _ : state) {
    RedrawWindow(bar->wnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  }
  state.counters["buttons"] = bar->buttonCount();
}
BENCHMARK(BM_PaintToolbarOf20Buttons)->Unit(benchmark::kMicrosecond);

}  // namespace
