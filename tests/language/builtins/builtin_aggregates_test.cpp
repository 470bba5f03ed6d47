// Field aggregates run from procedure source over a real table: sums and
// means skip nulls, bounds by the field's type, spreads, the nulls of an
// empty table, and a report's band range.
#include <gtest/gtest.h>

#include <cmath>

#include "core/document_messages.h"
#include "core/value_type.h"
#include "language/executor/run_view.h"
#include "tests/language/stored_builtin_fixture.h"

namespace {

class AggregateBuiltins : public StoredBuiltinRun {};

// A report laid out over the band of records 1 to 2.
struct BandView : cRunView {
  uint16_t viewType() override { return 4; }
  int hasBaseTable() override { return 1; }
  int proc(int, uint16_t, const char*, cString&) override { return 0; }
  int procCompiled(int, uint16_t, const char*, cBuffer&) override { return 0; }
  LRESULT sendDocument(UINT message, WPARAM, LPARAM) override {
    return message == DOC_QUERYFIRST ? 1 : message == DOC_QUERYLAST ? 2 : 0;
  }
};

TEST_F(AggregateBuiltins, SumsMeansAndBoundsSkipNulls) {
  append(1, 1.5, 10, 20240105, 235959);
  append(QO_EMPTY_INT, QO_EMPTY_DOUBLE, QO_EMPTY_BIGINT, 20231231, 1);
  append(2, -4, 30, QO_EMPTY_INT, QO_EMPTY_INT);
  std::vector<char> b;
  // Each run must leave the stored rows alone for these values to hold: the first source assigns 3
  // to B, yet B.min() later still finds 10, the least of 10 and 30.
  const struct {
    const char* source;
    Field field;
    int64_t expected;
  } ints[] = {
      {"B = Sum(N);", B, 3},       {"N = Max(N);", N, 2},        {"N = Min(N);", N, 1},
      {"B = N.sum();", B, 3},      {"B = N.max();", B, 2},       {"B = B.min();", B, 10},
      {"B = Max(B);", B, 30},      {"B = Sum(B);", B, 40},       {"N = Max(D);", N, 20240105},
      {"D = D.min();", D, 20231231}, {"T = T.max();", T, 235959}, {"N = Min(T);", N, 1},
  };
  for (const auto& c : ints) {
    ASSERT_TRUE(runOn(0, c.source, &b)) << c.source << message();
    // B is read as 8 bytes and N, D and T as 4, so dates and times compare as plain numbers such
    // as 20240105.
    int64_t got = c.field == B ? valueIn<int64_t>(b, B) : valueIn<int32_t>(b, c.field);
    EXPECT_EQ(got, c.expected) << c.source;
  }
  // The middle record is null in N and R, so two values count. N holds 1 and 2: mean 1.5, squared
  // deviations 0.25 + 0.25, which var divides by 2 (0.25) and samVar by 1 (0.5). R holds 1.5 and
  // -4: mean -1.25, deviations of 2.75, so samStd is the root of 2 * 7.5625 = 15.125.
  const struct {
    const char* source;
    double expected;
  } reals[] = {
      {"R = Average(N);", 1.5},   {"R = N.average();", 1.5}, {"R = Sum(R);", -2.5},    {"R = R.sum();", -2.5},
      {"R = Max(R);", 1.5},       {"R = R.min();", -4},      {"R = Average(R);", -1.25}, {"R = N.var();", 0.25},
      {"R = N.samVar();", 0.5},   {"R = N.std();", 0.5},     {"R = R.samStd();", std::sqrt(15.125)},
  };
  for (const auto& c : reals) {
    ASSERT_TRUE(runOn(0, c.source, &b)) << c.source << message();
    EXPECT_DOUBLE_EQ(valueIn<double>(b, R), c.expected) << c.source;
  }
}

TEST_F(AggregateBuiltins, AnEmptyTableGivesNulls) {
  std::vector<char> b;
  // With no record appended, even the sum is null and not 0.
  ASSERT_TRUE(runOn(0, "B = Sum(N); R = Average(N); N = Max(N);", &b)) << message();
  EXPECT_EQ(valueIn<int64_t>(b, B), QO_EMPTY_BIGINT);
  EXPECT_EQ(valueIn<double>(b, R), QO_EMPTY_DOUBLE);
  EXPECT_EQ(valueIn<int32_t>(b, N), QO_EMPTY_INT);
  ASSERT_TRUE(runOn(0, "R = N.std();", &b));
  EXPECT_EQ(valueIn<double>(b, R), QO_EMPTY_DOUBLE);
}

// Unlike the empty table, two records are visited here, but neither has a value in N to become the
// maximum.
TEST_F(AggregateBuiltins, AllNullValuesGiveTheNullBound) {
  append(QO_EMPTY_INT, 0);
  append(QO_EMPTY_INT, 0);
  std::vector<char> b;
  ASSERT_TRUE(runOn(0, "N = Max(N);", &b));
  EXPECT_EQ(valueIn<int32_t>(b, N), QO_EMPTY_INT);
}

TEST_F(AggregateBuiltins, AReportCountsTheBandItLaysOut) {
  // Records 0 to 3 hold 1 to 4, so the band holds 2 and 3: sum 5, mean 2.5. All four would sum to
  // 10, which is how the result shows that the band was used.
  for (int i = 1; i <= 4; ++i) append(i, i);
  BandView band;
  view = &band;
  std::vector<char> b;
  ASSERT_TRUE(runOn(1, "B = Sum(N); R = R.average();", &b)) << message();
  EXPECT_EQ(valueIn<int64_t>(b, B), 5);
  EXPECT_DOUBLE_EQ(valueIn<double>(b, R), 2.5);
}

}  // namespace
