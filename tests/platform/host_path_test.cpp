/*
 * Checks how Windows-style names become host paths. Two lookups are compared: hostPathLiteral
 * rewrites a name by the mapping table alone and gives paths to files that do not exist, while
 * hostPathOf also matches each component against the disk, ignoring case. Mappings set by one test
 * outlast it unless cleared, so the fixture clears them after each. The later tests cover Korean
 * names on disk, mappings read from a settings file, and the name comparison itself.
 */
#include "platform/files/host_path.h"

#include <gtest/gtest.h>

#include "platform/files/file_api.h"
#include "platform/profile/drive_map.h"
#include "platform/system/last_error.h"
#include "platform/testkit/temp_folder.h"

namespace {

using qoplat::testkit::TempFolder;

class HostPaths : public testing::Test {
 protected:
  // Runs before the fixture's members are destroyed, so no mapping still points into dir once the
  // folder object goes.
  void TearDown() override { qoplat::clearPathMappings(); }
  TempFolder dir;
};

TEST_F(HostPaths, DrivesAndNetworkNamesMapThroughTheTable) {
  std::string host;
  ASSERT_TRUE(qoplat::hostPathLiteral("C:\\tmp\\X.YB", host));
  EXPECT_EQ(host, "/tmp/X.YB");  // an unmapped drive is the host root
  qoplat::setDriveMapping('d', dir.path());
  ASSERT_TRUE(qoplat::hostPathLiteral("D:\\work\\cust.yb", host));
  EXPECT_EQ(host, dir.path() + "/work/cust.yb");
  // No separator follows the colon, yet the name still lands directly in the drive's mapped
  // folder, with a slash put between.
  ASSERT_TRUE(qoplat::hostPathLiteral("d:cust.yb", host));
  EXPECT_EQ(host, dir.path() + "/cust.yb");
  // Unlike an unmapped drive, an unmapped share has no fallback: the call fails and sets the last
  // error.
  EXPECT_FALSE(qoplat::hostPathLiteral("\\\\srv\\share\\x.yb", host));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_NETPATH));
  // Registered in another case and with a trailing slash: the lookup must still match, and "/net/"
  // plus "d\\x.yb" must join with a single slash.
  qoplat::setNetworkMapping("\\\\SRV\\Share", dir.path() + "/net/");
  ASSERT_TRUE(qoplat::hostPathLiteral("\\\\srv\\share\\d\\x.yb", host));
  EXPECT_EQ(host, dir.path() + "/net/d/x.yb");
  // "share" is a prefix of "shared", so a match has to end at a component boundary.
  EXPECT_FALSE(qoplat::hostPathLiteral("\\\\srv\\shared\\x.yb", host));  // another share
  ASSERT_TRUE(qoplat::hostPathLiteral("sub\\x.yb", host));
  EXPECT_EQ(host, "sub/x.yb");
  EXPECT_FALSE(qoplat::hostPathLiteral("", host));
}

TEST_F(HostPaths, ExistingComponentsAreFoundIgnoringCase) {
  dir.write("x.ed", "blob");
  ASSERT_TRUE(CreateDirectoryA((dir / "Data").c_str(), nullptr));
  dir.write("Data/cust.yb", "");
  std::string host;
  ASSERT_TRUE(qoplat::hostPathOf((dir / "X.ED").c_str(), host));
  EXPECT_EQ(host, dir / "x.ed");
  ASSERT_TRUE(qoplat::hostPathOf((dir.path() + "\\DATA\\CUST.YB").c_str(), host));
  EXPECT_EQ(host, dir / "Data/cust.yb");
  // A new name keeps the case it was given, below an existing folder found
  // ignoring case.
  ASSERT_TRUE(qoplat::hostPathOf((dir.path() + "\\data\\New.YB").c_str(), host));
  EXPECT_EQ(host, dir / "Data/New.YB");
}

