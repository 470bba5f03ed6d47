// Summaries: the definition of each kind of result field, the fields and
// records of a summary of the whole table and of groups (empty values
// passed over, shares of the grand total), and summaries that are refused
// or cancelled leaving no file at the target.
#include "exchange/summary.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/messages.h"
#include "full_disk_sweep.h"
#include "join_tables.h"
#include "platform/testkit/message_boxes.h"
#include "services/app_info.h"
#include "storage/sorting/table_selection.h"
#include "storage/tables/query_document.h"
#include "table_texts.h"

namespace exchange_test {
namespace {

// Checks summaries on three levels: the shape of a single result field, whole summaries of a small
// table, and runs that must fail without a trace. The fixture builds the source table and names a
// target that does not exist yet; each test then fills a query step, runs makeSummaryTable and
// opens the target to compare field names and records as texts. Failing runs compare the folder
// and the source's bytes with what was there before. The cancel flag belongs to the application
// object and outlives a run, so it has to be cleared between them.
struct FieldShape {
  std::string name;
  uint16_t type, size, width, decimals, format;
  bool operator==(const FieldShape&) const = default;
};

// Lets a failed comparison print both shapes in words, so the member that differs can be read off
// directly.
std::ostream& operator<<(std::ostream& out, const FieldShape& f) {
  return out << f.name << " type " << f.type << " size " << f.size << " width " << f.width << " decimals "
             << f.decimals << " format " << f.format;
}

// The flags are left out of the shape, as the test checks them on their own.
FieldShape shapeOf(const cFld& f) { return {f.name.data(), f.type, f.size, f.width, f.decimals, f.format}; }

void setSource(cFld& f, const char* name, uint16_t type, uint16_t size, uint16_t width, uint16_t decimals,
               uint16_t format) {
  f.clear();
  f.setName(name);
  f.type = type;
  f.size = size;
  f.width = width;
  f.decimals = decimals;
  f.format = format;
  // All three flags are set on the source so that the test can see none of them reach the result.
  f.flags = FLD_PRIMARY | FLD_INDEX | FLD_LINK;
}

TEST(SummaryField, EachKindTakesItsNameTypeAndWidths) {
  cFld whole, real, big, narrow, wide;
  // The widths, decimals and formats are uneven on purpose: a value carried over from the source
  // can be told from one the summary sets itself.
  setSource(whole, "I", TYPE_INT, 4, 7, 1, 2);
  setSource(real, "R", TYPE_DOUBLE, 8, 12, 3, 0);
  setSource(big, "B", TYPE_BIGINT, 8, 5, 0, 3);
  setSource(narrow, "G", TYPE_STR, 2, 2, 0, 0);
  setSource(wide, "T", TYPE_STR, 6, 3, 0, 0);
  struct Case {
    const cFld* source;
    int kind;
    FieldShape want;
  };
  const Case cases[] = {
      {&whole, SUMMARY_GROUP, {"I", TYPE_INT, 4, 10, 0, 2}},
      {&whole, SUMMARY_TOTAL, {"I_SUM", TYPE_BIGINT, 8, 19, 0, 1}},
      {&whole, SUMMARY_AVERAGE, {"I_AVER", TYPE_DOUBLE, 8, 15, 1, 1}},
      {&whole, SUMMARY_MAXIMUM, {"I_MAX", TYPE_BIGINT, 8, 19, 0, 1}},
      {&whole, SUMMARY_MINIMUM, {"I_MIN", TYPE_BIGINT, 8, 19, 0, 1}},
      {&whole, SUMMARY_SHARE, {"I_PER", TYPE_DOUBLE, 8, 15, 2, 0}},
      {&real, SUMMARY_GROUP, {"R", TYPE_DOUBLE, 8, 19, 0, 0}},
      {&real, SUMMARY_TOTAL, {"R_SUM", TYPE_DOUBLE, 8, 19, 3, 1}},
      {&real, SUMMARY_AVERAGE, {"R_AVER", TYPE_DOUBLE, 8, 15, 3, 1}},
      {&real, SUMMARY_MINIMUM, {"R_MIN", TYPE_DOUBLE, 8, 19, 3, 1}},
      {&real, SUMMARY_SHARE, {"R_PER", TYPE_DOUBLE, 8, 15, 2, 0}},
      {&big, SUMMARY_MAXIMUM, {"B_MAX", TYPE_BIGINT, 8, 19, 0, 1}},
      {&narrow, SUMMARY_GROUP, {"G", TYPE_STR, 4, 4, 0, 0}},
      {&wide, SUMMARY_GROUP, {"T", TYPE_STR, 6, 6, 0, 0}},
      {nullptr, SUMMARY_COUNT, {"자료수", TYPE_BIGINT, 8, 19, 0, 1}},
      {&real, SUMMARY_COUNT, {"자료수", TYPE_BIGINT, 8, 19, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.source ? c.source->name.data() : "none") << " kind " << c.kind);
    cFld result;
    result.clear();
    qvGetSummaryFld(&result, c.source, c.kind);
    EXPECT_EQ(shapeOf(result), c.want);
    EXPECT_EQ(result.flags & (FLD_PRIMARY | FLD_INDEX | FLD_LINK), 0);
  }
}

// S: G text 2, I int, R real of 3 decimals, B big integer, T text 6.
class Summary : public JoinTables {
 protected:
  void SetUp() override {
    JoinTables::SetUp();
    cFldList list;
    addField(list, "G", TYPE_STR, 2);
    addField(list, "I", TYPE_INT, 0, FLD_INDEX);
    addField(list, "R", TYPE_DOUBLE);
    // The decimals must be in the list before the table is created from it.
    list.item(2)->decimals = 3;
    addField(list, "B", TYPE_BIGINT);
    addField(list, "T", TYPE_STR, 6);
    int bad = -1;
    ASSERT_TRUE(cTableName(path("S.YB").c_str()).createTableEx(list, 0, 0, nullptr, &bad)) << message();
    source = open("S.YB");
    // "B" groups with "b", under the value of its group's first record.
    for (const Row& row : std::vector<Row>{{std::string("b"), int64_t{20}, 1.5, int64_t{100}, std::string("x")},
                                           {std::string("a"), int64_t{10}, Empty{}, int64_t{200}, std::string("y")},
                                           {std::string("B"), int64_t{10}, 2.5, Empty{}, std::string("z")},
                                           {std::string("a"), Empty{}, Empty{}, int64_t{300}, std::string("w")}})
      append(source, row);
    // Only the path is set here; the file is made by the summary, which refuses a target that
    // already exists.
    target = path("SUM.TMP");
  }
  void TearDown() override {
    // Done here as well as in the tests, so that a test stopped half-way cannot leave its cancel
    // to the next one.
    qoApp()->clearUserCancel();
    JoinTables::TearDown();
  }
  // The place of a text in params is the kind of field it asks for: 0 group, 1 total, 2 average, 3
  // maximum, 4 minimum, 5 share. An empty text asks for nothing, and kinds at the end may be left
  // out.
  int summarise(std::vector<const char*> params, int flags, bool withSource = true) {
    cQry step;
    step.setAct(QRY_SUMMARY);
    step.flags = flags;
    for (size_t p = 0; p < params.size(); ++p) step.setParam(static_cast<int>(p), params[p]);
    // Clears what an earlier call left, so a message read afterwards comes from this run.
    qoErrorClear();
    return makeSummaryTable(target.c_str(), step, withSource ? source : nullptr);
  }
  // The names of the result's fields and its records, each value as text
  // ("-" when empty).
  std::vector<std::string> names(cTable* t) const {
    std::vector<std::string> out;
    for (int f = 0; f < t->fldCount(); ++f) out.push_back(t->getFld(f)->name.data());
    return out;
  }
  // The default marks apply: reals as %g with six significant digits, so 40 / 3 reads 13.3333, and
  // "-" for an empty value.
  static std::vector<std::vector<std::string>> records(cTable* t) { return TextsOfValues{}.records(t); }

