/*
 * Checks sorting at three depths: the logical order kept by the table, the engine that sorts lists
 * of record numbers, and the physical sort that rewrites the file. Results are compared with
 * modelSort(), which takes the same field and direction pairs and leaves equal records in the
 * order it was given. Lowering the sort memory limit drives the same sorts through merged runs,
 * which must not change the result. The last tests cover sort definitions: their text and binary
 * forms, named lists of them, and their use from the dictionary.
 */
#include "storage/sorting/table_sort.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <set>

#include "core/data_block.h"
#include "platform/files/write_faults.h"
#include "services/progress.h"
#include "storage/dictionary/dictionary.h"
#include "storage/records/table_records.h"
#include "storage/sorting/sort_definition.h"
#include "storage/sorting/sort_engine.h"
#include "storage/sorting/table_selection.h"
#include "storage/tables/password_digest.h"
#include "storage/tables/table_users.h"
#include "tests/storage/typed_table_fixture.h"

namespace storage_test {
namespace {

using SortKeys = std::vector<std::pair<int, int>>;

// The first pair is the leading key and later ones decide among equals. An order of 1 sorts
// upwards and -1 downwards. Nothing is checked here, so the refusal tests can pass bad keys
// through it.
cSorti sortiOf(const SortKeys& keys) {
  cSorti s;
  for (auto [field, order] : keys) s.append(field, order);
  return s;
}

class TableSort : public TypedTable {
 protected:
  // The limit outlives a single test, and a failed ASSERT leaves the test body early. Putting it
  // back here covers both.
  void TearDown() override {
    setSortMemoryLimit(savedLimit);
    TypedTable::TearDown();
  }
  // The file order as record numbers, 0 up to one less than the size of rows. It fits the table as
  // long as rows has one entry for each record.
  std::vector<int32_t> identity() const {
    std::vector<int32_t> v(rows.size());
    std::iota(v.begin(), v.end(), 0);
    return v;
  }
  // N values of the stored records in file order.
  std::vector<std::vector<unsigned char>> storedRows() const {
    std::vector<unsigned char> b = bytes("t.yb");
    std::vector<std::vector<unsigned char>> out;
    // The number of records comes from the file's header rather than from rows, so a record lost
    // or added by a rewrite shows up as a different size.
    for (long p = 0; p < header32(4); ++p) {
      auto at = b.begin() + dataStart + p * recordSize;
      out.emplace_back(at, at + recordSize);
    }
    return out;
  }
  // Read when the fixture is constructed, before a test body can lower the limit.
  size_t savedLimit = sortMemoryLimit();
};

TEST_F(TableSort, LogicalSortsOnOneThreeAndTwentyFieldsFollowTheModel) {
  makeTyped(400, 7);
  SortKeys twenty;
  // Fields 1, 4, 7 and so on go downwards and the others upwards, so one sort mixes both
  // directions.
  for (int f = 0; f < kTypedFields; ++f) twenty.push_back({f, f % 3 == 1 ? -1 : 1});
  std::vector<SortKeys> cases = {{{2, 1}}, {{2, -1}}, {{1, -1}}, {{7, 1}}, {{8, -1}}, {{3, 1}},
                             {{9, 1}, {0, -1}, {4, 1}}, {{12, -1}, {5, 1}, {1, 1}}, twenty};
  // Each field leads once, with field 0 downwards as second key. Field 0 itself is paired with
  // field 1, since a second key on the same field would decide nothing.
  for (int f = 0; f < kTypedFields; ++f) cases.push_back({{f, 1}, {f == 0 ? 1 : 0, -1}});
  // Each sort starts from the order the one before left: equal keys keep it.
  for (size_t limit : {savedLimit, size_t{2000}}) {
    setSortMemoryLimit(limit);
    for (const SortKeys& keys : cases) {
      // Taken before the sort, because the order of equal keys depends on the order the sort
      // starts from.
      std::vector<int32_t> expected = modelSort(logicalOrder(), keys);
      ASSERT_EQ(table.selection().sort(sortiOf(keys)), 1) << message();
      ASSERT_EQ(logicalOrder(), expected) << "first key " << keys[0].first << " of " << keys.size() << ", limit " << limit;
    }
  }
  ASSERT_EQ(dbSortRelease(&table), 1);
  EXPECT_EQ(logicalOrder(), identity());
}

// One prepare() serves both runs: the first with the normal limit, the second with 600 bytes for
// 1000 records, which is less than a byte for each and forces merging. merged() tells which way
// the latest run went.
TEST_F(TableSort, MergedRunsGiveTheOrderOfTheSortInMemory) {
  makeTyped(1000, 11);
  cSortEngine engine(&table);
  cSortField keys[] = {{2, 1}, {0, -1}};
  ASSERT_EQ(engine.prepare(keys, 2), 1);
  std::vector<int32_t> all = identity(), inMemory, merged;
  ASSERT_EQ(engine.run(all.data(), 1000, inMemory, false), 1);
  EXPECT_FALSE(engine.merged());
  setSortMemoryLimit(600);
  ASSERT_EQ(engine.run(all.data(), 1000, merged, false), 1) << message();
  EXPECT_TRUE(engine.merged());
  EXPECT_EQ(merged, inMemory);
  // The two runs could agree and both be wrong, so the merged result is held against the model as
  // well.
  EXPECT_EQ(merged, modelSort(all, {{2, 1}, {0, -1}}));
  for (const std::string& name : files()) EXPECT_EQ(name.find(".TMP"), std::string::npos) << name;
}

// Keys that do not fit the memory are merged through a temporary file;
// when that file cannot be written the sort fails and leaves the order.
TEST_F(TableSort, KeysThatDoNotFitWithoutRoomForTheirRunsAreNoSort) {
  makeTyped(1000, 11);
  setSortMemoryLimit(600);
  const std::vector<int32_t> before = logicalOrder();
  // Armed after makeTyped(), which has to write the table undisturbed, so the fault meets the
  // writing of the sort.
  qoplat::armWriteFault(1, qoplat::WriteFault::DiskFull);
  // An EXPECT and not an ASSERT: the test has to go on to the next line, which takes the fault
  // back before anything else writes.
  EXPECT_EQ(table.selection().sort(sortiOf({{2, 1}})), 0);
  qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
  // Only the beginning of the message is compared, as more text may follow it.
  EXPECT_EQ(message().rfind("Can not supply multi sort.", 0), 0u) << message();
  EXPECT_EQ(logicalOrder(), before);
  for (const std::string& name : files()) EXPECT_EQ(name.find(".TMP"), std::string::npos) << name;
}

TEST_F(TableSort, ShortKeysOfAPartOfTheTableKeepTheOrderOfTheListAmongEquals) {
  makeTyped(600, 23);
  // Every third record, from the last back: equal keys come out in this
  // order, not in file order.
  std::vector<int32_t> list;
  // Gives 599, 596 and so on down to 2, which makes 200 records.
  for (int32_t p = 599; p >= 0; p -= 3) list.push_back(p);
  cSortEngine engine(&table);
  // Keys of one to eight bytes, each both ways, held at once and merged.
  for (int field : {3, 7, 0, 5, 9, 12, 19, 2, 1, 4, 8}) {
    for (int order : {1, -1}) {
      cSortField key{field, order};
      ASSERT_EQ(engine.prepare(&key, 1), 1);
      std::vector<int32_t> expected = modelSort(list, {{field, order}});
      // 700 bytes for 200 records is 3.5 bytes each. The run is expected to merge at that limit
      // even for the shortest keys.
      for (size_t limit : {savedLimit, size_t{700}}) {
        setSortMemoryLimit(limit);
        std::vector<int32_t> sorted;
        ASSERT_EQ(engine.run(list.data(), static_cast<long>(list.size()), sorted, false), 1) << message();
        EXPECT_EQ(engine.merged(), limit != savedLimit);
        EXPECT_EQ(sorted, expected) << "field " << field << ", order " << order << ", limit " << limit;
      }
    }
  }
}

TEST_F(TableSort, RefusalsLeaveTheOrderAsItWas) {
  makeTyped(30, 3);
  // After a shuffle the order differs from file order, so a refused sort that fell back to file
  // order would be noticed.
  ASSERT_EQ(table.selection().shuffle(), 1);
  std::vector<int32_t> before = logicalOrder();
  SortKeys many;
  // One key more than the 20 that are accepted further down. The modulo keeps the field numbers
  // within the typed fields, so that the number of keys is what gets refused.
  for (int f = 0; f < 21; ++f) many.push_back({f % kTypedFields, 1});
  // The blob field and the unknown field 99 stand behind a good first key too; a check of the
  // leading key alone would let them pass.
  struct Case {
    cSorti keys;
    const char* message;
  } cases[] = {{sortiOf(many), "Too many sort fields."},
               {sortiOf({{kMemoField, 1}}), "글이나 그림 항목으로는 재배열할 수 없습니다."},
               {sortiOf({{0, 1}, {kMemoField, 1}}), "글이나 그림 항목으로는 재배열할 수 없습니다."},
               {sortiOf({{0, 1}, {99, 1}}), "항목 번호가 이상합니다."}};
  for (const Case& c : cases) {
    EXPECT_EQ(table.selection().sort(c.keys), 0);
    EXPECT_EQ(head(), c.message);
    EXPECT_EQ(logicalOrder(), before);
  }
  SortKeys twenty(many.begin(), many.begin() + 20);
  EXPECT_EQ(table.selection().sort(sortiOf(twenty)), 1) << message();
  // Without a logical index the logical sort is refused.
  table.order().siDestroy();
  EXPECT_EQ(table.selection().sort(sortiOf({{0, 1}, {1, 1}})), 0);
  EXPECT_EQ(head(), "sort() can not support physical sort.");
}

TEST_F(TableSort, RealsHaveOneOrderWithNaNLowestAndBothZerosEqual) {
  makeTyped(7, 37);
  // The file is replaced under the table, so it is closed first and opened again to read the new
  // values.
  table.close();
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const double values[] = {1.0, nan, -0.0, -inf, 0.0, -nan, -1.0};
  for (size_t i = 0; i < 7; ++i) put<double>(rows[i].data() + offsets[1], values[i]);
  writeRows();
  ASSERT_EQ(table.open(tablePath().c_str()), 1) << message();
  ASSERT_EQ(table.selection().sortFld(1, 0), 1) << message();
  // Records 1 and 5 are the NaNs, 3 is minus infinity, 6 is -1, 2 and 4 are the zeros and 0 is
  // 1.0. The signs of NaN and zero do not count, so those pairs stay in file order.
  EXPECT_EQ(logicalOrder(), (std::vector<int32_t>{1, 5, 3, 6, 2, 4, 0}));
  // Descending the other way round; the two zeros and the two NaNs stay
  // side by side.
  ASSERT_EQ(table.selection().sort(sortiOf({{1, -1}, {0, 1}})), 1) << message();
  std::vector<int32_t> order = logicalOrder();
  EXPECT_EQ(order[0], 0);
  // Within a pair of equals the second key, field 0, now decides. Its values are generated, so the
  // pair is compared as a set and only its place is fixed.
  EXPECT_EQ(std::set<int32_t>(order.begin() + 1, order.begin() + 3), (std::set<int32_t>{2, 4}));
  EXPECT_EQ(std::vector<int32_t>(order.begin() + 3, order.begin() + 5), (std::vector<int32_t>{6, 3}));
  EXPECT_EQ(std::set<int32_t>(order.begin() + 5, order.end()), (std::set<int32_t>{1, 5}));
}

// Both the logical and the physical sort succeed with nothing to do, and the file stays the same
// to the byte, header included.
TEST_F(TableSort, OneRecordSortsWithoutTouchingAnything) {
  makeTyped(1, 5);
  std::vector<unsigned char> before = bytes("t.yb");
  EXPECT_EQ(table.selection().sort(sortiOf({{0, -1}, {2, 1}})), 1);
  EXPECT_EQ(SortDirect(&table, sortiOf({{0, -1}})), 1);
  EXPECT_EQ(bytes("t.yb"), before);
}

TEST_F(TableSort, ASelectionSortsOnlyItsRecordsAndUnselectGivesTheOrderBack) {
  makeTyped(60, 9);
  std::vector<int32_t> chosen = {50, 3, 17, 4, 41, 9, 22};
  // The chosen records are pushed as a level of their own, in a mixed order. The sort rearranges
  // that level, and the one beneath is still in file order after unselect().
  ASSERT_EQ(table.order().siPushLevel(arrayOf(chosen)), 1);
  ASSERT_EQ(table.selection().sortFld(2, 1), 1) << message();
  EXPECT_EQ(logicalOrder(), modelSort(chosen, {{2, -1}}));
  ASSERT_EQ(table.order().unselect(), 1);
  EXPECT_EQ(logicalOrder(), identity());
}

TEST_F(TableSort, AFieldIndexGivesExactlyTheOrderOfTheSort) {
  makeTyped(300, 13);
  // Deleted records stay where the sort would put them, and equal values
  // keep the present order in both directions.
  for (long pno : {4, 9, 100}) ASSERT_EQ(table.records().recDelete(pno), 1) << message();
  ASSERT_EQ(table.selection().shuffle(), 1);
  // Each round starts from the order the last one left. The final upward sort therefore begins
  // with a downward order, and equal values must keep their places from it.
  for (int descending : {0, 1, 0}) {
    std::vector<int32_t> expected = modelSort(logicalOrder(), {{kIndexedField, descending ? -1 : 1}});
    ASSERT_EQ(table.selection().sortFld(kIndexedField, descending), 1) << message();
    EXPECT_EQ(logicalOrder(), expected) << descending;
  }
}

// The records are written in their new order from the file read whole or,
// with the sort memory lowered below the file's size, from runs of
// stretches of it merged: the same file either way.
TEST_F(TableSort, KeepingTheSortRewritesTheFileAndItsIndexes) {
  for (size_t limit : {savedLimit, size_t{600}}) {
    SCOPED_TRACE(limit);
    table.close();
    // The second round starts without the files of the first and builds the same table from the
    // same seed, so both limits are tested on equal data.
    for (const std::string& name : files()) std::filesystem::remove(path(name));
    makeTyped(120, 17);
    setSortMemoryLimit(limit);
    SortKeys keys = {{9, 1}, {0, -1}};
    std::vector<int32_t> expected = modelSort(identity(), keys);
    ASSERT_EQ(table.selection().sortFile(sortiOf(keys)), 1) << message();
    std::vector<std::vector<unsigned char>> stored = storedRows();
    ASSERT_EQ(stored.size(), expected.size());
    // expected[i] is the old number of the record that belongs at place i. If it starts with 5,
    // the first stored record must equal the old row 5.
    for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(stored[i], rows[static_cast<size_t>(expected[i])]) << i;
    // The new order is now the file's own, so the logical order counts straight up again.
    EXPECT_EQ(logicalOrder(), identity());
    // The field index was built for the new file: it opens and checks.
    table.close();
    ASSERT_EQ(table.open(tablePath().c_str()), 1) << message();
    EXPECT_EQ(fiCheckFieldIndexes(&table), 1) << message();
    for (const std::string& name : files()) EXPECT_EQ(name.find(".TMP"), std::string::npos) << name;
  }
}

// The user stops a sort once the bar has moved (the records are read and
// their keys sorted, nothing is stored yet): the order, the file and its
// indexes stay as they were, and the next sort runs.
TEST_F(TableSort, ASortCancelledMidwayChangesNothing) {
  makeTyped(300, 23);
  ASSERT_EQ(table.selection().shuffle(), 1);
  std::vector<int32_t> before = logicalOrder();
  std::vector<std::vector<unsigned char>> stored = storedRows();
  std::vector<unsigned char> index = bytes("t.F21");
  cSorti keys = sortiOf({{9, 1}, {0, -1}});
  cProgressRecorder bar;
  // Asks for the cancel as soon as the bar moves. The recorded positions then prove that the sort
  // was under way and did not fail before it began.
  bar.whenMoved = [](int) { progressAskCancel(); };
  EXPECT_EQ(table.selection().sort(keys), 0);
  EXPECT_EQ(head(), "실행이 취소되었습니다 !!");
  EXPECT_FALSE(bar.positions.empty());
  EXPECT_EQ(logicalOrder(), before);
  // Emptied so that the next check sees the movements of sortFile() and not those of the logical
  // sort.
  bar.positions.clear();
  EXPECT_EQ(table.selection().sortFile(keys), 0);
  EXPECT_EQ(head(), "실행이 취소되었습니다 !!");
  EXPECT_FALSE(bar.positions.empty());
  EXPECT_EQ(storedRows(), stored);
  EXPECT_EQ(bytes("t.F21"), index);
  for (const std::string& name : files()) EXPECT_EQ(name.find(".TMP"), std::string::npos) << name;
  // Without this the last sort would be cancelled too. Its success also shows that no earlier
  // request to cancel is still pending.
  bar.whenMoved = nullptr;
  ASSERT_EQ(table.selection().sort(keys), 1) << message();
  EXPECT_EQ(logicalOrder(), modelSort(identity(), {{9, 1}, {0, -1}}));
}

TEST_F(TableSort, KeepingTheSortIsRefusedWithoutTheRightOrDuringASelection) {
  makeTyped(20, 19);
  table.close();
  ASSERT_TRUE(dbxSetSupervisorInfo(tablePath().c_str(), "boss", "pw")) << message();
  std::vector<unsigned char> users = {1, 0};
  // One entry of 32 bytes: the name at its start, the password digest from byte 21 and the rights
  // at byte 30.
  std::vector<unsigned char> entry(32, 0);
  std::memcpy(entry.data(), "kim", 3);
  passwordDigestWrite(entry.data() + 21, "x");
  // Opening and modifying are granted, and sortFile() must still refuse: keeping a sort needs a
  // right beyond these two.
  entry[30] = static_cast<unsigned char>(RIGHT_OPEN | RIGHT_MODIFY);
  users.insert(users.end(), entry.begin(), entry.end());
  ASSERT_TRUE(dicxSetUserList(tablePath().c_str(), users.data(), static_cast<int>(users.size())));
  // The user is set before the table is opened, and the table is opened again for each user, so
  // that the rights belong to that user.
  qoApp()->setUser("kim", "x");
  ASSERT_EQ(table.open(tablePath().c_str()), 1) << message();
  std::vector<unsigned char> before = bytes("t.yb");
  EXPECT_EQ(table.selection().sortFile(sortiOf({{0, -1}})), 0);
  EXPECT_EQ(head(), "재배열 보관 권한이 없습니다.");
  EXPECT_EQ(bytes("t.yb"), before);
  table.close();
  // The supervisor gets past the check of rights, which leaves the selection as the reason for the
  // refusals below.
  qoApp()->setUser("boss", "pw");
  ASSERT_EQ(table.open(tablePath().c_str()), 1) << message();
  ASSERT_EQ(table.order().siPushLevel(arrayOf({3, 1})), 1);
  EXPECT_EQ(table.selection().sortFile(sortiOf({{0, -1}})), 0);
  EXPECT_EQ(head(), "모으기를 한 상태입니다.");
  EXPECT_EQ(SortDirect(&table, sortiOf({{0, -1}})), 0);
  EXPECT_EQ(head(), "모으기를 한 상태입니다.");
  EXPECT_EQ(dbSortRelease(&table), 0);
  EXPECT_EQ(head(), "모으기를 한 상태입니다.");
  EXPECT_EQ(logicalOrder(), (std::vector<int32_t>{3, 1}));
  EXPECT_EQ(bytes("t.yb"), before);
}

TEST_F(TableSort, AKeyedTableThatHidesDeletedRecordsKeepsThemThroughAPhysicalSort) {
  makeTyped(40, 23, FILESTYLE_HIDE_DELETED);
  for (long pno : {2, 30}) ASSERT_EQ(table.records().recDelete(pno), 1) << message();
  // Taken again from the file because the two deletions changed their records there.
  rows = storedRows();
  ASSERT_EQ(table.selection().sortFile(sortiOf({{0, 1}})), 1) << message();
  std::vector<std::vector<unsigned char>> after = storedRows(), a = rows;
  ASSERT_EQ(after.size(), rows.size());
  // Both sides are put in order before they are compared: the point is that all 40 records survive
  // unchanged, deleted ones included, and not where they end up.
  std::sort(after.begin(), after.end());
  std::sort(a.begin(), a.end());
  EXPECT_EQ(after, a);
}

struct DefinitionCase {
  const char* text;
  std::vector<std::pair<std::string, int>> items;
};

TEST(SortDefinition, TextFormsReadAndWriteByteExact) {
  // The order is reduced to its sign: -7 is read as -1, while 0 and a missing number become 1. A
  // text with no items, even an empty one, is read with success.
  DefinitionCase cases[] = {
      {"SORT01;name;1;age;-1;", {{"name", 1}, {"age", -1}}},
      {"SORT01;name;1;age;", {{"name", 1}, {"age", 1}}},
      {"SORT01;이름;-7;x;0;", {{"이름", -1}, {"x", 1}}},
      {"SORT01;", {}},
      {"", {}},
  };
  for (const DefinitionCase& c : cases) {
    cSort s;
    ASSERT_EQ(s.fromBuffer(c.text), 1) << c.text;
    std::vector<std::pair<std::string, int>> items;
    for (int i = 0; i < s.count(); ++i) items.push_back({s.item(i)->name.data(), s.item(i)->order});
    EXPECT_EQ(items, c.items) << c.text;
  }
  cSort s;
  ASSERT_EQ(s.fromBuffer("SORT01;name;1;age;-1;"), 1);
  EXPECT_STREQ(s.toString(), "SORT01;name;1;age;-1;");
  // The copy has items of its own; removing one from it must leave the source as it was.
  cSort copy(s);
  copy.remove(0);
  EXPECT_STREQ(copy.toString(), "SORT01;age;-1;");
  EXPECT_STREQ(s.toString(), "SORT01;name;1;age;-1;");
}

TEST(SortDefinition, TheOlderBinaryFormIsReadAndADamagedOneRefused) {
  // The old form is the count in two bytes, then items of 24 bytes with the name at 0 and the
  // order from byte 17. "...321" is read as -1 and "123" as 1.
  std::vector<char> old = {2, 0};
  auto item = [&](const char* name, const char* order) {
    std::vector<char> b(24, 0);
    std::memcpy(b.data(), name, std::strlen(name));
    std::memcpy(b.data() + 17, order, std::strlen(order));
    old.insert(old.end(), b.begin(), b.end());
  };
  item("A", "...321");
  item("B", "123");
  cSort s;
  // The length is passed because this form contains zero bytes, which would end a plain text.
  ASSERT_EQ(s.fromBuffer(old.data(), static_cast<long>(old.size())), 1);
  EXPECT_STREQ(s.toString(), "SORT01;A;-1;B;1;");
  // A count beyond the bytes given is refused.
  old[0] = 3;
  // Three items would need 2 + 3 * 24 = 74 bytes and there are 50. The definition held two items
  // before this call and is empty after the refusal.
  EXPECT_EQ(s.fromBuffer(old.data(), static_cast<long>(old.size())), 0);
  EXPECT_EQ(s.count(), 0);
}

TEST(SortDefinition, ListsFindByExactNameFromTheLast) {
  cSort a, b, out;
  a.fromBuffer("SORT01;x;1;");
  b.fromBuffer("SORT01;y;-1;");
  cSortList list;
  EXPECT_EQ(list.add("", a), 0);
  EXPECT_EQ(message(), "Sort name is not specified.");
  ASSERT_EQ(list.add("one", a), 1);
  // A name may be added twice. Finding and changing by name take the later entry: the lookup gives
  // y, and after change() item 1 holds x.
  ASSERT_EQ(list.add("one", b), 1);
  ASSERT_EQ(list.item("one", out), 1);
  EXPECT_STREQ(out.toString(), "SORT01;y;-1;");
  EXPECT_EQ(list.item("ONE", out), 0);
  EXPECT_EQ(message(), "Specified sort name does not exist.");
  // A failed lookup empties out, so the caller is not left with the result of the lookup before.
  EXPECT_EQ(out.count(), 0);
  ASSERT_EQ(list.change("one", a), 1);
  ASSERT_EQ(list.item(1, out), 1);
  EXPECT_STREQ(out.toString(), "SORT01;x;1;");
  ASSERT_EQ(list.remove("one"), 1);
  EXPECT_EQ(list.count(), 1);
  EXPECT_STREQ(list.name(0), "one");
  EXPECT_EQ(list.name(1), nullptr);
  cSortList copy;
  copy = list;
  ASSERT_EQ(copy.item("one", out), 1);
  EXPECT_STREQ(out.toString(), "SORT01;x;1;");
  EXPECT_EQ(list.remove("two"), 0);
  EXPECT_EQ(message(), "Specified sort name does not exist.");
}

TEST_F(TableSort, ADefinitionInTheDictionarySortsByItsFields) {
  makeTyped(50, 29);
  cSort s;
  s.fromBuffer("SORT01;S;-1;nofield;1;;1;I;1;");
  ASSERT_EQ(dicSetSort(tablePath().c_str(), "bySI", &s), 1) << message();
  cData stored;
  ASSERT_EQ(dicxGetData(tablePath().c_str(), "bySI", DIC_SORT, stored), 1);
  EXPECT_STREQ(stored.dataptr(), "SORT01;S;-1;nofield;1;;1;I;1;");
  std::vector<int32_t> expected = modelSort(identity(), {{2, -1}, {0, 1}});
  // The dictionary entry is called bySI; the "T:" in front is not part of its name.
  ASSERT_EQ(sortByDefinition(&table, "T:bySI", 0), 1) << message();
  EXPECT_EQ(logicalOrder(), expected);
  EXPECT_EQ(sortByDefinition(&table, "", 0), 0);
  EXPECT_EQ(head(), "Sort name is not specified.");
  EXPECT_EQ(sortByDefinition(&table, "missing", 0), 0);
  cSort none;
  EXPECT_EQ(dicGetSort(tablePath().c_str(), "", none), 0);
  EXPECT_EQ(head(), "재배열 이름이 지정되지 않았습니다.");
  // Storing a null definition takes the entry out of the dictionary.
  ASSERT_EQ(dicSetSort(tablePath().c_str(), "bySI", nullptr), 1);
  EXPECT_EQ(dicxIsName(tablePath().c_str(), "bySI", DIC_SORT), 0);
}

}  // namespace
}  // namespace storage_test
