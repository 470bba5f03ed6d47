/*
 * Checks who may use a table and how its users keep out of each other's way: user count,
 * whole-file and record locks, rights, busy states and password digests. Several cTable objects or
 * child processes open one file, and the tests read its counters straight from the bytes. These
 * counters lie in the file, so they can outlive a killed user; an open that finds the table free
 * resets them. A table without a supervisor gives everyone full rights, so the user list and the
 * style bits matter only once one is stored.
 */
#include "storage/tables/table_users.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/data_block.h"
#include "platform/files/write_faults.h"
#include "storage/dictionary/dictionary.h"
#include "storage/records/table_records.h"
#include "storage/tables/password_digest.h"
#include "storage/tables/table_header_words.h"
#include "storage/tables/table_lock.h"
#include "tests/storage/open_table_fixture.h"

namespace {

using storage_test::Child;
using storage_test::OpenTable;

// Helpers that store a supervisor and a user list and ask for a user's rights. An ASSERT that
// fails in one of them returns from the helper only, and the test goes on.
class TableUsers : public OpenTable {
 protected:
  void setSupervisor(const char* id, const char* password) {
    ASSERT_TRUE(dbxSetSupervisorInfo(tablePath().c_str(), id, password)) << message();
  }
  // A user list entry: id, password field (digest unless plain), rights.
  void addUser(std::vector<unsigned char>& list, const char* id, const char* password, uint16_t rights,
               bool plain = false) {
    // An entry has 32 bytes: the id from 0, the password field from 21 and the rights, low byte
    // first, from 30. An id may have up to 20 characters and a plain password up to 8, so that a
    // closing zero remains.
    std::vector<unsigned char> entry(32, 0);
    std::memcpy(entry.data(), id, std::strlen(id));
    if (plain)
      std::memcpy(entry.data() + 21, password, std::strlen(password));
    else
      passwordDigestWrite(entry.data() + 21, password);
    entry[30] = static_cast<unsigned char>(rights);
    entry[31] = static_cast<unsigned char>(rights >> 8);
    // The list starts with a two-byte count of entries. Only its low byte is raised, which holds
    // up to 255 entries. Four users give 2 + 4 * 32 = 130 bytes.
    if (list.empty()) list = {0, 0};
    list.insert(list.end(), entry.begin(), entry.end());
    ++list[0];
  }
  void storeUsers(const std::vector<unsigned char>& list) {
    ASSERT_TRUE(dicxSetUserList(tablePath().c_str(), list.data(), static_cast<int>(list.size())));
  }
  uint16_t rightsOf(const char* id, const char* password) {
    // The user is set on the application object, so it stays in force for later opens in the test,
    // not just for this question.
    qoApp()->setUser(id, password);
    return dbxGetUserRight(tablePath().c_str());
  }
};

TEST_F(TableUsers, OpenCountsTheUserAndCloseGivesItBack) {
  makeTable();
  cTable a, b;
  ASSERT_TRUE(a.open(tablePath().c_str(), 255)) << message();
  EXPECT_EQ(userCounter(), 1);
  // Another object of this process is another user: it finds a in there.
  ASSERT_TRUE(b.open(tablePath().c_str(), 255));
  EXPECT_EQ(userCounter(), 2);
  EXPECT_FALSE(a.isSingleUser());
  EXPECT_EQ(head(), "다른 사용자가 함께 사용하고 있습니다.");
  b.close();
  EXPECT_EQ(userCounter(), 1);
  EXPECT_TRUE(a.isSingleUser());
  a.close();
  EXPECT_EQ(userCounter(), 0);
}

// The user count, the whole-file lock and record lock marks are read only
// by users alive beside their writer, who read the file's pages flushed or
// not: opening, locking, unlocking and closing flush nothing, and a second
// handle sees each word at once. The stale-state reset at open of a table
// nobody has open flushes nothing either.
TEST_F(TableUsers, OpeningLockingAndClosingFlushNothingAndOthersSeeThemAtOnce) {
  makeTable();
  appendRecords(2);
  patch("t.yb", 16, {3});
  // A fault this far off does not strike; arming it starts the count of flushes read at the end.
  // The objects live in an inner block so that their destruction is counted as well.
  qoplat::armFlushFault(1 << 30);
  {
    cTable a, b;
    ASSERT_TRUE(a.open(tablePath().c_str())) << message();
    // The 3 patched in above is gone, because the first open found nobody in the table.
    EXPECT_EQ(lockCounter(), 0);
    ASSERT_TRUE(b.open(tablePath().c_str())) << message();
    EXPECT_EQ(userCounter(), 2);
    ASSERT_TRUE(a.records().recLock(1)) << message();
    EXPECT_EQ(header32(52), 1);
    EXPECT_TRUE(b.records().recIsLocked(1));
    EXPECT_FALSE(b.records().recLock(1));
    ASSERT_TRUE(a.records().recUnlock(1)) << message();
    EXPECT_FALSE(b.records().recIsLocked(1));
    ASSERT_TRUE(a.lockAll()) << message();
    EXPECT_EQ(lockCounter(), 1);
    EXPECT_TRUE(b.isLocked());
    ASSERT_TRUE(a.unlockAll()) << message();
    EXPECT_FALSE(b.isLocked());
    b.close();
    EXPECT_EQ(userCounter(), 1);
    a.close();
    EXPECT_EQ(userCounter(), 0);
  }
  EXPECT_EQ(qoplat::flushesSinceArmed(), 0);
  qoplat::armFlushFault(0);
}

// A record lock reads the whole-file lock, the record's mark and the count
// of locked records from the file's pages through the mapping its records
// are read from: what another user wrote after that mapping was made is
// seen all the same.
TEST_F(TableUsers, ARecordLockSeesWhatOthersWroteSinceItsRecordsWereRead) {
  makeTable();
  appendRecords(3);
  cTable a, b;
  ASSERT_TRUE(a.open(tablePath().c_str())) << message();
  ASSERT_TRUE(b.open(tablePath().c_str())) << message();
  std::vector<char> record(static_cast<size_t>(a.recSize()));
  // This read has to come before the locks: it makes the mapping through which a must then see
  // what b writes.
  ASSERT_TRUE(a.records().recRead(record.data(), 2)) << message();
  ASSERT_TRUE(a.records().recLock(0)) << message();
  ASSERT_TRUE(b.records().recLock(1)) << message();
  ASSERT_TRUE(a.records().recLock(2)) << message();
  // Two locks by a and one by b share this count; 3 shows that neither overwrote the other's
  // change.
  EXPECT_EQ(header32(52), 3);
  EXPECT_FALSE(a.records().recLock(1));
  EXPECT_EQ(head(), "현재 자료를 다른 사람이 쓰고 있습니다.");
  ASSERT_TRUE(b.records().recUnlock(1)) << message();
  ASSERT_TRUE(a.records().recUnlock(0)) << message();
  ASSERT_TRUE(a.records().recUnlock(2)) << message();
  EXPECT_EQ(header32(52), 0);
  ASSERT_TRUE(b.lockAll()) << message();
  EXPECT_FALSE(a.records().recLock(1));
  EXPECT_EQ(head(), "서류가 잠겨 있습니다.");
  ASSERT_TRUE(b.unlockAll()) << message();
  EXPECT_TRUE(a.records().recLock(1)) << message();
  EXPECT_EQ(header32(52), 1);
}

TEST_F(TableUsers, FailedOpenLeavesTheCounterAsItWas) {
  makeTable();
  cTable holder;
  ASSERT_TRUE(holder.open(tablePath().c_str(), 255));
  ASSERT_TRUE(holder.lockAll());
  cTable t;
  EXPECT_FALSE(t.open(tablePath().c_str(), 255));
  EXPECT_NE(message().find("서류가 잠겨 있습니다."), std::string::npos);
  // Only holder is counted. A refused open that kept its own entry would make this 2.
  EXPECT_EQ(userCounter(), 1);
  EXPECT_FALSE(t.isOpen());
}

TEST_F(TableUsers, StaleCountersAreClearedWhenNobodyHasTheFile) {
  makeTable();
  appendRecords(3);
  patch("t.yb", 16, {3});
  // The user count lies 30 bytes into the area that starts 512 bytes before the records, which is
  // data start - 482.
  patch("t.yb", static_cast<size_t>(dataStart) - 512 + 30, le32(5));
  // A record left locked by a user who is gone.
  patch("t.yb", static_cast<size_t>(dataStart) + recordSize, {RECFLAG_LOCKED});
  patch("t.yb", 52, le32(1));
  cTable t;
  ASSERT_TRUE(t.open(tablePath().c_str())) << message();
  EXPECT_EQ(lockCounter(), 0);
  // The five left-over users are dropped before this one is counted; otherwise this would be 6.
  EXPECT_EQ(userCounter(), 1);
  EXPECT_EQ(header32(52), 0);
  EXPECT_EQ(storedFlags(1), 0);
  EXPECT_TRUE(t.records().recLock(1));
}

TEST_F(TableUsers, ResetIsRefusedWhileAnotherHasTheFileOpen) {
  makeTable();
  cTable t;
  ASSERT_TRUE(t.open(tablePath().c_str(), 255));
  ASSERT_TRUE(t.lockAll());
  // The reset depends on the file being open anywhere, even in this same process, so the lock of t
  // survives.
  EXPECT_FALSE(cTableName(tablePath().c_str()).clearlock());
  EXPECT_EQ(lockCounter(), 1);
  EXPECT_EQ(userCounter(), 1);
}

TEST_F(TableUsers, WholeFileLocksStackAndNeverGoBelowZero) {
  makeTable();
  cTable t;
  ASSERT_TRUE(t.open(tablePath().c_str(), 255));
  ASSERT_TRUE(t.lockAll());
  ASSERT_TRUE(t.lockAll());
  ASSERT_TRUE(t.unlockAll());
  EXPECT_EQ(lockCounter(), 1);
  EXPECT_TRUE(t.isLocked());
  ASSERT_TRUE(t.unlockAll());
  // There is no lock left to undo here. The call still succeeds and the count stays 0, where a
  // plain decrement would give -1.
  ASSERT_TRUE(t.unlockAll());
  EXPECT_EQ(lockCounter(), 0);
}

TEST_F(TableUsers, ALockedRecordRefusesTheWholeFileLock) {
  makeTable();
  appendRecords(2);
  cTable t;
  ASSERT_TRUE(t.open(tablePath().c_str())) << message();
  ASSERT_TRUE(t.records().recLock(0));
  EXPECT_FALSE(t.lockAll());
  EXPECT_EQ(head(), "이 서류의 일부 자료를 다른 사용자가 입력하고 있습니다.");
  // A refused lock must leave no count behind, or the file would look locked with nobody holding
  // it.
  EXPECT_EQ(lockCounter(), 0);
  ASSERT_TRUE(t.records().recUnlock(0));
  EXPECT_TRUE(t.lockAll());
}

TEST_F(TableUsers, NoSupervisorGivesEveryoneEverything) {
  makeTable();
  EXPECT_EQ(rightsOf("kim", "x"), RIGHT_SUPERVISOR);
  EXPECT_EQ(rightsOf("", ""), RIGHT_SUPERVISOR);
  cTable t;
  ASSERT_TRUE(t.open(tablePath().c_str(), 255));
  EXPECT_TRUE(t.isSupervisor());
  // Supervisor rights do not prove that a supervisor is stored; that is a separate question.
  EXPECT_FALSE(t.hasSupervisor());
}

TEST_F(TableUsers, SupervisorPasswordIsStoredAsADigest) {
  makeTable();
  setSupervisor("boss", "secret1");
  std::vector<unsigned char> b = bytes("t.yb");
  // In this area the id takes 21 bytes, the password field 9, and the user count follows at 30.
  // Comparing 5 bytes of the id takes in its closing zero.
  size_t area = static_cast<size_t>(dataStart) - 512;
  EXPECT_EQ(0, std::memcmp(b.data() + area, "boss", 5));
  std::string file(b.begin(), b.end());
  EXPECT_EQ(file.find("secret1"), std::string::npos);
  EXPECT_TRUE(passwordIsDigest(b.data() + area + 21));
  EXPECT_EQ(rightsOf("boss", "secret1"), RIGHT_SUPERVISOR);
  EXPECT_EQ(dbxIsSupervisor(tablePath().c_str()), 1);
  // Case counts in both password and id. The style of this table gives others nothing, so a miss
  // ends at 0.
  EXPECT_EQ(rightsOf("boss", "Secret1"), 0);
  EXPECT_EQ(rightsOf("BOSS", "secret1"), 0);
}

TEST_F(TableUsers, AnEmptySupervisorPasswordMatchesOnlyAnEmptyOne) {
  makeTable(FILESTYLE_OTHERS_OPEN);
  setSupervisor("boss", "");
  // An empty password is no wildcard: boss with x is treated as any other user and gets what the
  // style allows.
  EXPECT_EQ(rightsOf("boss", ""), RIGHT_SUPERVISOR);
  EXPECT_EQ(rightsOf("boss", "x"), RIGHT_OPEN);
}

TEST_F(TableUsers, PlainPasswordsOfEarlierFilesStillMatchExactly) {
  makeTable();
  // Zeros fill the id field up to byte 20, so the password lands at 21, as plain text instead of a
  // digest.
  patch("t.yb", static_cast<size_t>(dataStart) - 512, {'o', 'l', 'd', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                          0, 0, 'P', 'w', 0});
  EXPECT_EQ(rightsOf("old", "Pw"), RIGHT_SUPERVISOR);
  EXPECT_EQ(rightsOf("old", "pw"), 0);
  EXPECT_EQ(rightsOf("old", ""), 0);
}

struct UserCase {
  const char* id;
  const char* password;
  uint16_t rights;
};

void PrintTo(const UserCase& c, std::ostream* os) { *os << c.id << "/" << c.password; }

class UserListRights : public TableUsers, public testing::WithParamInterface<UserCase> {};

TEST_P(UserListRights, ListedUsersGetTheirWordOthersTheStyle) {
  makeTable(FILESTYLE_OTHERS_OPEN | FILESTYLE_OTHERS_ADD);
  // Without a supervisor each login would get full rights, and neither list nor style would show.
  setSupervisor("boss", "b");
  std::vector<unsigned char> list;
  addUser(list, "kim", "pw", 0x000F);
  addUser(list, "lee", "old", 0x0101, true);
  addUser(list, "park", "", 0x0003);
  // A rights word of 0 counts as not being listed: zero gets the rights of others, not none.
  addUser(list, "zero", "z", 0);
  storeUsers(list);
  const UserCase& c = GetParam();
  EXPECT_EQ(rightsOf(c.id, c.password), c.rights) << c.id << "/" << c.password;
}

// A wrong password does not shut a listed user out but leaves the rights of others. lee is stored
// with a plain password, park with an empty one, and boss needs no entry in the list.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserListRights,
    testing::Values(UserCase{"kim", "pw", 0x000F}, UserCase{"kim", "wrong", RIGHT_OPEN | RIGHT_ADD},
                    UserCase{"KIM", "pw", RIGHT_OPEN | RIGHT_ADD}, UserCase{"lee", "old", 0x0101},
                    UserCase{"lee", "OLD", RIGHT_OPEN | RIGHT_ADD}, UserCase{"park", "", 0x0003},
                    UserCase{"park", "x", RIGHT_OPEN | RIGHT_ADD}, UserCase{"zero", "z", RIGHT_OPEN | RIGHT_ADD},
                    UserCase{"", "", RIGHT_OPEN | RIGHT_ADD}, UserCase{"boss", "b", RIGHT_SUPERVISOR}));

