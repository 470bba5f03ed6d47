/*
 * Checks reading and writing of INI files through the private profile calls, against the bytes
 * that end up on disk. Each test runs on its own fixture, whose folder holds no INI file until the
 * test or a write makes one. Files are set up and compared raw through the folder, while the calls
 * under test get the full path, so line ends, spelling and order are checked exactly.
 */
#include "platform/profile/private_profile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/testkit/temp_folder.h"

namespace {

using qoplat::testkit::TempFolder;

class Profiles : public testing::Test {
 protected:
  std::string ini() const { return dir / "app.INI"; }
  // Gives at most 63 bytes of a value. The fallback "none" tells a missing key from an empty one.
  std::string get(const char* section, const char* key, const char* fallback = "none") {
    char buffer[64];
    GetPrivateProfileStringA(section, key, fallback, buffer, sizeof buffer, ini().c_str());
    return buffer;
  }
  TempFolder dir;
};

TEST_F(Profiles, SectionsAndKeysIgnoreCaseAndTheFirstMatchWins) {
  dir.write("app.INI",
            "[Settings]\r\nWorkDir = C:\\data\\ \r\nworkdir=second\r\n; note=not a key\r\n"
            "[settings]\r\nPostFile=later\r\n[Path Alias]\r\nDATA=\"D:\\w\"\r\n");
  // Blanks around the equals sign and at the line's end are dropped, and the second "workdir" is
  // ignored.
  EXPECT_EQ(get("SETTINGS", "WORKDIR"), "C:\\data\\");
  EXPECT_EQ(get("settings", "PostFile"), "none");  // only the first [Settings] counts
  EXPECT_EQ(get("Path Alias", "data"), "D:\\w");
  EXPECT_EQ(get("Settings", "note"), "none");
  // A fallback loses its trailing blanks too.
  EXPECT_EQ(get("Missing", "x", "default  "), "default");
  // A key that exists but does not start with a number gives 0; the fallback 7 is only for a
  // missing key.
  EXPECT_EQ(GetPrivateProfileIntA("Settings", "WorkDir", 7, ini().c_str()), 0u);
  EXPECT_EQ(GetPrivateProfileIntA("Settings", "Missing", 7, ini().c_str()), 7u);
}

TEST_F(Profiles, ListsOfSectionsAndKeysEndWithTwoNuls) {
  dir.write("app.INI", "[A]\nk1=1\nk2=2\n[B]\n");
  char buffer[32];
  DWORD n = GetPrivateProfileStringA(nullptr, nullptr, "", buffer, sizeof buffer, ini().c_str());
  // The count includes the NUL after each name but not the closing one: "A", NUL, "B", NUL is 4.
  // Taking n + 1 bytes brings the closing NUL into the comparison.
  EXPECT_EQ(std::string(buffer, n + 1), std::string("A\0B\0\0", 5));
  n = GetPrivateProfileStringA("a", nullptr, "", buffer, sizeof buffer, ini().c_str());
  EXPECT_EQ(std::string(buffer, n + 1), std::string("k1\0k2\0\0", 7));
}

TEST_F(Profiles, ReadingCreatesNothingAndValuesAreCut) {
  EXPECT_EQ(get("Settings", "WorkDir", "x"), "x");
  EXPECT_FALSE(dir.exists("app.INI"));
  EXPECT_TRUE(WritePrivateProfileStringA("Settings", "Gone", nullptr, ini().c_str()));
  EXPECT_FALSE(dir.exists("app.INI"));  // deleting from a missing file makes none
  dir.write("app.INI", "[S]\nk=가나다라\n");
  char small[6];
  // Six bytes leave room for five and the NUL. Each letter takes two, so a third would be split at
  // the fifth byte and only four are returned.
  EXPECT_EQ(GetPrivateProfileStringA("S", "k", "", small, sizeof small, ini().c_str()), 4u);
  EXPECT_STREQ(small, "가나");  // never cut through a two-byte character
}

TEST_F(Profiles, WritesKeepTheRestOfTheFile) {
  dir.write("app.INI", "; comment\r\n[Settings]\r\nWorkDir=old\r\nLineOut=9\r\n\r\n[Other]\r\nx=1\r\n");
  // The section and key are matched without regard to case, and the file keeps its own spelling,
  // "WorkDir".
  ASSERT_TRUE(WritePrivateProfileStringA("settings", "WORKDIR", "새 폴더", ini().c_str()));
  ASSERT_TRUE(WritePrivateProfileStringA("Settings", "PostFile", "zip.yb", ini().c_str()));
  ASSERT_TRUE(WritePrivateProfileStringA("New", "k", "v", ini().c_str()));
  ASSERT_TRUE(WritePrivateProfileStringA("Other", "x", nullptr, ini().c_str()));
  // A new key goes after its section's last key, ahead of the blank line, and a new section goes
  // to the end. Deleting the only key leaves the [Other] header in place.
  EXPECT_EQ(dir.read("app.INI"),
            "; comment\r\n[Settings]\r\nWorkDir=새 폴더\r\nLineOut=9\r\nPostFile=zip.yb\r\n\r\n[Other]\r\n"
            "[New]\r\nk=v\r\n");
  // A null key removes the whole section, including the blank line that closed it.
  ASSERT_TRUE(WritePrivateProfileStringA("Settings", nullptr, nullptr, ini().c_str()));
  EXPECT_EQ(dir.read("app.INI"), "; comment\r\n[Other]\r\n[New]\r\nk=v\r\n");
}

TEST_F(Profiles, AWriteCreatesTheFile) {
  ASSERT_TRUE(WritePrivateProfileStringA("Path Alias", "DATA", "D:\\w", ini().c_str()));
  EXPECT_EQ(dir.read("app.INI"), "[Path Alias]\r\nDATA=D:\\w\r\n");
}

// A write that finds no room for the file's new content fails and leaves
// every key of the old file as it was, and nothing beside it. Files may
// grow no larger than they are, as on a full disk.
TEST_F(Profiles, AWriteWithoutRoomLeavesTheWholeOldFile) {
  std::string old = "[Settings]\r\n";
  for (int i = 0; i < 40; ++i) old += "Key" + std::to_string(i) + "=value " + std::to_string(i) + "\r\n";
  dir.write("app.INI", old);
  chmod(ini().c_str(), 0640);
  struct rlimit before {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  struct rlimit full = before;
  // The limit is the old file's exact size. The new value is 19 bytes longer than "value 3", so
  // the new content cannot fit. Only the soft limit drops, which lets the process raise it again.
  full.rlim_cur = old.size();
  // By default SIGXFSZ ends the process; ignored, the oversized write fails with an error instead.
  void (*formerSignal)(int) = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
  BOOL written = WritePrivateProfileStringA("Settings", "Key3", "a longer value than before", ini().c_str());
  // The limit covers the whole process, so it is lifted before any check can report or write
  // something.
  setrlimit(RLIMIT_FSIZE, &before);
  signal(SIGXFSZ, formerSignal);
  EXPECT_FALSE(written);
  EXPECT_EQ(dir.read("app.INI"), old);
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
  // A temporary file left behind would make this 2.
  EXPECT_EQ(files, 1u);
  // With room again the write goes in, and the file keeps its mode.
  ASSERT_TRUE(WritePrivateProfileStringA("Settings", "Key3", "a longer value than before", ini().c_str()));
  EXPECT_EQ(get("Settings", "Key3"), "a longer value than before");
  // The last key shows that the rest of the file came through the rewrite.
  EXPECT_EQ(get("Settings", "Key39"), "value 39");
  struct stat st {};
  ASSERT_EQ(stat(ini().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

}  // namespace
