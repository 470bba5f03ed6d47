// Exercised by tests/services/app_info_folders_test.cpp.
#include "platform/files/private_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/files/host_path.h"

namespace qoplat {
namespace {

// Makes each missing folder of the path with mode 0700.
bool makeFolders(const std::string& path) {
  for (size_t at = 1; at <= path.size(); ++at) {
    if (at < path.size() && path[at] != '/') continue;
    std::string prefix = path.substr(0, at);
    if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// The folder below the user's cache folder, made with mode 0700 when
// missing; "" when it cannot be made or is not the user's alone.
std::string privateFolderInCache(const std::string& below) {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  std::string base;
  if (cache && *cache) {
    base = cache;
  } else if (home && *home) {
    base = std::string(home) + "/.cache";
  } else {
    base = "/tmp/qo-cache-" + std::to_string(getuid());
  }
  std::string folder = base + below;
  struct stat st;
  // Asked at every start, where the folder is there: one look, no making.
  bool there = lstat(folder.c_str(), &st) == 0;
  if (!there && (!makeFolders(folder) || lstat(folder.c_str(), &st) != 0)) return std::string();
  // Only a real folder of this user, closed to others, is private.
  if (!S_ISDIR(st.st_mode) || st.st_uid != getuid()) return std::string();
  if ((st.st_mode & 077) != 0 && chmod(folder.c_str(), 0700) != 0) return std::string();
  return folder + "/";
}

}  // namespace

std::string privateTempFolder() { return privateFolderInCache("/qo/tmp"); }

std::string privateCacheFolder() { return privateFolderInCache("/qo"); }

bool isWritableFolder(const char* name) {
  std::string path;
  if (!hostPathOf(name, path)) return false;
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && access(path.c_str(), W_OK | X_OK) == 0;
}

}  // namespace qoplat
