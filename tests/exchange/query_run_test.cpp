// Running a query document: what each step hands on, how steps find the
// tables they name, the messages and task lines of runs that stop, a cancel
// between steps, and the files a run leaves behind (only its result).
#include "exchange/query_run.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/messages.h"
#include "full_disk_sweep.h"
#include "join_tables.h"
#include "platform/testkit/message_boxes.h"
#include "query_files.h"
#include "services/app_info.h"
#include "storage/records/table_records.h"
#include "table_texts.h"

namespace exchange_test {
namespace {

// P: N int, NAME text 8, AGE int; five people in physical order.
class QueryRun : public JoinTables {
 protected:
  // P.YB has its numbers out of order, two equal ages and one empty age, so that sorting, ties and
  // empty values all show in five records.
  void SetUp() override {
    JoinTables::SetUp();
    make("P.YB", {{"N", TYPE_INT}, {"NAME", TYPE_STR, 8}, {"AGE", TYPE_INT}},
         {{int64_t{3}, std::string("kim"), int64_t{40}},
          {int64_t{1}, std::string("lee"), int64_t{30}},
          {int64_t{5}, std::string("park"), int64_t{30}},
          {int64_t{2}, std::string("choi"), int64_t{50}},
          {int64_t{4}, std::string("jung"), Empty{}}});
    tables.clear();
    before = filesHere();
  }
  // The callback and the cancel flag belong to the application object; left set, they would reach
  // into the tests that follow.
  void TearDown() override {
    qoApp()->setPumpCallback(nullptr);
    qoApp()->clearUserCancel();
    JoinTables::TearDown();
  }

  // Saves and runs the steps; the result (null on failure) and its path.
  std::unique_ptr<cTable> run(const std::vector<StepText>& steps) {
    std::string doc = path("Q.YQ");
    EXPECT_EQ(saveSteps(steps, doc), 1) << message();
    // Listed again after the document is saved, so Q.YQ counts as present before the run and what
    // the run itself adds stands out.
    before = filesHere();
    qoErrorClear();
    // Emptied first, since the tests of stopped runs check that it is still empty afterwards.
    resultPath[0] = 0;
    // The run hands over an open table, which the unique_ptr then owns, and writes the path of its
    // file into resultPath for dropResult.
    return std::unique_ptr<cTable>(queryResultTable(cQueryFile(doc.c_str()), resultPath, doc.c_str()));
  }
  // The result closed and deleted; nothing else of the run may be left.
  void dropResult(std::unique_ptr<cTable>& result) {
    // The table is closed before its file is deleted. The path is that of the last run, so a
    // result has to be dropped before the next run overwrites it.
    result.reset();
    queryDeleteResult(resultPath);
    EXPECT_EQ(filesHere(), before);
  }

  // Names go into a set because a directory is listed in no fixed order, and two listings must
  // compare equal.
  std::set<std::string> filesHere() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
  }
  // A field of every record, in the table's order ("-" when empty).
  static std::vector<std::string> column(cTable* t, const char* name) { return TextsOfValues{}.column(t, name); }
  using Texts = std::vector<std::string>;

