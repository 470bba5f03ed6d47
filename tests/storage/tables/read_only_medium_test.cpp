// A table on a read-only medium (a mounted image, a read-only share): it
// opens and reads as anywhere else, and only the writes are refused. The
// medium is the test's folder mounted again read-only, in a process of its
// own with a mount namespace of its own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "storage/indexes/primary_key.h"
#include "storage/records/paste_counters.h"
#include "storage/records/table_records.h"
#include "tests/storage/keyed_table_fixture.h"

namespace storage_test {
namespace {

constexpr int kNoReadOnlyMount = 77;

bool writeProcFile(const char* name, const std::string& text) {
  int fd = open(name, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  return ok;
}

// Mounts the folder over itself read-only, seen by this process alone;
// false where the system lets no user make a mount namespace.
bool mountReadOnlyHere(const std::string& folder) {
  uid_t uid = geteuid();
  gid_t gid = getegid();
  if (uid == 0) {
    if (unshare(CLONE_NEWNS) != 0) return false;
  } else {
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    writeProcFile("/proc/self/setgroups", "deny");
    if (!writeProcFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1\n") ||
        !writeProcFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1\n"))
      return false;
  }
  return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
         mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

class ReadOnlyMedium : public KeyedTable {};

TEST_F(ReadOnlyMedium, ATableOpensForReadingAndRefusesOnlyItsWrites) {
  makeKeyed({rec("a", 1, "first"), rec("b", 2, "second")});
  table.close();
  std::vector<unsigned char> before = bytes("t.yb");
  std::string file = tablePath(), where = folder;
  // Each step's number is the child's answer when it goes wrong.
  Child reader([file, where] {
    if (!mountReadOnlyHere(where)) return kNoReadOnlyMount;
    cTable t;
    if (!t.open(file.c_str())) {
      std::fprintf(stderr, "open: %s\n", message().c_str());
      return 1;
    }
    std::vector<char> r(33);
    if (t.entries() != 2 || !t.records().recRead(r.data(), 1) || text(r.data(), 17) != "second") return 2;
    long found = -1;
    if (t.key().keyFind(rec("a", 0).data(), &found) != 1 || found != 0) return 3;
    std::vector<char> changed = rec("b", 2, "changed");
    if (t.records().recUpdate(changed.data(), 1, nullptr) || head() != "이 서류는 읽기 전용 상태입니다.") return 4;
    cPasteFromFile counters;
    if (t.records().recAppend(changed.data(), 1, 0, &counters, nullptr) || head() != "이 서류는 읽기 전용 상태입니다.")
      return 5;
    if (t.records().recDelete(0) || head() != "이 서류는 읽기 전용 상태입니다.") return 6;
    t.close();
    return 0;
  });
  int answer = reader.result();
  reader.finish();
  if (answer == kNoReadOnlyMount) GTEST_SKIP() << "no mount namespace for a read-only medium";
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(bytes("t.yb"), before);
}

}  // namespace
}  // namespace storage_test