TEST_F(TableUsers, StyleBitsGiveTheRightsOfOthers) {
  makeTable(FILESTYLE_OTHERS_OPEN | FILESTYLE_OTHERS_MODIFY);
  setSupervisor("boss", "b");
  EXPECT_EQ(rightsOf("kim", ""), RIGHT_OPEN | RIGHT_MODIFY);
  ASSERT_TRUE(dbxLockFile(tablePath().c_str()));
  // A locked file's style cannot be read through the open of a table.
  EXPECT_EQ(rightsOf("kim", ""), 0);
}

TEST_F(TableUsers, NoRightsRefuseTheOpen) {
  makeTable(0);
  setSupervisor("boss", "b");
  qoApp()->setUser("kim", "");
  cTable t;
  EXPECT_FALSE(t.open(tablePath().c_str(), 255));
  EXPECT_NE(message().find("서류를 꺼낼 권한이 없습니다."), std::string::npos);
  // The refused user must not stay counted in the file.
  EXPECT_EQ(userCounter(), 0);
}

TEST_F(TableUsers, AnUnreadableSecurityAreaGivesNoRights) {
  makeTable(FILESTYLE_OTHERS_OPEN);
  // The security area position points past the end of the file.
  patch("t.yb", 24, le32(1 << 20));
  // 1 << 20 is 1,048,576. A failed read must not be taken for an area without a supervisor, which
  // would give full rights.
  EXPECT_EQ(rightsOf("kim", ""), 0);
  EXPECT_EQ(dbxIsSupervisor(tablePath().c_str()), 0);
}

