/*
 * Checks minimum, maximum, sum and variance of one field over a range of records. A test opens the
 * table, writes records numbered from 0, then asks table.values() for a field by number with a
 * first and last record; -1, -1 takes the whole table. The integer methods answer QO_EMPTY_BIGINT
 * when they have no result, the real ones and the variance QO_EMPTY_DOUBLE. That value stands both
 * for a refused call and for a range without values, so several tests also look at the pending
 * error to tell the two apart.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/date_time.h"
#include "storage/tables/field_values.h"
#include "tests/storage/field_values_fixture.h"

namespace {

using namespace storage_test;

// Adds a one-column filler to the shared fixture. recordsOf opens the table itself, so a test
// calls it once and goes to writeRecords directly for a second set of records.
class FieldAggregates : public FieldValues {
 protected:
  // Records whose field i holds the values in order.
  template <typename T>
  void recordsOf(int i, const std::vector<T>& values) {
    openTable();
    writeRecords(static_cast<long>(values.size()), [&](char* r, long k) { putIn<T>(r, i, values[static_cast<size_t>(k)]); });
  }
  // The first line of a message is its text; the lines below it name the task that failed. Without
  // a line break find gives npos and the whole message comes back.
  static std::string headOf(const std::string& m) { return m.substr(0, m.find('\n')); }
};

TEST_F(FieldAggregates, MinimumAndMaximumOfDatesSkipEmptyValues) {
  recordsOf<int32_t>(F_DATE, {20240105, QO_EMPTY_DATE, 0, 20231231});
  // Dates are stored as yyyymmdd numbers but come out as day numbers, so 20231231 is compared with
  // the day number of 2023-12-31. The stored 0 would win the minimum if it were not taken as
  // empty.
  EXPECT_EQ(table.values().fldMin(F_DATE, -1, -1), _GetXdayFromYMD(2023, 12, 31));
  EXPECT_EQ(table.values().fldMax(F_DATE, -1, -1), _GetXdayFromYMD(2024, 1, 5));
  // Records 1 and 2 hold the empty date and 0, so the range has no value at all. That is an
  // answer, not an error, as the next check shows.
  EXPECT_EQ(table.values().fldMin(F_DATE, 1, 2), QO_EMPTY_BIGINT);
  EXPECT_FALSE(qoErrorPending());
}

TEST_F(FieldAggregates, MinimumAndMaximumOfTimesAndNumbers) {
  openTable();
  writeRecords(3, [&](char* r, long k) {
    // Times are stored as hhmmss digits: 10203 is 01:02:03. Each of the time, int and real fields
    // has one empty record, so a skipped value is tested for each.
    putIn<int32_t>(r, F_TIME, k == 0 ? 10203 : (k == 1 ? 235959 : QO_EMPTY_TIME));
    putIn<int32_t>(r, F_N, k == 2 ? QO_EMPTY_INT : static_cast<int32_t>(-7 * (k + 1)));
    putIn<int64_t>(r, F_BIG, k == 0 ? (int64_t{1} << 40) : -(int64_t{1} << 41));
    putIn<double>(r, F_REAL, k == 1 ? QO_EMPTY_DOUBLE : 0.5 * static_cast<double>(k + 1));
  });
  EXPECT_EQ(table.values().fldMin(F_TIME, -1, -1), _GetXtimeFromHMS(1, 2, 3));
  EXPECT_EQ(table.values().fldMax(F_TIME, -1, -1), _GetXtimeFromHMS(23, 59, 59));
  EXPECT_EQ(table.values().fldMin(F_N, -1, -1), -14);
  EXPECT_EQ(table.values().fldMax(F_N, -1, -1), -7);
  // Only three records exist, so an end of 99 stops at the last one; the next call does the same
  // for a start of -3.
  EXPECT_EQ(table.values().fldMax(F_BIG, 0, 99), int64_t{1} << 40);
  EXPECT_EQ(table.values().fldMin(F_BIG, -3, 99), -(int64_t{1} << 41));
  EXPECT_EQ(table.values().fldMinDoub(F_REAL, -1, -1), 0.5);
  EXPECT_EQ(table.values().fldMaxDoub(F_REAL, -1, -1), 1.5);
}

TEST_F(FieldAggregates, AReversedRangeIsRefusedWithItsMessage) {
  recordsOf<int32_t>(F_N, {1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_EQ(table.values().fldMax(F_N, 5, 2), QO_EMPTY_BIGINT);
  std::string m = message();
  EXPECT_EQ(headOf(m), "End record number is greater than start record number.");
  EXPECT_NE(m.find("fldMax()."), std::string::npos);
  // Cleared so that the next message can come only from fldMinDoub.
  qoErrorClear();
  EXPECT_EQ(table.values().fldMinDoub(F_REAL, 5, 2), QO_EMPTY_DOUBLE);
  EXPECT_NE(message().find("fldMinDoub()."), std::string::npos);
}

TEST_F(FieldAggregates, TypesWithoutAnOrderAreRefusedByName) {
  recordsOf<int32_t>(F_N, {1});
  struct Case {
    int field;
    bool max, real;
    const char* task;
    const char* tail;
  } cases[] = {
      {F_NAME, false, false, "fldMin().", " 형식은 최소값를 구할 수 없습니다."},
      {F_REAL, true, false, "fldMax().", " 형식은 최대값를 구할 수 없습니다."},
      {F_N, false, true, "fldMinDoub().", " 형식은 최소값를 구할 수 없습니다."},
      {F_BOOL, true, true, "fldMaxDoub().", " 형식은 최대값를 구할 수 없습니다."},
  };
  for (const Case& c : cases) {
    // Each case starts without an error, so the message read below belongs to its own call.
    qoErrorClear();
    if (c.real) {
      double v = c.max ? table.values().fldMaxDoub(c.field, -1, -1) : table.values().fldMinDoub(c.field, -1, -1);
      EXPECT_EQ(v, QO_EMPTY_DOUBLE);
    } else {
      int64_t v = c.max ? table.values().fldMax(c.field, -1, -1) : table.values().fldMin(c.field, -1, -1);
      EXPECT_EQ(v, QO_EMPTY_BIGINT);
    }
    std::string m = message();
    // The refusal opens with the type's name, taken here from the field itself, and the tail tells
    // minimum from maximum.
    EXPECT_EQ(headOf(m), std::string(cType(field(c.field)->type).name().data()) + c.tail);
    EXPECT_NE(m.find(c.task), std::string::npos) << m;
  }
}

TEST_F(FieldAggregates, SumsCountTheRecordsThereAre) {
  recordsOf<int32_t>(F_N, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  long count = -1;
  EXPECT_EQ(table.values().fldSum(F_N, 0, 1000, &count), 55);
  EXPECT_EQ(count, 10);
  // The range -4 to 2 is read as records 0 to 2: 1 + 2 + 3 = 6 from three records.
  EXPECT_EQ(table.values().fldSum(F_N, -4, 2, &count), 6);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(table.values().fldSum(F_N, 7, 3, &count), QO_EMPTY_BIGINT);
  // A refused range sets the count to 0 and does not leave the 3 of the call before.
  EXPECT_EQ(count, 0);
  // Other types: real, text; short is taken and sums to 0.
  EXPECT_EQ(table.values().fldSum(F_REAL, -1, -1, &count), QO_EMPTY_BIGINT);
  EXPECT_EQ(table.values().fldSum(F_NAME, -1, -1, nullptr), QO_EMPTY_BIGINT);
  EXPECT_EQ(table.values().fldSum(F_SHORT, -1, -1, nullptr), 0);
  EXPECT_EQ(table.values().fldSum(77, -1, -1, nullptr), QO_EMPTY_BIGINT);
  EXPECT_EQ(table.values().fldSumDoub(F_N, -1, -1, nullptr), QO_EMPTY_DOUBLE);
}

TEST_F(FieldAggregates, SumsSkipEmptyValues) {
  recordsOf<double>(F_REAL, {1.5, QO_EMPTY_DOUBLE, 2.25});
  long count = 0;
  EXPECT_EQ(table.values().fldSumDoub(F_REAL, -1, -1, &count), 3.75);
  EXPECT_EQ(count, 2);
  // The second writeRecords replaces the first set: the count of 0 below shows that 1.5 and 2.25
  // are gone.
  writeRecords(2, [&](char* r, long) { putIn<double>(r, F_REAL, QO_EMPTY_DOUBLE); });
  // Records with only empty values sum to 0.0 with a count of 0, while a table without records
  // answers QO_EMPTY_DOUBLE. The count is what tells a true zero from no values.
  EXPECT_EQ(table.values().fldSumDoub(F_REAL, -1, -1, &count), 0.0);
  EXPECT_EQ(count, 0);
}

TEST_F(FieldAggregates, AnEmptyTableHasNoAggregates) {
  openTable();
  EXPECT_EQ(table.values().fldSum(F_N, -1, -1, nullptr), QO_EMPTY_BIGINT);
  EXPECT_EQ(table.values().fldSumDoub(F_REAL, -1, -1, nullptr), QO_EMPTY_DOUBLE);
  EXPECT_EQ(table.values().fldMin(F_N, -1, -1), QO_EMPTY_BIGINT);
  EXPECT_EQ(table.values().fldMaxDoub(F_REAL, -1, -1), QO_EMPTY_DOUBLE);
  EXPECT_EQ(table.values().fldVariance(F_N, -1, -1, 0), QO_EMPTY_DOUBLE);
  EXPECT_FALSE(qoErrorPending()) << message();
}

TEST_F(FieldAggregates, VarianceOfThePopulationAndOfASample) {
  std::vector<int32_t> values = {2, 4, 4, 4, 5, 5, 7, 9};
  recordsOf<int32_t>(F_N, values);
  // The mean is 40 / 8 = 5 and the squared distances add up to 32. A last argument of 0 divides by
  // the 8 values and gives 4; 1 divides by 7.
  EXPECT_DOUBLE_EQ(table.values().fldVariance(F_N, -1, -1, 0), 4.0);
  EXPECT_DOUBLE_EQ(table.values().fldVariance(F_N, -1, -1, 1), 32.0 / 7.0);
  writeRecords(8, [&](char* r, long k) {
    putIn<double>(r, F_REAL, values[static_cast<size_t>(k)]);
    putIn<int64_t>(r, F_BIG, values[static_cast<size_t>(k)]);
  });
  EXPECT_DOUBLE_EQ(table.values().fldVariance(F_REAL, -1, -1, 0), 4.0);
  EXPECT_DOUBLE_EQ(table.values().fldVariance(F_BIG, -1, -1, 1), 32.0 / 7.0);
  // One value: no sample variance; the population's is 0.
  EXPECT_EQ(table.values().fldVariance(F_N, 3, 3, 1), QO_EMPTY_DOUBLE);
  EXPECT_EQ(table.values().fldVariance(F_N, 3, 3, 0), 0.0);
  // Only empty values: nothing to divide by.
  writeRecords(2, [&](char* r, long) { putIn<int32_t>(r, F_N, QO_EMPTY_INT); });
  // The divisor is the number of values that are not empty, here 0, so the result is NaN. A caller
  // who compares with QO_EMPTY_DOUBLE alone misses this case.
  EXPECT_TRUE(std::isnan(table.values().fldVariance(F_N, -1, -1, 0)));
  EXPECT_EQ(table.values().fldVariance(F_DATE, -1, -1, 0), QO_EMPTY_DOUBLE);
}

TEST_F(FieldAggregates, RangesReadAcrossBlocks) {
  openTable();
  // More records than one block of 1000 and than one transfer block.
  long n = 1024000 / table.recSize() + 1500;
  writeRecords(n, [&](char* r, long k) {
    putIn<int32_t>(r, F_N, static_cast<int32_t>(k % 1000));
    // The lowest real value sits in the very last record, so the minimum is right only if the last
    // block is read too.
    putIn<double>(r, F_REAL, k == n - 1 ? -3.0 : 1.0);
  });
  // Records 500 to 999 hold 500 to 999; the first 0 in the range is record 1000, past the first
  // thousand.
  EXPECT_EQ(table.values().fldMin(F_N, 500, n - 1), 0);
  // Records 1001 to 1998 hold 1 to 998. Reading one record too many would reach 1999 and give 999.
  EXPECT_EQ(table.values().fldMax(F_N, 1001, 1998), 998);
  EXPECT_EQ(table.values().fldMinDoub(F_REAL, -1, -1), -3.0);
  long count = 0;
  EXPECT_EQ(table.values().fldSumDoub(F_REAL, -1, -1, &count), static_cast<double>(n - 1) - 3.0);
  EXPECT_EQ(count, n);
  int64_t expected = 0;
  for (long k = 0; k < n; ++k) expected += k % 1000;
  EXPECT_EQ(table.values().fldSum(F_N, -1, -1, nullptr), expected);
}

}  // namespace
