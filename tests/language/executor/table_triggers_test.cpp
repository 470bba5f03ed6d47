// A table's triggers loaded from its dictionary and compiled when it
// opens, run on new, appended, updated records and on field changes; a
// trigger that does not compile is shown once, the table still opens, and
// the writes that would need it are refused with the compiler's message.
#include "storage/records/table_triggers.h"

#include <gtest/gtest.h>

#include <string>

#include "core/error_state.h"
#include "platform/testkit/message_boxes.h"
#include "storage/dictionary/dictionary.h"
#include "storage/records/record_delete.h"
#include "storage/records/table_records.h"
#include "storage/tables/field_values.h"
#include "tests/language/action_table_fixture.h"
#include "tests/language/run_fixtures.h"

namespace {

// Each test stores its trigger text in the dictionary before it opens the table again, because an
// open table has already loaded and compiled its triggers. In the fixture's table field 0 is 번호
// and field 1 is 값; 번호 is the record's number plus one.
class Triggers : public ActionTable {
 protected:
  // The size comes from the table open at the time, so call this after the reopening, not before
  // it.
  std::string newRecord() {
    std::string record(static_cast<size_t>(table->recSize()), '\0');
    return record;
  }
  // The field must be a four-byte integer, since fldValue puts its value straight into v.
  int32_t intOf(const std::string& record, int field) {
    int32_t v = 0;
    table->values().fldValue(record.data(), field, &v);
    return v;
  }
};

TEST_F(Triggers, OnlyTheDefaultValuesTriggerCompilesWhenItIsAllThereIs) {
  // The length counts bytes without the terminator, two for a Hangul syllable: 2 for 값 and 5 for
  // the rest make 7.
  ASSERT_EQ(dicSetDefVal(path.c_str(), "값 = 7;", 7), 1);
  reopen();
  EXPECT_TRUE(table->triggers().hasTrigger(TRIGGER_DEFAULT_VALUES));
  // A slot without source has neither a trigger nor a fault; only a failed compilation leaves a
  // fault text.
  for (TriggerSlot slot : {TRIGGER_BEFORE_SAVE, TRIGGER_AFTER_SAVE, TRIGGER_AFTER_DELETE, TRIGGER_AFTER_UNDELETE,
                           TRIGGER_AFTER_ANY_FIELD}) {
    EXPECT_FALSE(table->triggers().hasTrigger(slot)) << slot;
    EXPECT_EQ(textOf(table->triggers().triggerFault(slot)), "");
  }
  // Only one trigger text is stored, so 1 is expected also for kinds that have nothing to compile.
  for (uint16_t kind : {5, 6, 7, 8, 9, 48, 3}) EXPECT_EQ(table->triggers().compileTrigger(kind), 1) << kind;
  std::string record = newRecord();
  ASSERT_EQ(table->records().recNew(record.data()), 1) << errorMessage();
  EXPECT_EQ(intOf(record, 1), 7);
}

// The trigger computes 값 from 번호, so each result shows which record it ran on: record 2 has 번호 3
// and gets 1003, while record 1 is not written and keeps 0.
TEST_F(Triggers, RecordTriggersRunOnUpdateAndAppend) {
  const char kAfterSave[] = "값 = 번호 + 1000;";
  ASSERT_EQ(dicSetAfterSaveRec(path.c_str(), kAfterSave, static_cast<int>(sizeof kAfterSave - 1)), 1);
  reopen();
  ASSERT_TRUE(table->triggers().hasTrigger(TRIGGER_AFTER_SAVE));
  std::string record = newRecord();
  ASSERT_EQ(table->records().recRead(record.data(), 2), 1);
  ASSERT_EQ(table->records().recUpdate(record.data(), 2, nullptr), 1) << errorMessage();
  EXPECT_EQ(value(2), 1003);
  EXPECT_EQ(value(1), 0);
  appendRecords(*table, 1, 40);  // without the record trigger
  EXPECT_EQ(value(5), 0);
  table->records().recNewDef(record.data());
  int32_t n = 50;
  // Setting 번호 without field triggers leaves the record trigger of recAppend as the only source of
  // 1050. The third argument of recAppend, 1 here, asks for that trigger.
  table->values().fldSetValueNoTrigger(record.data(), 0, &n);
  ASSERT_EQ(table->records().recAppend(record.data(), 1, 1, nullptr, nullptr), 1) << errorMessage();
  EXPECT_EQ(value(6), 1050);
}

// The field name "*" stores the trigger for any field. Setting field 0 to 9 makes the trigger put
// 9 * 3 = 27 into field 1 of the same buffer; no record is written.
TEST_F(Triggers, TheAnyFieldTriggerRunsWhenAFieldIsSet) {
  ASSERT_EQ(dicSetFld(path.c_str(), "*", "값 = 번호 * 3;", DIC_FLD_AFTER_UPDATE), 1);
  reopen();
  std::string record = newRecord();
  ASSERT_EQ(table->records().recRead(record.data(), 0), 1);
  int32_t n = 9;
  ASSERT_EQ(table->values().fldSetValue(0, record.data(), 0, &n, nullptr), 1) << errorMessage();
  EXPECT_EQ(intOf(record, 1), 27);
}

// One broken and one good trigger are stored together, to show that a failed compilation empties
// its own slot only.
TEST_F(Triggers, ATriggerThatDoesNotCompileIsShownOnceAndItsWritesAreRefused) {
  const char kBroken[] = "값 = = 1;";
  ASSERT_EQ(dicSetAfterSaveRec(path.c_str(), kBroken, static_cast<int>(sizeof kBroken - 1)), 1);
  ASSERT_EQ(dicSetDefVal(path.c_str(), "값 = 7;", 7), 1);
  // The recorder must exist before reopen, because the box appears while the table opens.
  qoplat::testkit::MessageBoxRecorder boxes;
  reopen();
  ASSERT_EQ(boxes.shown().size(), 1u);
  const std::string shown = boxes.shown()[0].text;
  EXPECT_NE(shown.find("Compile Error"), std::string::npos) << shown;
  EXPECT_NE(shown.find("오류 위치: "), std::string::npos) << shown;
  EXPECT_NE(shown.find("레코드 수정후 자동 대입문"), std::string::npos) << shown;
  EXPECT_FALSE(table->triggers().hasTrigger(TRIGGER_AFTER_SAVE));
  EXPECT_TRUE(table->triggers().hasTrigger(TRIGGER_DEFAULT_VALUES));
  const std::string fault = textOf(table->triggers().triggerFault(TRIGGER_AFTER_SAVE));
  EXPECT_NE(fault.find("Compile Error"), std::string::npos);

  // Reading goes on; a write that needs the trigger is refused with its
  // message and changes nothing.
  EXPECT_EQ(number(3), 4);
  std::string record = newRecord();
  ASSERT_EQ(table->records().recRead(record.data(), 3), 1);
  int32_t changed = 99;
  // The buffer now differs from the stored record, so the 0 read back below proves that the
  // refused update wrote nothing.
  table->values().fldSetValueNoTrigger(record.data(), 1, &changed);
  // Clearing the error state first makes sure that the message checked next comes from the refused
  // write, not from the opening.
  qoErrorClear();
  EXPECT_EQ(table->records().recUpdate(record.data(), 3, nullptr), 0);
  // The whole message is compared here, as errorMessage() would cut it at its first line break;
  // the fault text must stand at its very start.
  EXPECT_EQ(std::string(qoErrorGetMsg().data()).find(fault), 0u) << qoErrorGetMsg().data();
  EXPECT_EQ(value(3), 0);
  qoErrorClear();
  EXPECT_EQ(table->records().recAppend(record.data(), 1, 1, nullptr, nullptr), 0);
  EXPECT_EQ(table->entries(), 5);
  // An append that does not ask for record triggers needs none.
  qoErrorClear();
  EXPECT_EQ(table->records().recAppend(record.data(), 1, 0, nullptr, nullptr), 1) << errorMessage();
  // The refused writes report through the error state and show no second box.
  EXPECT_EQ(boxes.shown().size(), 1u);
}

// The table is opened by hand to pass the mode. The source text is empty too, so the trigger is
// not merely left uncompiled.
TEST_F(Triggers, TheModeThatSkipsTriggersLoadsNone) {
  ASSERT_EQ(dicSetDefVal(path.c_str(), "값 = 7;", 7), 1);
  table = std::make_unique<cTable>();
  ASSERT_EQ(table->open(path.c_str(), 0x0001), 1) << errorMessage();
  EXPECT_FALSE(table->triggers().hasTrigger(TRIGGER_DEFAULT_VALUES));
  EXPECT_EQ(textOf(table->triggers().triggerSource(TRIGGER_DEFAULT_VALUES)), "");
}

}  // namespace

