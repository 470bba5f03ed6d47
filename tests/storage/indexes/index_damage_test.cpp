// Index files whose nodes were damaged: the checks find them with
// "인덱스 서류가 이상합니다.", the readers stop at them without reading outside
// the file or walking for ever, and the diagnosis rebuilds them from the
// table with every record kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>

#include "platform/testkit/message_boxes.h"
#include "storage/indexes/table_indexes.h"
#include "storage/records/paste_counters.h"
#include "storage/records/table_records.h"
#include "storage/repair/table_repair.h"
#include "storage/tables/record_field_flags.h"
#include "tests/storage/keyed_table_fixture.h"

namespace storage_test {
namespace {

constexpr const char* kBadIndex = "인덱스 서류가 이상합니다.";

class IndexDamage : public KeyedTable {
 protected:
  // Records k0000 ... k0027 whose N values (0 ... 27, shuffled) are not in
  // record order, appended one by one into indexes whose headers allow 8
  // entries a node: the key index (t.FX) and the index of N (t.F1) each
  // hold several leaves, as grown by splits.
  void makeLeaves() {
    std::vector<std::vector<char>> first;
    for (int i = 0; i < 8; ++i) first.push_back(rec(numberedId(i).c_str(), valueOf(i)));
    makeKeyed(first);
    table.close();
    for (const char* name : {"t.FX", "t.F1"}) patch(name, 16, {8, 0});
    ASSERT_EQ(table.open(tablePath().c_str()), 1) << message();
    for (int i = 8; i < kRecords; ++i) {
      std::vector<char> r = rec(numberedId(i).c_str(), valueOf(i));
      cPasteFromFile counters;
      ASSERT_EQ(table.records().recAppend(r.data(), 1, 0, &counters, nullptr), 1) << message();
    }
    table.close();
    ASSERT_GE(rootCount("t.FX"), 3);
    ASSERT_GE(rootCount("t.F1"), 3);
    saveFiles();
  }
  void restore() {
    table.close();
    restoreFiles();
  }
  static int32_t valueOf(int i) { return (i * 11) % kRecords; }

  // Where things stand in an index file, from its header.
  int32_t nodeSize(const std::string& f) const { return i32(bytes(f), 8); }
  int entrySize(const std::string& f) const { return u16(bytes(f), 14); }
  size_t nodeAt(const std::string& f, int n) const { return 512 + static_cast<size_t>(n) * nodeSize(f); }
  size_t entryAt(const std::string& f, int n, int i) const {
    return nodeAt(f, n) + 2 + static_cast<size_t>(i) * entrySize(f);
  }
  int rootCount(const std::string& f) const { return u16(bytes(f), nodeAt(f, 0)); }
  // The leaf that root entry r names.
  int leaf(const std::string& f, int r) const { return i32(bytes(f), entryAt(f, 0, r)); }
  void setCount(const std::string& f, int n, int16_t count) const {
    patch(f, nodeAt(f, n), {static_cast<unsigned char>(count & 0xFF), static_cast<unsigned char>((count >> 8) & 0xFF)});
  }
  void setChild(const std::string& f, int r, int32_t child) const { patch(f, entryAt(f, 0, r), le32(child)); }
  void setRecord(const std::string& f, int n, int i, int32_t record) const { patch(f, entryAt(f, n, i) + 4, le32(record)); }
  int32_t recordOf(const std::string& f, int n, int i) const { return i32(bytes(f), entryAt(f, n, i) + 4); }
  void swapEntries(const std::string& f, int n, int i, int j) const {
    std::vector<unsigned char> b = bytes(f);
    auto a = b.begin() + static_cast<long>(entryAt(f, n, i)), c = b.begin() + static_cast<long>(entryAt(f, n, j));
    std::vector<unsigned char> first(a, a + entrySize(f)), second(c, c + entrySize(f));
    patch(f, entryAt(f, n, i), second);
    patch(f, entryAt(f, n, j), first);
  }
  // Adds one node of zeros at the end of the file and counts it in the
  // header; its number.
  int addNode(const std::string& f) const {
    int n = i32(bytes(f), 18);
    std::vector<unsigned char> zeros(static_cast<size_t>(nodeSize(f)), 0);
    patch(f, nodeAt(f, n), zeros);
    patch(f, 18, le32(n + 1));
    return n;
  }

