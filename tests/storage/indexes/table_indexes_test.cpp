/*
 * Tests the index files of an open table: how they are built and sorted, what a rebuild replaces
 * or refuses, which checks an open makes, and how a table is put in index order. Records are
 * written directly into the table file, which leaves the indexes behind, and then fiBuildIndex()
 * or the rebuild calls bring them up to date. The results are read from the raw bytes, so the file
 * layout is checked too. Tables with missing or stale indexes are opened with kNoChecks, because a
 * plain open would refuse them or rebuild the indexes before the test gets to them. Rebuild flags
 * are a sum of 1 for the key index, 2 for link indexes and 4 for field indexes.
 */
#include "storage/indexes/table_indexes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "core/value_arrays.h"
#include "platform/testkit/message_boxes.h"
#include "services/app_info.h"
#include "storage/indexes/index_file.h"
#include "storage/indexes/index_projection.h"
#include "storage/indexes/index_table_file.h"
#include "storage/indexes/primary_key.h"
#include "storage/tables/table.h"
#include "storage/tables/table_format.h"
#include "tests/storage/open_table_fixture.h"
#include "tests/storage/relations_in_place.h"

namespace {

using storage_test::Child;

// Open modes: without the index checks, and a plain open.
constexpr uint16_t kNoChecks = 0x0001 | 0x0020 | 0x0040 | 0x0080;

// A table of ID int (the primary key, offset 5), NAME text of 8 (indexed,
// offset 9) and N int (indexed, offset 17); record size 21.
class TableIndexes : public storage_test::OpenTable {
 protected:
  void makeKeyed(uint16_t style = 0) {
    cFldList list;
    addField(list, "ID", TYPE_INT, 0, FLD_PRIMARY);
    addField(list, "NAME", TYPE_STR, 8, FLD_INDEX);
    addField(list, "N", TYPE_INT, 0, FLD_INDEX);
    makeTableOf(list, style);
  }
  // An id of INT32_MIN stands for an empty key. The name is copied without a length check, so it
  // may have at most 8 bytes.
  struct Rec {
    int32_t id;
    const char* name;
    int32_t n;
    unsigned char flags = 0;
  };
  // Appends the records to the file and counts them in its header.
  void put(const std::vector<Rec>& records) {
    // Both counts are read before any patch, so the records go behind those already there and the
    // deleted ones add to the count. The indexes are not touched and are stale afterwards.
    std::vector<unsigned char> b = bytes("t.yb");
    int32_t have = i32(b, TH_OFFSET_RECORD_COUNT), deleted = i32(b, TH_OFFSET_DELETED_COUNT);
    std::vector<unsigned char> all;
    for (const Rec& rec : records) {
      std::vector<unsigned char> r(static_cast<size_t>(recordSize), 0);
      r[0] = rec.flags;
      putI32(r, 5, rec.id);
      std::memcpy(&r[9], rec.name, std::strlen(rec.name));
      putI32(r, 17, rec.n);
      all.insert(all.end(), r.begin(), r.end());
      if (rec.flags & RECFLAG_DELETED) ++deleted;
    }
    patch("t.yb", static_cast<size_t>(dataStart) + static_cast<size_t>(have) * recordSize, all);
    patch("t.yb", TH_OFFSET_RECORD_COUNT, le32(have + static_cast<int32_t>(records.size())));
    patch("t.yb", TH_OFFSET_DELETED_COUNT, le32(deleted));
  }
  // Five records: 0 (3, kim, 30), 1 (1, LEE, 10), 2 (2, Kim, 20) deleted,
  // 3 (empty key, "", 50), 4 (5, park, 40).
  void putFive() {
    put({{3, "kim", 30}, {1, "LEE", 10}, {2, "Kim", 20, RECFLAG_DELETED}, {INT32_MIN, "", 50}, {5, "park", 40}});
  }
  static cArrayInt fieldsOf(std::initializer_list<int> numbers) {
    cArrayInt a;
    for (int n : numbers) a.append(n);
    return a;
  }
  // The record numbers of the index in its order, read from the file.
  std::vector<int> indexOrder(const std::string& name) const {
    // The root node follows the 512-byte header. A node is a 2-byte count and then its entries; a
    // root entry starts with the number of a leaf, and leaf k lies k node sizes behind the root.
    // In a leaf entry the record number is at byte 4 and the key follows it, so an entry is 8
    // bytes longer than its key.
    std::vector<unsigned char> b = bytes(name);
    int nodeSize = i32(b, 8), entrySize = u16(b, 14);
    std::vector<int> out;
    int leaves = static_cast<int16_t>(u16(b, 512));
    for (int k = 0; k < leaves; ++k) {
      int leaf = i32(b, 512 + 2 + static_cast<size_t>(k) * entrySize);
      size_t at = 512 + static_cast<size_t>(leaf) * nodeSize;
      int n = static_cast<int16_t>(u16(b, at));
      for (int j = 0; j < n; ++j) out.push_back(i32(b, at + 2 + static_cast<size_t>(j) * entrySize + 4));
    }
    return out;
  }
  std::vector<int> logical(const cTable& t) const {
    std::vector<int> out;
    for (int i = 0; i < t.order().logicalIndex()->count(); ++i) out.push_back((*t.order().logicalIndex())[i]);
    return out;
  }
  bool openNoChecks() { return table.open(tablePath().c_str(), kNoChecks) != 0; }

