// Exercised by tests/tableview/sample_form_procedures_test.cpp.
#include "core/made_files.h"

#include <algorithm>

#include "platform/files/host_path.h"
#include "platform/text/cp949.h"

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
  // Said as the file stands on this machine's disk, not in the names the
  // application writes.
  std::string host;
  std::string shown = qoplat::hostPathOf(path, host) ? qoplat::utf8ToCp949(host) : std::string(path);
  if (std::find(m.paths.begin(), m.paths.end(), shown) == m.paths.end()) m.paths.push_back(shown);
}

std::vector<std::string> qoMadeFilesTake() {
  std::vector<std::string> out;
  out.swap(madeFiles().paths);
  return out;
}
