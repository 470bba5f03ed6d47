/*
 * Cuts one fuzz input into parts, writes them into a private folder of the process, and puts
 * process-wide state back between inputs. pathOf, clearFolder and resetProcess go through
 * folder(), which makes the directory on its first call, so no set-up call is needed.
 */
#include "tests/fuzz/support/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/error_state.h"
#include "services/app_info.h"

namespace fuzz {

std::vector<Part> splitParts(const uint8_t* data, size_t size, size_t count) {
  std::vector<Part> parts(count);
  const size_t separatorLength = std::strlen(kPartSeparator);
  size_t start = 0;
  for (size_t i = 0; i < count; ++i) {
    // The last part looks for no separator and takes the rest. With count 3 and one separator,
    // part 0 ends before it, part 1 runs to the end and part 2 is empty.
    size_t end = size;
    if (i + 1 < count) {
      for (size_t at = start; at + separatorLength <= size; ++at) {
        if (std::memcmp(data + at, kPartSeparator, separatorLength) == 0) {
          end = at;
          break;
        }
      }
    }
    parts[i] = Part{data + start, end - start};
    start = end == size ? size : end + separatorLength;
  }
  return parts;
}

namespace {

// Under TMPDIR when set: the fuzzer puts it on a memory file system, where
// the writers' flushes to disk cost nothing.
std::string makeFolder() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/qo_fuzz_XXXXXX";
  // mkdtemp replaces the X's in place, so pattern then holds the real name.
  if (!mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    std::abort();
  }
  return pattern;
}

}  // namespace

const std::string& folder() {
  // Never destroyed: the removal at exit still needs the name.
  static const std::string* made = [] {
    auto* name = new std::string(makeFolder());
    std::atexit([] { std::filesystem::remove_all(folder()); });
    return name;
  }();
  return *made;
}

std::string pathOf(const char* name) { return folder() + "/" + name; }

bool writeFile(const std::string& path, const Part& part) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  bool ok = part.size == 0 || std::fwrite(part.data, 1, part.size, out) == part.size;
  // fclose stands first in the test so that the file is closed after a short write too, and a
  // failed flush counts as failure.
  return std::fclose(out) == 0 && ok;
}

void clearFolder() {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder(), ignored))
    std::filesystem::remove_all(entry.path(), ignored);
}

void resetProcess() {
  while (qoErrorSuppressed()) qoErrorStart();
  qoErrorClear();
  clearFolder();
  qoApp()->setTempDir((folder() + "/").c_str());
  qoApp()->setUser("", "");
  qoApp()->setProjectStamp("");
}

}  // namespace fuzz