  // The open checks of the key index and the index of N, on a table opened
  // without them: 1 or 0 with the message.
  int openChecks() {
    cTable t;
    EXPECT_EQ(t.open(tablePath().c_str(), 0x00E5), 1) << message();
    return fiCheckKeyIndex(&t) && fiCheckFieldIndexes(&t);
  }
  int entryChecks() {
    cTable t;
    EXPECT_EQ(t.open(tablePath().c_str(), 0x00E5), 1) << message();
    return fiCheckIndexEntries(&t);
  }
  // After the diagnosis with the index rebuild: the records as they were,
  // a table that opens with every check and indexes that pass the entry
  // checks.
  void expectRepaired(const std::string& what) {
    std::vector<std::vector<char>> before = allStored();
    ASSERT_EQ(dbxDiagFile(tablePath().c_str(), DIAG_TABLE_FILE | DIAG_INDEX_FILES, nullptr), 1) << what << ": " << message();
    EXPECT_EQ(allStored(), before) << what;
    qoplat::testkit::MessageBoxRecorder boxes;
    ASSERT_EQ(table.open(tablePath().c_str()), 1) << what << ": " << message();
    EXPECT_TRUE(boxes.shown().empty()) << what;
    EXPECT_EQ(fiCheckIndexEntries(&table), 1) << what << ": " << message();
    table.close();
  }

