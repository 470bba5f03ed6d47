// Start-up of the sample application as a user starts it on a desktop: a
// new process of the launcher, named after the application in its folder,
// on a private X server, timed from the moment it is started to the moment
// its main window is on the screen (a window goes up only once painted).
// The logo's two seconds are not in it: the main window is shown, painted,
// while the logo waits. The process is ended after each start, by a kill:
// the next start finds its open still counted in the tables and checks
// every index entry, as after a crash; a second case puts the tables back
// as made before each start, as a run the person closed leaves them.
// Beside it, a new process on the same display that loads the same
// libraries (the platform, the launcher's module and the run time) and
// ends, timed to the moment they are loaded, and the ratio of the two
// medians. The first benchmark also starts such a bare process after each
// start of the launcher and gives the ratio of those medians: taken side
// by side, a machine whose load changes between the two benchmarks moves
// both alike.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/child_process.h"
#include "bench/machine_clock.h"
#include "bench/sample_for_bench.h"
#include "platform/testkit/temp_folder.h"
#include "platform/testkit/x_server.h"
#include "platform/text/cp949.h"

namespace {

using qobench::kSampleAppName;
using qobench::machineSeconds;
using qobench::medianMs;

// The sample with the launcher copied in under the application's name
// beside the platform library, as scripts/run.sh does; its files as made
// are kept aside.
struct InstalledSample {
  qoplat::testkit::TempFolder folder;
  qoplat::testkit::TempFolder asMade;
  bool ok = false;
  InstalledSample() {
    if (!qobench::makeSample(folder)) return;
    std::filesystem::copy(folder.path(), asMade.path(), std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(std::string(QO_BENCH_BIN_DIR) + "/qolaunch", folder / kSampleAppName);
    std::filesystem::create_symlink(std::string(QO_BENCH_BIN_DIR) + "/libqoplatform.so", folder / "libqoplatform.so");
    ok = true;
  }
  // The tables and documents put back as made, as a run the person closed
  // leaves them: a run ended by a kill leaves its open counted in the
  // tables, and the next start checks each index entry against the
  // records, as after a crash.
  void putBackAsMade() const {
    for (const auto& file : std::filesystem::directory_iterator(asMade.path()))
      if (file.is_regular_file())
        std::filesystem::copy_file(file.path(), folder / file.path().filename().string(),
                                   std::filesystem::copy_options::overwrite_existing);
  }
};

// A folder with a small module under the application's name, which the
// peer loads where the launcher is its own module.
struct ModuleFolder {
  qoplat::testkit::TempFolder folder;
  ModuleFolder() { std::filesystem::copy_file(std::string(QO_BENCH_BIN_DIR) + "/qobar.11", folder / kSampleAppName); }
};

// The medians of the launcher's starts to its window on the screen, after
// a run ended by a kill and after a closed one, for the peer's ratios.
double gOnScreenMedianMs[2] = {0, 0};

// A new process on the display that loads the libraries the launcher
// loads (startup_bare, linked as the launcher is, loading the run time and
// a small module) and ends: the seconds from its start to the moment they
// are loaded, or a negative number when it did not run. A peer linked with
// the test kit would also load its printing and bus libraries, which the
// launcher loads only when it first prints.
double bareStartSeconds(const ModuleFolder& module, const std::string& display) {
  qobench::ProcessStart how;
  how.program = std::string(QO_BENCH_BIN_DIR) + "/startup_bare";
  how.arguments = {module.folder.path()};
  how.folder = module.folder.path();
  how.environment = qobench::ourEnvironmentWith({"DISPLAY=" + display}, {"QO_HEADLESS"});
  how.readOutput = true;
  qobench::ChildProcess child(how);
  double loaded = 0, cpu = 0;
  bool ran = std::sscanf(child.firstOutput().c_str(), "%lf %lf", &loaded, &cpu) == 2;
  return child.wait() && ran ? loaded - child.startedAt() : -1;
}

// Waits for a top-level window with the title to be mapped; false after
// ten seconds. Between events it sleeps on the connection: woken every few
// hundred microseconds instead, on the launcher's own core it would take
// turns with the start it times (its bare peer is waited for the same way,
// on the pipe of its output).
bool mainWindowMapped(Display* d, const std::string& utf8Title) {
  Atom name = XInternAtom(d, "_NET_WM_NAME", False);
  double give = machineSeconds() + 10;
  for (double now = machineSeconds(); now < give; now = machineSeconds()) {
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type != MapNotify) continue;
      Atom type;
      int format;
      unsigned long count = 0, after;
      unsigned char* data = nullptr;
      bool found = XGetWindowProperty(d, e.xmap.window, name, 0, 256, False, AnyPropertyType, &type, &format, &count,
                                      &after, &data) == Success &&
                   data && std::string(reinterpret_cast<char*>(data), count) == utf8Title;
      if (data) XFree(data);
      if (found) return true;
    }
    pollfd connection{ConnectionNumber(d), POLLIN, 0};
    poll(&connection, 1, static_cast<int>((give - now) * 1000) + 1);
  }
  return false;
}

