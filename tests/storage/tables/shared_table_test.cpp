// Several users of one table at the same time: appends that wait for each
// other, opens that meet an append half done, record locks whose owner was
// killed, index files that may not be written, and a disk that fills.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/files/write_faults.h"
#include "storage/indexes/primary_key.h"
#include "storage/records/paste_counters.h"
#include "storage/records/table_records.h"
#include "tests/storage/keyed_table_fixture.h"

namespace storage_test {
namespace {

class SharedTable : public KeyedTable {
 protected:
  // Appends count records one by one with keys prefix0, prefix1, ...; how
  // many went in.
  static int appendEach(const std::string& file, char prefix, int count) {
    cTable t;
    if (!t.open(file.c_str())) return -1;
    int done = 0;
    for (int i = 0; i < count; ++i) {
      std::string key = prefix + std::to_string(i);
      std::vector<char> r = rec(key.c_str(), i);
      cPasteFromFile counters;
      if (t.records().recAppend(r.data(), 1, 0, &counters, nullptr)) ++done;
    }
    return done;
  }
};

TEST_F(SharedTable, AppendersWaitForEachOthersLock) {
  makeKeyed({rec("a", 1)});
  table.close();
  std::string file = tablePath();
  Child first([file] { return appendEach(file, 'x', 60); });
  Child second([file] { return appendEach(file, 'y', 60); });
  EXPECT_EQ(first.result(), 60);
  EXPECT_EQ(second.result(), 60);
  first.finish();
  second.finish();
  ASSERT_TRUE(table.open(tablePath().c_str())) << message();
  EXPECT_EQ(table.entriesFile(), 121);
  EXPECT_EQ(entryCount(INDEX_PRIMARY, 0), 121);
  EXPECT_EQ(entryCount(INDEX_FIELD, 1), 121);
}

TEST_F(SharedTable, AnOpenDuringAnotherUsersAppendsSeesNoDamage) {
  makeKeyed({rec("a", 1)});
  table.close();
  std::string file = tablePath();
  Child appender([file] { return appendEach(file, 'x', 80); });
  int opens = 0, failed = 0;
  std::string firstFailure;
  while (header32(4) < 81 && opens < 2000) {
    cTable other;
    ++opens;
    if (!other.open(file.c_str())) {
      if (!failed++) firstFailure = message();
    }
  }
  EXPECT_EQ(appender.result(), 80);
  EXPECT_EQ(failed, 0) << firstFailure;
  // At least one open started while the appends ran; on a busy machine one
  // slow open may outlast all of them.
  EXPECT_GE(opens, 1);
}

// A find by key through a table held open meets what another user changed
// meanwhile: a key given to another record, a record deleted, a record
// appended beyond the count the table knows.
TEST_F(SharedTable, AFindByKeySeesAnotherUsersChanges) {
  makeKeyed({rec("a", 1), rec("b", 2), rec("c", 3)});
  auto find = [this](const char* id, long& n) { return table.key().keyFind(rec(id, 0).data(), &n); };
  long n = -2;
  ASSERT_EQ(find("b", n), 1) << message();
  EXPECT_EQ(n, 1);
  ASSERT_EQ(find("c", n), 1) << message();
  EXPECT_EQ(n, 2);
  std::string file = tablePath();
  Child other([file] {
    cTable t;
    if (!t.open(file.c_str())) return 0;
    std::vector<char> e = rec("e", 3), d = rec("d", 4);
    cPasteFromFile counters;
    return t.records().recUpdate(e.data(), 2, nullptr) && t.records().recDelete(1) &&
                   t.records().recAppend(d.data(), 1, 0, &counters, nullptr)
               ? 1
               : 0;
  });
  ASSERT_EQ(other.result(), 1);
  other.finish();
  struct Case {
    const char* id;
    long physical;
  };
  for (const Case& c : {Case{"a", 0}, Case{"b", -1}, Case{"c", -1}, Case{"e", 2}, Case{"d", 3}}) {
    n = -2;
    EXPECT_EQ(find(c.id, n), c.physical >= 0 ? 1 : 0) << c.id;
    EXPECT_EQ(n, c.physical) << c.id;
    if (c.physical < 0) {
      EXPECT_EQ(head(), "해당 자료가 없습니다.") << c.id;
    }
  }
}

// Right after a find the index is trusted to bear its name for a moment;
// another user's index built anew meanwhile is still read from the old
// file, but what it names counts only when the record agrees, and what it
// does not find is looked for in the new file.
TEST_F(SharedTable, AFindRightAfterAnotherUserRebuiltTheKeyIndexAnswersFromTheRecords) {
  makeKeyed({rec("a", 1), rec("b", 2), rec("c", 3)});
  auto find = [this](const char* id, long& n) { return table.key().keyFind(rec(id, 0).data(), &n); };
  long n = -2;
  ASSERT_EQ(find("b", n), 1) << message();
  std::string file = tablePath();
  size_t key1 = static_cast<size_t>(dataStart + recordSize + 5), key2 = key1 + static_cast<size_t>(recordSize);
  Child other([this, file, key1, key2] {
    patch("t.yb", key1, {'q', 0});
    patch("t.yb", key2, {'b', 0});
    return fiRebuildIndexesOfFile(file.c_str(), FI_REBUILD_PRIMARY);
  });
  ASSERT_EQ(other.result(), 1);
  struct Case {
    const char* id;
    long physical;
  };
  for (const Case& c : {Case{"b", 2}, Case{"c", -1}, Case{"q", 1}, Case{"a", 0}}) {
    n = -2;
    EXPECT_EQ(find(c.id, n), c.physical >= 0 ? 1 : 0) << c.id;
    EXPECT_EQ(n, c.physical) << c.id;
  }
  other.finish();
}

TEST_F(SharedTable, ALockMarkWhoseOwnerWasKilledIsFree) {
  makeKeyed({rec("a", 1), rec("b", 2)});
  std::string file = tablePath();
  {
    Child owner([file] {
      static cTable* t = new cTable;
      return t->open(file.c_str()) && t->records().recLock(0);
    });
    ASSERT_EQ(owner.result(), 1);
    // A living owner keeps the record.
    EXPECT_TRUE(table.records().recIsLocked(0));
    EXPECT_FALSE(table.records().recLock(0));
    EXPECT_EQ(head(), "현재 자료를 다른 사람이 쓰고 있습니다.");
    owner.kill();
  }
  EXPECT_EQ(storedFlags(0) & RECFLAG_LOCKED, RECFLAG_LOCKED);
  EXPECT_FALSE(table.records().recIsLocked(0));
  ASSERT_TRUE(table.records().recLock(0)) << message();
  EXPECT_TRUE(table.records().recIsLocked(0));
  EXPECT_EQ(header32(52), 1);
  ASSERT_TRUE(table.records().recUnlock(0)) << message();
  EXPECT_EQ(header32(52), 0);
  EXPECT_EQ(storedFlags(0) & RECFLAG_LOCKED, 0);
}

// Another user appends a record and locks it while this table's order
// knows only the records before: a lock of the number just past them (the
// record being added) is refused until the order takes the other user's
// record in, so that the new record never becomes theirs; then their mark
// holds, and no update passes it. Once taken in, an unlocked record of
// another user is marked like any other.
TEST_F(SharedTable, ALockPastTheKnownRecordsNeverTakesAnotherUsersNewRecord) {
  makeKeyed({rec("a", 1), rec("b", 2), rec("c", 3)});
  std::string file = tablePath();
  Child other([file] {
    static cTable* t = new cTable;
    if (!t->open(file.c_str())) return 0;
    std::vector<char> r = rec("d", 4, "theirs");
    cPasteFromFile counters;
    return t->records().recAppend(r.data(), 1, 0, &counters, nullptr) && t->records().recLock(3) ? 1 : 0;
  });
  ASSERT_EQ(other.result(), 1);
  ASSERT_EQ(table.entries(), 3);
  EXPECT_FALSE(table.records().recLock(3));
  EXPECT_EQ(head(), "현재 자료를 다른 사람이 쓰고 있습니다.");
  EXPECT_EQ(table.entries(), 3);
  table.records().refreshEntries();
  ASSERT_EQ(table.entries(), 4);
  EXPECT_FALSE(table.records().recLock(3));
  EXPECT_EQ(head(), "현재 자료를 다른 사람이 쓰고 있습니다.");
  std::vector<char> mine = rec("d", 4, "mine");
  EXPECT_FALSE(table.records().recUpdate(mine.data(), 3, nullptr));
  EXPECT_EQ(head(), "현재 자료를 다른 사람이 쓰고 있습니다.");
  EXPECT_EQ(text(stored(3).data(), 17), "theirs");
  EXPECT_EQ(header32(52), 1);
  // The new record's number past every record, this process's own appends
  // included, is free to lock, and marks nothing.
  ASSERT_TRUE(table.records().recLock(4)) << message();
  std::vector<char> own = rec("e", 5, "own");
  cPasteFromFile counters;
  ASSERT_TRUE(table.records().recAppend(own.data(), 1, 0, &counters, nullptr)) << message();
  EXPECT_TRUE(table.records().recLock(5)) << message();
  EXPECT_EQ(header32(52), 1);
  other.kill();
  // Appended by a user who is gone, unlocked: taken in, it is marked.
  Child appender([file] {
    cTable t;
    std::vector<char> r = rec("f", 6, "left");
    cPasteFromFile counters;
    return t.open(file.c_str()) && t.records().recAppend(r.data(), 1, 0, &counters, nullptr) ? 1 : 0;
  });
  ASSERT_EQ(appender.result(), 1);
  appender.finish();
  EXPECT_FALSE(table.records().recLock(5));
  table.records().refreshEntries();
  ASSERT_EQ(table.entries(), 6);
  ASSERT_TRUE(table.records().recLock(5)) << message();
  EXPECT_EQ(storedFlags(5) & RECFLAG_LOCKED, RECFLAG_LOCKED);
  std::vector<char> changed = rec("f", 6, "changed");
  changed[0] = static_cast<char>(RECFLAG_LOCKED);
  ASSERT_TRUE(table.records().recUpdate(changed.data(), 5, nullptr)) << message();
  EXPECT_EQ(text(stored(5).data(), 17), "changed");
}

// Another program shortens the table file under the open table (a copy or
// a restore over it): a read of records no longer there fails with the
// file layer's message, the process lives, and the records left read on.
TEST_F(SharedTable, ATableFileShortenedByAnotherProgramFailsTheReadsPastItsEnd) {
  std::vector<std::vector<char>> records;
  for (int i = 0; i < 600; ++i) records.push_back(rec(("k" + std::to_string(i)).c_str(), i));
  makeKeyed(records);
  std::vector<char> r(static_cast<size_t>(recordSize));
  ASSERT_TRUE(table.records().recRead(r.data(), 599)) << message();
  ASSERT_TRUE(table.records().recRead(r.data(), 0)) << message();
  Child shortener([file = tablePath(), size = dataStart + 10 * recordSize] { return truncate(file.c_str(), size) == 0; });
  ASSERT_EQ(shortener.result(), 1);
  shortener.finish();
  EXPECT_FALSE(table.records().recRead(r.data(), 599));
  EXPECT_EQ(head(), "서류를 읽을 수 없습니다.");
  EXPECT_FALSE(table.records().recRead(r.data(), 300));
  ASSERT_TRUE(table.records().recRead(r.data(), 5)) << message();
  EXPECT_EQ(text(r.data(), 5), "k5");
}

TEST_F(SharedTable, AReadOnlyIndexFileFailsAnAppendAtOnceWithItsOwnMessage) {
  makeKeyed({rec("a", 1)});
  std::filesystem::permissions(path("t.F1"), std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                                 std::filesystem::perms::others_read);
  std::vector<char> r = rec("b", 2);
  cPasteFromFile counters;
  EXPECT_FALSE(table.records().recAppend(r.data(), 1, 0, &counters, nullptr));
  EXPECT_EQ(message().rfind("지정한 파일은 읽기 전용입니다.", 0), 0u);
  EXPECT_EQ(header32(4), 1);
  EXPECT_EQ(entryCount(INDEX_PRIMARY, 0), 1);
}

TEST_F(SharedTable, AnAppendOnAFullDiskSaysWhy) {
  makeKeyed({rec("a", 1)});
  std::vector<unsigned char> before = bytes("t.yb");
  std::vector<char> r = rec("b", 2);
  cPasteFromFile counters;
  // The indexes take the entries in place; the record needs room.
  qoplat::armWriteFault(1, qoplat::WriteFault::DiskFull);
  int ok = table.records().recAppend(r.data(), 1, 0, &counters, nullptr);
  qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
  EXPECT_FALSE(ok);
  EXPECT_EQ(message().rfind("디스크 공간이 부족합니다.", 0), 0u);
  EXPECT_EQ(bytes("t.yb"), before);
  EXPECT_EQ(keyEntry("b"), -1);
  EXPECT_EQ(entryCount(INDEX_FIELD, 1), 1);
}

}  // namespace
}  // namespace storage_test
