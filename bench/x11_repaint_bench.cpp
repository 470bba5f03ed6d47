// A full 1024 x 768 window on a private X server (Xvfb): how long its
// pixels take to reach the server once painted (MIT-SHM, and plain
// XPutImage for a server that does not share memory).
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/testkit/x_server.h"
#include "platform/window/backend.h"
#include "platform/window/paint.h"
#include "platform/window/window.h"
#include "platform/x11/x11_start.h"

namespace {

void repaintReachesTheServer(benchmark::State& state) {
  // Without MIT-SHM the same window goes by XPutImage.
  qoplat::testkit::XServer server(state.range(0) != 0);
  if (!server.running()) {
    state.SkipWithError("Xvfb did not start");
    return;
  }
  if (!qoplat::x11::openDisplay(server.name().c_str())) {
    state.SkipWithError("cannot open the display");
    return;
  }
  HWND w = CreateWindowExA(0, "static", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, nullptr, nullptr, nullptr);
  UpdateWindow(w);
  qoplat::x11::syncDisplay();
  for (auto _ : state) {
    // The whole window is painted again and sent; the time ends when the
    // server has answered a round trip after the pixels.
    InvalidateRect(w, nullptr, TRUE);
    UpdateWindow(w);
    qoplat::x11::syncDisplay();
  }
  state.SetLabel(state.range(0) ? "MIT-SHM" : "XPutImage");
  DestroyWindow(w);
  qoplat::x11::closeDisplay();
}
BENCHMARK(repaintReachesTheServer)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