// Names written exactly as on disk, in another case, new in an existing
// folder, with doubled separators, dots, a trailing separator or a missing
// folder, each as the walk of its components gives it.
TEST_F(HostPaths, ExactNamesDotsAndDoubledSeparatorsMapAsTheirComponents) {
  ASSERT_TRUE(CreateDirectoryA((dir / "Data").c_str(), nullptr));
  dir.write("Data/cust.yb", "");
  // Runs of separators shrink to one and a trailing one stays as "/", but "." and ".." are kept,
  // not resolved. Once a component is missing, the rest is taken as given: below "gone", CUST.YB
  // keeps its capitals although Data/cust.yb exists.
  const struct {
    std::string name, host;
  } cases[] = {
      {dir.path() + "/Data/cust.yb", dir / "Data/cust.yb"},
      {dir.path() + "\\DATA\\\\cust.YB", dir / "Data/cust.yb"},
      {dir.path() + "//Data//cust.yb", dir / "Data/cust.yb"},
      {dir.path() + "/Data/./cust.yb", dir / "Data/./cust.yb"},
      {dir.path() + "/data/../Data/CUST.yb", dir / "Data/../Data/cust.yb"},
      {dir.path() + "/Data/", dir / "Data/"},
      {dir.path() + "/data\\", dir / "Data/"},
      {dir.path() + "/Data/cust.yb/", dir / "Data/cust.yb/"},
      {dir.path() + "/Data/gone/CUST.YB", dir / "Data/gone/CUST.YB"},
      {dir.path() + "/Data/CUST.YB", dir / "Data/cust.yb"},
      {dir.path() + "/Data/new.yb", dir / "Data/new.yb"},
      {dir.path() + "/Data/cust.yb/x", dir / "Data/cust.yb/x"},
      {dir.path() + "/Data/..", dir / "Data/.."},
  };
  for (const auto& c : cases) {
    std::string host;
    ASSERT_TRUE(qoplat::hostPathOf(c.name.c_str(), host)) << c.name;
    EXPECT_EQ(host, c.host) << c.name;
  }
}

TEST_F(HostPaths, KoreanNamesAreUtf8OnDisk) {
  std::string name = dir.path() + "/" + "고객.yb";  // CP949 bytes
  HFILE f = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_TRUE(f);
  CloseHandle(f);
  // The u8 literal spells the name in UTF-8, so this fails if the CP949 bytes were used on disk
  // unchanged.
  EXPECT_TRUE(dir.exists(reinterpret_cast<const char*>(u8"고객.yb")));
  WIN32_FIND_DATAA found;
  // The way back: the search matches ignoring case, and the name found is returned in CP949 again,
  // in the case it has on disk.
  HFINDFILE search = FindFirstFileA((dir.path() + "/" + "고객.YB").c_str(), &found);
  ASSERT_TRUE(search);
  EXPECT_STREQ(found.cFileName, "고객.yb");
  FindClose(search);
}

TEST_F(HostPaths, MappingsComeFromTheSettingsFile) {
  dir.write("app.INI", "[Drive Map]\r\nE:=" + dir.path() + "/e\r\n\\\\srv\\data=" + dir.path() +
                           "/net\r\nbad=x\r\n");
  // Three entries, two counted: "bad" is neither a drive nor a network share, and it does not stop
  // the others from loading.
  EXPECT_EQ(qoplat::loadPathMappings((dir / "app.INI").c_str()), 2);
  std::string host;
  ASSERT_TRUE(qoplat::hostPathLiteral("e:\\x.yb", host));
  EXPECT_EQ(host, dir / "e/x.yb");
  ASSERT_TRUE(qoplat::hostPathLiteral("\\\\SRV\\DATA\\x.yb", host));
  EXPECT_EQ(host, dir / "net/x.yb");
}

TEST(NameComparison, FoldsAsciiLettersOnlyNeverTrailBytes) {
  EXPECT_TRUE(qoplat::sameNameIgnoringCase("Cust.YB", "cust.yb"));
  // "갂" is 0x81 0x41 and "갵" 0x81 0x61 in CP949: trail bytes that look like
  // 'A' and 'a' stay distinct.
  EXPECT_FALSE(qoplat::sameNameIgnoringCase("\x81\x41", "\x81\x61"));
  // Equal up to the end of the shorter name is not enough.
  EXPECT_FALSE(qoplat::sameNameIgnoringCase("ab", "abc"));
}

}  // namespace
