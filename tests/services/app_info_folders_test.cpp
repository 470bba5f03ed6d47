/*
 * Checks how the application object picks its work and temp folders, and how it keeps an alias
 * list. The fixture builds a small tree on the disk and names a program file in it. The tests then
 * set a folder, read it back, delete it and read again. The object is shared through qoApp(), so a
 * test that sets aliases empties the list before it ends.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "core/files.h"
#include "platform/testkit/temp_folder.h"
#include "services/app_info.h"

namespace {

using qoplat::testkit::TempFolder;

class AppFolders : public testing::Test {
 protected:
  void SetUp() override {
    dir.write("app/qolaunch", "");
    dir.write("app/TEMP/.keep", "");
    dir.write("work/x.yb", "");
    // The folder of this name, app/, is where both getters end up once the folder that was set is
    // gone.
    qoApp()->setAppFileName((dir / "app/qolaunch").c_str());
    dir.holdUserFolders();
  }
  TempFolder dir;
};

TEST_F(AppFolders, TheWorkFolderFallsBackToTheApplicationsFolder) {
  qoApp()->setWorkDir((dir / "work").c_str());
  EXPECT_EQ(std::string(qoApp()->workDir()), dir / "work/");
  qoApp()->setWorkDir((dir / "nothing").c_str());  // neither folder nor file: kept
  EXPECT_EQ(std::string(qoApp()->workDir()), dir / "work/");
  qoApp()->setWorkDir((dir / "work/X.YB").c_str());  // a file: its folder
  EXPECT_EQ(std::string(qoApp()->workDir()), dir / "work/");
  cAliasList aliases;
  aliases.append("W", (dir / "work").c_str());
  qoApp()->setAliasPath(aliases);
  qoApp()->setWorkDir("W:");
  EXPECT_EQ(std::string(qoApp()->workDir()), dir / "work/");
  qoApp()->setAliasPath(cAliasList());
  // rmdir takes only an empty folder, so the file goes first. Nothing is set afterwards, so the
  // fallback has to be found when workDir() is read.
  ASSERT_EQ(remove((dir / "work/x.yb").c_str()), 0);
  ASSERT_EQ(rmdir((dir / "work").c_str()), 0);
  EXPECT_EQ(std::string(qoApp()->workDir()), dir / "app/");
}

TEST_F(AppFolders, TheTempFolderFallsBackAndAvoidsFoldersItCannotWrite) {
  qoApp()->setTempDir((dir / "app/TEMP/").c_str());
  EXPECT_EQ(std::string(qoApp()->tempDir()), dir / "app/TEMP/");
  qoApp()->setTempDir((dir / "app/TEMP/any.tmp").c_str());
  EXPECT_EQ(std::string(qoApp()->tempDir()), dir / "app/TEMP/");
  ASSERT_EQ(remove((dir / "app/TEMP/.keep").c_str()), 0);
  ASSERT_EQ(rmdir((dir / "app/TEMP").c_str()), 0);
  EXPECT_EQ(std::string(qoApp()->tempDir()), dir / "app/");
  if (geteuid() != 0) {  // root may write anywhere
    chmod((dir / "app").c_str(), 0555);
    // Read while app/ is at 0555, which pushes the choice on to the cache folder. The mode is put
    // back before the checks because a failed ASSERT leaves the test at once.
    std::string temp = qoApp()->tempDir();
    chmod((dir / "app").c_str(), 0755);
    EXPECT_EQ(temp, dir / "cache/qo/tmp/");
    struct stat st;
    ASSERT_EQ(stat(temp.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
  }
}

TEST_F(AppFolders, AliasListsAreCopied) {
  cAliasList aliases;
  aliases.append("DATA", "D:\\work");
  aliases.append(std::string(50, 'A').c_str(), "C:\\x");
  qoApp()->setAliasPath(aliases);
  // Changes the caller's list after it was handed over; the kept list must still answer D:\work.
  aliases.setPath(0, "changed");
  const cAliasList* kept = qoApp()->aliasPath();
  ASSERT_EQ(kept->count(), 2);
  EXPECT_STREQ(kept->path(0), "D:\\work");
  // The alias went in with 50 letters and is cut to 40.
  EXPECT_EQ(kept->alias(1).length(), 40);
  EXPECT_STREQ(kept->alias(5), nullptr);
  qoApp()->setAliasPath(cAliasList());
}

}  // namespace