  cTable table;
};

TEST_F(TableIndexes, KeyIndexLeavesOutDeletedRecordsAndEmptyKeys) {
  makeKeyed();
  putFive();
  ASSERT_TRUE(openNoChecks()) << message();
  ASSERT_EQ(fiBuildIndex(&table, fieldsOf({0}), INDEX_PRIMARY, 0), 1) << message();
  std::vector<unsigned char> fx = bytes("t.FX");
  // Five records less the deleted one and the one with the empty key leave ids 3, 1 and 5, which
  // are records 1, 0, 4 in key order.
  EXPECT_EQ(i32(fx, 4), 3);
  EXPECT_EQ(indexOrder("t.FX"), (std::vector<int>{1, 0, 4}));
  // Key fields recorded: one field, number 0, width 4, integer.
  EXPECT_EQ(u16(fx, 26), INDEX_PRIMARY);
  EXPECT_EQ(u16(fx, 32), 1);
  // From offset 34 on come ten 2-byte field numbers, then ten widths from 54 and ten types from
  // 74, each list with room for the longest key.
  EXPECT_EQ(u16(fx, 34), 0);
  EXPECT_EQ(u16(fx, 54), 4);
  EXPECT_EQ(u16(fx, 74), TYPE_INT);
}

TEST_F(TableIndexes, FieldIndexHoldsEveryRecordInValueOrderWithoutRegardToCase) {
  makeKeyed();
  putFive();
  ASSERT_TRUE(openNoChecks()) << message();
  // The last argument does not name a field index: the file is t.F1 after the field, and no t.F99
  // appears.
  ASSERT_EQ(fiBuildIndex(&table, fieldsOf({1}), INDEX_FIELD, 99), 1) << message();
  std::vector<unsigned char> f1 = bytes("t.F1");
  EXPECT_EQ(i32(f1, 4), 5);
  EXPECT_EQ(u16(f1, 12), 8);
  // "" first; kim and Kim equal, by record number; then LEE, park.
  EXPECT_EQ(indexOrder("t.F1"), (std::vector<int>{3, 0, 2, 1, 4}));
  EXPECT_FALSE(exists("t.F99"));
}

TEST_F(TableIndexes, LinkIndexOfTwoFieldsLeavesOutDeletedRecords) {
  makeKeyed();
  putFive();
  ASSERT_TRUE(openNoChecks()) << message();
  // The fields are taken in the order given, N before NAME, so entries sort by N first and the key
  // is 4 + 8 = 12 bytes.
  ASSERT_EQ(fiBuildIndex(&table, fieldsOf({2, 1}), INDEX_FOREIGN, 3), 1) << message();
  std::vector<unsigned char> ff = bytes("t.FF3");
  // Record 3 is included although its primary key is empty, since only deleted records are left
  // out of a link index. By N the live ones are 10, 30, 40, 50, which gives records 1, 0, 4, 3.
  EXPECT_EQ(i32(ff, 4), 4);
  EXPECT_EQ(u16(ff, 12), 12);
  EXPECT_EQ(u16(ff, 32), 2);
  EXPECT_EQ(u16(ff, 34), 2);
  EXPECT_EQ(u16(ff, 36), 1);
  EXPECT_EQ(indexOrder("t.FF3"), (std::vector<int>{1, 0, 4, 3}));
}

TEST_F(TableIndexes, BulkBuildFillsLeavesOfTheMaximumInOrder) {
  makeKeyed();
  // N runs downwards so that the build has to sort.
  std::vector<Rec> records;
  for (int i = 0; i < 4500; ++i) records.push_back({i + 1, "", 4500 - i});
  put(records);
  ASSERT_TRUE(openNoChecks()) << message();
  ASSERT_EQ(fiBuildIndex(&table, fieldsOf({2}), INDEX_FIELD, 2), 1) << message();
  std::vector<unsigned char> f2 = bytes("t.F2");
  int nodeSize = i32(f2, 8);
  // A node has room for 2001 entries of 12 bytes, but the build puts 2000 in a leaf, so that the
  // next insertion finds room without a split.
  EXPECT_EQ(nodeSize, 2001 * 12 + 2);
  EXPECT_EQ(i32(f2, 4), 4500);
  // Leaves 1 to 3 hold 2000 + 2000 + 500 entries, so the next free node is number 4.
  EXPECT_EQ(i32(f2, 18), 4);
  EXPECT_EQ(u16(f2, 512), 3);
  EXPECT_EQ(u16(f2, 512 + static_cast<size_t>(nodeSize)), 2000);
  EXPECT_EQ(u16(f2, 512 + 2 * static_cast<size_t>(nodeSize)), 2000);
  EXPECT_EQ(u16(f2, 512 + 3 * static_cast<size_t>(nodeSize)), 500);
  std::vector<int> order = indexOrder("t.F2");
  ASSERT_EQ(order.size(), 4500u);
  // Record i holds N = 4500 - i, so the smallest value, 1, belongs to the last record, 4499.
  for (int i = 0; i < 4500; ++i) ASSERT_EQ(order[static_cast<size_t>(i)], 4499 - i);
}

TEST_F(TableIndexes, AnEmptyTableGivesAnEmptyRootAndNextNodeOne) {
  makeKeyed();
  ASSERT_TRUE(openNoChecks()) << message();
  ASSERT_EQ(fiBuildIndex(&table, fieldsOf({0}), INDEX_PRIMARY, 0), 1) << message();
  std::vector<unsigned char> fx = bytes("t.FX");
  EXPECT_EQ(i32(fx, 4), 0);
  // No leaf exists, so the next node to be handed out is 1, right behind the root.
  EXPECT_EQ(i32(fx, 18), 1);
  EXPECT_EQ(u16(fx, 512), 0);
}

TEST_F(TableIndexes, SortingInManyRunsGivesTheSameIndexAsInOne) {
  makeKeyed();
  // Names repeat in mixed case and in no order.
  const char* names[] = {"delta", "Alpha", "charlie", "ALPHA", "bravo", "", "Delta"};
  std::vector<Rec> records;
  for (int i = 0; i < 700; ++i) records.push_back({i, names[(i * 5) % 7], i % 13});
  put(records);
  ASSERT_TRUE(openNoChecks()) << message();
  FIHEADER key;
  ASSERT_EQ(fiKeyHeader(&table, fieldsOf({1, 2}), INDEX_FOREIGN, key), 1);
  // With memory for about 50 records of 21 bytes, the 700 records have to be sorted in many runs
  // and merged.
  cIndexProjection small(50 * 21);
  ASSERT_TRUE(small.make(&table, key)) << message();
  ASSERT_TRUE(small.sort()) << message();
  std::string manyRuns = path("many.FF0");
  ASSERT_EQ(fiBuild(manyRuns.c_str(), small.table(), INDEX_FOREIGN, &key), 1) << message();
  ASSERT_EQ(fiBuildIndex(&table, fieldsOf({1, 2}), INDEX_FOREIGN, 0), 1) << message();
  // Name and N repeat together every 91 records at the latest. Files equal to the byte therefore
  // need equal keys to come out in the same order however the runs were cut.
  EXPECT_EQ(bytes("many.FF0"), bytes("t.FF0"));
  std::vector<int> order = indexOrder("t.FF0");
  ASSERT_EQ(order.size(), 700u);
  EXPECT_EQ(std::string(names[(order.front() * 5) % 7]), "");  // the empty name comes first
}

TEST_F(TableIndexes, TheProjectionFileIsGoneAfterTheBuild) {
  makeKeyed();
  putFive();
  std::vector<std::string> before = files();
  ASSERT_TRUE(openNoChecks()) << message();
  ASSERT_EQ(fiBuildIndex(&table, fieldsOf({2}), INDEX_FIELD, 2), 1) << message();
  std::vector<std::string> after = files();
  // The index itself is the one file the build may add to the folder.
  after.erase(std::remove(after.begin(), after.end(), "t.F2"), after.end());
  EXPECT_EQ(after, before);
}

TEST_F(TableIndexes, AFailedBuildKeepsTheOldIndex) {
  makeKeyed();
  putFive();
  ASSERT_EQ(dbxRebuildIndexFiles(tablePath().c_str(), 5), 1) << message();
  std::vector<unsigned char> old = bytes("t.F1");
  ASSERT_TRUE(openNoChecks()) << message();
  // The new index cannot be written beside the old one.
  std::filesystem::create_directory(path("t.F1~"));
  // A build writes to t.F1~ first, and a directory of that name makes it fail. The old t.F1 must
  // still be whole, as it is replaced only after a successful build.
  EXPECT_EQ(fiBuildIndex(&table, fieldsOf({1}), INDEX_FIELD, 1), 0);
  EXPECT_EQ(head(), "서류를 만들 수 없습니다.");
  EXPECT_NE(message().find("t.F1"), std::string::npos);
  EXPECT_EQ(bytes("t.F1"), old);
  qoErrorClear();
  EXPECT_EQ(dbRebuildIndexFiles(&table, 4), 0);
  // The rebuild of the whole table adds its own text to the message of the failed build.
  EXPECT_NE(message().find("Rebuild index files"), std::string::npos) << message();
  EXPECT_EQ(bytes("t.F1"), old);
  // A rebuild that fails half way still has to give its lock back.
  EXPECT_EQ(lockCounter(), 0);
}

TEST_F(TableIndexes, AnIndexTooBigForTwoLevelsIsRefusedBeforeAnythingIsWritten) {
  // A projection of one int key and the record number, claiming one
  // record more than a full root of full leaves holds (the file is sparse).
  cFldList list;
  addField(list, "K0", TYPE_INT);
  addField(list, "RNO", TYPE_INT);
  makeTableOf(list);
  patch("t.yb", TH_OFFSET_RECORD_COUNT, le32(static_cast<int32_t>(FI_MOST_ENTRIES + 1)));
  // The file is made long enough for the count, so that the refusal comes from the index limit and
  // not from a record count past the file's end.
  std::filesystem::resize_file(path("t.yb"), static_cast<uintmax_t>(dataStart) +
                                                 static_cast<uintmax_t>(FI_MOST_ENTRIES + 1) * recordSize);
  writeBytes("old.F0", {1, 2, 3});
  ASSERT_TRUE(table._OpenStructure(tablePath().c_str(), 0x0001)) << message();
  EXPECT_EQ(fiBuild(path("old.F0").c_str(), &table, INDEX_FIELD), 0);
  EXPECT_EQ(head(), "인덱스 서류가 가득 찼습니다. 더 이상 자료를 넣을 수 없습니다.");
  // These three bytes are no index, but they show whether the file was touched: the limit has to
  // be checked before writing starts.
  EXPECT_EQ(bytes("old.F0"), (std::vector<unsigned char>{1, 2, 3}));
  EXPECT_FALSE(exists("old.F0~"));
}

TEST_F(TableIndexes, AnUnknownFieldCannotBeBuilt) {
  makeKeyed();
  ASSERT_TRUE(openNoChecks()) << message();
  EXPECT_EQ(fiBuildIndex(&table, fieldsOf({7}), INDEX_FIELD, 7), 0);
  EXPECT_EQ(head(), "서류를 만들 수 없습니다.");
  EXPECT_FALSE(exists("t.F7"));
}

// The flags passed to the rebuild, and whether the key index and the field indexes must exist
// afterwards.
struct RebuildCase {
  int flags;
  bool key, fields;
};

class RebuildKinds : public TableIndexes, public testing::WithParamInterface<RebuildCase> {};

TEST_P(RebuildKinds, BuildsTheRequestedKindsOnly) {
  makeKeyed();
  putFive();
  ASSERT_TRUE(openNoChecks()) << message();
  ASSERT_EQ(dbRebuildIndexFiles(&table, GetParam().flags), 1) << message();
  EXPECT_EQ(exists("t.FX"), GetParam().key);
  EXPECT_EQ(exists("t.F1"), GetParam().fields);
  EXPECT_EQ(exists("t.F2"), GetParam().fields);
  // Field 0 is the key and has no FLD_INDEX, so no combination of flags gives it a field index.
  EXPECT_FALSE(exists("t.F0"));
  EXPECT_EQ(lockCounter(), 0);
}

// Flag 2 alone succeeds but leaves neither kind of file, because link indexes are left to the
// relations.
INSTANTIATE_TEST_SUITE_P(Flags, RebuildKinds,
                         testing::Values(RebuildCase{1, true, false}, RebuildCase{4, false, true},
                                         RebuildCase{7, true, true}, RebuildCase{2, false, false}),
                         [](const testing::TestParamInfo<RebuildCase>& info) {
                           return "Flags" + std::to_string(info.param.flags);
                         });

// Relations that count the rebuilds of link indexes they are asked for.
struct CountingLinkRebuilds : cRelations {
  // The running count is never 0, so it serves as the success value as well.
  int rebuildLinkIndexes(cTable*) override { return ++rebuilds; }
  int rebuilds = 0;
};

TEST_F(TableIndexes, LinkIndexesAreRebuiltByTheRelations) {
  makeKeyed();
  ASSERT_TRUE(openNoChecks()) << message();
  CountingLinkRebuilds counting;
  RelationsInPlace inPlace(&counting);
  EXPECT_EQ(dbRebuildIndexFiles(&table, 2), 1);
  EXPECT_EQ(dbRebuildIndexFiles(&table, 5), 1);
  // The flags 5 = 1 + 4 lack the bit for links, so the second call must not reach the relations.
  EXPECT_EQ(counting.rebuilds, 1);
}

TEST_F(TableIndexes, FieldRebuildDeletesIndexFilesOfFieldsNotIndexed) {
  makeKeyed();
  putFive();
  // Two files with the same useless content: t.F0 belongs to a field that is not indexed and is
  // deleted, t.F2 to an indexed one and is built anew with all five records.
  writeBytes("t.F0", {1, 2, 3});
  writeBytes("t.F2", {1, 2, 3});
  ASSERT_EQ(dbxRebuildIndexFiles(tablePath().c_str(), 4), 1) << message();
  EXPECT_FALSE(exists("t.F0"));
  EXPECT_EQ(i32(bytes("t.F2"), 4), 5);
}

TEST_F(TableIndexes, ARebuildWhileASelectionIsActiveIsRefused) {
  makeKeyed();
  putFive();
  // siCreate() supplies the logical index on which the selection below is stacked.
  ASSERT_TRUE(table.open(tablePath().c_str(), kNoChecks) && table.order().siCreate()) << message();
  cArrayInt some;
  some.append(1);
  ASSERT_TRUE(table.order().siPushLevel(some));
  EXPECT_EQ(dbRebuildIndexFiles(&table, 7), 0);
  EXPECT_EQ(head(), "모으기를 한 상태입니다.");
  // The refusal comes before any work: the table had no index files, and none has appeared.
  EXPECT_FALSE(exists("t.FX"));
  EXPECT_FALSE(exists("t.F1"));
}

TEST_F(TableIndexes, ARebuildWhileAnotherUserHasTheTableIsRefused) {
  makeKeyed();
  putFive();
  ASSERT_TRUE(openNoChecks()) << message();
  std::string p = tablePath();
  Child other([p] {
    // Static, so that the table is still open, and the other user still counted, when the rebuild
    // below is tried.
    static cTable t;
    return t.open(p.c_str(), kNoChecks) ? 0 : 1;
  });
  ASSERT_EQ(other.result(), 0);
  EXPECT_EQ(dbRebuildIndexFiles(&table, 7), 0);
  EXPECT_EQ(head(), "다른 사용자가 함께 사용하고 있습니다.");
  EXPECT_FALSE(exists("t.FX"));
  other.kill();
}

TEST_F(TableIndexes, NullHandlesAndMissingTablesFail) {
  EXPECT_EQ(dbRebuildIndexFiles(nullptr, 7), 0);
  EXPECT_EQ(head(), "Table handle이 없습니다.");
  EXPECT_EQ(dbxRebuildIndexFiles(path("none.yb").c_str(), 7), 0);
}

// One way to damage the indexes and the message a shared open must then give. The function takes a
// TableIndexes because OpenChecks is declared further down; the cases cast it back, which holds
// because the tests that run them are OpenChecks.
struct OpenCheckCase {
  const char* name;
  void (*spoil)(TableIndexes& t);
  const char* message;
};

// Public wrappers around protected helpers, since the lambdas of the cases are outside the class
// and could not call those.
class OpenChecks : public TableIndexes, public testing::WithParamInterface<OpenCheckCase> {
 public:
  void remove(const char* name) { std::filesystem::remove(path(name)); }
  // Raises the table's record count without an index entry for the new record, which makes the
  // indexes stale.
  void addRecord() { put({{9, "new", 90}}); }
  void patchAt(const char* name, size_t at, std::vector<unsigned char> b) { patch(name, at, b); }
};

// While others use the table a failing check fails the open; alone, the
// open builds the index anew and says so.
TEST_P(OpenChecks, FailTheOpenWhileSharedAndAreRebuiltAlone) {
  makeKeyed();
  putFive();
  ASSERT_EQ(dbxRebuildIndexFiles(tablePath().c_str(), 5), 1) << message();
  // An open that succeeds first shows that the indexes were in order, so the failure below comes
  // from the damage.
  ASSERT_TRUE(table.open(tablePath().c_str())) << message();
  table.close();
  GetParam().spoil(*this);
  {
    // The other user stays in until this block ends; after it the same open runs alone and may
    // repair.
    auto other = storage_test::anotherUserOf(tablePath());
    EXPECT_FALSE(table.open(tablePath().c_str()));
    EXPECT_EQ(head(), GetParam().message);
    EXPECT_NE(message().find("t.yb"), std::string::npos);
  }
  qoErrorClear();
  qoplat::testkit::MessageBoxRecorder boxes;
  EXPECT_TRUE(table.open(tablePath().c_str())) << message();
  // One message box for the whole open, naming the table.
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, tablePath() + "\n" + "인덱스 서류가 이상하여 다시 만들었습니다.");
}

