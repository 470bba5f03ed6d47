#include "platform/files/folder_listing.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/files/file_api.h"
#include "platform/files/host_path.h"
#include "platform/system/last_error.h"
#include "platform/testkit/temp_folder.h"

namespace {

using qoplat::testkit::TempFolder;

// Runs the change in a process of its own and waits for it to end.
void inAnotherProcess(const std::function<bool()>& change) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(change() ? 0 : 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

bool makeFile(const std::string& path) {
  int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_EXCL, 0644);
  return fd >= 0 && close(fd) == 0;
}

// Waits until the folder's last change is behind the system's clock, as a
// folder untouched for a moment is.
void waitUntilSettled(const std::string& folder) {
  struct stat st {};
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  for (int i = 0; i < 200; ++i) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    if (now.tv_sec > st.st_ctim.tv_sec || (now.tv_sec == st.st_ctim.tv_sec && now.tv_nsec > st.st_ctim.tv_nsec)) return;
    timespec pause{0, 5 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
}

// The host path a Windows-style name maps to.
std::string hostOf(const std::string& name) {
  std::string host;
  EXPECT_TRUE(qoplat::hostPathOf(name.c_str(), host)) << name;
  return host;
}

// The names FindFirstFileA and FindNextFileA give for the pattern.
std::string found(const std::string& pattern) {
  WIN32_FIND_DATAA data{};
  HFINDFILE search = FindFirstFileA(pattern.c_str(), &data);
  if (!search) return "";
  std::string names = data.cFileName;
  while (FindNextFileA(search, &data)) names += std::string(",") + data.cFileName;
  FindClose(search);
  return names;
}

class FolderListing : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(makeFile(dir / "cust.yb"));
    ASSERT_TRUE(makeFile(dir / "old.txt"));
    ASSERT_TRUE(makeFile(dir / "gone.txt"));
    waitUntilSettled(dir.path());
  }
  std::string name(const char* windowsName) const { return dir.path() + "\\" + windowsName; }
  TempFolder dir;
};

// A start looks for many names that are not there in its folder (a table's
// side files, its settings file): the folder is read from the disk once
// while it stays as it was.
TEST_F(FolderListing, NamesMissingFromAnUnchangedFolderReadItOnce) {
  uint64_t before = qoplat::folderReads();
  EXPECT_EQ(hostOf(name("~CUST.YB")), dir / "~CUST.YB");
  EXPECT_EQ(hostOf(name("CUST.ED~")), dir / "CUST.ED~");
  EXPECT_EQ(found(name("CUST.VD")), "");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(hostOf(name("CUST.YB")), dir / "cust.yb");
  EXPECT_EQ(found(name("*.TXT")), "gone.txt,old.txt");
  EXPECT_EQ(qoplat::folderReads() - before, 1u);
  // The same folder named with a trailing separator is the same listing.
  EXPECT_EQ(found(dir.path() + "/\\CUST.YB"), "cust.yb");
  EXPECT_EQ(qoplat::folderReads() - before, 1u);
}

// What another process does to the folder's names is seen at the next
// lookup, however soon after it comes.
TEST_F(FolderListing, ChangesByAnotherProcessAreSeenAtOnce) {
  struct Case {
    const char* what;
    std::function<bool(const std::string& folder)> change;
    const char* lookedFor;  // the name as the program writes it
    const char* host;       // what it maps to ("" : the name as written)
    const char* pattern;
    const char* foundNames;
  };
  const Case cases[] = {
      {"a new file", [](const std::string& f) { return makeFile(f + "/new.txt"); }, "NEW.TXT", "new.txt", "N*.TXT",
       "new.txt"},
      {"a rename", [](const std::string& f) { return rename((f + "/old.txt").c_str(), (f + "/Moved.TXT").c_str()) == 0; },
       "moved.txt", "Moved.TXT", "*.TXT", "Moved.TXT,gone.txt,new.txt"},
      {"a deletion", [](const std::string& f) { return unlink((f + "/gone.txt").c_str()) == 0; }, "GONE.TXT", "",
       "G*.*", ""},
      {"the folder replaced",
       [](const std::string& f) {
         return rename(f.c_str(), (f + ".old").c_str()) == 0 && mkdir(f.c_str(), 0700) == 0 &&
                makeFile(f + "/fresh.txt");
       },
       "FRESH.TXT", "fresh.txt", "*.*", "fresh.txt"},
  };
  for (const Case& c : cases) {
    // The folder is known to the lookups before the change.
    EXPECT_EQ(found(name("NOTHERE.*")), "") << c.what;
    inAnotherProcess([&] { return c.change(dir.path()); });
    EXPECT_EQ(hostOf(name(c.lookedFor)), dir / (*c.host ? c.host : c.lookedFor)) << c.what;
    EXPECT_EQ(found(name(c.pattern)), c.foundNames) << c.what;
  }
  std::filesystem::remove_all(dir.path() + ".old");
}

// Names made one after the other within one tick of the clock, each looked
// for as soon as it is there: a listing read in the tick of a change may
// miss a change in the same tick, and is not kept.
TEST_F(FolderListing, ChangesWithinOneTickOfTheClockAreSeen) {
  for (int i = 0; i < 20; ++i) {
    std::string first = "a" + std::to_string(i) + ".txt", second = "b" + std::to_string(i) + ".txt";
    inAnotherProcess([&] { return makeFile(dir / first); });
    EXPECT_EQ(found(name(first.c_str())), first);
    inAnotherProcess([&] { return makeFile(dir / second); });
    EXPECT_EQ(hostOf(name(("B" + std::to_string(i) + ".TXT").c_str())), dir / second);
  }
}

}  // namespace
