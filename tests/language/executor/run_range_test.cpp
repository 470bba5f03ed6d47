// Running procedures over the records of a table block by block: block
// sizes, write-back of changed records only, run-time errors part-way,
// busy state, progress, message pump and index rebuilds.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/error_state.h"
#include "language/executor/executor.h"
#include "language/executor/run_procedures.h"
#include "platform/testkit/message_boxes.h"
#include "services/app_info.h"
#include "services/progress.h"
#include "tests/language/script_fixtures.h"

namespace {

using Blocks = std::vector<std::pair<long, long>>;

// Runs statement texts over the table's records and reads from the table's recorded lists what the
// run did: reads and writes hold pairs of first record and count, rebuilds the index rebuilds
// asked for. A run reads a block, executes the code on its records, writes back the changed ones
// and goes on, and touched indexes are rebuilt at the end. runAll clears the error state first, so
// a message checked later belongs to that run, and makes its own context when the caller does not
// need the flags.
class OverRecords : public ScriptRun {
 protected:
  int runAll(const char* text, cRunContext* c = nullptr) {
    cRunContext own = context();
    if (!c) c = &own;
    qoErrorClear();
    return procRunTextAll(text, c, nullptr);
  }
};

TEST_F(OverRecords, ThreeBlocksAreReadAndWrittenFor2500Records) {
  addRecords(2500);
  cProgressRecorder progress;
  cRunContext c = context();
  ASSERT_EQ(runAll("값 = 번호 * 2;", &c), 1) << errorMessage();
  Blocks expected{{0, 1000}, {1000, 1000}, {2000, 500}};
  EXPECT_EQ(table.reads, expected);
  EXPECT_EQ(table.writes, expected);
  // Records 999 and 1000 lie on the two sides of the first block boundary and must hold 2000 and
  // 2002.
  for (int r : {0, 999, 1000, 2499}) EXPECT_EQ(table.intAt(r, value), (r + 1) * 2);
  EXPECT_EQ(c.flags, RUN_FIELD_WRITTEN);
  EXPECT_EQ(table.workStates, std::vector<int>{3});
  EXPECT_EQ(table.workFrees, 1);
  EXPECT_EQ(progress.titles, std::vector<std::string>{"대입문"});
  EXPECT_EQ(progress.ended, 1);
  EXPECT_TRUE(table.rebuilds.empty());
}

TEST_F(OverRecords, OnlyRecordsWhoseBytesChangedAreWrittenBack) {
  addRecords(20);
  for (int r = 0; r < 20; ++r) table.setInt(r, value, 7);
  cRunContext c = context();
  ASSERT_EQ(runAll("값 = 7;", &c), 1) << errorMessage();
  EXPECT_TRUE(table.writes.empty());
  EXPECT_EQ(c.flags, RUN_FIELD_WRITTEN);  // the run still wrote fields
  // 번호 5, 6 and 9 are logical records 4, 5 and 8; neighbours go out in one write, giving {4, 2}
  // and {8, 1}.
  ASSERT_EQ(runAll("if (번호 == 5 || 번호 == 6 || 번호 == 9) 값 = 0;"), 1) << errorMessage();
  EXPECT_EQ(table.writes, (Blocks{{4, 2}, {8, 1}}));
  ASSERT_EQ(runAll("정수 x; x = 값;"), 1);
  EXPECT_EQ(table.writes.size(), 2u);
}

TEST_F(OverRecords, AnErrorStoresTheChangedRecordsOfItsBlockBeforeItAndFails) {
  addRecords(2500);
  FailingBuiltin failing;
  qoplat::testkit::MessageBoxRecorder boxes;
  struct Case {
    int failingNumber;  // 번호 of the record that fails (logical number + 1)
    Blocks writes;
    uint32_t flags;
  } cases[] = {
      {1501, {{0, 1000}, {1000, 500}}, RUN_FIELD_WRITTEN},  // part-way through the second block
      {1001, {{0, 1000}}, RUN_FIELD_WRITTEN},               // on the first record of a block
      {1, {}, 0},                                           // before anything was stored
  };
  for (int n = 0; n < 3; ++n) {
    const Case& k = cases[n];
    table.writes.clear();
    cRunContext c = context();
    // Each run stores other values, so that its records change.
    std::string text = "실수 d; 값 = 번호 + " + std::to_string(n) + "; if (번호 == " + std::to_string(k.failingNumber) +
                       ") d = Abs(-1);";
    // For 번호 1501 the first block is stored whole; the error hits logical record 1500, so the 500
    // records from 1000 to 1499 follow. The failing record's own assignment is not stored.
    EXPECT_EQ(runAll(text.c_str(), &c), 0);
    EXPECT_EQ(table.writes, k.writes) << k.failingNumber;
    EXPECT_EQ(errorMessage(), "record fails");
    EXPECT_NE(std::string(qoErrorGetMsg().data()).find(std::to_string(k.failingNumber)), std::string::npos);
    EXPECT_EQ(c.flags, k.flags);  // what was stored is still reported
  }
  // Written last by the second run, 1000 + 1; the third stored nothing. Record 1499 was stored by
  // the first run alone and keeps 1500 + 0.
  EXPECT_EQ(table.intAt(999, value), 1001);
  EXPECT_EQ(table.intAt(1499, value), 1500);
  EXPECT_EQ(table.intAt(1500, value), 0);
  EXPECT_TRUE(boxes.shown().empty());  // the caller shows the error
  EXPECT_EQ(table.workFrees, 3);
}

TEST_F(OverRecords, AFailedWriteBackFailsTheRun) {
  addRecords(3);
  table.failWrites = true;
  EXPECT_EQ(runAll("값 = 1;"), 0);
  EXPECT_EQ(errorMessage(), "write refused");
}

TEST_F(OverRecords, IndexFilesTouchedByTheRunAreRebuilt) {
  addRecords(5);
  ASSERT_EQ(runAll("색인 = 번호;"), 1) << errorMessage();
  // One rebuild for five records: it is asked for once per touched index, with 4 standing for 색인
  // and 2 below for 연결.
  EXPECT_EQ(table.rebuilds, std::vector<int>{4});
  table.rebuilds.clear();
  ASSERT_EQ(runAll("연결 = 번호; 색인 = 1;"), 1) << errorMessage();
  EXPECT_EQ(table.rebuilds, (std::vector<int>{2, 4}));
}

TEST_F(OverRecords, AFailedRebuildIsShownAndTheRunStillSucceeds) {
  addRecords(5);
  table.rebuildResult = 0;
  qoplat::testkit::MessageBoxRecorder boxes;
  cRunContext c = context();
  // A refused rebuild does not undo the run: it returns 1, keeps its flags, and the refusal is
  // shown in a message box.
  EXPECT_EQ(runAll("색인 = 번호;", &c), 1);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_NE(boxes.shown()[0].text.find("rebuild refused"), std::string::npos);
  EXPECT_EQ(c.flags, RUN_FIELD_WRITTEN | RUN_INDEXED_WRITTEN);
}

TEST_F(OverRecords, AFailedRunThatStoredRecordsStillRebuildsItsIndexes) {
  addRecords(1500);
  FailingBuiltin failing;
  // 번호 1200 lies in the second block, so the first 1000 records are already stored with new index
  // values and the index must follow.
  EXPECT_EQ(runAll("실수 d; 색인 = 번호; if (번호 == 1200) d = Abs(-1);"), 0);
  EXPECT_EQ(table.rebuilds, std::vector<int>{4});
  EXPECT_EQ(errorMessage(), "record fails");  // the run's message outlives the rebuild
  table.rebuilds.clear();
  EXPECT_EQ(runAll("실수 d; 색인 = 번호; d = Abs(-1);"), 0);
  EXPECT_TRUE(table.rebuilds.empty());  // nothing stored, nothing to rebuild
}

TEST_F(OverRecords, WindowMessagesPassBetweenRecords) {
  addRecords(12);
  // Static, so that the lambda can reach it without a capture; set again below because a static is
  // initialised just once.
  static int pumped = 0;
  pumped = 0;
  qoApp()->setPumpCallback([]() -> int { return ++pumped; });
  EXPECT_EQ(runAll("정수 x; x = 번호;"), 1);
  qoApp()->setPumpCallback(nullptr);
  EXPECT_EQ(pumped, 12);
}

TEST_F(OverRecords, RangesAreCutToTheRecordsThereAre) {
  addRecords(10);
  cRunContext c = context();
  // The end is cut from 100 to the last record, 9, so seven records from 3 on are read.
  ASSERT_EQ(procRunTextRange("값 = 1;", &c, nullptr, 3, 100), 1) << errorMessage();
  EXPECT_EQ(table.reads, (Blocks{{3, 7}}));
  EXPECT_EQ(table.intAt(2, value), 0);
  EXPECT_EQ(table.intAt(9, value), 1);
}

TEST_F(OverRecords, NoRecordsRunsNothing) {
  cRunContext c = context();
  EXPECT_EQ(runAll("값 = 1;", &c), 1) << errorMessage();
  EXPECT_TRUE(table.reads.empty());
  EXPECT_EQ(c.flags, 0u);
}

TEST_F(OverRecords, WithoutATableNothingRuns) {
  cRunContext c;
  EXPECT_EQ(runAll("정수 x; x = 1;", &c), 0);
  EXPECT_EQ(errorMessage(), "Table is not specified.");
  int32_t position = -5;
  // Compile errors are found without a table too, and position moves from -5 to a place in the
  // text.
  EXPECT_EQ(procRunTextAll("x = ;", &c, &position), 0);
  EXPECT_GE(position, 0);
}

}  // namespace
