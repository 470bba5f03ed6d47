// Selecting the records of a table file by a condition text, and finding a
// record by the value of a script variable, through the language.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/value_arrays.h"
#include "core/value_type.h"
#include "language/executor/record_find_var.h"
#include "language/executor/run_procedures.h"
#include "language/variables/variables.h"
#include "storage/records/table_records.h"
#include "storage/tables/language_link.h"
#include "tests/language/run_fixtures.h"
#include "tests/language/stored_builtin_fixture.h"

namespace {

class StoredSelect : public StoredBuiltinRun {
 protected:
  std::vector<int32_t> order() const {
    std::vector<int32_t> out;
    for (int i = 0; i < table.order().logicalIndex()->count(); ++i) out.push_back((*table.order().logicalIndex())[i]);
    return out;
  }
};

TEST_F(StoredSelect, AConditionTextSelectsTheRecordsItHoldsFor) {
  for (int n : {5, 1, 7, 3, 9}) append(n, 0.5);
  long count = 0, count2 = 0;
  ASSERT_EQ(selectRecordsIf(&run, "N > 4", view, nullptr, &count, &count2, 0), 1) << errorMessage();
  EXPECT_EQ(count, 3);
  EXPECT_EQ(count2, -1);
  EXPECT_EQ(order(), (std::vector<int32_t>{0, 2, 4}));
  // Nothing holds, or the text does not compile: nothing is pushed.
  EXPECT_EQ(selectRecordsIf(&run, "N > 100", view, nullptr, &count, &count2, 0), 0);
  EXPECT_EQ(errorMessage().substr(0, 21), "해당 자료가 없습니다.");
  EXPECT_EQ(selectRecordsIf(&run, "N >", view, nullptr, &count, &count2, 0), 0);
  EXPECT_EQ(count, -1);
  EXPECT_EQ(table.order().selected(), 1);
  ASSERT_EQ(table.order().unselect(), 1);
  EXPECT_EQ(order(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
}

// A block of records read at once meets a condition as each record alone
// does, also where the condition looks at a neighbour that lies outside the
// block (read from the table) or past the last record (all zero bytes).
TEST_F(StoredSelect, ABlockOfRecordsMeetsAConditionAsEachRecordAlone) {
  const int32_t values[] = {5, 1, 7, 3, 9, 9, 2, 8};
  const long total = static_cast<long>(std::size(values));
  for (int32_t n : values) append(n, n / 10.0);
  const int size = table.recSize();
  std::vector<char> records(static_cast<size_t>(size * total));
  ASSERT_EQ(table.records().recReadWithPno(records.data(), 0, total), total);
  auto n = [&](long i) { return i >= 0 && i < total ? values[i] : 0; };
  struct Case {
    const char* text;
    std::function<bool(long)> holds;
  } cases[] = {
      {"N > 4", [&](long i) { return n(i) > 4; }},
      {"N > prev.N", [&](long i) { return n(i) > n(i - 1); }},
      {"next.N < N", [&](long i) { return n(i + 1) < n(i); }},
      {"R >= 0.5 && N != 9", [&](long i) { return n(i) >= 5 && n(i) != 9; }},
  };
  for (const Case& c : cases) {
    std::unique_ptr<cRecordCondition> condition(languageLink().compileCondition(&table, c.text, nullptr));
    ASSERT_TRUE(condition) << c.text << ": " << errorMessage();
    for (long first : {0L, 3L, 7L}) {
      std::vector<uint8_t> met(static_cast<size_t>(total - first), 7);
      ASSERT_EQ(condition->testBlock(first, records.data() + first * size, total - first, size, met.data()), 1)
          << c.text << ": " << errorMessage();
      for (long i = first; i < total; ++i) {
        EXPECT_EQ(met[static_cast<size_t>(i - first)], c.holds(i) ? 1 : 0) << c.text << " from " << first << " at " << i;
        int alone = 7;
        ASSERT_EQ(condition->test(i, records.data() + i * size, &alone), 1);
        EXPECT_EQ(alone, met[static_cast<size_t>(i - first)]) << c.text << " at " << i;
      }
    }
  }
}

// A run-time error stops the block at its record with the error's message;
// the records before it keep their results. Selecting by that condition
// pushes nothing.
TEST_F(StoredSelect, ARunTimeErrorStopsTheBlockAtItsRecord) {
  for (int n : {1, 0, 1, 5, 0}) append(n, 0.5);
  const int size = table.recSize();
  std::vector<char> records(static_cast<size_t>(size * 5));
  ASSERT_EQ(table.records().recReadWithPno(records.data(), 0, 5), 5);
  std::unique_ptr<cRecordCondition> condition(languageLink().compileCondition(&table, "Acos(N) < 1", nullptr));
  ASSERT_TRUE(condition) << errorMessage();
  std::vector<uint8_t> met(5, 7);
  EXPECT_EQ(condition->testBlock(0, records.data(), 5, size, met.data()), 0);
  EXPECT_EQ(errorMessage(), "acos : -1보다 작거나 1보다 큰 수를 계산할 수 없습니다.");
  EXPECT_EQ(met, (std::vector<uint8_t>{1, 0, 1, 7, 7}));
  long count = 0, count2 = 0;
  EXPECT_EQ(selectRecordsIf(&run, "Acos(N) < 1", view, nullptr, &count, &count2, 1), 0);
  EXPECT_EQ(errorMessage().substr(0, 55), "acos : -1보다 작거나 1보다 큰 수를 계산할 수 없습니다.");
  EXPECT_EQ(table.order().selected(), 0);
}

TEST_F(StoredSelect, AVariableSuppliesTheValueToFind) {
  for (int n : {5, 1, 7, 3, 7}) append(n, 0.5);
  cVarList globals, locals;
  GlobalsHost host;
  host.globals = &globals;
  auto declare = [](cVarList& list, const char* name, unsigned short type, const void* value) {
    cVar* v = list.append();
    v->setName(name);
    v->setType(type);
    v->alloc();
    v->setData(value);
  };
  int32_t seven = 7, three = 3;
  int64_t big = 7;
  declare(globals, "x", TYPE_INT, &three);
  declare(globals, "x", TYPE_INT, &seven);  // the last declared counts
  declare(locals, "y", TYPE_BIGINT, &big);
  long out = -9;
  ASSERT_EQ(dbFindRecordWithVar(&table, -1, N, "x", &locals, 0, &out), 1) << errorMessage();
  EXPECT_EQ(out, 2);
  ASSERT_EQ(dbFindRecordWithVar(&table, 2, N, "x", &locals, 0, &out), 1);
  EXPECT_EQ(out, 4);
  ASSERT_EQ(dbFindRecordWithVar(&table, 4, N, "x", &locals, 0, &out), 1);
  EXPECT_EQ(out, -1);
  EXPECT_EQ(dbFindRecordWithVar(&table, -1, N, "y", &locals, 0, &out), 0);
  EXPECT_EQ(errorMessage().substr(0, 43), "Variable type is different from field type.");
  EXPECT_EQ(dbFindRecordWithVar(&table, -1, N, "zz", &locals, 0, &out), 0);
  EXPECT_EQ(errorMessage().substr(0, 39), "The variable name is not declared. - zz");
}

}  // namespace