// Offset 34 in t.FX is the number of the first key field; changing it from 0 to 2 makes the index
// claim to be built over N. A missing field index has a message of its own, unlike a missing key
// index.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenChecks,
    testing::Values(
        OpenCheckCase{"KeyIndexMissing", [](TableIndexes& t) { static_cast<OpenChecks&>(t).remove("t.FX"); },
                      "인덱스 서류가 이상합니다."},
        OpenCheckCase{"KeyIndexOfAnotherField",
                      [](TableIndexes& t) { static_cast<OpenChecks&>(t).patchAt("t.FX", 34, {2, 0}); },
                      "인덱스 서류가 이상합니다."},
        OpenCheckCase{"FieldIndexMissing", [](TableIndexes& t) { static_cast<OpenChecks&>(t).remove("t.F2"); },
                      "Can not open an index file of this table."},
        OpenCheckCase{"FieldIndexStale", [](TableIndexes& t) { static_cast<OpenChecks&>(t).addRecord(); },
                      "인덱스 서류가 이상합니다."},
        OpenCheckCase{"FieldIndexNotAnIndex",
                      [](TableIndexes& t) { static_cast<OpenChecks&>(t).patchAt("t.F1", 0, {'X', 'X'}); },
                      "인덱스 서류가 이상합니다."}),
    [](const testing::TestParamInfo<OpenCheckCase>& info) { return std::string(info.param.name); });

