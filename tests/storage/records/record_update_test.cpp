#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/testkit/manual_clock.h"
#include "platform/testkit/message_boxes.h"
#include "storage/records/paste_counters.h"
#include "storage/records/table_batch.h"
#include "storage/records/table_records.h"
#include "storage/records/table_triggers.h"
#include "tests/storage/keyed_table_fixture.h"

namespace storage_test {
namespace {

class RecordUpdate : public KeyedTable {
 protected:
  // Record `logical` as stored, with the changes applied.
  std::vector<char> changed(long logical, const char* id, int32_t n, const char* link = nullptr) {
    std::vector<char> r(static_cast<size_t>(recordSize));
    EXPECT_EQ(table.records().recRead(r.data(), logical), 1) << message();
    std::memset(&r[5], 0, 8);
    std::memcpy(&r[5], id, std::strlen(id));
    std::memcpy(&r[13], &n, 4);
    if (link) {
      std::memset(&r[25], 0, 8);
      std::memcpy(&r[25], link, std::strlen(link));
    }
    return r;
  }
  uint32_t flags = 0;
};

TEST_F(RecordUpdate, UnchangedKeyAndFieldsOpenNoIndex) {
  makeKeyed({rec("a", 1), rec("b", 2)});
  // Without its index files the update can only succeed by opening none.
  ASSERT_EQ(std::rename(path("t.FX").c_str(), path("t.keep").c_str()), 0);
  ASSERT_EQ(std::rename(path("t.F1").c_str(), path("t.keep1").c_str()), 0);
  std::vector<char> r = changed(1, "b", 2);
  std::memcpy(&r[17], "new", 3);
  ASSERT_EQ(table.records().recUpdate(r.data(), 1, &flags), 1) << message();
  EXPECT_EQ(flags, RECRESULT_WRITTEN);
  EXPECT_EQ(text(stored(1).data(), 17), "new");
}

TEST_F(RecordUpdate, ChangedKeyAndFieldMoveTheirEntries) {
  makeKeyed({rec("a", 1), rec("b", 2)});
  std::vector<char> r = changed(1, "c", 5);
  ASSERT_EQ(table.records().recUpdate(r.data(), 1, &flags), 1) << message();
  EXPECT_EQ(flags, RECRESULT_KEY | RECRESULT_WRITTEN);
  EXPECT_EQ(keyEntry("c"), 1);
  EXPECT_EQ(keyEntry("b"), -1);
  EXPECT_EQ(fieldEntries(5), std::vector<int>{1});
  EXPECT_TRUE(fieldEntries(2).empty());
  EXPECT_EQ(entryCount(INDEX_PRIMARY, 0), 2);
}

TEST_F(RecordUpdate, DuplicateKeyLeavesRecordAndIndexes) {
  makeKeyed({rec("a", 1), rec("b", 2)});
  std::vector<unsigned char> before = bytes("t.yb");
  std::vector<char> r = changed(1, "A", 5);
  EXPECT_EQ(table.records().recUpdate(r.data(), 1, &flags), 0);
  EXPECT_EQ(head(), "기본항목은 중복될 수 없습니다.");
  EXPECT_EQ(flags, 0u);
  EXPECT_EQ(bytes("t.yb"), before);
  EXPECT_EQ(keyEntry("a"), 0);
  EXPECT_EQ(keyEntry("b"), 1);
  EXPECT_EQ(fieldEntries(2), std::vector<int>{1});
  EXPECT_TRUE(fieldEntries(5).empty());
}

TEST_F(RecordUpdate, BeforeSaveAssignmentIsDroppedAfterSaveAssignmentStored) {
  makeKeyed({rec("a", 1, "old")});
  setTrigger(TRIGGER_BEFORE_SAVE, 'M');
  std::vector<char> r = changed(0, "a", 1);
  ASSERT_EQ(table.records().recUpdate(r.data(), 0, &flags), 1) << message();
  EXPECT_EQ(flags, RECRESULT_TRIGGER | RECRESULT_WRITTEN);
  EXPECT_EQ(text(stored(0).data(), 17), "old");

  table.triggers().triggerCode(TRIGGER_BEFORE_SAVE).free_mem();
  setTrigger(TRIGGER_AFTER_SAVE, 'M');
  r = changed(0, "a", 1);
  ASSERT_EQ(table.records().recUpdate(r.data(), 0, &flags), 1) << message();
  EXPECT_EQ(text(stored(0).data(), 17), "TRIG");
}

TEST_F(RecordUpdate, AfterSaveAssignmentToAnIndexedFieldMovesItsEntry) {
  makeKeyed({rec("a", 1), rec("b", 2)});
  setTrigger(TRIGGER_AFTER_SAVE, 'N');
  std::vector<char> r = changed(1, "b", 3);
  ASSERT_EQ(table.records().recUpdate(r.data(), 1, &flags), 1) << message();
  EXPECT_EQ(intAt(stored(1).data(), 13), 99);
  EXPECT_EQ(fieldEntries(99), std::vector<int>{1});
  EXPECT_TRUE(fieldEntries(3).empty());
  EXPECT_TRUE(fieldEntries(2).empty());
  EXPECT_EQ(entryCount(INDEX_FIELD, 1), 2);
}

TEST_F(RecordUpdate, FailedTriggerIsShownAndTheUpdateGoesOn) {
  makeKeyed({rec("a", 1)});
  setTrigger(TRIGGER_AFTER_SAVE, 'F');
  qoplat::testkit::MessageBoxRecorder boxes;
  std::vector<char> r = changed(0, "a", 1);
  ASSERT_EQ(table.records().recUpdate(r.data(), 0, &flags), 1) << message();
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_NE(boxes.shown()[0].text.find("레코드 수정후 자동 대입문"), std::string::npos);
  EXPECT_EQ(text(stored(0).data(), 17), "HALF");
}

TEST_F(RecordUpdate, FailedWriteLeavesTheIndexesAsTheyWere) {
  makeKeyed({rec("a", 1), rec("b", 2)});
  auto holder = holdCounterLock();
  qoplat::testkit::ManualClock clock;
  std::vector<char> r = changed(1, "c", 5);
  EXPECT_EQ(table.records().recUpdate(r.data(), 1, &flags), 0);
  EXPECT_EQ(head(), "대기시간을 초과하였습니다.");
  EXPECT_EQ(flags & RECRESULT_WRITTEN, 0u);
  EXPECT_EQ(keyEntry("b"), 1);
  EXPECT_EQ(keyEntry("c"), -1);
  EXPECT_EQ(fieldEntries(2), std::vector<int>{1});
  EXPECT_TRUE(fieldEntries(5).empty());
  EXPECT_EQ(text(stored(1).data(), 5), "b");
}

// A record saved under this user's own lock, as a grid saves the row it
// edits, needs no counter lock: no other user can take the record or
// change its stored flags meanwhile. Another user holding the counter lock
// (taking a lock of another record) does not keep it waiting; the record
// keeps its lock mark and the count of locked records stays as it was.
TEST_F(RecordUpdate, RecordUnderOwnLockIsWrittenWhileAnotherHoldsTheCounterLock) {
  makeKeyed({rec("a", 1), rec("b", 2)});
  ASSERT_EQ(table.records().recLock(1), 1) << message();
  std::vector<unsigned char> header = bytes("t.yb");
  auto holder = holdCounterLock();
  qoplat::testkit::ManualClock clock;
  std::vector<char> r = changed(1, "c", 5);
  ASSERT_EQ(table.records().recUpdate(r.data(), 1, &flags), 1) << message();
  EXPECT_EQ(flags, RECRESULT_KEY | RECRESULT_WRITTEN);
  EXPECT_EQ(text(stored(1).data(), 5), "c");
  EXPECT_TRUE(stored(1)[0] & RECFLAG_LOCKED);
  std::vector<unsigned char> after = bytes("t.yb");
  EXPECT_TRUE(std::equal(after.begin() + 52, after.begin() + 56, header.begin() + 52));
  EXPECT_EQ(keyEntry("c"), 1);
  holder.reset();
  EXPECT_EQ(table.records().recUnlock(1), 1) << message();
}

// Updates joined in one operation whose records another user's counter
// lock keeps out: none of their index changes go in either. An update
// changes no count, so entries left for records never written would go
// unseen by the checks at open, and a key no record held any more would
// be taken twice.
TEST_F(RecordUpdate, AnOperationWhoseRecordsCannotBeWrittenLeavesTheIndexesAsTheyWere) {
  makeKeyed({rec("a", 1), rec("b", 2), rec("c", 3)});
  std::vector<unsigned char> key = bytes("t.FX"), field = bytes("t.F1");
  int ok = 1;
  {
    cTableBatch operation(&table);
    std::vector<char> r0 = changed(0, "y", 8), r1 = changed(1, "z", 9);
    ASSERT_EQ(table.records().recUpdate(r0.data(), 0, &flags), 1) << message();
    ASSERT_EQ(table.records().recUpdate(r1.data(), 1, &flags), 1) << message();
    auto holder = holdCounterLock();
    qoplat::testkit::ManualClock clock;
    ok = operation.commit();
  }
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(head(), "대기시간을 초과하였습니다.");
  EXPECT_EQ(text(stored(0).data(), 5), "a");
  EXPECT_EQ(text(stored(1).data(), 5), "b");
  EXPECT_EQ(keyEntry("a"), 0);
  EXPECT_EQ(keyEntry("y"), -1);
  EXPECT_EQ(fieldEntries(8), std::vector<int>{});
  EXPECT_TRUE(bytes("t.FX") == key);
  EXPECT_TRUE(bytes("t.F1") == field);
  // Opened again, the key of record 0 is still its own.
  table.close();
  ASSERT_TRUE(table.open(tablePath().c_str())) << message();
  std::vector<char> again = rec("a", 7);
  EXPECT_EQ(table.records().recAppend(again.data(), 1, 0, nullptr, nullptr), 0);
  EXPECT_EQ(head(), "기본항목은 중복될 수 없습니다.") << message();
}

TEST_F(RecordUpdate, ChangedLinkMustFindItsParent) {
  makeKeyed({rec("x", 1, "", "p1")});
  StandInRelations::install(path("p.yb"));
  std::vector<char> r = changed(0, "x", 1, "zz");
  EXPECT_EQ(table.records().recUpdate(r.data(), 0, &flags), 0);
  EXPECT_EQ(message().substr(0, message().find("\n", message().find("\n") + 1)),
            "레코드를 수정하거나 추가할 수 없습니다.\n참조항목의 내용을 'P.YB'에서 찾을 수 없습니다.");
  EXPECT_TRUE(StandInRelations::entries().empty());

  r = changed(0, "x", 1, "p2");
  ASSERT_EQ(table.records().recUpdate(r.data(), 0, &flags), 1) << message();
  EXPECT_EQ(StandInRelations::entries(), (std::vector<StandInRelations::Entry>{{"p2", 0}}));
  // Emptying the link fields needs no parent.
  r = changed(0, "x", 1, "");
  EXPECT_EQ(table.records().recUpdate(r.data(), 0, &flags), 1) << message();
}

TEST_F(RecordUpdate, KeyUsedByAChildCannotChange) {
  makeKeyed({rec("a", 1)});
  StandInRelations::install(path("p.yb"));
  std::vector<char> r = changed(0, "z", 1);
  EXPECT_EQ(table.records().recUpdate(r.data(), 0, &flags), 0);
  EXPECT_EQ(head(), "딸린서류에 연결되어 있는 자료입니다.");
  EXPECT_EQ(keyEntry("a"), 0);
}

}  // namespace
}  // namespace storage_test
