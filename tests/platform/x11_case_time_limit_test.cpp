// A display case stopped by its time limit, with the programs started
// beside it.
#include <dirent.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/testkit/desktop_programs.h"
#include "platform/testkit/print_server.h"
#include "platform/testkit/x_server.h"
#include "tests/support/case_time_limit.h"

namespace {

long long monotonicNowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// A process as /proc shows it: its parent, its state letter and when it
// started (which tells it from a later process given the same number).
struct ProcessSeen {
  pid_t pid = 0;
  pid_t parent = 0;
  char state = 0;
  unsigned long long started = 0;
  std::string name;
};

bool seeProcess(pid_t pid, ProcessSeen* seen) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return false;
  // The name stands in parentheses and may hold spaces of its own.
  const size_t open = line.find('('), close = line.rfind(')');
  if (open == std::string::npos || close == std::string::npos) return false;
  std::istringstream rest(line.substr(close + 2));
  std::string field;
  seen->pid = pid;
  seen->name = line.substr(open + 1, close - open - 1);
  rest >> seen->state >> seen->parent;
  // Fields 5 to 21, then the start time (field 22).
  for (int i = 5; i <= 21; ++i) rest >> field;
  rest >> seen->started;
  return static_cast<bool>(rest);
}

std::vector<ProcessSeen> everyProcess() {
  std::vector<ProcessSeen> all;
  DIR* proc = opendir("/proc");
  if (!proc) return all;
  while (dirent* entry = readdir(proc)) {
    ProcessSeen seen;
    const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
    if (pid > 0 && seeProcess(pid, &seen)) all.push_back(seen);
  }
  closedir(proc);
  return all;
}

// The processes under `root` (its children, theirs, and so on).
std::vector<ProcessSeen> descendantsOf(pid_t root) {
  const std::vector<ProcessSeen> all = everyProcess();
  std::vector<ProcessSeen> found;
  std::vector<pid_t> parents{root};
  for (size_t next = 0; next < parents.size(); ++next)
    for (const ProcessSeen& p : all)
      if (p.parent == parents[next]) {
        found.push_back(p);
        parents.push_back(p.pid);
      }
  return found;
}

// The folders under /tmp that the processes were started on (the print
// server's and the input method's homes): a program stopped at once
// leaves them behind, and the test removes them.
std::vector<std::string> foldersStartedOn(const std::vector<ProcessSeen>& processes) {
  static const char kTemporary[] = "/tmp/qo-";
  std::vector<std::string> folders;
  for (const ProcessSeen& p : processes) {
    std::ifstream in("/proc/" + std::to_string(p.pid) + "/cmdline");
    std::string argument;
    while (std::getline(in, argument, '\0')) {
      const size_t at = argument.find(kTemporary);
      if (at == std::string::npos || (at > 0 && argument[at - 1] != '=')) continue;
      const std::string folder = argument.substr(at, argument.find('/', at + sizeof kTemporary - 1) - at);
      if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    }
  }
  return folders;
}

// Still running: the same process (not a later one given its number),
// not yet ended (a zombie has ended).
bool stillRunning(const ProcessSeen& before) {
  ProcessSeen now;
  return seeProcess(before.pid, &now) && now.started == before.started && now.state != 'Z';
}

// Reads the output until `text` has come (false at the time or when it
// ends first); with an empty text, until the output ends.
bool readUntil(int fd, std::string* output, const std::string& text, int milliseconds) {
  const long long until = monotonicNowMs() + milliseconds;
  for (;;) {
    if (!text.empty() && output->find(text) != std::string::npos) return true;
    const long long left = until - monotonicNowMs();
    if (left <= 0) return false;
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(left)) <= 0) continue;
    char buffer[4096];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) return text.empty();
    output->append(buffer, static_cast<size_t>(got));
  }
}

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
  const bool ready = readUntil(output[0], &said, "ready\n", 120000);
  const std::vector<ProcessSeen> started = descendantsOf(stopped);
  const std::vector<std::string> folders = foldersStartedOn(started);
  const bool outputEnded = ready && readUntil(output[0], &said, "", 30000);
  close(output[0]);
  if (!outputEnded) {
    // What holds the output is ended here, so that the test leaves
    // nothing behind when it fails.
    kill(stopped, SIGKILL);
    for (const ProcessSeen& p : started)
      if (stillRunning(p)) kill(p.pid, SIGKILL);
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
  // Ended processes go within moments of the output's end.
  const long long until = monotonicNowMs() + 10000;
  std::string running;
  do {
    running.clear();
    for (const ProcessSeen& p : started)
      if (stillRunning(p)) running += p.name + " ";
  } while (!running.empty() && monotonicNowMs() < until && usleep(50000) == 0);
  EXPECT_EQ(running, "");
  for (const ProcessSeen& p : started)
    if (stillRunning(p)) kill(p.pid, SIGKILL);
  std::error_code ignored;
  for (const std::string& folder : folders) std::filesystem::remove_all(folder, ignored);
  EXPECT_EQ(folders.size(), 2u) << "the print server's and the input method's folders";
}

}  // namespace