TEST_F(TableIndexes, OpenModeBitsSkipTheirChecks) {
  makeKeyed();
  putFive();
  ASSERT_EQ(dbxRebuildIndexFiles(tablePath().c_str(), 5), 1) << message();
  std::filesystem::remove(path("t.FX"));
  std::filesystem::remove(path("t.F2"));
  // With another user in, a failed check fails the open; alone, the open would rebuild the missing
  // files and hide the difference.
  auto other = storage_test::anotherUserOf(tablePath());
  // Each bit alone leaves one missing file to be noticed: 0x0020 skips the key index and still
  // meets the missing t.F2, 0x0080 skips the field indexes and still meets the missing t.FX.
  EXPECT_FALSE(table.open(tablePath().c_str(), 0x0020));
  EXPECT_FALSE(table.open(tablePath().c_str(), 0x0080));
  EXPECT_TRUE(table.open(tablePath().c_str(), 0x0020 | 0x0080)) << message();
}

// A user that ended without closing (killed, or cut by the power) leaves
// the user counter raised. The next open by a user alone then checks every
// entry of each index against the records, not only the leaves' heads and
// counts: a power cut in the middle of a flush may keep part of a move of
// entries inside a leaf, one entry doubled and the next lost, as here in
// the key index, where the heads and counts still agree. With the counter
// at rest the open passes such an index; raised, it builds it anew.
TEST_F(TableIndexes, AnOpenAfterAUserEndedWithoutClosingChecksEveryEntry) {
  makeKeyed();
  putFive();
  ASSERT_EQ(dbxRebuildIndexFiles(tablePath().c_str(), 5), 1) << message();
  // The key index's one leaf holds ids 1, 3, 5 (records 1, 0, 4): the
  // first entry's bytes over the second's lose record 0.
  std::vector<unsigned char> fx = bytes("t.FX");
  // The leaf is node 1, one node size behind the root.
  size_t leaf = FI_HEADER_SIZE + static_cast<size_t>(i32(fx, 8));
  ASSERT_EQ(u16(fx, leaf), 3);
  // An entry is 4 + 4 + 4 = 12 bytes, so the second one starts 12 bytes behind the leaf's 2-byte
  // count. The leaf now reads 1, 1, 5 and still counts three.
  patch("t.FX", leaf + 2 + 12, std::vector<unsigned char>(fx.begin() + leaf + 2, fx.begin() + leaf + 2 + 12));
  std::vector<unsigned char> torn = bytes("t.FX");
  qoplat::testkit::MessageBoxRecorder boxes;
  std::vector<char> r(static_cast<size_t>(recordSize), 0);
  int32_t three = 3;
  // The search takes its key from a whole record, in which only the ID at offset 5 has to be
  // filled.
  std::memcpy(r.data() + 5, &three, 4);
  // The order matters: the pass with the counter raised repairs the index, so the pass at rest has
  // to meet the torn one first.
  for (bool raised : {false, true}) {
    SCOPED_TRACE(raised ? "counter raised" : "counter at rest");
    // The user counter is at byte 30 of the 512 bytes that end where the records start.
    if (raised) patch("t.yb", static_cast<size_t>(dataStart) - 512 + 30, le32(1));
    ASSERT_TRUE(table.open(tablePath().c_str())) << message();
    long found = -1;
    // The miss on the first pass is expected, so the search runs between qoErrorStop() and
    // qoErrorStart().
    qoErrorStop();
    table.key().keyFind(r.data(), &found);
    qoErrorStart();
    // Id 3 belongs to record 0, whose entry was overwritten. It is missed while the torn index is
    // in use and found once the index has been rebuilt.
    EXPECT_EQ(found, raised ? 0 : -1);
    EXPECT_EQ(boxes.shown().size(), raised ? 1u : 0u);
    table.close();
    // At rest the torn file stays as it is, byte for byte; with the counter raised it has been
    // replaced.
    EXPECT_EQ(bytes("t.FX") == torn, !raised);
  }
  EXPECT_EQ(indexOrder("t.FX"), (std::vector<int>{1, 0, 4}));
}

