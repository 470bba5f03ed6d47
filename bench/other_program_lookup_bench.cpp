// What a second start of a program that allows one copy spends looking for
// the first among other programs' windows on a desktop of forty, measured
// in round trips to the X server (the counter "round_trips": the time over
// that of one round trip on the same connection, measured in the same run);
// and, as its peer, the same questions asked window by window through Xlib.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/testkit/x_server.h"
#include "platform/text/cp949.h"
#include "platform/window/other_programs.h"
#include "platform/x11/x11_start.h"

namespace {

constexpr int kWindows = 40;

double secondsNow() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A private display with our process on it and forty shown windows of
// other programs: half of them other copies' main windows of other titles.
struct Desktop {
  Desktop() {
    if (!server.running() || !qoplat::x11::openDisplay(server.name().c_str())) return;
    others = std::make_unique<qoplat::testkit::XPerson>(server.name());
    Display* d = others->display();
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False), name = XInternAtom(d, "_NET_WM_NAME", False);
    Atom windowClass = XInternAtom(d, "_QO_WINDOW_CLASS", False);
    for (int i = 0; i < kWindows; ++i) {
      ::Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 10 * i, 10 * i, 200, 100, 0, 0, 0xFFFFFF);
      std::string title = qoplat::cp949ToUtf8("거래처 " + std::to_string(i));
      XChangeProperty(d, w, name, utf8, 8, PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                      static_cast<int>(title.size()));
      if (i % 2)
        XChangeProperty(d, w, windowClass, utf8, 8, PropModeReplace, reinterpret_cast<const unsigned char*>("qoQOP"),
                        5);
      XMapWindow(d, w);
      windows.push_back(w);
    }
    XSync(d, False);
    ready = true;
  }
  ~Desktop() {
    others.reset();
    qoplat::x11::closeDisplay();
  }
  // One round trip of our own connection, in seconds.
  static double roundTrip() {
    constexpr int kTimes = 200;
    double start = secondsNow();
    for (int i = 0; i < kTimes; ++i) qoplat::x11::syncDisplay();
    return (secondsNow() - start) / kTimes;
  }
  qoplat::testkit::XServer server;
  std::unique_ptr<qoplat::testkit::XPerson> others;
  std::vector<::Window> windows;
  bool ready = false;
};

Desktop& desktop() {
  static Desktop d;
  return d;
}

void BM_SecondStartLookupAmongFortyWindows(benchmark::State& state) {
  Desktop& d = desktop();
  if (!d.ready) {
    state.SkipWithError("no private X server");
    return;
  }
  double spent = 0;
  for (auto _ : state) {
    double start = secondsNow();
    benchmark::DoNotOptimize(qoplat::bringOtherProgramForward("qoQOP", "주소록"));
    spent += secondsNow() - start;
  }
  state.counters["round_trips"] = spent / static_cast<double>(state.iterations()) / Desktop::roundTrip();
}
BENCHMARK(BM_SecondStartLookupAmongFortyWindows)->Unit(benchmark::kMicrosecond);

// The peer: each window's class and title asked in turn, as Xlib asks.
void BM_EachWindowAskedInTurnThroughXlib(benchmark::State& state) {
  Desktop& d = desktop();
  if (!d.ready) {
    state.SkipWithError("no private X server");
    return;
  }
  Display* x = d.others->display();
  Atom utf8 = XInternAtom(x, "UTF8_STRING", False), name = XInternAtom(x, "_NET_WM_NAME", False);
  Atom windowClass = XInternAtom(x, "_QO_WINDOW_CLASS", False);
  double spent = 0;
  for (auto _ : state) {
    double start = secondsNow();
    for (::Window w : d.windows)
      for (Atom property : {windowClass, name}) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(x, w, property, 0, 1024, False, utf8, &type, &format, &count, &after, &data);
        if (data) XFree(data);
      }
    spent += secondsNow() - start;
  }
  state.counters["round_trips"] = spent / static_cast<double>(state.iterations()) / Desktop::roundTrip();
}
BENCHMARK(BM_EachWindowAskedInTurnThroughXlib)->Unit(benchmark::kMicrosecond);

}  // namespace
