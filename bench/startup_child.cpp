// The process startup_bench starts as a user starts the application: like
// the launcher it is linked with the platform layer only and loads the run
// time by name. With the sample application's folder it loads the
// launcher's module named after the application, runs the run time's
// entry to the painted main window (the logo's two seconds pass on the
// test clock), writes the machine's clock and the CPU time it used at
// that moment to its output, and closes the window. With "--end" and the
// folder it loads the same two modules, writes them and ends at once: a
// process of the same libraries that only starts and ends.
#include <time.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bench/machine_clock.h"
#include "platform/system/modules.h"
#include "platform/testkit/ui_driver.h"
#include "platform/window/window.h"

namespace {

using qobench::machineSeconds;
using Entry = int (*)(HINSTANCE, HINSTANCE, char*, int);
using TopWindowQuery = HWND (*)();

// The CPU seconds the process has used so far.
double cpuSeconds() {
  timespec used{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
  return double(used.tv_sec) + double(used.tv_nsec) / 1e9;
}

template <typename T>
T entryOf(HMODULE module, const char* name) {
  return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  bool onlyLoad = std::strcmp(argv[1], "--end") == 0;
  if (onlyLoad && argc < 3) return 2;
  HMODULE launcher = LoadLibraryA((std::string(argv[onlyLoad ? 2 : 1]) + "/addrbook").c_str());
  HMODULE library = LoadLibraryA("QO.11.DLL");
  if (onlyLoad) {
    if (!launcher || !library) return 3;
    std::printf("%.9f %.9f\n", machineSeconds(), cpuSeconds());
    return 0;
  }
  auto start = entryOf<Entry>(library, "qoxInit");
  auto topWindow = entryOf<TopWindowQuery>(library, "QueryAppTopWindow");
  if (!launcher || !start || !topWindow) return 3;
  qoplat::testkit::UiDriver ui;
  double shown = 0, used = 0;
  ui.whenWaiting([&] {
    HWND main = topWindow();
    UpdateWindow(main);
    shown = machineSeconds();
    used = cpuSeconds();
    PostMessageA(main, WM_CLOSE, 0, 0);
  });
  if (start(launcher, nullptr, nullptr, 1) != 0 || shown == 0) return 4;
  std::printf("%.9f %.9f\n", shown, used);
  return 0;
}
