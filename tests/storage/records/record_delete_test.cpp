/*
 * Exercises deleting and undeleting records singly, by range and by condition, checking the
 * deleted mark, the deleted count in the header and the index entries. Deleting keeps the record
 * and its field entries in place and takes out its key, so undeleting has to win the key back and
 * find the parent again. A single call reports a refusal by returning 0 with a message, while a
 * range call returns 1 and counts refusals in DELETEINFO. Child tables, other users and triggers
 * are brought in to provoke refusals and failures.
 */
#include "storage/records/record_delete.h"

#include <gtest/gtest.h>

#include "language/start/language_start.h"
#include "platform/testkit/message_boxes.h"
#include "storage/records/table_records.h"
#include "storage/tables/record_field_flags.h"
#include "tests/storage/keyed_table_fixture.h"
#include "tests/storage/relations_in_place.h"

namespace storage_test {
namespace {

// The stand-in relations with one child table, whose records use the keys
// of the records named "used".
class ParentOfOneChild : public StandInRelations {
 public:
  int childCount(cTable*) override { return 1; }
  // The name is the 8-byte text field at offset 17. strnlen bounds the read, since a text that
  // fills the field has no terminating zero.
  int keyIsFree(cTable*, const char* record) override {
    if (std::string(record + 17, strnlen(record + 17, 8)) != "used") return 1;
    return qoErrorSetMsg("딸린서류에 연결되어 있는 자료입니다.");
  }
};

class RecordDelete : public KeyedTable {
 protected:
  bool deletedAt(long physical) const { return (storedFlags(physical) & RECFLAG_DELETED) != 0; }
  int32_t deletedCount() const { return header32(TH_OFFSET_DELETED_COUNT); }
};

TEST_F(RecordDelete, DeletingMarksTheRecordAndTakesOutItsKeyOnly) {
  makeKeyed({rec("a", 1), rec("b", 2)});
  ASSERT_EQ(table.records().recDelete(1), 1) << message();
  EXPECT_TRUE(deletedAt(1));
  EXPECT_FALSE(deletedAt(0));
  EXPECT_EQ(deletedCount(), 1);
  EXPECT_EQ(keyEntry("b"), -1);
  // The field index still points at the deleted record; the key index alone has dropped it.
  EXPECT_EQ(fieldEntries(2), std::vector<int>{1});
  // Deleting it again changes nothing.
  ASSERT_EQ(table.records().recDelete(1), 1) << message();
  EXPECT_EQ(deletedCount(), 1);

  ASSERT_EQ(table.records().recUndelete(1), 1) << message();
  EXPECT_FALSE(deletedAt(1));
  EXPECT_EQ(deletedCount(), 0);
  EXPECT_EQ(keyEntry("b"), 1);
  expectIndexesMatchTheTable(0);
}

TEST_F(RecordDelete, OutOfRangeAndUsedRecordsAreRefused) {
  makeKeyed({rec("a", 1, "used"), rec("b", 2)});
  ParentOfOneChild relations;
  // Declared after relations, so it is destroyed first and does not outlive the object it points
  // to.
  RelationsInPlace inPlace(&relations);
  std::vector<unsigned char> before = bytes("t.yb");
  // Two records have the numbers 0 and 1, so 2 is the first one out of range.
  EXPECT_EQ(table.records().recDelete(2), 0);
  EXPECT_EQ(head(), "레코드 범위를 벗어났습니다.");
  EXPECT_EQ(table.records().recDelete(0), 0);
  EXPECT_EQ(head(), "딸린서류에 연결되어 있는 자료입니다.");
  EXPECT_EQ(bytes("t.yb"), before);
  EXPECT_EQ(keyEntry("a"), 0);
}

TEST_F(RecordDelete, ARangeCountsTheRecordsChildrenUse) {
  std::vector<std::vector<char>> records;
  for (int i = 0; i < 10; ++i)
    records.push_back(rec(std::string(1, static_cast<char>('a' + i)).c_str(), i, i % 3 == 1 ? "used" : ""));
  makeKeyed(records);
  ParentOfOneChild relations;
  RelationsInPlace inPlace(&relations);
  DELETEINFO info;
  // Both ends of the range are included: of records 0 to 9, the children use 1, 4 and 7, which
  // leaves seven to delete. With 9 taken as a count, the result would be six.
  ASSERT_EQ(table.records().recDelete(0, 9, &info), 1) << message();
  EXPECT_EQ(info.changed, 7u);
  EXPECT_EQ(info.refused, 3);
  EXPECT_EQ(deletedCount(), 7);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(deletedAt(i), i % 3 != 1) << i;

  // All records: only the deleted ones come back.
  ASSERT_EQ(table.records().recUndelete(-1, -1, &info), 1) << message();
  // The three records that were still live count neither as changed nor as refused.
  EXPECT_EQ(info.changed, 7u);
  EXPECT_EQ(info.refused, 0);
  EXPECT_EQ(deletedCount(), 0);
  expectIndexesMatchTheTable(0);
}

TEST_F(RecordDelete, UndeletingAKeyTakenMeanwhileIsRefused) {
  makeKeyed({rec("a", 1), rec("b", 2)});
  ASSERT_EQ(table.records().recDelete(0), 1) << message();
  std::vector<char> r(static_cast<size_t>(recordSize));
  ASSERT_EQ(table.records().recRead(r.data(), 1), 1);
  // The key starts at byte 5. Copying the zero along with the letter ends the key there, so b
  // becomes exactly a, which is free because record 0 is deleted.
  std::memcpy(&r[5], "a\0", 2);
  uint32_t flags = 0;
  ASSERT_EQ(table.records().recUpdate(r.data(), 1, &flags), 1) << message();

  EXPECT_EQ(table.records().recUndelete(0), 0);
  EXPECT_EQ(head(), "기본항목은 중복될 수 없습니다.");
  EXPECT_TRUE(deletedAt(0));
  DELETEINFO info;
  // The range call succeeds although nothing came back: record 0 is refused for its key, and
  // record 1 was not deleted, so it is not counted.
  ASSERT_EQ(table.records().recUndelete(0, 1, &info), 1);
  EXPECT_EQ(info.changed, 0u);
  EXPECT_EQ(info.refused, 1);
  EXPECT_EQ(keyEntry("a"), 1);
  EXPECT_EQ(deletedCount(), 1);
}

TEST_F(RecordDelete, UndeletingARecordWhoseParentWentIsRefused) {
  makeKeyed({rec("x", 1, "", "p1"), rec("y", 2, "", "gone")});
  StandInRelations::install(path("p.yb"));
  // The entries are set by hand because the records were made before these relations were
  // installed. Deleting both records must then take both entries out.
  StandInRelations::entries() = {{"p1", 0}, {"gone", 1}};
  ASSERT_EQ(table.records().recDelete(0, 1, nullptr), 1) << message();
  EXPECT_TRUE(StandInRelations::entries().empty());

  EXPECT_EQ(table.records().recUndelete(1), 0);
  // Compares the first two lines of the message, up to the second line break; anything after them
  // is left unchecked.
  EXPECT_EQ(message().substr(0, message().find("\n", message().find("\n") + 1)),
            "레코드를 복구할 수 없습니다.\n참조항목의 내용을 'P.YB'에서 찾을 수 없습니다.");
  EXPECT_TRUE(deletedAt(1));
  ASSERT_EQ(table.records().recUndelete(0), 1) << message();
  EXPECT_EQ(StandInRelations::entries(), (std::vector<StandInRelations::Entry>{{"p1", 0}}));
}

TEST_F(RecordDelete, ARecordAnotherUserLockedStays) {
  makeKeyed({rec("a", 1), rec("b", 2)});
  std::string file = tablePath();
  Child other([file] {
    // The pointer is static and the table is not deleted, so the table stays open and record 1
    // stays locked after the result has been reported, until the child is finished.
    static cTable* held = new cTable;
    return held->open(file.c_str()) && held->records().recLock(1);
  });
  ASSERT_EQ(other.result(), 1);
  EXPECT_EQ(table.records().recDelete(1), 0);
  EXPECT_EQ(head(), "현재 자료를 다른 사람이 쓰고 있습니다.");
  EXPECT_FALSE(deletedAt(1));
  DELETEINFO info;
  // A range of -1 to -1 means all records. The locked one is skipped and counted, and does not
  // stop record 0 from being deleted.
  ASSERT_EQ(table.records().recDelete(-1, -1, &info), 1) << message();
  EXPECT_EQ(info.changed, 1u);
  EXPECT_EQ(info.refused, 1);
  EXPECT_EQ(keyEntry("b"), 1);
  other.finish();

  // A record this user locked is this user's to delete.
  ASSERT_EQ(table.records().recLock(1), 1) << message();
  EXPECT_EQ(table.records().recDelete(1), 1) << message();
  EXPECT_TRUE(deletedAt(1));
}

// The deletion is not rolled back when the trigger fails: the mark, the count and the key's
// removal stand, and so does the text HALF that the trigger stored. A return of 0 therefore does
// not prove that the record is unchanged.
TEST_F(RecordDelete, AFailedTriggerLeavesTheRecordDeletedAndFails) {
  makeKeyed({rec("a", 1)});
  setTrigger(TRIGGER_AFTER_DELETE, 'F');
  qoplat::testkit::MessageBoxRecorder boxes;
  EXPECT_EQ(table.records().recDelete(0), 0);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_NE(boxes.shown()[0].text.find("레코드 삭제시 자동 대입문"), std::string::npos);
  EXPECT_TRUE(deletedAt(0));
  EXPECT_EQ(deletedCount(), 1);
  EXPECT_EQ(keyEntry("a"), -1);
  EXPECT_EQ(text(stored(0).data(), 17), "HALF");
}

// The condition forms run the language itself.
class RecordDeleteIf : public RecordDelete {
 protected:
  void SetUp() override {
    RecordDelete::SetUp();
    // setLanguageLink hands back the link that was in place, which TearDown restores before the
    // base class cleans up.
    standIn = setLanguageLink(&storageLanguageLink());
  }
  void TearDown() override {
    setLanguageLink(standIn);
    RecordDelete::TearDown();
  }
  cLanguageLink* standIn = nullptr;
};

TEST_F(RecordDeleteIf, TheRecordsTheConditionHoldsForAreDeleted) {
  makeKeyed({rec("a", 1), rec("b", 5), rec("c", 7), rec("d", 2)});
  DELETEINFO info;
  // Matches b with 5 and c with 7. The stored condition below brings back c alone, so b remains as
  // the one deleted record.
  ASSERT_EQ(table.records().recDeleteIf("N > 3", nullptr, &info), 1) << message();
  EXPECT_EQ(info.changed, 2u);
  EXPECT_EQ(info.reserved, static_cast<uint32_t>(-1));
  EXPECT_EQ(std::vector<bool>({deletedAt(0), deletedAt(1), deletedAt(2), deletedAt(3)}),
            std::vector<bool>({false, true, true, false}));
  ASSERT_EQ(table.setConditional("big", "N >= 7"), 1) << message();
  ASSERT_EQ(table.records().recUndeleteStored("big", nullptr, &info), 1) << message();
  EXPECT_EQ(info.changed, 1u);
  EXPECT_FALSE(deletedAt(2));
  EXPECT_EQ(deletedCount(), 1);
}

TEST_F(RecordDeleteIf, ABlankConditionDoesNothingAndSaysNothing) {
  makeKeyed({rec("a", 1)});
  std::vector<unsigned char> before = bytes("t.yb");
  DELETEINFO info;
  // A condition holding just a comment counts as blank: the call returns 0 but leaves no error
  // pending. A missing condition name also returns 0, but with a message, so the return value
  // alone does not tell the two apart.
  EXPECT_EQ(table.records().recDeleteIf("  // nothing here\n", nullptr, &info), 0);
  EXPECT_FALSE(qoErrorPending());
  EXPECT_EQ(bytes("t.yb"), before);
  EXPECT_EQ(table.records().recDeleteStored(nullptr, nullptr, &info), 0);
  EXPECT_EQ(head(), "조건문 이름이 지정되지 않았습니다.");
}

}  // namespace
}  // namespace storage_test
