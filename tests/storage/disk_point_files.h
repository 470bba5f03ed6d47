// What a disk point's observer learns of the file behind a descriptor: its
// name (without the folder) and its bytes as they stand.
#pragma once

#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace storage_test {

inline std::string fileNameOf(int fd) {
  char link[64], target[PATH_MAX];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, target, sizeof target - 1);
  if (n <= 0) return "";
  std::string path(target, static_cast<size_t>(n));
  return path.substr(path.rfind('/') + 1);
}

inline std::vector<unsigned char> contentOf(int fd) {
  std::vector<unsigned char> all;
  unsigned char block[4096];
  for (off_t at = 0;;) {
    ssize_t n = pread(fd, block, sizeof block, at);
    if (n <= 0) return all;
    all.insert(all.end(), block, block + n);
    at += n;
  }
}

}  // namespace storage_test
