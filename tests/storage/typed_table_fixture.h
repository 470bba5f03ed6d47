// A table with twenty fields of every type that sorts, searches and
// selects (each type twice), a text blob field and an indexed text field,
// filled with random values that repeat, include empty values and Korean
// text; and a model of the same rows with its own comparison of values,
// written apart from the system's, to check orders against.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/value_arrays.h"
#include "open_table_fixture.h"
#include "storage/indexes/index_table_file.h"
#include "storage/indexes/table_indexes.h"

namespace storage_test {

// Builds a table file from random records and keeps the same records in memory, so that a test can
// compare the table's order with one worked out here. makeTyped creates the file, reads the field
// offsets back from it, fills rows, writes them through writeRows and opens the table. modelSort
// then orders record numbers by modelCompare over rows, and logicalOrder gives the table's own
// order in the same form. Both sides decode the same bytes, so rows and the file must agree.
class TypedTable : public OpenTable {
 protected:
  static constexpr int kTypedFields = 20;
  // These two are positions in columns(), directly after the twenty typed fields, and must move
  // with that list.
  static constexpr int kMemoField = 20;
  static constexpr int kIndexedField = 21;

  struct Column {
    const char* name;
    uint16_t type;
    uint16_t width;
  };
  static const std::vector<Column>& columns() {
    static const std::vector<Column> all = {
        {"I", TYPE_INT, 0},     {"D", TYPE_DOUBLE, 0},   {"S", TYPE_STR, 6},  {"B", TYPE_BOOL, 0},
        {"G", TYPE_BIGINT, 0},  {"T", TYPE_DATE, 0},     {"M", TYPE_TIME, 0}, {"H", TYPE_SHORT, 0},
        {"X", TYPE_TIMESTAMP, 0}, {"W", TYPE_STR, 4},    {"I2", TYPE_INT, 0}, {"D2", TYPE_DOUBLE, 0},
        {"S2", TYPE_STR, 3},    {"B2", TYPE_BOOL, 0},    {"G2", TYPE_BIGINT, 0}, {"T2", TYPE_DATE, 0},
        {"M2", TYPE_TIME, 0},   {"H2", TYPE_SHORT, 0},   {"X2", TYPE_TIMESTAMP, 0}, {"W2", TYPE_STR, 5},
        {"MEMO", TYPE_TEXT, 0}, {"K", TYPE_STR, 4}};
    return all;
  }

  // The table is closed before the base class's teardown runs.
  void TearDown() override {
    table.close();
    OpenTable::TearDown();
  }

  // Makes the table with count random records (the indexed field K gets
  // its index) and opens it.
  void makeTyped(int count, unsigned seed, uint16_t style = 0) {
    cFldList list;
    for (const Column& c : columns())
      addField(list, c.name, c.type, c.width, std::string(c.name) == "K" ? FLD_INDEX : 0);
    makeTableOf(list, style);
    // The structure is opened once just to learn where each field lies and how wide it is, since
    // randomRecord needs both before any record exists.
    cTable probe;
    ASSERT_EQ(probe._OpenStructure(tablePath().c_str(), 0x0001), 1) << message();
    for (int f = 0; f < probe.fldCount(); ++f) {
      offsets.push_back(probe.getFld(f)->offset);
      widths.push_back(probe.getFld(f)->size);
    }
    probe.close();
    // The generator's sequence is fixed by the standard, so the same seed gives the same rows and
    // a failing case can be repeated.
    std::mt19937 random(seed);
    rows.clear();
    for (int r = 0; r < count; ++r) rows.push_back(randomRecord(random));
    writeRows();
    ASSERT_EQ(table.open(tablePath().c_str()), 1) << message();
  }
  // Puts the rows into the file (the table closed) and builds the index.
  void writeRows() {
    // Row i goes to dataStart + i * recordSize, so its index in rows is also its zero-based
    // physical number.
    for (size_t i = 0; i < rows.size(); ++i)
      patch("t.yb", static_cast<size_t>(dataStart) + i * recordSize, rows[i]);
    // The record count at offset 4 must match the rows before the index is rebuilt from the file.
    patch("t.yb", 4, le32(static_cast<int32_t>(rows.size())));
    ASSERT_EQ(fiRebuildIndexesOfFile(tablePath().c_str(), FI_REBUILD_FIELDS), 1) << message();
  }

