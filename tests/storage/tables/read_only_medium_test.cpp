// A table on a read-only medium (a mounted image, a read-only share): it
// opens and reads as anywhere else, and only the writes are refused. The
// medium is the test's folder mounted again read-only, in a process of its
// own with a mount namespace of its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "storage/indexes/primary_key.h"
#include "storage/records/paste_counters.h"
#include "storage/records/table_records.h"
#include "tests/storage/keyed_table_fixture.h"
#include "tests/support/read_only_mount.h"

namespace storage_test {
namespace {

using qotest::kNoReadOnlyMount;
using qotest::mountReadOnlyHere;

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
    // A record lock, which would mark the record in the file, is refused
    // at once with the same word, not after waiting for a lock that a
    // handle open for reading can never take.
    qoErrorClear();
    if (t.records().recLock(0) || head() != "이 서류는 읽기 전용 상태입니다.") {
      std::fprintf(stderr, "lock: %s\n", message().c_str());
      return 7;
    }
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
