/*
 * Checks record selections against a model that works them out by brute force. A test fills a
 * table, computes the expected record numbers from its in-memory rows and the present logical
 * order, makes the selection and compares logicalOrder() with the expectation. A successful
 * selection pushes a level on table.order() and unselect() takes the top one off, so the model has
 * to be asked before the selection it judges. Refusals are checked by their message and by the
 * number of levels left.
 */
#include <gtest/gtest.h>

#include <map>

#include "storage/records/table_records.h"
#include "storage/sorting/table_selection.h"
#include "storage/sorting/table_sort.h"
#include "storage/tables/record_field_flags.h"
#include "tests/storage/language_stand_in.h"
#include "tests/storage/typed_table_fixture.h"

namespace storage_test {
namespace {

class TableSelect : public TypedTable {
 protected:
  static constexpr int kS = 2;
  static constexpr int kI = 0;

  // Filters the present level and keeps its order, so the result is also the expected sequence.
  // Called after the selection it would filter the answer itself.
  std::vector<int32_t> modelWhere(const std::function<bool(int32_t)>& holds) const {
    std::vector<int32_t> out;
    for (int32_t p : logicalOrder())
      if (holds(p)) out.push_back(p);
    return out;
  }
  // Reads the test's own copy in rows, not the file, so rows must match what the table holds.
  int32_t intOf(int32_t pno, int field) const {
    return get<int32_t>(rows[static_cast<size_t>(pno)].data() + offsets[static_cast<size_t>(field)]);
  }
};

TEST_F(TableSelect, SelectionsChooseWhatTheModelChooses) {
  makeTyped(1500, 41);
  for (long pno : {0, 7, 700, 1499}) ASSERT_EQ(table.records().recDelete(pno), 1) << message();
  // recDelete() changed the flag byte in the file but not in rows, and the model reads that byte
  // at position 0 of a record. The rows are therefore taken again from the file.
  rows.clear();
  for (long p = 0; p < 1500; ++p) {
    std::vector<unsigned char> b = bytes("t.yb");
    rows.emplace_back(b.begin() + dataStart + p * recordSize, b.begin() + dataStart + (p + 1) * recordSize);
  }
  // With the order shuffled, a selection that handed its records back in file order would not
  // pass.
  ASSERT_EQ(table.selection().shuffle(), 1);
  long count = -5;
  // Deleted and undeleted records, then the records with an empty field,
  // each a level over the one before.
  std::vector<int32_t> expected = modelWhere([&](int32_t p) { return rows[static_cast<size_t>(p)][0] & RECFLAG_DELETED; });
  ASSERT_EQ(table.selection().recSelectDeleted(1, &count), 1) << message();
  EXPECT_EQ(count, 4);
  EXPECT_EQ(logicalOrder(), expected);
  // Back to all 1500 records; the undeleted ones could not be found within the level of the four
  // deleted ones.
  ASSERT_EQ(table.order().unselect(), 1);
  expected = modelWhere([&](int32_t p) { return !(rows[static_cast<size_t>(p)][0] & RECFLAG_DELETED); });
  ASSERT_EQ(table.selection().recSelectDeleted(0, &count), 1) << message();
  EXPECT_EQ(count, 1496);
  EXPECT_EQ(logicalOrder(), expected);
  // The level beneath now holds the 1496 undeleted records. One empty value among the first
  // kTypedFields + 2 fields is enough to be chosen.
  expected = modelWhere([&](int32_t p) {
    if (rows[static_cast<size_t>(p)][0] & RECFLAG_DELETED) return false;
    for (int f = 0; f < kTypedFields + 2; ++f) {
      const unsigned char* at = rows[static_cast<size_t>(p)].data() + offsets[static_cast<size_t>(f)];
      if (qoIsEmptyValue(at, columns()[static_cast<size_t>(f)].type, widths[static_cast<size_t>(f)])) return true;
    }
    return false;
  });
  ASSERT_EQ(table.selection().recSelectNull(), 1) << message();
  EXPECT_EQ(logicalOrder(), expected);
  EXPECT_EQ(table.order().selected(), 2);
  ASSERT_EQ(table.order().unselectAll(), 1);
  // By condition, through the language.
  StandInLanguage language;
  // The condition gives its answer through result, while the return value 1 says that it could be
  // evaluated. The value is copied with memcpy because a field in a packed record need not be
  // aligned for an int.
  language.condition = [&](cTable*, const char* text, long, char* record, int* result) {
    int32_t i;
    std::memcpy(&i, record + offsets[kI], 4);
    *result = std::string(text) == "I > 1" && i > 1;
    return 1;
  };
  expected = modelWhere([&](int32_t p) { return intOf(p, kI) > 1; });
  long count2 = 0;
  ASSERT_EQ(table.selection().recSelectIf("I > 1", nullptr, nullptr, &count, &count2, 0), 1) << message();
  EXPECT_EQ(logicalOrder(), expected);
  EXPECT_EQ(count, static_cast<long>(expected.size()));
  // count2 was 0 before the call, so the -1 was written by it.
  EXPECT_EQ(count2, -1);
  EXPECT_EQ(table.curRno(), 0);
}

TEST_F(TableSelect, GroupsKeepTheFirstOfEqualValuesAndUnselectLeavesThemSorted) {
  makeTyped(300, 43);
  // The model sorts by kS and keeps the first record of each run of equal values. The level under
  // the groups is expected to stay sorted, which is why the sorted list is kept for the check
  // after unselect().
  std::vector<int32_t> sorted = modelSort(logicalOrder(), {{kS, 1}});
  std::vector<int32_t> expected;
  for (int32_t p : sorted)
    if (expected.empty() || modelCompare(rows[static_cast<size_t>(expected.back())], rows[static_cast<size_t>(p)], kS) != 0)
      expected.push_back(p);
  ASSERT_EQ(table.selection().recSelectGroup(" S ; city"), 1) << message();
  EXPECT_EQ(logicalOrder(), expected);
  ASSERT_EQ(table.order().unselect(), 1);
  EXPECT_EQ(logicalOrder(), sorted);
  EXPECT_EQ(table.selection().recSelectGroup("city,,"), 0);
  EXPECT_EQ(head(), "Field name is not specified.");
}

TEST_F(TableSelect, RangesAreCutToTheRecordsAndBadOnesRefused) {
  makeTyped(10, 47);
  long count = 0;
  ASSERT_EQ(table.selection().recSelectRange(5, 1000000, &count), 1) << message();
  EXPECT_EQ(count, 5);
  EXPECT_EQ(logicalOrder(), (std::vector<int32_t>{5, 6, 7, 8, 9}));
  // A negative start and a start behind the end are refused, unlike the end of 1000000 above,
  // which was cut to the last record, 9. The one level counted afterwards is that earlier
  // selection.
  for (auto [first, last] : {std::pair<long, long>{-1, 3}, {4, 2}}) {
    EXPECT_EQ(table.selection().recSelectRange(first, last, &count), 0);
    EXPECT_EQ(head(), "Invalid record range.");
  }
  EXPECT_EQ(table.order().selected(), 1);
}

TEST_F(TableSelect, ConditionsThatHoldNowhereOrFailPushAsAsked) {
  makeTyped(12, 53);
  StandInLanguage language;
  // "boom" answers 0 for the logical records 0 to 4 and fails at 5, so the selection is stopped
  // with part of the records already tested.
  language.condition = [&](cTable*, const char* text, long logical, char*, int* result) {
    *result = 0;
    if (std::string(text) == "boom" && logical == 5) return qoErrorSetMsg("run-time failure");
    return 1;
  };
  long count = 0, count2 = 0;
  // The last argument decides about an empty result: with 0 it is an error and no level is pushed,
  // with 1 an empty level is pushed and the call succeeds.
  EXPECT_EQ(table.selection().recSelectIf("never", nullptr, nullptr, &count, &count2, 0), 0);
  EXPECT_EQ(head(), "해당 자료가 없습니다.");
  EXPECT_EQ(table.order().selected(), 0);
  ASSERT_EQ(table.selection().recSelectIf("never", nullptr, nullptr, &count, &count2, 1), 1) << message();
  EXPECT_EQ(count, 0);
  EXPECT_EQ(table.order().selected(), 1);
  EXPECT_TRUE(logicalOrder().empty());
  // The empty level has to go first; over it "boom" would find no record 5 to fail at.
  ASSERT_EQ(table.order().unselect(), 1);
  EXPECT_EQ(table.selection().recSelectIf("boom", nullptr, nullptr, &count, &count2, 1), 0);
  EXPECT_EQ(head(), "run-time failure");
  EXPECT_NE(message().find("모으기"), std::string::npos);
  EXPECT_EQ(table.order().selected(), 0);
  EXPECT_EQ(table.selection().recSelectIf("", nullptr, nullptr, &count, &count2, 1), 0);
  EXPECT_EQ(head(), "조건식이 없습니다.");
  EXPECT_EQ(count, -1);
}

TEST_F(TableSelect, QuickSelectionFoldsBothSides) {
  // Makes the field layout without records; the six records below are built by hand from
  // recordSize and offsets.
  makeTyped(0, 1);
  table.close();
  const char* values[] = {"xABCy", "abc", "", "Abc", "가abc", "\x81\x41"};
  rows.clear();
  for (const char* v : values) {
    std::vector<unsigned char> r(static_cast<size_t>(recordSize), 0);
    std::memcpy(r.data() + offsets[kS], v, std::strlen(v));
    rows.push_back(r);
  }
  writeRows();
  ASSERT_EQ(table.open(tablePath().c_str()), 1) << message();
  // chosen lists positions in values, which are also the record numbers. With flags 0, "abc" is
  // found inside "xABCy" whatever the case; with 0x10 the case counts and record 0 drops out. The
  // pair 0x81 0x61 must not find 0x81 0x41, so the second byte is not folded like a plain letter.
  struct Case {
    const char* text;
    int flags;
    std::vector<int32_t> chosen;
  } cases[] = {
      {"abc", 0, {0, 1, 3, 4}},         {"ABC", 0, {0, 1, 3, 4}},       {"abc", 0x10, {1, 4}},
      {"ABC", 0x10, {0}},               {"abc", 0x4, {1, 3}},           {"abc", 0xC, {1, 3}},
      {"xabcy", 0xC, {0}},              {"\x81\x61", 0, {}},            {"\x81\x41", 0xC, {5}},
      {"", 0xC, {2}},                   {"", 0x4, {0, 1, 2, 3, 4, 5}},  {"", 0, {0, 1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    int ok = table.selection().recSelectQuick(c.text, kS, c.flags);
    EXPECT_EQ(ok, c.chosen.empty() ? 0 : 1) << c.text << " " << c.flags;
    // A case without a match pushed no level, so there is none to take off before the next case.
    if (!ok) {
      EXPECT_EQ(head(), "해당 자료가 없습니다.");
      continue;
    }
    EXPECT_EQ(logicalOrder(), c.chosen) << c.text << " " << c.flags;
    ASSERT_EQ(table.order().unselect(), 1);
  }
  // Blob fields select nothing and succeed.
  EXPECT_EQ(table.selection().recSelectQuick("a", kMemoField, 0), 1);
  EXPECT_EQ(table.order().selected(), 0);
  EXPECT_EQ(table.selection().recSelectQuick("a", 99, 0), 0);
  EXPECT_EQ(head(), "항목 번호가 이상합니다.");
}

TEST_F(TableSelect, EverySelectionNeedsALogicalIndex) {
  makeTyped(3, 59);
  table.order().siDestroy();
  long count = 0, count2 = 0;
  StandInLanguage language;
  // The calls are wrapped so that they run one by one after siDestroy(). Two of the messages name
  // an inner function instead of the method called.
  struct Case {
    std::function<int()> select;
    const char* message;
  } cases[] = {
      {[&] { return table.selection().recSelectRange(0, 1, &count); }, "No logical index in recSelectRange()."},
      {[&] { return table.selection().recSelectGroup("S"); }, "No logical index in recSelectGroup()."},
      {[&] { return table.selection().recSelectIf("x", nullptr, nullptr, &count, &count2, 0); },
       "No logical index in _SelectRecordsIf()."},
      {[&] { return table.selection().recSelectDeleted(0, &count); }, "No logical index in _SelectRecordsDeleted()."},
      {[&] { return table.selection().recSelectNull(); }, "No logical index in recSelectNull()."},
      {[&] { return table.selection().recSelectQuick("a", kS, 0); }, "No logical index in recSelectQuick()."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.select(), 0);
    EXPECT_EQ(head(), c.message);
  }
}

TEST_F(TableSelect, ShufflingMakesEveryOrderEquallyLikely) {
  makeTyped(3, 61);
  std::map<std::vector<int32_t>, int> seen;
  for (int k = 0; k < 6000; ++k) {
    // Each shuffle starts again from file order. Shuffles piled on one another would even out a
    // bias that a single one has.
    ASSERT_EQ(dbSortRelease(&table), 1);
    ASSERT_EQ(table.selection().shuffle(), 1);
    ++seen[logicalOrder()];
  }
  // About 1000 each; 200 away is seven standard deviations.
  ASSERT_EQ(seen.size(), 6u);
  // An order that did not turn up has no entry here; the check for all 3! = 6 orders before the
  // loop catches that.
  for (auto& [order, times] : seen) {
    EXPECT_GT(times, 800);
    EXPECT_LT(times, 1200);
  }
}

}  // namespace
}  // namespace storage_test
