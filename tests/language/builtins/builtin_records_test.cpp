// The record, field and table built-ins from procedure source over a real
// table: field names, numbers and values of the current record with their
// nulls, record variables read, updated, appended and checked, counts,
// the grid's column list and what a view reports.
#include <gtest/gtest.h>

#include <vector>

#include "core/document_messages.h"
#include "core/value_type.h"
#include "language/executor/run_view.h"
#include "storage/records/table_records.h"
#include "storage/tables/field_values.h"
#include "tests/language/stored_builtin_fixture.h"

namespace {

// Source numbers fields and records from 1, while runOn and the table's own calls count records
// from 0. Record 0 here is therefore what recRead(r, 1) reads in a procedure.
class RecordBuiltins : public StoredBuiltinRun {
 protected:
  void SetUp() override {
    StoredBuiltinRun::SetUp();
    // The three rows differ in their nulls: the first has none, the second a null big integer
    // beside a real too large for one, the third a null real.
    append(7, -2.7, 5000000000LL);
    append(8, 1e19, QO_EMPTY_BIGINT);
    append(9, QO_EMPTY_DOUBLE, 3);
  }
  // Runs the procedure on a record; the int field N afterwards.
  int32_t n(long record, const std::string& source) {
    // b receives the record as the run left it. The checks are EXPECT because an ASSERT cannot be
    // used in a function that returns a value.
    std::vector<char> b;
    EXPECT_TRUE(runOn(record, source, &b)) << source << ": " << message();
    return valueIn<int32_t>(b, N);
  }
};

TEST_F(RecordBuiltins, FieldsOfTheCurrentRecord) {
  const struct {
    long record;
    const char* source;
    int32_t expected;
  } cases[] = {
      {0, "N = fldCount();", 7},
      {0, "N = fldNo(\"R\");", 4},
      {0, "N = fldNo(\"없음\");", 0},
      {0, "N = fldValue(1) * 10;", 70},
      {0, "N = IsNull(fldValue(2));", 1},      // a text field
      {2, "N = IsNull(fldValue(4));", 1},      // the null real
      {0, "N = IsNull(fldValue(99));", 1},
      {0, "N = fldValueInt(4);", -2},           // truncated towards zero
      {1, "if (fldValueInt(4) == fldValueInt(5)) N = 1; else N = 0;", 1},  // 1e19 and the null: both null
      {2, "N = fldValueInt(5);", 3},
      {1, "N = fldIsNull(5) * 10 + fldIsNull(1);", 10},
      {0, "N = fldIsNull(99);", 0},
  };
  // A field number past the seventh behaves differently by call: fldValue(99) reads as null, yet
  // fldIsNull(99) answers 0.
  for (const auto& c : cases) EXPECT_EQ(n(c.record, c.source), c.expected) << c.source;
  std::vector<char> b;
  // With seven fields, 0 and 8 lie just outside either end and add no text, which leaves the name
  // of field 2.
  ASSERT_TRUE(runOn(0, "NAME = fldName(2) + fldName(0) + fldName(8);", &b));
  EXPECT_STREQ(table.values().fldValueStr(b.data(), NAME).data(), "NAME");
}

TEST_F(RecordBuiltins, RecordVariablesReadUpdateAndAppend) {
  // Two answers are packed into one number: recRead gives 1, times 100, plus the 9 held by the
  // third record, makes 109.
  EXPECT_EQ(n(0, "rec r; N = recRead(r, 3); N = N * 100 + r.N;"), 109);
  EXPECT_EQ(n(0, "rec r; N = r.read(9);"), 0);
  EXPECT_EQ(n(0, "rec r; r.read(2); r.N = 80; N = recUpdate(r, 2);"), 1);
  std::vector<char> stored(static_cast<size_t>(table.recSize()));
  // Record 2 of the procedure is index 1 here, so this reads back what recUpdate stored.
  ASSERT_EQ(table.records().recRead(stored.data(), 1), 1);
  EXPECT_EQ(valueIn<int32_t>(stored, N), 80);
  // recCount already sees the appended record within the same run: 1 * 10 + 4.
  EXPECT_EQ(n(0, "rec r; r.N = 10; N = r.append() * 10 + recCount();"), 14);
  EXPECT_EQ(table.entries(), 4);
  EXPECT_EQ(n(0, "N = recCount() * 10 + tableEntries();"), 44);
  EXPECT_EQ(n(0, "N = recIsDeleted(1) * 10 + recHasNull(3);"), 1);
  // A record number past the end gives 0, so 2 * 10 + 0.
  EXPECT_EQ(n(0, "N = LogicalRecNo(2) * 10 + LogicalRecNo(99);"), 20);
  EXPECT_EQ(n(0, "N = tableSelected();"), 0);
}

TEST_F(RecordBuiltins, KeyChecksWithoutAPrimaryKey) {
  EXPECT_EQ(n(0, "rec r; r.read(1); N = recCheckKey(r) * 10 + r.checkKey();"), 11);
}

TEST_F(RecordBuiltins, EmptyingATable) {
  EXPECT_EQ(n(0, "N = tableEmpty() * 10 + recCount();"), 10);
  EXPECT_EQ(table.entries(), 0);
  std::string missing;
  // The path becomes a text literal of procedure source, where a slash is written twice.
  for (char c : path("none.yb")) missing += c == '/' ? std::string("//") : std::string(1, c);
  EXPECT_EQ(n(0, "N = tableEmptyEx(\"" + missing + "\") + 5;"), 5);
}

// A grid that keeps the column list it is shown, and answers its counts.
struct GridView : cRunView {
  uint16_t kind = 1;
  std::vector<int32_t> shown;
  uint16_t viewType() override { return kind; }
  int hasBaseTable() override { return 1; }
  int proc(int, uint16_t, const char*, cString&) override { return 0; }
  int procCompiled(int, uint16_t, const char*, cBuffer&) override { return 0; }
  int showFieldSet(const int32_t* pairs) override {
    // The list carries no length; a negative field number ends it, and the number after that is
    // not read.
    for (; *pairs >= 0; pairs += 2) shown.insert(shown.end(), {pairs[0], pairs[1]});
    return 1;
  }
  LRESULT sendDocument(UINT message, WPARAM, LPARAM) override {
    // A view of another kind answers 0 to the count messages, which is what the first Entries and
    // Page check relies on.
    if (kind != 3) return 0;
    return message == DOC_QUERYCOUNT ? 12 : message == DOC_QUERYPOSITION ? 4 : message == DOC_QUERYTOTAL ? 12 : 0;
  }
};

TEST_F(RecordBuiltins, TheGridsColumnListAndTheViewsCounts) {
  GridView grid;
  view = &grid;
  EXPECT_EQ(n(0, "N = tableSetFld(\"NAME\", \"R\", 20, \"없음\", 5, \"N\");"), 1);
  // A name without a number after it gets 0, and the unknown name is dropped together with its 5.
  EXPECT_EQ(grid.shown, (std::vector<int32_t>{NAME, 0, R, 20, N, 0}));
  EXPECT_EQ(n(0, "N = Entries() * 10 + Page();"), 0);
  grid.kind = 3;
  // 12 * 10000 + 4 * 100 + 12 keeps the three answers apart.
  EXPECT_EQ(n(0, "N = Entries() * 10000 + Page() * 100 + PageTotal();"), 120412);
  view = nullptr;
  // Without a view Entries falls back to the three records of the table, and both page numbers are
  // 0.
  EXPECT_EQ(n(0, "N = Entries() * 100 + Page() * 10 + PageTotal();"), 300);
}

TEST_F(RecordBuiltins, AColumnListHoldsFiftyPairs) {
  GridView grid;
  view = &grid;
  std::string call = "N = tableSetFld(";
  for (int i = 0; i < 51; ++i) call += std::string(i ? ", " : "") + "\"N\", " + std::to_string(i + 1);
  EXPECT_EQ(n(0, call + ");"), 1);
  // Of 51 pairs 50 arrive, as 100 numbers. The last width is 50, so the pair cut off is the final
  // one, and the call still answers 1.
  ASSERT_EQ(grid.shown.size(), 100u);
  EXPECT_EQ(grid.shown[99], 50);
}

}  // namespace
