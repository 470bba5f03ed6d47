// Start-up of the sample application: from the launcher's call of qoxInit
// to its main window painted and the message loop waiting for the user. The
// logo's two seconds pass on the test clock and are not counted; closing
// the window and releasing everything afterwards are not counted either.
// Measured warm inside this process, and as a user starts it: a new
// process (startup_child) from its start to the painted window, beside a
// new process that loads the same libraries (the launcher's module and the
// run time) and ends, timed to the same moment after its libraries are
// loaded; each idle and beside another process writing to the disk and
// flushing.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <time.h>

#include "app/qox_init.h"
#include "bench/child_process.h"
#include "bench/machine_clock.h"
#include "bench/sample_for_bench.h"
#include "platform/system/modules.h"
#include "platform/testkit/temp_folder.h"
#include "platform/testkit/ui_driver.h"
#include "platform/window/window.h"
#include "services/app_info.h"

namespace {

using qobench::kSampleAppName;
using qobench::machineSeconds;
using qobench::medianMs;

// The sample application with a stand-in for the launcher's module named
// after it.
struct SampleApplication {
  qoplat::testkit::TempFolder folder;
  HMODULE launcher = nullptr;
  SampleApplication() {
    if (!qobench::makeSample(folder)) return;
    std::filesystem::copy_file(std::string(QO_BENCH_BIN_DIR) + "/qobar.11", folder / kSampleAppName);
    launcher = LoadLibraryA((folder / kSampleAppName).c_str());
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

// Another writer on the disk: 1 MB written and flushed over and over in a
// file of its own while it lives.
class DiskLoad {
 public:
  explicit DiskLoad(const std::string& path) : path_(path) {
    worker_ = std::thread([this] {
      int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0) return;
      std::vector<char> block(1 << 20, 'x');
      for (off_t at = 0; !stop_; at = (at + static_cast<off_t>(block.size())) % (64 << 20)) {
        if (pwrite(fd, block.data(), block.size(), at) < 0) break;
        fdatasync(fd);
      }
      ::close(fd);
    });
  }
  ~DiskLoad() {
    stop_ = true;
    worker_.join();
    std::filesystem::remove(path_);
  }

 private:
  std::string path_;
  std::atomic<bool> stop_{false};
  std::thread worker_;
};

// The median of the new process to its painted window and the CPU time
// it used, idle and beside the disk writer, for its peer's ratios.
double gPaintedMedianMs[2] = {0, 0};
double gPaintedCpuMs[2] = {0, 0};

// Starts startup_child with the arguments; the seconds from the start to
// the moment the child writes (its painted window, or its libraries
// loaded), the CPU seconds it had used then, and the seconds to its end.
// False when it failed.
bool runChild(const std::vector<std::string>& arguments, double& toWritten, double& cpu, double& toEnd) {
  qobench::ProcessStart how;
  how.program = std::string(QO_BENCH_BIN_DIR) + "/startup_child";
  how.arguments = arguments;
  how.environment = {"QO_HEADLESS=1", "HOME=" + std::string(getenv("HOME") ? getenv("HOME") : "/tmp")};
  how.readOutput = true;
  qobench::ChildProcess child(how);
  std::string text = child.firstOutput();
  bool ended = child.wait();
  toEnd = machineSeconds() - child.startedAt();
  double written = 0;
  if (!ended || std::sscanf(text.c_str(), "%lf %lf", &written, &cpu) != 2) return false;
  toWritten = written - child.startedAt();
  return true;
}

// A new process to its painted main window (argument 1: beside the disk
// writer).
void BM_NewProcessToPaintedMainWindow(benchmark::State& state) {
  static SampleApplication app;
  if (!app.launcher) {
    state.SkipWithError("the sample application could not be made");
    return;
  }
  std::unique_ptr<DiskLoad> load;
  if (state.range(0)) load = std::make_unique<DiskLoad>(app.folder / "load.bin");
  double cpu = 0;
  std::vector<double> times;
  for (auto _ : state) {
    double painted = 0, used = 0, ended = 0;
    if (!runChild({app.folder.path()}, painted, used, ended)) {
      state.SkipWithError("the sample application did not start");
      return;
    }
    cpu += used;
    times.push_back(painted);
    state.SetIterationTime(painted);
  }
  state.counters["cpu_ms"] = 1e3 * cpu / static_cast<double>(state.iterations());
  state.counters["median_ms"] = medianMs(times);
  gPaintedMedianMs[state.range(0) ? 1 : 0] = medianMs(times);
  gPaintedCpuMs[state.range(0) ? 1 : 0] = 1e3 * cpu / static_cast<double>(state.iterations());
}
BENCHMARK(BM_NewProcessToPaintedMainWindow)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// A new process of the same libraries that only loads them and ends: the
// launcher's module and the run time, loaded as the painted start loads
// them, with the run time's own start that the loader runs.
void BM_NewProcessThatOnlyStartsAndEnds(benchmark::State& state) {
  static SampleApplication app;
  if (!app.launcher) {
    state.SkipWithError("the sample application could not be made");
    return;
  }
  std::unique_ptr<DiskLoad> load;
  if (state.range(0)) load = std::make_unique<DiskLoad>(app.folder / "load.bin");
  double cpu = 0;
  std::vector<double> times;
  for (auto _ : state) {
    double loaded = 0, used = 0, ended = 0;
    if (!runChild({"--end", app.folder.path()}, loaded, used, ended)) {
      state.SkipWithError("the process did not run");
      return;
    }
    cpu += used;
    times.push_back(loaded);
    state.SetIterationTime(loaded);
  }
  state.counters["cpu_ms"] = 1e3 * cpu / static_cast<double>(state.iterations());
  state.counters["median_ms"] = medianMs(times);
  // The painted start's median beside this one, in the same conditions.
  double painted = gPaintedMedianMs[state.range(0) ? 1 : 0];
  if (painted > 0 && medianMs(times) > 0) state.counters["painted_ratio"] = painted / medianMs(times);
  // The CPU time beside it too: on a loaded machine the clock's ratio
  // mostly measures the waits for a processor.
  if (gPaintedCpuMs[state.range(0) ? 1 : 0] > 0 && cpu > 0)
    state.counters["painted_cpu_ratio"] =
        gPaintedCpuMs[state.range(0) ? 1 : 0] / (1e3 * cpu / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_NewProcessThatOnlyStartsAndEnds)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