// Relations of one link over N, index 4.
struct OneLink : cRelations {
  // Answers for link 0 with its field and its index number, so the file is t.FF4; -1 for any later
  // link tells the caller that there are no more.
  int parentLinkKey(cTable*, int link, cArrayInt& fields, int& number) override {
    if (link > 0) return -1;
    fields.append(2);
    number = 4;
    return 1;
  }
};

TEST_F(TableIndexes, LinkIndexesAreCheckedAsTheRelationsName) {
  makeKeyed();
  putFive();
  ASSERT_EQ(dbxRebuildIndexFiles(tablePath().c_str(), 5), 1) << message();
  OneLink oneLink;
  RelationsInPlace inPlace(&oneLink);
  // The key and field indexes are in order, but t.FF4, which the relations now name, does not
  // exist.
  EXPECT_FALSE(table.open(tablePath().c_str()));
  ASSERT_TRUE(openNoChecks()) << message();
  ASSERT_EQ(fiBuildIndex(&table, fieldsOf({2}), INDEX_FOREIGN, 4), 1) << message();
  EXPECT_EQ(fiCheckLinkIndexes(&table), 1);
  // Index 4 was built over N, so asking for it as an index over NAME must fail although the file
  // itself is sound.
  EXPECT_EQ(fiCheckLinkIndex(&table, fieldsOf({1}), 4), 0);
  EXPECT_EQ(head(), "인덱스 서류가 이상합니다.");
  table.close();
  EXPECT_TRUE(table.open(tablePath().c_str())) << message();
  // The table belongs to the fixture and outlives the relations declared here, so it is closed
  // while they are still in place.
  table.close();
}