namespace {

// Records 1 and 2 have 번호 2 and 3, so deleting them gives 502 and 503. Undeleting from record 2 on
// sets its 값 to 1, and record 1, still deleted, keeps 502.
TEST_F(Triggers, DeleteAndUndeleteTriggersRunOnTheRecordsChanged) {
  ASSERT_EQ(dicSetAfterDelRec(path.c_str(), "값 = 번호 + 500;", 16), 1);
  ASSERT_EQ(dicSetAfterUndelRec(path.c_str(), "값 = 1;", 7), 1);
  reopen();
  DELETEINFO info;
  ASSERT_EQ(table->records().recDelete(1, 2, &info), 1) << errorMessage();
  EXPECT_EQ(value(1), 502);
  EXPECT_EQ(value(2), 503);
  EXPECT_EQ(value(3), 0);
  ASSERT_EQ(table->records().recUndelete(2, 2, &info), 1) << errorMessage();
  EXPECT_EQ(value(2), 1);
  EXPECT_EQ(value(1), 502);
}

// Both the single and the range form must refuse before they mark a record, so records 1 and 0 are
// still undeleted afterwards.
TEST_F(Triggers, ADeleteWhoseTriggerDoesNotCompileIsRefused) {
  ASSERT_EQ(dicSetAfterDelRec(path.c_str(), "값 = ;", 6), 1);
  qoplat::testkit::MessageBoxRecorder boxes;
  reopen();
  EXPECT_EQ(boxes.shown().size(), 1u);
  qoErrorClear();
  EXPECT_EQ(table->records().recDelete(1), 0);
  EXPECT_NE(errorMessage().find("Compile Error"), std::string::npos);
  EXPECT_EQ(table->records().recIsDeleted(1), 0);
  DELETEINFO info;
  EXPECT_EQ(table->records().recDelete(0, 4, &info), 0);
  EXPECT_EQ(table->records().recIsDeleted(0), 0);
}

}  // namespace
