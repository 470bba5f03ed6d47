/*
 * Covers reading and writing the settings file: its values, its alias paths and the saved window
 * position. Each test puts exact bytes into APP.INI in a temporary folder, calls a reader or
 * writer, and compares the record or the whole file. Other tests look beneath the result, counting
 * how often the system opens the file, making writes or flushes fail, and recording what had
 * reached the disk at each point. Throughout, a save that fails must leave the old file byte for
 * byte and no APP.INI.new beside it.
 */
#include "app/settings_file.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "platform/files/write_faults.h"
#include "platform/testkit/temp_folder.h"
#include "tests/storage/disk_point_files.h"

using qoplat::testkit::TempFolder;

namespace {

class SettingsFile : public testing::Test {
 protected:
  // An ASSERT can leave a test while a write fault is still armed, so it is disarmed here before
  // the next test writes anything.
  void TearDown() override {
    qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
    qoErrorClear();
  }
  std::string name() const { return dir / "APP.INI"; }
  // Stands for the paths a program brings along. The readers match file keys against these names,
  // one of them not ASCII, and the tests address them by their order: 0, 1, 2.
  static cSettingsRecord withAliases() {
    cSettingsRecord record;
    record.aliases.append("DATA", "C:\\DATA");
    record.aliases.append("사진", "C:\\PICS");
    record.aliases.append("OLD", "C:\\OLD");
    return record;
  }
  TempFolder dir;
};

TEST_F(SettingsFile, MissingFileReadsAsDefaultsAndKeepsTheProgramPaths) {
  cSettingsRecord record = withAliases();
  // Set to something other than the default, so the -1 below must come from the reading.
  record.lineOut = 7;
  EXPECT_TRUE(readSettingsFile(name().c_str(), &record));
  EXPECT_TRUE(record.workFolder.isBlank());
  EXPECT_TRUE(record.zipFile.isBlank());
  EXPECT_EQ(record.lineOut, -1);
  EXPECT_STREQ(record.aliases.path(0), "C:\\DATA");
  EXPECT_STREQ(record.aliases.path(1), "C:\\PICS");
  EXPECT_FALSE(dir.exists("APP.INI"));
}

// The openings of the folder itself (a search for a name in another case)
// and of the file, seen by the system while `act` runs. Closings are
// watched too: the system folds an event into the same one just before it.
struct Openings {
  int folder = 0, file = 0;
};
// Watches only the folder: an event on the folder itself carries no name, one on a file inside it
// carries the file's name. If the watch cannot be set up, `act` is not run and both counts are -1,
// which fails the tests for an exact count.
Openings openingsDuring(const std::string& folder, const std::string& file, const std::function<void()>& act) {
  Openings seen;
  // Non-blocking, so the reading loop ends when the queue is empty instead of waiting for another
  // event.
  int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch < 0 || inotify_add_watch(watch, folder.c_str(), IN_OPEN | IN_CLOSE_NOWRITE) < 0) return Openings{-1, -1};
  act();
  alignas(inotify_event) char events[8192];
  for (ssize_t n; (n = read(watch, events, sizeof events)) > 0;) {
    // One read can return several events of different sizes. Each is followed by `len` bytes of
    // name, zero padding included, so the step to the next one must add `len` and not the length
    // of the text.
    for (char* at = events; at < events + n;) {
      auto* e = reinterpret_cast<inotify_event*>(at);
      if (!(e->mask & IN_OPEN)) {
      } else if (e->len == 0) {
        ++seen.folder;
      } else if (file == e->name) {
        ++seen.file;
      }
      at += sizeof(inotify_event) + e->len;
    }
  }
  close(watch);
  return seen;
}

TEST_F(SettingsFile, AReadingTakesEveryValueFromOneLookAtTheFile) {
  dir.write("APP.INI", "[Settings]\r\nWorkDir=D:\\WORK\r\nLineOut=9\r\n[Path Alias]\r\nDATA=E:\\DATA\r\n");
  cSettingsRecord record = withAliases();
  // The ASSERT inside the lambda leaves only the lambda; the checks after it still run.
  Openings present = openingsDuring(dir.path(), "APP.INI", [&] { ASSERT_TRUE(readSettingsFile(name().c_str(), &record)); });
  EXPECT_EQ(present.file, 1);
  EXPECT_EQ(present.folder, 0);
  EXPECT_STREQ(record.workFolder, "D:\\WORK");
  EXPECT_STREQ(record.aliases.path(0), "E:\\DATA");
  // A missing file is looked for once, not once a value.
  ASSERT_EQ(std::remove(name().c_str()), 0);
  // The record still holds LineOut 9 from the first reading, so the -1 below shows that a missing
  // file resets it.
  Openings missing = openingsDuring(dir.path(), "APP.INI", [&] { ASSERT_TRUE(readSettingsFile(name().c_str(), &record)); });
  EXPECT_LE(missing.folder, 1);
  EXPECT_EQ(missing.file, 0);
  EXPECT_EQ(record.lineOut, -1);
}

