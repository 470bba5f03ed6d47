// What a folder held at each flush of its names while a test watches it:
// a name made after the last flush may not survive a power cut.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/files/write_faults.h"

namespace storage_test {

class FolderFlushes {
 public:
  // Watches the folder until the object goes.
  explicit FolderFlushes(const std::string& folder) {
    watched() = std::filesystem::canonical(folder).string();
    seen().clear();
    qoplat::observeDiskPoints(&note);
  }
  ~FolderFlushes() { qoplat::observeDiskPoints(nullptr); }
  FolderFlushes(const FolderFlushes&) = delete;
  FolderFlushes& operator=(const FolderFlushes&) = delete;

  // The folder's names at each flush, in order.
  const std::vector<std::set<std::string>>& names() const { return seen(); }

 private:
  static std::string& watched() {
    static std::string folder;
    return folder;
  }
  static std::vector<std::set<std::string>>& seen() {
    static std::vector<std::set<std::string>> flushes;
    return flushes;
  }
  static void note(int fd, qoplat::DiskPoint point, int64_t, int64_t) {
    if (point != qoplat::DiskPoint::FolderSynced) return;
    std::error_code error;
    std::filesystem::path flushed = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
    if (error || flushed != watched()) return;
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(flushed)) names.insert(e.path().filename().string());
    seen().push_back(std::move(names));
  }
};

}  // namespace storage_test
