#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "core/files.h"
#include "core/little_endian.h"
#include "platform/testkit/manual_clock.h"
#include "tests/storage/index_fixture.h"

using storage_test::IndexFolder;

namespace {

class IndexFile : public IndexFolder {
 protected:
  int nodeSize() { return header().nodeSize; }
  std::vector<unsigned char> node(int n) {
    auto b = bytes(name());
    size_t at = FI_HEADER_SIZE + static_cast<size_t>(n) * nodeSize();
    return std::vector<unsigned char>(b.begin() + at, b.begin() + at + nodeSize());
  }
  static int count(const std::vector<unsigned char>& node) { return u16(node, 0); }
  // Field of entry i of a node of that entry size: 0 child, 4 record number.
  static int32_t at(const std::vector<unsigned char>& node, int entrySize, int i, int field) {
    return i32(node, 2 + static_cast<size_t>(i) * entrySize + field);
  }
};

TEST_F(IndexFile, NamesFollowKindAndNumber) {
  std::string t = path("A.YB");
  EXPECT_EQ(std::string(fiFileName(t.c_str(), 0, INDEX_FIELD).data()), path("A.F0"));
  EXPECT_EQ(std::string(fiFileName(t.c_str(), 12, INDEX_FIELD).data()), path("A.F12"));
  EXPECT_EQ(std::string(fiFileName(t.c_str(), 0, INDEX_PRIMARY).data()), path("A.FX"));
  EXPECT_EQ(std::string(fiFileName(t.c_str(), 0, INDEX_FOREIGN).data()), path("A.FF0"));
  EXPECT_EQ(std::string(fiFileName(t.c_str(), 2, INDEX_FOREIGN).data()), path("A.FF2"));
}

TEST_F(IndexFile, HeaderBytesLaidOutFieldByField) {
  FIHEADER h = fiNewHeader(INDEX_PRIMARY, 24);
  h.entries = 7;
  h.nextNode = 3;
  h.freeHead = 2;
  h.keyFields = 2;
  h.fieldNumbers[0] = 1, h.fieldNumbers[1] = 4;
  h.fieldWidths[0] = 20, h.fieldWidths[1] = 4;
  h.fieldTypes[0] = TYPE_STR, h.fieldTypes[1] = TYPE_INT;
  std::vector<unsigned char> b(FI_HEADER_SIZE, 0xEE);
  fiHeaderToBytes(h, b.data());
  EXPECT_EQ(b[0], 'F');
  EXPECT_EQ(b[1], 'I');
  EXPECT_EQ(u16(b, 2), 1);
  EXPECT_EQ(i32(b, 4), 7);
  EXPECT_EQ(i32(b, 8), 2001 * 32 + 2);
  EXPECT_EQ(u16(b, 12), 24);
  EXPECT_EQ(u16(b, 14), 32);
  EXPECT_EQ(u16(b, 16), 2000);
  EXPECT_EQ(i32(b, 18), 3);
  EXPECT_EQ(i32(b, 22), 2);
  EXPECT_EQ(u16(b, 26), 3);
  EXPECT_EQ(i32(b, 28), 0);
  EXPECT_EQ(u16(b, 32), 2);
  EXPECT_EQ(u16(b, 34), 1);
  EXPECT_EQ(u16(b, 36), 4);
  EXPECT_EQ(u16(b, 54), 20);
  EXPECT_EQ(u16(b, 56), 4);
  EXPECT_EQ(u16(b, 74), TYPE_STR);
  EXPECT_EQ(u16(b, 76), TYPE_INT);
  for (size_t i = 94; i < b.size(); ++i) ASSERT_EQ(b[i], 0) << i;
  FIHEADER back;
  ASSERT_TRUE(fiHeaderFromBytes(b.data(), back));
  EXPECT_EQ(back.nodeSize, h.nodeSize);
  EXPECT_EQ(back.fieldTypes[1], TYPE_INT);
}

TEST_F(IndexFile, VersionZeroHeaderReadsInNewLayoutAndIsWrittenAsVersionOne) {
  std::vector<unsigned char> b(FI_HEADER_SIZE + 3000, 0);
  b[0] = 'F', b[1] = 'I';
  qole::putU16(&b[8], 3000);
  qole::putU16(&b[10], 20);
  qole::putU16(&b[12], 28);
  qole::putU16(&b[16], 100);
  qole::putI32(&b[18], 1);
  qole::putU16(&b[26], INDEX_FIELD);
  writeBytes("A.F0", b);
  file = fiOpenWrite(table().c_str(), 0, INDEX_FIELD);
  ASSERT_NE(file, nullptr);
  FIHEADER h = header();
  EXPECT_EQ(h.nodeSize, 3000);
  EXPECT_EQ(h.keyLength, 20);
  EXPECT_EQ(h.entrySize, 28);
  ASSERT_EQ(fiWriteHeader(file, h), 1);
  auto after = bytes("A.F0");
  EXPECT_EQ(u16(after, 2), 1);
  EXPECT_EQ(i32(after, 8), 3000);
  EXPECT_EQ(u16(after, 12), 20);
  EXPECT_EQ(u16(after, 14), 28);
}

TEST_F(IndexFile, DamagedHeadersAreRefused) {
  struct Case {
    size_t at;
    std::vector<unsigned char> bytes;
  } cases[] = {{0, {'X'}}, {14, {9, 0}}, {8, {10, 0, 0, 0}}, {18, {0, 0, 0, 0}}, {26, {2, 0}}, {32, {11, 0}}};
  for (const Case& c : cases) {
    makeIndex(INDEX_FIELD, {{TYPE_INT, 4}});
    fiClose(file);
    file = nullptr;
    patch(name(), c.at, c.bytes);
    file = fiOpenRead(table().c_str(), 0, INDEX_FIELD);
    ASSERT_NE(file, nullptr);
    qoErrorClear();
    FIHEADER h;
    EXPECT_EQ(fiReadHeader(file, h), 0) << c.at;
    EXPECT_EQ(said(), "인덱스 서류가 이상합니다.") << c.at;
    fiClose(file);
    file = nullptr;
  }
}

TEST_F(IndexFile, MissingIndexCannotBeOpened) {
  EXPECT_EQ(fiOpenRead(table().c_str(), 3, INDEX_FIELD), nullptr);
  EXPECT_NE(message().find("A.F3"), std::string::npos);
}

TEST_F(IndexFile, FirstInsertionWritesLeafOneAndARootOfOneEntry) {
  makeIndex(INDEX_FIELD, {{TYPE_INT, 4}});
  ASSERT_EQ(insert(intKey(42), 5), 1) << message();
  FIHEADER h = header();
  EXPECT_EQ(h.entries, 1);
  EXPECT_EQ(h.nextNode, 2);
  auto root = node(0), leaf = node(1);
  ASSERT_EQ(count(root), 1);
  EXPECT_EQ(at(root, 12, 0, 0), 1);
  EXPECT_EQ(at(root, 12, 0, 4), 5);
  EXPECT_EQ(at(root, 12, 0, 8), 42);
  ASSERT_EQ(count(leaf), 1);
  EXPECT_EQ(at(leaf, 12, 0, 0), 0);
  EXPECT_EQ(at(leaf, 12, 0, 4), 5);
  EXPECT_EQ(at(leaf, 12, 0, 8), 42);
}

// Where the entry that overfills a full leaf goes (leaves of 20 entries
// here, as of 2,000 in the files this system writes): keys arriving in
// order (after the last key, or before the first) keep the full leaf and
// start a leaf of their own; a key inside the leaf splits it in halves.
TEST_F(IndexFile, AnOverfullLeafSplitsInHalvesOnlyInsideTheOrder) {
  struct Case {
    const char* what;
    int32_t key;           // the 21st key; the first 20 are 0, 2, ... 38
    int lowerCount, upperCount;
    int32_t upperFirstKey;  // in the root's second entry and the upper leaf
    int upperNode;          // the node holding the upper keys
  } cases[] = {
      {"after the last key", 40, 20, 1, 40, 2},
      {"before the first key", -2, 1, 20, 0, 1},
      {"inside the leaf", 19, 10, 11, 19, 2},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (file) fiClose(file);
    file = nullptr;
    makeIndex(INDEX_FIELD, {{TYPE_INT, 4}}, 20, number++);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(insert(intKey(i * 2), i), 1) << i << message();
    ASSERT_EQ(insert(intKey(c.key), 20), 1) << message();
    FIHEADER h = header();
    EXPECT_EQ(h.entries, 21);
    EXPECT_EQ(h.nextNode, 3);
    auto root = node(0);
    ASSERT_EQ(count(root), 2);
    int lowerNode = 3 - c.upperNode;
    EXPECT_EQ(at(root, 12, 0, 0), lowerNode);
    EXPECT_EQ(at(root, 12, 1, 0), c.upperNode);
    EXPECT_EQ(at(root, 12, 1, 8), c.upperFirstKey);
    EXPECT_EQ(count(node(lowerNode)), c.lowerCount);
    EXPECT_EQ(count(node(c.upperNode)), c.upperCount);
    EXPECT_EQ(at(node(c.upperNode), 12, 0, 8), c.upperFirstKey);
  }
}

// A full leaf meeting a key inside the order first shares its entries with
// a neighbour that has room; with both neighbours full it splits with one
// of them, two full leaves into three (leaves of 20 here). Keys 0, 2, ...
// 78 in order make two full leaves; the root always lists each leaf by
// its first entry.
TEST_F(IndexFile, AnOverfullLeafSharesWithANeighbourBeforeSplittingTwoIntoThree) {
  makeIndex(INDEX_FIELD, {{TYPE_INT, 4}}, 20);
  for (int i = 0; i < 40; ++i) ASSERT_EQ(insert(intKey(i * 2), i), 1) << i << message();
  auto counts = [&] {
    std::vector<int> c;
    auto root = node(0);
    for (int r = 0; r < count(root); ++r) {
      auto leaf = node(at(root, 12, r, 0));
      c.push_back(count(leaf));
      EXPECT_EQ(at(root, 12, r, 8), at(leaf, 12, 0, 8)) << r;
      EXPECT_EQ(at(root, 12, r, 4), at(leaf, 12, 0, 4)) << r;
    }
    return c;
  };
  ASSERT_EQ(counts(), (std::vector<int>{20, 20}));
  // Room in the second leaf: the first hands it entries, no new leaf.
  ASSERT_EQ(remove(intKey(78), 39), 1) << message();
  ASSERT_EQ(remove(intKey(76), 38), 1) << message();
  ASSERT_EQ(insert(intKey(5), 100), 1) << message();
  EXPECT_EQ(counts(), (std::vector<int>{19, 20}));
  EXPECT_EQ(header().nextNode, 3);
  EXPECT_EQ(at(node(at(node(0), 12, 1, 0)), 12, 0, 8), 36);
  // Both full: the two become three.
  ASSERT_EQ(insert(intKey(7), 101), 1) << message();
  ASSERT_EQ(counts(), (std::vector<int>{20, 20}));
  ASSERT_EQ(insert(intKey(9), 102), 1) << message();
  EXPECT_EQ(counts(), (std::vector<int>{13, 14, 14}));
  EXPECT_EQ(header().entries, 41);
  EXPECT_EQ(header().nextNode, 4);
  for (int key : {0, 5, 7, 9, 36, 74}) {
    int found = -1;
    EXPECT_EQ(fiFindEntry(file, intKey(key).data(), &found, FI_FIND_WHOLE, nullptr, nullptr, nullptr), 1) << key;
  }
}

// Keys in any order fill the index to the most its root's leaves hold:
// with leaves of 5 and a root of 6, a shuffled 30 keys all go in (entries
// moving through full leaves to the one with room), the 31st is refused
// and leaves the file as it was, and every key is found.
TEST_F(IndexFile, KeysInAnyOrderFillTheRootsLeavesWhole) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    if (file) fiClose(file);
    file = nullptr;
    makeIndex(INDEX_PRIMARY, {{TYPE_INT, 4}}, 5, static_cast<int>(seed));
    std::vector<int> keys(30);
    for (int i = 0; i < 30; ++i) keys[static_cast<size_t>(i)] = i * 10;
    std::shuffle(keys.begin(), keys.end(), std::mt19937(seed));
    for (int k : keys) ASSERT_EQ(insert(intKey(k), k), 1) << k << " " << message();
    EXPECT_EQ(count(node(0)), 6);
    auto before = bytes(name());
    EXPECT_EQ(insert(intKey(5), 5), 0);
    EXPECT_EQ(said(), "인덱스 서류가 가득 찼습니다. 더 이상 자료를 넣을 수 없습니다.");
    EXPECT_EQ(bytes(name()), before);
    for (int k : keys) {
      int found = -1;
      EXPECT_EQ(fiFindEntry(file, intKey(k).data(), &found, FI_FIND_WHOLE, nullptr, nullptr, nullptr), 1) << k;
      EXPECT_EQ(found, k);
    }
    // Taking one out makes room for one, wherever it goes.
    ASSERT_EQ(remove(intKey(keys[0]), keys[0]), 1) << message();
    EXPECT_EQ(insert(intKey(5), 5), 1) << message();
  }
}

