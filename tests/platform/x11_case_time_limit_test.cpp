// A display case stopped by its time limit, with the programs started
// beside it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/testkit/desktop_programs.h"
#include "platform/testkit/print_server.h"
#include "platform/testkit/x_server.h"
#include "tests/support/case_time_limit.h"
#include "tests/support/left_behind.h"

namespace {

using qotest::ProcessSeen;

// A display case stopped at its limit: the X server, the window manager,
// the print server and the input method (with its bus and helpers) started
// beside it end as it does, and let go of its output, so the test runner's
// entry for it ends within seconds (the servers held the output, and the
// runner waited until its own limit).
TEST(CaseTimeLimit, ACaseStoppedAtItsLimitEndsTheProgramsStartedBesideIt) {
  if (!qoplat::testkit::XServer::installed()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
  if (!qoplat::testkit::WindowManager::installed()) GTEST_SKIP() << "openbox is not installed";
  if (!qoplat::testkit::PrintServer::installed()) GTEST_SKIP() << "cupsd is not installed";
  const std::string missing = qoplat::testkit::InputMethodServer::missing(qoplat::testkit::KoreanInput::Ibus);
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
  int output[2];
  ASSERT_EQ(pipe(output), 0);
  const pid_t stopped = fork();
  ASSERT_GE(stopped, 0);
  if (stopped == 0) {
    close(output[0]);
    dup2(output[1], STDOUT_FILENO);
    dup2(output[1], STDERR_FILENO);
    close(output[1]);
    qoplat::testkit::XServer display;
    qoplat::testkit::WindowManager manager(display.name());
    qoplat::testkit::PrintServer printing;
    qoplat::testkit::InputMethodServer korean(qoplat::testkit::KoreanInput::Ibus, display.name());
    if (!display.running() || !manager.running() || !printing.running() || !korean.running()) _exit(2);
    static const char kReady[] = "ready\n";
    if (write(STDOUT_FILENO, kReady, sizeof kReady - 1) < 0) _exit(2);
    qotest::CaseTimeLimit limit(1);
    for (;;) pause();
  }
  close(output[1]);
  std::string said;
  // The servers may take long to start on a loaded machine.
  const bool ready = qotest::readUntil(output[0], &said, "ready\n", 120000);
  const std::vector<ProcessSeen> started = qotest::descendantsOf(stopped);
  const std::vector<std::string> folders = qotest::foldersStartedOn(started);
  const bool outputEnded = ready && qotest::readUntil(output[0], &said, "", 30000);
  close(output[0]);
  if (!outputEnded) {
    // What holds the output is ended here, so that the test leaves
    // nothing behind when it fails.
    kill(stopped, SIGKILL);
    for (const ProcessSeen& p : started)
      if (qotest::stillRunning(p)) kill(p.pid, SIGKILL);
  }
  int status = 0;
  waitpid(stopped, &status, 0);
  ASSERT_TRUE(ready) << said;
  EXPECT_TRUE(outputEnded) << "the output stayed open half a minute after the limit";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_NE(said.find("CaseTimeLimit.ACaseStoppedAtItsLimitEndsTheProgramsStartedBesideIt did not end within 1 "
                      "seconds; it was stopped in:\n"),
            std::string::npos)
      << said;
  std::vector<std::string> names;
  for (const ProcessSeen& p : started) names.push_back(p.name);
  for (const char* server : {"Xvfb", "openbox", "cupsd", "dbus-daemon", "ibus-daemon"})
    EXPECT_NE(std::find(names.begin(), names.end(), server), names.end()) << server << " was not seen started";
  // Ended processes go within moments of the output's end, and the
  // servers' folders with them.
  EXPECT_EQ(qotest::stillRunningAfter(started, 10000), "");
  for (const ProcessSeen& p : started)
    if (qotest::stillRunning(p)) kill(p.pid, SIGKILL);
  EXPECT_EQ(folders.size(), 2u) << "the print server's and the input method's folders";
  EXPECT_EQ(qotest::stillThereAfter(folders, 10000), "");
  std::error_code ignored;
  for (const std::string& folder : folders) std::filesystem::remove_all(folder, ignored);
}

}  // namespace
