// Exercised by tests/storage/rewrites/rewrite_kill_test.cpp.
#include "platform/files/scratch_folder.h"

#include <mutex>

#include "platform/files/host_path.h"

namespace qoplat {

namespace {

struct Scratch {
  std::mutex mutex;
  std::string folder;  // host path with a trailing slash, or empty
};

Scratch& scratch() {
  static auto* s = new Scratch;
  return *s;
}

}  // namespace

void setScratchFolder(const char* name) {
  std::string host;
  if (name && *name && hostPathOf(name, host) && !host.empty() && host.back() != '/') host.push_back('/');
  Scratch& s = scratch();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.folder = name && *name ? host : std::string();
}

bool isScratchPath(const std::string& hostPath) {
  Scratch& s = scratch();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.folder.size() < 2) return false;
  // Only the folder's own files: not those of folders below it.
  if (hostPath.compare(0, s.folder.size(), s.folder) == 0)
    return hostPath.find('/', s.folder.size()) == std::string::npos;
  return hostPath.size() + 1 == s.folder.size() && s.folder.compare(0, hostPath.size(), hostPath) == 0;
}

}  // namespace qoplat