  char resultPath[QO_MAX_PATH] = {};
  std::set<std::string> before;
};

TEST_F(QueryRun, OneFileStepGivesATemporaryCopyThatCanBeChangedAlone) {
  std::vector<unsigned char> source = bytes("P.YB");
  std::unique_ptr<cTable> result = run({{QRY_FILE, "", 0, {"P.YB"}}});
  ASSERT_TRUE(result) << message();
  EXPECT_NE(std::string(resultPath).find(".TMP"), std::string::npos) << resultPath;
  EXPECT_EQ(column(result.get(), "N"), (Texts{"3", "1", "5", "2", "4"}));
  std::vector<char> r(static_cast<size_t>(result->recSize()));
  ASSERT_EQ(result->records().recRead(r.data(), 0), 1);
  // Field 1 is NAME. The record is changed in the buffer and written back into the result, so the
  // source's bytes, taken at the start, must still match at the end.
  put(result.get(), r.data(), 1, std::string("changed"));
  ASSERT_EQ(result->records().recUpdate(r.data(), 0, nullptr), 1) << message();
  EXPECT_EQ(column(result.get(), "NAME")[0], "changed");
  EXPECT_EQ(bytes("P.YB"), source);
  dropResult(result);
}

TEST_F(QueryRun, EachStepWorksOnWhatTheOneBeforeHandedOn) {
  struct Case {
    const char* what;
    std::vector<StepText> steps;
    const char* field;
    Texts want;
  };
  // With AGE^,NAME the ages fall 50, 40, 30, 30, empty: lee stands before park by name, and jung
  // comes last because an empty age counts as the lowest. The label x is on the file step and on
  // the summary; of the two, the summary has a field AGE_SUM, so reading 50 for person 2 shows
  // which one was joined.
  const Case cases[] = {
      {"a condition no record meets gives an empty result",
       {{QRY_FILE, "", 0, {"P.YB"}}, {QRY_SELECT, "", 0, {"N > 100"}}},
       "N",
       {}},
      {"a second selection narrows the first",
       {{QRY_FILE, "", 0, {"P.YB"}}, {QRY_SELECT, "", 0, {"N > 1"}}, {QRY_SELECT, "", 0, {"N < 5"}}},
       "N",
       {"3", "2", "4"}},
      {"descending by one field, then ascending by another",
       {{QRY_FILE, "", 0, {"P.YB"}}, {QRY_SORT, "", 0, {"AGE^,NAME"}}},
       "NAME",
       {"choi", "kim", "lee", "park", "jung"}},
      {"statements change the copy",
       {{QRY_FILE, "", 0, {"P.YB"}}, {QRY_PROC, "", 0, {"AGE = N * 10;"}}},
       "AGE",
       {"30", "10", "50", "20", "40"}},
      // The copy into the new table clears what it does not fill.
      {"a field the table lacks is added cleared under its new name",
       {{QRY_FILE, "", 0, {"P.YB"}}, {QRY_FIELD, "", 0, {"NAME;WHO;16;8;0;NOPE;EXTRA;2;6;0"}}},
       "EXTRA",
       {"0", "0", "0", "0", "0"}},
      {"a join's label that two steps carry names the nearer one, the summary",
       {{QRY_FILE, "x", 0, {"P.YB"}},
        {QRY_SUMMARY, "x", 0, {"N", "AGE"}},
        {QRY_FILE, "", 0, {"P.YB"}},
        {QRY_SELECT, "y", 0, {"N == 2"}},
        {QRY_JOIN, "", 0, {"x,N", "y,N"}}},
       "AGE_SUM",
       {"50"}},
      {"a further union label that names no step is passed over",
       {{QRY_FILE, "", 0, {"P.YB"}},
        {QRY_SELECT, "a", 0, {"N == 1"}},
        {QRY_FILE, "", 0, {"P.YB"}},
        {QRY_SELECT, "b", 0, {"N == 5"}},
        {QRY_UNION_RESULT, "", 0, {"a,nobody,b"}}},
       "N",
       {"1", "5"}},
  };
  std::vector<unsigned char> source = bytes("P.YB");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<cTable> result = run(c.steps);
    ASSERT_TRUE(result) << message();
    EXPECT_EQ(column(result.get(), c.field), c.want);
    dropResult(result);
    // Statements write into a table, so this shows that AGE = N * 10 landed in the run's copy and
    // not in the source.
    EXPECT_EQ(bytes("P.YB"), source);
  }
}

