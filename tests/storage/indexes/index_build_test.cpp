/*
 * Builds index files in one go from unsorted key and record number pairs, then checks the result
 * both as raw bytes at fixed offsets and through the search and insert calls. The fixture supplies
 * a header for a single int key and turns a list of keys into entries. A built file must be opened
 * under the same table path, number and kind that its name stands for, and the base fixture closes
 * the handle at teardown.
 */
#include <gtest/gtest.h>

#include "core/little_endian.h"
#include "tests/storage/index_fixture.h"

using storage_test::IndexFolder;

namespace {

class IndexBuild : public IndexFolder {
 protected:
  // The key length, the one field's width and the entries' key length in build must agree, here
  // all 4 bytes.
  FIHEADER intKeyHeader(int kind) {
    FIHEADER h;
    h.kind = static_cast<uint16_t>(kind);
    h.keyLength = 4;
    h.keyFields = 1;
    h.fieldNumbers[0] = 2;
    h.fieldWidths[0] = 4;
    h.fieldTypes[0] = TYPE_INT;
    return h;
  }
  int build(const std::string& name, int kind, const std::vector<int>& keys) {
    cIndexEntries entries;
    entries.keyLength = 4;
    // An entry's record number is its position in keys: {5, 3, 5, 3} gives key 5 the records 0 and
    // 2.
    for (size_t i = 0; i < keys.size(); ++i) entries.add(reinterpret_cast<const unsigned char*>(intKey(keys[i]).data()), static_cast<int>(i));
    return fiBuildFromEntries(path(name).c_str(), intKeyHeader(kind), entries);
  }
};

TEST_F(IndexBuild, FourThousandFiveHundredEntriesFillThreeLeaves) {
  std::vector<int> keys;
  // Keys go in descending, so the build has to sort them, and key k belongs to record 4499 - k.
  for (int i = 0; i < 4500; ++i) keys.push_back(4499 - i);
  ASSERT_EQ(build("A.F2", INDEX_FIELD, keys), 1) << message();
  auto b = bytes("A.F2");
  // An entry takes 12 bytes: child node, record number and 4-byte key. The 2 bytes more are the
  // node's entry count.
  int nodeSize = 2001 * 12 + 2;
  ASSERT_EQ(b.size(), static_cast<size_t>(FI_HEADER_SIZE + 4 * nodeSize));
  EXPECT_EQ(i32(b, 4), 4500);
  EXPECT_EQ(i32(b, 8), nodeSize);
  EXPECT_EQ(i32(b, 18), 4);
  EXPECT_EQ(u16(b, 32), 1);
  EXPECT_EQ(u16(b, 34), 2);
  EXPECT_EQ(u16(b, 74), TYPE_INT);
  size_t root = FI_HEADER_SIZE;
  ASSERT_EQ(u16(b, root), 3);
  int expectedCounts[] = {2000, 2000, 500};
  for (int leaf = 0; leaf < 3; ++leaf) {
    size_t entry = root + 2 + static_cast<size_t>(leaf) * 12;
    EXPECT_EQ(i32(b, entry), leaf + 1);
    EXPECT_EQ(i32(b, entry + 8), leaf * 2000);              // first key of the leaf
    EXPECT_EQ(i32(b, entry + 4), 4499 - leaf * 2000);       // its record number
    // Node 0 is the root, so leaf 1 is node 2 and starts with key 2000 of record 2499.
    size_t node = FI_HEADER_SIZE + static_cast<size_t>(leaf + 1) * nodeSize;
    EXPECT_EQ(u16(b, node), expectedCounts[leaf]);
  }
  // The built file is searched and changed like any other.
  file = fiOpenWrite(table().c_str(), 2, INDEX_FIELD);
  ASSERT_NE(file, nullptr);
  int out = -1;
  EXPECT_EQ(fiFindEntry(file, intKey(4321).data(), &out, 0, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(out, 4499 - 4321);
  // Key 2500 belongs in the second leaf, which already holds 2000 entries.
  EXPECT_EQ(insert(intKey(2500), 9000), 1) << message();
  EXPECT_EQ(fiFindEntry(file, intKey(2500).data(), &out, 0, nullptr, nullptr, nullptr), 1);
  EXPECT_FALSE(exists("A.F2~"));
}

TEST_F(IndexBuild, NoEntriesGiveAnEmptyRootAndNextNodeOne) {
  ASSERT_EQ(build("A.FX", INDEX_PRIMARY, {}), 1) << message();
  auto b = bytes("A.FX");
  EXPECT_EQ(i32(b, 4), 0);
  // The empty root is still written as node 0, so the next node is 1.
  EXPECT_EQ(i32(b, 18), 1);
  EXPECT_EQ(u16(b, FI_HEADER_SIZE), 0);
  EXPECT_EQ(u16(b, 26), INDEX_PRIMARY);
}

TEST_F(IndexBuild, EqualKeysGoByRecordNumber) {
  ASSERT_EQ(build("A.F2", INDEX_FIELD, {5, 3, 5, 3}), 1);
  file = fiOpenRead(table().c_str(), 2, INDEX_FIELD);
  ASSERT_NE(file, nullptr);
  cArrayInt all;
  ASSERT_EQ(fiFindAll(file, intKey(5).data(), all, 0), 1);
  ASSERT_EQ(all.count(), 2);
  EXPECT_EQ(all[0], 0);
  EXPECT_EQ(all[1], 2);
}

TEST_F(IndexBuild, FailedBuildLeavesTheOldIndexInPlace) {
  ASSERT_EQ(build("A.F2", INDEX_FIELD, {1, 2}), 1);
  auto before = bytes("A.F2");
  // The new file cannot be made: a folder stands in its way.
  std::filesystem::create_directory(path("A.F2~"));
  EXPECT_EQ(build("A.F2", INDEX_FIELD, {7}), 0);
  EXPECT_EQ(said(), "서류를 만들 수 없습니다.");
  EXPECT_EQ(bytes("A.F2"), before);
}

}  // namespace