  cTable* source = nullptr;
  std::string target;
};

TEST_F(Summary, TheWholeTableGivesOneRecordOfEveryKindInTheSourcesFieldOrder) {
  // A name twice under one kind counts once; the order inside a kind is
  // the source's, whatever the order named.
  ASSERT_EQ(summarise({"", "B,I,B", "R,I", "R", "B", "I"}, 1), 1) << message();
  cTable result;
  ASSERT_EQ(result.open(target.c_str()), 1) << message();
  EXPECT_EQ(names(&result),
            (std::vector<std::string>{"자료수", "I_SUM", "B_SUM", "I_AVER", "R_AVER", "R_MAX", "B_MIN", "I_PER"}));
  // No group field was named, so this word is 0.
  EXPECT_EQ(result.getFld(0)->sourceField, 0);
  // Empty values count in the record count only.
  EXPECT_EQ(records(&result),
            (std::vector<std::vector<std::string>>{{"4", "40", "600", "13.3333", "2", "2.5", "100", "100"}}));
}

TEST_F(Summary, GroupsComeInAscendingOrderWithSharesOfTheGrandTotal) {
  ASSERT_EQ(summarise({"G", "I", "R", "", "", "I"}, 1), 1) << message();
  cTable result;
  ASSERT_EQ(result.open(target.c_str()), 1) << message();
  EXPECT_EQ(names(&result), (std::vector<std::string>{"G", "자료수", "I_SUM", "R_AVER", "I_PER"}));
  // The record count's previous-number word holds the number of groups
  // fields; the narrow text group is four bytes wide.
  EXPECT_EQ(result.getFld(1)->sourceField, 1);
  EXPECT_EQ(result.getFld(0)->size, 4);
  // Group a has no real value: its average is empty.
  EXPECT_EQ(records(&result), (std::vector<std::vector<std::string>>{{"a", "2", "10", "-", "25"},
                                                                     {"b", "2", "30", "2", "75"}}));
}

TEST_F(Summary, AnEmptySourceGivesATableWithoutRecords) {
  ASSERT_EQ(source->selection().recSelectIf("I > 100", nullptr, nullptr, nullptr, nullptr, 1), 1) << message();
  ASSERT_EQ(summarise({"", "I", "I"}, 1), 1) << message();
  cTable result;
  ASSERT_EQ(result.open(target.c_str()), 1) << message();
  // The count, I_SUM and I_AVER are there all the same.
  EXPECT_EQ(result.fldCount(), 3);
  // Even without groups there is no record with a count of 0.
  EXPECT_EQ(result.entries(), 0);
}

TEST_F(Summary, ARefusedOrCancelledSummaryLeavesNoFileAndTheTargetAsItWas) {
  struct Case {
    const char* what;
    std::vector<const char*> params;
    bool targetThere;
    bool cancel;
    bool noSource;
    const char* want;
  };
  const Case cases[] = {
      {"a text field to total", {"G", "I,T"}, false, false, false, kMsgNotNumericField},
      {"a text field for a share", {"", "", "", "", "", "G"}, false, false, false, kMsgNotNumericField},
      {"a file at the target", {"G", "I"}, true, false, false, kMsgTableNameTaken},
      {"no source table", {"G", "I"}, false, false, true, kMsgNoTableHandle},
      {"a cancel", {"G", "I"}, false, true, false, "실행이 취소되었습니다 !!"},
  };
  std::vector<unsigned char> sourceBytes = bytes("S.YB");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Takes away the file an earlier case put there, which would otherwise refuse every later case
    // for the wrong reason.
    std::filesystem::remove(target);
    if (c.targetThere) std::ofstream(target) << "kept";
    // The cancel is already waiting when the summary starts.
    if (c.cancel) qoApp()->setUserCancel();
    EXPECT_EQ(summarise(c.params, 0, !c.noSource), 0);
    EXPECT_EQ(head(), c.want);
    // An existing file must keep its content, not just its name.
    if (c.targetThere) EXPECT_EQ(bytes("SUM.TMP"), (std::vector<unsigned char>{'k', 'e', 'p', 't'}));
    else EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(bytes("S.YB"), sourceBytes);
    // A cancel left standing would reach the cases after it.
    qoApp()->clearUserCancel();
  }
  // Nothing half made is left beside the target.
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    EXPECT_TRUE(entry.path().filename().string().rfind("S.", 0) == 0 || entry.path().filename() == "SUM.TMP")
        << entry.path();
}

TEST_F(Summary, AFullDiskAtAnyWriteLeavesNoFileAtTheTarget) {
  qoplat::testkit::MessageBoxRecorder boxes;  // failed writes are shown at once
  std::vector<unsigned char> sourceBytes = bytes("S.YB");
  // Sets of names are compared, so the order in which the folder lists its files does not matter.
  std::set<std::string> before;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) before.insert(entry.path().filename());
  // The first callable is one whole summary and says whether it succeeded; the second is the check
  // for a failed run and gets its number.
  int through = sweepFullDisk([&] { return summarise({"G", "I", "R", "", "", "I"}, 1) == 1; },
                              [&](int nth) {
                                SCOPED_TRACE(nth);
                                std::set<std::string> now;
                                for (const auto& entry : std::filesystem::directory_iterator(folder))
                                  now.insert(entry.path().filename());
                                // The target was not there before, so equal sets rule out both a
                                // half-written target and any working file.
                                EXPECT_EQ(now, before);
                                EXPECT_EQ(bytes("S.YB"), sourceBytes);
                              });
  // With a number of 1 no write would have been made to fail, and the checks above would never
  // have run.
  ASSERT_GT(through, 1);
  cTable result;
  ASSERT_EQ(result.open(target.c_str()), 1) << message();
  EXPECT_EQ(records(&result), (std::vector<std::vector<std::string>>{{"a", "2", "10", "-", "25"},
                                                                     {"b", "2", "30", "2", "75"}}));
}

