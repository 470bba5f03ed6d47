// The run time's open dialog shown on a folder of 10,000 files: made,
// listed, painted and cancelled with Escape, as a person opening and
// leaving it.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/testkit/common_dialogs.h"
#include "platform/testkit/temp_folder.h"
#include "platform/testkit/ui_driver.h"
#include "platform/window/keys.h"
#include "services/app_info.h"
#include "shell/file_dialogs.h"

namespace {

void BM_OpenDialogOnTenThousandFiles(benchmark::State& state) {
  qoplat::testkit::TempFolder folder;
  for (int i = 0; i < 10000; ++i) folder.write("doc" + std::to_string(i) + (i % 2 ? ".yb" : ".txt"), "");
  qoApp()->setWorkDir(folder.path().c_str());
  qoplat::testkit::UiDriver ui;
  qoplat::testkit::CommonDialogRecorder dialogs;
  for (auto _ : state) {
    dialogs.show();
    ui.whenWaiting([&] { ui.pressKey(VK_ESCAPE); });
    char file[260] = {};
    DlgOpenFile(nullptr, "열기", file, sizeof file, nullptr, extAll(), 0);
  }
}
BENCHMARK(BM_OpenDialogOnTenThousandFiles)->Unit(benchmark::kMillisecond);

}  // namespace
