#include "platform/shell_open/shell_execute.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/clock/clock.h"
#include "platform/files/host_path.h"
#include "platform/registry/registry.h"
#include "platform/system/last_error.h"
#include "platform/text/charcase.h"
#include "platform/text/cp949.h"

extern char** environ;

namespace qoplat {
namespace {

const char* const kSchemes[] = {"http:", "ftp:", "news:", "mailto:", "tel:"};

// How long a helper (xdg-open, lp) is given to report a failure.
constexpr DWORD kHelperReportMs = 2000;
constexpr DWORD kHelperPollMs = 10;

std::mutex& launcherMutex() {
  static std::mutex m;
  return m;
}

ProcessLauncher& launcherSlot() {
  static ProcessLauncher launcher;
  return launcher;
}

// Children started without waiting, reaped at the next start.
std::vector<pid_t>& unreaped() {
  static std::vector<pid_t> pids;
  return pids;
}

int spawnProcess(const std::vector<std::string>& argv, bool wait) {
  for (auto it = unreaped().begin(); it != unreaped().end();) {
    it = waitpid(*it, nullptr, WNOHANG) != 0 ? unreaped().erase(it) : it + 1;
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid;
  int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (rc != 0) {
    errno = rc;
    return -1;
  }
  if (!wait) {
    unreaped().push_back(pid);
    return 0;
  }
  // A helper reports its failure by ending at once; one that keeps running
  // (some desktops run the program in its place) is taken as started, so
  // the one GUI thread is never held for long.
  for (DWORD waited = 0; waited <= kHelperReportMs; waited += kHelperPollMs) {
    int status = 0;
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    if (done < 0 && errno != EINTR) return -1;
    Sleep(kHelperPollMs);
  }
  unreaped().push_back(pid);
  return 0;
}

int launch(const std::vector<std::string>& argv, bool wait) {
  ProcessLauncher launcher;
  {
    std::lock_guard<std::mutex> lock(launcherMutex());
    launcher = launcherSlot();
  }
  return launcher ? launcher(argv, wait) : spawnProcess(argv, wait);
}

bool startsWithNoCase(const char* text, const char* prefix) {
  for (; *prefix; ++text, ++prefix) {
    if (asciiLower(static_cast<unsigned char>(*text)) != asciiLower(static_cast<unsigned char>(*prefix))) {
      return false;
    }
  }
  return true;
}

// Reads a string value of the classes root; "" when missing.
std::string classesText(const std::string& key) {
  HKEY handle;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return std::string();
  char buffer[MAX_PATH + 1] = {};
  DWORD size = MAX_PATH;
  DWORD type = 0;
  LONG rc = RegQueryValueExA(handle, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(handle);
  if (rc != ERROR_SUCCESS || type != REG_SZ) return std::string();
  return std::string(buffer, strnlen(buffer, size));
}

// xdg-open's exit status when no program on the desktop takes the type.
constexpr int kOpenerFoundNoHandler = 3;

bool isDesktopOpener(const std::string& program) {
  size_t slash = program.rfind('/');
  return program.compare(slash == std::string::npos ? 0 : slash + 1, std::string::npos, "xdg-open") == 0;
}

std::string extensionOf(const std::string& name) {
  size_t slash = name.find_last_of("\\/");
  size_t dot = name.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
  return name.substr(dot);
}

}  // namespace

void setProcessLauncher(ProcessLauncher launcher) {
  std::lock_guard<std::mutex> lock(launcherMutex());
  launcherSlot() = std::move(launcher);
}

std::vector<std::string> commandArguments(const std::string& command, const std::string& target) {
  std::vector<std::string> args;
  std::string current;
  bool inQuotes = false;
  bool have = false;
  bool usedTarget = false;
  for (size_t i = 0; i < command.size(); ++i) {
    char c = command[i];
    if (c == '"') {
      inQuotes = !inQuotes;
      have = true;
    } else if ((c == ' ' || c == '\t') && !inQuotes) {
      if (have) args.push_back(current);
      current.clear();
      have = false;
    } else if (c == '%' && i + 1 < command.size() && (command[i + 1] == '1' || command[i + 1] == 'L')) {
      current += target;
      usedTarget = true;
      have = true;
      ++i;
    } else {
      current.push_back(c);
      have = true;
    }
  }
  if (have) args.push_back(current);
  if (!usedTarget) args.push_back(target);
  return args;
}

}  // namespace qoplat

extern "C" {

BOOL ShellExecuteExA(SHELLEXECUTEINFOA* info) {
  if (!info || !info->lpFile || !*info->lpFile) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string file = info->lpFile;
  std::string verb = info->lpVerb && *info->lpVerb ? info->lpVerb : "open";
  std::string cls;
  std::string target;
  for (const char* scheme : qoplat::kSchemes) {
    if (qoplat::startsWithNoCase(file.c_str(), scheme)) {
      cls.assign(scheme, std::strlen(scheme) - 1);
      target = qoplat::cp949ToUtf8(file);
    }
  }
  if (cls.empty()) {
    if (!qoplat::hostPathOf(file.c_str(), target)) return FALSE;
    struct stat st;
    if (stat(target.c_str(), &st) != 0) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return FALSE;
    }
    // A document goes to the handler of its type even when it carries an
    // execute bit (files on FAT, NTFS and network shares usually do): a
    // name taken from a record never starts a program of its own.
    cls = qoplat::classesText(qoplat::extensionOf(file));
  }
  std::string command = cls.empty() ? std::string() : qoplat::classesText(cls + "\\shell\\" + verb + "\\command");
  if (command.empty()) {
    SetLastError(ERROR_NO_ASSOCIATION);
    return FALSE;
  }
  std::vector<std::string> argv = qoplat::commandArguments(qoplat::cp949ToUtf8(command), target);
  int rc = qoplat::launch(argv, true);
  // A handler that is not installed (no desktop's opener on the machine),
  // or the desktop's opener finding nothing for the type, leaves nothing
  // that can open the target: never that the target is missing.
  if ((rc < 0 && errno == ENOENT) || (rc == qoplat::kOpenerFoundNoHandler && qoplat::isDesktopOpener(argv[0]))) {
    SetLastError(ERROR_NO_ASSOCIATION);
    return FALSE;
  }
  if (rc < 0) {
    qoplat::setLastErrorFromErrno();
    return FALSE;
  }
  if (rc != 0) {
    SetLastError(ERROR_INVALID_FUNCTION);
    return FALSE;
  }
  info->hInstApp = HINSTANCE(33);
  return TRUE;
}
}