TEST_F(TableUsers, AFileThatIsNoTableHasNoSupervisorToAsk) {
  writeBytes("form.fd", {'F', 'D', 1, 0, 0, 0});
  // The calls differ for such a file: with no supervisor to ask, the first answers 1, yet there
  // are no table rights to give and no supervisor data to return.
  EXPECT_EQ(dbxIsSupervisor(path("form.fd").c_str()), 1);
  EXPECT_EQ(dbxGetUserRight(path("form.fd").c_str()), 0);
  char id[21], pw[9];
  EXPECT_FALSE(dbxGetSupervisorInfo(path("form.fd").c_str(), id, pw));
  EXPECT_EQ(head(), "서류의 구조가 잘못 되었습니다.");
}

TEST_F(TableUsers, SupervisorInfoComesBackAsStored) {
  makeTable();
  setSupervisor("boss", "pw");
  char id[21], pw[9];
  ASSERT_TRUE(dbxGetSupervisorInfo(tablePath().c_str(), id, pw));
  EXPECT_STREQ(id, "boss");
  // The nine bytes come back as stored, a digest and not text, so comparing them as a string would
  // fail.
  EXPECT_TRUE(passwordDigestMatches(reinterpret_cast<unsigned char*>(pw), "pw"));
}

TEST_F(TableUsers, OlderHeadersGetTheirPositionsOnOpen) {
  makeTable();
  patch("t.yb", 24, le32(0));
  patch("t.yb", 28, le32(0));
  cTable t;
  ASSERT_TRUE(t.open(tablePath().c_str(), 255)) << message();
  // Zero at 24 and 28 stands for positions not stored yet. The open derives both from the data
  // start and writes them to the file, and the user is then found counted at the derived place.
  EXPECT_EQ(header32(24), dataStart - 512);
  EXPECT_EQ(header32(28), dataStart - 482);
  EXPECT_EQ(userCounter(), 1);
}