TEST_F(TableIndexes, WalksGiveKeyAndFieldOrder) {
  makeKeyed();
  putFive();
  ASSERT_EQ(dbxRebuildIndexFiles(tablePath().c_str(), 5), 1) << message();
  ASSERT_TRUE(table.open(tablePath().c_str())) << message();
  ASSERT_EQ(table.order().logicalIndex()->count(), 5);
  // The last argument gives the direction, 0 for ascending and 1 for descending. Ascending N runs
  // 10, 20, 30, 40, 50, which is records 1, 2, 0, 4, 3.
  ASSERT_EQ(fiOrderByField(&table, 2, 0), 1) << message();
  EXPECT_EQ(logical(table), (std::vector<int>{1, 2, 0, 4, 3}));
  ASSERT_EQ(fiOrderByField(&table, 2, 1), 1) << message();
  EXPECT_EQ(logical(table), (std::vector<int>{3, 4, 0, 2, 1}));
  ASSERT_EQ(fiOrderByField(&table, 1, 0), 1) << message();
  EXPECT_EQ(logical(table), (std::vector<int>{3, 0, 2, 1, 4}));
  // The key index holds three records: the rest of the logical index stays.
  ASSERT_EQ(fiOrderByKey(&table), 1) << message();
  // The first three places are overwritten with 1, 0, 4; the last two keep 1 and 4 from the order
  // by name just before, so the result depends on that call.
  EXPECT_EQ(logical(table), (std::vector<int>{1, 0, 4, 1, 4}));
  // Field 0 has no field index to walk.
  EXPECT_EQ(fiOrderByField(&table, 0, 0), 0);
}

