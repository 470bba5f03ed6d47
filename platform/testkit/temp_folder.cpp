// Exercised by tests/platform/file_api_test.cpp.
#include "platform/testkit/temp_folder.h"

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace qoplat::testkit {

std::string makeTemporaryFolder(const std::string& prefix) {
  const char* base = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset; taken as it is, it would put the folder at the root, as
  // "/qo-test-" and its letters.
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + prefix + "XXXXXX";
  // mkdtemp writes its letters over the X's in place, so the pattern itself becomes the answer.
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

std::string runKeptPath(const std::string& name) {
  const char* base = std::getenv("TMPDIR");
  return base && *base ? std::string(base) + "/" + name : std::string();
}

void keepForRun(const std::string& kept, const std::function<bool(const std::string& to)>& copyTo) {
  if (kept.empty()) return;
  // The process id keeps two processes copying at once out of each other's way.
  const std::string made = kept + "." + std::to_string(getpid());
  // A folder can't be renamed onto one that holds files, so the first stays and this copy is
  // removed below, as is a half-made one.
  if (copyTo(made) && std::rename(made.c_str(), kept.c_str()) == 0) return;
  std::error_code ignored;
  std::filesystem::remove_all(made, ignored);
}

TempFolder::TempFolder() : path_(makeTemporaryFolder("qo-test-")) {}

TempFolder::~TempFolder() {
  if (path_.empty()) return;
  // Contents go before their folder, since remove() takes only empty ones; links are removed
  // without being followed.
  nftw(
      path_.c_str(),
      [](const char* p, const struct stat*, int, struct FTW*) { return remove(p); }, 16,
      FTW_DEPTH | FTW_PHYS);
}

void TempFolder::write(const std::string& name, const std::string& bytes) const {
  // "a/b/c.txt" makes "a", then "a/b"; mkdir failing on a folder already there does no harm.
  for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
    mkdir((*this / name.substr(0, slash)).c_str(), 0700);
  }
  std::ofstream out(*this / name, std::ios::binary);
  out << bytes;
}

std::string TempFolder::read(const std::string& name) const {
  std::ifstream in(*this / name, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

bool TempFolder::exists(const std::string& name) const {
  struct stat st;
  // lstat, so a link whose target is gone still exists.
  return lstat((*this / name).c_str(), &st) == 0;
}

void TempFolder::holdUserFolders() const {
  setenv("XDG_CONFIG_HOME", path_.c_str(), 1);
  setenv("XDG_DATA_HOME", path_.c_str(), 1);
  setenv("XDG_CACHE_HOME", (*this / "cache").c_str(), 1);
  setenv("XDG_DATA_DIRS", (*this / "no-system-data").c_str(), 1);
}

}  // namespace qoplat::testkit
