// A runtime folder of the test's own ($XDG_RUNTIME_DIR for as long as the
// object lives), so that the programs a test lets meet see no others of
// the user's.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace qotest {

class PrivateRuntimeFolder {
 public:
  PrivateRuntimeFolder() {
    char pattern[] = "/tmp/qo-runtime-XXXXXX";
    if (mkdtemp(pattern)) path_ = pattern;  // mode 0700
    const char* before = getenv("XDG_RUNTIME_DIR");
    hadBefore_ = before != nullptr;
    if (before) before_ = before;
    setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
  }
  ~PrivateRuntimeFolder() {
    if (hadBefore_) setenv("XDG_RUNTIME_DIR", before_.c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  PrivateRuntimeFolder(const PrivateRuntimeFolder&) = delete;
  PrivateRuntimeFolder& operator=(const PrivateRuntimeFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string before_;
  bool hadBefore_ = false;
};

}  // namespace qotest
