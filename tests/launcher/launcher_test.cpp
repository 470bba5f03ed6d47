// Runs copies of qolaunch in a folder of their own, beside a copy of the
// platform library and a stand-in main library, as an end user would.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/program_package_writer.h"
#include "tests/support/document_headers.h"

namespace fs = std::filesystem;

namespace {

class Launcher : public testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("qolaunch-" + std::to_string(getpid()) + "-" +
                                         testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(fs::path(QO_BIN_DIR) / "qolaunch", folder / "shop");
    fs::copy_file(fs::path(QO_BIN_DIR) / "libqoplatform.so", folder / "libqoplatform.so");
  }
  void TearDown() override { fs::remove_all(folder); }

  void installMainLibrary(const char* fixture, const char* name = "qo.11") {
    fs::copy_file(fixture, folder / name);
  }

  // The run time itself, with a program package for the copy "shop" and its
  // start document.
  void installApplication(const qotest::PackageContents& package = qotest::PackageContents()) {
    installMainLibrary(QO_BIN_DIR "/qo.11");
    ASSERT_EQ(qotest::writeProgramPackage(folder.string(), "shop", package), 1);
    qotest::writeDocumentHeader((folder / "START.FD").string(), false);
  }

  // Runs the launcher copy with arguments; returns its exit status.
  int run(const std::string& arguments = "") {
    std::string command = "cd '" + folder.string() + "' && QO_HEADLESS_PICTURE='" + (folder / "main.png").string() +
                          "' QO_MSGBOX_LOG='" + (folder / "boxes.log").string() +
                          "' QO_FIXTURE_REPORT='" + (folder / "report.txt").string() + "' ./shop " + arguments +
                          " 2>/dev/null";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
  }

  std::string read(const char* name) {
    std::ifstream in(folder / name);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }

  fs::path folder;
};

TEST_F(Launcher, MissingLibrarySaysSoAndExitsMinusOne) {
  EXPECT_EQ(run(), 255);  // -1 as an exit status
  EXPECT_EQ(read("boxes.log"), "Error\tCan not load DLL.\t16\t1\n");
}

TEST_F(Launcher, LibraryWithoutEntrySaysSoOnce) {
  installMainLibrary(QO_FIXTURE_NO_ENTRY);
  EXPECT_EQ(run(), 255);
  EXPECT_EQ(read("boxes.log"), "Error\tCan not get procedure.\t16\t1\n");
}

TEST_F(Launcher, EntryGetsTheArgumentsAndGivesTheExitCode) {
  installMainLibrary(QO_FIXTURE_WITH_ENTRY, "QO.11.DLL");  // the Windows name works too
  EXPECT_EQ(run("one 'two words'"), 42);
  EXPECT_EQ(read("boxes.log"), "");
  std::string report = read("report.txt");
  EXPECT_NE(report.find("previous=0 show=1 line=one \"two words\""), std::string::npos) << report;
  EXPECT_EQ(report.find("instance=0 "), std::string::npos) << report;
}

// The application starts headless and shows its start form: with no
// display the picture of the main window is written, and the run ends with
// its exit code without a message.
TEST_F(Launcher, RunsTheApplicationUpToItsStartFormAndEndsWithItsExitCode) {
  installApplication();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(read("boxes.log"), "");
  EXPECT_TRUE(fs::exists(folder / "main.png"));
  EXPECT_TRUE(fs::is_directory(folder / "TEMP"));
}

TEST_F(Launcher, AnApplicationThatCannotStartEndsWithMinusOne) {
  installApplication();
  std::ofstream(folder / "TEMP") << "in the way";
  EXPECT_EQ(run(), 255);
  // The log is UTF-8.
  EXPECT_EQ(read("boxes.log"), reinterpret_cast<const char*>(u8"주소록\tCan't use temporary folder!\t16\t1\n"));
  EXPECT_FALSE(fs::exists(folder / "main.png"));
}

}  // namespace