  static constexpr int kRecords = 28;
};

TEST_F(IndexDamage, EachDamagedNodeIsFoundAndRebuiltWithEveryRecordKept) {
  makeLeaves();
  struct Case {
    const char* what;
    const char* file;
    std::function<void(const std::string&)> damage;
    bool foundAtOpen;  // else only the entry checks of the diagnosis find it
  } cases[] = {
      {"a leaf count beyond the maximum", "t.F1", [this](const std::string& f) { setCount(f, leaf(f, 1), 9); }, true},
      {"a negative leaf count", "t.FX", [this](const std::string& f) { setCount(f, leaf(f, 0), -1); }, true},
      {"an empty leaf", "t.FX", [this](const std::string& f) { setCount(f, leaf(f, 1), 0); }, true},
      {"a root count beyond the maximum", "t.F1", [this](const std::string& f) { setCount(f, 0, 10); }, true},
      {"a root entry naming the root", "t.FX", [this](const std::string& f) { setChild(f, 1, 0); }, true},
      {"a root entry naming a node the header does not have", "t.F1",
       [this](const std::string& f) { setChild(f, 1, i32(bytes(f), 18)); }, true},
      {"a node counter beyond the file and a root entry naming a node there", "t.FX",
       [this](const std::string& f) {
         patch(f, 18, le32(1000000));
         setChild(f, 2, 999999);
       },
       true},
      {"two root entries naming one leaf", "t.F1", [this](const std::string& f) { setChild(f, 2, leaf(f, 1)); }, true},
      {"a root entry naming a leaf on the free list", "t.FX",
       [this](const std::string& f) {
         int spare = addNode(f);
         patch(f, nodeAt(f, spare), le32(leaf(f, 1)));
         patch(f, 22, le32(spare));
       },
       true},
      {"a free list that comes back to itself", "t.F1",
       [this](const std::string& f) {
         int spare = addNode(f);
         patch(f, nodeAt(f, spare), le32(spare));
         patch(f, 22, le32(spare));
       },
       true},
      {"root entries out of order", "t.F1", [this](const std::string& f) { swapEntries(f, 0, 1, 2); }, true},
      {"a root entry that is not its leaf's first entry", "t.FX",
       [this](const std::string& f) { setRecord(f, 0, 1, recordOf(f, 0, 2)); }, true},
      {"a file cut inside its last leaf", "t.F1",
       [this](const std::string& f) {
         std::filesystem::resize_file(path(f), entryAt(f, leaf(f, rootCount(f) - 1), 1));
       },
       true},
      {"entries out of order inside a leaf", "t.F1", [this](const std::string& f) { swapEntries(f, leaf(f, 1), 1, 2); },
       false},
      {"an entry naming a record beyond the table", "t.F1",
       [this](const std::string& f) { setRecord(f, leaf(f, 1), 2, 500); }, false},
      {"an entry naming a negative record", "t.FX", [this](const std::string& f) { setRecord(f, leaf(f, 0), 2, -7); },
       false},
      {"two entries naming one record", "t.FX",
       [this](const std::string& f) { setRecord(f, leaf(f, 1), 2, recordOf(f, leaf(f, 1), 1)); }, false},
      {"keys that do not match their records", "t.F1",
       [this](const std::string& f) {
         int n = leaf(f, 1);
         int32_t a = recordOf(f, n, 1), b = recordOf(f, n, 2);
         setRecord(f, n, 1, b);
         setRecord(f, n, 2, a);
       },
       false},
      {"a key entry of a record marked deleted", "t.yb",
       [this](const std::string&) { patch("t.yb", static_cast<size_t>(dataStart + 5 * recordSize), {RECFLAG_DELETED}); },
       false},
  };
  for (const Case& c : cases) {
    restore();
    c.damage(c.file);
    qoErrorClear();
    EXPECT_EQ(openChecks(), c.foundAtOpen ? 0 : 1) << c.what;
    if (c.foundAtOpen) {
      EXPECT_EQ(head(), kBadIndex) << c.what;
    }
    EXPECT_EQ(entryChecks(), 0) << c.what;
    EXPECT_EQ(head(), kBadIndex) << c.what;
    // Diagnosed without the rebuild, the damage is reported, not passed.
    EXPECT_EQ(dbxDiagFile(tablePath().c_str(), DIAG_TABLE_FILE, nullptr), 0) << c.what;
    EXPECT_EQ(head(), kBadIndex) << c.what;
    expectRepaired(c.what);
  }
}

TEST_F(IndexDamage, AUserMeetsTheMessageOrARebuiltIndexNeverAWrongOrder) {
  makeLeaves();
  // Found at opening: rebuilt when the table can be had alone, else the
  // open fails with the message.
  setChild("t.F1", 2, leaf("t.F1", 1));
  {
    auto other = anotherUserOf(tablePath());
    EXPECT_EQ(table.open(tablePath().c_str()), 0);
    EXPECT_EQ(head(), kBadIndex);
  }
  {
    qoplat::testkit::MessageBoxRecorder boxes;
    ASSERT_EQ(table.open(tablePath().c_str()), 1) << message();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, tablePath() + "\n" + "인덱스 서류가 이상하여 다시 만들었습니다.");
    EXPECT_EQ(fiCheckIndexEntries(&table), 1) << message();
    table.close();
  }
  // Found only by reading the entries: the walks that put records in index
  // order stop with the message instead of handing on a wrong order or a
  // record the table does not have.
  restore();
  swapEntries("t.F1", leaf("t.F1", 1), 1, 2);
  setRecord("t.FX", leaf("t.FX", 1), 2, 500);
  ASSERT_EQ(table.open(tablePath().c_str()), 1) << message();
  long walked = 0;
  EXPECT_EQ(fiWalkFieldEntries(&table, 1, [&](long, const unsigned char*) { return ++walked > 0; }), 0);
  EXPECT_EQ(head(), kBadIndex);
  EXPECT_LE(walked, 8);
  cArrayInt order;
  EXPECT_EQ(fiOrderNewIndexByKey(&table, order), 0);
  EXPECT_EQ(head(), kBadIndex);
  // Going down, the walk finds the same disorder.
  ASSERT_EQ(table.order().siCreate(), 1) << message();
  EXPECT_EQ(fiOrderByField(&table, 1, 1), 0);
  EXPECT_EQ(head(), kBadIndex);
}

// Random bytes of random nodes flipped: whatever they hit, opening, the
// readers, the writers and the checks never crash, read outside the file or
// hang, and the diagnosis always ends with sound indexes and every record.
TEST_F(IndexDamage, FlippedNodeBytesNeverCrashAndAlwaysRepair) {
  makeLeaves();
  std::mt19937 random(27);
  int found = 0;
  for (int round = 0; round < 40; ++round) {
    restore();
    std::string f = round % 2 ? "t.F1" : "t.FX";
    // Bits of the bytes in use: the count and entries of a node.
    std::vector<unsigned char> b = bytes(f);
    size_t size = static_cast<size_t>(nodeSize(f)), nodes = (b.size() - 512) / size;
    for (int flips = 1 + static_cast<int>(random() % 4); flips > 0; --flips) {
      size_t node = 512 + random() % nodes * size;
      size_t used = 2 + static_cast<size_t>(std::clamp(u16(b, node), 0, 9)) * static_cast<size_t>(entrySize(f));
      b[node + random() % used] ^= static_cast<unsigned char>(1u << (random() % 8));
    }
    writeBytes(f, b);
    std::string what = "round " + std::to_string(round);
    if (!openChecks() || !entryChecks()) ++found;
    {
      cTable t;
      ASSERT_EQ(t.open(tablePath().c_str(), 0x00E5), 1) << what;
      qoErrorStop();
      cArrayInt order;
      fiOrderNewIndexByKey(&t, order);
      fiWalkFieldEntries(&t, 1, [](long, const unsigned char*) { return true; });
      for (int i = 0; i < kRecords; i += 5) {
        keyEntry(numberedId(i).c_str());
        fieldEntries(valueOf(i));
      }
      // A change through the damaged index: it may fail, never crash.
      HFILE index = fiOpenWrite(tablePath().c_str(), 1, INDEX_FIELD);
      int32_t value = 13;
      if (index) {
        fiInsertValue(index, &value, 3);
        fiRemoveValue(index, &value, 3);
        fiClose(index);
      }
      qoErrorStart();
    }
    {
      qoplat::testkit::MessageBoxRecorder boxes;
      if (table.open(tablePath().c_str())) table.close();
    }
    expectRepaired(what);
  }
  EXPECT_GT(found, 0);
}

}  // namespace
}  // namespace storage_test
