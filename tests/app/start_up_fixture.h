// Starts the run time as the launcher does, on a program package written in
// a fresh folder beside a stand-in for the launcher's module (so that the
// application's file is in that folder), with the clock, message boxes and
// input in the test's hands; documents open with stand-in views.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/qox_init.h"
#include "core/error_state.h"
#include "platform/system/modules.h"
#include "platform/testkit/message_boxes.h"
#include "platform/testkit/temp_folder.h"
#include "platform/testkit/ui_driver.h"
#include "platform/window/window.h"
#include "services/app_info.h"
#include "tests/support/program_package_writer.h"
#include "tests/support/stand_in_views.h"

namespace qotest {

class StartUp : public testing::Test {
 protected:
  void SetUp() override {
    // Any module stands in for the launcher: only its file name counts.
    std::filesystem::copy_file(std::string(QO_BIN_DIR) + "/qobar.11", folder / kAppName);
    // The start document: a form without a base table, shown by a stand-in.
    writeDocumentHeader(folder / "START.FD", false);
  }
  void TearDown() override {
    if (launcher) FreeLibrary(launcher);
    qoErrorClear();
  }

  // Writes the package and runs qoxInit; `whileRunning` runs once the
  // application waits for input, with its main window.
  int start(const PackageContents& package, std::function<void(HWND)> whileRunning = {}) {
    EXPECT_EQ(writeProgramPackage(folder.path(), kAppName, package), 1);
    return run(std::move(whileRunning));
  }
  int run(std::function<void(HWND)> whileRunning = {}) {
    if (!launcher) launcher = LoadLibraryA((folder / kAppName).c_str());
    EXPECT_TRUE(launcher);
    if (whileRunning) ui.whenWaiting([this, whileRunning] { whileRunning(qoApp()->getAppTopWindow()); });
    return qoxInit(launcher, nullptr, nullptr, 1);
  }

 public:
  // What a person who closes the main window does.
  static void closeMainWindow(HWND main) { PostMessageA(main, WM_CLOSE, 0, 0); }

  static constexpr const char* kAppName = "addrbook";
  qoplat::testkit::TempFolder folder;
  qoplat::testkit::UiDriver ui;
  qoplat::testkit::MessageBoxRecorder boxes;
  StandInViews views;
  HMODULE launcher = nullptr;
};

}  // namespace qotest
