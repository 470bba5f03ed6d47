// The sample application as qosample makes it, made once for a test run
// and copied by each case into a folder of its own: making it takes longer
// than most cases' own work.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "platform/testkit/temp_folder.h"

namespace qotest {

class SampleMadeOnce {
 public:
  // Made by qosample for the test file (from its suite's set-up), or
  // copied from the one the run's first test file made.
  static void make() {
    kept() = std::make_unique<qoplat::testkit::TempFolder>();
    const std::string sample = *kept() / "sample", shared = sharedFolder();
    std::error_code failed;
    if (!shared.empty() && std::filesystem::is_directory(shared, failed)) {
      std::filesystem::copy(shared, sample, std::filesystem::copy_options::recursive, failed);
      madeFlag() = !failed;
      if (madeFlag()) return;
      std::filesystem::remove_all(sample, failed);
    }
    std::string command = std::string(QO_BIN_DIR) + "/qosample '" + sample + "' > /dev/null";
    madeFlag() = std::system(command.c_str()) == 0;
    if (madeFlag())
      qoplat::testkit::keepForRun(shared, [&](const std::string& to) {
        std::error_code failed;
        std::filesystem::copy(sample, to, std::filesystem::copy_options::recursive, failed);
        return !failed;
      });
  }
  static void forget() { kept().reset(); }
  static bool made() { return madeFlag(); }
  // A fresh copy of the sample in the folder `to` (which must not exist).
  static void copyTo(const std::string& to) {
    std::filesystem::copy(*kept() / "sample", to, std::filesystem::copy_options::recursive);
  }

 private:
  // Where the sample is kept for the run's other test files, named by the
  // times the generator and the libraries it writes with were built, so
  // that a sample of an older build is never taken; "" when TMPDIR is not
  // set or a build is missing (each test file then makes its own).
  static std::string sharedFolder() {
    std::string name = "qo-sample";
    for (const char* built : {"qosample", "qo.11", "libqoplatform.so"}) {
      struct stat s {};
      if (stat((std::string(QO_BIN_DIR) + "/" + built).c_str(), &s) != 0) return "";
      name += "-" + std::to_string(s.st_mtim.tv_sec) + "." + std::to_string(s.st_mtim.tv_nsec);
    }
    return qoplat::testkit::runKeptPath(name);
  }
  static bool& madeFlag() {
    static bool ok = false;
    return ok;
  }
  static std::unique_ptr<qoplat::testkit::TempFolder>& kept() {
    static std::unique_ptr<qoplat::testkit::TempFolder> folder;
    return folder;
  }
};

}  // namespace qotest
