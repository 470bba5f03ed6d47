/*
 * Checks the operations that treat a table as a family of files sharing one base name: stamping it
 * for a project, deleting it, renaming it and writing field texts to its dictionary. They work
 * from the path, without an open table object. Most tests list the folder before a refused call
 * and again after it, because such a call must leave all the files in place and not just part of
 * them.
 */
#include "storage/table_name.h"

#include <gtest/gtest.h>

#include <string>

#include "core/files.h"
#include "core/value_type.h"
#include "platform/testkit/child_process.h"
#include "services/app_info.h"
#include "storage/dic_info.h"
#include "storage/dictionary.h"
#include "storage/field.h"
#include "temp_folder.h"

namespace {

using storage_test::TempFolder;

class TableName : public TempFolder {
 protected:
  // The application's stamp is shared by the tests and one of them changes it, so it is cleared
  // here. The comment of B goes into the dictionary, which the rename test later reads under the
  // new name.
  void SetUp() override {
    TempFolder::SetUp();
    qoApp()->setProjectStamp("");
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
  // The string is static so that the pointer outlives the call. Each call assigns it again, which
  // gives every test the path in its own folder.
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
  // The stamp occupies the 16 bytes from 36 to 51, and clearing has to zero them all. Clearing a
  // table that has no stamp succeeds.
  for (int i = 36; i < 52; ++i) ASSERT_EQ(b[i], 0);
  EXPECT_TRUE(name.clearProjectStamp("APP1"));
}

TEST_F(TableName, StampOfANonTable) {
  // 64 bytes reach past the place of the stamp, so the refusal does not come from a file too short
  // to hold one.
  writeBytes("x.yb", std::vector<unsigned char>(64, 'x'));
  EXPECT_FALSE(cTableName(path("x.yb").c_str()).setProjectStamp("A"));
  EXPECT_EQ(message(), "YB file이 아닙니다.\n서류명 : " + path("x.yb"));
}

TEST_F(TableName, KillRemovesTheTableAndItsCompanions) {
  writeBytes("other.yb", {1});
  EXPECT_TRUE(cTableName(t()).kill());
  EXPECT_EQ(files(), (std::vector<std::string>{"other.yb"}));
  // Cleared first, to show that deleting a table that is already gone succeeds and sets no
  // message.
  qoErrorClear();
  EXPECT_TRUE(cTableName(t()).kill());
  EXPECT_EQ(message(), "");
}

TEST_F(TableName, KillOfARelatedTableDeletesNothing) {
  dicxNewData(t(), "ChildList", DIC_CHILD_LIST, "CHILD", 5);
  // Listed after the relation is entered, since that writes to the dictionary.
  std::vector<std::string> before = files();
  EXPECT_FALSE(cTableName(t()).kill());
  EXPECT_EQ(message(), "연결된 서류입니다.\n서류명 : " + path("t.yb"));
  EXPECT_EQ(files(), before);
}

TEST_F(TableName, KillOfATableStampedForAnotherProgram) {
  // Stamped while the application has no stamp of its own; the mismatch arises when the next line
  // sets one.
  cTableName(t()).setProjectStamp("OTHER");
  qoApp()->setProjectStamp("MINE");
  EXPECT_FALSE(cTableName(t()).kill());
  EXPECT_EQ(message(), "다른 Project에 등록된 서류입니다.\n서류명 : " + path("t.yb"));
  EXPECT_TRUE(exists("t.yb"));
}

TEST_F(TableName, KillWhileACompanionIsHeldDeletesNothing) {
  std::vector<std::string> before = files();
  // A single companion held open is enough to stop the deletion before the first file goes. The
  // second half holds the table file itself.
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
  // Waits until the child has tried to open the file; earlier the deletion could run before
  // anything was held.
  ASSERT_TRUE(child.waitForChild());
  EXPECT_FALSE(cTableName(t()).kill());
  EXPECT_FALSE(cTableName(t()).rename(path("u.yb").c_str()));
  EXPECT_EQ(files(), before);
  child.letChildGo();
  // Exit code 0 means that the child really had the file open, so the refusals above had that
  // cause. It has also closed it by now, and the last deletion can succeed.
  EXPECT_EQ(child.finish(), 0);
  EXPECT_TRUE(cTableName(t()).kill());
}

TEST_F(TableName, RenameMovesEveryCompanion) {
  EXPECT_TRUE(cTableName(t()).rename(path("u.yb").c_str()));
  // t.PX is in neither form in this list: it is dropped by the rename and not moved.
  EXPECT_EQ(files(), (std::vector<std::string>{"u.DIC", "u.ED", "u.F1", "u.FF0", "u.FX", "u.yb"}));
  EXPECT_EQ(bytes("u.yb")[16], 0);  // the whole-file lock is given back
  cString text;
  EXPECT_TRUE(dicGetFld(path("u.yb").c_str(), "B", DIC_FLD_COMMENT, text));
  EXPECT_STREQ(text.data(), "memo");
}

TEST_F(TableName, RenameOntoAnExistingCompanionMovesNothing) {
  // One taken target name is enough to stop the rename, even though the other names are free. The
  // lock byte at 16 must be given back on this way out too.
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
  // getList() returns the number of texts stored for the field: 1 for a text field, which keeps
  // its comment, and 3 once the type is an integer. Writing an empty validation removes that entry
  // and leaves 2.
  cDicInfo info;
  EXPECT_EQ(info.getList(t(), "M"), 1);
  f.type = TYPE_INT;
  EXPECT_TRUE(cTableName(t()).writeFldText(f));
  EXPECT_EQ(info.getList(t(), "M"), 3);
  f.validation = "";
  EXPECT_TRUE(cTableName(t()).writeFldText(f));
  EXPECT_EQ(info.getList(t(), "M"), 2);
}

}  // namespace
