/*
 * Checks which command ShellExecuteExA starts for a document or address, and which Windows error
 * it leaves when it can't. The fixture puts a recording launcher in place of the real one, so most
 * tests see the argument vector without a process being started, and they choose the exit status
 * it reports. Files and a small MIME table are written to a temporary folder. One test goes back
 * to the real launcher with a PATH that holds no programs. The last test checks the splitting of
 * command lines by itself.
 */
#include "platform/shell_open/shell_execute.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/system/last_error.h"
#include "platform/testkit/temp_folder.h"

namespace {

using qoplat::testkit::TempFolder;

// One call to the launcher: the command as separate arguments, and whether the caller asked to
// wait for it.
struct Started {
  std::vector<std::string> argv;
  bool waited;
};

class ShellExecute : public testing::Test {
 protected:
  void SetUp() override {
    dir.holdUserFolders();
    // Each line is weight, type and name pattern. Only *.pdf and *.txt have a type here, so x.zzz
    // and tool have none.
    dir.write("mime/globs2", "50:application/pdf:*.pdf\n50:text/plain:*.txt\n");
    // The lambda uses the fixture's members, so TearDown must take it out before the fixture goes
    // away.
    qoplat::setProcessLauncher([this](const std::vector<std::string>& argv, bool wait) {
      started.push_back(Started{argv, wait});
      return exitStatus;
    });
  }
  void TearDown() override { qoplat::setProcessLauncher(nullptr); }

  BOOL run(const char* verb, const std::string& file, const char* parameters = nullptr) {
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    info.lpVerb = verb;
    info.lpFile = file.c_str();
    info.lpParameters = parameters;
    return ShellExecuteExA(&info);
  }

  TempFolder dir;
  std::vector<Started> started;
  // What the recording launcher returns; a test sets it to a nonzero value to play a command that
  // failed.
  int exitStatus = 0;
};

TEST_F(ShellExecute, DocumentsAndAddressesGoToTheirCommandsAsArgumentVectors) {
  // The upper-case ending still matches *.pdf, and the space in the name must not split the
  // argument.
  dir.write("a b.PDF", "%PDF");
  ASSERT_TRUE(run("print", dir / "a b.PDF"));
  ASSERT_TRUE(run(nullptr, "mailto:kim@example.com"));
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[0].argv, (std::vector<std::string>{"lp", dir / "a b.PDF"}));
  EXPECT_TRUE(started[0].waited);
  EXPECT_EQ(started[1].argv, (std::vector<std::string>{"xdg-open", "mailto:kim@example.com"}));
}

TEST_F(ShellExecute, FailuresReadAsWindowsErrors) {
  dir.write("x.zzz", "");
  EXPECT_FALSE(run("open", dir / "x.zzz"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_ASSOCIATION));
  EXPECT_FALSE(run("open", dir / "missing.pdf"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  dir.write("x.pdf", "");
  exitStatus = 3;  // xdg-open found nothing to open it with
  EXPECT_FALSE(run("open", dir / "x.pdf"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_ASSOCIATION));
  // Only x.pdf got as far as the launcher; the unknown type and the missing file were turned down
  // before it.
  EXPECT_TRUE(started.size() == 1u);
}

// A machine without the desktop's opener has nothing to open a document
// with: the document is there, and is not said to be missing.
TEST_F(ShellExecute, WithoutTheDesktopsOpenerNothingCanOpenTheDocument) {
  dir.write("x.pdf", "%PDF");
  // Writing a file creates the folder, which gives PATH a real directory without any program in
  // it.
  dir.write("bin/.keep", "");
  qoplat::setProcessLauncher(nullptr);
  const char* path = std::getenv("PATH");
  // A copy, because setenv may invalidate the pointer getenv returned.
  std::string savedPath = path ? path : "";
  setenv("PATH", (dir / "bin").c_str(), 1);
  BOOL opened = run("open", dir / "x.pdf");
  // Read at once and checked only after PATH is restored, so no later call can change the error
  // first.
  DWORD error = GetLastError();
  setenv("PATH", savedPath.c_str(), 1);
  EXPECT_FALSE(opened);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_NO_ASSOCIATION));
}

// A document with an execute bit (as files on FAT, NTFS and network
// shares carry) opens with its type's handler; nothing runs it itself.
TEST_F(ShellExecute, AnExecutableDocumentOpensWithItsHandlerAndNeverRuns) {
  dir.write("run_me.txt", "#!/bin/sh\ntouch ran\n");
  dir.write("tool", "#!/bin/sh\ntouch ran\n");
  chmod((dir / "run_me.txt").c_str(), 0755);
  chmod((dir / "tool").c_str(), 0755);
  ASSERT_TRUE(run("open", dir / "run_me.txt", "-a \"two words\""));
  ASSERT_EQ(started.size(), 1u);
  // The parameters given to run() do not appear: a document's handler gets the path and nothing
  // else.
  EXPECT_EQ(started[0].argv, (std::vector<std::string>{"xdg-open", dir / "run_me.txt"}));
  EXPECT_TRUE(started[0].waited);
  // A program file of no registered type is refused, not started.
  EXPECT_FALSE(run("open", dir / "tool", "-a"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_ASSOCIATION));
  EXPECT_EQ(started.size(), 1u);
}

TEST(CommandArguments, QuotesGroupAndTheTargetFillsPercentOne) {
  // The target is put in after the words are split, so its space does not break the argument in
  // two. A command without %1, as in the second check, gets the target as an added last argument.
  EXPECT_EQ(qoplat::commandArguments("\"/opt/my viewer\" --file=%1 -x", "/t/a b"),
            (std::vector<std::string>{"/opt/my viewer", "--file=/t/a b", "-x"}));
  EXPECT_EQ(qoplat::commandArguments("viewer", "t"), (std::vector<std::string>{"viewer", "t"}));
}

}  // namespace
