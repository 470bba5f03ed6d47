// Start-up of the sample application as a user starts it on a desktop: a
// new process of the launcher, named after the application in its folder,
// on a private X server, timed from the moment it is started to the moment
// its main window is on the screen (a window goes up only once painted).
// The logo's two seconds are not in it: the main window is shown, painted,
// while the logo waits. The process is ended after each start.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/child_process.h"
#include "bench/sample_for_bench.h"
#include "platform/testkit/temp_folder.h"
#include "platform/testkit/x_server.h"
#include "platform/text/cp949.h"

namespace {

using qobench::kSampleAppName;
using qobench::machineSeconds;

// The sample with the launcher copied in under the application's name
// beside the platform library, as scripts/run.sh does.
struct InstalledSample {
  qoplat::testkit::TempFolder folder;
  bool ok = false;
  InstalledSample() {
    if (!qobench::makeSample(folder)) return;
    std::filesystem::copy_file(std::string(QO_BENCH_BIN_DIR) + "/qolaunch", folder / kSampleAppName);
    std::filesystem::create_symlink(std::string(QO_BENCH_BIN_DIR) + "/libqoplatform.so", folder / "libqoplatform.so");
    ok = true;
  }
};

// Waits for a top-level window with the title to be mapped; false after
// ten seconds.
bool mainWindowMapped(Display* d, const std::string& utf8Title) {
  Atom name = XInternAtom(d, "_NET_WM_NAME", False);
  double give = machineSeconds() + 10;
  while (machineSeconds() < give) {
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
    timespec pause{0, 200 * 1000};
    nanosleep(&pause, nullptr);
  }
  return false;
}

void BM_NewProcessToMainWindowOnScreen(benchmark::State& state) {
  static InstalledSample app;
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
  for (auto _ : state) {
    XSync(d, True);
    qobench::ProcessStart how;
    how.program = app.folder / kSampleAppName;
    how.name = kSampleAppName;
    how.folder = app.folder.path();
    how.environment = qobench::ourEnvironmentWith({"DISPLAY=" + server.name()}, {"QO_HEADLESS"});
    qobench::ChildProcess child(how);
    bool shown = child.started() && mainWindowMapped(d, title);
    double end = machineSeconds();
    double begin = child.startedAt();
    if (!shown) {
      state.SkipWithError("the main window did not appear");
      break;
    }
    state.SetIterationTime(end - begin);
  }
  XCloseDisplay(d);
}
BENCHMARK(BM_NewProcessToMainWindowOnScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