  std::vector<unsigned char> randomRecord(std::mt19937& random) {
    // Starting from zeros ends short texts and leaves the memo field, which the switch passes
    // over, all zero.
    std::vector<unsigned char> r(static_cast<size_t>(recordSize), 0);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // The two byte pairs differ only in a second byte that is 'A' or 'a', so folding case there
    // would wrongly make them equal. The three spellings of apple must compare equal.
    static const char* texts[] = {"", "apple", "Apple", "b", "가나", "가다", "나", "\x81\x41", "\x81\x61", "APPLE"};
    for (int f = 0; f < kTypedFields + 2; ++f) {
      unsigned char* at = r.data() + offsets[static_cast<size_t>(f)];
      // About one value in six is empty. For the numeric types that is the lowest value of the
      // type, so it sorts first; a bool has no empty value.
      bool empty = pick(6) == 0;
      switch (columns()[static_cast<size_t>(f)].type) {
        case TYPE_INT:
        case TYPE_DATE:
        case TYPE_TIME: put<int32_t>(at, empty ? std::numeric_limits<int32_t>::min() : pick(7) - 3); break;
        case TYPE_DOUBLE:
          put<double>(at, empty ? -std::numeric_limits<double>::infinity() : (pick(7) - 3) * 0.5);
          break;
        case TYPE_BOOL: at[0] = static_cast<unsigned char>(pick(2)); break;
        case TYPE_BIGINT:
        case TYPE_TIMESTAMP:
          // The shift puts the values above the low 32 bits: a pick of 3 gives 1 << 33, or
          // 8589934592. A comparison of the low halves alone would find all of them equal.
          put<int64_t>(at, empty ? std::numeric_limits<int64_t>::min() : (int64_t{pick(5)} - 2) << 33);
          break;
        case TYPE_SHORT: put<int16_t>(at, static_cast<int16_t>(empty ? -32768 : pick(5) - 2)); break;
        case TYPE_STR: {
          const char* t = texts[pick(10)];
          // A text longer than the field is cut and gets no ending zero: with a width of 4,
          // "apple" is stored as "appl".
          std::memcpy(at, t, std::min<size_t>(std::strlen(t), static_cast<size_t>(widths[static_cast<size_t>(f)])));
          break;
        }
        default: break;
      }
    }
    return r;
  }
  template <typename T>
  static void put(unsigned char* at, T v) {
    // Copying bytes works at whatever offset the field has, where a cast pointer would need
    // alignment.
    std::memcpy(at, &v, sizeof v);
  }
  template <typename T>
  static T get(const unsigned char* at) {
    T v;
    std::memcpy(&v, at, sizeof v);
    return v;
  }

  // The model's comparison of one field of two rows.
  int modelCompare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int f) const {
    const unsigned char* x = a.data() + offsets[static_cast<size_t>(f)];
    const unsigned char* y = b.data() + offsets[static_cast<size_t>(f)];
    // Comparing instead of subtracting avoids overflow when one side is the lowest integer, as
    // empty values are.
    auto cmp = [](auto u, auto v) { return u < v ? -1 : (v < u ? 1 : 0); };
    switch (columns()[static_cast<size_t>(f)].type) {
      case TYPE_INT:
      case TYPE_DATE:
      case TYPE_TIME: return cmp(get<int32_t>(x), get<int32_t>(y));
      case TYPE_DOUBLE: return cmp(get<double>(x), get<double>(y));
      case TYPE_BOOL: return cmp(static_cast<signed char>(x[0]), static_cast<signed char>(y[0]));
      case TYPE_BIGINT:
      case TYPE_TIMESTAMP: return cmp(get<int64_t>(x), get<int64_t>(y));
      case TYPE_SHORT: return cmp(get<int16_t>(x), get<int16_t>(y));
      // Strings compare by unsigned bytes, so lead bytes sort after ASCII, and a text sorts before
      // a longer one that it begins.
      case TYPE_STR: return cmp(foldedText(x, widths[static_cast<size_t>(f)]), foldedText(y, widths[static_cast<size_t>(f)]));
      // The memo field has no order here: any two values count as equal.
      default: return 0;
    }
  }
  // ASCII capitals lowered, the byte after a lead byte kept as it is.
  static std::string foldedText(const unsigned char* at, int width) {
    std::string out;
    // The text ends at a zero byte or at the full width, whichever comes first.
    for (int i = 0; i < width && at[i]; ++i) {
      unsigned char c = at[i];
      // A lead byte takes the next byte with it unfolded, so 81 41 does not become 81 61. One at
      // the end of the field, or before a zero, has no partner and is kept alone.
      if (c >= 0x80 && i + 1 < width && at[i + 1]) {
        out += static_cast<char>(c);
        out += static_cast<char>(at[++i]);
        continue;
      }
      out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
    return out;
  }

  // The physical numbers in the given order stable-sorted by the keys.
  std::vector<int32_t> modelSort(std::vector<int32_t> order, const std::vector<std::pair<int, int>>& keys) const {
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
      for (auto [field, direction] : keys) {
        int c = modelCompare(rows[static_cast<size_t>(a)], rows[static_cast<size_t>(b)], field);
        // The first key that differs decides. A direction of 1 sorts upwards and -1 downwards: c =
        // 1 with -1 gives -1, so a goes first.
        if (c != 0) return c * direction < 0;
      }
      // Rows equal in every key keep the order they came in, for downward keys too, so the result
      // depends on the order passed in.
      return false;
    });
    return order;
  }
  // Copies the table's current logical index, physical numbers in logical sequence, into a vector
  // that can be compared with modelSort's result.
  std::vector<int32_t> logicalOrder() const {
    std::vector<int32_t> out;
    for (int i = 0; i < table.order().logicalIndex()->count(); ++i) out.push_back((*table.order().logicalIndex())[i]);
    return out;
  }
  static cArrayInt arrayOf(const std::vector<int32_t>& v) {
    cArrayInt a;
    for (int32_t x : v) a.append(x);
    return a;
  }

  cTable table;
  // The model's records, byte for byte as in the file. A change made here reaches the file only
  // through writeRows.
  std::vector<std::vector<unsigned char>> rows;
  // One entry per field in the order of columns(), taken from the file's structure and not from
  // the widths declared there.
  std::vector<int> offsets, widths;
};

}  // namespace storage_test
