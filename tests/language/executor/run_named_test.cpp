// Named procedures and conditions: where they are found (the table's
// dictionary, a view, stored compiled code), running them over all
// records or one record, and the search for the first record that meets a
// condition.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error_state.h"
#include "language/code/instruction_set.h"
#include "language/compiler/compiler.h"
#include "language/executor/executor.h"
#include "language/executor/run_procedures.h"
#include "services/app_info.h"
#include "storage/dictionary/dictionary.h"
#include "tests/language/script_fixtures.h"

namespace {

// Stores named procedures and conditions in the dictionary of the table's file or behind a view,
// then looks them up by name and runs them over all records, on one buffer or as a search. A name
// leads to a source text or to stored compiled code, and the reads, writes and values of table
// show what the run did. The prefixes T: and F: steer the lookup, and F: needs a view. The
// precompiled switch belongs to the application object, so TearDown puts it back to 0 before
// another test can see it.
class Named : public ScriptRun {
 protected:
  void TearDown() override {
    qoApp()->setPrecompiled(0);
    ScriptRun::TearDown();
  }
  const char* path() const { return table.file.c_str(); }
};

TEST_F(Named, AProcedureFromTheDictionaryRunsOverAllRecords) {
  addRecords(4);
  ASSERT_EQ(dicSetProc(path(), "두배", "값 = 번호 * 2;"), 1);
  cRunContext c = context();
  // The dictionary holds the bare name 두배; the T: prefix says where to look and is not part of the
  // stored name.
  ASSERT_EQ(procRunAll("T:두배", &c), 1) << errorMessage();
  EXPECT_EQ(table.intAt(3, value), 8);
  EXPECT_EQ(c.flags, RUN_FIELD_WRITTEN);
}

TEST_F(Named, LookupFailuresSayWhatIsMissing) {
  cRunContext c = context();
  struct Case {
    const char* name;
    cRunTable* table;
    const char* message;
  } cases[] = {
      {"", &table, "대입문 이름이 지정되지 않았습니다."},
      {nullptr, &table, "대입문 이름이 지정되지 않았습니다."},
      {"두배", nullptr, "Table is not specified."},
      {"F:두배", &table, "Procedure 'F:두배' may be stored outside of the table."},
  };
  // The error state is cleared before each call, so the message compared is the one this case
  // raised. An empty and a null name fail even with a table present, and F: fails because the
  // context has no view.
  for (const Case& k : cases) {
    c.table = k.table;
    qoErrorClear();
    EXPECT_EQ(procRunAll(k.name, &c), 0);
    EXPECT_EQ(errorMessage(), k.message);
  }
  cString text;
  EXPECT_EQ(condGetSource(text, "", nullptr, &table), 0);
  EXPECT_EQ(errorMessage(), "조건문 이름이 지정되지 않았습니다.");
  EXPECT_EQ(condGetSource(text, "F:큰것", nullptr, &table), 0);
  EXPECT_EQ(errorMessage(), "Conditional 'F:큰것' may be stored outside of the table.");
}

TEST_F(Named, AnEmptyProcedureSucceedsWithoutRunning) {
  addRecords(3);
  ASSERT_EQ(dicxNewData(path(), "빈것", DIC_PROC, "", 1), 1);  // a text of no bytes
  cRunContext c = context();
  EXPECT_EQ(procRunAll("빈것", &c), 1) << errorMessage();
  EXPECT_TRUE(table.reads.empty());
}

TEST_F(Named, PrecompiledCodeIsUsedOnlyInTheCurrentVersion) {
  addRecords(3);
  ASSERT_EQ(dicSetProc(path(), "채우기", "값 = 번호 * 2;"), 1);
  // Source and compiled code differ on purpose: for record 0 the source gives 1 * 2 = 2 and the
  // compiled code 99, so the stored value tells which of them ran.
  ASSERT_EQ(dicSetCompiled(path(), kCompiledProcKind, "채우기", compile("값 = 99;", 0, 0)), 1);
  cRunContext c = context();
  ASSERT_EQ(procRunAll("채우기", &c), 1);
  EXPECT_EQ(table.intAt(0, value), 2);  // not precompiled: the source runs

  qoApp()->setPrecompiled(1);
  ASSERT_EQ(procRunAll("채우기", &c), 1);
  EXPECT_EQ(table.intAt(0, value), 99);

  cBuffer stale = compile("값 = 99;", 0, 0);
  static_cast<char*>(stale)[0] = 1;  // version 1037
  ASSERT_EQ(dicSetCompiled(path(), kCompiledProcKind, "채우기", stale), 1);
  cBuffer found;
  // Code of another version counts as absent: the lookup returns 0 and leaves the buffer empty.
  EXPECT_EQ(procGetCompiled(found, "채우기", kCompiledProcKind, nullptr, &table), 0);
  EXPECT_EQ(found.size(), 0);
  ASSERT_EQ(procRunAll("채우기", &c), 1) << errorMessage();
  EXPECT_EQ(table.intAt(2, value), 6);  // compiled from its source instead
}

TEST_F(Named, ProceduresAndConditionsOnOneRecord) {
  addRecords(3);
  ASSERT_EQ(dicSetProc(path(), "셋", "값 = 3;"), 1);
  ASSERT_EQ(dicSetCond(path(), "둘째", "번호 == 2"), 1);
  ASSERT_EQ(dicSetCond(path(), "빈조건", " /* 없음 */ "), 1);
  cRunContext c = context();
  // Logical numbers start at 0 and 번호 at 1, so record 1 holds 번호 2 and meets 둘째.
  std::vector<char> buffer = record(1);
  ASSERT_EQ(procRunNamedOnRecord("셋", &c, 1, buffer.data()), 1) << errorMessage();
  EXPECT_TRUE(buffer[0] & 32);
  int result = 0;
  ASSERT_EQ(condRunNamedOnRecord("둘째", &c, 1, buffer.data(), &result), 1) << errorMessage();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(condRunNamedOnRecord("빈조건", &c, 1, buffer.data(), &result), 0);
  EXPECT_EQ(errorMessage(), "Conditional '빈조건' has no expression.");
}

TEST_F(Named, FindingTheFirstRecordThatMeetsACondition) {
  addRecords(2500);
  ASSERT_EQ(dicSetCond(path(), "큰것", "번호 > 1500"), 1);
  cRunContext c = context();
  long found = 0;
  int32_t position = 7;
  // 번호 > 1500 is first met by 번호 1501, which is logical record 1500. The return value tells that
  // the search ran; found carries the answer, and position becomes -1 when the text compiles.
  ASSERT_EQ(condFindFirst("큰것", &c, 0, &found, &position), 1) << errorMessage();
  EXPECT_EQ(found, 1500);
  EXPECT_EQ(position, -1);
  EXPECT_TRUE(table.writes.empty());
  // The start record is itself a candidate: record 2000 has 번호 2001 and is returned.
  ASSERT_EQ(condFindFirst("큰것", &c, 2000, &found, nullptr), 1);
  EXPECT_EQ(found, 2000);
  table.reads.clear();
  // Starting at the record count, 2500, is a success with nothing found, and no block is read.
  ASSERT_EQ(condFindFirst("큰것", &c, 2500, &found, nullptr), 1);
  EXPECT_EQ(found, -1);
  EXPECT_TRUE(table.reads.empty());
  ASSERT_EQ(dicSetCond(path(), "없음", "번호 > 9000"), 1);
  ASSERT_EQ(condFindFirst("없음", &c, 0, &found, nullptr), 1);
  EXPECT_EQ(found, -1);
}

TEST_F(Named, AFailedSearchNamesTheTableAndTheTask) {
  addRecords(5);
  ASSERT_EQ(dicSetCond(path(), "빈것", "   "), 1);
  ASSERT_EQ(dicSetCond(path(), "틀림", "번호 >"), 1);
  cRunContext c = context();
  long found = 0;
  EXPECT_EQ(condFindFirst("빈것", &c, 0, &found, nullptr), 0);
  EXPECT_EQ(found, -1);
  // The message proper is the first line; the task and the table are named in the lines after it.
  std::string all = qoErrorGetMsg().data();
  EXPECT_EQ(all.substr(0, all.find('\n')), "Conditional '빈것' has no expression.");
  EXPECT_NE(all.find("조건찾기"), std::string::npos);
  EXPECT_NE(all.find("T.YB"), std::string::npos);

  int32_t position = -1;
  EXPECT_EQ(condFindFirst("틀림", &c, 0, &found, &position), 0);
  EXPECT_EQ(errorMessage().rfind("Compile Error: ", 0), 0u);
  EXPECT_GT(position, 0);

  c.table = nullptr;
  EXPECT_EQ(condFindFirst("빈것", &c, 0, &found, nullptr), 0);
}

TEST_F(Named, ViewsAnswerForTheirOwnDefinitions) {
  FakeView view;
  cRunView* handle = &view;
  cString text;
  // Without a prefix and without a table the view gets where 0; the T: name below arrives with its
  // prefix cut off and where 1.
  ASSERT_EQ(procGetSource(text, "이름", handle, nullptr), 1);
  EXPECT_EQ(view.lastWhere, 0);  // a form without base table keeps bare names itself
  EXPECT_EQ(view.lastKind, 1);
  ASSERT_EQ(condGetSource(text, "T:조건", handle, nullptr), 1);
  EXPECT_EQ(view.lastWhere, 1);
  EXPECT_EQ(view.lastKind, 2);
  EXPECT_EQ(view.lastName, "조건");
  EXPECT_EQ(std::string(text.data()), "번호 == 3");

  addRecords(4);
  cRunContext c = context();
  c.view = handle;
  long found = -5;
  // With a view in the context the bare name is answered by the view, whose text 번호 == 3 is met by
  // logical record 2.
  ASSERT_EQ(condFindFirst("조건", &c, 0, &found, nullptr), 1) << errorMessage();
  EXPECT_EQ(found, 2);
  ASSERT_EQ(procRunAll("F:채움", &c), 1) << errorMessage();
  EXPECT_EQ(table.intAt(3, value), 42);
}

TEST_F(Named, SelectAndPasteByConditionAreNotBuilt) {
  ASSERT_EQ(dicSetCond(path(), "큰것", "번호 > 2"), 1);
  long count = 0, count2 = 0;
  EXPECT_EQ(condSelect("큰것", nullptr, &table, nullptr, &count, &count2, 0), 0);
  EXPECT_EQ(errorMessage(), "Selecting by condition is not available.");
  EXPECT_EQ(condPaste("큰것", nullptr, &table, "/x/S.YB", nullptr, 1, nullptr), 0);
  EXPECT_EQ(errorMessage(), "Pasting by condition is not available.");
  // The named condition is looked up first.
  EXPECT_EQ(condSelect("", nullptr, &table, nullptr, &count, &count2, 0), 0);
  EXPECT_EQ(errorMessage(), "조건문 이름이 지정되지 않았습니다.");
}

}  // namespace