TEST_F(SettingsFile, ReadsTheKeysAndOverridesOnlyAliasesWithAPath) {
  dir.write("APP.INI",
            "[Settings]\r\nWorkDir=D:\\WORK\r\nPostFile=D:\\ZIP.YB\r\nLineOut=9\r\n"
            "[Path Alias]\r\nDATA=E:\\DATA\r\nOLD=\r\n");
  cSettingsRecord record = withAliases();
  ASSERT_TRUE(readSettingsFile(name().c_str(), &record));
  EXPECT_STREQ(record.workFolder, "D:\\WORK");
  EXPECT_STREQ(record.zipFile, "D:\\ZIP.YB");
  EXPECT_EQ(record.lineOut, 9);
  EXPECT_STREQ(record.aliases.path(0), "E:\\DATA");
  EXPECT_STREQ(record.aliases.path(1), "C:\\PICS");  // absent key
  EXPECT_STREQ(record.aliases.path(2), "C:\\OLD");   // empty value
}

TEST_F(SettingsFile, WritesEveryKeyAndAFreshAliasSectionInListOrder) {
  // The old file mixes what must stay (Position, the section Other), what must change (WorkDir,
  // DATA) and an alias the record no longer has (GONE).
  dir.write("APP.INI",
            "[Settings]\r\nPosition=1,2,300,200,1\r\nWorkDir=X\r\n[Path Alias]\r\nGONE=C:\\GONE\r\nDATA=Z\r\n"
            "[Other]\r\nKeep=1\r\n");
  cSettingsRecord record = withAliases();
  record.workFolder = "D:\\WORK";
  record.zipFile = "D:\\우편.YB";
  record.lineOut = -1;
  ASSERT_TRUE(writeSettingsFile(name().c_str(), record));
  // Known keys are replaced where they stand and new ones join the end of their section. The alias
  // section is dropped and built anew at the end of the file, which is why it now follows Other
  // and GONE has disappeared.
  EXPECT_EQ(dir.read("APP.INI"),
            "[Settings]\r\nPosition=1,2,300,200,1\r\nWorkDir=D:\\WORK\r\nPostFile=D:\\우편.YB\r\nLineOut=\r\n"
            "[Other]\r\nKeep=1\r\n"
            "[Path Alias]\r\nDATA=C:\\DATA\r\n사진=C:\\PICS\r\nOLD=C:\\OLD\r\n");
  EXPECT_FALSE(dir.exists("APP.INI.new"));

  // And back: the empty outside line reads as none, the paths as written.
  cSettingsRecord back = withAliases();
  // Blanked so that the path checked below can only come from the file.
  back.aliases.setPath(0, "");
  ASSERT_TRUE(readSettingsFile(name().c_str(), &back));
  EXPECT_STREQ(back.workFolder, "D:\\WORK");
  EXPECT_STREQ(back.zipFile, "D:\\우편.YB");
  EXPECT_EQ(back.lineOut, -1);
  EXPECT_STREQ(back.aliases.path(0), "C:\\DATA");
}

TEST_F(SettingsFile, ANumberedOutsideLineIsWrittenAsDecimalText) {
  cSettingsRecord record;
  record.lineOut = 90;
  ASSERT_TRUE(writeSettingsFile(name().c_str(), record));
  // With no file to start from, the settings section is created. Blank paths are written as empty
  // values, and an empty alias list gives no alias section.
  EXPECT_EQ(dir.read("APP.INI"), "[Settings]\r\nWorkDir=\r\nPostFile=\r\nLineOut=90\r\n");
}

TEST_F(SettingsFile, AFailedWriteLeavesTheOldFileWholeAndNoCopyBehind) {
  const std::string old = "[Settings]\r\nWorkDir=D:\\OLD\r\nPosition=5,5,400,300,1\r\n";
  cSettingsRecord record = withAliases();
  record.workFolder = "D:\\NEW";
  SavedPlacement placement{true, 10, 10, 500, 400, 3};
  // Every write point of both writers fails in turn.
  for (int nth = 1; nth <= 12; ++nth) {
    SCOPED_TRACE(nth);
    dir.write("APP.INI", old);
    qoErrorClear();
    qoplat::armWriteFault(nth, qoplat::WriteFault::DiskFull);
    bool wrote = writeSettingsFile(name().c_str(), record);
    // Disarmed at once, so the fault can strike only the save and not the checks or the next
    // round.
    qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
    if (wrote) break;
    EXPECT_EQ(dir.read("APP.INI"), old);
    EXPECT_FALSE(dir.exists("APP.INI.new"));
    EXPECT_TRUE(qoErrorPending());
  }
  dir.write("APP.INI", old);
  qoplat::armWriteFault(1, qoplat::WriteFault::DiskFull);
  EXPECT_FALSE(writePositionFile(name().c_str(), placement));
  qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
  EXPECT_EQ(dir.read("APP.INI"), old);
  EXPECT_FALSE(dir.exists("APP.INI.new"));
}

