/*
 * Checks the dictionary kept in the .DIC file beside a table: items are set, read, deleted, listed
 * and compacted by name and kind, all through the table's path. What a call did is read back
 * through the getters, through the lists of cDicInfo or from the file's raw bytes. Failures are
 * brought about by patched bytes, by an armed fault in the folder flush and by a read-only mount
 * in a child process. A last, parameterized group needs no file and checks how a name's prefix and
 * the view decide the result of dicWhereByViewKind.
 */
#include "storage/dictionary/dic_info.h"
#include "storage/dictionary/dictionary.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "core/buffer.h"
#include "core/data_block.h"
#include "platform/files/write_faults.h"
#include "storage/files/block_store.h"
#include "tests/storage/folder_flushes.h"
#include "tests/storage/temp_folder.h"

namespace {

using storage_test::TempFolder;

// The table itself is not made: the calls need only its path, from which cust.DIC is derived, so a
// folder listing shows the dictionary alone.
class Dictionary : public TempFolder {
 protected:
  void SetUp() override {
    TempFolder::SetUp();
    table = path("cust.yb");
  }
  std::string table;
  const char* t() const { return table.c_str(); }
};

TEST_F(Dictionary, ItemsLiveInTheDicFileBesideTheTable) {
  EXPECT_TRUE(dicSetProc(t(), "Total", "a = 1"));
  EXPECT_TRUE(exists("cust.DIC"));
  cString text;
  EXPECT_TRUE(dicGetProc(t(), "Total", text));
  EXPECT_EQ(str(text), "a = 1");
}

TEST_F(Dictionary, GetDataGivesTheBytesAndOneNul) {
  ASSERT_TRUE(dicxNewData(t(), "B", 18, "\x01\x02\x03", 3));
  cData data;
  ASSERT_TRUE(dicxGetData(t(), "B", 18, data));
  // The size counts the added NUL: 3 stored bytes give 4. Callers can therefore use the data as
  // text, but must take one off for the stored length.
  EXPECT_EQ(data.size(), 4);
  EXPECT_EQ(std::string(data.dataptr(), 4), std::string("\x01\x02\x03\0", 4));
}

TEST_F(Dictionary, EmptyConditionDeletes) {
  ASSERT_TRUE(dicSetCond(t(), "Big", "x > 1"));
  EXPECT_TRUE(dicSetCond(t(), "Big", ""));
  // Starts with text in it, so that the blank result below proves the failed get cleared it.
  cString text("left");
  EXPECT_FALSE(dicGetCond(t(), "Big", text));
  EXPECT_EQ(message(), "Can not find name : Big");
  EXPECT_EQ(errNo(), -1);
  EXPECT_TRUE(text.isBlank());
}

TEST_F(Dictionary, SettingTwiceLeavesOneItem) {
  dicSetProc(t(), "P", "one");
  dicSetProc(t(), "P", "two");
  cDicInfo info;
  // getList returns the number of items found; a second item left by the second set would make it
  // 2.
  EXPECT_EQ(info.getList(t(), DIC_PROC), 1);
  cString text;
  dicGetProc(t(), "P", text);
  EXPECT_EQ(str(text), "two");
}

TEST_F(Dictionary, FixedNameSettersTakeTheCallersLength) {
  // The length rules, not the NUL: 3 of "abcdef" stores "abc". A length of 0 further down deletes
  // the item, although the text passed is not empty.
  EXPECT_TRUE(dicSetAfterSaveRec(t(), "abcdef", 3));
  cString text;
  EXPECT_TRUE(dicGetAfterSaveRec(t(), text));
  EXPECT_EQ(str(text), "abc");
  EXPECT_TRUE(dicxIsName(t(), "RecordTrigger", DIC_AFTER_SAVE));
  EXPECT_TRUE(dicSetAfterSaveRec(t(), "abc", 0));
  EXPECT_FALSE(dicxIsName(t(), "RecordTrigger", DIC_AFTER_SAVE));
  // Pairs each setter with its getter and with the fixed name and kind it must store under, since
  // a set and get that shared a wrong name would still agree with each other.
  struct Setter {
    int (*set)(const char*, const char*, int);
    int (*get)(const char*, cString&);
    const char* name;
    uint16_t kind;
  } setters[] = {{dicSetBeforeSaveRec, dicGetBeforeSaveRec, "BeforeSaveRecord", 7},
                 {dicSetAfterDelRec, dicGetAfterDelRec, "AfterDeleteRecord", 8},
                 {dicSetAfterUndelRec, dicGetAfterUndelRec, "AfterUndeleteRecord", 9},
                 {dicSetDefVal, dicGetDefVal, "DefVals", 6}};
  for (const Setter& s : setters) {
    EXPECT_TRUE(s.set(t(), "x = 1", 5));
    EXPECT_TRUE(dicxIsName(t(), s.name, s.kind)) << s.name;
    EXPECT_TRUE(s.get(t(), text));
    EXPECT_EQ(str(text), "x = 1");
  }
}

TEST_F(Dictionary, MissingDictionary) {
  cData data;
  EXPECT_FALSE(dicxGetData(t(), "A", 1, data));
  EXPECT_EQ(message(), "No data found.");
  EXPECT_EQ(errNo(), -1);
  EXPECT_FALSE(dicOpen(t(), 0, 0));
  EXPECT_EQ(message(), "서류를 찾을 수 없습니다.\n서류명 : " + path("cust.DIC"));
  // A missing dictionary gives -2 when it is opened outright, but -1 when an item is asked for, as
  // for a name that is not found.
  EXPECT_EQ(errNo(), -2);
  // Deleting from a dictionary that is not there succeeds, and must not make the file on the way.
  EXPECT_TRUE(dicxDeleteData(t(), "A", 1));
  EXPECT_FALSE(exists("cust.DIC"));
  // A null pointer or a length of 0 is refused before the file is made, so a refused first item
  // leaves no empty dictionary behind.
  EXPECT_FALSE(dicxNewData(t(), "A", 1, nullptr, 3));
  EXPECT_FALSE(dicxNewData(t(), "A", 1, "x", 0));
  EXPECT_FALSE(exists("cust.DIC"));
}

TEST_F(Dictionary, CompiledCodeOnlyUnderItsKind) {
  cBuffer code(6);
  // The code holds zero bytes, so its length is passed along; taken as a C string it would end
  // after two bytes.
  code.copy("\x0c\x04\x00\x00\x01\x02", 6);
  qoErrorClear();
  EXPECT_FALSE(dicSetCompiled(t(), 1, "P", code));
  EXPECT_EQ(message(), "The specified type is not supported.\n하던 일 : dicSetCompiled");
  ASSERT_TRUE(dicSetCompiled(t(), DIC_COMPILED, "P", code));
  cBuffer out;
  // Cleared first, because the refused set left its message: the empty message below then shows
  // that a get under another kind fails silently.
  qoErrorClear();
  EXPECT_FALSE(dicGetCompiled(t(), 1, "P", out));
  EXPECT_EQ(message(), "");
  ASSERT_TRUE(dicGetCompiled(t(), DIC_COMPILED, "P", out));
  EXPECT_EQ(out.size(), 7);
  EXPECT_EQ(std::string(static_cast<char*>(out), 6), std::string("\x0c\x04\x00\x00\x01\x02", 6));
}

TEST_F(Dictionary, UserListWithoutEntriesOnlyDeletes) {
  // Two bytes of count, low byte first, then 32 bytes for each entry: one entry makes 34 bytes,
  // and the get returns 35 with its added NUL.
  unsigned char list[2 + 32] = {1, 0, 'k', 'i', 'm'};
  list[32] = 0x0F;
  ASSERT_TRUE(dicxSetUserList(t(), list, sizeof list));
  cData data;
  ASSERT_TRUE(dicxGetUserList(t(), data));
  EXPECT_EQ(data.size(), 35);
  unsigned char none[2] = {0, 0};
  EXPECT_TRUE(dicxSetUserList(t(), none, 2));
  EXPECT_FALSE(dicxIsName(t(), "UserList", DIC_USERLIST));
}

TEST_F(Dictionary, CompactionKeepsEveryLiveItemAndDropsTheRest) {
  for (int i = 0; i < 20; ++i) dicSetProc(t(), ("P" + std::to_string(i)).c_str(), std::string(100, 'a' + i % 26).c_str());
  // An empty text deletes, so the ten even items go and leave space for the compaction to win
  // back.
  for (int i = 0; i < 20; i += 2) dicSetProc(t(), ("P" + std::to_string(i)).c_str(), "");
  // Shares the name P1 with a procedure, so the compaction has to keep items apart by kind as well
  // as by name.
  dicSetFld(t(), "P1", "comment", DIC_FLD_COMMENT);
  size_t before = bytes("cust.DIC").size();
  EXPECT_TRUE(dicxOptimize(t()));
  std::vector<unsigned char> after = bytes("cust.DIC");
  EXPECT_LT(after.size(), before);
  EXPECT_EQ(i32(after, 16), 0);  // nothing deleted in the new store
  // The compaction must leave no working file of its own in the folder.
  EXPECT_EQ(files(), (std::vector<std::string>{"cust.DIC"}));
  cString text;
  for (int i = 1; i < 20; i += 2) {
    ASSERT_TRUE(dicGetProc(t(), ("P" + std::to_string(i)).c_str(), text));
    EXPECT_EQ(str(text), std::string(100, 'a' + i % 26));
  }
  EXPECT_FALSE(dicxIsName(t(), "P0", DIC_PROC));
  EXPECT_TRUE(dicGetFld(t(), "P1", DIC_FLD_COMMENT, text));
  EXPECT_EQ(str(text), "comment");
  // With no dictionary there is nothing to compact, and that counts as success.
  EXPECT_TRUE(dicxOptimize(path("none.yb").c_str()));
}

TEST_F(Dictionary, FailedCompactionLeavesTheOldStore) {
  dicSetProc(t(), "P", "text");
  std::vector<unsigned char> b = bytes("cust.DIC");
  // The place to damage is taken from the store's own bytes, so the patch follows the directory
  // wherever the store put it.
  int32_t dir = i32(b, 12);
  patch("cust.DIC", dir + 8, {0xFF, 0xFF, 0x00, 0x00});
  std::vector<unsigned char> damaged = bytes("cust.DIC");
  EXPECT_FALSE(dicxOptimize(t()));
  EXPECT_EQ(message(), "Block 정보를 읽을 수 없습니다.");
  // Compared with the damaged bytes, not those from before the patch: a failed compaction neither
  // repairs nor alters the store.
  EXPECT_EQ(bytes("cust.DIC"), damaged);
  EXPECT_EQ(files(), (std::vector<std::string>{"cust.DIC"}));
}

TEST_F(Dictionary, PickByKindOrByNameAndShareCopies) {
  dicSetFld(t(), "NAME", "c", DIC_FLD_COMMENT);
  dicSetFld(t(), "NAME", "v", DIC_FLD_VALIDATION);
  dicSetProc(t(), "NAME", "p");
  dicSetProc(t(), "Other", "q");
  cDicInfo info;
  // NAME has three items (two field kinds and a procedure), there are two procedures, and any kind
  // gives all four.
  EXPECT_EQ(info.getList(t(), "NAME"), 3);
  EXPECT_EQ(info.getList(t(), DIC_PROC), 2);
  EXPECT_EQ(info.getList(t(), DIC_ANY_KIND), 4);
  // The copy gives the same item pointers, yet a new getList on the original must not disturb it:
  // info goes to 1 item while copy keeps its 4.
  cDicInfo copy(info);
  EXPECT_EQ(copy.item(0), info.item(0));
  info.getList(t(), DIC_FLD_COMMENT);
  EXPECT_EQ(info.count(), 1);
  EXPECT_EQ(copy.count(), 4);
  EXPECT_EQ(copy.item(4), nullptr);
  cDicInfo missing;
  EXPECT_EQ(missing.getList(path("none.yb").c_str(), DIC_PROC), 0);
}

// A dictionary that a change makes beside a table is named on the disk
// before the change returns: one flush of the folder, after the file was
// made. A change to a dictionary that is there flushes no folder.
TEST_F(Dictionary, ADictionaryMadeByAChangeIsNamedOnTheDiskBeforeItReturns) {
  {
    // The block ends this observer before the second one starts, so the flush that named the new
    // file is not counted against the later changes.
    storage_test::FolderFlushes flushes(folder);
    ASSERT_TRUE(dicSetFld(t(), "NAME", "the customer", DIC_FLD_COMMENT)) << message();
    ASSERT_EQ(flushes.names().size(), 1u);
    EXPECT_TRUE(flushes.names()[0].count("cust.DIC"));
  }
  storage_test::FolderFlushes flushes(folder);
  ASSERT_TRUE(dicSetProc(t(), "P", "a = 1")) << message();
  // Deletes the comment item; taking an item out changes the file's content, not the folder's
  // names.
  ASSERT_TRUE(dicSetFld(t(), "NAME", "", DIC_FLD_COMMENT)) << message();
  EXPECT_TRUE(flushes.names().empty());
}

// A new dictionary whose name cannot reach the disk is not kept: the
// change fails with the file layer's message and leaves no dictionary, so
// the next change makes it again and names it.
TEST_F(Dictionary, ANewDictionaryWhoseNameCannotReachTheDiskIsNotKept) {
  // Armed around this one call and disarmed before the checks, so that the later set can reach the
  // disk.
  qoplat::armFolderSyncFault(1);
  int set = dicSetProc(t(), "P", "a = 1");
  qoplat::armFolderSyncFault(0);
  EXPECT_FALSE(set);
  // rfind with position 0 can match only at the start, so this asks that the message begins with
  // the text.
  EXPECT_EQ(message().rfind("디스크 공간이 부족합니다.", 0), 0u) << message();
  EXPECT_NE(message().find(path("cust.DIC")), std::string::npos) << message();
  EXPECT_TRUE(files().empty());
  storage_test::FolderFlushes flushes(folder);
  ASSERT_TRUE(dicSetProc(t(), "P", "a = 2")) << message();
  EXPECT_EQ(flushes.names().size(), 1u);
  cString text;
  EXPECT_TRUE(dicGetProc(t(), "P", text));
  EXPECT_EQ(str(text), "a = 2");
}

// Runs in a child process with its own mount table: the folder becomes a
// medium that is mounted read-only after an item was written to it.
int readOnlyMediumChild(const std::string& folder, const std::string& table) {
  // Private propagation, applied to the whole tree, keeps the mounts below from reaching the
  // parent's mount table. Without the rights for this the child returns 77, which the test turns
  // into a skip; 2 to 6 tell which check failed.
  if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 77;
  if (mount("none", folder.c_str(), "tmpfs", 0, nullptr) != 0) return 77;
  const char* t = table.c_str();
  if (!dicSetProc(t, "P", "kept")) return 2;
  // Remounted rather than mounted anew: a fresh tmpfs would be empty and the item just written
  // would be lost.
  if (mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) return 77;
  qoErrorClear();
  if (dicSetProc(t, "P", "changed")) return 3;
  cString m = qoErrorGetMsg();
  if (std::string(m.data() ? m.data() : "").rfind("이 서류는 읽기 전용 상태입니다.", 0) != 0) return 4;
  if (dicxDeleteData(t, "P", DIC_PROC) || dicxNewData(t, "Q", DIC_PROC, "x", 1)) return 5;
  cString text;
  // Reading has to go on working on the read-only medium, and to give the text from before the
  // refused changes.
  if (!dicGetProc(t, "P", text) || std::string(text.data()) != "kept") return 6;
  return 0;
}

TEST_F(Dictionary, ReadOnlyMediumRefusesWrites) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // _exit keeps the child from returning into the test framework and running the remaining tests a
  // second time.
  if (child == 0) _exit(readOnlyMediumChild(folder, table));
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no private mount table here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

struct WhereCase {
  int viewKind;
  int hasBase;
  const char* name;
  const char* out;
  int result;
};

// Found by the test framework through the argument's type, so it has to stay in the same namespace
// as WhereCase; without it a failure would print the case as raw bytes.
void PrintTo(const WhereCase& c, std::ostream* os) { *os << c.name << " in view " << c.viewKind << "/" << c.hasBase; }

class DicWhere : public testing::TestWithParam<WhereCase> {};

// The "F:" or "T:" prefix is stripped from the name and settles the result: in view 3 with a base,
// "F:Total" gives 0 and "T:Total" gives 1. A name without a prefix comes out unchanged and the
// view decides: view 3 gives 1 with a base and 0 without.
TEST_P(DicWhere, PrefixAndViewDecide) {
  const WhereCase& c = GetParam();
  cString out;
  EXPECT_EQ(dicWhereByViewKind(c.viewKind, c.hasBase, c.name, out), c.result);
  EXPECT_STREQ(out.data(), c.out);
}

INSTANTIATE_TEST_SUITE_P(Cases, DicWhere,
                         testing::Values(WhereCase{3, 1, "F:Total", "Total", 0}, WhereCase{3, 1, "T:Total", "Total", 1},
                                         WhereCase{3, 1, "Total", "Total", 1}, WhereCase{3, 0, "Total", "Total", 0},
                                         WhereCase{7, 0, "Total", "Total", 0}, WhereCase{1, 0, "Total", "Total", 1},
                                         WhereCase{0, 0, "Total", "Total", 1}));

}  // namespace
