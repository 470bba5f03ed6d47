// A blob store and the records that point into it written anew together:
// the store's compaction and the one-time conversion of an old BD file. A
// process killed at any write, or a rename refused on the way, leaves a
// table in which every record reads its own values once the table is
// opened again, and no new file of the exchange behind.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/files/write_faults.h"
#include "storage/records/record.h"
#include "storage/records/table_records.h"
#include "storage/tables/blob_values.h"
#include "storage/tables/field_values.h"
#include "tests/storage/kill_points.h"
#include "tests/storage/open_table_fixture.h"

namespace storage_test {
namespace {

constexpr int kExchangedMemoField = 2;
constexpr int kExchangedRecords = 3;

class BlobExchange : public OpenTable {
 protected:
  void TearDown() override {
    qoplat::armWriteFault(0, qoplat::WriteFault::Kill);
    qoplat::armNameChangeFault(0);
    OpenTable::TearDown();
  }

  static std::string memoText(int i) { return "memo of record " + std::to_string(i); }

  // Records whose MEMO values were each replaced once, so that the store
  // holds deleted blocks and compaction moves every live value.
  void makeCompactable() {
    makeTable();
    appendRecords(kExchangedRecords);
    cTable t;
    ASSERT_TRUE(t.open(tablePath().c_str())) << message();
    std::vector<char> record(static_cast<size_t>(t.recSize()));
    for (int round = 0; round < 2; ++round)
      for (int i = 0; i < kExchangedRecords; ++i) {
        std::string text = round ? memoText(i) : "first " + memoText(i);
        ASSERT_TRUE(t.records().recRead(record.data(), i));
        int32_t old = blobOffsetIn(record.data(), *t.getFld(kExchangedMemoField));
        int32_t fresh = t.blobs().blobNew(BLOB_TEXT, text.data(), static_cast<int32_t>(text.size()));
        ASSERT_NE(fresh, 0) << message();
        ASSERT_TRUE(t.values().fldSetValueNoTrigger(record.data(), kExchangedMemoField, &fresh));
        ASSERT_TRUE(recWriteLogical(&t, record.data(), i, 1)) << message();
        if (old) {
          ASSERT_TRUE(t.blobs().blobDelete(old));
        }
      }
  }
  void save() {
    saved.clear();
    for (const std::string& name : files()) saved[name] = bytes(name);
  }
  void restore() {
    for (const std::string& name : files()) std::filesystem::remove(path(name));
    for (const auto& [name, content] : saved) writeBytes(name, content);
  }
  // Every record reads the value it had, the table opened as anybody
  // would; nothing of an exchange is left beside it.
  void expectEveryValueKept(const std::string& what) {
    SCOPED_TRACE(what);
    cTable t;
    ASSERT_TRUE(t.open(tablePath().c_str())) << message();
    ASSERT_EQ(t.entries(), kExchangedRecords);
    std::vector<char> record(static_cast<size_t>(t.recSize()));
    for (int i = 0; i < kExchangedRecords; ++i) {
      ASSERT_TRUE(t.records().recRead(record.data(), i));
      cString text = t.values().fldText(record.data(), kExchangedMemoField);
      EXPECT_EQ(std::string(text.data() ? text.data() : ""), memoText(i)) << "record " << i;
    }
    t.close();
    for (const std::string& name : files()) EXPECT_NE(name.back(), '~') << name;
  }