TEST_F(TableIndexes, DescendingIsTheReverseOfAscendingAcrossLeaves) {
  makeKeyed();
  std::vector<Rec> records;
  // Each value from 0 to 99 occurs 25 times, and 2500 entries need two leaves, so the walk meets
  // equal values and a change of leaf.
  for (int i = 0; i < 2500; ++i) records.push_back({i + 1, "", (i * 7) % 100});
  put(records);
  ASSERT_EQ(dbxRebuildIndexFiles(tablePath().c_str(), 4), 1) << message();
  // Only the field indexes were built, so the check of the key index is skipped.
  ASSERT_TRUE(table.open(tablePath().c_str(), 0x0020)) << message();
  ASSERT_TRUE(table.order().siCreate());
  ASSERT_EQ(fiOrderByField(&table, 2, 0), 1);
  std::vector<int> up = logical(table);
  ASSERT_EQ(fiOrderByField(&table, 2, 1), 1);
  std::vector<int> down = logical(table);
  // The reversal has to be exact, so in descending order equal values also come by falling record
  // number.
  std::reverse(down.begin(), down.end());
  EXPECT_EQ(up, down);
  EXPECT_EQ(up, indexOrder("t.F2"));
}

TEST_F(TableIndexes, TablesHidingDeletedRecordsOpenInKeyOrder) {
  makeKeyed(FILESTYLE_HIDE_DELETED);
  put({{3, "c", 0}, {1, "a", 0}, {2, "b", 0, RECFLAG_DELETED}, {0, "z", 0}});
  ASSERT_EQ(dbxRebuildIndexFiles(tablePath().c_str(), 5), 1) << message();
  ASSERT_TRUE(table.open(tablePath().c_str())) << message();
  // In a table of this style the open itself takes the order of the key index: ids 0, 1, 3 are
  // records 3, 1, 0, and the deleted record 2 has no entry. An id of 0 is a filled key and sorts
  // first.
  EXPECT_EQ(logical(table), (std::vector<int>{3, 1, 0}));
}

}  // namespace
