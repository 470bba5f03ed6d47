// The array methods run from procedure source: 1-based positions and "not
// found" as 0, growing and shrinking, statistics and their nulls, sorting,
// shuffles that keep every value once, splitting texts, and counts too
// large to hold refused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/value_type.h"
#include "tests/language/builtin_fixtures.h"

namespace {

class ArrayBuiltins : public BuiltinRun {};

struct IntCase {
  const char* source;
  int32_t expected;
};

// An ints array holding 3, 1, 2 before each statement.
const std::string kInts = "ints a; a.add(3); a.add(1); a.add(2); ";

// Each source starts with kInts, so a row works on a new 3, 1, 2 and sees no change made by
// another row.
TEST_F(ArrayBuiltins, IntegerArrays) {
  // Rows that check two things pack them as result * 10 + state. insert(4, 7) appends at one past
  // the end: position 4, value 7, so 47. insert(1, 7) answers 1 and pushes the old first value 3
  // to position 2, so 13. Positions 0 and 5 are refused with 0 and the count stays 3, so 0 * 10 +
  // 3. Reading or removing outside 1..count changes nothing and raises no error.
  const IntCase cases[] = {
      {"값 = a.add(5);", 4},
      {"값 = a.find(2);", 3},
      {"값 = a.find(9);", 0},
      {"값 = a.value(9);", 0},
      {"값 = a.value(1);", 3},
      {"값 = a.count();", 3},
      {"값 = a.insert(4, 7); 값 = 값 * 10 + a.value(4);", 47},
      {"값 = a.insert(1, 7); 값 = 값 * 10 + a.value(2);", 13},
      {"값 = a.insert(0, 7); 값 = 값 * 10 + a.count();", 3},
      {"값 = a.insert(5, 7); 값 = 값 * 10 + a.count();", 3},
      {"a.remove(1); 값 = a.value(1);", 1},
      {"a.remove(0); a.remove(4); 값 = a.count();", 3},
      {"a.replace(2, 9); 값 = a.value(2);", 9},
      {"a.replace(9, 9); 값 = a.find(9);", 0},
      {"a.removeAll(); 값 = a.count();", 0},
      {"a.setCount(5); 값 = a.count() * 10 + a.value(5);", 50},
      {"a.setCount(1); 값 = a.count() * 10 + a.value(1);", 13},
      {"a.fill(4); 값 = a.value(1) + a.value(2) + a.value(3);", 12},
      {"a.sort(0); 값 = a.value(1) * 100 + a.value(2) * 10 + a.value(3);", 123},
      {"a.sort(1); 값 = a.value(1) * 100 + a.value(2) * 10 + a.value(3);", 321},
      {"값 = a.max() * 10 + a.min();", 31},
  };
  for (const IntCase& c : cases) EXPECT_EQ(intIn(run(kInts + c.source)), c.expected) << c.source;
  EXPECT_EQ(bigIn(run(kInts + "총계 = a.sum();")), 6);
  EXPECT_DOUBLE_EQ(realIn(run(kInts + "금액 = a.average();")), 2);
  // The deviations from the average 2 are 1, -1 and 0, with squares adding up to 2. var divides by
  // the count (2 / 3), samVar by the count less one (2 / 2), and std and samStd are their roots.
  EXPECT_DOUBLE_EQ(realIn(run(kInts + "금액 = a.var();")), 2.0 / 3);
  EXPECT_DOUBLE_EQ(realIn(run(kInts + "금액 = a.samVar();")), 1);
  EXPECT_DOUBLE_EQ(realIn(run(kInts + "금액 = a.std();")), std::sqrt(2.0 / 3));
  EXPECT_DOUBLE_EQ(realIn(run(kInts + "금액 = a.samStd();")), 1);
}

TEST_F(ArrayBuiltins, StatisticsOfTooFewValuesAreNull) {
  EXPECT_EQ(bigIn(run("ints a; 총계 = a.sum();")), QO_EMPTY_BIGINT);
  // The empty array's null has to survive the assignment to the 64-bit field as that field's own
  // null, not as a plain number.
  EXPECT_EQ(bigIn(run("ints a; 총계 = a.max();")), QO_EMPTY_BIGINT);
  EXPECT_EQ(realIn(run("ints a; 금액 = a.average();")), QO_EMPTY_DOUBLE);
  // One value is enough for an average but not for the sample forms, which would divide by 1 - 1 =
  // 0.
  EXPECT_EQ(realIn(run("ints a; a.add(4); 금액 = a.samVar();")), QO_EMPTY_DOUBLE);
  EXPECT_EQ(realIn(run("ints a; a.add(4); 금액 = a.samStd();")), QO_EMPTY_DOUBLE);
  EXPECT_EQ(realIn(run("doubles d; 금액 = d.sum();")), QO_EMPTY_DOUBLE);
  EXPECT_EQ(realIn(run("doubles d; 금액 = d.var();")), QO_EMPTY_DOUBLE);
}

TEST_F(ArrayBuiltins, RealArrays) {
  // These values are exact in binary, so find can match -2.25 by equality and the sum 3.25 carries
  // no rounding.
  const std::string d = "doubles d; d.add(1.5); d.add(-2.25); d.add(4); ";
  EXPECT_DOUBLE_EQ(realIn(run(d + "금액 = d.sum();")), 3.25);
  EXPECT_DOUBLE_EQ(realIn(run(d + "금액 = d.min();")), -2.25);
  EXPECT_DOUBLE_EQ(realIn(run(d + "금액 = d.max();")), 4);
  EXPECT_DOUBLE_EQ(realIn(run(d + "금액 = d.value(2);")), -2.25);
  EXPECT_EQ(intIn(run(d + "값 = d.find(-2.25);")), 2);
  EXPECT_EQ(intIn(run(d + "값 = d.find(-2.2);")), 0);
  EXPECT_DOUBLE_EQ(realIn(run(d + "d.sort(0); 금액 = d.value(1);")), -2.25);
  // The inserted 9.5 is read back at position 2 and the count has grown to 4, which gives 13.5.
  EXPECT_DOUBLE_EQ(realIn(run(d + "d.insert(2, 9.5); 금액 = d.value(2) + d.count();")), 13.5);
}

TEST_F(ArrayBuiltins, TextArrays) {
  // addBySep drops the blanks around " b ". addBySize with 3 bytes holds one two-byte syllable and
  // never half of the next, so four syllables make four pieces. A position past the end reads as
  // empty text.
  const struct {
    const char* source;
    const char* expected;
  } cases[] = {
      {"문자들 s; s.addBySep(\"a; b ;c\", \";\", 0); 글자 = s.text(1) + s.text(2) + s.text(3) + String(s.count());", "abc3"},
      {"문자들 s; s.add(\"가나\"); s.add(\"\"); 글자 = s.text(2) + \"|\" + s.text(1) + s.text(9);", "|가나"},
      {"문자들 s; s.add(\"b\"); s.add(\"a\"); s.add(\"c\"); s.sort(0); 글자 = s.text(1) + s.text(2) + s.text(3);",
       "abc"},
      {"문자들 s; s.add(\"b\"); s.add(\"a\"); s.add(\"c\"); s.sort(1); 글자 = s.text(1) + s.text(2) + s.text(3);",
       "cba"},
      {"문자들 s; s.add(\"x\"); s.insert(1, \"w\"); s.replace(2, \"y\"); 글자 = s.text(1) + s.text(2);", "wy"},
      {"문자들 s; s.setCount(2); s.fill(\"z\"); 글자 = s.text(1) + s.text(2);", "zz"},
      {"문자들 s; s.addBySize(\"가나다라\", 3, 0); 글자 = s.text(1) + \"-\" + s.text(2) + String(s.count());",
       "가-나4"},
  };
  for (const auto& c : cases) EXPECT_EQ(textIn(run(c.source)), c.expected) << c.source;
  // find tells upper from lower case, so "Ab" is passed over. size counts bytes: three syllables
  // give 6, and position 2 of a one-text array gives 0, so 60. The 12 also needs the left add to
  // run before the right one.
  const IntCase counts[] = {
      {"문자들 s; s.add(\"Ab\"); s.add(\"ab\"); 값 = s.find(\"ab\");", 2},
      {"문자들 s; s.add(\"Ab\"); 값 = s.find(\"AB\");", 0},
      {"문자들 s; s.add(\"가나다\"); 값 = s.size(1) * 10 + s.size(2);", 60},
      {"문자들 s; 값 = s.add(\"a\") * 10 + s.add(\"b\");", 12},
  };
  for (const IntCase& c : counts) EXPECT_EQ(intIn(run(c.source)), c.expected) << c.source;
}

TEST_F(ArrayBuiltins, ShufflesKeepEveryValueOnce) {
  // Sum, count and the sum of squares of 1..50 stay; the order changes.
  std::vector<char> buffer = run(
      "ints a; 정수 i; i = 1; while (i <= 50) { a.add(i); i = i + 1; } a.shuffle(); 총계 = a.sum(); "
      "i = 1; 값 = 0; while (i <= 50) { if (a.value(i) != i) 값 = 값 + 1; if (a.find(i) == 0) 값 = -1000; i = i + 1; }");
  // 50 * 51 / 2 = 1275. Together with the find of each number in the loop, this shows that no
  // value was lost or doubled.
  EXPECT_EQ(bigIn(buffer), 1275);
  // A random order leaves about one value in its place on average, so 30 is a loose bound that
  // chance will not break. A value that find does not see sets the counter to -1000, from which
  // the remaining steps cannot climb back above 30.
  EXPECT_GT(intIn(buffer), 30);  // places that moved
  EXPECT_EQ(intIn(run("ints a; a.shuffle(); 값 = a.count();")), 0);
  // Sorting after the shuffle makes the result independent of the random order.
  EXPECT_EQ(textIn(run("문자들 s; s.add(\"a\"); s.add(\"b\"); s.add(\"c\"); s.shuffle(); s.sort(0); "
                       "글자 = s.text(1) + s.text(2) + s.text(3);")),
            "abc");
  EXPECT_DOUBLE_EQ(realIn(run("doubles d; d.add(0.5); d.add(1.5); d.shuffle(); 금액 = d.sum();")), 2);
}

TEST_F(ArrayBuiltins, CountsTooLargeToHoldFail) {
  // The count itself fits a 32-bit integer, so it is the storage that is refused, and the
  // procedure ends with the memory message instead of going on with a shorter array.
  EXPECT_EQ(failure("ints a; a.setCount(2000000000);"), "메모리가 부족합니다.");
  EXPECT_EQ(failure("문자들 s; s.setCount(2000000000);"), "메모리가 부족합니다.");
}

TEST_F(ArrayBuiltins, PictureArrays) {
  // The two adds answer positions 1 and 2, making 12; after the removal one picture is left,
  // making 121.
  EXPECT_EQ(intIn(run("cImages list; cImage p; 값 = list.add(p) * 10 + list.add(p); list.remove(1); 값 = 값 * 10 + "
                      "list.count();")),
            121);
  // In an empty list position 2 is beyond one past the end and gives 0, while position 1 is
  // accepted.
  EXPECT_EQ(intIn(run("cImages list; cImage p; 값 = list.insert(2, p) * 10 + list.insert(1, p);")), 1);
  // Asking an empty list for picture 3 still gives a value whose width can be read, and that width
  // is 0.
  EXPECT_EQ(intIn(run("cImages list; cImage p; list.add(p); list.removeAll(); 값 = list.count(); p = list.image(3); "
                      "값 = 값 + p.width();")),
            0);
}

}  // namespace