// Keys inserted in order fill every leaf: 61 ascending entries take three
// full leaves of 20 and a fourth of one, the root listing the four in the
// order of their first keys; so do keys inserted in descending order, the
// leaf of one entry then first.
TEST_F(IndexFile, KeysInOrderFillEveryLeaf) {
  for (bool descending : {false, true}) {
    SCOPED_TRACE(descending ? "descending" : "ascending");
    if (file) fiClose(file);
    file = nullptr;
    makeIndex(INDEX_PRIMARY, {{TYPE_INT, 4}}, 20, descending ? 1 : 0);
    for (int i = 0; i < 61; ++i) {
      int32_t key = descending ? 60 - i : i;
      ASSERT_EQ(insert(intKey(key), key), 1) << i << message();
    }
    auto root = node(0);
    ASSERT_EQ(count(root), 4);
    for (int r = 0; r < 4; ++r) {
      int32_t first = descending ? (r == 0 ? 0 : 1 + (r - 1) * 20) : r * 20;
      int n = at(root, 12, r, 0);
      EXPECT_EQ(at(root, 12, r, 8), first) << r;
      EXPECT_EQ(count(node(n)), (descending ? r == 0 : r == 3) ? 1 : 20) << r;
      EXPECT_EQ(at(node(n), 12, 0, 8), first) << r;
    }
    int found = -1;
    EXPECT_EQ(fiFindEntry(file, intKey(43).data(), &found, FI_FIND_WHOLE, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(found, 43);
  }
}

// A leaf is split before it is stored over the maximum: one that says it
// holds more is damage, and an insertion into it changes nothing.
TEST_F(IndexFile, LeafCountingMoreThanTheMaximumIsDamage) {
  makeIndex(INDEX_FIELD, {{TYPE_INT, 4}});
  ASSERT_EQ(insert(intKey(42), 5), 1) << message();
  patch(name(), FI_HEADER_SIZE + static_cast<size_t>(nodeSize()), {0xD1, 0x07});  // 2001
  auto before = bytes(name());
  EXPECT_EQ(insert(intKey(7), 6), 0);
  EXPECT_EQ(message().rfind("인덱스 서류가 이상합니다.", 0), 0u) << message();
  EXPECT_EQ(bytes(name()), before);
}

TEST_F(IndexFile, EmptiedLeafLeavesTheRootAndItsNodeIsNotReused) {
  makeIndex(INDEX_FIELD, {{TYPE_INT, 4}});
  ASSERT_EQ(insert(intKey(1), 0), 1);
  ASSERT_EQ(remove(intKey(1), 0), 1) << message();
  EXPECT_EQ(count(node(0)), 0);
  EXPECT_EQ(header().entries, 0);
  ASSERT_EQ(insert(intKey(2), 1), 1);
  EXPECT_EQ(header().nextNode, 3);
  EXPECT_EQ(at(node(0), 12, 0, 0), 2);
}

TEST_F(IndexFile, RemovingAnAbsentEntryFailsAndChangesNothing) {
  makeIndex(INDEX_FIELD, {{TYPE_INT, 4}});
  ASSERT_EQ(insert(intKey(1), 0), 1);
  auto before = bytes(name());
  EXPECT_EQ(remove(intKey(1), 9), 0);
  EXPECT_EQ(remove(intKey(3), 0), 0);
  EXPECT_EQ(bytes(name()), before);
}

TEST_F(IndexFile, DuplicatePrimaryKeyLeavesTheFileUnchanged) {
  makeIndex(INDEX_PRIMARY, {{TYPE_STR, 8}, {TYPE_INT, 4}});
  ASSERT_EQ(insert(textKey("Kim", 8) + intKey(7), 0), 1);
  ASSERT_EQ(insert(textKey("Lee", 8) + intKey(7), 1), 1);
  auto before = bytes(name());
  EXPECT_EQ(insert(textKey("KIM", 8) + intKey(7), 2), 0);
  EXPECT_EQ(said(), "기본항목은 중복될 수 없습니다.");
  EXPECT_EQ(bytes(name()), before);
  EXPECT_EQ(insert(textKey("Kim", 8) + intKey(8), 2), 1);
}

TEST_F(IndexFile, SameEntryTwiceIsRefused) {
  makeIndex(INDEX_FIELD, {{TYPE_INT, 4}});
  ASSERT_EQ(insert(intKey(1), 0), 1);
  auto before = bytes(name());
  EXPECT_EQ(insert(intKey(1), 0), 0);
  EXPECT_EQ(said(), "Same data is already existing in index file.");
  EXPECT_EQ(bytes(name()), before);
  EXPECT_EQ(insert(intKey(1), 1), 1);
}

TEST_F(IndexFile, IndexThatWouldOutgrowItsRootIsRefusedUnchanged) {
  // Three entries a leaf: the root lists at most four leaves.
  makeIndex(INDEX_FIELD, {{TYPE_INT, 4}}, 3);
  int n = 0;
  while (insert(intKey(n), n) == 1) ++n;
  EXPECT_EQ(said(), "인덱스 서류가 가득 찼습니다. 더 이상 자료를 넣을 수 없습니다.");
  EXPECT_EQ(count(node(0)), 4);
  auto before = bytes(name());
  EXPECT_EQ(insert(intKey(n), n), 0);
  EXPECT_EQ(bytes(name()), before);
  EXPECT_EQ(header().entries, n);
  // Room inside a leaf is still used.
  ASSERT_EQ(remove(intKey(0), 0), 1);
  EXPECT_EQ(insert(intKey(-1), 100), 1) << message();
}

TEST_F(IndexFile, RandomChangesKeepTheOrderOfAModel) {
  makeIndex(INDEX_FIELD, {{TYPE_INT, 4}}, 5);
  std::multimap<int, int> model;
  std::mt19937 random(7);
  for (int step = 0; step < 600; ++step) {
    int key = static_cast<int>(random() % 40) - 20;
    if (!model.empty() && random() % 3 == 0) {
      auto it = model.begin();
      std::advance(it, random() % model.size());
      ASSERT_EQ(remove(intKey(it->first), it->second), 1) << step;
      model.erase(it);
    } else {
      // Leaves only split, never merge: a root full of thin leaves refuses.
      auto before = bytes(name());
      if (insert(intKey(key), step) == 1) {
        model.emplace(key, step);
      } else {
        ASSERT_EQ(said(), "인덱스 서류가 가득 찼습니다. 더 이상 자료를 넣을 수 없습니다.") << step;
        ASSERT_EQ(bytes(name()), before);
      }
    }
  }
  EXPECT_EQ(header().entries, static_cast<int>(model.size()));
  for (int key = -20; key < 20; ++key) {
    cArrayInt found;
    auto range = model.equal_range(key);
    std::vector<int> expected;
    for (auto it = range.first; it != range.second; ++it) expected.push_back(it->second);
    std::sort(expected.begin(), expected.end());
    int result = fiFindAll(file, intKey(key).data(), found, 0);
    EXPECT_EQ(result, expected.empty() ? 0 : 1) << key;
    std::vector<int> got;
    for (int i = 0; i < found.count(); ++i) got.push_back(found[i]);
    EXPECT_EQ(got, expected) << key;
  }
}

TEST_F(IndexFile, OpenWaitsForAnotherUserUpToThreeSeconds) {
  makeIndex(INDEX_FIELD, {{TYPE_INT, 4}});
  // Another user holds the index; the open gives up once 3000 ms passed.
  qoplat::testkit::ManualClock clock;
  qoErrorClear();
  EXPECT_EQ(fiOpenRead(table().c_str(), 0, INDEX_FIELD), nullptr);
  EXPECT_EQ(said(), "대기시간을 초과하였습니다.");
  fiClose(file);
  file = fiOpenRead(table().c_str(), 0, INDEX_FIELD);
  EXPECT_NE(file, nullptr);
}

}  // namespace