  std::map<std::string, std::vector<unsigned char>> saved;
};

TEST_F(BlobExchange, CompactionKilledAtAnyWriteLeavesEveryRecordWithItsValue) {
  makeCompactable();
  save();
  size_t grown = saved.at("t.ED").size();
  int points = sweepKillPoints(
      [&] { restore(); },
      [&](int n) {
        armKillAt(n);
        return cTableName(tablePath().c_str()).optimizeBlob() == 1;
      },
      [&](int n) { expectEveryValueKept("killed at write " + std::to_string(n)); }, 200);
  // Every value copied is a point of its own.
  ASSERT_GT(points, kExchangedRecords);
  restore();
  ASSERT_TRUE(cTableName(tablePath().c_str()).optimizeBlob()) << message();
  EXPECT_LT(bytes("t.ED").size(), grown);
  expectEveryValueKept("done");
}

// A rename refused on the way (a scanner holding the file): when the new
// store's is refused the old pair stands; when the table's is, the
// compaction fails and the next opening puts the new records in place.
TEST_F(BlobExchange, CompactionWithARenameRefusedIsFinishedOrUndone) {
  makeCompactable();
  save();
  for (int n = 1;; ++n) {
    restore();
    qoplat::armNameChangeFault(n);
    int ok = cTableName(tablePath().c_str()).optimizeBlob();
    int changes = qoplat::nameChangesSinceArmed();
    qoplat::armNameChangeFault(0);
    if (!ok) {
      EXPECT_EQ(message().rfind("액세스가 거부되었습니다.", 0), 0u) << n;
    }
    expectEveryValueKept("name change " + std::to_string(n) + " refused");
    if (changes < n) break;
    ASSERT_LT(n, 20);
  }
}

TEST_F(BlobExchange, NewFilesOfAnExchangeUnderWayInAnotherProcessAreLeftAlone) {
  makeCompactable();
  Child holder([&] {
    cTable* t = new cTable;
    return t->open(tablePath().c_str());
  });
  ASSERT_EQ(holder.result(), 1);
  writeBytes("t.ED~", {1, 2, 3});
  writeBytes("t.yb~", {4, 5, 6});
  cTable t;
  ASSERT_TRUE(t.open(tablePath().c_str())) << message();
  t.close();
  EXPECT_TRUE(exists("t.ED~"));
  EXPECT_TRUE(exists("t.yb~"));
  holder.kill();
  // Nobody is in any more: an exchange whose store is still beside was
  // never made, and its files go.
  expectEveryValueKept("after the holder ended");
}

// An old blob file: records 0..4 name chains of a BD file holding their
// memo texts; record 2 also a picture (a bitmap file: its 14-byte header
// is dropped).
class OldBlobFile : public BlobExchange {
 protected:
  void makeOld() {
    cFldList list;
    addField(list, "N", TYPE_INT);
    addField(list, "NAME", TYPE_STR, 8);
    addField(list, "MEMO", TYPE_TEXT);
    addField(list, "PIC", TYPE_IMAGE);
    makeTableOf(list);
    appendRecords(kExchangedRecords);
    std::vector<unsigned char> bd(512, 0);
    auto chain = [&](const std::string& content) {
      int32_t page = static_cast<int32_t>(bd.size() / 512);
      bd.resize(bd.size() + 512, 0);
      unsigned char* at = &bd[static_cast<size_t>(page) * 512];
      at[4] = static_cast<unsigned char>(content.size());
      std::memcpy(at + 6, content.data(), content.size());
      return page;
    };
    for (int i = 0; i < kExchangedRecords; ++i)
      patch("t.yb", static_cast<size_t>(dataStart) + static_cast<size_t>(i) * recordSize + 17, le32(chain(memoText(i))));
    patch("t.yb", static_cast<size_t>(dataStart) + 2u * recordSize + 21, le32(chain(std::string(14, 'H') + "pixels")));
    writeBytes("t.BD", bd);
  }
};

TEST_F(OldBlobFile, ConversionKilledAtAnyWriteIsMadeWholeByALaterOpening) {
  makeOld();
  save();
  int points = sweepKillPoints(
      [&] { restore(); },
      [&](int n) {
        armKillAt(n);
        cTable t;
        return t.open(tablePath().c_str()) == 1;
      },
      [&](int n) {
        expectEveryValueKept("killed at write " + std::to_string(n));
        EXPECT_TRUE(exists("t.ED"));
      },
      200);
  ASSERT_GT(points, kExchangedRecords);
  restore();
  expectEveryValueKept("done");
  EXPECT_FALSE(exists("t.BD"));
  cTable t;
  ASSERT_TRUE(t.open(tablePath().c_str()));
  std::vector<char> record(static_cast<size_t>(t.recSize()));
  ASSERT_TRUE(t.records().recRead(record.data(), 2));
  cBlobData picture;
  ASSERT_TRUE(t.blobs().blobRead(blobOffsetIn(record.data(), *t.getFld(3)), picture));
  EXPECT_EQ(std::string(picture.value.dataptr(), static_cast<size_t>(picture.value.size())), "pixels");
  EXPECT_EQ(picture.type(), BLOB_OLD);
}

TEST_F(OldBlobFile, ConversionWaitsWhileAnotherUserHasTheTableOpen) {
  makeOld();
  std::vector<unsigned char> records = bytes("t.yb");
  Child holder([&] {
    // Opened as a table without its blob fields' conversion: the structure
    // only, as a second user would have it before the first converted.
    cTable* t = new cTable;
    return t->_OpenStructure(tablePath().c_str(), 0x0001);
  });
  ASSERT_EQ(holder.result(), 1);
  {
    cTable t;
    ASSERT_TRUE(t.open(tablePath().c_str())) << message();
  }
  EXPECT_TRUE(exists("t.BD"));
  EXPECT_FALSE(exists("t.ED"));
  holder.kill();
  expectEveryValueKept("after the other user left");
  EXPECT_FALSE(exists("t.BD"));
}

}  // namespace
}  // namespace storage_test
