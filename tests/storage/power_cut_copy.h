// What a power cut right now may leave of a folder's files, as far as the
// flushes seen while a test watches tell: a file flushed holds the bytes
// it had at its last flush, whatever was written after it; one written and
// never flushed holds nothing; one not written while the test watched
// holds what it holds. Files are
// told apart by their inode, so that one renamed after its flush keeps
// what it was flushed with. Names are taken as they stand (the folder's
// flushes are FolderFlushes' business).
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "platform/files/write_faults.h"

namespace storage_test {

class PowerCutCopy {
 public:
  // Watches until the object goes.
  PowerCutCopy() {
    written().clear();
    flushed().clear();
    qoplat::observeWrites(&wrote);
    qoplat::observeDiskPoints(&reached);
  }
  ~PowerCutCopy() {
    qoplat::observeWrites(nullptr);
    qoplat::observeDiskPoints(nullptr);
  }
  PowerCutCopy(const PowerCutCopy&) = delete;
  PowerCutCopy& operator=(const PowerCutCopy&) = delete;

  // Writes into the (existing) folder `to` what the cut would leave of
  // every file of `from`.
  void into(const std::string& from, const std::string& to) const {
    std::error_code error;
    for (const auto& e : std::filesystem::directory_iterator(from, error)) {
      struct stat s{};
      if (stat(e.path().c_str(), &s) != 0 || !S_ISREG(s.st_mode)) continue;
      const std::string target = to + "/" + e.path().filename().string();
      auto kept = flushed().find(s.st_ino);
      if (kept != flushed().end()) {
        std::ofstream(target, std::ios::binary).write(kept->second.data(), static_cast<std::streamsize>(kept->second.size()));
      } else if (written().count(s.st_ino)) {
        std::ofstream(target, std::ios::binary);
      } else {
        std::filesystem::copy_file(e.path(), target, std::filesystem::copy_options::overwrite_existing, error);
      }
    }
  }

 private:
  // Written while the test watched.
  static std::set<uint64_t>& written() {
    static std::set<uint64_t> inodes;
    return inodes;
  }
  // The bytes at the last flush.
  static std::map<uint64_t, std::vector<char>>& flushed() {
    static std::map<uint64_t, std::vector<char>> bytes;
    return bytes;
  }
  static void wrote(int fd) {
    struct stat s{};
    if (fstat(fd, &s) == 0) written().insert(s.st_ino);
  }
  static void reached(int fd, qoplat::DiskPoint point, int64_t, int64_t) {
    struct stat s{};
    if (point != qoplat::DiskPoint::Flushed || fstat(fd, &s) != 0) return;
    std::vector<char> bytes(static_cast<size_t>(s.st_size));
    if (pread(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) return;
    flushed()[s.st_ino] = std::move(bytes);
  }
};

}  // namespace storage_test
