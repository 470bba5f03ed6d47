#include "core/made_files.h"

#include <algorithm>

namespace {

struct MadeFiles {
  int watching = 0;
  std::vector<std::string> paths;
};

MadeFiles& madeFiles() {
  static MadeFiles files;
  return files;
}

}  // namespace

void qoMadeFilesWatch(bool on) {
  MadeFiles& m = madeFiles();
  m.watching = std::max(0, m.watching + (on ? 1 : -1));
}

void qoMadeFileNote(const char* path) {
  MadeFiles& m = madeFiles();
  if (!m.watching || !path || !*path) return;
  if (std::find(m.paths.begin(), m.paths.end(), path) == m.paths.end()) m.paths.emplace_back(path);
}

std::vector<std::string> qoMadeFilesTake() {
  std::vector<std::string> out;
  out.swap(madeFiles().paths);
  return out;
}
