// A program started as a new process for the start-up benchmarks, as a
// user starts it: its own folder, the environment given, its output read
// through a pipe when asked. The moment just before the start is kept, so
// that a benchmark times from there; the process is ended, if still
// running, and waited for when the object goes.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "bench/machine_clock.h"

extern char** environ;

namespace qobench {

struct ProcessStart {
  std::string program;
  std::string name;                       // the process's argv[0]; the program's path when empty
  std::vector<std::string> arguments;     // after the name
  std::vector<std::string> environment;   // name=value, the whole environment
  std::string folder;                     // the working folder; ours when empty
  bool readOutput = false;
};

// The environment of this process with the settings given (name=value)
// put in and the names given taken out.
inline std::vector<std::string> ourEnvironmentWith(const std::vector<std::string>& set,
                                                   const std::vector<std::string>& removed = {}) {
  auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  std::vector<std::string> out;
  for (char** e = environ; *e; ++e) {
    std::string entry(*e), name = nameOf(entry);
    bool drop = false;
    for (const std::string& s : set) drop = drop || nameOf(s) == name;
    for (const std::string& r : removed) drop = drop || r == name;
    if (!drop) out.push_back(entry);
  }
  out.insert(out.end(), set.begin(), set.end());
  return out;
}

class ChildProcess {
 public:
  explicit ChildProcess(const ProcessStart& how) {
    int out[2] = {-1, -1};
    if (how.readOutput && pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (how.readOutput) {
      posix_spawn_file_actions_adddup2(&actions, out[1], 1);
      posix_spawn_file_actions_addclose(&actions, out[0]);
    }
    if (!how.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, how.folder.c_str());
    std::string name = how.name.empty() ? how.program : how.name;
    std::vector<std::string> texts = how.arguments, environment = how.environment;
    std::vector<char*> args{name.data()}, envp;
    for (std::string& a : texts) args.push_back(a.data());
    args.push_back(nullptr);
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    startedAt_ = machineSeconds();
    if (posix_spawn(&pid_, how.program.c_str(), &actions, nullptr, args.data(), envp.data()) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    if (how.readOutput) {
      close(out[1]);
      output_ = out[0];
    }
  }
  ~ChildProcess() {
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGKILL);
      wait();
    }
    if (output_ >= 0) close(output_);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  // The machine's clock just before the process was started.
  double startedAt() const { return startedAt_; }

  // The first output the process writes (up to 255 bytes); empty when it
  // wrote nothing before it ended.
  std::string firstOutput() {
    char text[256];
    ssize_t n = output_ >= 0 ? read(output_, text, sizeof text - 1) : -1;
    return n > 0 ? std::string(text, static_cast<size_t>(n)) : std::string();
  }

  // Waits for the end; true when the process ended by itself with code 0.
  bool wait() {
    if (pid_ <= 0) return false;
    if (!ended_) {
      waitpid(pid_, &status_, 0);
      ended_ = true;
    }
    return WIFEXITED(status_) && WEXITSTATUS(status_) == 0;
  }

 private:
  pid_t pid_ = 0;
  int output_ = -1;
  int status_ = 0;
  bool ended_ = false;
  double startedAt_ = 0;
};

}  // namespace qobench
