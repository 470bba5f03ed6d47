// Start-up of the sample application: from the launcher's call of qoxInit
// to its main window painted and the message loop waiting for the user. The
// logo's two seconds pass on the test clock and are not counted; closing
// the window and releasing everything afterwards are not counted either.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <time.h>

#include "app/qox_init.h"
#include "platform/system/modules.h"
#include "platform/testkit/temp_folder.h"
#include "platform/testkit/ui_driver.h"
#include "platform/window/window.h"
#include "services/app_info.h"

namespace {

constexpr const char* kAppName = "addrbook";

// Seconds on the machine's clock (not the test clock the driver sets).
double machineSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The sample application made by its generator in a folder of its own,
// with a stand-in for the launcher's module named after it.
struct SampleApplication {
  qoplat::testkit::TempFolder folder;
  HMODULE launcher = nullptr;
  SampleApplication() {
    std::string make = std::string(QO_BENCH_BIN_DIR) + "/qosample '" + folder.path() + "' > /dev/null";
    if (std::system(make.c_str()) != 0) return;
    std::filesystem::copy_file(std::string(QO_BENCH_BIN_DIR) + "/qobar.11", folder / kAppName);
    launcher = LoadLibraryA((folder / kAppName).c_str());
  }
};

void BM_StartToPaintedMainWindow(benchmark::State& state) {
  static SampleApplication app;
  if (!app.launcher) {
    state.SkipWithError("the sample application could not be made");
    return;
  }
  qoplat::testkit::UiDriver ui;
  for (auto _ : state) {
    double begin = machineSeconds(), shown = begin;
    ui.whenWaiting([&] {
      HWND main = qoApp()->getAppTopWindow();
      UpdateWindow(main);
      shown = machineSeconds();
      PostMessageA(main, WM_CLOSE, 0, 0);
    });
    if (qoxInit(app.launcher, nullptr, nullptr, 1) != 0) {
      state.SkipWithError("the sample application did not start");
      return;
    }
    state.SetIterationTime(shown - begin);
  }
}
BENCHMARK(BM_StartToPaintedMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
