// The table runner on a real table: record moves, procedures, refused
// types, finding a table's macro, nested macros and their depth bound,
// labels, jumps and conditions over the records, and opening a table file
// to run a macro on it.
#include <gtest/gtest.h>

#include <string>

#include "core/error_state.h"
#include "language/actions/action.h"
#include "language/actions/macro_run.h"
#include "language/actions/stored_automation.h"
#include "language/actions/table_macros.h"
#include "language/variables/variables.h"
#include "services/app_info.h"
#include "storage/dictionary/dictionary.h"
#include "storage/records/table_records.h"
#include "tests/language/action_table_fixture.h"
#include "tests/language/run_fixtures.h"

namespace {

class TableRunner : public ActionTable {
 protected:
  int run(const char* name, const char* param, const char* jump = "") {
    action = cAction(name, param);
    action.setJump(jump);
    return tableRunAction(table.get(), &action, nullptr, nullptr);
  }
  int runMacro(cMacro& macro) { return tableRunMacro(table.get(), &macro, nullptr, nullptr); }
  // A loop over the records from the first: the procedure on each, then
  // the end test (a Jump with its parameter and target, or none), then on
  // to the next record.
  static void recordLoop(cMacro& loop, const char* procedure, const char* endTest = nullptr,
                         const char* endJump = "-1") {
    loop.append(step("recGoTo", "-1"));
    loop.append(step("", "", "LOOP"));
    loop.append(step("Proc", procedure));
    if (endTest) loop.append(step("Jump", endTest, endJump));
    loop.append(step("recGoTo", "-3"));
    loop.append(step("Jump", "0", "LOOP"));
  }
  cAction action;
};

TEST_F(TableRunner, RecordMovesFollowTheirCodeAndStayOnTheTable) {
  struct Case {
    long from;
    const char* param;
    long to;
  } cases[] = {
      {2, "-6;0", 0},   {2, "-6;3", 2},  {2, "-6;99", 4}, {2, "-5", 5},   {2, "-4", 4},     {2, "-3", 3},
      {2, "-3;2", 4},   {4, "-3", 4},    {2, "-2", 1},    {0, "-2;3", 0}, {3, "-1", 0},     {3, "7", 0},
      {1, "-3,2", 3},   {1, "-6;1+2", 2}, {1, "-6;값", 0},
  };
  for (const Case& c : cases) {
    table->setCurRno(c.from);
    ASSERT_EQ(run("recGoTo", c.param), 1) << c.param << " " << errorMessage();
    EXPECT_EQ(table->curRno(), c.to) << c.param;
  }
}

TEST_F(TableRunner, TypesThatNeedAViewAreRefusedByName) {
  struct Case {
    const char* name;
    const char* message;
  } cases[] = {
      {"Close", "닫기 : 사용할 수 없는 기능입니다."},
      {"Print", "인쇄 : 사용할 수 없는 기능입니다."},
      {"UndoRecord", "원래자료로 : 사용할 수 없는 기능입니다."},
      {"GoFormView", "꾸민서류로 : 사용할 수 없는 기능입니다."},
      {"modalClose", "modalClose : 사용할 수 없는 기능입니다."},
      {"dlgConfig", "환경설정 : 사용할 수 없는 기능입니다."},
      {"dlgGetPassword", "dlgGetPassword : 사용할 수 없는 기능입니다."},
      {"ExitProgram", "Program종료 : 사용할 수 없는 기능입니다."},
      {"objShow", "objShow : 사용할 수 없는 기능입니다."},
      {"menuPopUp", "menuPopUp : 사용할 수 없는 기능입니다."},
      {"progressOpen", "progressOpen : 사용할 수 없는 기능입니다."},
      {"Dial", "전화걸기 : 사용할 수 없는 기능입니다."},
  };
  for (const Case& c : cases) {
    qoErrorClear();
    EXPECT_EQ(run(c.name, ""), 0) << c.name;
    EXPECT_EQ(errorMessage(), c.message);
  }
}

TEST_F(TableRunner, FindMovesToTheRecordWithTheVariablesValueOrTakesTheJump) {
  cVarList globals;
  GlobalsHost host;
  host.globals = &globals;
  cVar* wanted = globals.append();
  wanted->setName("찾을");
  wanted->setType(TYPE_INT);
  wanted->alloc();
  int32_t four = 4;
  wanted->setData(&four);

  table->setCurRno(0);
  ASSERT_EQ(run("Find", "찾을;번호", "MISS"), 1) << errorMessage();
  EXPECT_EQ(table->curRno(), 3);
  EXPECT_EQ(textOf(action.resultJump), "");
  // Past the record found, nothing more matches: the jump is taken and the
  // record stays.
  ASSERT_EQ(run("Find", "찾을,번호", "MISS"), 1) << errorMessage();
  EXPECT_EQ(table->curRno(), 3);
  EXPECT_EQ(textOf(action.resultJump), "MISS");
  // From the start it is found again.
  ASSERT_EQ(run("Find", "찾을;번호;1", "MISS"), 1) << errorMessage();
  EXPECT_EQ(table->curRno(), 3);
  EXPECT_EQ(textOf(action.resultJump), "");
  EXPECT_EQ(run("Find", "찾을;없는항목", "MISS"), 0);
  EXPECT_EQ(run("Find", "없는변수;번호", "MISS"), 0);
  EXPECT_EQ(errorMessage().substr(0, 35), "The variable name is not declared. ");
}

TEST_F(TableRunner, LabelsStopMacroAndDialogReturnsSucceedWithoutEffect) {
  for (const char* name : {"", "END", "StopMacro", "dlgReturn"}) {
    table->setCurRno(3);
    EXPECT_EQ(run(name, "5"), 1) << name;
    EXPECT_EQ(table->curRno(), 3);
  }
  EXPECT_EQ(tableRunAction(table.get(), nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(errorMessage(), "No action pointer in runAction().");
}

TEST_F(TableRunner, AProcedureRunsOnTheCurrentRecordOrOnEveryRecord) {
  ASSERT_EQ(dicSetProc(path.c_str(), "두배", "값 = 번호 * 2;"), 1);
  table->setCurRno(2);
  ASSERT_EQ(run("Proc", "두배,1"), 1) << errorMessage();
  EXPECT_EQ(value(2), 6);
  EXPECT_EQ(value(1), 0);
  ASSERT_EQ(run("대입문", "T:두배;0"), 1) << errorMessage();
  for (long i = 0; i < 5; ++i) EXPECT_EQ(value(i), 2 * (i + 1));
  qoErrorClear();
  EXPECT_EQ(run("Proc", "없는것;1"), 0);
  EXPECT_NE(errorMessage(), "");
}

TEST_F(TableRunner, MacrosAreFoundByWhereTheyLive) {
  cMacro m1;
  m1.append(step("recGoTo", "-4"));
  storeMacro("M1", m1);
  cMacro found;
  ASSERT_EQ(tableGetMacro(table.get(), found, "T:M1", nullptr), 1) << errorMessage();
  EXPECT_EQ(textOf(found.name()), "M1");
  EXPECT_EQ(found.count(), 1);
  ASSERT_EQ(tableGetMacro(table.get(), found, "M1", nullptr), 1);
  struct Case {
    const char* name;
    const char* message;
  } cases[] = {
      {"F:M1", "Macro 'F:M1' may be stored outside of the table."},
      {"", "매크로 이름이 지정되지 않았습니다."},
      {nullptr, "매크로 이름이 지정되지 않았습니다."},
  };
  for (const Case& c : cases) {
    qoErrorClear();
    EXPECT_EQ(tableGetMacro(table.get(), found, c.name, nullptr), 0);
    EXPECT_EQ(errorMessage(), c.message);
  }
  qoErrorClear();
  EXPECT_EQ(tableGetMacro(table.get(), found, "M2", nullptr), 0);
  EXPECT_NE(errorMessage(), "");
}

TEST_F(TableRunner, NestedMacrosRunAndAMacroThatCallsItselfIsRefused) {
  cMacro inner;
  inner.append(step("recGoTo", "-4"));
  storeMacro("안쪽", inner);
  cMacro outer;
  outer.append(step("recGoTo", "-1"));
  outer.append(step("Macro", "안쪽"));
  outer.append(step("recGoTo", "-2"));
  ASSERT_EQ(runMacro(outer), 1) << errorMessage();
  EXPECT_EQ(table->curRno(), 3);

  cMacro bomb;
  bomb.append(step("recGoTo", "-3"));
  bomb.append(step("매크로", "폭탄"));
  storeMacro("폭탄", bomb);
  qoErrorClear();
  EXPECT_EQ(runMacro(bomb), 0);
  EXPECT_EQ(errorMessage(), "매크로와 대입문이 너무 깊게 중첩되어 실행할 수 없습니다.");
  EXPECT_EQ(macroRunDepth(), 0);
}

TEST_F(TableRunner, ALoopWithLabelsAndConditionsWorksThroughTheRecords) {
  // For every record: 값 = 번호 * 10 unless 번호 is 3; the loop ends after
  // the last record.
  ASSERT_EQ(dicSetCond(path.c_str(), "셋", "번호 == 3"), 1);
  ASSERT_EQ(dicSetCond(path.c_str(), "마지막", "번호 == 5"), 1);
  ASSERT_EQ(dicSetProc(path.c_str(), "열배", "값 = 번호 * 10;"), 1);
  cMacro loop;
  loop.append(step("recGoTo", "-1"));
  loop.append(step("", "", "LOOP"));
  loop.append(step("Jump", "1;셋", "NEXT"));
  loop.append(step("Proc", "열배;1"));
  loop.append(step("", "", "NEXT"));
  loop.append(step("Jump", "1;마지막", "-1"));
  loop.append(step("recGoTo", "-3"));
  loop.append(step("Jump", "0", "LOOP"));
  loop.append(step("recGoTo", "-1"));  // never reached
  ASSERT_EQ(runMacro(loop), 1) << errorMessage();
  EXPECT_EQ(value(0), 10);
  EXPECT_EQ(value(1), 20);
  EXPECT_EQ(value(2), 0);
  EXPECT_EQ(value(4), 50);
  EXPECT_EQ(table->curRno(), 4);
}

TEST_F(TableRunner, EveryRecordOfAMacroRunStartsItsProcedureAfresh) {
  // A variable the procedure declares counts from 0 on every record.
  ASSERT_EQ(dicSetProc(path.c_str(), "세기", "정수 n; n = n + 1; 값 = n * 100 + 번호;"), 1);
  ASSERT_EQ(dicSetCond(path.c_str(), "마지막", "번호 == 5"), 1);
  cMacro loop;
  recordLoop(loop, "세기;1", "1;마지막");
  ASSERT_EQ(runMacro(loop), 1) << errorMessage();
  for (long i = 0; i < 5; ++i) EXPECT_EQ(value(i), 100 + i + 1) << i;
}

TEST_F(TableRunner, AStepAfterAWriteSeesTheNewValues) {
  // The first jump reads the current record (and the runner may keep it
  // for the next condition); the procedure then changes it, over every
  // record or on the current one only; the second jump must test the new
  // value.
  ASSERT_EQ(dicSetCond(path.c_str(), "비었음", "값 == 0"), 1);
  ASSERT_EQ(dicSetProc(path.c_str(), "채움", "값 = 번호 * 2;"), 1);
  ASSERT_EQ(dicSetProc(path.c_str(), "비움", "값 = 0;"), 1);
  for (const char* procedure : {"채움;0", "채움;1"}) {
    ASSERT_EQ(run("Proc", "비움;0"), 1) << errorMessage();
    cMacro macro;
    macro.append(step("recGoTo", "-6;2"));
    macro.append(step("Jump", "2;비었음", "-1"));
    macro.append(step("Proc", procedure));
    macro.append(step("Jump", "1;비었음", "-1"));
    macro.append(step("recGoTo", "-4"));
    ASSERT_EQ(runMacro(macro), 1) << procedure << " " << errorMessage();
    EXPECT_EQ(table->curRno(), 4) << procedure;
    EXPECT_EQ(value(1), 4) << procedure;
  }
}

TEST_F(TableRunner, AStepAfterAWriteOnTheRecordStartsFromWhatWasWritten) {
  // The second procedure and the condition after it work on the record
  // the first procedure wrote; both writes reach the file.
  ASSERT_EQ(dicSetProc(path.c_str(), "두배", "값 = 번호 * 2;"), 1);
  ASSERT_EQ(dicSetProc(path.c_str(), "하나더", "값 = 값 + 1;"), 1);
  ASSERT_EQ(dicSetCond(path.c_str(), "일곱", "값 == 7"), 1);
  cMacro macro;
  macro.append(step("recGoTo", "-6;3"));
  macro.append(step("Proc", "두배;1"));
  macro.append(step("Proc", "하나더;1"));
  macro.append(step("Jump", "1;일곱", "-1"));
  macro.append(step("recGoTo", "-4"));
  ASSERT_EQ(runMacro(macro), 1) << errorMessage();
  EXPECT_EQ(table->curRno(), 2);
  cTable other;
  ASSERT_EQ(other.open(path.c_str()), 1) << errorMessage();
  EXPECT_EQ(intAt(other, 2, 1), 7);
  EXPECT_EQ(intAt(other, 1, 1), 0);
}

TEST_F(TableRunner, WhatAMacroWroteBeforeItFailedIsStored) {
  ASSERT_EQ(dicSetProc(path.c_str(), "열배", "값 = 번호 * 10;"), 1);
  ASSERT_EQ(dicSetCond(path.c_str(), "셋째", "번호 == 3"), 1);
  cMacro macro;
  recordLoop(macro, "열배;1", "1;셋째", "NOWHERE");
  qoErrorClear();
  EXPECT_EQ(runMacro(macro), 0);
  EXPECT_NE(std::string(qoErrorGetMsg()).find("Macro #4"), std::string::npos);
  // Another reader of the file finds the three records written.
  cTable other;
  ASSERT_EQ(other.open(path.c_str()), 1) << errorMessage();
  for (long i = 0; i < 5; ++i) EXPECT_EQ(intAt(other, i, 1), i < 3 ? (i + 1) * 10 : 0) << i;
}

TEST_F(TableRunner, AFailingStepNamesItsNumber) {
  cMacro macro;
  macro.append(step("recGoTo", "-4"));
  macro.append(step("Jump", "0", "END"));
  qoErrorClear();
  EXPECT_EQ(runMacro(macro), 0);
  cString all = qoErrorGetMsg();
  EXPECT_NE(std::string(all).find("점프할 이름 'END'를 찾을 수 없습니다."), std::string::npos);
  EXPECT_NE(std::string(all).find("Macro #2"), std::string::npos);
}

TEST_F(TableRunner, OpeningATableFileToRunAMacroOnIt) {
  cMacro last;
  last.append(step("recGoTo", "-4"));
  storeMacro("끝으로", last);
  table.reset();
  cTable* opened = dbOpenFileMacro(path.c_str(), "끝으로", nullptr);
  ASSERT_NE(opened, nullptr) << errorMessage();
  EXPECT_EQ(opened->curRno(), 4);
  delete opened;

  qoErrorClear();
  opened = dbOpenFileMacro(path.c_str(), "없는매크로", nullptr);
  ASSERT_NE(opened, nullptr);
  EXPECT_TRUE(qoErrorPending());
  delete opened;

  cMacro failing;
  failing.append(step("Close"));
  storeMacro("실패", failing);
  qoErrorClear();
  EXPECT_EQ(dbOpenFileMacro(path.c_str(), "실패", nullptr), nullptr);
  EXPECT_EQ(errorMessage(), "닫기 : 사용할 수 없는 기능입니다.");
  EXPECT_EQ(dbOpenFileMacro((folder / "none.yb").c_str(), "", nullptr), nullptr);
  cTable* plain = dbOpenFileMacro(path.c_str(), nullptr, nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->entries(), 5);
  delete plain;
}

TEST_F(TableRunner, MacroExAndProcExRunOnAnotherTableFile) {
  std::string other = makeTable("b.yb");
  {
    cTable b;
    ASSERT_EQ(b.open(other.c_str()), 1);
    appendRecords(b, 3, 7);
  }
  ASSERT_EQ(dicSetProc(other.c_str(), "채움", "값 = 번호 + 100;"), 1);
  ASSERT_EQ(run("ProcEx", "b.yb;채움"), 1) << errorMessage();
  cMacro m;
  m.append(step("Proc", "채움;0"));
  ASSERT_EQ(dicSetMacro(other.c_str(), "M", &m), 1);
  ASSERT_EQ(run("MacroEx", "b.yb;M"), 1) << errorMessage();
  cTable b;
  ASSERT_EQ(b.open(other.c_str()), 1);
  EXPECT_EQ(intAt(b, 2, 1), 109);
  qoErrorClear();
  EXPECT_EQ(run("ProcEx", "없는.yb;채움"), 0);
  EXPECT_EQ(run("MacroEx", "없는.yb;M"), 0);
}

// A runner that counts its steps and asks to cancel at the thousandth, as a
// person would who sees a macro loop without end.
class CancellingRunner : public cMacroStepRunner {
 public:
  int steps = 0;
  int runStep(cAction& step, int) override {
    if (++steps == 1000) qoApp()->setUserCancel();
    step.resultJump = step.jump();
    return 1;
  }
  long evaluateLong(const char*) override { return 0; }
};

// The messages a run lets through: the user presses cancel at the
// given one.
int pumpsToCancel = 0;
int pumpAndCancel() {
  if (--pumpsToCancel == 0) qoApp()->setUserCancel();
  return 0;
}

TEST_F(TableRunner, ACancelledMacroKeepsTheRecordsItWrote) {
  // A loop without end over the records, writing each, stopped by the
  // user before the ninth step: after the second record's write.
  ASSERT_EQ(dicSetProc(path.c_str(), "열배", "값 = 번호 * 10;"), 1);
  cMacro loop;
  recordLoop(loop, "열배;1");
  pumpsToCancel = 9;
  qoApp()->setPumpCallback(&pumpAndCancel);
  qoErrorClear();
  int result = runMacro(loop);
  qoApp()->setPumpCallback(nullptr);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(errorMessage(), "실행이 취소되었습니다 !!");
  // Another reader of the file finds the two records written.
  cTable other;
  ASSERT_EQ(other.open(path.c_str()), 1) << errorMessage();
  for (long i = 0; i < 5; ++i) EXPECT_EQ(intAt(other, i, 1), i < 2 ? (i + 1) * 10 : 0) << i;
}

TEST_F(TableRunner, ARunawayLoopIsCancelledByTheUser) {
  cMacro loop;
  loop.append(step("", "", "L"));
  loop.append(step("Jump", "0", "L"));
  CancellingRunner runner;
  qoErrorClear();
  EXPECT_EQ(runMacroSteps(loop, runner), 0);
  EXPECT_EQ(runner.steps, 1000);
  EXPECT_EQ(errorMessage(), "실행이 취소되었습니다 !!");
  EXPECT_FALSE(qoApp()->userCancel());
}

}  // namespace

namespace {

TEST_F(TableRunner, DeletingTouchesTheCurrentRecordOrEveryRecordAndPackingRemovesThem) {
  table->setCurRno(1);
  ASSERT_EQ(run("DelRec", "1"), 1) << errorMessage();
  for (long i = 0; i < 5; ++i) EXPECT_EQ(table->records().recIsDeleted(i) != 0, i == 1) << i;
  ASSERT_EQ(run("자료 복구", "1"), 1) << errorMessage();
  EXPECT_EQ(table->records().recIsDeleted(1), 0);
  ASSERT_EQ(run("DelRec", "0"), 1) << errorMessage();
  for (long i = 0; i < 5; ++i) EXPECT_NE(table->records().recIsDeleted(i), 0) << i;
  table->setCurRno(3);
  ASSERT_EQ(run("UndelRec", "1"), 1) << errorMessage();
  ASSERT_EQ(run("recPack", ""), 1) << errorMessage();
  EXPECT_EQ(action.resultFlags, ACTRESULT_RECORDS);
  ASSERT_EQ(table->entries(), 1);
  EXPECT_EQ(number(0), 4);
  ASSERT_EQ(run("EmptyTable", ""), 1) << errorMessage();
  EXPECT_EQ(table->entries(), 0);
  // Nothing to delete in an empty table.
  EXPECT_EQ(run("DelRec", "0"), 1) << errorMessage();
}

}  // namespace