TEST_F(Summary, AResultOfMoreThan4096FieldsIsRefused) {
  // W: 820 whole-number fields F0 ... F819, one record.
  std::vector<FieldDef> fields;
  // All names are complete before the first c_str() is taken; a later push_back could move the
  // strings and leave such pointers dangling.
  std::vector<std::string> names;
  for (int i = 0; i < 820; ++i) names.push_back("F" + std::to_string(i));
  for (const std::string& name : names) fields.push_back({name.c_str(), TYPE_INT});
  cTable* wide = make("W.YB", fields, {Row(820, Value(int64_t{1}))});
  std::string first819, all820;
  // F0 to F818 go to first819 and only F819 to all820, each with a comma behind it. The comma at
  // the end of a list names no further field.
  for (int i = 0; i < 820; ++i) (i < 819 ? first819 : all820) += names[static_cast<size_t>(i)] + ",";
  // Until here all820 holds just "F819,"; now it becomes the full list.
  all820 = first819 + all820;
  auto summariseWide = [&](const std::string& list, int flags) {
    cQry step;
    step.setAct(QRY_SUMMARY);
    step.flags = flags;
    // The same list is asked for under all five kinds, so each name in it costs five result
    // fields.
    for (int kind = SUMMARY_TOTAL; kind <= SUMMARY_SHARE; ++kind) step.setParam(kind, list.c_str());
    // The run before may have left its result, and a file at the target would be refused before
    // the fields are counted.
    std::filesystem::remove(target);
    qoErrorClear();
    return makeSummaryTable(target.c_str(), step, wide);
  };
  // The count and five kinds of 819 fields: 4096 fields.
  ASSERT_EQ(summariseWide(first819, 1), 1) << message();
  {
    // The inner block ends this table object before the next run removes its file.
    cTable result;
    ASSERT_EQ(result.open(target.c_str()), 1) << message();
    EXPECT_EQ(result.fldCount(), 4096);
    EXPECT_EQ(result.entries(), 1);
  }
  // 5 * 820 = 4100 fields are too many even without the count, while 1 + 5 * 819 = 4096 just
  // fitted.
  EXPECT_EQ(summariseWide(all820, 0), 0);
  EXPECT_EQ(head(), kMsgTooManyItems);
  EXPECT_FALSE(std::filesystem::exists(target));
}

}  // namespace
}  // namespace exchange_test
