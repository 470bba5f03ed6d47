/*
 * Exercises the growable arrays of int, bigint, double and string values, from building and
 * growing them to statistics, sorting and cutting a text into pieces. Most tests fill an array,
 * change it step by step and compare its whole content through arrayValues or texts, so each
 * expectation depends on the calls above it. Methods that add elements return the index of the
 * first one added, or -1 when they refuse, and the capacity checks pin how much room each way of
 * growing makes. The double sort is checked against a plain exchange sort kept here as the
 * reference.
 */
#include "core/value_arrays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/value_type.h"

namespace {

// Copies the elements out through count() and value(), so that a test can compare the whole
// content in one expectation. The element type comes from value() itself, which is why one
// template serves the int, bigint and double arrays.
template <class A>
std::vector<decltype(A().value(0))> arrayValues(const A& a) {
  std::vector<decltype(A().value(0))> out;
  for (int i = 0; i < a.count(); ++i) out.push_back(a.value(i));
  return out;
}

// A null text is written as "(null)", because a std::string cannot be built from a null pointer
// and an empty string would hide the difference.
std::vector<std::string> texts(const cArrayStr& a) {
  std::vector<std::string> out;
  for (int i = 0; i < a.count(); ++i) out.push_back(a.text(i) ? a.text(i) : "(null)");
  return out;
}

using Ints = std::vector<int32_t>;

// A count fills the array with 0, 1, 2 and so on. A zero or negative count gives no elements but
// room for one, while the default constructor reserves nothing, and reading index 0 of that array
// yields 0.
TEST(ArrayInt, BuiltWithCount) {
  cArrayInt five(5);
  EXPECT_EQ(arrayValues(five), (Ints{0, 1, 2, 3, 4}));
  EXPECT_EQ(five.capacity(), 5);
  cArrayInt zero(0), negative(-3);
  EXPECT_EQ(zero.count(), 0);
  EXPECT_EQ(zero.capacity(), 1);
  EXPECT_EQ(negative.count(), 0);
  EXPECT_EQ(negative.capacity(), 1);
  cArrayInt empty;
  EXPECT_EQ(empty.capacity(), 0);
  EXPECT_EQ(empty.value(0), 0);
}

// Single appends reserve room 10000 elements at a time: the first 10000 fit exactly, and the next
// one raises the capacity to 20000.
TEST(ArrayInt, SingleAppendsGrowInSteps) {
  cArrayInt a;
  for (int i = 0; i < 10000; ++i) ASSERT_EQ(a.append(i), i);
  EXPECT_EQ(a.capacity(), 10000);
  EXPECT_EQ(a.append(10000), 10000);
  EXPECT_EQ(a.capacity(), 20000);
  for (int i = 10001; i < 100000; ++i) a.append(i);
  EXPECT_EQ(a.count(), 100000);
  EXPECT_EQ(a.value(99999), 99999);
  EXPECT_EQ(a.find(54321), 54321);
}

// Blocks of a megabyte and more grow into a new block rather than in
// place: what the array held comes along, and a block that grew so is
// copied and freed as any other.
TEST(ArrayInt, LargeBlocksKeepTheirElementsAsTheyGrow) {
  cArrayInt a;
  std::vector<int32_t> part(1000);
  for (int block = 0; block < 900; ++block) {
    // Room doubles, as a long run of appends makes it.
    if (a.capacity() - a.count() <= 1000) {
      // expandSize takes the number of elements to add, not the new total. With 3000 elements and
      // room for 4000, this asks for 3000 more and the capacity becomes 7000.
      ASSERT_EQ(a.expandSize(std::max(1000, a.count())), 1);
    }
    for (int i = 0; i < 1000; ++i) part[static_cast<size_t>(i)] = block * 1000 + i;
    ASSERT_EQ(a.append(part.data(), 1000), block * 1000);
  }
  ASSERT_EQ(a.count(), 900000);
  // At four bytes an element, 262144 is the first index past one megabyte and 524288 the first
  // past two, so these pairs sit on both sides of the block boundaries.
  for (int i : {0, 262143, 262144, 524287, 524288, 899999}) EXPECT_EQ(a.value(i), i);
  ASSERT_EQ(a.expandSize(1 << 20), 1);
  EXPECT_EQ(a.value(899999), 899999);
  int32_t one = -5;
  // Inserting at 1 moves everything behind it up by one in the large block, so the old element 1
  // must now be found at index 2.
  EXPECT_EQ(a.insert(1, &one, 1), 1);
  EXPECT_EQ(arrayValues(a).at(2), 1);
  cArrayInt copy(a);
  EXPECT_EQ(arrayValues(copy), arrayValues(a));

  cArrayStr texts;
  // Only each thousandth text has content. The others are stored as null, and both kinds must
  // survive growing and copying.
  for (int i = 0; i < 200000; ++i) ASSERT_GE(texts.append(i % 1000 == 0 ? "mark" : ""), 0);
  EXPECT_STREQ(texts.text(199000), "mark");
  EXPECT_EQ(texts.text(199001), nullptr);
  cArrayStr copied(texts);
  EXPECT_EQ(copied.count(), 200000);
  EXPECT_STREQ(copied.text(1000), "mark");
  EXPECT_EQ(copied.text(199999), nullptr);
}

TEST(ArrayInt, BulkAppendInsertReplace) {
  cArrayInt a;
  int32_t three[] = {10, 20, 30};
  // Appending no elements is refused with -1, not answered with the current count. A bulk append
  // to an empty array reserves just what it needs, here 3, unlike the steps of a single append.
  EXPECT_EQ(a.append(three, 0), -1);
  EXPECT_EQ(a.append(three, 3), 0);
  EXPECT_EQ(a.capacity(), 3);
  int32_t two[] = {1, 2};
  EXPECT_EQ(a.insert(1, two, 2), 1);
  EXPECT_EQ(arrayValues(a), (Ints{10, 1, 2, 20, 30}));
  EXPECT_EQ(a.insert(5, two, 2), 5);  // at the count: appends
  EXPECT_EQ(arrayValues(a), (Ints{10, 1, 2, 20, 30, 1, 2}));
  EXPECT_EQ(a.insert(8, two, 2), -1);
  EXPECT_EQ(a.insert(-1, two, 2), -1);
  EXPECT_EQ(a.insert(0, two, 0), -1);
  // The source holds only two elements although five are announced. Writing from index 5 of 7 ends
  // after two, so the rest of the source must not be read.
  a.replace(5, two, 5);  // stops at the count
  EXPECT_EQ(arrayValues(a), (Ints{10, 1, 2, 20, 30, 1, 2}));
  int32_t nines[] = {9, 9, 9, 9};
  a.replace(5, nines, 4);
  EXPECT_EQ(arrayValues(a), (Ints{10, 1, 2, 20, 30, 9, 9}));
  // A negative start writes nothing at all; it does not skip ahead to the elements that would land
  // inside the array. Index 7 equals the count and is ignored as well.
  a.replace(-1, nines, 4);
  a.replace(0, 7);
  a.replace(7, 7);
  EXPECT_EQ(arrayValues(a), (Ints{7, 1, 2, 20, 30, 9, 9}));
  EXPECT_EQ(*a.valuePtr(3), 20);
}

TEST(ArrayInt, RemoveFindEqualsSort) {
  cArrayInt a(4);
  a.remove(-1);
  a.remove(4);
  EXPECT_EQ(arrayValues(a), (Ints{0, 1, 2, 3}));
  a.remove(1);
  EXPECT_EQ(arrayValues(a), (Ints{0, 2, 3}));
  EXPECT_EQ(a.find(3), 2);
  EXPECT_EQ(a.find(1), -1);
  cArrayInt b(a);
  // equals compares the elements and their count. The last line of this test shows that capacity
  // plays no part: an array with no room equals one with room for a single element.
  EXPECT_EQ(b.equals(a), 1);
  EXPECT_EQ(b.capacity(), 3);
  b.replace(0, 5);
  EXPECT_EQ(b.equals(a), 0);
  b = b;  // self-assignment keeps it
  EXPECT_EQ(arrayValues(b), (Ints{5, 2, 3}));
  b = a;
  EXPECT_EQ(b.equals(a), 1);
  cArrayInt c;
  int32_t unsorted[] = {3, 1, 2};
  c.append(unsorted, 3);
  c.sort(1);
  EXPECT_EQ(arrayValues(c), (Ints{3, 2, 1}));
  c.sort(0);
  EXPECT_EQ(arrayValues(c), (Ints{1, 2, 3}));
  // Puts the array in descending order first, so that sort(2) has something to reverse. Only order
  // 1 was seen to sort downwards; 0 and 2 sort upwards.
  c.sort(1);
  c.sort(2);
  EXPECT_EQ(arrayValues(c), (Ints{1, 2, 3}));
  c.removeAll();
  EXPECT_EQ(c.count(), 0);
  EXPECT_EQ(c.capacity(), 3);
  EXPECT_EQ(cArrayInt().equals(cArrayInt(0)), 1);
}

TEST(ArrayInt, BlockThatCannotGrowLeavesTheArray) {
  qoErrorClear();
  cArrayInt a(3);
  EXPECT_EQ(a.expandSize(0), 1);
  // Adding INT_MAX to a capacity of 3 passes the int range. The call must return 0 and leave an
  // error pending, with elements and capacity as they were, while expandSize(0) succeeds without
  // changing anything.
  EXPECT_EQ(a.expandSize(INT_MAX), 0);
  EXPECT_TRUE(qoErrorPending());
  EXPECT_EQ(arrayValues(a), (Ints{0, 1, 2}));
  EXPECT_EQ(a.capacity(), 3);
  EXPECT_EQ(a.expandSize(2), 1);
  EXPECT_EQ(a.capacity(), 5);
}

// With no elements, each statistic answers the empty value of its type, so a caller can tell
// "nothing there" from a real 0.
TEST(ArrayBigInt, EmptyStatistics) {
  cArrayBigInt a;
  EXPECT_EQ(a.largest(), QO_EMPTY_BIGINT);
  EXPECT_EQ(a.smallest(), QO_EMPTY_BIGINT);
  EXPECT_EQ(a.sum(), QO_EMPTY_BIGINT);
  EXPECT_EQ(a.average(), QO_EMPTY_DOUBLE);
  EXPECT_EQ(a.var(), QO_EMPTY_DOUBLE);
  EXPECT_EQ(a.std(), QO_EMPTY_DOUBLE);
  EXPECT_EQ(a.samVar(), QO_EMPTY_DOUBLE);
  EXPECT_EQ(a.samStd(), QO_EMPTY_DOUBLE);
}

TEST(ArrayBigInt, Statistics) {
  cArrayBigInt a;
  // The mean is 40 / 8 = 5 and the squared distances from it add up to 32. The population variance
  // divides by 8 and gives 4, the sample variance divides by 7.
  for (int64_t v : {2, 4, 4, 4, 5, 5, 7, 9}) a.append(v);
  EXPECT_EQ(a.largest(), 9);
  EXPECT_EQ(a.smallest(), 2);
  EXPECT_EQ(a.sum(), 40);
  EXPECT_EQ(a.average(), 5.0);
  EXPECT_EQ(a.var(), 4.0);
  EXPECT_EQ(a.std(), 2.0);
  EXPECT_DOUBLE_EQ(a.samVar(), 32.0 / 7);
  EXPECT_DOUBLE_EQ(a.samStd(), std::sqrt(32.0 / 7));
  cArrayBigInt wraps;
  // The bigint sum does not stop at the end of its range: one past INT64_MAX comes out as
  // INT64_MIN.
  wraps.append(INT64_MAX);
  wraps.append(1);
  EXPECT_EQ(wraps.sum(), INT64_MIN);
  cArrayBigInt withEmpty;  // empty values count as numbers
  withEmpty.append(QO_EMPTY_BIGINT);
  withEmpty.append(0);
  EXPECT_EQ(withEmpty.smallest(), QO_EMPTY_BIGINT);
}

TEST(ArrayBigInt, SetCount) {
  cArrayBigInt a;
  // New elements made by setCount read as 0, and a negative count empties the array.
  a.setCount(3);
  EXPECT_EQ(arrayValues(a), (std::vector<int64_t>{0, 0, 0}));
  a.replace(2, 7);
  a.setCount(-1);
  EXPECT_EQ(a.count(), 0);
  a.setCount(2);
  EXPECT_EQ(arrayValues(a), (std::vector<int64_t>{0, 0}));
  int64_t big[] = {5, 6};
  EXPECT_EQ(a.insert(1, big, 2), 1);
  EXPECT_EQ(arrayValues(a), (std::vector<int64_t>{0, 5, 6, 0}));
  EXPECT_EQ(a.find(6), 2);
}

TEST(ArrayDouble, Statistics) {
  cArrayDouble a;
  EXPECT_EQ(a.largest(), QO_EMPTY_DOUBLE);
  EXPECT_EQ(a.smallest(), QO_EMPTY_DOUBLE);
  EXPECT_EQ(a.sum(), QO_EMPTY_DOUBLE);
  for (double v : {2.0, 4.0, 4.0, 4.0, 5.0, 5.0, 7.0, 9.0}) a.append(v);
  EXPECT_EQ(a.average(), 5.0);
  EXPECT_EQ(a.var(), 4.0);
  EXPECT_EQ(a.std(), 2.0);
  EXPECT_DOUBLE_EQ(a.samVar(), 32.0 / 7);
  EXPECT_EQ(a.largest(), 9.0);
  EXPECT_EQ(a.smallest(), 2.0);
  cArrayDouble one;
  one.append(3.5);
  // A single element has no spread, so the population figures are 0. The sample figures would
  // divide by n - 1 = 0 and are answered as empty instead.
  EXPECT_EQ(one.var(), 0.0);
  EXPECT_EQ(one.std(), 0.0);
  EXPECT_EQ(one.samVar(), QO_EMPTY_DOUBLE);
  EXPECT_EQ(one.samStd(), QO_EMPTY_DOUBLE);
  // The sum runs from the last element to the first.
  cArrayDouble order;
  // From the back, -1e16 + 1e16 is 0 and adding 1 gives 1. From the front, 1 + 1e16 rounds to 1e16
  // and the result would be 0.
  for (double v : {1.0, 1e16, -1e16}) order.append(v);
  EXPECT_EQ(order.sum(), 1.0);
  EXPECT_EQ(order.find(1e16), 1);
  EXPECT_EQ(order.find(2.0), -1);
  cArrayDouble withEmpty;
  // One empty element makes the average and the variance empty, whatever the other elements are.
  withEmpty.append(QO_EMPTY_DOUBLE);
  withEmpty.append(1.0);
  EXPECT_EQ(withEmpty.average(), QO_EMPTY_DOUBLE);
  EXPECT_EQ(withEmpty.var(), QO_EMPTY_DOUBLE);
}

// The fast sort must put elements where the exchange sort puts them.
void exchangeSorted(std::vector<double>& v, bool descending) {
  // Swaps happen only on a strict comparison. A NaN compares false with everything and keeps its
  // place, so {NAN, 2, 1, NAN, 0} ends ascending as NAN, 0, 1, NAN, 2. Writing i + 1 < size() also
  // keeps an empty vector from wrapping size() - 1.
  for (size_t i = 0; i + 1 < v.size(); ++i)
    for (size_t j = i + 1; j < v.size(); ++j)
      if (descending ? v[j] > v[i] : v[j] < v[i]) std::swap(v[i], v[j]);
}

TEST(ArrayDouble, SortMatchesTheExchangeSort) {
  // The zeros show that a stable sort is not enough. Ascending, -1 changes places with the leading
  // 0.0 and the row ends as -1, -0, -0, 0, 0, 1, where a stable sort would keep 0.0 ahead of both
  // -0.0.
  const std::vector<std::vector<double>> inputs = {
      {3, 1, 2},
      {0.0, -0.0, 1, -0.0, 0.0, -1},
      {NAN, 2, 1, NAN, 0},
      {5, 5, 4, 6, -1e300, 1e300},
  };
  for (const auto& input : inputs)
    for (int order : {0, 1}) {
      cArrayDouble a;
      for (double v : input) a.append(v);
      a.sort(order);
      std::vector<double> expected = input;
      exchangeSorted(expected, order == 1);
      for (size_t i = 0; i < input.size(); ++i) {
        double got = a.value(static_cast<int>(i));
        // NaN never equals itself and 0.0 equals -0.0, so plain equality would miss misplaced
        // elements of either kind.
        EXPECT_TRUE((std::isnan(got) && std::isnan(expected[i])) ||
                    (got == expected[i] && std::signbit(got) == std::signbit(expected[i])))
            << i;
      }
    }
}

TEST(ArrayStr, AppendAndEmptyTexts) {
  cArrayStr a;
  EXPECT_EQ(a.append(""), 0);
  EXPECT_EQ(a.text(0), nullptr);
  EXPECT_EQ(a.textLength(0), 0);
  // An empty text is stored as null, so searching for "" and for a null pointer both find it.
  EXPECT_EQ(a.find(""), 0);
  EXPECT_EQ(a.find(nullptr), 0);
  EXPECT_EQ(a.append("abc"), 1);
  EXPECT_STREQ(a[1], "abc");
  EXPECT_EQ(a.textLength(1), 3);
  EXPECT_EQ(a.textLength(2), 0);
  EXPECT_EQ(a.text(-1), nullptr);
  EXPECT_EQ(a.find("ABC"), -1);
  EXPECT_EQ(a.capacity(), 10000);
}

TEST(ArrayStr, InsertReplaceRemove) {
  cArrayStr a;
  a.append("a");
  a.append("c");
  EXPECT_EQ(a.insert(1, "b"), 1);
  EXPECT_EQ(a.insert(3, "d"), 3);
  EXPECT_EQ(a.insert(5, "x"), -1);
  EXPECT_EQ(a.insert(-1, "x"), -1);
  EXPECT_EQ(texts(a), (std::vector<std::string>{"a", "b", "c", "d"}));
  a.replace(0, "A");
  a.replace(4, "x");
  a.remove(-1);
  a.remove(4);
  a.remove(1);
  EXPECT_EQ(texts(a), (std::vector<std::string>{"A", "c", "d"}));
  // Growing adds null texts at the end and shrinking drops the texts past the new count.
  a.setCount(5);
  EXPECT_EQ(texts(a), (std::vector<std::string>{"A", "c", "d", "(null)", "(null)"}));
  a.setCount(1);
  EXPECT_EQ(texts(a), (std::vector<std::string>{"A"}));
  a.removeAll();
  EXPECT_EQ(a.count(), 0);
  EXPECT_EQ(a.capacity(), 10000);
}

TEST(ArrayStr, DeepCopies) {
  cArrayStr a;
  a.append("one");
  a.append(nullptr);
  cArrayStr b(a);
  a.replace(0, "changed");
  EXPECT_EQ(texts(b), (std::vector<std::string>{"one", "(null)"}));
  EXPECT_NE(b.text(0), a.text(0));
  // Assigning an array to itself must not release its texts before they are copied.
  b = b;
  EXPECT_EQ(texts(b), (std::vector<std::string>{"one", "(null)"}));
  b = a;
  EXPECT_EQ(texts(b), (std::vector<std::string>{"changed", "(null)"}));
  EXPECT_EQ(b.capacity(), a.capacity());
  cArrayStr empty;
  b = empty;
  EXPECT_EQ(b.count(), 0);
}

TEST(ArrayStr, SortAndFind) {
  cArrayStr a;
  // The Korean syllable starts with byte 0xB0, so it sorts after the ASCII letters only when bytes
  // compare as unsigned. A null text sorts before any other.
  for (const char* t : std::initializer_list<const char*>{"b", "가", "A", nullptr, "a"}) a.append(t);
  a.sort(0);
  EXPECT_EQ(texts(a), (std::vector<std::string>{"(null)", "A", "a", "b", "가"}));
  a.sort(1);
  EXPECT_EQ(texts(a), (std::vector<std::string>{"가", "b", "a", "A", "(null)"}));
  EXPECT_EQ(a.find("a"), 2);
}

// One text to cut, with the width in bytes and the pieces expected. "(null)" stands for a piece
// that is empty once its blanks are trimmed.
struct BySizeCase {
  const char* text;
  int width;
  int flags;
  std::vector<std::string> pieces;
};

TEST(ArrayStr, AppendBySize) {
  // Flag 1 also cuts at line breaks. With a width of 3 only one two-byte character fits into a
  // piece, since the second would be split.
  const BySizeCase cases[] = {
      {"abcdef", 4, 0, {"abcd", "ef"}},
      {"ab\r\ncd", 10, 1, {"ab", "cd"}},
      {"가나다", 3, 0, {"가", "나", "다"}},
      {"ab", 1, 0, {"a", "b"}},
      {"a b", 1, 0, {"a", " ", "b"}},  // width 1: no trimming
      {"가", 1, 0, {"\xB0", "\xA1"}},  // width 1 splits characters
      {" ab  cd ", 4, 0, {"ab", "cd"}},
      {"abc\r\nde", 4, 0, {"abc", "de"}},  // the CR of a CR LF goes to the next piece
      {"abc\r\nde", 4, 1, {"abc", "(null)", "de"}},  // one byte of room: the CR begins the next piece
      {"a\rb", 10, 1, {"a", "b"}},
      {"    ", 2, 0, {"(null)", "(null)"}},
      {"", 4, 0, {}},
  };
  for (const BySizeCase& c : cases) {
    cArrayStr a;
    EXPECT_EQ(a.appendBySize(c.text, c.width, c.flags), static_cast<int>(c.pieces.size())) << c.text;
    EXPECT_EQ(texts(a), c.pieces) << c.text;
  }
  cArrayStr a;
  EXPECT_EQ(a.appendBySize(nullptr, 4, 0), 0);
  EXPECT_EQ(a.appendBySize("abc", 0, 0), 0);
  a.append("x");
  // The result is the count of the whole array, not of the pieces added: "x" was there already,
  // and "ab" and "c" make three.
  EXPECT_EQ(a.appendBySize("abc", 2, 0), 3);
}

}  // namespace