// What reached the disk while settings were saved, in order.
struct DiskEvent {
  qoplat::DiskPoint point;
  std::string file;
  std::vector<unsigned char> content;
};
// The observer is a plain function and cannot capture a test's variables, so its events go into
// this shared list. A test must clear it before it starts observing.
std::vector<DiskEvent>& diskEvents() {
  static std::vector<DiskEvent> events;
  return events;
}
// The content is copied at the moment of the event, which lets a test tell a flush of the complete
// file from one made too early.
void noteDiskPoint(int fd, qoplat::DiskPoint point, int64_t, int64_t) {
  if (point == qoplat::DiskPoint::WrittenOut) return;
  diskEvents().push_back({point, storage_test::fileNameOf(fd), storage_test::contentOf(fd)});
}

// Saved settings survive a power cut: the new file is on the disk whole
// before it takes the old one's name, and the folder after the rename.
TEST_F(SettingsFile, SavedSettingsAreOnTheDiskBeforeAndAfterTheyTakeTheName) {
  dir.write("APP.INI", "[Settings]\r\nWorkDir=D:\\OLD\r\n");
  cSettingsRecord record = withAliases();
  record.workFolder = "D:\\NEW";
  SavedPlacement placement{true, 10, 10, 500, 400, 3};
  // Both writers are held to the same order. The second starts from the file the first one saved.
  const std::function<bool()> saves[] = {
      [&] { return writeSettingsFile(name().c_str(), record); },
      [&] { return writePositionFile(name().c_str(), placement); },
  };
  for (const auto& save : saves) {
    diskEvents().clear();
    qoplat::observeDiskPoints(&noteDiskPoint);
    bool saved = save();
    qoplat::observeDiskPoints(nullptr);
    ASSERT_TRUE(saved) << qoErrorGetMsg().data();
    std::string written = dir.read("APP.INI");
    std::vector<unsigned char> final(written.begin(), written.end());
    // Searched from the back to find the last flush of the new file; an earlier flush of a part
    // would prove nothing about the whole.
    auto flushed = std::find_if(diskEvents().rbegin(), diskEvents().rend(), [&](const DiskEvent& e) {
      return e.point == qoplat::DiskPoint::Flushed && e.file == "APP.INI.new";
    });
    ASSERT_NE(flushed, diskEvents().rend()) << "the new file was never flushed";
    EXPECT_EQ(flushed->content, final) << "flushed before it was complete";
    // In reverse order, the range from rbegin to `flushed` holds just the events after that flush.
    // With the events flush, folder sync, the search stops at the second place and the range
    // contains the sync.
    bool folderAfter = std::any_of(diskEvents().rbegin(), flushed, [](const DiskEvent& e) {
      return e.point == qoplat::DiskPoint::FolderSynced;
    });
    EXPECT_TRUE(folderAfter) << "the rename was never flushed";
  }
}

// A window closed where it was opened leaves the settings as they are:
// closing writes and flushes nothing; a window moved is saved.
TEST_F(SettingsFile, AnUnchangedPositionWritesAndFlushesNothing) {
  const std::string old = "[Settings]\r\nPosition=10,10,500,400,3\r\nWorkDir=D:\\OLD\r\n";
  dir.write("APP.INI", old);
  diskEvents().clear();
  qoplat::observeDiskPoints(&noteDiskPoint);
  // The same five numbers as in the file, so there is nothing to save.
  bool saved = writePositionFile(name().c_str(), SavedPlacement{true, 10, 10, 500, 400, 3});
  qoplat::observeDiskPoints(nullptr);
  EXPECT_TRUE(saved);
  EXPECT_TRUE(diskEvents().empty());
  EXPECT_EQ(dir.read("APP.INI"), old);
  EXPECT_FALSE(dir.exists("APP.INI.new"));

  // One number changed is enough for a save. Position keeps its place ahead of WorkDir.
  EXPECT_TRUE(writePositionFile(name().c_str(), SavedPlacement{true, 11, 10, 500, 400, 3}));
  EXPECT_EQ(dir.read("APP.INI"), "[Settings]\r\nPosition=11,10,500,400,3\r\nWorkDir=D:\\OLD\r\n");
}

