/*
 * Checks the file functions on real files in a temporary folder: opening, reading, resizing,
 * copying, renaming, deleting, and waiting for a file in use. The fixture makes that folder both
 * the work folder and the DATA alias, so tests reach cust.yb by bare name, alias or full path.
 * Failed calls leave a message in a shared error state, which tests clear where an older message
 * could be mistaken for a new one. The waiting tests hold the file in this process or in a child.
 */
#include "core/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <ctime>

#include <string>

#include "core/error_state.h"
#include "core/file.h"
#include "core/file_name.h"
#include "platform/clock/clock.h"
#include "platform/files/folder_listing.h"
#include "platform/testkit/child_process.h"
#include "platform/testkit/manual_clock.h"
#include "platform/testkit/message_boxes.h"
#include "platform/testkit/temp_folder.h"
#include "services/app_info.h"
#include "services/progress.h"

namespace {

using qoplat::testkit::ChildProcess;
using qoplat::testkit::TempFolder;

// The alias list is shared by the whole program, so TearDown empties it; otherwise DATA would go
// on naming this test's folder.
class CoreFiles : public testing::Test {
 protected:
  void SetUp() override {
    // Ten bytes, each equal to its own offset: the lengths, positions and read results in the
    // tests count on this.
    dir.write("cust.yb", "0123456789");
    cAliasList list;
    list.append("DATA", dir.path().c_str());
    qoApp()->setAliasPath(list);
    qoApp()->setWorkDir(dir.path().c_str());
  }
  void TearDown() override { qoApp()->setAliasPath(cAliasList()); }

