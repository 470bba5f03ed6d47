// The set-up script as it runs on a machine: with stand-ins for the
// package tools on the PATH it asks apt-get for the missing packages only,
// upgrades nothing that is installed and waits for another package
// manager's lock instead of failing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "platform/testkit/temp_folder.h"

namespace {

using qoplat::testkit::TempFolder;

void writeTool(const TempFolder& dir, const std::string& name, const std::string& script) {
  dir.write("bin/" + name, "#!/bin/sh\n" + script);
  chmod((dir / ("bin/" + name)).c_str(), 0755);
}

TEST(SetUpScript, InstallsOnlyTheMissingPackagesWithoutUpgradingAndWaitsForTheLock) {
  TempFolder dir;
  // Two packages of the list are missing; apt-get notes how it was asked.
  writeTool(dir, "dpkg-query",
            "shift 2\n"
            "for p; do case \"$p\" in xvfb|libxtst-dev) ;; *) echo \"$p install ok installed\";; esac; done\n");
  writeTool(dir, "apt-get", "echo \"$*\" >> \"$QO_APT_LOG\"\n");
  writeTool(dir, "sudo", "exec \"$@\"\n");
  std::string command = "PATH='" + dir.path() + "/bin':\"$PATH\" QO_APT_LOG='" + (dir / "apt.log") + "' '" +
                        QO_TEST_SOURCE_DIR + "/../../scripts/setup.sh' > '" + (dir / "out.txt") + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << dir.read("out.txt");
  std::string log = dir.read("apt.log");
  std::string update, install;
  for (size_t at = 0, end; (end = log.find('\n', at)) != std::string::npos; at = end + 1) {
    std::string line = log.substr(at, end - at);
    if (line.find(" update") != std::string::npos) update = line;
    if (line.find(" install ") != std::string::npos) install = line;
  }
  ASSERT_FALSE(update.empty()) << log;
  ASSERT_FALSE(install.empty()) << log;
  EXPECT_NE(install.find("--no-upgrade"), std::string::npos) << log;
  EXPECT_NE(install.find("libxtst-dev xvfb"), std::string::npos) << log;
  EXPECT_EQ(install.find("cmake"), std::string::npos) << log;
  EXPECT_NE(update.find("DPkg::Lock::Timeout=600"), std::string::npos) << log;
  EXPECT_NE(install.find("DPkg::Lock::Timeout=600"), std::string::npos) << log;
  EXPECT_EQ(log.find("upgrade -"), std::string::npos) << log;

  // With nothing missing apt-get is not asked at all.
  writeTool(dir, "dpkg-query", "shift 2\nfor p; do echo \"$p install ok installed\"; done\n");
  dir.write("apt.log", "");
  ASSERT_EQ(std::system(command.c_str()), 0) << dir.read("out.txt");
  EXPECT_EQ(dir.read("apt.log"), "");
}

}  // namespace
