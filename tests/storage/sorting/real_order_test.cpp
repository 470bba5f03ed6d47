// Reals in indexes, sorts and comparisons: one total order, NaN lowest and
// equal to any NaN, -0.0 equal to 0.0, the same for an index built entry by
// entry and one built in bulk.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "storage/indexes/index_key.h"
#include "storage/indexes/table_indexes.h"
#include "storage/records/paste_counters.h"
#include "storage/records/table_records.h"
#include "storage/tables/field_values.h"
#include "tests/storage/keyed_table_fixture.h"

namespace storage_test {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// A NaN with the sign bit set and its own payload, so its bytes differ from kNaN. A comparison by
// raw bytes would tell the two apart. memcpy carries the bits over unchanged.
double otherNaN() {
  uint64_t bits = 0xFFF8000000000123ULL;
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

TEST(RealOrder, OneTotalOrder) {
  struct Case {
    double a, b;
    int sign;
  } cases[] = {
      {kNaN, kNaN, 0},   {kNaN, otherNaN(), 0}, {kNaN, -kInf, -1}, {-kInf, kNaN, 1}, {kNaN, 0.0, -1},
      {-0.0, 0.0, 0},    {0.0, -0.0, 0},       {-kInf, -1.0, -1}, {1.0, 2.0, -1},    {2.0, 1.0, 1},
      {kInf, kNaN, 1},   {-1e308, -kInf, 1},
  };
  for (const Case& c : cases) {
    int r = fiCompareReals(c.a, c.b);
    // Just the sign of fiCompareReals is checked, so its result is reduced to -1, 0 or 1.
    // dbCompareFldEx must return exactly these values.
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " " << c.b;
    EXPECT_EQ(dbCompareFldEx(&c.a, &c.b, TYPE_DOUBLE, 8, 0), c.sign) << c.a << " " << c.b;
  }
}

class RealIndex : public KeyedTable {
 protected:
  // Fields: R real (offset 5, indexed), N int (13); record size 17.
  void makeRealTable() {
    cFldList list;
    addField(list, "R", TYPE_DOUBLE, 0, FLD_INDEX);
    addField(list, "N", TYPE_INT);
    makeTableOf(list);
    // The index is built while the table has no records, so the later appends have to add their
    // entries one at a time.
    ASSERT_EQ(fiRebuildIndexesOfFile(tablePath().c_str(), FI_REBUILD_FIELDS), 1) << message();
    ASSERT_EQ(table.open(tablePath().c_str()), 1) << message();
  }
  void appendValue(double r, int32_t n) {
    std::vector<char> record(17, 0);
    std::memcpy(&record[5], &r, 8);
    std::memcpy(&record[13], &n, 4);
    cPasteFromFile counters;
    ASSERT_EQ(table.records().recAppend(record.data(), 1, 0, &counters, nullptr), 1) << message();
  }
  // The record numbers the index holds for the value.
  std::vector<int> found(double r) const {
    HFILE f = fiOpenRead(tablePath().c_str(), 0, INDEX_FIELD);
    EXPECT_NE(f, nullptr) << message();
    cArrayInt numbers;
    // Error reporting is paused for this one search and must be started again before the function
    // returns.
    qoErrorStop();
    fiFindAll(f, &r, numbers, 0);
    qoErrorStart();
    fiClose(f);
    std::vector<int> out;
    for (int i = 0; i < numbers.count(); ++i) out.push_back(numbers[i]);
    return out;
  }
};

TEST_F(RealIndex, AKeyFoundBeforeARebuildIsFoundAfterIt) {
  makeRealTable();
  // Records 1, 4 and 7 hold NaNs, with other bits in 4; 3 and 5 hold the two zeros. Looking up 0.0
  // or -0.0 must therefore give both 3 and 5.
  const double values[] = {1.5, kNaN, -kInf, 0.0, otherNaN(), -0.0, 3.0, kNaN, -2.0, 1.5};
  for (int i = 0; i < 10; ++i) appendValue(values[i], i);
  struct Want {
    double value;
    std::vector<int> records;
  } wants[] = {
      {kNaN, {1, 4, 7}}, {-kInf, {2}}, {-2.0, {8}}, {0.0, {3, 5}}, {-0.0, {3, 5}}, {1.5, {0, 9}}, {3.0, {6}},
  };
  for (const Want& w : wants) EXPECT_EQ(found(w.value), w.records) << "entry by entry " << w.value;
  // Builds the index anew from the stored records. The same wants are then checked again, so a
  // difference between the two ways of building shows up as a changed list.
  ASSERT_EQ(dbRebuildIndexFiles(&table, FI_REBUILD_FIELDS), 1) << message();
  for (const Want& w : wants) EXPECT_EQ(found(w.value), w.records) << "in bulk " << w.value;
}

}  // namespace
}  // namespace storage_test