  std::string path(const char* name) const { return dir / name; }
  TempFolder dir;
};

TEST_F(CoreFiles, OpensCreatesAndReportsWithTheirMessages) {
  // Creating never replaces a file: cust.yb is there, and the name finds it in spite of its
  // capitals.
  EXPECT_FALSE(qoCreateFile("DATA:CUST.YB"));
  EXPECT_TRUE(qoErrorGetMsg().hasContent());
  qoErrorClear();
  EXPECT_FALSE(qoOpenFile("DATA:missing.yb"));
  EXPECT_FALSE(qoOpenFileRead(""));
  HFILE f = qoOpenFile("data:cust.yb");
  ASSERT_TRUE(f);
  char buffer[5] = {};
  // Four bytes remain from offset 6, so the read returns 6789 and leaves the position at 10.
  EXPECT_EQ(qoSetFilePointer(f, 6, FILE_BEGIN), 6);
  EXPECT_EQ(qoRead(f, buffer, 4), 4u);
  EXPECT_STREQ(buffer, "6789");
  EXPECT_EQ(qoGetFileLength(f), 10);
  EXPECT_EQ(qoGetFilePointer(f), 10);
  // Cutting the file to 3 bytes leaves the position at 10, beyond the end, which is why the next
  // read gets nothing.
  EXPECT_EQ(qoSetFileLength(f, 3), 1);
  EXPECT_EQ(qoGetFilePointer(f), 10);  // the position is kept
  EXPECT_EQ(qoGetFileLength(f), 3);
  qoErrorClear();
  EXPECT_EQ(qoRead(f, buffer, 4), 0u);  // a short read only leaves the message
  EXPECT_STREQ(qoErrorGetMsg(), "서류를 읽을 수 없습니다.");
  EXPECT_EQ(qoCloseFile(f), 1);
}

TEST_F(CoreFiles, AWriteThatFailsIsShownAtOnce) {
  qoplat::testkit::MessageBoxRecorder boxes;
  HFILE f = qoOpenFileRead(path("cust.yb").c_str());
  ASSERT_TRUE(f);
  // The file is open for reading only, so the write fails. Its message goes into a box and is then
  // no longer pending, unlike that of a short read.
  EXPECT_EQ(qoWrite(f, "x", 1), 0);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_FALSE(qoErrorPending());
  qoCloseFile(f);
}

TEST_F(CoreFiles, ClosedFilesSayNoFileIsSpecified) {
  cFile file;
  EXPECT_EQ(file.read(nullptr, 1), 0u);
  EXPECT_STREQ(qoErrorGetMsg(), "File is not specified.");
  EXPECT_EQ(file.setLength(1), 0);
  ASSERT_TRUE(file.openRead("DATA:cust.yb"));
  // The name comes back as it was given, with its alias, not as the resolved path.
  EXPECT_STREQ(file.filename(), "DATA:cust.yb");
  EXPECT_EQ(file.length(), 10);
  file.close();
  ASSERT_TRUE(file.create(path("new.dat").c_str()));
  EXPECT_EQ(file.write("abc", 3), 1);
  EXPECT_EQ(file.setPos(1), 1);
  // One back from the end of three bytes is offset 2.
  EXPECT_EQ(file.setPos(-1, FILE_END), 2);
  // Works on the file while it is still open, and removes it from the disk.
  file.kill();
  EXPECT_FALSE(dir.exists("new.dat"));
}

TEST_F(CoreFiles, ExistenceIgnoresCaseAndFolders) {
  EXPECT_TRUE(qoIsFile("CUST.YB"));  // found in the work folder
  EXPECT_FALSE(qoIsFile(dir.path().c_str()));
  EXPECT_EQ(std::string(qoErrorGetMsg()), std::string("서류를 찾을 수 없습니다.\n서류명 : ") + dir.path());
  EXPECT_EQ(errNo(), QO_ERRNO_NO_FILE);
  EXPECT_TRUE(qoIsDir(dir.path().c_str()));
  EXPECT_TRUE(qoIsDir((dir.path() + "\\").c_str()));
  EXPECT_TRUE(qoIsDir("Q:\\"));  // a drive root without looking
  EXPECT_FALSE(qoIsDir(path("cust.yb").c_str()));
  EXPECT_EQ(cFileName("data:Cust.yb").size(), 10);
  EXPECT_EQ(cFileName("data:none.yb").size(), 0);
}

// Whether a name is a file is told from one read of its folder at most,
// also while the folder keeps changing (no listing of it is kept then):
// what finding the name ignoring case saw is the answer.
TEST_F(CoreFiles, ExistenceIsToldFromOneReadOfTheFolder) {
  struct Case {
    const char* name;
    bool exists;
  } cases[] = {
      {"cust.yb", true},          {"CUST.YB", true},        {"missing.yb", false},
      {"DATA:Missing.YB", false}, {"gone\\cust.yb", false},
  };
  int changes = 0;
  for (const Case& c : cases) {
    dir.write("changed" + std::to_string(++changes), "");  // the folder changed a moment ago
    qoErrorClear();
    // The counter runs on across the whole process, so only the difference around one call tells
    // how often the folder was read.
    uint64_t reads = qoplat::folderReads();
    EXPECT_EQ(qoIsFile(c.name) != 0, c.exists) << c.name;
    EXPECT_LE(qoplat::folderReads() - reads, 1u) << c.name;
    if (c.exists) continue;
    EXPECT_EQ(std::string(qoErrorGetMsg()), std::string("서류를 찾을 수 없습니다.\n서류명 : ") + c.name);
    EXPECT_EQ(errNo(), QO_ERRNO_NO_FILE);
  }
}

// A case-sensitive disk may hold a folder and a file whose names differ
// only in case: the file is found whichever of them the name meets first.
TEST_F(CoreFiles, AFileIsFoundBesideAFolderOfItsNameInAnotherCase) {
  // Made with mkdir() so that the name keeps its exact case. The lookups spell the name in a third
  // and a fourth way, so neither entry matches exactly.
  ASSERT_EQ(mkdir(path("X.YB").c_str(), 0700), 0);
  dir.write("x.yb", "1");
  EXPECT_TRUE(qoIsFile("x.YB"));
  EXPECT_TRUE(qoIsFile("DATA:X.yb"));
  ASSERT_EQ(mkdir(path("Y.YB").c_str(), 0700), 0);
  // With only a folder of that name present, the answer has to be no.
  EXPECT_FALSE(qoIsFile("y.yb"));
}

TEST_F(CoreFiles, FileTimesAreLocalTimestamps) {
  const time_t written = 1700000000;  // 2023-11-14 22:13:20 UTC
  const time_t accessed = 1600000000;
  // utimensat() takes the access time first and the modification time second.
  struct timespec times[2] = {{accessed, 0}, {written, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path("cust.yb").c_str(), times, 0), 0);
  // Packs local time into one decimal number, year first: 2023-11-14 22:13:20 becomes
  // 20231114221320. Going through localtime_r() keeps the test independent of the machine's time
  // zone.
  auto local = [](time_t t) {
    struct tm parts;
    localtime_r(&t, &parts);
    return (parts.tm_year + 1900) * 10000000000LL + (parts.tm_mon + 1) * 100000000LL + parts.tm_mday * 1000000LL +
           parts.tm_hour * 10000LL + parts.tm_min * 100LL + parts.tm_sec;
  };
  // time(2) is the last write and time(1) the last access.
  EXPECT_EQ(static_cast<int64_t>(cFileName("data:CUST.yb").time(2)), local(written));
  EXPECT_EQ(static_cast<int64_t>(cFileName("data:cust.yb").time(1)), local(accessed));
  qoErrorClear();
  cTimestamp missing = cFileName("data:none.yb").time(2);
  EXPECT_EQ(static_cast<int64_t>(missing), QO_EMPTY_TIMESTAMP);
  EXPECT_TRUE(std::string(qoErrorGetMsg()).rfind("서류를 찾을 수 없습니다.", 0) == 0);
}

TEST_F(CoreFiles, DeletingAndRenaming) {
  // A file that is already gone counts as deleted, and so does a blank name; neither leaves an
  // error.
  EXPECT_EQ(qoDeleteFile("DATA:missing.yb"), 1);
  EXPECT_FALSE(qoErrorPending());
  EXPECT_EQ(qoDeleteFile(""), 1);
  dir.write("other.yb", "");
  // other.yb exists in another case, so the rename is refused rather than putting a second file
  // beside it or replacing it.
  EXPECT_EQ(qoRenameFile("DATA:cust.yb", "DATA:OTHER.yb"), 0);
  EXPECT_TRUE(qoErrorPending());
  qoErrorClear();
  EXPECT_EQ(cFileName("DATA:cust.yb").rename("DATA:moved.yb"), 1);
  EXPECT_TRUE(dir.exists("moved.yb"));
  EXPECT_EQ(cFileName("DATA:moved.yb").kill(), 1);
  EXPECT_FALSE(dir.exists("moved.yb"));
  EXPECT_EQ(qoCreateDir(""), 0);
  EXPECT_STREQ(qoErrorGetMsg(), "No path information for creating directory");
  // The trailing backslash is accepted and does not become part of the folder's name.
  EXPECT_EQ(qoCreateDir((dir.path() + "/made\\").c_str()), 1);
  EXPECT_TRUE(qoIsDir((dir.path() + "/made").c_str()));
  EXPECT_EQ(qoCreateDir((dir.path() + "/made").c_str()), 0);
  EXPECT_STREQ(qoErrorGetMsg(), "Can not create a new folder.");
}

TEST_F(CoreFiles, IsOpenedTellsInUseFromMissing) {
  EXPECT_EQ(cFileName("DATA:missing.yb").isOpened(), 0);
  EXPECT_EQ(cFileName("DATA:cust.yb").isOpened(), 0);
  // Holding the file in the same process is enough for it to count as in use.
  HFILE held = qoOpenFile("DATA:cust.yb");
  EXPECT_EQ(cFileName("DATA:cust.yb").isOpened(), 1);
  qoCloseFile(held);
}

TEST_F(CoreFiles, AWaitingOpenWithoutWaitFailsAtOnce) {
  HFILE held = qoOpenFileRead("DATA:cust.yb");
  ASSERT_TRUE(held);
  // With the clock under the test's control, an unchanged tick count shows that the call did not
  // sleep.
  qoplat::testkit::ManualClock clock;
  DWORD start = GetTickCount();
  EXPECT_FALSE(qoOpenFileNoShare("DATA:cust.yb"));
  EXPECT_EQ(GetTickCount(), start);
  EXPECT_FALSE(qoOpenFileWait("DATA:missing.yb", 3000, 0));  // not an access conflict: no wait
  EXPECT_EQ(GetTickCount(), start);
  qoCloseFile(held);
}

TEST_F(CoreFiles, AWaitingOpenGivesUpAfterItsTimeWhileAnotherProcessHoldsTheFile) {
  std::string name = path("cust.yb");
  // The child signals only after its open, so the parent cannot get to the file first. It then
  // holds the file until letChildGo(), and its exit code of 1 tells if it never had it.
  ChildProcess child([&](ChildProcess& self) {
    HFILE held = qoOpenFileNoShare(name.c_str());
    self.signalParent();
    self.waitForParent();
    return held ? 0 : 1;
  });
  ASSERT_TRUE(child.waitForChild());
  qoplat::testkit::ManualClock clock;
  DWORD start = GetTickCount();
  EXPECT_FALSE(qoOpenFileWait(name.c_str(), 3000, 0));
  EXPECT_GT(GetTickCount() - start, 3000u);        // it waited its time, sleeping
  // The limit is checked between pauses, so the wait may run over, here by at most two of them.
  EXPECT_LE(GetTickCount() - start, 3000u + 2 * QO_OPEN_RETRY_PAUSE_MS);
  EXPECT_EQ(std::string(qoErrorGetMsg()), "대기시간을 초과하였습니다.\n서류명 : " + name);
  child.letChildGo();
  EXPECT_EQ(child.finish(), 0);
}

// Runs on the real clock: the child lets go after 150 ms, well within the 3000 ms the parent is
// ready to wait.
TEST_F(CoreFiles, AWaitingOpenSucceedsOnceTheOtherProcessLetsGo) {
  std::string name = path("cust.yb");
  ChildProcess child([&](ChildProcess& self) {
    HFILE held = qoOpenFileNoShare(name.c_str());
    self.signalParent();
    Sleep(150);  // real time: the parent is busy retrying meanwhile
    qoCloseFile(held);
    return held ? 0 : 1;
  });
  ASSERT_TRUE(child.waitForChild());
  HFILE mine = qoOpenFileWait(name.c_str(), 3000, 1);
  EXPECT_TRUE(mine);
  qoCloseFile(mine);
  EXPECT_EQ(child.finish(), 0);
}

TEST_F(CoreFiles, CopyingWithProgress) {
  // 204805 bytes: the odd five make sure that a last, partly filled piece is copied too.
  std::string big(200 * 1024 + 5, 'x');
  dir.write("big.dat", big);
  cProgressRecorder recorder;
  HWND progress = initProgress("복사");
  ASSERT_TRUE(progress);
  // The destination comes first, then the source.
  EXPECT_EQ(qoCopyFileProgress("DATA:copy.dat", "DATA:big.dat", progress), 1);
  termProgress(progress);
  EXPECT_EQ(dir.read("copy.dat"), big);
  ASSERT_FALSE(recorder.positions.empty());
  EXPECT_EQ(recorder.positions.back(), 100);
  EXPECT_EQ(qoCopyFile("DATA:copy.dat", "DATA:big.dat"), 0);  // never over an existing file
  EXPECT_TRUE(std::string(qoErrorGetMsg()).find("서류 복사") != std::string::npos);
  EXPECT_EQ(dir.read("copy.dat"), big);
}

TEST_F(CoreFiles, CopyingAnEmptyFileMakesAnEmptyCopy) {
  dir.write("empty.dat", "");
  EXPECT_EQ(qoCopyFile("DATA:empty2.dat", "DATA:empty.dat"), 1);
  EXPECT_TRUE(dir.exists("empty2.dat"));
  // A missing source must not leave an empty destination behind.
  EXPECT_EQ(qoCopyFile("DATA:x.dat", "DATA:none.dat"), 0);
  EXPECT_FALSE(dir.exists("x.dat"));
}

TEST_F(CoreFiles, DiskSpaceAndDriveKind) {
  // A network name gets this fixed figure as its free space.
  EXPECT_EQ(qoDiskFreeSpace("\\\\srv\\share\\x"), 100000000ULL);
  EXPECT_EQ(qoDiskFreeSpace(""), 0ULL);
  EXPECT_GT(qoDiskFreeSpace("DATA:cust.yb"), 0ULL);
  // The largest 64-bit number, more than a disk can have free.
  EXPECT_EQ(qoDiskSpaceAvailable("DATA:cust.yb", ~0ULL), 0);
  EXPECT_STREQ(qoErrorGetMsg(), "Insufficient Disk Space.");
  EXPECT_EQ(qoGetDriveType(""), 0u);
  EXPECT_EQ(qoGetDriveType("DATA:cust.yb"), static_cast<UINT>(DRIVE_FIXED));
}

TEST_F(CoreFiles, LibrariesReportWhatIsMissing) {
  EXPECT_FALSE(qoLoadLibrary("nothing-here.11"));
  EXPECT_TRUE(qoErrorPending());
  qoErrorClear();
  EXPECT_FALSE(qoGetModuleHandle("nothing-here.11"));
  qoErrorClear();
  // The message has to name the function that was asked for, even when there is no module to
  // search.
  EXPECT_FALSE(qoGetProcAddress(HMODULE(), "qoNothing"));
  EXPECT_TRUE(std::string(qoErrorGetMsg()).find("qoNothing") != std::string::npos);
}

}  // namespace
