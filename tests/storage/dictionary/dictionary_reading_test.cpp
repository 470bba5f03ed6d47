// A dictionary read once for an operation: the reads inside it share one
// open and one directory; a change by this process or by another one is
// seen as it is when no reading holds the dictionary.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include "core/cstring.h"
#include "core/data_block.h"
#include "storage/dictionary/dictionary.h"
#include "storage/dictionary/dictionary_kinds.h"
#include "tests/storage/temp_folder.h"
#include "tests/support/process_io.h"

namespace {

using storage_test::TempFolder;

// Only the difference between two results means anything; the monotonic clock does not jump when
// the system's time is set, so a measured wait stays true.
long long monotonicMsNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

class DictionaryReading : public TempFolder {
 protected:
  void SetUp() override {
    TempFolder::SetUp();
    table = path("cust.yb");
  }
  const char* t() const { return table.c_str(); }
  std::string proc(const char* name) {
    cString text;
    return dicGetProc(t(), name, text) ? std::string(text.data()) : std::string("(none)");
  }
  // Keeps a failed read apart from a missing item: dicxGetStoredData can succeed with found left
  // false, and that gives "(none)", not "(failed)".
  std::string stored(const char* name) {
    cData data;
    bool found = false;
    if (!dicxGetStoredData(t(), name, DIC_PROC, data, found)) return "(failed)";
    return found ? std::string(data.dataptr()) : std::string("(none)");
  }
  std::string table;
};

TEST_F(DictionaryReading, ReadsInsideOneReadingShareOneOpenAndOneDirectory) {
  constexpr int kItems = 12;
  for (int i = 0; i < kItems; ++i)
    ASSERT_TRUE(dicSetProc(t(), ("P" + std::to_string(i)).c_str(), ("text " + std::to_string(i)).c_str()));
  auto readAll = [&](long long& calls) {
    // The count runs for the whole process, so only the difference around the loop tells what
    // these 24 lookups (12 items, each read two ways) cost.
    long long before = qotest::processIoCount("syscr");
    for (int i = 0; i < kItems; ++i) {
      std::string name = "P" + std::to_string(i);
      EXPECT_EQ(proc(name.c_str()), "text " + std::to_string(i));
      EXPECT_EQ(stored(name.c_str()), "text " + std::to_string(i));
    }
    calls = qotest::processIoCount("syscr") - before;
  };
  long long alone = 0, inReading = 0;
  readAll(alone);
  {
    cDicReading reading(t());
    readAll(inReading);
  }
  ASSERT_GT(alone, 0);
  // Less than half is asked for, not an exact count: had the 24 lookups taken 96 read calls alone,
  // at most 47 would pass inside the reading.
  EXPECT_LT(inReading * 2, alone) << "each read opened the dictionary again";
}

TEST_F(DictionaryReading, AChangeByThisProcessInsideAReadingIsSeenByTheReadsAfterIt) {
  ASSERT_TRUE(dicSetProc(t(), "P", "before"));
  cDicReading reading(t());
  EXPECT_EQ(proc("P"), "before");
  EXPECT_EQ(stored("Q"), "(none)");
  // The reading holds the dictionary open: the change must not wait for it.
  long long start = monotonicMsNow();
  ASSERT_TRUE(dicSetProc(t(), "P", "after"));
  ASSERT_TRUE(dicSetProc(t(), "Q", "new"));
  EXPECT_LT(monotonicMsNow() - start, 1000);
  EXPECT_EQ(proc("P"), "after");
  EXPECT_EQ(stored("Q"), "new");
}

TEST_F(DictionaryReading, ADictionaryMadeInsideAReadingIsFound) {
  cDicReading reading(t());
  EXPECT_EQ(stored("P"), "(none)");
  EXPECT_EQ(proc("P"), "(none)");
  ASSERT_TRUE(dicSetProc(t(), "P", "made"));
  EXPECT_EQ(stored("P"), "made");
  EXPECT_EQ(proc("P"), "made");
}

TEST_F(DictionaryReading, AnotherProcessChangesTheDictionaryOnceTheReadingEnds) {
  ASSERT_TRUE(dicSetProc(t(), "P", "ours"));
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  {
    cDicReading reading(t());
    EXPECT_EQ(proc("P"), "ours");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child has its own copy of the reading object and leaves through _exit, so that neither
    // that object's destructor nor the rest of the test run happens in it.
    if (child == 0) {
      char c = 1;
      if (write(ready[1], &c, 1) != 1) _exit(3);
      // Waits while the reading holds the dictionary, then writes.
      _exit(dicSetProc(t(), "P", "theirs") ? 0 : 2);
    }
    char c = 0;
    // Blocks until the child's byte arrives, so the pause below begins when the child is about to
    // write, not while it is still starting.
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    // The child tries while the reading still holds it.
    timespec pause{0, 300 * 1000 * 1000};
    nanosleep(&pause, nullptr);
    EXPECT_EQ(proc("P"), "ours");
  }
  int status = 0;
  // Has to stand after the block: a wait inside it would keep the reading open while the child
  // waits for it to end, and neither would go on.
  ASSERT_GT(wait(&status), 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(proc("P"), "theirs");
  close(ready[0]);
  close(ready[1]);
}

}  // namespace
