#include "platform/files/file_api.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/file_times.h"
#include "platform/files/write_faults.h"
#include "platform/system/last_error.h"
#include "platform/testkit/child_process.h"
#include "platform/testkit/temp_folder.h"

namespace {

using qoplat::testkit::ChildProcess;
using qoplat::testkit::TempFolder;

constexpr DWORD kReadWrite = GENERIC_READ | GENERIC_WRITE;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE;

HFILE openExisting(const std::string& name, DWORD access, DWORD share) {
  return CreateFileA(name.c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr);
}

class Files : public testing::Test {
 protected:
  void SetUp() override { dir.write("data.yb", "0123456789"); }
  std::string file() const { return dir / "data.yb"; }
  TempFolder dir;
};

TEST_F(Files, CreateNewRefusesAnExistingNameInAnyCase) {
  std::string upper = dir / "DATA.YB";
  EXPECT_FALSE(CreateFileA(upper.c_str(), kReadWrite, 0, nullptr, CREATE_NEW, 0, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  HFILE fresh = CreateFileA((dir / "new.yb").c_str(), kReadWrite, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_TRUE(fresh);
  EXPECT_TRUE(CloseHandle(fresh));
  EXPECT_FALSE(CloseHandle(fresh));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(Files, CreateOverTruncatesOnlyWhenNoOneRefusesIt) {
  HFILE holder = openExisting(file(), kReadWrite, 0);
  ASSERT_TRUE(holder);
  EXPECT_FALSE(CreateFileA(file().c_str(), kReadWrite, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(dir.read("data.yb"), "0123456789");  // the refused open truncated nothing
  CloseHandle(holder);
  HFILE over = CreateFileA(file().c_str(), kReadWrite, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_TRUE(over);
  CloseHandle(over);
  EXPECT_EQ(dir.read("data.yb"), "");
}

struct ShareCase {
  DWORD firstAccess, firstShare, secondAccess, secondShare;
  bool secondOpens;
};

TEST_F(Files, ShareModesFollowWindowsRulesBetweenHandles) {
  const ShareCase cases[] = {
      {kReadWrite, kShareAll, kReadWrite, kShareAll, true},
      {GENERIC_READ, kShareAll, kReadWrite, kShareAll, true},
      {kReadWrite, 0, GENERIC_READ, kShareAll, false},
      {GENERIC_READ, kShareAll, kReadWrite, 0, false},
      {GENERIC_READ, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, true},
      {GENERIC_READ, FILE_SHARE_READ, kReadWrite, kShareAll, false},
      {kReadWrite, kShareAll, GENERIC_READ, FILE_SHARE_READ, false},
  };
  for (const ShareCase& c : cases) {
    HFILE first = openExisting(file(), c.firstAccess, c.firstShare);
    ASSERT_TRUE(first);
    HFILE second = openExisting(file(), c.secondAccess, c.secondShare);
    EXPECT_EQ(static_cast<bool>(second), c.secondOpens) << c.firstAccess << " " << c.firstShare << " / "
                                                        << c.secondAccess << " " << c.secondShare;
    if (second) {
      CloseHandle(second);
    } else {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }
    CloseHandle(first);
  }
}

TEST_F(Files, AnUnsharedOpenExcludesAnotherProcessUntilItEnds) {
  std::string name = file();
  ChildProcess child([&](ChildProcess& self) {
    HFILE held = openExisting(name, kReadWrite, 0);
    if (!held) return 1;
    self.signalParent();
    self.waitForParent();
    CloseHandle(held);
    self.signalParent();
    self.waitForParent();
    return 0;  // ends without closing anything else
  });
  ASSERT_TRUE(child.waitForChild());
  EXPECT_FALSE(openExisting(name, GENERIC_READ, kShareAll));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(DeleteFileA(name.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  child.letChildGo();
  ASSERT_TRUE(child.waitForChild());
  HFILE mine = openExisting(name, kReadWrite, 0);
  EXPECT_TRUE(mine);
  CloseHandle(mine);
  child.letChildGo();
  EXPECT_EQ(child.finish(), 0);
}

TEST_F(Files, ADeadProcessGivesItsOpensBack) {
  std::string name = file();
  ChildProcess child([&](ChildProcess& self) {
    HFILE held = openExisting(name, kReadWrite, 0);
    self.signalParent();
    self.waitForParent();
    return held ? 0 : 1;  // exits with the file still open
  });
  ASSERT_TRUE(child.waitForChild());
  EXPECT_FALSE(openExisting(name, kReadWrite, 0));
  child.letChildGo();
  EXPECT_EQ(child.finish(), 0);
  HFILE mine = openExisting(name, kReadWrite, 0);
  EXPECT_TRUE(mine);
  CloseHandle(mine);
}

TEST_F(Files, ByteRangeLocksExcludeOtherProcessesAndOtherHandles) {
  std::string name = file();
  HFILE mine = openExisting(name, kReadWrite, kShareAll);
  ASSERT_TRUE(mine);
  ASSERT_TRUE(LockFile(mine, 100, 0, 50, 0));
  EXPECT_FALSE(LockFile(mine, 120, 0, 10, 0));  // overlapping on the same handle
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_LOCK_VIOLATION));
  ChildProcess child([&](ChildProcess&) {
    HFILE other = openExisting(name, kReadWrite, kShareAll);
    if (!other) return 10;
    if (LockFile(other, 149, 0, 1, 0)) return 11;
    if (GetLastError() != ERROR_LOCK_VIOLATION) return 12;
    if (!LockFile(other, 150, 0, 10, 0)) return 13;  // just after the range
    return 0;
  });
  EXPECT_EQ(child.finish(), 0);
  EXPECT_FALSE(UnlockFile(mine, 100, 0, 10, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
  EXPECT_TRUE(UnlockFile(mine, 100, 0, 50, 0));
  HFILE reader = openExisting(name, GENERIC_READ, kShareAll);
  ASSERT_TRUE(reader);
  EXPECT_TRUE(LockFile(reader, 120, 0, 10, 0));  // read-only handles lock too
  EXPECT_FALSE(LockFile(mine, 100, 0, 50, 0));
  CloseHandle(reader);
  EXPECT_TRUE(LockFile(mine, 100, 0, 50, 0));
  CloseHandle(mine);
}

// Each handle tells its own ranges from those of every other handle, of
// this process (a read-only one included) or another, and asking takes
// nothing: a range nobody holds stays free for the next taker throughout.
TEST_F(Files, AHandleTellsItsOwnLocksFromOthersWithoutTakingAny) {
  std::string name = file();
  HFILE mine = openExisting(name, kReadWrite, kShareAll);
  HFILE reader = openExisting(name, GENERIC_READ, kShareAll);
  ASSERT_TRUE(mine && reader);
  ASSERT_TRUE(LockFile(mine, 100, 0, 50, 0));
  ASSERT_TRUE(LockFile(reader, 300, 0, 1, 0));
  struct Asked {
    HFILE handle;
    int64_t at;
    int64_t length;
    bool here;
    bool elsewhere;
  };
  const Asked asked[] = {
      {mine, 149, 1, true, false},   {mine, 90, 11, true, false},  {mine, 150, 1, false, false},
      {mine, 300, 1, false, true},   {reader, 300, 1, true, false}, {reader, 120, 1, false, true},
      {reader, 200, 50, false, false}, {mine, 100, 0, false, false},
  };
  for (const Asked& a : asked) {
    SCOPED_TRACE(testing::Message() << (a.handle == mine ? "writer " : "reader ") << a.at << "+" << a.length);
    EXPECT_EQ(qoplat::lockHeldHere(a.handle, a.at, a.length), a.here);
    EXPECT_EQ(qoplat::lockHeldElsewhere(a.handle, a.at, a.length), a.elsewhere);
  }
  ChildProcess child([&](ChildProcess&) {
    HFILE other = openExisting(name, kReadWrite, kShareAll);
    if (!other) return 10;
    // The parent's ranges are the others' here, never this handle's.
    if (qoplat::lockHeldHere(other, 100, 50) || !qoplat::lockHeldElsewhere(other, 100, 50)) return 11;
    if (qoplat::lockHeldHere(other, 150, 10) || qoplat::lockHeldElsewhere(other, 150, 10)) return 12;
    if (!LockFile(other, 150, 0, 10, 0)) return 13;
    return 0;
  });
  EXPECT_EQ(child.finish(), 0);
  ASSERT_TRUE(UnlockFile(mine, 100, 0, 50, 0));
  EXPECT_FALSE(qoplat::lockHeldHere(mine, 120, 1));
  EXPECT_FALSE(qoplat::lockHeldHere(nullptr, 120, 1));
  CloseHandle(reader);
  EXPECT_FALSE(qoplat::lockHeldElsewhere(mine, 300, 1));
  CloseHandle(mine);
}

// The ranges given back to the observer of unlocks, in order.
std::vector<std::pair<int64_t, int64_t>> unlockedSeen;
void seeUnlock(int64_t at, int64_t length) { unlockedSeen.emplace_back(at, length); }

// Two ranges given back together free those two and nothing else: not a
// range of the same handle lying between them, nor one of another handle;
// one the handle never held is refused while the other still goes back.
TEST_F(Files, TwoRangesGivenBackTogetherFreeThoseTwoOnly) {
  std::string name = file();
  HFILE mine = openExisting(name, kReadWrite, kShareAll);
  HFILE other = openExisting(name, kReadWrite, kShareAll);
  ASSERT_TRUE(mine && other);
  ASSERT_TRUE(LockFile(mine, 16, 0, 1, 0));
  ASSERT_TRUE(LockFile(mine, 500, 0, 1, 0));
  ASSERT_TRUE(LockFile(mine, 900, 0, 2, 0));
  ASSERT_TRUE(LockFile(other, 300, 0, 1, 0));
  qoplat::observeUnlocks(seeUnlock);
  unlockedSeen.clear();
  EXPECT_TRUE(qoplat::unlockTwoRanges(mine, 900, 2, 16, 1));
  EXPECT_EQ(unlockedSeen, (std::vector<std::pair<int64_t, int64_t>>{{900, 2}, {16, 1}}));
  EXPECT_FALSE(qoplat::lockHeldElsewhere(other, 16, 1));
  EXPECT_FALSE(qoplat::lockHeldElsewhere(other, 900, 2));
  EXPECT_TRUE(qoplat::lockHeldElsewhere(other, 500, 1));
  // Nothing of this handle's lies between them now; another handle's does.
  ASSERT_TRUE(LockFile(mine, 16, 0, 1, 0));
  unlockedSeen.clear();
  EXPECT_TRUE(qoplat::unlockTwoRanges(mine, 500, 1, 16, 1));
  EXPECT_EQ(unlockedSeen, (std::vector<std::pair<int64_t, int64_t>>{{500, 1}, {16, 1}}));
  qoplat::observeUnlocks(nullptr);
  EXPECT_FALSE(qoplat::lockHeldHere(mine, 16, 485));
  EXPECT_FALSE(qoplat::lockHeldElsewhere(other, 16, 485));
  EXPECT_TRUE(qoplat::lockHeldElsewhere(mine, 300, 1));
  EXPECT_TRUE(LockFile(other, 500, 0, 1, 0));
  // A range never taken.
  ASSERT_TRUE(LockFile(mine, 16, 0, 1, 0));
  EXPECT_FALSE(qoplat::unlockTwoRanges(mine, 16, 1, 700, 1));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
  EXPECT_FALSE(qoplat::lockHeldElsewhere(other, 16, 1));
  CloseHandle(other);
  CloseHandle(mine);
}

TEST_F(Files, PositionsAre64BitAndLengthFollowsSetEndOfFile) {
  HFILE f = openExisting(file(), kReadWrite, 0);
  ASSERT_TRUE(f);
  const LONGLONG far = 5LL * 1024 * 1024 * 1024;  // beyond 4 GB, sparse
  LONGLONG at = 0;
  ASSERT_TRUE(SetFilePointerEx(f, far, &at, FILE_BEGIN));
  EXPECT_EQ(at, far);
  DWORD done = 0;
  ASSERT_TRUE(WriteFile(f, "XY", 2, &done, nullptr));
  EXPECT_EQ(done, 2u);
  LONGLONG size = 0;
  ASSERT_TRUE(GetFileSizeEx(f, &size));
  EXPECT_EQ(size, far + 2);
  char back[3] = {};
  ASSERT_TRUE(qoplat::readFileAt(f, far, back, 2, &done));
  EXPECT_STREQ(back, "XY");
  ASSERT_TRUE(SetFilePointerEx(f, 4, nullptr, FILE_BEGIN));
  ASSERT_TRUE(SetEndOfFile(f));
  ASSERT_TRUE(GetFileSizeEx(f, &size));
  EXPECT_EQ(size, 4);
  char buffer[10] = {};
  ASSERT_TRUE(SetFilePointerEx(f, -2, &at, FILE_END));
  ASSERT_TRUE(ReadFile(f, buffer, sizeof buffer, &done, nullptr));
  EXPECT_EQ(std::string(buffer, done), "23");  // a read at the end is short, not a failure
  EXPECT_FALSE(SetFilePointerEx(f, -1, nullptr, FILE_BEGIN));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
  EXPECT_TRUE(FlushFileBuffers(f));
  CloseHandle(f);
}

TEST_F(Files, AKeptHandleSeesItsFilesSizeWriteRightAndName) {
  HFILE kept = qoplat::openOutsideShares(file().c_str(), true);
  ASSERT_TRUE(kept);
  qoplat::FileState state;
  ASSERT_TRUE(qoplat::fileState(kept, state));
  EXPECT_EQ(state.size, 10);
  EXPECT_FALSE(state.unnamed);
  EXPECT_FALSE(state.readOnly);
  DWORD done = 0;
  ASSERT_TRUE(qoplat::writeFileAt(kept, 20, "x", 1, &done));
  chmod(file().c_str(), 0444);
  ASSERT_TRUE(qoplat::fileState(kept, state));
  EXPECT_EQ(state.size, 21);
  EXPECT_TRUE(state.readOnly);
  chmod(file().c_str(), 0644);
  dir.write("new.tmp", "new");
  ASSERT_TRUE(MoveFileExA((dir / "new.tmp").c_str(), file().c_str(), MOVEFILE_REPLACE_EXISTING));
  ASSERT_TRUE(qoplat::fileState(kept, state));
  EXPECT_TRUE(state.unnamed);  // replaced by another file under its name
  EXPECT_EQ(state.size, 21);   // and still holding its own bytes
  CloseHandle(kept);
  HFILE again = qoplat::openOutsideShares(file().c_str(), false);
  ASSERT_TRUE(again);
  ASSERT_TRUE(DeleteFileA(file().c_str()));
  ASSERT_TRUE(qoplat::fileState(again, state));
  EXPECT_TRUE(state.unnamed);
  CloseHandle(again);
}

// Mapped reads give what a read gives: bytes written by another handle at
// once, bytes past the mapped end as the file grows, and a short read (never
// a fault) once this process has shortened the file under the mapping.
TEST_F(Files, MappedReadsFollowWritesGrowthAndShortening) {
  HFILE reader = openExisting(file(), GENERIC_READ, kShareAll);
  HFILE writer = openExisting(file(), kReadWrite, kShareAll);
  ASSERT_TRUE(reader && writer);
  auto mapped = [&](int64_t at, DWORD count) {
    std::string bytes(count, '\0');
    DWORD done = 0;
    EXPECT_TRUE(qoplat::readMappedAt(reader, at, bytes.data(), count, &done));
    bytes.resize(done);
    return bytes;
  };
  EXPECT_EQ(mapped(2, 3), "234");
  DWORD done = 0;
  ASSERT_TRUE(qoplat::writeFileAt(writer, 3, "X", 1, &done));
  EXPECT_EQ(mapped(2, 3), "2X4");
  // Grown by a little (read past the mapping) and by much (mapped anew).
  ASSERT_TRUE(qoplat::writeFileAt(writer, 10, "ab", 2, &done));
  EXPECT_EQ(mapped(9, 3), "9ab");
  std::string big(3 << 20, 'z');
  ASSERT_TRUE(qoplat::writeFileAt(writer, 12, big.data(), static_cast<DWORD>(big.size()), &done));
  // Read past the end as a read does; after some reads the grown file is
  // mapped anew and read from there.
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(mapped(static_cast<int64_t>(big.size()) + 10, 4), "zz");
    EXPECT_EQ(mapped(10, 4), "abzz");
  }
  // A read of many pages at once reads the same bytes.
  EXPECT_EQ(mapped(9, 1 << 20), "9ab" + std::string((1 << 20) - 3, 'z'));
  // Shortened by another handle of this process, then created over.
  ASSERT_TRUE(SetFilePointerEx(writer, 5, nullptr, FILE_BEGIN));
  ASSERT_TRUE(SetEndOfFile(writer));
  EXPECT_EQ(mapped(3, 4), "X4");
  EXPECT_EQ(mapped(1 << 20, 8), "");
  CloseHandle(writer);
  CloseHandle(reader);
  reader = openExisting(file(), GENERIC_READ, kShareAll);
  ASSERT_TRUE(reader);
  EXPECT_EQ(mapped(0, 5), "012X4");
  HFILE over = CreateFileA(file().c_str(), kReadWrite, kShareAll, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_TRUE(over);
  EXPECT_EQ(mapped(0, 5), "");
  CloseHandle(over);
  CloseHandle(reader);
}

// Asking a file's size or state does not ask its times: a file whose change
// time was asked for is stamped with a fine-grained time at its next write,
// which the next flush of the file then writes to the disk with a wait of
// its own. A file system with coarse times only passes trivially.
TEST_F(Files, AskingASizeOrStateLeavesTheNextWritesTimeCoarse) {
  struct Ask {
    const char* what;
    bool (*ask)(HFILE);
  };
  const Ask asks[] = {
      {"fileState", [](HFILE f) { qoplat::FileState s; return qoplat::fileState(f, s); }},
      {"GetFileSizeEx", [](HFILE f) { LONGLONG size; return GetFileSizeEx(f, &size) != 0; }},
      {"SetFilePointerEx from the end", [](HFILE f) { return SetFilePointerEx(f, 0, nullptr, FILE_END) != 0; }},
  };
  HFILE f = qoplat::openOutsideShares(file().c_str(), true);
  ASSERT_TRUE(f);
  for (const Ask& a : asks) {
    // The coarse clock may tick (or another file be stamped finely) just
    // after the clock is read: one of a few tries stamped coarsely shows it.
    bool coarse = false;
    for (int attempt = 0; attempt < 3 && !coarse; ++attempt) {
      DWORD done = 0;
      ASSERT_TRUE(qoplat::writeFileAt(f, 0, "a", 1, &done));
      ASSERT_TRUE(a.ask(f)) << a.what;
      timespec before{};
      clock_gettime(CLOCK_REALTIME, &before);
      ASSERT_TRUE(qoplat::writeFileAt(f, 1, "b", 1, &done));
      struct statx times {};
      ASSERT_EQ(statx(AT_FDCWD, file().c_str(), 0, STATX_CTIME, &times), 0);
      coarse = times.stx_ctime.tv_sec < before.tv_sec ||
               (times.stx_ctime.tv_sec == before.tv_sec && times.stx_ctime.tv_nsec < before.tv_nsec);
    }
    EXPECT_TRUE(coarse) << a.what;
  }
  CloseHandle(f);
}

TEST_F(Files, AReadOnlyHandleRefusesWrites) {
  HFILE f = openExisting(file(), GENERIC_READ, kShareAll);
  ASSERT_TRUE(f);
  DWORD done = 7;
  EXPECT_FALSE(WriteFile(f, "x", 1, &done, nullptr));
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(SetEndOfFile(f));
  CloseHandle(f);
}

TEST_F(Files, AFileNobodyMayWriteRefusesWriteOpensOfAnyUser) {
  chmod(file().c_str(), 0444);
  EXPECT_EQ(GetFileAttributesA(file().c_str()) & FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_READONLY);
  EXPECT_FALSE(openExisting(file(), kReadWrite, kShareAll));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_READ_ONLY));
  HFILE reader = openExisting(file(), GENERIC_READ, kShareAll);
  EXPECT_TRUE(reader);
  CloseHandle(reader);
  chmod(file().c_str(), 0644);
}

TEST_F(Files, AnArmedDiskFullFailsOnlyWritesThatNeedRoom) {
  HFILE f = openExisting(file(), kReadWrite, kShareAll);
  ASSERT_TRUE(f);
  qoplat::armWriteFault(2, qoplat::WriteFault::DiskFull);
  DWORD done = 0;
  EXPECT_TRUE(qoplat::writeFileAt(f, 20, "a", 1, &done));  // the first write is not yet cut
  EXPECT_TRUE(qoplat::writeFileAt(f, 0, "bb", 2, &done));  // inside the file
  EXPECT_FALSE(qoplat::writeFileAt(f, 20, "cc", 2, &done));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(qoplat::writesSinceArmed(), 3);
  qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
  EXPECT_TRUE(qoplat::writeFileAt(f, 21, "d", 1, &done));
  CloseHandle(f);
  EXPECT_EQ(dir.read("data.yb"), std::string("bb23456789") + std::string(10, '\0') + "ad");
}

TEST_F(Files, AnArmedKillEndsTheProcessBeforeTheWrite) {
  ChildProcess child([this](ChildProcess&) {
    HFILE f = openExisting(file(), kReadWrite, kShareAll);
    qoplat::armWriteFault(2, qoplat::WriteFault::Kill);
    DWORD done = 0;
    qoplat::writeFileAt(f, 0, "x", 1, &done);
    qoplat::writeFileAt(f, 1, "y", 1, &done);
    return 0;
  });
  EXPECT_EQ(child.finish(), -1);  // ended by a signal
  EXPECT_EQ(dir.read("data.yb"), "x123456789");
}

// A file without a name takes one only when asked, never over another
// file, and a file never named (its handle closed, or its process killed
// while writing) leaves nothing in the folder.
TEST_F(Files, AnUnnamedFileLeavesNothingUntilNamedAndNeverReplaces) {
  HFILE f = qoplat::createUnnamedFile(dir.path().c_str());
  ASSERT_TRUE(f);
  DWORD done = 0;
  ASSERT_TRUE(WriteFile(f, "whole", 5, &done, nullptr));
  EXPECT_FALSE(qoplat::nameUnnamedFile(f, file().c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(dir.read("data.yb"), "0123456789");
  ASSERT_TRUE(qoplat::nameUnnamedFile(f, (dir / "made.yb").c_str()));
  ASSERT_TRUE(WriteFile(f, "!", 1, &done, nullptr));
  CloseHandle(f);
  EXPECT_EQ(dir.read("made.yb"), "whole!");

  HFILE dropped = qoplat::createUnnamedFile(dir.path().c_str());
  ASSERT_TRUE(dropped);
  ASSERT_TRUE(WriteFile(dropped, "gone", 4, &done, nullptr));
  CloseHandle(dropped);
  ChildProcess child([this](ChildProcess&) {
    HFILE killed = qoplat::createUnnamedFile(dir.path().c_str());
    DWORD written = 0;
    WriteFile(killed, "part", 4, &written, nullptr);
    qoplat::armWriteFault(1, qoplat::WriteFault::Kill);
    WriteFile(killed, "rest", 4, &written, nullptr);
    qoplat::nameUnnamedFile(killed, (dir / "never.yb").c_str());
    return 0;
  });
  EXPECT_EQ(child.finish(), -1);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"data.yb", "made.yb"}));
  EXPECT_FALSE(qoplat::createUnnamedFile((dir / "no-such-folder").c_str()));
}

TEST_F(Files, MoveNeverReplacesButMayChangeCase) {
  dir.write("other.yb", "other");
  std::string other = dir / "OTHER.YB";
  EXPECT_FALSE(MoveFileA(file().c_str(), other.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(dir.read("other.yb"), "other");
  std::string upper = dir / "DATA.YB";
  EXPECT_TRUE(MoveFileA(file().c_str(), upper.c_str()));
  EXPECT_TRUE(dir.exists("DATA.YB"));
  EXPECT_FALSE(dir.exists("data.yb"));
  EXPECT_TRUE(MoveFileA(upper.c_str(), (dir / "moved.yb").c_str()));
  EXPECT_EQ(dir.read("moved.yb"), "0123456789");
}

TEST_F(Files, AReplacingMovePutsTheNewFileInPlaceWhileTheOldIsHeld) {
  dir.write("new.tmp", "new");
  HFILE held = openExisting(file(), GENERIC_READ, kShareAll);
  ASSERT_TRUE(held);
  EXPECT_TRUE(MoveFileExA((dir / "new.tmp").c_str(), (dir / "DATA.YB").c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(dir.read("data.yb"), "new");  // the existing name, found ignoring case
  EXPECT_FALSE(dir.exists("new.tmp"));
  char old[4] = {};
  DWORD done = 0;
  ASSERT_TRUE(ReadFile(held, old, 3, &done, nullptr));
  EXPECT_STREQ(old, "012");  // the holder keeps what it opened
  CloseHandle(held);
  EXPECT_FALSE(MoveFileExA((dir / "gone").c_str(), file().c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(Files, ASecondNameSharesTheBytesAndNeverReplaces) {
  std::string second = dir / "second.yb";
  ASSERT_TRUE(CreateHardLinkA(second.c_str(), file().c_str(), nullptr));
  EXPECT_TRUE(DeleteFileA(file().c_str()));
  EXPECT_EQ(dir.read("second.yb"), "0123456789");
  dir.write("taken.yb", "taken");
  EXPECT_FALSE(CreateHardLinkA((dir / "TAKEN.YB").c_str(), second.c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(dir.read("taken.yb"), "taken");
}

// A kill armed at the nth change of names ends the process before it: the
// renames before it stand, the one it met and those after it do not.
TEST_F(Files, AnArmedKillAtANameChangeEndsTheProcessBeforeIt) {
  ChildProcess child([this](ChildProcess&) {
    qoplat::armNameChangeKill(2);
    MoveFileA(file().c_str(), (dir / "first.yb").c_str());
    MoveFileA((dir / "first.yb").c_str(), (dir / "second.yb").c_str());
    return 0;
  });
  EXPECT_EQ(child.finish(), -1);  // ended by a signal
  EXPECT_TRUE(dir.exists("first.yb"));
  EXPECT_FALSE(dir.exists("second.yb"));
}

TEST_F(Files, DeleteRefusesFoldersAndReportsMissingFiles) {
  EXPECT_FALSE(DeleteFileA(dir.path().c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(DeleteFileA((dir / "missing").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_TRUE(DeleteFileA((dir / "DATA.yb").c_str()));
  EXPECT_FALSE(dir.exists("data.yb"));
}

TEST_F(Files, FindMatchesWildcardsIgnoringCase) {
  dir.write("a.YB", "");
  dir.write("b.ed", "");
  ASSERT_TRUE(CreateDirectoryA((dir / "sub").c_str(), nullptr));
  WIN32_FIND_DATAA found;
  HFINDFILE search = FindFirstFileA((dir / "*.yb").c_str(), &found);
  ASSERT_TRUE(search);
  std::string names = found.cFileName;
  while (FindNextFileA(search, &found)) names += std::string(",") + found.cFileName;
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  EXPECT_TRUE(FindClose(search));
  EXPECT_EQ(names, "a.YB,data.yb");
  search = FindFirstFileA((dir / "SUB").c_str(), &found);
  ASSERT_TRUE(search);
  EXPECT_EQ(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
  FindClose(search);
  search = FindFirstFileA((dir / "d?ta.*").c_str(), &found);
  ASSERT_TRUE(search);
  EXPECT_EQ(found.nFileSizeLow, 10u);
  FindClose(search);
  EXPECT_FALSE(FindFirstFileA((dir / "*.xyz").c_str(), &found));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(Files, FileTimesReadAsWindowsTimes) {
  HFILE f = openExisting(file(), GENERIC_READ, kShareAll);
  ASSERT_TRUE(f);
  FILETIME written{};
  ASSERT_TRUE(GetFileTime(f, nullptr, nullptr, &written));
  CloseHandle(f);
  SYSTEMTIME parts{};
  ASSERT_TRUE(FileTimeToSystemTime(&written, &parts));
  EXPECT_GE(parts.wYear, 2020);
  // 1970-01-01 00:00:00 UTC is 116444736000000000 in 100 ns since 1601.
  FILETIME epoch = qoplat::fileTimeFromUnix(0, 0);
  EXPECT_EQ((static_cast<uint64_t>(epoch.dwHighDateTime) << 32) | epoch.dwLowDateTime, 116444736000000000ULL);
  ASSERT_TRUE(FileTimeToSystemTime(&epoch, &parts));
  EXPECT_EQ(parts.wYear, 1970);
  EXPECT_EQ(parts.wMonth, 1);
  EXPECT_EQ(parts.wDay, 1);
}

TEST_F(Files, VolumesTellFreeSpaceAndKind) {
  ULONGLONG available = 0;
  ULONGLONG total = 0;
  ASSERT_TRUE(GetDiskFreeSpaceExA((dir / "not yet made").c_str(), &available, &total, nullptr));
  EXPECT_GT(total, 0u);
  EXPECT_LE(available, total);
  EXPECT_EQ(GetDriveTypeA(dir.path().c_str()), static_cast<UINT>(DRIVE_FIXED));
}

}  // namespace