TEST_F(TableUsers, BusyStatesNameTheirOperation) {
  makeTable();
  cTable t;
  ASSERT_TRUE(t.open(tablePath().c_str(), 255));
  const char* messages[] = {"이 서류는 재배열 중입니다.",
                            "이 서류는 모으기 중입니다.",
                            "이 서류는 대입문 실행 중입니다.",
                            "이 서류는 구조 진단 중입니다.",
                            "이 서류는 연결 항목 점검 중입니다.",
                            "이 서류는 자료 읽어들이기 중입니다.",
                            "이 서류는 다른 서류로 자료를 복사하는 중입니다.",
                            "이 서류는 작업 중입니다."};
  EXPECT_TRUE(t.isIdle());
  for (int state = 1; state <= 8; ++state) {
    // workSet() returns the state it replaces and workFree() puts that back, so each round ends
    // idle.
    int previous = t.workSet(state);
    qoErrorClear();
    EXPECT_FALSE(t.isIdle());
    EXPECT_EQ(head(), messages[state - 1]) << state;
    t.workFree(previous);
  }
  int outer = t.workSet(WORK_SORT);
  int inner = t.workSet(WORK_SELECT);
  // inner holds the sort state, so freeing it brings back sort, not idle. Nested states must be
  // freed in reverse order.
  t.workFree(inner);
  qoErrorClear();
  EXPECT_FALSE(t.isIdle());
  EXPECT_EQ(head(), messages[0]);
  t.workFree(outer);
  EXPECT_TRUE(t.isIdle());
}

