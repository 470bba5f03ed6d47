// Cross-tabulation: the result table's fields and records for every kind,
// the names that column values give, groups and columns in ascending order
// without regard to case, the request's checks with their messages, and
// the flat request handed back with the library's allocation.
#include "exchange/crosstab.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/memory.h"
#include "core/messages.h"
#include "exchange/summary.h"
#include "full_disk_sweep.h"
#include "join_tables.h"
#include "platform/testkit/message_boxes.h"
#include "query_files.h"
#include "storage/records/table_records.h"
#include "tests/storage/folder_flushes.h"
#include "tests/support/error_text.h"

namespace exchange_test {
namespace {

// A host's request, from the library's allocation.
CROSSTABINFO* crosstabRequest(const std::string& source, std::vector<int32_t> groups, int32_t column, int32_t value,
                              int32_t kind) {
  // The struct and its group array are two separate qo_malloc blocks. The caller owns the request
  // and gives it back with crosstabFree, which the run helpers below do on their own.
  auto* info = static_cast<CROSSTABINFO*>(qo_malloc(sizeof(CROSSTABINFO)));
  // With no groups, the zeroed struct keeps a null groups pointer beside a groupCount of 0. The
  // "no group field" case further down sends just that.
  std::memset(info, 0, sizeof *info);
  // snprintf cuts a path longer than the array and still terminates it.
  std::snprintf(info->path, sizeof info->path, "%s", source.c_str());
  // The count is passed on unchecked, so a test can send 51 groups and see the library refuse
  // them.
  info->groupCount = static_cast<int32_t>(groups.size());
  if (!groups.empty()) {
    info->groups = static_cast<int32_t*>(qo_malloc(static_cast<unsigned>(groups.size() * sizeof(int32_t))));
    std::memcpy(info->groups, groups.data(), groups.size() * sizeof(int32_t));
  }
  info->column = column;
  info->value = value;
  info->kind = kind;
  return info;
}

// A plain copy of one field definition of the result. The defaulted comparison covers each member,
// so one EXPECT_EQ checks a whole definition; previous holds the field's sourceField.
struct ResultField {
  std::string name;
  uint16_t type, size, width, decimals, format;
  int16_t previous;
  bool operator==(const ResultField&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails. It must stay in the
// namespace of ResultField, or failures print raw bytes.
void PrintTo(const ResultField& f, std::ostream* out) {
  *out << f.name << " type " << f.type << " size " << f.size << " width " << f.width << " decimals " << f.decimals
       << " format " << f.format << " previous " << f.previous;
}

// The tests write S.YB, run a request into R.YB and read that table back. Open tables are kept in
// the inherited tables list, and a cTable pointer taken from it is valid only until
// tables.clear(). Clear the list before a file is rewritten, deleted or replaced.
class Crosstab : public JoinTables {
 protected:
  // Sales: REGION text 8, ITEM text 6, QTY int, PRICE real (2 decimals),
  // TAG text 2, NOTE text 70.
  void makeSales(const std::vector<Row>& rows) {
    make("S.YB",
         {{"REGION", TYPE_STR, 8}, {"ITEM", TYPE_STR, 6}, {"QTY", TYPE_INT}, {"PRICE", TYPE_DOUBLE},
          {"TAG", TYPE_STR, 2}, {"NOTE", TYPE_STR, 70}},
         rows);
    cTable* t = tables.back().get();
    // Field 3 is PRICE. The two decimals set here are what the real-valued kinds must show again
    // in their result fields.
    t->getFld(3)->decimals = 2;
    // The change is made in memory first, so it has to be written before the table is closed. A
    // failed ASSERT leaves this helper, not the test that called it.
    ASSERT_EQ(t->_WriteFldAll(), 1) << message();
    // Closes the table, so t dangles from here on and the crosstab finds S.YB through its path.
    tables.clear();
  }
  // Six records made to collide: "Seoul" and "seoul" are one group, "pen" and "Pen" one column.
  // The pen quantities of Seoul are therefore 3 + 4 = 7, while its empty ITEM brings another 7 in
  // a column of its own.
  static std::vector<Row> sales() {
    return {
        {std::string("Seoul"), std::string("pen"), int64_t{3}, 1.5, std::string("a"), std::string("")},
        {std::string("Busan"), std::string("ink"), int64_t{5}, 2.0, std::string("b"), std::string("")},
        {std::string("seoul"), std::string("Pen"), int64_t{4}, 2.5, std::string("a"), std::string("")},
        {std::string("Busan"), std::string("1st"), int64_t{2}, 1.0, std::string("b"), std::string("")},
        {std::string("Seoul"), std::string(""), int64_t{7}, 3.0, std::string("a"), std::string("")},
        {std::string("Daegu"), std::string("_x"), int64_t{1}, 0.5, std::string("c"), std::string("")},
    };
  }
  // Runs a request (freed afterwards) into R.YB.
  int run(CROSSTABINFO* info) {
    // The outcome is kept in ok so that the request is freed after a failure as well as after a
    // success.
    int ok = crosstabCalc(path("R.YB").c_str(), info);
    crosstabFree(info);
    return ok;
  }
  // Field numbers count from 0: REGION 0, ITEM 1, QTY 2, PRICE 3, TAG 4, NOTE 5. Thus run({0}, 1,
  // 2, SUMMARY_TOTAL) adds up QTY by region and item.
  int run(std::vector<int32_t> groups, int32_t column, int32_t value, int32_t kind) {
    return run(crosstabRequest(path("S.YB"), std::move(groups), column, value, kind));
  }
  // Returns copies, which outlive the table. R.YB itself may stay open afterwards, so a test that
  // deletes it calls tables.clear() first.
  std::vector<ResultField> resultFields() {
    cTable* r = open("R.YB");
    std::vector<ResultField> out;
    for (int i = 0; i < r->fldCount(); ++i) {
      const cFld* f = r->getFld(i);
      out.push_back({str(f->name), f->type, f->size, f->width, f->decimals, f->format, f->sourceField});
    }
    return out;
  }
  // The records: group text, then each value field as a number.
  std::vector<std::pair<std::string, std::vector<double>>> resultRecords() {
    cTable* r = open("R.YB");
    std::vector<std::pair<std::string, std::vector<double>>> out;
    // One buffer of a full record serves each read; the field offsets below count from its start.
    std::vector<char> b(static_cast<size_t>(r->recSize()));
    for (long i = 0; i < r->entries(); ++i) {
      // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
      EXPECT_EQ(r->records().recRead(b.data(), i), 1);
      const cFld* g = r->getFld(0);
      // The length is bounded by the field size, since a text that fills its field need not end in
      // a zero byte. Field 0 is taken as the sole group field; with two groups the second would be
      // read as a number.
      std::pair<std::string, std::vector<double>> record{std::string(b.data() + g->offset, strnlen(b.data() + g->offset, g->size)), {}};
      for (int f = 1; f < r->fldCount(); ++f) {
        const cFld* v = r->getFld(f);
        // Counts come as 4-byte integers; any other type is read as an 8-byte real, which fits the
        // value fields these tests ask for. memcpy is used because an offset in the record need
        // not be aligned.
        if (v->type == TYPE_INT) {
          int32_t n;
          std::memcpy(&n, b.data() + v->offset, 4);
          record.second.push_back(n);
        } else {
          double d;
          std::memcpy(&d, b.data() + v->offset, 8);
          record.second.push_back(d);
        }
      }
      out.push_back(record);
    }
    return out;
  }
};

TEST_F(Crosstab, ValueFieldsAreNamedByTheColumnValuesInAscendingOrder) {
  makeSales(sales());
  ASSERT_EQ(run({0}, 1, 2, SUMMARY_TOTAL), 1) << message();
  // An empty value, one that begins with a digit or with "_" gets a "_"
  // in front; "pen" and "Pen" are one column, named as the first record
  // has it; the group field keeps its definition, its key flags cleared.
  EXPECT_EQ(resultFields(), (std::vector<ResultField>{{"REGION", TYPE_STR, 8, 8, 0, 0, 0},
                                                      {"_", TYPE_DOUBLE, 8, 15, 0, 1, 1},
                                                      {"_1st", TYPE_DOUBLE, 8, 15, 0, 1, 2},
                                                      {"__x", TYPE_DOUBLE, 8, 15, 0, 1, 3},
                                                      {"ink", TYPE_DOUBLE, 8, 15, 0, 1, 4},
                                                      {"pen", TYPE_DOUBLE, 8, 15, 0, 1, 5}}));
  using Rec = std::pair<std::string, std::vector<double>>;
  // A cell that no record falls into reads as 0. Busan has 2 under "_1st" and 5 under "ink";
  // "seoul" joins the group that the first record spelled "Seoul".
  EXPECT_EQ(resultRecords(), (std::vector<Rec>{{"Busan", {0, 2, 0, 5, 0}},
                                               {"Daegu", {0, 0, 1, 0, 0}},
                                               {"Seoul", {7, 0, 0, 0, 7}}}));
}

TEST_F(Crosstab, DeletedRecordsNameNoColumnAndAddToNoCell) {
  makeSales(sales());
  // markDeleted needs the record length to find a record in the file. The table is closed again
  // before the bytes are changed.
  int recordBytes = open("S.YB")->recSize();
  tables.clear();
  markDeleted("S.YB", 1, recordBytes);  // Busan's ink, the only one
  markDeleted("S.YB", 5, recordBytes);  // Daegu's "_x", its only record
  ASSERT_EQ(run({0}, 1, 2, SUMMARY_TOTAL), 1) << message();
  std::vector<std::string> names;
  for (const ResultField& f : resultFields()) names.push_back(f.name);
  // "ink" and "__x" are gone because their single records are deleted, so column names are
  // gathered from live records.
  EXPECT_EQ(names, (std::vector<std::string>{"REGION", "_", "_1st", "pen"}));
  using Rec = std::pair<std::string, std::vector<double>>;
  // Daegu has no live record left and gets no row, rather than a row of zeros.
  EXPECT_EQ(resultRecords(), (std::vector<Rec>{{"Busan", {0, 2, 0}}, {"Seoul", {7, 0, 7}}}));
}

TEST_F(Crosstab, EveryKindOverARealValue) {
  std::vector<Row> rows = sales();
  // Empty values gather nothing: the average of Busan's ink stays 2.
  rows.push_back({std::string("Busan"), std::string("ink"), int64_t{0}, Value(Empty{}), std::string("b"), std::string("")});
  makeSales(rows);
  using Rec = std::pair<std::string, std::vector<double>>;
  struct KindCase {
    int kind;
    uint16_t type, size, width, decimals;
    std::vector<Rec> records;
  };
  // Seoul's pen prices are 1.5 and 2.5: total 4, average 2, maximum 2.5, minimum 1.5, count 2.
  // Busan's ink has the price 2.0 and an empty one: the average is 2 / 1 and not 2 / 2, yet the
  // count is 2.
  const KindCase cases[] = {
      {SUMMARY_TOTAL, TYPE_DOUBLE, 8, 15, 2, {{"Busan", {0, 1, 0, 2, 0}}, {"Daegu", {0, 0, 0.5, 0, 0}}, {"Seoul", {3, 0, 0, 0, 4}}}},
      {SUMMARY_AVERAGE, TYPE_DOUBLE, 8, 15, 2, {{"Busan", {0, 1, 0, 2, 0}}, {"Daegu", {0, 0, 0.5, 0, 0}}, {"Seoul", {3, 0, 0, 0, 2}}}},
      {SUMMARY_MAXIMUM, TYPE_DOUBLE, 8, 15, 2, {{"Busan", {0, 1, 0, 2, 0}}, {"Daegu", {0, 0, 0.5, 0, 0}}, {"Seoul", {3, 0, 0, 0, 2.5}}}},
      {SUMMARY_MINIMUM, TYPE_DOUBLE, 8, 15, 2, {{"Busan", {0, 1, 0, 2, 0}}, {"Daegu", {0, 0, 0.5, 0, 0}}, {"Seoul", {3, 0, 0, 0, 1.5}}}},
      // The count takes every record, whatever its values.
      {SUMMARY_COUNT, TYPE_INT, 4, cType(TYPE_INT).dispSize(), 0, {{"Busan", {0, 1, 0, 2, 0}}, {"Daegu", {0, 0, 1, 0, 0}}, {"Seoul", {1, 0, 0, 0, 2}}}},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_EQ(run({0}, 1, 3, c.kind), 1) << message();
    std::vector<ResultField> fields = resultFields();
    // Fatal, because fields[5] below would otherwise be read past the end.
    ASSERT_EQ(fields.size(), 6u);
    // The pen column carries the type of the kind: a count is an integer without decimals, the
    // other kinds are reals with the two decimals of PRICE.
    EXPECT_EQ(fields[5], (ResultField{"pen", c.type, c.size, c.width, c.decimals, 1, 5}));
    EXPECT_EQ(resultRecords(), c.records);
    // R.YB is still open from the reads above and has to be closed before it is deleted. Each kind
    // then starts without a target.
    tables.clear();
    ASSERT_EQ(cTableName(path("R.YB").c_str()).kill(), 1) << message();
  }
}

TEST_F(Crosstab, ExtremesAreThoseOfTheValuesSeen) {
  // Negative values, a zero before a larger value, empty values.
  makeSales({{std::string("A"), std::string("x"), int64_t{-5}, 0.0, std::string("t"), std::string("")},
             {std::string("A"), std::string("x"), int64_t{-2}, 5.0, std::string("t"), std::string("")},
             {std::string("A"), std::string("x"), Value(Empty{}), Value(Empty{}), std::string("t"), std::string("")},
             {std::string("B"), std::string("y"), int64_t{4}, -1.0, std::string("t"), std::string("")}});
  using Rec = std::pair<std::string, std::vector<double>>;
  // Chosen to catch a running extreme that starts at 0. The maximum of -5 and -2 must be -2, and
  // the minimum of 0.0 and 5.0 must stay 0 although 0 came first. The average is -7 / 2 = -3.5, so
  // the empty third record is not counted.
  const struct {
    int kind, value;
    std::vector<Rec> records;
  } cases[] = {
      {SUMMARY_MAXIMUM, 2, {{"A", {-2, 0}}, {"B", {0, 4}}}},
      {SUMMARY_MINIMUM, 2, {{"A", {-5, 0}}, {"B", {0, 4}}}},
      {SUMMARY_MINIMUM, 3, {{"A", {0, 0}}, {"B", {0, -1}}}},
      {SUMMARY_MAXIMUM, 3, {{"A", {5, 0}}, {"B", {0, -1}}}},
      {SUMMARY_TOTAL, 2, {{"A", {-7, 0}}, {"B", {0, 4}}}},
      {SUMMARY_AVERAGE, 2, {{"A", {-3.5, 0}}, {"B", {0, 4}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " of field " << c.value);
    ASSERT_EQ(run({0}, 1, c.value, c.kind), 1) << message();
    EXPECT_EQ(resultRecords(), c.records);
    tables.clear();
    ASSERT_EQ(cTableName(path("R.YB").c_str()).kill(), 1) << message();
  }
}

TEST_F(Crosstab, NarrowTextGroupsWidenAndSeveralGroupFieldsSortInTurn) {
  makeSales(sales());
  ASSERT_EQ(run({4, 0}, 1, 2, SUMMARY_COUNT), 1) << message();
  std::vector<ResultField> fields = resultFields();
  // Two group fields and the five item columns.
  ASSERT_EQ(fields.size(), 7u);
  // TAG is 2 bytes wide in the source and 4 in the result, while REGION keeps its 8.
  EXPECT_EQ(fields[0], (ResultField{"TAG", TYPE_STR, 4, 4, 0, 0, 0}));
  EXPECT_EQ(fields[1], (ResultField{"REGION", TYPE_STR, 8, 8, 0, 0, 0}));
  cTable* r = open("R.YB");
  // The keys are read here because resultRecords takes just one group field. Both texts are
  // shorter than their fields, so they end in a zero byte.
  std::vector<std::string> keys;
  std::vector<char> b(static_cast<size_t>(r->recSize()));
  for (long i = 0; i < r->entries(); ++i) {
    ASSERT_EQ(r->records().recRead(b.data(), i), 1);
    keys.push_back(std::string(b.data() + r->getFld(0)->offset) + "/" + (b.data() + r->getFld(1)->offset));
  }
  // TAG was named first in the request and sorts first; sorted by REGION, Busan would lead.
  EXPECT_EQ(keys, (std::vector<std::string>{"a/Seoul", "b/Busan", "c/Daegu"}));
}

TEST_F(Crosstab, DoubleByteLettersWhoseSecondBytesDifferInCaseStayApart) {
  // Two letters whose second bytes are "A" and "a".
  const std::string first = "\x81\x41", second = "\x81\x61";
  // Folding case byte by byte would turn 0x61 into 0x41 and merge the two letters, leaving one
  // group and one column with 1 + 2 + 4 = 7. Kept apart, the first group has 1 and 4, the second 0
  // and 2.
  makeSales({{first, first, int64_t{1}, 1.0, std::string("a"), std::string("")},
             {second, second, int64_t{2}, 1.0, std::string("a"), std::string("")},
             {first, second, int64_t{4}, 1.0, std::string("a"), std::string("")}});
  ASSERT_EQ(run({0}, 1, 2, SUMMARY_TOTAL), 1) << message();
  std::vector<ResultField> fields = resultFields();
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(fields[1].name, first);
  EXPECT_EQ(fields[2].name, second);
  using Rec = std::pair<std::string, std::vector<double>>;
  EXPECT_EQ(resultRecords(), (std::vector<Rec>{{first, {1, 4}}, {second, {0, 2}}}));
}

TEST_F(Crosstab, ADocumentAtTheTargetIsReplaced) {
  makeSales(sales());
  // The old table differs in both its field and its record count, so leftovers of either would
  // show in the checks below.
  make("R.YB", {{"OLD", TYPE_INT}}, {{int64_t{1}}});
  tables.clear();
  ASSERT_EQ(run({0}, 1, 2, SUMMARY_COUNT), 1) << message();
  EXPECT_EQ(resultFields()[0].name, "REGION");
  EXPECT_EQ(resultRecords().size(), 3u);
}

// A target replaced is on the disk as the new table once the crosstab
// returns, in as many flushes of the folder as a new target takes: the old
// table's deletion reaches the disk with the new table's names. A crosstab
// that fails after the target went flushes the folder once, without it.
TEST_F(Crosstab, AReplacedTargetGoesToTheDiskInTheFlushesOfTheNewTable) {
  makeSales(sales());
  // A source of one record is refused, which gives the last part of this test its failing
  // crosstab.
  make("ONE.YB", {{"G", TYPE_STR, 4}, {"C", TYPE_STR, 4}}, {{std::string("a"), std::string("b")}});
  tables.clear();
  size_t madeAnew = 0;
  {
    // The flushes are watched in a scope of their own, so each run is counted separately. R.YB
    // does not exist yet, which makes this count the measure for a new target.
    storage_test::FolderFlushes flushes(folder);
    ASSERT_EQ(run({0}, 1, 2, SUMMARY_COUNT), 1) << message();
    madeAnew = flushes.names().size();
  }
  {
    storage_test::FolderFlushes flushes(folder);
    // R.YB now exists from the run above, so this one has to replace it.
    ASSERT_EQ(run({0}, 1, 2, SUMMARY_TOTAL), 1) << message();
    EXPECT_EQ(flushes.names().size(), madeAnew);
    ASSERT_FALSE(flushes.names().empty());
    const std::vector<std::string> now = files();
    // The names seen at the last flush must equal the folder's present contents; a rename or
    // deletion made after that flush would show as a difference.
    EXPECT_EQ(flushes.names().back(), std::set<std::string>(now.begin(), now.end()));
  }
  storage_test::FolderFlushes flushes(folder);
  // The source is refused, but the target of the earlier runs has already been removed and is not
  // restored.
  EXPECT_EQ(run(crosstabRequest(path("ONE.YB"), {0}, 1, 0, SUMMARY_COUNT)), 0);
  qoErrorClear();
  ASSERT_EQ(flushes.names().size(), 1u);
  EXPECT_FALSE(flushes.names()[0].count("R.YB"));
  EXPECT_FALSE(std::filesystem::exists(path("R.YB")));
}

TEST_F(Crosstab, ADocumentThatRefusesToGoAndTheSourceStay) {
  makeSales(sales());
  std::vector<unsigned char> other = queryBytes({{"FILE", "", 0, {"S.YB"}}}, 11, "OTHER");
  writeBytes("R.YB", other);
  EXPECT_EQ(run({0}, 1, 2, SUMMARY_TOTAL), 0);
  EXPECT_EQ(head(), kMsgTableOfOtherProject);
  EXPECT_NE(message().find(std::string(kMsgLabelTask) + " : " + kMsgTaskCrossTab), std::string::npos) << message();
  // The refused target must be the same byte for byte, not merely present.
  EXPECT_EQ(bytes("R.YB"), other);
  // Nor does the source go when it is named as the target.
  std::vector<unsigned char> source = bytes("S.YB");
  // The run helper writes to R.YB, so this request is calculated and freed by hand.
  CROSSTABINFO* intoItself = crosstabRequest(path("S.YB"), {0}, 1, 2, SUMMARY_TOTAL);
  EXPECT_EQ(crosstabCalc(path("S.YB").c_str(), intoItself), 0);
  crosstabFree(intoItself);
  EXPECT_EQ(head(), kMsgTableNameTaken);
  EXPECT_EQ(bytes("S.YB"), source);
}

TEST_F(Crosstab, AFullDiskAtAnyWriteLeavesNoTableAtTheTarget) {
  makeSales(sales());
  qoplat::testkit::MessageBoxRecorder boxes;  // failed writes are shown at once
  std::vector<unsigned char> source = bytes("S.YB");
  // Sorted because directory_iterator gives no fixed order. The list takes in every entry of the
  // folder, so a leftover temporary file would show as well as a table.
  auto names = [&] {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) out.push_back(entry.path().filename());
    std::sort(out.begin(), out.end());
    return out;
  };
  std::vector<std::string> before = names();
  // The first function reports whether the crosstab succeeded; the second checks the folder and
  // the source for the nth write.
  int through = sweepFullDisk([&] { return run({0}, 1, 2, SUMMARY_TOTAL) == 1; },
                              [&](int nth) {
                                SCOPED_TRACE(nth);
                                EXPECT_EQ(names(), before);
                                EXPECT_EQ(bytes("S.YB"), source);
                              });
  ASSERT_GT(through, 1);
  // The run that got through left a complete table with its three regions.
  EXPECT_EQ(resultRecords().size(), 3u);
}

TEST_F(Crosstab, RequestsThatCannotBeComputedFailWithTheirMessages) {
  makeSales(sales());
  make("ONE.YB", {{"G", TYPE_STR, 4}, {"C", TYPE_STR, 4}}, {{std::string("a"), std::string("b")}});
  // "ok" and "fine one" are accepted, the latter with its blank and filling all 8 bytes. "no-way"
  // in the third record is the value that cannot name a field.
  make("BAD.YB", {{"G", TYPE_STR, 4}, {"C", TYPE_STR, 8}},
       {{std::string("a"), std::string("ok")}, {std::string("a"), std::string("fine one")}, {std::string("b"), std::string("no-way")}});
  tables.clear();
  // Each entry is the valid field 0, so nothing but the number of groups can be refused.
  std::vector<int32_t> tooMany(51, 0);
  // S.YB has the fields 0 to 5, so 6 is the first number past the end. A value field of -1 is
  // reported as not numeric, a column of -1 as a bad number. The counts name a text field as their
  // value and are refused for other reasons, since counting needs no number.
  const struct {
    const char* what;
    std::string source;
    std::vector<int32_t> groups;
    int column, value, kind;
    const char* message;
  } cases[] = {
      {"one record", path("ONE.YB"), {0}, 1, 0, SUMMARY_COUNT, kMsgOnlyOneRecord},
      {"no group field", path("S.YB"), {}, 1, 2, SUMMARY_TOTAL, kMsgCannotCompute},
      {"51 group fields", path("S.YB"), tooMany, 1, 2, SUMMARY_TOTAL, kMsgCannotCompute},
      {"the share", path("S.YB"), {0}, 1, 2, SUMMARY_SHARE, kMsgCannotCompute},
      {"a group field past the end", path("S.YB"), {6}, 1, 2, SUMMARY_TOTAL, kMsgBadFieldNumber},
      {"a negative column field", path("S.YB"), {0}, -1, 2, SUMMARY_TOTAL, kMsgBadFieldNumber},
      {"a column of 70 bytes", path("S.YB"), {0}, 5, 2, SUMMARY_TOTAL, kMsgValueTooLongForFieldName},
      {"a value field past the end", path("S.YB"), {0}, 1, 6, SUMMARY_TOTAL, kMsgBadFieldNumber},
      {"no value field", path("S.YB"), {0}, 1, -1, SUMMARY_AVERAGE, kMsgNotNumericField},
      {"a text value field", path("S.YB"), {0}, 1, 4, SUMMARY_MAXIMUM, kMsgNotNumericField},
      {"a value unfit for a name", path("BAD.YB"), {0}, 1, 0, SUMMARY_COUNT, kMsgValueUnfitForFieldName},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(run(crosstabRequest(c.source, c.groups, c.column, c.value, c.kind)), 0);
    std::string m = message();
    // The first line is the reason itself; the task line checked next comes in the same text.
    EXPECT_EQ(m.substr(0, m.find('\n')), c.message);
    EXPECT_NE(m.find(std::string(kMsgLabelTask) + " : " + kMsgTaskCrossTab), std::string::npos) << m;
    EXPECT_FALSE(std::filesystem::exists(path("R.YB")));
    // Without this, the next case could be judged by the message of this one.
    qoErrorClear();
  }
  // The record whose value cannot name a field is the third.
  run(crosstabRequest(path("BAD.YB"), {0}, 1, 0, SUMMARY_COUNT));
  // Positions in messages count from 1: the record with index 2 is reported as 3.
  EXPECT_NE(message().find(std::string(kMsgLabelRecordPosition) + " : 3"), std::string::npos) << message();
  qoErrorClear();
  EXPECT_EQ(crosstabCalc(path("R.YB").c_str(), nullptr), 0);
  EXPECT_EQ(head(), kMsgNoSummaryInfo);
  qoErrorClear();
  // Freeing a null request must do nothing.
  crosstabFree(nullptr);
}

TEST_F(Crosstab, AThousandAndOneColumnsAreTheMost) {
  std::vector<Row> rows;
  // The values v0 to v1001 are distinct and share one group, so each record adds a column: 1002 in
  // all, one too many.
  for (int i = 0; i < 1002; ++i) rows.push_back({std::string("g"), std::string("v") + std::to_string(i), int64_t{1}});
  make("MORE.YB", {{"G", TYPE_STR, 4}, {"C", TYPE_STR, 8}, {"N", TYPE_INT}}, rows);
  // Dropping the last row leaves 1001 columns for MOST.YB, exactly the limit.
  rows.pop_back();
  make("MOST.YB", {{"G", TYPE_STR, 4}, {"C", TYPE_STR, 8}, {"N", TYPE_INT}}, rows);
  tables.clear();
  EXPECT_EQ(run(crosstabRequest(path("MORE.YB"), {0}, 1, 2, SUMMARY_TOTAL)), 0);
  EXPECT_EQ(head(), kMsgTooManyItems);
  EXPECT_FALSE(std::filesystem::exists(path("R.YB")));
  qoErrorClear();
  ASSERT_EQ(run(crosstabRequest(path("MOST.YB"), {0}, 1, 2, SUMMARY_TOTAL)), 1) << message();
  // One group field and 1001 value fields.
  EXPECT_EQ(resultFields().size(), 1002u);
}

}  // namespace
}  // namespace exchange_test
