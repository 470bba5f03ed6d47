#include "storage/tables/table_name.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/value_type.h"
#include "platform/files/write_faults.h"
#include "platform/testkit/child_process.h"
#include "services/app_info.h"
#include "storage/dictionary/dic_info.h"
#include "storage/dictionary/dictionary.h"
#include "storage/tables/field.h"
#include "tests/storage/folder_flushes.h"
#include "tests/storage/temp_folder.h"

namespace {

using storage_test::TempFolder;

class TableName : public TempFolder {
 protected:
  void SetUp() override {
    TempFolder::SetUp();
    qoApp()->setProjectStamp("");
    makeTable();
  }
  void makeTable() {
    cFldList list;
    cFld* f = list.append();
    f->setName("A");
    f->type = TYPE_INT;
    f = list.append();
    f->setName("B");
    f->type = TYPE_TEXT;
    f->comment = "memo";
    ASSERT_TRUE(cTableName(t()).createTable(list, nullptr));
    for (const char* ext : {"ED", "F1", "FX", "FF0", "PX"}) writeBytes("t." + std::string(ext), {1, 2, 3});
  }
  std::map<std::string, std::vector<unsigned char>> snapshot() const {
    std::map<std::string, std::vector<unsigned char>> all;
    for (const std::string& name : files()) all[name] = bytes(name);
    return all;
  }
  void clearFolder() const {
    for (const std::string& name : files()) std::filesystem::remove(path(name));
  }
  const char* t() const {
    static std::string p;
    p = path("t.yb");
    return p.c_str();
  }
};

TEST_F(TableName, StampOnceThenOnlyTheSameStamp) {
  cTableName name(t());
  EXPECT_TRUE(name.setProjectStamp("APP1"));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes("t.yb").data() + 36)), "APP1");
  EXPECT_TRUE(name.setProjectStamp("APP1"));
  EXPECT_FALSE(name.setProjectStamp("APP2"));
  EXPECT_EQ(message(), "다른 Project에 등록된 서류입니다.\n서류명 : " + path("t.yb"));
  EXPECT_FALSE(name.clearProjectStamp("APP2"));
  EXPECT_TRUE(name.clearProjectStamp("APP1"));
  std::vector<unsigned char> b = bytes("t.yb");
  for (int i = 36; i < 52; ++i) ASSERT_EQ(b[i], 0);
  EXPECT_TRUE(name.clearProjectStamp("APP1"));
}

TEST_F(TableName, StampOfANonTable) {
  writeBytes("x.yb", std::vector<unsigned char>(64, 'x'));
  EXPECT_FALSE(cTableName(path("x.yb").c_str()).setProjectStamp("A"));
  EXPECT_EQ(message(), "YB file이 아닙니다.\n서류명 : " + path("x.yb"));
}

TEST_F(TableName, KillRemovesTheTableAndItsCompanions) {
  writeBytes("other.yb", {1});
  EXPECT_TRUE(cTableName(t()).kill());
  EXPECT_EQ(files(), (std::vector<std::string>{"other.yb"}));
  qoErrorClear();
  EXPECT_TRUE(cTableName(t()).kill());
  EXPECT_EQ(message(), "");
}

TEST_F(TableName, KillOfARelatedTableDeletesNothing) {
  dicxNewData(t(), "ChildList", DIC_CHILD_LIST, "CHILD", 5);
  std::vector<std::string> before = files();
  EXPECT_FALSE(cTableName(t()).kill());
  EXPECT_EQ(message(), "연결된 서류입니다.\n서류명 : " + path("t.yb"));
  EXPECT_EQ(files(), before);
}

TEST_F(TableName, KillOfATableStampedForAnotherProgram) {
  cTableName(t()).setProjectStamp("OTHER");
  qoApp()->setProjectStamp("MINE");
  EXPECT_FALSE(cTableName(t()).kill());
  EXPECT_EQ(message(), "다른 Project에 등록된 서류입니다.\n서류명 : " + path("t.yb"));
  EXPECT_TRUE(exists("t.yb"));
}

TEST_F(TableName, KillWhileACompanionIsHeldDeletesNothing) {
  std::vector<std::string> before = files();
  HFILE held = qoOpenFileNoShare(path("t.FX").c_str());
  ASSERT_TRUE(held);
  EXPECT_FALSE(cTableName(t()).kill());
  qoCloseFile(held);
  EXPECT_EQ(files(), before);
  held = qoOpenFile(t());
  EXPECT_FALSE(cTableName(t()).kill());
  qoCloseFile(held);
  EXPECT_EQ(files(), before);
}

TEST_F(TableName, KillOfATableAnotherProcessHasOpen) {
  std::vector<std::string> before = files();
  std::string table = t();
  qoplat::testkit::ChildProcess child([&table](qoplat::testkit::ChildProcess& self) {
    HFILE held = qoOpenFile(table.c_str());
    self.signalParent();
    self.waitForParent();
    qoCloseFile(held);
    return held ? 0 : 1;
  });
  ASSERT_TRUE(child.waitForChild());
  EXPECT_FALSE(cTableName(t()).kill());
  EXPECT_FALSE(cTableName(t()).rename(path("u.yb").c_str()));
  EXPECT_EQ(files(), before);
  child.letChildGo();
  EXPECT_EQ(child.finish(), 0);
  EXPECT_TRUE(cTableName(t()).kill());
}

