// The process startup_bench starts as a user starts the application: with
// the sample application's folder it loads the launcher's module named
// after the application, runs the library's start to the painted main
// window (the logo's two seconds pass on the test clock), writes the
// machine's clock at that moment to its output and closes the window.
// With "--end" it writes the clock and ends at once: a process that only
// starts and ends, with the same libraries loaded.
#include <time.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/system/modules.h"
#include "platform/testkit/ui_driver.h"
#include "platform/window/window.h"
#include "services/app_info.h"
#include "shell/qox_init.h"

namespace {

double machineSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  if (std::strcmp(argv[1], "--end") == 0) {
    std::printf("%.9f\n", machineSeconds());
    return 0;
  }
  HMODULE launcher = LoadLibraryA((std::string(argv[1]) + "/addrbook").c_str());
  if (!launcher) return 3;
  qoplat::testkit::UiDriver ui;
  double shown = 0;
  ui.whenWaiting([&] {
    HWND main = qoApp()->getAppTopWindow();
    UpdateWindow(main);
    shown = machineSeconds();
    PostMessageA(main, WM_CLOSE, 0, 0);
  });
  if (qoxInit(launcher, nullptr, nullptr, 1) != 0 || shown == 0) return 4;
  std::printf("%.9f\n", shown);
  return 0;
}
