/*
 * Exercises the logical index of an open table, the list of record numbers that gives the order in
 * which records are shown. Opening fills it with 0, 1, 2 and so on; selections replace it and save
 * the former order in a chain of .TMP files, which unselect() takes back one by one. Appending,
 * inserting, inverting, shuffling and the physical reorder all have to keep that list, the saved
 * levels and the table file in step. The tests compare the list with an expected order, and the
 * folder and lock counter with their state at rest.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "core/value_arrays.h"
#include "storage/records/paste_counters.h"
#include "storage/records/record.h"
#include "storage/records/table_records.h"
#include "storage/sorting/table_selection.h"
#include "tests/storage/open_table_fixture.h"

namespace {

using storage_test::Child;
using storage_test::OpenTable;

class LogicalIndex : public OpenTable {
 protected:
  // The records are written before the open, because it is the open that builds the logical index
  // from them.
  void openWith(int count) {
    makeTable();
    appendRecords(count);
    ASSERT_TRUE(table.open(tablePath().c_str())) << message();
  }
  std::vector<int32_t> order() const {
    std::vector<int32_t> out;
    for (int i = 0; i < table.order().logicalIndex()->count(); ++i) out.push_back((*table.order().logicalIndex())[i]);
    return out;
  }
  static cArrayInt arrayOf(std::initializer_list<int32_t> values) {
    cArrayInt a;
    for (int32_t v : values) a.append(v);
    return a;
  }
  size_t levelFiles() const {
    size_t n = 0;
    for (const std::string& f : files())
      if (f.size() > 4 && f.substr(f.size() - 4) == ".TMP") ++n;
    return n;
  }
  cTable table;
};

TEST_F(LogicalIndex, OpeningBuildsTheIdentityOrder) {
  openWith(4);
  EXPECT_EQ(order(), (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(table.order().siPno(2), 2);
  // Four records have the numbers 0 to 3, so 4 is the first one refused. The two lookups report a
  // miss differently: siPno() returns -1, siRno() returns 0.
  EXPECT_EQ(table.order().siPno(4), -1);
  EXPECT_EQ(head(), "레코드 범위를 벗어났습니다.");
  long where = -1;
  EXPECT_FALSE(table.order().siRno(9, &where));
  EXPECT_EQ(head(), "해당 자료가 없습니다.");
}

TEST_F(LogicalIndex, OperationsWithoutAnIndexSayWhich) {
  makeTable();
  // Opened with mode 0 the table has no logical index, unlike with the default mode.
  ASSERT_TRUE(table.open(tablePath().c_str(), 0));
  long out = 0;
  struct Case {
    std::function<bool()> call;
    const char* text;
  } cases[] = {
      {[&] { return table.order().siPno(0) >= 0; }, "No logical index in siPno()."},
      {[&] { return table.order().siSetPno(0, 1L) != 0; }, "No logical index in siSetPno()."},
      {[&] { return table.order().siRno(0, &out) != 0; }, "No logical index in siRno()."},
      {[&] { return table.order().siAppend(0) != 0; }, "No logical index in siAppend()."},
      {[&] { return table.order().siEmpty() != 0; }, "No logical index in siEmpty()."},
      {[&] { return table.selection().shuffle() != 0; }, "No logical index in _Shuffle()."},
      {[&] { return table.selection().invert() != 0; }, "No logical index in _Invert()."},
  };
  for (const Case& c : cases) {
    // Cleared so that head() can only show what the call below reported.
    qoErrorClear();
    EXPECT_FALSE(c.call());
    EXPECT_EQ(head(), c.text);
  }
}

TEST_F(LogicalIndex, LevelsStackAndUnstackExactly) {
  openWith(6);
  // A push saves the order in force to a file and puts the given one in its place. Two pushes
  // therefore make two files, and a fresh siCreate() is refused until both levels are taken back.
  ASSERT_TRUE(table.order().siPushLevel(arrayOf({5, 3, 1})));
  ASSERT_TRUE(table.order().siPushLevel(arrayOf({1})));
  EXPECT_EQ(table.order().selected(), 2);
  EXPECT_EQ(levelFiles(), 2u);
  EXPECT_FALSE(table.order().siCreate());
  EXPECT_EQ(head(), "Can not create logical table.");
  ASSERT_TRUE(table.order().unselect());
  EXPECT_EQ(order(), (std::vector<int32_t>{5, 3, 1}));
  ASSERT_TRUE(table.order().unselect());
  EXPECT_EQ(order(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(table.order().selected(), 0);
  EXPECT_EQ(levelFiles(), 0u);
  EXPECT_FALSE(table.order().unselect());
  EXPECT_EQ(head(), "모은 상태가 아닙니다.");
}

TEST_F(LogicalIndex, TheLevelFileHoldsCountChainAndNumbers) {
  openWith(3);
  ASSERT_TRUE(table.order().siPushLevel(arrayOf({2})));
  ASSERT_TRUE(table.order().siPushLevel(arrayOf({})));
  std::vector<std::string> levels;
  for (const std::string& f : files())
    if (f.size() > 4 && f.substr(f.size() - 4) == ".TMP") levels.push_back(f);
  ASSERT_EQ(levels.size(), 2u);
  // The upper level saved [2] and names the lower one, which saved 0, 1, 2.
  for (const std::string& f : levels) {
    // A level file is a 4-byte count, 260 bytes for the name of the file below, then 4 bytes a
    // number. The saved [2] gives 264 + 4 = 268 bytes, and 0, 1, 2 give 264 + 12 = 276. The lowest
    // level has nothing below it, so its name starts with a zero byte.
    std::vector<unsigned char> b = bytes(f);
    if (i32(b, 0) == 1) {
      EXPECT_EQ(b.size(), 268u);
      EXPECT_EQ(i32(b, 264), 2);
      std::string below(reinterpret_cast<const char*>(b.data() + 4));
      EXPECT_NE(below.find(levels[0] == f ? levels[1] : levels[0]), std::string::npos);
    } else {
      EXPECT_EQ(i32(b, 0), 3);
      EXPECT_EQ(b[4], 0);
      EXPECT_EQ(b.size(), 276u);
    }
  }
  // Closing while two levels are still in force has to remove their files as well.
  table.close();
  EXPECT_EQ(levelFiles(), 0u);
}

TEST_F(LogicalIndex, UnselectKeepsTheCurrentRecord) {
  openWith(5);
  ASSERT_TRUE(table.order().siPushLevel(arrayOf({4, 2})));
  // The current record is kept as a position in the order. Position 1 of {4, 2} is record 2, which
  // stands at position 2 once the full order is back, so unselect() has to translate it.
  table.setCurRno(1);
  ASSERT_TRUE(table.order().unselect());
  EXPECT_EQ(table.curRno(), 2);
}

TEST_F(LogicalIndex, ARecordAppendedDuringASelectionShowsInEveryLevel) {
  openWith(3);
  ASSERT_TRUE(table.order().siPushLevel(arrayOf({0, 2})));
  ASSERT_TRUE(table.order().siPushLevel(arrayOf({2})));
  // The number goes to the end of the order in force and of both saved ones. Otherwise the new
  // record would vanish from view as soon as a selection is undone.
  ASSERT_TRUE(table.order().siAppend(3));
  EXPECT_EQ(order(), (std::vector<int32_t>{2, 3}));
  ASSERT_TRUE(table.order().unselect());
  EXPECT_EQ(order(), (std::vector<int32_t>{0, 2, 3}));
  ASSERT_TRUE(table.order().unselectAll());
  EXPECT_EQ(order(), (std::vector<int32_t>{0, 1, 2, 3}));
}

// Blocks of appended records, small and larger than the index's room,
// follow the order the table shows, with or without a selection in force.
TEST_F(LogicalIndex, AppendedBlocksFollowTheOrderShown) {
  struct Case {
    std::vector<int32_t> selection;  // none when empty
    std::vector<int> blocks;
  };
  // The block size is passed to recAppend() as a uint16_t, so a block here must stay within 65535
  // records.
  const Case cases[] = {
      {{}, {1, 4000, 9000, 20000, 2}},
      {{2, 0}, {1, 300, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selection.size());
    table.close();
    // Both cases use the same table path, so the files of the case before are removed, after the
    // close that releases them.
    for (const std::string& f : files()) std::remove(path(f).c_str());
    openWith(3);
    std::vector<int32_t> shown = {0, 1, 2};
    if (!c.selection.empty()) {
      cArrayInt level;
      for (int32_t n : c.selection) level.append(n);
      ASSERT_TRUE(table.order().siPushLevel(level));
      shown = c.selection;
    }
    // openWith(3) made records 0 to 2, so appended ones are numbered from 3 on, across blocks.
    int32_t next = 3;
    for (int n : c.blocks) {
      std::vector<char> records(static_cast<size_t>(recordSize) * n);
      for (int i = 0; i < n; ++i) table.records().recNewDef(table.recPtr(records.data(), i));
      cPasteFromFile counters;
      ASSERT_EQ(table.records().recAppend(records.data(), static_cast<uint16_t>(n), 0, &counters, nullptr), 1)
          << message();
      ASSERT_EQ(counters.appended, n);
      for (int i = 0; i < n; ++i) shown.push_back(next++);
    }
    EXPECT_EQ(order(), shown);
    EXPECT_EQ(table.entries(), static_cast<long>(shown.size()));
    if (!c.selection.empty()) {
      // Below the selection the full order must have grown by the same blocks, giving 0 up to next
      // - 1 without a gap.
      ASSERT_TRUE(table.order().unselect());
      std::vector<int32_t> all(static_cast<size_t>(next));
      for (int32_t i = 0; i < next; ++i) all[static_cast<size_t>(i)] = i;
      EXPECT_EQ(order(), all);
    }
  }
}

TEST_F(LogicalIndex, InsertShiftsLaterNumbers) {
  openWith(4);
  ASSERT_TRUE(table.order().siPushLevel(arrayOf({3, 1, 0, 2})));
  // Two records come in at 1. Old numbers from 1 upwards move by 2, which turns 3, 1, 0, 2 into 5,
  // 3, 0, 4, and the new 1 and 2 are put at position 1.
  ASSERT_TRUE(table.order().siInsert(1, 2));
  EXPECT_EQ(order(), (std::vector<int32_t>{5, 1, 2, 3, 0, 4}));
}

TEST_F(LogicalIndex, InvertReversesAndShuffleIsUniform) {
  openWith(3);
  ASSERT_TRUE(table.selection().invert());
  EXPECT_EQ(order(), (std::vector<int32_t>{2, 1, 0}));
  ASSERT_TRUE(table.order().siEmpty());
  EXPECT_EQ(table.entries(), 0);
  std::map<std::vector<int32_t>, int> seen;
  const int runs = 6000;
  for (int i = 0; i < runs; ++i) {
    // Starts each run from 0, 1, 2 again, so that a count reflects a single shuffle and not a
    // chain of them.
    table.order().siCreate();
    ASSERT_TRUE(table.selection().shuffle());
    ++seen[order()];
  }
  // Every one of the 6 orders turns up about equally often (the bounds are
  // more than 6 standard deviations wide).
  ASSERT_EQ(seen.size(), 6u);
  for (const auto& [o, count] : seen) {
    // The expected count is 6000 / 6 = 1000 with a standard deviation of about 29, so a correct
    // shuffle practically never leaves these bounds.
    EXPECT_GT(count, 800);
    EXPECT_LT(count, 1200);
  }
  EXPECT_EQ(table.curRno(), 0);
}

TEST_F(LogicalIndex, ReorderWritesTheRecordsInLogicalOrder) {
  openWith(5);
  // One lock and unlock beforehand makes the reorder start from a table whose lock has already
  // been used and given back.
  ASSERT_TRUE(table.lockAll());
  ASSERT_TRUE(table.unlockAll());
  ASSERT_TRUE(table.selection().invert());
  ASSERT_TRUE(table.selection().reorderWithSI()) << message();
  // Appended record i holds N = i, so after the inversion position p in the file must hold 4 - p.
  for (int p = 0; p < 5; ++p) EXPECT_EQ(storedN(p), 4 - p);
  // The records themselves have moved, so the order has to go back to the identity; keeping the
  // inverted one would show them in their old order again.
  EXPECT_EQ(order(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(lockCounter(), 0);
  EXPECT_EQ(levelFiles(), 0u);
}

TEST_F(LogicalIndex, ReorderIsRefusedWhileAnotherUserIsIn) {
  openWith(3);
  std::string p = tablePath();
  Child other([p] {
    // Static, so that the table stays open after the lambda returns and the other user is still in
    // when the reorder is tried.
    static cTable t;
    return t.open(p.c_str()) ? 0 : 1;
  });
  ASSERT_EQ(other.result(), 0);
  ASSERT_TRUE(table.selection().invert());
  EXPECT_FALSE(table.selection().reorderWithSI());
  EXPECT_EQ(head(), "다른 사용자가 함께 사용하고 있습니다.");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(storedN(i), i);
  EXPECT_EQ(lockCounter(), 0);
  // The other user is still in, yet the message is now the one about the selection, so that check
  // comes first.
  ASSERT_TRUE(table.order().siPushLevel(arrayOf({1})));
  EXPECT_FALSE(table.selection().reorderWithSI());
  EXPECT_EQ(head(), "모으기를 한 상태입니다.");
}

}  // namespace