TEST_F(TableName, RenameMovesEveryCompanion) {
  EXPECT_TRUE(cTableName(t()).rename(path("u.yb").c_str()));
  EXPECT_EQ(files(), (std::vector<std::string>{"u.DIC", "u.ED", "u.F1", "u.FF0", "u.FX", "u.yb"}));
  EXPECT_EQ(bytes("u.yb")[16], 0);  // the whole-file lock is given back
  cString text;
  EXPECT_TRUE(dicGetFld(path("u.yb").c_str(), "B", DIC_FLD_COMMENT, text));
  EXPECT_STREQ(text.data(), "memo");
}

TEST_F(TableName, RenameOntoAnExistingCompanionMovesNothing) {
  writeBytes("u.ED", {9});
  std::vector<std::string> before = files();
  EXPECT_FALSE(cTableName(t()).rename(path("u.yb").c_str()));
  EXPECT_EQ(files(), before);
  EXPECT_EQ(bytes("t.yb")[16], 0);
}

TEST_F(TableName, RenameOfARelatedTable) {
  dicxNewData(t(), "ParentList", DIC_PARENT_LIST, "PARENT", 6);
  EXPECT_FALSE(cTableName(t()).rename(path("u.yb").c_str()));
  EXPECT_EQ(message(), "다른 서류와 연결되어 있습니다.\n먼저 연결을 풀고 서류명을 바꾸십시오.\n서류명 : " + path("t.yb"));
  EXPECT_TRUE(exists("t.yb"));
}

TEST_F(TableName, WriteFieldTextOfATextFieldWritesOnlyItsComment) {
  cFld f;
  f.setName("M");
  f.type = TYPE_TEXT;
  f.comment = "c";
  f.validation = "v";
  f.clickProc = "p";
  EXPECT_TRUE(cTableName(t()).writeFldText(f));
  cDicInfo info;
  EXPECT_EQ(info.getList(t(), "M"), 1);
  f.type = TYPE_INT;
  EXPECT_TRUE(cTableName(t()).writeFldText(f));
  EXPECT_EQ(info.getList(t(), "M"), 3);
  f.validation = "";
  EXPECT_TRUE(cTableName(t()).writeFldText(f));
  EXPECT_EQ(info.getList(t(), "M"), 2);
}

// A delete or rename that fails at any one of its file-name changes puts
// back what it did: every file under its old name with its old bytes. A
// failure only after the table file itself is gone cannot undo; the table
// is then gone whole and the call succeeds.
TEST_F(TableName, KillFailingAtEachStepLeavesTheTableWhole) {
  for (int nth = 1;; ++nth) {
    SCOPED_TRACE(nth);
    clearFolder();
    makeTable();
    auto before = snapshot();
    qoErrorClear();
    qoplat::armNameChangeFault(nth);
    int killed = cTableName(t()).kill();
    bool hit = qoplat::nameChangesSinceArmed() >= nth;
    qoplat::armNameChangeFault(0);
    if (!hit) {
      EXPECT_TRUE(killed);
      EXPECT_TRUE(files().empty());
      EXPECT_GT(nth, 8);  // the five companions and the table moved aside, then deleted
      break;
    }
    if (killed) {
      for (const std::string& name : files()) EXPECT_EQ(name.substr(name.size() - 4), ".~DL") << name;
      continue;
    }
    EXPECT_EQ(message(), "액세스가 거부되었습니다.\r\n\n서류명 : " + path("t.yb"));
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(cTableName(t()).fldCount() == 2);
  }
}

TEST_F(TableName, RenameFailingAtEachStepLeavesTheTableWhole) {
  for (int nth = 1;; ++nth) {
    SCOPED_TRACE(nth);
    auto before = snapshot();
    qoErrorClear();
    qoplat::armNameChangeFault(nth);
    int renamed = cTableName(t()).rename(path("u.yb").c_str());
    bool hit = qoplat::nameChangesSinceArmed() >= nth;
    qoplat::armNameChangeFault(0);
    if (!hit) {
      EXPECT_TRUE(renamed);
      EXPECT_EQ(files(), (std::vector<std::string>{"u.DIC", "u.ED", "u.F1", "u.FF0", "u.FX", "u.yb"}));
      break;
    }
    if (renamed) {
      // Only the deletion of the older version's files comes after the
      // moves, and its failures do not count.
      EXPECT_TRUE(exists("u.yb"));
      ASSERT_TRUE(cTableName(path("u.yb").c_str()).rename(t()));
      std::filesystem::remove(path("t.PX"));
      writeBytes("t.PX", {1, 2, 3});
      continue;
    }
    EXPECT_EQ(message(), "액세스가 거부되었습니다.\r\n\n서류명 : " + path("t.yb"));
    EXPECT_EQ(snapshot(), before);
  }
}

