// The sample application as qosample makes it, made once for a test file
// (from its suite's set-up) and copied by each case into a folder of its
// own: making it takes longer than most cases' own work.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/testkit/temp_folder.h"

namespace qotest {

class SampleMadeOnce {
 public:
  static void make() {
    kept() = std::make_unique<qoplat::testkit::TempFolder>();
    std::string command = std::string(QO_BIN_DIR) + "/qosample '" + (*kept() / "sample") + "' > /dev/null";
    madeFlag() = std::system(command.c_str()) == 0;
  }
  static void forget() { kept().reset(); }
  static bool made() { return madeFlag(); }
  // A fresh copy of the sample in the folder `to` (which must not exist).
  static void copyTo(const std::string& to) {
    std::filesystem::copy(*kept() / "sample", to, std::filesystem::copy_options::recursive);
  }

 private:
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
