// Pairing the records of two real tables: the options on duplicate keys,
// both ways of numbering, text keys, empty keys, whole-number keys of
// either sign, the key filter, pairing by position, the refusals, and
// sides larger than the memory bound.
#include <filesystem>

#include "core/error_state.h"
#include "join_tables.h"
#include "services/app_info.h"
#include "storage/records/table_records.h"
#include "storage/relations/relation_links.h"

namespace exchange_test {
namespace {

// A: K int (field 0), NAME text 8. B: K int (field 0), V text 6.
// A's keys in physical order 2, 1, 1; B's 3, 1, 1.
class Join : public JoinTables {
 protected:
  void SetUp() override {
    JoinTables::SetUp();
    a = make("A.YB", {{"K", TYPE_INT}, {"NAME", TYPE_STR, 8}},
             {{int64_t{2}, std::string("two")}, {int64_t{1}, std::string("one-a")}, {int64_t{1}, std::string("one-b")}});
    b = make("B.YB", {{"K", TYPE_INT}, {"V", TYPE_STR, 6}},
             {{int64_t{3}, std::string("three")}, {int64_t{1}, std::string("x")}, {int64_t{1}, std::string("y")}});
  }
  cTable* a = nullptr;
  cTable* b = nullptr;
};

TEST_F(Join, DuplicateKeysPairByTheOptions) {
  // With A's deleted records left out the numbers are the records'
  // positions in the orders the caller left.
  struct Case {
    int options;
    Pairs pairs;
  } cases[] = {
      {0, {{1, 1}, {1, 2}, {2, 1}, {2, 2}}},
      {1, {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {0, -1}}},
      {2, {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {-1, 0}}},
      {3, {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {0, -1}, {-1, 0}}},
      {4, {}},
      {5, {{0, -1}}},
      {6, {{-1, 0}}},
      {7, {{0, -1}, {-1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    cJoin join(nullptr, a, fields({0}), 1, b, fields({0}), 0, c.options);
    ASSERT_EQ(join.match(), 1) << message();
    EXPECT_EQ(pairsOf(join), c.pairs);
    EXPECT_EQ(join.pairCount(), static_cast<int>(c.pairs.size()));
    EXPECT_EQ(a->order().selected(), 0);
    EXPECT_EQ(b->order().selected(), 0);
  }
}

TEST_F(Join, WithoutLeavingOutDeletedRecordsTheTablesAreSortedAndNumberedInThatOrder) {
  cJoin join(nullptr, a, fields({0}), 0, b, fields({0}), 0, 3);
  ASSERT_EQ(join.match(), 1) << message();
  EXPECT_EQ(pairsOf(join), (Pairs{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, -1}, {-1, 2}}));
  // match alone leaves the sorted orders pushed on both tables.
  EXPECT_EQ(a->order().selected(), 1);
  EXPECT_EQ(order(a), (std::vector<long>{1, 2, 0}));
  EXPECT_EQ(order(b), (std::vector<long>{1, 2, 0}));
  ASSERT_EQ(a->order().unselect(), 1);
  ASSERT_EQ(b->order().unselect(), 1);
  EXPECT_EQ(order(a), (std::vector<long>{0, 1, 2}));

  // run drops the levels again.
  cJoin again(nullptr, a, fields({0}), 0, b, fields({0}), 0, 0);
  ASSERT_EQ(again.run(), 1) << message();
  EXPECT_EQ(pairsOf(again), (Pairs{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
  EXPECT_EQ(a->order().selected(), 0);
  EXPECT_EQ(b->order().selected(), 0);
  EXPECT_EQ(order(b), (std::vector<long>{0, 1, 2}));
}

TEST_F(Join, TheCallersOrderIsWhatPositionsCount) {
  // A selection level on A: the records 2, 0 in that order.
  cArrayInt level;
  level.append(2);
  level.append(0);
  ASSERT_EQ(a->order().siPushLevel(level), 1);
  cJoin join(nullptr, a, fields({0}), 1, b, fields({0}), 0, 1);
  ASSERT_EQ(join.match(), 1) << message();
  EXPECT_EQ(pairsOf(join), (Pairs{{0, 1}, {0, 2}, {1, -1}}));
}

TEST_F(Join, DeletedRecordsAreLeftOutOnlyOnTheSideThatAsks) {
  markDeleted("A.YB", 1, a->recSize());
  markDeleted("B.YB", 2, b->recSize());
  cJoin join(nullptr, a, fields({0}), 1, b, fields({0}), 0, 3);
  ASSERT_EQ(join.match(), 1) << message();
  EXPECT_EQ(pairsOf(join), (Pairs{{2, 1}, {2, 2}, {0, -1}, {-1, 0}}));
}

TEST_F(Join, TextKeysFoldAsciiLettersOnlyAndEndWithTheirField) {
  // Fixed text keys of different widths: A's 8 bytes, B's 6.
  const std::string trailA = "\x81\x41";  // a double-byte character whose trail byte is "A"
  const std::string trailSmall = "\x81\x61";  // the same with trail byte "a"
  cTable* ta = make("TA.YB", {{"T", TYPE_STR, 8}},
                    {{std::string("Apple")}, {std::string("가나")}, {std::string("ABCDEF")}, {std::string("ABCDEFG")},
                     {trailA}, {std::string("xyz ")}});
  cTable* tb = make("TB.YB", {{"T", TYPE_STR, 6}},
                    {{std::string("aPPLE")}, {std::string("가나")}, {std::string("abcdef")}, {trailSmall},
                     {std::string("가나다")}, {std::string("xyz")}});
  cJoin join(nullptr, ta, fields({0}), 1, tb, fields({0}), 1, 3);
  ASSERT_EQ(join.match(), 1) << message();
  // Sorted: "ABCDEF" (2) = "abcdef" (2); "ABCDEFG" (3) alone; "Apple" (0)
  // = "aPPLE" (0); "xyz " (5) and "xyz" (5) differ by the blank; then the
  // double-byte texts: trail "A" (4) and trail "a" (3) differ, "가나" (1)
  // = "가나" (1), "가나다" (4) alone.
  EXPECT_EQ(pairsOf(join), (Pairs{{2, 2},
                                  {3, -1},
                                  {0, 0},
                                  {-1, 5},
                                  {5, -1},
                                  {4, -1},
                                  {-1, 3},
                                  {1, 1},
                                  {-1, 4}}));
}

TEST_F(Join, EmptyKeysMatchEachOther) {
  cTable* ta = make("EA.YB", {{"N", TYPE_INT}, {"T", TYPE_STR, 4}},
                    {{Empty{}, std::string("")}, {int64_t{0}, std::string("")}, {Empty{}, std::string("a")}});
  cTable* tb = make("EB.YB", {{"N", TYPE_INT}, {"T", TYPE_STR, 4}},
                    {{int64_t{0}, std::string("a")}, {Empty{}, std::string("")}});
  cJoin join(nullptr, ta, fields({0, 1}), 1, tb, fields({0, 1}), 1, 3);
  ASSERT_EQ(join.match(), 1) << message();
  // The empty int sorts below 0 and the empty text below "a".
  EXPECT_EQ(pairsOf(join), (Pairs{{0, 1}, {2, -1}, {1, -1}, {-1, 0}}));
}

TEST_F(Join, OneWholeNumberKeyPairsInTheOrderOfItsSignedValues) {
  const int64_t most = 2147483647, leastButEmpty = -2147483647;
  cTable* ta = make("WA.YB", {{"K", TYPE_INT}},
                    {{int64_t{5}}, {int64_t{-3}}, {Empty{}}, {most}, {int64_t{-3}}, {int64_t{0}}});
  cTable* tb = make("WB.YB", {{"K", TYPE_INT}},
                    {{int64_t{-3}}, {Empty{}}, {int64_t{7}}, {int64_t{5}}, {leastButEmpty}});
  cJoin join(nullptr, ta, fields({0}), 1, tb, fields({0}), 1, 3);
  ASSERT_EQ(join.match(), 1) << message();
  // The empty number first, then from the least up; equal keys in the
  // order of their records.
  EXPECT_EQ(pairsOf(join), (Pairs{{2, 1}, {-1, 4}, {1, 0}, {4, 0}, {5, -1}, {0, 3}, {-1, 2}, {3, -1}}));
}

TEST_F(Join, TheShorterKeyListDecidesTheKeyCount) {
  cTable* ta = make("KA.YB", {{"X", TYPE_INT}, {"Y", TYPE_INT}, {"Z", TYPE_INT}},
                    {{int64_t{1}, int64_t{2}, int64_t{3}}, {int64_t{1}, int64_t{2}, int64_t{4}}});
  cTable* tb = make("KB.YB",
                    {{"X", TYPE_INT}, {"Y", TYPE_INT}, {"Z", TYPE_INT}, {"U", TYPE_INT}, {"W", TYPE_INT}},
                    {{int64_t{1}, int64_t{2}, int64_t{3}, int64_t{8}, int64_t{9}}});
  cJoin join(nullptr, ta, fields({0, 1, 2}), 1, tb, fields({0, 1, 2, 3, 4}), 1, 1);
  ASSERT_EQ(join.match(), 1) << message();
  EXPECT_EQ(pairsOf(join), (Pairs{{0, 0}, {1, -1}}));
}

TEST_F(Join, KeyPairsOfRealsOrOfTwoTypesAreDropped) {
  cTable* ta = make("RA.YB", {{"R", TYPE_DOUBLE}, {"N", TYPE_INT}, {"S", TYPE_SHORT}},
                    {{int64_t{1}, int64_t{5}, int64_t{5}}, {int64_t{2}, int64_t{6}, int64_t{7}}});
  cTable* tb = make("RB.YB", {{"R", TYPE_DOUBLE}, {"N", TYPE_INT}, {"S", TYPE_INT}},
                    {{int64_t{9}, int64_t{6}, int64_t{1}}, {int64_t{9}, int64_t{5}, int64_t{2}}});
  // The real pair and the short/int pair go; N alone pairs the records.
  cJoin join(nullptr, ta, fields({0, 1, 2}), 1, tb, fields({0, 1, 2}), 1, 0);
  ASSERT_EQ(join.match(), 1) << message();
  EXPECT_EQ(pairsOf(join), (Pairs{{0, 1}, {1, 0}}));
}

TEST_F(Join, WithoutAKeyPairRecordsPairByPosition) {
  cTable* ta = make("PA.YB", {{"R", TYPE_DOUBLE}}, {{int64_t{1}}, {int64_t{2}}, {int64_t{3}}});
  cTable* tb = make("PB.YB", {{"R", TYPE_DOUBLE}},
                    {{int64_t{1}}, {int64_t{2}}, {int64_t{3}}, {int64_t{4}}, {int64_t{5}}});
  struct Case {
    int options;
    Pairs pairs;
  } cases[] = {
      {0, {{0, 0}, {1, 1}, {2, 2}}},
      {1, {{0, 0}, {1, 1}, {2, 2}}},
      {2, {{0, 0}, {1, 1}, {2, 2}, {-1, 3}, {-1, 4}}},
      {3, {{0, 0}, {1, 1}, {2, 2}, {-1, 3}, {-1, 4}}},
      {4, {}},
      {5, {}},
      {6, {{-1, 3}, {-1, 4}}},
      {7, {{-1, 3}, {-1, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    cJoin join(nullptr, ta, fields({0}), 0, tb, fields({0}), 0, c.options);
    ASSERT_EQ(join.match(), 1) << message();
    EXPECT_EQ(pairsOf(join), c.pairs);
    EXPECT_EQ(join.pairCount(), static_cast<int>(c.pairs.size()));
    EXPECT_EQ(ta->order().selected(), 0);
  }
  // A longer A: its extra positions go with -1.
  cJoin join(nullptr, tb, cArrayInt(), 0, ta, cArrayInt(), 0, 5);
  ASSERT_EQ(join.match(), 1) << message();
  EXPECT_EQ(pairsOf(join), (Pairs{{3, -1}, {4, -1}}));
}

TEST_F(Join, RefusalsNameTheirReason) {
  cArrayInt eleven;
  for (int i = 0; i < 11; ++i) eleven.append(0);
  struct Case {
    cTable* a;
    cArrayInt keysA;
    cTable* b;
    cArrayInt keysB;
    const char* message;
  } cases[] = {
      {nullptr, fields({0}), b, fields({0}), "Table handle이 없습니다."},
      {a, fields({0}), nullptr, fields({0}), "Table handle이 없습니다."},
      {a, eleven, b, eleven, "항목의 갯수가 너무 많습니다."},
      {a, fields({2}), b, fields({0}), "항목 번호가 이상합니다."},
      {a, fields({0}), b, fields({-1}), "항목 번호가 이상합니다."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    qoErrorClear();
    cJoin join(nullptr, c.a, c.keysA, 0, c.b, c.keysB, 0, 0);
    EXPECT_EQ(join.match(), 0);
    EXPECT_EQ(head(), c.message);
    EXPECT_EQ(join.pairCount(), 0);
  }
  EXPECT_EQ(a->order().selected(), 0);
}

TEST_F(Join, APairFileThatCannotBeMadeFailsTheJoin) {
  cJoin join(nullptr, a, fields({0}), 1, b, fields({0}), 0, 0);
  // Something else took the name meanwhile; it is left as it is.
  std::string taken = onDisk(join.pairFile());
  ASSERT_TRUE(std::filesystem::create_directory(taken));
  EXPECT_EQ(join.match(), 0);
  EXPECT_EQ(head(), "인덱스를 만들 수 없습니다.");
  EXPECT_EQ(join.pairCount(), 0);
  EXPECT_TRUE(std::filesystem::is_directory(taken));
}

TEST_F(Join, ThePairFileLivesWithTheEngine) {
  std::string pairFile;
  {
    cJoin join(nullptr, a, fields({0}), 1, b, fields({0}), 0, 0);
    ASSERT_EQ(join.match(), 1) << message();
    pairFile = onDisk(join.pairFile());
    EXPECT_EQ(pairFile.substr(0, folder.size() + 2), folder + "/T");
    EXPECT_EQ(pairFile.substr(pairFile.size() - 4), ".TMP");
    EXPECT_TRUE(std::filesystem::exists(pairFile));
    // A second pairing rewrites it.
    ASSERT_EQ(join.match(), 1) << message();
    EXPECT_EQ(pairsOf(join).size(), 4u);
  }
  EXPECT_FALSE(std::filesystem::exists(pairFile));
}

TEST_F(Join, SidesBeyondTheMemoryBoundAreSortedThroughFilesWithTheSamePairs) {
  std::vector<Row> rowsA, rowsB;
  for (int i = 0; i < 300; ++i) rowsA.push_back({int64_t{(i * 37) % 101}, std::string("a")});
  for (int i = 0; i < 500; ++i) rowsB.push_back({int64_t{(i * 53) % 131}, std::string("b")});
  cTable* ta = make("BA.YB", {{"K", TYPE_INT}, {"NAME", TYPE_STR, 8}}, rowsA);
  cTable* tb = make("BB.YB", {{"K", TYPE_INT}, {"V", TYPE_STR, 6}}, rowsB);
  std::vector<std::string> before = files();
  for (int sorted = 0; sorted < 2; ++sorted) {
    SCOPED_TRACE(sorted);
    int leaveOut = sorted ? 0 : 1;
    cJoin inMemory(nullptr, ta, fields({0}), leaveOut, tb, fields({0}), 0, 3);
    ASSERT_EQ(inMemory.run(), 1) << message();
    Pairs expected = pairsOf(inMemory);
    // Every A record with a key below 101 meets the B records of its key.
    EXPECT_GT(expected.size(), 500u);
    for (int64_t bound : {64, 1000, 4096}) {
      SCOPED_TRACE(bound);
      cJoin bounded(nullptr, ta, fields({0}), leaveOut, tb, fields({0}), 0, 3);
      bounded.setMemoryBound(bound);
      ASSERT_EQ(bounded.run(), 1) << message();
      EXPECT_EQ(pairsOf(bounded), expected);
    }
  }
  // Nothing but the tables is left in the folder.
  EXPECT_EQ(files(), before);
}

// The link check finds the child records without a parent through the
// parent's key index; the join's pairing finds the same ones.
TEST_F(Join, TheLinkCheckAndThePairingFindTheSameOrphans) {
  cTable* parent = make("P.YB", {{"ID", TYPE_STR, 4, FLD_PRIMARY}, {"NAME", TYPE_STR, 8}},
                        {{std::string("p1")}, {std::string("P2")}, {std::string("p3")}});
  ASSERT_EQ(parent->records().recDelete(2), 1) << message();
  cTable* child =
      make("C.YB", {{"CID", TYPE_STR, 4}, {"PID", TYPE_STR, 4}},
           {{std::string("c1"), std::string("p2")}, {std::string("c2"), std::string("zz")},
            {std::string("c3"), std::string("p3")}, {std::string("c4"), std::string("P1")},
            {std::string("c5"), std::string("")}});
  cJoin join(nullptr, parent, fields({0}), 1, child, fields({1}), 0, JOIN_WITH_LONE_B);
  ASSERT_EQ(join.match(), 1) << message();
  std::vector<long> lone;
  for (auto [p, c] : pairsOf(join))
    if (p < 0) lone.push_back(c);
  EXPECT_EQ(lone, (std::vector<long>{4, 2, 1}));

  long count = 0, marked = 0;
  ASSERT_EQ(relCheckLinks(parent, child, fields({1}), &count, &marked), 1) << message();
  // The child without a link value stays; the other two are marked.
  EXPECT_EQ(marked, 2);
  std::vector<long> deleted;
  for (long i = 0; i < 5; ++i)
    if (child->records().recIsDeleted(i)) deleted.push_back(i);
  EXPECT_EQ(deleted, (std::vector<long>{1, 2}));
}

}  // namespace
}  // namespace exchange_test