TEST_F(QueryRun, DeletedRecordsTakeNoPartInJoinsAndSummaries) {
  // Contacts of persons 1 and 3, and of 2, whose only one is deleted; one
  // of person 1's three is deleted too, and so is person 3 (kim).
  cTable* contacts = make("C.YB", {{"N", TYPE_INT}, {"WHAT", TYPE_STR, 8}},
                          {{int64_t{1}, std::string("call")},
                           {int64_t{1}, std::string("visit")},
                           {int64_t{2}, std::string("letter")},
                           {int64_t{3}, std::string("call")},
                           {int64_t{1}, std::string("mail")}});
  // The sizes are taken here because the table pointers are not used again after tables.clear(),
  // while markDeleted needs the size of a record.
  int contactBytes = contacts->recSize();
  cTable* people = open("P.YB");
  int personBytes = people->recSize();
  tables.clear();
  // Numbers count from 0: 1 is person 1's visit, 2 is person 2's letter, and 0 of P.YB is kim.
  // Left are two contacts of person 1 and one of person 3, who is gone.
  markDeleted("C.YB", 1, contactBytes);
  markDeleted("C.YB", 2, contactBytes);
  markDeleted("P.YB", 0, personBytes);
  struct Case {
    const char* what;
    std::vector<StepText> steps;
    Texts people, counts;
  };
  // Person 1 is joined twice, which gives a count of 2. With lone people kept, persons 2, 4 and 5
  // make one record each without a contact, so their count is 1 and not 0. The last case does not
  // look at P.YB, so person 3 still has a count there.
  const Case cases[] = {
      {"people joined with their contacts and counted",
       {{QRY_FILE, "p", 0, {"P.YB"}},
        {QRY_FILE, "c", 0, {"C.YB"}},
        {QRY_JOIN, "", 0, {"p,N", "c,N"}},
        {QRY_SUMMARY, "", 1, {"N"}}},
       {"1"},
       {"2"}},
      {"people with or without contacts",
       {{QRY_FILE, "p", 0, {"P.YB"}},
        {QRY_FILE, "c", 0, {"C.YB"}},
        {QRY_JOIN, "", JOIN_WITH_LONE_A, {"p,N", "c,N"}},
        {QRY_SUMMARY, "", 1, {"N"}}},
       {"1", "2", "4", "5"},
       {"2", "1", "1", "1"}},
      {"contacts counted by person",
       {{QRY_FILE, "", 0, {"C.YB"}}, {QRY_SUMMARY, "", 1, {"N"}}},
       {"1", "3"},
       {"2", "1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<cTable> result = run(c.steps);
    ASSERT_TRUE(result) << message();
    EXPECT_EQ(column(result.get(), "N"), c.people);
    EXPECT_EQ(column(result.get(), "자료수"), c.counts);
    dropResult(result);
  }
}

TEST_F(QueryRun, ASortNameThatIsNoFieldIsShownOnceUnderTheNearestCommentAndPassedOver) {
  qoplat::testkit::MessageBoxRecorder boxes;
  // NOPE is dropped and the sort goes on with AGE, then N downwards: 4 with its empty age comes
  // first, then 5 and 1 at age 30, then 3 and 2.
  std::unique_ptr<cTable> result =
      run({{QRY_FILE, "people", 0, {"P.YB"}}, {QRY_COMMENT, "", 0, {}}, {QRY_SORT, "sorting", 0, {"NOPE,AGE,N^"}}});
  ASSERT_TRUE(result) << message();
  EXPECT_EQ(column(result.get(), "N"), (Texts{"4", "5", "1", "3", "2"}));
  ASSERT_EQ(boxes.shown().size(), 1u);
  const std::string& text = boxes.shown()[0].text;
  EXPECT_EQ(text.rfind("항목명이 잘못 쓰였습니다.", 0), 0u) << text;
  EXPECT_NE(text.find("NOPE"), std::string::npos) << text;
  // The box names the nearest step before the sort that has a label: the comment step between has
  // an empty one and is skipped, and the sort's own label is not used.
  EXPECT_NE(text.find("people"), std::string::npos) << text;
  EXPECT_EQ(text.find("sorting"), std::string::npos) << text;
  // The text has been shown already, so it must not wait in the error state to be shown a second
  // time.
  EXPECT_FALSE(qoErrorPending());
  dropResult(result);
}

TEST_F(QueryRun, ARunThatStopsNamesTheStepAndLeavesNoFiles) {
  struct Case {
    const char* what;
    std::vector<StepText> steps;
    std::string want;  // the whole message with its trail
  };
  // Builds the trail that a stopped run adds to its message. Steps count from 1 with comment steps
  // included, which puts the selection after one comment at #2.
  auto task = [](int number, const char* name) {
    return std::string("\n하던 일 : Query #") + std::to_string(number) + ": " + name;
  };
  std::string missing = path("GONE.YB");
  // A document without steps has no trail, as there is no step to name; one of three comments
  // stops past its last step and so names #4. A field list counts in groups of five, so N;M;2;6
  // holds no whole one. In the join of p and q, the selection has taken over the table of step q,
  // and nothing is left under that label.
  const Case cases[] = {
      {"a document without steps", {}, kMsgQueryEmpty},
      {"comments only", {{QRY_COMMENT, "", 0, {}}, {QRY_COMMENT, "", 0, {}}, {QRY_COMMENT, "", 0, {}}},
       kMsgQueryNoResult + task(4, "(설명)")},
      {"a selection with nothing before it", {{QRY_COMMENT, "", 0, {}}, {QRY_SELECT, "", 0, {"N > 1"}}},
       kMsgQuerySelectNoTable + task(2, "모으기")},
      {"statements with nothing before them", {{QRY_PROC, "", 0, {"N = 1;"}}}, kMsgQueryProcNoTable + task(1, "대입문")},
      {"fields with nothing before them", {{QRY_FIELD, "", 0, {"N;M;2;6;0"}}}, kMsgQueryFieldNoTable + task(1, "항목지정")},
      {"a sort with nothing before it", {{QRY_SORT, "", 0, {"N"}}}, kMsgQuerySortNoTable + task(1, "재배열")},
      {"a summary with nothing before it", {{QRY_SUMMARY, "", 0, {"N"}}}, kMsgQuerySummaryNoTable + task(1, "통계")},
      {"fields without a list", {{QRY_FILE, "", 0, {"P.YB"}}, {QRY_FIELD, "", 0, {}}},
       kMsgQueryNoFieldSpecified + task(2, "항목지정")},
      {"fields without one whole group", {{QRY_FILE, "", 0, {"P.YB"}}, {QRY_FIELD, "", 0, {"N;M;2;6"}}},
       kMsgQueryNoFieldSpecified + task(2, "항목지정")},
      {"a sort without names", {{QRY_FILE, "", 0, {"P.YB"}}, {QRY_SORT, "", 0, {}}},
       kMsgQueryNoSortFields + task(2, "재배열")},
      {"a join of a label no step carries",
       {{QRY_FILE, "p", 0, {"P.YB"}}, {QRY_JOIN, "", 0, {"p,N", "q,N"}}},
       kMsgQueryJoinNoTable + task(2, "합침")},
      {"a join of a step whose table a later selection took",
       {{QRY_FILE, "p", 0, {"P.YB"}},
        {QRY_FILE, "q", 0, {"P.YB"}},
        {QRY_SELECT, "", 0, {"N > 1"}},
        {QRY_JOIN, "", 0, {"p,N", "q,N"}}},
       kMsgQueryJoinNoTable + task(4, "합침")},
      {"a union of results whose first label no step carries",
       {{QRY_FILE, "p", 0, {"P.YB"}}, {QRY_UNION_RESULT, "", 0, {"q,p"}}},
       kMsgQueryUnionNoTable + task(2, "결합(결과서류)")},
      {"a union with files whose first label no step carries",
       {{QRY_FILE, "p", 0, {"P.YB"}}, {QRY_UNION_FILE, "", 0, {"q,P.YB"}}},
       kMsgQueryUnionNoTable + task(2, "결합(서류선택)")},
  };
  std::vector<unsigned char> source = bytes("P.YB");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<cTable> result = run(c.steps);
    EXPECT_FALSE(result);
    EXPECT_EQ(message(), c.want);
    // run() emptied the path, and a run that stops must not leave one there for a caller to open
    // or delete.
    EXPECT_EQ(resultPath[0], 0);
    EXPECT_EQ(filesHere(), before);
    EXPECT_EQ(bytes("P.YB"), source);
  }
}

TEST_F(QueryRun, AStepThatFailsInsideStopsWithItsOwnMessageAndLeavesNoHalfTable) {
  // The union's further table cannot be read after its copy of the first
  // step's records was made.
  std::unique_ptr<cTable> result =
      run({{QRY_FILE, "p", 0, {"P.YB"}}, {QRY_SUMMARY, "s", 1, {"AGE", "N"}}, {QRY_UNION_FILE, "", 0, {"s,GONE.YB"}}});
  EXPECT_FALSE(result);
  std::string m = message();
  EXPECT_NE(m.find("\n하던 일 : Query #3: 결합(서류선택)"), std::string::npos) << m;
  // Before the failure there were the copy of P.YB and the summary besides the union's own table;
  // none of them may stay.
  EXPECT_EQ(filesHere(), before);
}

TEST_F(QueryRun, HostileStepsFailOrSucceedWithoutHarmAndLeaveOnlyTheResult) {
  std::string sortNames;
  for (int i = 0; i < 30; ++i) sortNames += (i % 2 ? "N," : "AGE^,");
  std::string joinKeys = "p";
  for (int i = 0; i < 30; ++i) joinKeys += ",N";
  std::string manyGroups = "N,NAME,AGE,N,NAME,AGE,,,";
  std::string longLabel(5000, 'x');
  std::string longLabelKeys = longLabel + ",N";
  // StepText keeps bare pointers, so the strings built above must live until the last case has
  // run. They bring 30 sort names, 30 join keys and a label of 5000 characters.
  const std::vector<StepText> cases[] = {
      {{QRY_FILE, "", 0, {"P.YB"}}, {QRY_FIELD, "", 0, {"N;A;999;65535;65535"}}},
      {{QRY_FILE, "", 0, {"P.YB"}}, {QRY_FIELD, "", 0, {"NOPE;A;16;0;0;NOPE;B;16;0;0"}}},
      {{QRY_FILE, "", 0, {"P.YB"}}, {QRY_FIELD, "", 0, {"N;A;2;6;0;N;A;2;6;0"}}},
      {{QRY_FILE, "", 0, {"P.YB"}}, {QRY_FIELD, "", 0, {"N;;2;6;0"}}},
      {{QRY_FILE, "", 0, {"P.YB"}}, {QRY_FIELD, "", 0, {"N;-1;-5;-7;-9"}}},
      {{QRY_FILE, "", 0, {"P.YB"}}, {QRY_SORT, "", 0, {sortNames.c_str()}}},
      {{QRY_FILE, "", 0, {"P.YB"}}, {QRY_SORT, "", 0, {"^,,^^,"}}},
      {{QRY_FILE, "p", 0, {"P.YB"}}, {QRY_JOIN, "", 7, {joinKeys.c_str(), joinKeys.c_str()}}},
      {{QRY_FILE, "p", 0, {"P.YB"}}, {QRY_JOIN, "", -1, {"p", "p"}}},
      {{QRY_FILE, longLabel.c_str(), 0, {"P.YB"}}, {QRY_JOIN, "", 0, {longLabelKeys.c_str(), longLabelKeys.c_str()}}},
      {{QRY_FILE, "p", 0, {"P.YB"}}, {QRY_UNION_RESULT, "", 0, {"p,p,p,p"}}},
      {{QRY_FILE, "p", 0, {"P.YB"}}, {QRY_UNION_FILE, "", 0, {"p,Q.YQ,.,P.YB"}}},
      {{QRY_FILE, "", 0, {"Q.YQ"}}},
      {{QRY_FILE, "", 0, {"."}}},
      {{QRY_FILE, "", 0, {""}}},
      {{QRY_FILE, "", 0, {"P.YB"}}, {QRY_SUMMARY, "", 1, {manyGroups.c_str(), "N,N,N", "AGE", "N", "AGE", "N"}}},
      {{QRY_FILE, "", 0, {"P.YB"}}, {QRY_SUMMARY, "", 0, {"", "", "", "", "", ""}}},
      {{QRY_FILE, "", 0, {"P.YB"}}, {QRY_SELECT, "", 0, {"N >"}}},
      {{QRY_FILE, "", 0, {"P.YB"}}, {QRY_PROC, "", 0, {"N = ;"}}},
      {{QRY_FILE, "", 0, {"P.YB"}}, {QRY_SELECT, "", 0, {"NOPE == 1"}}},
  };
  qoplat::testkit::MessageBoxRecorder boxes;  // sort names that are no fields
  std::vector<unsigned char> source = bytes("P.YB");
  int n = 0;
  for (const std::vector<StepText>& steps : cases) {
    SCOPED_TRACE(testing::Message() << "case " << n++);
    std::unique_ptr<cTable> result = run(steps);
    // Either outcome is accepted. What is fixed is that a result can be counted and dropped, that
    // a failure leaves an error for the caller, and that both leave P.YB and the folder as they
    // were.
    if (result) {
      EXPECT_GE(result->entries(), 0);
      dropResult(result);
    } else {
      EXPECT_TRUE(qoErrorPending());
      EXPECT_EQ(filesHere(), before);
    }
    EXPECT_EQ(bytes("P.YB"), source);
  }
}

TEST_F(QueryRun, AFullDiskAtAnyWriteLeavesNothingButAWholeResult) {
  // The steps build on each other: AGE becomes N * 10, the field list renames N to K and AGE to A,
  // the summary groups by A and adds up K, and the join on A puts each person beside their own
  // group. The union of j with itself then doubles the five records to ten.
  const std::vector<StepText> steps = {{QRY_FILE, "p", 0, {"P.YB"}},
                                       {QRY_PROC, "", 0, {"AGE = N * 10;"}},
                                       {QRY_FIELD, "q", 0, {"N;K;2;6;0;AGE;A;2;6;0"}},
                                       {QRY_SUMMARY, "s", 1, {"A", "K"}},
                                       {QRY_JOIN, "j", 1, {"q,A", "s,A"}},
                                       {QRY_UNION_RESULT, "", 0, {"j,j"}},
                                       {QRY_SORT, "", 0, {"K^"}}};
  // The file layer shows a failed write at once; other failures wait in
  // the error state for the caller.
  qoplat::testkit::MessageBoxRecorder boxes;
  std::vector<unsigned char> source = bytes("P.YB");
  std::string doc = path("Q.YQ");
  // Saved before the sweep, so a fault strikes a write of the run and not one of the document it
  // reads.
  ASSERT_EQ(saveSteps(steps, doc), 1) << message();
  before = filesHere();
  size_t shown = 0;
  std::unique_ptr<cTable> result;
  int through = sweepFullDisk(
      [&] {
        qoErrorClear();
        // The recorder keeps its boxes over all tries, so the count before this one is what tells
        // a new box from the old ones.
        shown = boxes.shown().size();
        result.reset(queryResultTable(cQueryFile(doc.c_str()), resultPath, doc.c_str()));
        return result != nullptr;
      },
      [&](int nth) {
        SCOPED_TRACE(nth);
        EXPECT_TRUE(qoErrorPending() || boxes.shown().size() > shown);
        EXPECT_EQ(filesHere(), before);
        EXPECT_EQ(bytes("P.YB"), source);
      });
  // A sweep that came through at the first try would have checked nothing about failures.
  ASSERT_GT(through, 1);
  // Each person twice (the union of the join with itself), by number
  // downwards, with the summary's fields from the other side of the join.
  EXPECT_EQ(column(result.get(), "K"), (Texts{"5", "5", "4", "4", "3", "3", "2", "2", "1", "1"}));
  // All ages differ after AGE = N * 10, so each group holds one person: its total of K equals K
  // and its count is 1. The leading underscore marks fields from the join's second side.
  EXPECT_EQ(column(result.get(), "_K_SUM"), column(result.get(), "K"));
  EXPECT_EQ(column(result.get(), "_자료수"), (Texts{"1", "1", "1", "1", "1", "1", "1", "1", "1", "1"}));
  dropResult(result);
}

// Counts the calls of the pump callback in both cancel tests. They set it to 0 before each run,
// since the callbacks act on the third call alone.
int pumps = 0;
// With five records the steps are too short for a look of their own, so the first three calls fall
// before steps 1, 2 and 3. The cancel set in the third stops the run before the sort begins, and
// the message names #3.
int cancelAtThirdLook() {
  if (++pumps == 3) qoApp()->setUserCancel();
  return 1;
}

TEST_F(QueryRun, ACancelBeforeTheThirdStepNamesItAndLeavesNoFiles) {
  pumps = 0;
  qoApp()->setPumpCallback(cancelAtThirdLook);
  std::unique_ptr<cTable> result = run({{QRY_FILE, "a", 0, {"P.YB"}},
                                        {QRY_SUMMARY, "b", 1, {"AGE", "N"}},
                                        {QRY_SORT, "", 0, {"N"}},
                                        {QRY_FILE, "", 0, {"P.YB"}}});
  EXPECT_FALSE(result);
  EXPECT_EQ(message(), "실행이 취소되었습니다 !!\n하던 일 : Query #3: 재배열");
  EXPECT_EQ(filesHere(), before);
}

int cancelInsideSecondStep() {
  // The first two looks come before the two steps; the next is inside
  // the second step's work.
  if (++pumps == 3) qoApp()->setUserCancel();
  return 1;
}

TEST_F(QueryRun, ACancelInsideALongStepLeavesNoHalfTable) {
  std::vector<Row> rows;
  // 3000 records over 97 values of N, about 31 for each, make a step long enough to look for a
  // cancel while it works; the join of the table with itself has 92,790 pairs.
  for (int i = 0; i < 3000; ++i) rows.push_back({int64_t{i % 97}, std::string("n") + std::to_string(i), int64_t{i}});
  make("BIG.YB", {{"N", TYPE_INT}, {"NAME", TYPE_STR, 8}, {"AGE", TYPE_INT}}, rows);
  tables.clear();
  struct Case {
    StepText second;
    const char* name;
  };
  const Case cases[] = {
      {{QRY_SUMMARY, "", 1, {"N", "AGE"}}, "통계"},
      {{QRY_JOIN, "", 3, {"b,N", "b,N"}}, "합침"},
      {{QRY_PROC, "", 0, {"AGE = AGE + 1;"}}, "대입문"},
      {{QRY_FIELD, "", 0, {"N;M;2;6;0"}}, "항목지정"},
      {{QRY_UNION_RESULT, "", 0, {"b,b"}}, "결합(결과서류)"},
      {{QRY_UNION_FILE, "", 0, {"b,BIG.YB"}}, "결합(서류선택)"},
  };
  std::vector<unsigned char> source = bytes("BIG.YB");
  qoApp()->setPumpCallback(cancelInsideSecondStep);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The count would otherwise run on from the case before, pass 3 and never set the cancel
    // again.
    pumps = 0;
    std::unique_ptr<cTable> result = run({{QRY_FILE, "b", 0, {"BIG.YB"}}, c.second});
    EXPECT_FALSE(result);
    EXPECT_EQ(message(), std::string("실행이 취소되었습니다 !!\n하던 일 : Query #2: ") + c.name);
    EXPECT_EQ(filesHere(), before);
    EXPECT_EQ(bytes("BIG.YB"), source);
    // Cleared by hand, so that the next case is cancelled by its own third look and not by the
    // flag of this one.
    qoApp()->clearUserCancel();
  }
}

}  // namespace
}  // namespace exchange_test
