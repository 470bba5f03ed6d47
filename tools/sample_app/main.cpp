// qosample <work folder>: writes the sample application into the folder (a
// relative folder is taken from the current one). A run that fails takes
// back what it wrote, so that the next run starts clean.
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "core/cstring.h"
#include "core/error_state.h"
#include "platform/text/cp949.h"
#include "tools/sample_app/sample_application.h"

namespace fs = std::filesystem;

namespace {

std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    names.insert(it->path().filename().string());
  return names;
}

// Removes what the failed run made: the folder when it made it, otherwise
// the names that were not there before.
void takeBack(const fs::path& folder, bool folderExisted, const std::set<std::string>& before) {
  std::error_code error;
  if (!folderExisted) {
    fs::remove_all(folder, error);
    return;
  }
  for (const std::string& name : namesIn(folder))
    if (!before.count(name)) fs::remove_all(folder / name, error);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || !*argv[1]) {
    std::fprintf(stderr, "usage: qosample <work folder>\n");
    return 2;
  }
  std::error_code error;
  fs::path folder = fs::absolute(argv[1], error).lexically_normal();
  if (error) {
    std::fprintf(stderr, "qosample: %s: %s\n", argv[1], error.message().c_str());
    return 1;
  }
  if (folder.has_filename() == false) folder = folder.parent_path();
  bool existed = fs::exists(folder, error);
  std::set<std::string> before = existed ? namesIn(folder) : std::set<std::string>{};
  std::string name = qoplat::utf8ToCp949(folder.string());
  int ok = writeSampleApplication(name.c_str());
  if (!ok) {
    cString message = qoErrorGetMsg();
    std::fprintf(stderr, "qosample: %s\n", qoplat::cp949ToUtf8(message.data() ? message.data() : "").c_str());
    takeBack(folder, existed, before);
    return 1;
  }
  return 0;
}
