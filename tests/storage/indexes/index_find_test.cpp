/*
 * Checks searching an index and the order of values on which searching rests. The search tests
 * build an index through the shared fixture, insert keys with chosen record numbers, then look
 * them up one at a time, all equal ones together, or as a link to another table. The order tests
 * need no file: they hand raw stored bytes straight to the comparison functions. Keys are
 * fixed-width strings joined field after field, so a search key has to be laid out exactly as the
 * inserted ones were.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "core/little_endian.h"
#include "storage/indexes/index_key.h"
#include "tests/storage/index_fixture.h"

using storage_test::IndexFolder;

namespace {

class IndexFind : public IndexFolder {
 protected:
  // Only a pointer to the key is passed on, without its length, so the string must hold at least
  // as many bytes as the index's key is wide.
  int find(const std::string& key, int flags, int* out) {
    return fiFindEntry(file, key.data(), out, flags, nullptr, nullptr, nullptr);
  }
};

TEST_F(IndexFind, TextSearchMatchesBeginningsWithoutCase) {
  makeIndex(INDEX_FIELD, {{TYPE_STR, 10}});
  ASSERT_EQ(insert(textKey("ABC", 10), 3), 1);
  ASSERT_EQ(insert(textKey("ABD", 10), 4), 1);
  struct Case {
    const char* search;
    int flags;
    int found;
  } cases[] = {
      {"ab", 0, 1},          {"ab", FI_FIND_WHOLE, 0}, {"abcdefghijk", 0, 0}, {"abc", FI_FIND_CASE, 0},
      {"ABC", FI_FIND_CASE, 1}, {"abc", FI_FIND_WHOLE, 1}, {"", 0, 0},          {"abe", 0, 0},
  };
  for (const Case& c : cases) {
    std::string key(c.search);
    // Zero-filled to 16 bytes, which covers the 10-byte field for the shortest search as well as
    // for the one of 11 letters. Records 3 and 4 both begin with "ab", so either is accepted as
    // the match.
    key.resize(16, '\0');
    int out = -1;
    qoErrorClear();
    EXPECT_EQ(find(key, c.flags, &out), c.found) << c.search << " " << c.flags;
    if (c.found)
      EXPECT_TRUE(out == 3 || out == 4) << c.search;
    else
      EXPECT_EQ(said(), "해당 자료가 없습니다.") << c.search;
  }
}

TEST_F(IndexFind, EmptySearchTextFindsEmptyKeys) {
  makeIndex(INDEX_FIELD, {{TYPE_STR, 6}});
  ASSERT_EQ(insert(textKey("x", 6), 1), 1);
  ASSERT_EQ(insert(textKey("", 6), 2), 1);
  int out = -1;
  EXPECT_EQ(find(textKey("", 6), 0, &out), 1);
  EXPECT_EQ(out, 2);
}

TEST_F(IndexFind, FindAllGathersEqualKeysAcrossLeaves) {
  // With three entries a leaf, the six keys equal to "b" without case cannot share one leaf, so
  // the search has to go on into the next. Their record numbers are expected in ascending order,
  // capitals and small letters mixed.
  makeIndex(INDEX_FIELD, {{TYPE_STR, 4}}, 3);
  const char* texts[] = {"b", "a", "B", "c", "b", "A", "b", "d", "b", "B"};
  for (int i = 0; i < 10; ++i) ASSERT_EQ(insert(textKey(texts[i], 4), i), 1) << message();
  cArrayInt all;
  ASSERT_EQ(fiFindAll(file, textKey("b", 4).data(), all, 0), 1);
  std::vector<int> got;
  for (int i = 0; i < all.count(); ++i) got.push_back(all[i]);
  EXPECT_EQ(got, (std::vector<int>{0, 2, 4, 6, 8, 9}));
  // With case respected only the two capitals remain, records 2 and 9.
  cArrayInt upper;
  ASSERT_EQ(fiFindAll(file, textKey("B", 4).data(), upper, FI_FIND_CASE), 1);
  EXPECT_EQ(upper.count(), 2);
  cArrayInt none;
  EXPECT_EQ(fiFindAll(file, textKey("e", 4).data(), none, 0), 0);
  EXPECT_EQ(said(), "해당 자료가 없습니다.");
}

TEST_F(IndexFind, LinkSearchNamesTheDecidingFieldAndItsOwnMessage) {
  makeIndex(INDEX_FOREIGN, {{TYPE_INT, 4}, {TYPE_STR, 6}});
  ASSERT_EQ(insert(intKey(5) + textKey("ab", 6), 9), 1);
  // The 7 is no valid field of this two-field key, so reading 1 afterwards shows that the search
  // set it. Fields count from 0, which makes 1 the text field.
  int out = -1, field = 7;
  EXPECT_EQ(fiFindLink(file, (intKey(5) + textKey("AB", 6)).data(), &out, nullptr, nullptr, &field), 1);
  EXPECT_EQ(out, 9);
  EXPECT_EQ(field, 1);
  EXPECT_EQ(fiFindLink(file, (intKey(5) + textKey("ac", 6)).data(), &out, nullptr, nullptr, &field), 0);
  EXPECT_EQ(said(), "어미 서류에 연결할 수 없는 자료입니다.");
}

// Values as stored, little-endian.
std::string bytesOf(int64_t v, int width) {
  std::string b(static_cast<size_t>(width), '\0');
  // The shift works on the unsigned value, so negative numbers yield their two's complement bytes:
  // -2 in width 2 becomes FE FF, and 300 becomes 2C 01.
  for (int i = 0; i < width; ++i) b[i] = static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
  return b;
}

// Reduces the result to -1, 0 or 1, so the tests depend on its sign alone. The width is taken from
// a, so b must be just as long.
int compare(int type, const std::string& a, const std::string& b) {
  int c = fiCompareValue(type, reinterpret_cast<const unsigned char*>(a.data()),
                         reinterpret_cast<const unsigned char*>(b.data()), static_cast<int>(a.size()), false);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

TEST(IndexKeyOrder, ValuesOrderByTheirType) {
  // NaN needs a fixed place, or sorted keys would have no consistent order: it comes before
  // numbers and equals itself.
  double nan = std::numeric_limits<double>::quiet_NaN();
  auto real = [](double d) {
    int64_t bits;
    std::memcpy(&bits, &d, 8);
    return bytesOf(bits, 8);
  };
  // Several pairs lie so far apart that subtracting them in their own width would give the wrong
  // sign: 32767 minus -32768 is 65535, which is -1 in 16 bits.
  struct Case {
    int type;
    std::string a, b;
    int expected;
  } cases[] = {
      {TYPE_SHORT, bytesOf(-2, 2), bytesOf(1, 2), -1},
      {TYPE_SHORT, bytesOf(300, 2), bytesOf(300, 2), 0},
      {TYPE_SHORT, bytesOf(32767, 2), bytesOf(-32768, 2), 1},
      {TYPE_TIMESTAMP, bytesOf(INT64_MIN, 8), bytesOf(-1, 8), -1},
      {TYPE_TIMESTAMP, bytesOf(1LL << 40, 8), bytesOf((1LL << 40) + 1, 8), -1},
      {TYPE_TIMESTAMP, bytesOf(77, 8), bytesOf(77, 8), 0},
      {TYPE_BIGINT, bytesOf(-5, 8), bytesOf(3, 8), -1},
      {TYPE_INT, bytesOf(-1, 4), bytesOf(0, 4), -1},
      {TYPE_DATE, bytesOf(INT32_MIN, 4), bytesOf(1, 4), -1},
      {TYPE_DOUBLE, real(-0.5), real(0.25), -1},
      {TYPE_DOUBLE, real(nan), real(1.0), -1},
      {TYPE_DOUBLE, real(1.0), real(nan), 1},
      {TYPE_DOUBLE, real(nan), real(nan), 0},
      {TYPE_BOOL, std::string("\x01", 1), std::string("\x00", 1), 1},
      {TYPE_STR, std::string("abc\0\0", 5), std::string("ABC\0\0", 5), 0},
      {TYPE_STR, std::string("\0\0\0", 3), std::string("a\0\0", 3), -1},
      {TYPE_STR, std::string("abcde", 5), std::string("abcdf", 5), -1},
      // A trail byte that looks like an ASCII capital is not folded.
      {TYPE_STR, std::string("\xB0\x41", 2), std::string("\xB0\x61", 2), -1},
      {TYPE_STR, std::string("\xB0\x41", 2), std::string("\xB0\x41", 2), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(compare(c.type, c.a, c.b), c.expected) << c.type;
}

// A field list with a field of no bytes does not describe the key: the key
// compares as bytes, and no field is read beyond it.
TEST(IndexKeyOrder, AFieldOfNoBytesMakesTheKeyCompareAsBytes) {
  FIHEADER h = fiNewHeader(INDEX_PRIMARY, 8);
  h.keyFields = 2;
  h.fieldWidths[0] = 8;
  // The widths 8 and 0 still add up to the key length of 8, so their sum alone does not give the
  // empty field away.
  h.fieldWidths[1] = 0;
  h.fieldTypes[0] = TYPE_INT;
  h.fieldTypes[1] = TYPE_STR;
  std::vector<unsigned char> a = {0x00, 0x01, 0, 0, 0, 0, 0, 0}, b = {0x01, 0x00, 0, 0, 0, 0, 0, 0};
  cIndexKeyOrder order(h);
  EXPECT_EQ(order.compare(a.data(), b.data()), -1);  // as numbers 256 > 1
  EXPECT_EQ(order.compare(b.data(), a.data()), 1);
}

// Integer primary keys spread evenly, unevenly (squares, a crowd at one
// end, negative and extreme values) are each found with their record, and
// the values between them are not.
TEST_F(IndexFind, IntegerKeysAreFoundHoweverTheyAreSpread) {
  struct Case {
    const char* what;
    std::vector<int32_t> keys;  // ascending
  } cases[] = {
      {"evenly", {}},
      {"squares", {}},
      {"crowded at one end", {}},
      {"extremes", {INT32_MIN + 1, -5, -4, 0, 1, 1000, INT32_MAX - 1}},
  };
  // The keys run from 0 to 897 here, and from 0 to 447005 for the squares. The crowd has 290 keys
  // up to 578, then ten from 30000000 to 30900000.
  for (int i = 0; i < 300; ++i) cases[0].keys.push_back(i * 3);
  for (int i = 0; i < 300; ++i) cases[1].keys.push_back(i * i * 5);
  for (int i = 0; i < 300; ++i) cases[2].keys.push_back(i < 290 ? i * 2 : 1000000 + i * 100000);
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (file) fiClose(file);
    file = nullptr;
    makeIndex(INDEX_PRIMARY, {{TYPE_INT, 4}}, 40, number++);
    for (size_t i = 0; i < c.keys.size(); ++i) ASSERT_EQ(insert(intKey(c.keys[i]), static_cast<int>(i)), 1) << message();
    for (size_t i = 0; i < c.keys.size(); ++i) {
      int found = -1;
      EXPECT_EQ(fiFindEntry(file, intKey(c.keys[i]).data(), &found, FI_FIND_WHOLE, nullptr, nullptr, nullptr), 1)
          << c.keys[i];
      EXPECT_EQ(found, static_cast<int>(i));
      int32_t between = c.keys[i] + 1;
      // The size is tested first, so the last key never reads past the end. Neighbours such as -5
      // and -4 have no value between them and are skipped.
      if (i + 1 < c.keys.size() && between < c.keys[i + 1]) {
        EXPECT_EQ(fiFindEntry(file, intKey(between).data(), &found, FI_FIND_WHOLE, nullptr, nullptr, nullptr), 0)
            << between;
      }
    }
    int found = -1;
    // The extreme keys stop one short of the type's limits, so that this subtraction and the
    // addition below cannot overflow.
    EXPECT_EQ(fiFindEntry(file, intKey(c.keys.front() - 1).data(), &found, 0, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(fiFindEntry(file, intKey(c.keys.back() + 1).data(), &found, 0, nullptr, nullptr, nullptr), 0);
  }
}

TEST_F(IndexFind, TimestampAndShortKeysAreFoundInOrder) {
  // The 21 keys take at least three leaves of 8. Within each short value the timestamps arrive out
  // of order, and 1 << 35 has only zeros in its low 32 bits, so a comparison cut to 32 bits would
  // put it before 4.
  makeIndex(INDEX_PRIMARY, {{TYPE_SHORT, 2}, {TYPE_TIMESTAMP, 8}}, 8);
  int n = 0;
  for (int s = -3; s <= 3; ++s)
    for (int64_t t : {int64_t(-9), int64_t(1) << 35, int64_t(4)})
      ASSERT_EQ(insert(bytesOf(s, 2) + bytesOf(t, 8), n++), 1) << message();
  // The second pass repeats the loops in the same order, so n again equals the record number each
  // key was stored with.
  n = 0;
  for (int s = -3; s <= 3; ++s)
    for (int64_t t : {int64_t(-9), int64_t(1) << 35, int64_t(4)}) {
      int out = -1;
      ASSERT_EQ(fiFindEntry(file, (bytesOf(s, 2) + bytesOf(t, 8)).data(), &out, FI_FIND_WHOLE, nullptr, nullptr,
                            nullptr),
                1)
          << s << " " << t;
      EXPECT_EQ(out, n++);
    }
}

}  // namespace