// Argument 0: each start follows a run ended by a kill (the bench ends
// each run so); 1: the tables are put back as made before each start
// (untimed), as after a run the person closed.
void BM_NewProcessToMainWindowOnScreen(benchmark::State& state) {
  static InstalledSample app;
  const bool afterClosedRun = state.range(0) != 0;
  if (!app.ok || !qoplat::testkit::XServer::installed()) {
    state.SkipWithError("the sample application could not be made, or Xvfb is missing");
    return;
  }
  qoplat::testkit::XServer server;
  Display* d = XOpenDisplay(server.name().c_str());
  if (!d) {
    state.SkipWithError("Xvfb did not start");
    return;
  }
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  std::string title = qoplat::cp949ToUtf8("주소록");
  static ModuleFolder bare;
  std::vector<double> times, bareTimes;
  for (auto _ : state) {
    if (afterClosedRun) app.putBackAsMade();
    XSync(d, True);
    qobench::ProcessStart how;
    how.program = app.folder / kSampleAppName;
    how.name = kSampleAppName;
    how.folder = app.folder.path();
    how.environment = qobench::ourEnvironmentWith({"DISPLAY=" + server.name()}, {"QO_HEADLESS"});
    double begin = 0, end = 0;
    {
      qobench::ChildProcess child(how);
      bool shown = child.started() && mainWindowMapped(d, title);
      end = machineSeconds();
      begin = child.startedAt();
      if (!shown) {
        state.SkipWithError("the main window did not appear");
        break;
      }
    }
    state.SetIterationTime(end - begin);
    times.push_back(end - begin);
    double bareSeconds = bareStartSeconds(bare, server.name());
    if (bareSeconds < 0) {
      state.SkipWithError("the bare process did not run");
      break;
    }
    bareTimes.push_back(bareSeconds);
  }
  XCloseDisplay(d);
  state.counters["median_ms"] = gOnScreenMedianMs[afterClosedRun ? 1 : 0] = medianMs(times);
  if (!bareTimes.empty()) {
    state.counters["bare_beside_ms"] = medianMs(bareTimes);
    state.counters["ratio_beside"] = medianMs(times) / medianMs(bareTimes);
  }
}
BENCHMARK(BM_NewProcessToMainWindowOnScreen)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// A new process on the same display that loads the libraries the launcher
// loads (startup_bare) and ends.
void BM_NewProcessThatOnlyLoadsTheLibraries(benchmark::State& state) {
  static ModuleFolder app;
  if (!qoplat::testkit::XServer::installed()) {
    state.SkipWithError("Xvfb is missing");
    return;
  }
  qoplat::testkit::XServer server;
  std::vector<double> times;
  for (auto _ : state) {
    double seconds = bareStartSeconds(app, server.name());
    if (seconds < 0) {
      state.SkipWithError("the process did not run");
      break;
    }
    state.SetIterationTime(seconds);
    times.push_back(seconds);
  }
  state.counters["median_ms"] = medianMs(times);
  if (gOnScreenMedianMs[0] > 0 && medianMs(times) > 0)
    state.counters["on_screen_ratio"] = gOnScreenMedianMs[0] / medianMs(times);
  if (gOnScreenMedianMs[1] > 0 && medianMs(times) > 0)
    state.counters["closed_on_screen_ratio"] = gOnScreenMedianMs[1] / medianMs(times);
}
BENCHMARK(BM_NewProcessThatOnlyLoadsTheLibraries)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
