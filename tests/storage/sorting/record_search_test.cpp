/*
 * Checks record searching against a slow, simple model and against a table of hand-written cases.
 * The model walks the logical order of the records and tests them one by one in memory; the real
 * search must give the same logical number for an indexed text field, a plain text field and an
 * integer field. Random queries vary the flags and the starting place, first over the whole table
 * and then over a shuffled selection. The fixed cases pin down the matching modes and the messages
 * for refused input.
 */
#include "storage/sorting/record_search.h"

#include <gtest/gtest.h>

#include "storage/sorting/table_selection.h"
#include "tests/storage/typed_table_fixture.h"

namespace storage_test {
namespace {

class RecordSearch : public TypedTable {
 protected:
  static constexpr int kS = 2;  // text of 6
  static constexpr int kI = 0;  // int

  // The length is bounded by the field width, because a text that fills its field has no
  // terminating zero.
  std::string textOf(int32_t pno, int field) const {
    const unsigned char* at = rows[static_cast<size_t>(pno)].data() + offsets[static_cast<size_t>(field)];
    return std::string(reinterpret_cast<const char*>(at), strnlen(reinterpret_cast<const char*>(at), widths[static_cast<size_t>(field)]));
  }
  static std::string upper(std::string s) {
    for (size_t i = 0; i < s.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(s[i]);
      // A byte from 0x80 up begins a two-byte character, and its second byte is skipped. In
      // "\x81\x61" the 0x61 looks like 'a' but must not be turned into 'A'.
      if (c >= 0x80) ++i;
      else if (c >= 'a' && c <= 'z') s[i] = static_cast<char>(c - 32);
    }
    return s;
  }
  // Found at a character boundary.
  static bool containsText(const std::string& text, const std::string& sought) {
    // Steps by whole characters, so a sought "a" does not match the second byte of "\x81\x61".
    for (size_t i = 0; i + sought.size() <= text.size(); i += static_cast<unsigned char>(text[i]) >= 0x80 ? 2 : 1)
      if (text.compare(i, sought.size(), sought) == 0) return true;
    return false;
  }
  // The integer field compares by value and ignores the flags. For text, FIND_WHOLE takes effect
  // together with FIND_BEGINNING; without FIND_BEGINNING the text may stand anywhere in the field.
  bool modelMatch(int32_t pno, int field, const std::string& sought, uint16_t flags) const {
    if (field == kI) return rows[static_cast<size_t>(pno)].data() != nullptr &&
                            get<int32_t>(rows[static_cast<size_t>(pno)].data() + offsets[kI]) == std::stoi(sought);
    std::string v = textOf(pno, field), s = sought;
    if (!(flags & FIND_WITH_CASE)) {
      v = upper(v);
      s = upper(s);
    }
    int width = widths[static_cast<size_t>(field)];
    if ((flags & (FIND_BEGINNING | FIND_WHOLE)) == (FIND_BEGINNING | FIND_WHOLE))
      return s.size() <= static_cast<size_t>(width) && v == s;
    // A sought text longer than the field cannot match: "apples!" has seven bytes, the plain text
    // field six.
    if (flags & FIND_BEGINNING) return s.size() <= static_cast<size_t>(width) && v.compare(0, s.size(), s) == 0;
    return containsText(v, s);
  }
  // The logical number the model finds, or -1.
  long modelFind(long current, int field, const std::string& sought, uint16_t flags) const {
    std::vector<int32_t> order = logicalOrder();
    long n = static_cast<long>(order.size());
    bool backward = flags & FIND_BACKWARD;
    // The current record itself is not searched: forward starts one after it, backward one before
    // it. With FIND_FROM_END the current number is ignored, and the search starts at the first
    // record, or at the last when going backward.
    long start = flags & FIND_FROM_END ? (backward ? n - 1 : 0) : (backward ? current - 1 : current + 1);
    // A start outside the range, such as current = n - 1 going forward, skips the loop and gives
    // -1.
    for (long i = start; i >= 0 && i < n; i += backward ? -1 : 1)
      if (modelMatch(order[static_cast<size_t>(i)], field, sought, flags)) return i;
    return -1;
  }
};

TEST_F(RecordSearch, EveryPathFindsWhatTheModelFinds) {
  makeTyped(2500, 31);
  // A fixed seed, so a failing query comes back on the next run.
  std::mt19937 random(5);
  const char* texts[] = {"apple", "APP", "p", "가", "나", "\x81\x61", "b", "ppl", "가나", "zz", "APPLE", "apples!"};
  const uint16_t flagSets[] = {0, FIND_BEGINNING, FIND_BEGINNING | FIND_WHOLE, FIND_WITH_CASE,
                               FIND_BEGINNING | FIND_WITH_CASE, FIND_BEGINNING | FIND_WHOLE | FIND_WITH_CASE};
  for (int round = 0; round < 2; ++round) {
    // The second round searches a shuffled selection of the records.
    if (round == 1) {
      // Every third record, 834 of the 2500. After the shuffle, logical numbers no longer follow
      // file order, so a search that returned file positions would fail.
      std::vector<int32_t> some;
      for (int32_t p = 0; p < 2500; p += 3) some.push_back(p);
      ASSERT_EQ(table.order().siPushLevel(arrayOf(some)), 1);
      ASSERT_EQ(table.selection().shuffle(), 1);
    }
    long n = table.order().logicalIndex()->count();
    for (int k = 0; k < 300; ++k) {
      int field = (k % 3 == 0) ? kIndexedField : (k % 3 == 1 ? kS : kI);
      // Integers from -3 to 3.
      std::string sought = field == kI ? std::to_string(static_cast<int>(random() % 7) - 3) : texts[random() % 12];
      uint16_t flags = flagSets[random() % 6] | static_cast<uint16_t>(random() % 4);
      // Runs from -1 to n, which includes the places just before the first record and just after
      // the last.
      long current = static_cast<long>(random() % static_cast<unsigned>(n + 2)) - 1;
      long expected = modelFind(current, field, sought, flags);
      // Neither a record number nor the -1 of a miss, so the call must store its result in both
      // outcomes.
      long found = -7;
      int ok = dbFindRecord(&table, current, field, sought.c_str(), flags, &found);
      ASSERT_EQ(found, expected) << "field " << field << " '" << sought << "' flags " << flags << " from " << current;
      ASSERT_EQ(ok, expected >= 0 ? 1 : 0);
      if (!ok) {
        ASSERT_EQ(head(), "해당 자료가 없습니다.");
      }
    }
  }
}

TEST_F(RecordSearch, TextModesAndRefusals) {
  // Makes an empty table for its field layout; its rows are then replaced by hand and the file is
  // written again before the open.
  makeTyped(0, 1);
  table.close();
  rows.clear();
  // Puts the same text into both text fields, cut to six bytes in the plain one and four in the
  // indexed one: "Statio" is indexed as "Stat". Other bytes stay zero.
  auto row = [&](const char* s, int32_t i) {
    std::vector<unsigned char> r(static_cast<size_t>(recordSize), 0);
    std::memcpy(r.data() + offsets[kS], s, std::min<size_t>(std::strlen(s), 6));
    put<int32_t>(r.data() + offsets[kI], i);
    std::memcpy(r.data() + offsets[kIndexedField], s, std::min<size_t>(std::strlen(s), 4));
    rows.push_back(r);
  };
  row("Seoul ", 12);
  row("xx", 3);
  row("Statio", 12);
  writeRows();
  ASSERT_EQ(table.open(tablePath().c_str()), 1) << message();
  // A null message means the search succeeds. "Seoul " is stored with its trailing blank, so
  // "SEOUL" matches as a beginning but not as the whole field. The integer 12 is in records 0 and
  // 2: backward from 2 finds 0, while backward from the end finds 2 although current is 0.
  struct Case {
    int field;
    const char* text;
    uint16_t flags;
    long current, found;
    const char* message;
  } cases[] = {
      {kS, "tatio", 0, -1, 2, nullptr},
      {kS, "tatio", FIND_WITH_CASE, -1, 2, nullptr},
      {kS, "TATIO", FIND_WITH_CASE, -1, -1, "해당 자료가 없습니다."},
      {kS, "tatio", FIND_BEGINNING, -1, -1, "해당 자료가 없습니다."},
      {kS, "SEOUL", FIND_BEGINNING, -1, 0, nullptr},
      {kS, "SEOUL", FIND_BEGINNING | FIND_WHOLE, -1, -1, "해당 자료가 없습니다."},
      {kIndexedField, "seo", FIND_BEGINNING, -1, 0, nullptr},
      {kIndexedField, "seo", FIND_BEGINNING | FIND_WITH_CASE, -1, -1, "해당 자료가 없습니다."},
      {kI, "12", FIND_FROM_END | FIND_BACKWARD, 0, 2, nullptr},
      {kI, "12", FIND_BACKWARD, 2, 0, nullptr},
      {kI, "12", FIND_BEGINNING, 0, 2, nullptr},
      // Searching on from the last record finds nothing, as every miss.
      {kI, "12", 0, 2, -1, "해당 자료가 없습니다."},
      {kS, "a", 0, 2, -1, "해당 자료가 없습니다."},
      {kIndexedField, "S", FIND_BEGINNING, 2, -1, "해당 자료가 없습니다."},
      {kS, "a", FIND_BACKWARD, 0, -1, "해당 자료가 없습니다."},
      {kI, "twelve", 0, -1, -1, "정수 항목에는 쓸 수 없는 자료입니다."},
      {kS, "", 0, -1, -1, "No find string."},
      {-1, "a", 0, -1, -1, "항목명이 잘못 쓰였습니다."},
  };
  for (const Case& c : cases) {
    long found = -7;
    EXPECT_EQ(dbFindRecord(&table, c.current, c.field, c.text, c.flags, &found), c.message ? 0 : 1) << c.text;
    EXPECT_EQ(found, c.found) << c.text << " " << c.flags;
    if (c.message) {
      // Looks for the expected words inside the message, which may hold more text around them.
      EXPECT_NE(message().find(c.message), std::string::npos) << c.text << ": " << message();
    }
  }
  // Through the index, a record outside the selection is never found.
  ASSERT_EQ(table.order().siPushLevel(arrayOf({1, 2})), 1);
  long found = -7;
  EXPECT_EQ(dbFindRecord(&table, 0, kIndexedField, "seo", FIND_FROM_END | FIND_BEGINNING, &found), 0);
  EXPECT_EQ(found, -1);
  EXPECT_EQ(dbFindRecord(&table, 0, kIndexedField, "sta", FIND_FROM_END | FIND_BEGINNING, &found), 1);
  // The logical number within the selection, not record number 2.
  EXPECT_EQ(found, 1);
}

}  // namespace
}  // namespace storage_test