TEST(PasswordDigest, SaltMakesEqualPasswordsDifferAndSha256IsRight) {
  unsigned char a[9], b[9];
  bool differ = false;
  // Two salts may be equal by chance, so one matching pair is no failure; eight in a row are.
  for (int i = 0; i < 8 && !differ; ++i) {
    passwordDigestWrite(a, "same");
    passwordDigestWrite(b, "same");
    differ = std::memcmp(a, b, 9) != 0;
  }
  EXPECT_TRUE(differ);
  EXPECT_TRUE(passwordDigestMatches(a, "same"));
  EXPECT_FALSE(passwordDigestMatches(a, ""));
  unsigned char digest[32];
  sha256(reinterpret_cast<const unsigned char*>("abc"), 3, digest);
  const unsigned char abc[4] = {0xba, 0x78, 0x16, 0xbf};
  EXPECT_EQ(0, std::memcmp(digest, abc, 4));
  // 100 bytes with their padding need two 64-byte blocks, while abc fits in one, so this also
  // covers the step from block to block.
  std::string longer(100, 'a');
  sha256(reinterpret_cast<const unsigned char*>(longer.data()), longer.size(), digest);
  const unsigned char hundred[4] = {0x28, 0x16, 0x59, 0x78};
  EXPECT_EQ(0, std::memcmp(digest, hundred, 4));
}