// A renamed table is found whole under its new name after a power cut
// once the rename returned: the folder is flushed once, after every file
// of the table took its new name.
TEST_F(TableName, RenameFlushesTheFolderOnceAfterEveryFileMoved) {
  storage_test::FolderFlushes flushes(folder);
  ASSERT_TRUE(cTableName(t()).rename(path("u.yb").c_str())) << message();
  ASSERT_EQ(flushes.names().size(), 1u);
  const std::set<std::string>& flushed = flushes.names()[0];
  for (const std::string& name : files()) EXPECT_TRUE(flushed.count(name)) << name << " named after the flush";
  for (const char* old : {"t.yb", "t.DIC", "t.ED", "t.F1", "t.FF0", "t.FX"}) EXPECT_FALSE(flushed.count(old)) << old;
}

// A table moved into another folder leaves the old one for good too: each
// folder is flushed once, the one it left as well as the one it entered.
TEST_F(TableName, RenameIntoAnotherFolderFlushesBothFolders) {
  std::filesystem::create_directory(path("sub"));
  for (const std::string& watched : {folder, path("sub")}) {
    SCOPED_TRACE(watched);
    bool leavesTop = watched == folder;
    std::string from = leavesTop ? path("t.yb") : path("sub/t.yb");
    std::string to = leavesTop ? path("sub/t.yb") : path("t.yb");
    storage_test::FolderFlushes flushes(watched);
    ASSERT_TRUE(cTableName(from.c_str()).rename(to.c_str())) << message();
    ASSERT_EQ(flushes.names().size(), 1u);
    // The folder watched is the one the table left.
    for (const char* name : {"t.yb", "t.DIC", "t.ED", "t.FX"}) EXPECT_FALSE(flushes.names()[0].count(name)) << name;
  }
  EXPECT_TRUE(exists("t.yb") && exists("t.DIC"));
}

// Names that cannot be made durable are not kept: the table stays whole
// under its old name, and the rename fails with the file layer's message.
TEST_F(TableName, RenameWhoseNamesCannotReachTheDiskKeepsTheOldOnes) {
  auto before = snapshot();
  qoplat::armFolderSyncFault(1);
  int renamed = cTableName(t()).rename(path("u.yb").c_str());
  qoplat::armFolderSyncFault(0);
  EXPECT_FALSE(renamed);
  EXPECT_EQ(message(), "디스크 공간이 부족합니다.\r\n\n서류명 : " + path("t.yb"));
  EXPECT_EQ(snapshot(), before);
  EXPECT_TRUE(cTableName(t()).rename(path("u.yb").c_str())) << message();
}

// A table made with texts of its fields names its dictionary together
// with its other files: one flush of the folder, after the last of them.
TEST_F(TableName, ATableMadeWithFieldTextsFlushesItsFolderOnce) {
  clearFolder();
  storage_test::FolderFlushes flushes(folder);
  cFldList list;
  cFld* f = list.append();
  f->setName("A");
  f->type = TYPE_INT;
  f->comment = "the number";
  ASSERT_TRUE(cTableName(t()).createTable(list, nullptr)) << message();
  ASSERT_EQ(flushes.names().size(), 1u);
  EXPECT_EQ(flushes.names()[0], (std::set<std::string>{"t.DIC", "t.yb"}));
}

// A deleted table does not come back after a power cut once the delete
// returned: the folder is flushed once, after every file of it is gone.
TEST_F(TableName, KillFlushesTheFolderOnceAfterEveryFileIsGone) {
  writeBytes("other.yb", {1});
  storage_test::FolderFlushes flushes(folder);
  ASSERT_TRUE(cTableName(t()).kill()) << message();
  ASSERT_EQ(flushes.names().size(), 1u);
  EXPECT_EQ(flushes.names()[0], (std::set<std::string>{"other.yb"}));
}

// A delete whose deletions cannot be made durable says so with the file
// layer's message; its files are gone all the same, nothing is left
// under a passing name.
TEST_F(TableName, KillWhoseDeletionsCannotReachTheDiskSaysSo) {
  qoplat::armFolderSyncFault(1);
  int killed = cTableName(t()).kill();
  qoplat::armFolderSyncFault(0);
  EXPECT_FALSE(killed);
  EXPECT_EQ(message(), "디스크 공간이 부족합니다.\r\n\n서류명 : " + path("t.yb"));
  EXPECT_TRUE(files().empty());
}

// The open without sharing that proves the table free is refused as a
// denied access; its message is what the user reads.
TEST_F(TableName, RenameOfATableAnotherUserHasOpenSaysSo) {
  HFILE held = qoOpenFile(t());
  ASSERT_TRUE(held);
  std::vector<std::string> before = files();
  EXPECT_FALSE(cTableName(t()).rename(path("u.yb").c_str()));
  EXPECT_EQ(message(), "액세스가 거부되었습니다.\r\n\n서류명 : " + path("t.yb"));
  qoErrorClear();
  EXPECT_FALSE(cTableName(t()).kill());
  EXPECT_EQ(message(), "액세스가 거부되었습니다.\r\n\n서류명 : " + path("t.yb"));
  qoCloseFile(held);
  EXPECT_EQ(files(), before);
}

}  // namespace
