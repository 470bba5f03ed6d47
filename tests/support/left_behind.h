// What a test program leaves behind when it is stopped or killed: the
// processes it started, as /proc shows them, and their folders.
#pragma once

#include <dirent.h>
#include <poll.h>
#include <sys/types.h>
#include <time.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace qotest {

inline long long monotonicNowMs() {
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

inline bool seeProcess(pid_t pid, ProcessSeen* seen) {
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

inline std::vector<ProcessSeen> everyProcess() {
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

// The processes under the roots (their children, theirs, and so on).
inline std::vector<ProcessSeen> descendantsOf(const std::vector<pid_t>& roots) {
  const std::vector<ProcessSeen> all = everyProcess();
  std::vector<ProcessSeen> found;
  std::vector<pid_t> parents = roots;
  for (size_t next = 0; next < parents.size(); ++next)
    for (const ProcessSeen& p : all)
      if (p.parent == parents[next]) {
        found.push_back(p);
        parents.push_back(p.pid);
      }
  return found;
}

inline std::vector<ProcessSeen> descendantsOf(pid_t root) { return descendantsOf(std::vector<pid_t>{root}); }

// The arguments a process was started with.
inline std::vector<std::string> argumentsOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline");
  std::vector<std::string> arguments;
  std::string argument;
  while (std::getline(in, argument, '\0')) arguments.push_back(argument);
  return arguments;
}

// The folders under /tmp that the processes were started on (the print
// server's and the input method's homes).
inline std::vector<std::string> foldersStartedOn(const std::vector<ProcessSeen>& processes) {
  static const char kTemporary[] = "/tmp/qo-";
  std::vector<std::string> folders;
  for (const ProcessSeen& p : processes)
    for (const std::string& argument : argumentsOf(p.pid)) {
      const size_t at = argument.find(kTemporary);
      if (at == std::string::npos || (at > 0 && argument[at - 1] != '=')) continue;
      const std::string folder = argument.substr(at, argument.find('/', at + sizeof kTemporary - 1) - at);
      if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    }
  return folders;
}

// Still running: the same process (not a later one given its number),
// not yet ended (a zombie has ended).
inline bool stillRunning(const ProcessSeen& before) {
  ProcessSeen now;
  return seeProcess(before.pid, &now) && now.started == before.started && now.state != 'Z';
}

// The names of those still running after up to `milliseconds` ("" when
// every one has ended by then).
inline std::string stillRunningAfter(const std::vector<ProcessSeen>& processes, int milliseconds) {
  const long long until = monotonicNowMs() + milliseconds;
  std::string running;
  do {
    running.clear();
    for (const ProcessSeen& p : processes)
      if (stillRunning(p)) running += p.name + " ";
  } while (!running.empty() && monotonicNowMs() < until && usleep(50000) == 0);
  return running;
}

// The folders still there after up to `milliseconds` ("" when every one
// is gone by then).
inline std::string stillThereAfter(const std::vector<std::string>& folders, int milliseconds) {
  const long long until = monotonicNowMs() + milliseconds;
  std::string there;
  do {
    there.clear();
    struct stat seen;
    for (const std::string& folder : folders)
      if (lstat(folder.c_str(), &seen) == 0) there += folder + " ";
  } while (!there.empty() && monotonicNowMs() < until && usleep(50000) == 0);
  return there;
}

// Reads the output until `text` has come (false at the time or when it
// ends first); with an empty text, until the output ends.
inline bool readUntil(int fd, std::string* output, const std::string& text, int milliseconds) {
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

}  // namespace qotest