// Several processes open and close the table at once; the counter ends
// where it started.
TEST_F(TableUsers, CountersStayRightWhenManyOpenAndCloseAtOnce) {
  makeTable();
  cTable mine;
  // Held open throughout: otherwise a child that found the table free would reset the counters and
  // hide a lost update.
  ASSERT_TRUE(mine.open(tablePath().c_str(), 255));
  std::string p = tablePath();
  std::vector<std::unique_ptr<Child>> children;
  for (int c = 0; c < 4; ++c)
    children.push_back(std::make_unique<Child>([p] {
      // Four children make 100 opens and closes in all; a child returns 1 at its first failed
      // open.
      for (int i = 0; i < 25; ++i) {
        cTable t;
        if (!t.open(p.c_str(), 255)) return 1;
        t.close();
      }
      return 0;
    }));
  for (auto& c : children) EXPECT_EQ(c->result(), 0);
  for (auto& c : children) EXPECT_EQ(c->finish(), 0);
  EXPECT_EQ(userCounter(), 1);
  mine.close();
  EXPECT_EQ(userCounter(), 0);
}

TEST_F(TableUsers, AnotherProcessInTheTableIsSeenAndAKilledOneIsNot) {
  makeTable();
  std::string p = tablePath();
  cTable mine;
  ASSERT_TRUE(mine.open(p.c_str(), 255));
  {
    Child other([p] {
      // static keeps the table open after the function returns; a local object would be destroyed
      // and give its user back before the kill.
      static cTable t;
      return t.open(p.c_str(), 255) ? 0 : 1;
    });
    ASSERT_EQ(other.result(), 0);
    EXPECT_EQ(userCounter(), 2);
    EXPECT_FALSE(mine.isSingleUser());
    other.kill();
  }
  // The counter still counts the killed user, but nobody else has the file.
  EXPECT_EQ(userCounter(), 2);
  EXPECT_TRUE(mine.isSingleUser());
  mine.close();
  cTable again;
  // Closing mine lowered the count from 2 to 1, the killed user's. This open finds the table free
  // and drops that one before counting itself, else the count would be 2.
  ASSERT_TRUE(again.open(p.c_str(), 255));
  EXPECT_EQ(userCounter(), 1);
}

}  // namespace