// A disk that refuses the flush of the new file keeps the old settings.
TEST_F(SettingsFile, AFailedFlushLeavesTheOldFileWholeAndNoCopyBehind) {
  const std::string old = "[Settings]\r\nWorkDir=D:\\OLD\r\n";
  cSettingsRecord record = withAliases();
  record.workFolder = "D:\\NEW";
  dir.write("APP.INI", old);
  qoplat::armFlushFault(1);
  EXPECT_FALSE(writeSettingsFile(name().c_str(), record));
  qoplat::armFlushFault(0);
  // Shows that the save did ask for a flush, so the failure is not from some earlier step.
  EXPECT_GE(qoplat::flushesSinceArmed(), 1);
  EXPECT_EQ(dir.read("APP.INI"), old);
  EXPECT_FALSE(dir.exists("APP.INI.new"));
  EXPECT_TRUE(qoErrorPending());
}

TEST_F(SettingsFile, ADamagedFileIsReportedReadAsEmptyAndNeverRewritten) {
  static const char bytes[] = "[Settings]\r\nWorkDir=D:\\W\0\0\x01\x02";
  // The length is given because the bytes contain zeros; a string made from the pointer alone
  // would end at the first one. The 1 taken off is the literal's own closing zero.
  const std::string damaged(bytes, sizeof bytes - 1);
  dir.write("APP.INI", damaged);
  cSettingsRecord record = withAliases();
  EXPECT_FALSE(readSettingsFile(name().c_str(), &record));
  EXPECT_EQ(std::string(qoErrorGetMsg()), "서류 형식이 이상합니다.\n서류명 : " + name());
  // Although the reading fails, the record is usable: the settings are blank and the program's own
  // alias paths remain.
  EXPECT_TRUE(record.workFolder.isBlank());
  EXPECT_STREQ(record.aliases.path(0), "C:\\DATA");
  // Cleared between the steps, so the next message must come from the writer and not from the
  // reading.
  qoErrorClear();

  // Both writers refuse a file they cannot understand, since writing it anew would destroy
  // whatever the person could still rescue from it.
  EXPECT_FALSE(writeSettingsFile(name().c_str(), record));
  EXPECT_EQ(std::string(qoErrorGetMsg()), "서류 형식이 이상합니다.\n서류명 : " + name());
  qoErrorClear();
  EXPECT_FALSE(writePositionFile(name().c_str(), SavedPlacement{true, 0, 0, 400, 300, 1}));
  EXPECT_EQ(dir.read("APP.INI"), damaged);
  EXPECT_FALSE(dir.exists("APP.INI.new"));
}

// `placement` counts only where `found` is true; the refused cases leave it empty.
struct PositionCase {
  const char* text;
  bool found;
  SavedPlacement placement;
};

TEST_F(SettingsFile, PositionsAreReadWithTheirLimits) {
  // A height of 49 is refused and 50 by 50 is taken, so 50 is the smallest height. Negative
  // corners are moved to 0, as -5,-5 becomes 0,0 with the size unchanged. The fifth number may be
  // missing and then reads as 0.
  const PositionCase cases[] = {
      {"10, 20, 40, 300, 1", false, {}},
      {"10,20,300,49,1", false, {}},
      {"-5,-5,400,300,3", true, {true, 0, 0, 400, 300, 3}},
      {"0,1,50,50", true, {true, 0, 1, 50, 50, 0}},
      {"120,80,640,480,1", true, {true, 120, 80, 640, 480, 1}},
      {"", false, {}},
  };
  for (const PositionCase& c : cases) {
    SCOPED_TRACE(c.text);
    dir.write("APP.INI", std::string("[Settings]\r\nPosition=") + c.text + "\r\n");
    SavedPlacement got;
    ASSERT_EQ(readPositionFile(name().c_str(), &got), c.found);
    if (!c.found) continue;
    EXPECT_EQ(got.left, c.placement.left);
    EXPECT_EQ(got.top, c.placement.top);
    EXPECT_EQ(got.width, c.placement.width);
    EXPECT_EQ(got.height, c.placement.height);
    EXPECT_EQ(got.showCommand, c.placement.showCommand);
  }
}

TEST_F(SettingsFile, APositionWrittenIsReadBack) {
  dir.write("APP.INI", "[Settings]\r\nWorkDir=D:\\W\r\n");
  ASSERT_TRUE(writePositionFile(name().c_str(), SavedPlacement{true, 30, 40, 700, 500, 3}));
  // A file without a position gets the line at the end of its settings section, and the other key
  // is not touched.
  EXPECT_EQ(dir.read("APP.INI"), "[Settings]\r\nWorkDir=D:\\W\r\nPosition=30,40,700,500,3\r\n");
  SavedPlacement got;
  ASSERT_TRUE(readPositionFile(name().c_str(), &got));
  EXPECT_EQ(got.width, 700);
  EXPECT_EQ(got.showCommand, 3);
}

}  // namespace
