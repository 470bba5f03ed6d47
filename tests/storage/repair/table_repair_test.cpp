/*
 * Damages the files of a small table in chosen places, runs dbxDiagFile over them and checks what
 * is left. makeFilled gives a table whose record number p holds N = p and the blob "memo<p>", so a
 * lost or mixed up record shows at once. The damage is patched straight into the closed files.
 * Afterwards expectSound opens the table and checks its field indexes, and memoOf follows the
 * offsets in the raw records into the blob store.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/files.h"
#include "storage/indexes/index_table_file.h"
#include "storage/indexes/table_indexes.h"
#include "storage/repair/table_repair.h"
#include "storage/tables/blob_values.h"
#include "storage/tables/record_field_flags.h"
#include "storage/tables/table_users.h"
#include "tests/storage/open_table_fixture.h"

namespace storage_test {
namespace {

class TableRepair : public OpenTable {
 protected:
  // The table of OpenTable with N indexed, count records whose N is 0, 1,
  // ... and whose MEMO holds a text blob "memo<N>".
  void makeFilled(int count, uint16_t nFlags = 0) {
    // A record starts with five bytes of its own, so N lies at 5, NAME at 9 and MEMO at 17, and a
    // record has 21 bytes. The 17 in the patches below and in memoOf depends on this field order.
    cFldList list;
    addField(list, "N", TYPE_INT, 0, nFlags);
    addField(list, "NAME", TYPE_STR, 8);
    addField(list, "MEMO", TYPE_TEXT);
    makeTableOf(list);
    appendRecords(count);
    cTable t;
    ASSERT_EQ(t._OpenStructure(tablePath().c_str(), 0x0001), 1) << message();
    for (int i = 0; i < count; ++i) {
      // The blob is stored first, as the record needs the offset that blobNew returns.
      std::string memo = "memo" + std::to_string(i);
      patch("t.yb", static_cast<size_t>(dataStart + i * recordSize + 17),
            le32(t.blobs().blobNew(0, memo.data(), static_cast<int32_t>(memo.size()))));
    }
    t.close();
    if (nFlags) {
      // The indexes are built last, from records that are complete.
      ASSERT_EQ(fiRebuildIndexesOfFile(tablePath().c_str(), FI_REBUILD_FIELDS), 1) << message();
    }
  }
  int64_t fileLength() const { return static_cast<int64_t>(bytes("t.yb").size()); }
  // The table opens with every check and its field indexes pass theirs.
  void expectSound() {
    cTable t;
    ASSERT_EQ(t.open(tablePath().c_str()), 1) << message();
    EXPECT_EQ(fiCheckFieldIndexes(&t), 1) << message();
  }
  // Takes the record's number from 0, deleted records included. A zero offset or an unreadable
  // blob gives an empty text, which no "memo<p>" equals.
  std::string memoOf(long physical) {
    cTable t;
    EXPECT_EQ(t._OpenStructure(tablePath().c_str(), 0x0001), 1);
    cBlobData data;
    int32_t offset = i32(bytes("t.yb"), static_cast<size_t>(dataStart + physical * recordSize + 17));
    if (offset == 0 || !t.blobs().blobRead(offset, data)) return "";
    return std::string(data.value.dataptr(), static_cast<size_t>(data.value.size()));
  }
};

TEST_F(TableRepair, StaleCountersAndLocksAreCleared) {
  makeFilled(5);
  patch("t.yb", static_cast<size_t>(dataStart + 1 * recordSize), {RECFLAG_LOCKED});
  // The flag byte is followed by a four-byte value, here 9, which has to go together with the
  // lock.
  patch("t.yb", static_cast<size_t>(dataStart + 3 * recordSize), {RECFLAG_LOCKED | RECFLAG_DELETED, 9, 0, 0, 0});
  patch("t.yb", 52, le32(2));
  patch("t.yb", 32, le32(0));
  // The user counter lies 30 bytes into the 512 bytes before the records. Three users are claimed
  // though nobody has the table open.
  patch("t.yb", static_cast<size_t>(dataStart - 512 + 30), le32(3));
  ASSERT_EQ(dbxDiagFile(tablePath().c_str(), DIAG_TABLE_FILE, nullptr), 1) << message();
  EXPECT_EQ(storedFlags(1), 0);
  // Only the lock may go; a deleted record stays deleted.
  EXPECT_EQ(storedFlags(3), RECFLAG_DELETED);
  EXPECT_EQ(i32(bytes("t.yb"), static_cast<size_t>(dataStart + 3 * recordSize + 1)), 0);
  EXPECT_EQ(header32(52), 0);
  // Was patched to 0 and comes back as 1, as one record is marked deleted.
  EXPECT_EQ(header32(32), 1);
  EXPECT_EQ(userCounter(), 0);
  EXPECT_EQ(memoOf(4), "memo4");
  expectSound();
}

TEST_F(TableRepair, DamagedFilesAreRepairedWithNothingRecoverableLost) {
  struct Case {
    const char* what;
    std::function<void()> damage;
    // Whether a plain open accepts the damaged table.
    bool opensBefore;
    int64_t records;  // after the repair
  } cases[] = {
      {"700 bytes beyond the records",
       [this] { patch("t.yb", static_cast<size_t>(fileLength()), std::vector<unsigned char>(700, 'x')); }, true, 6},
      {"a count beyond a file cut inside a record",
       [this] {
         patch("t.yb", 4, le32(9));
         // Cuts 10 of the last record's 21 bytes. Five whole records and 11 bytes remain, so the
         // count of 9 has to become 5.
         std::filesystem::resize_file(path("t.yb"), static_cast<uintmax_t>(fileLength() - recordSize / 2));
       },
       false, 5},
      {"header positions that do not fit",
       [this] {
         patch("t.yb", 12, le32(100));
         patch("t.yb", 28, le32(-4));
       },
       false, 6},
      {"a negative count", [this] { patch("t.yb", 4, le32(-3)); }, false, 0},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh folder, as the damage and the repair both stay in the files.
    TearDown();
    SetUp();
    makeFilled(6);
    c.damage();
    {
      // Lives in a block of its own so that the table is closed again before the repair, which
      // refuses a table in use.
      cTable before;
      EXPECT_EQ(before.open(tablePath().c_str()), c.opensBefore ? 1 : 0) << c.what;
      if (!c.opensBefore) {
        EXPECT_EQ(head(), "서류의 구조가 잘못 되었습니다.") << c.what;
      }
    }
    ASSERT_EQ(dbxDiagFile(tablePath().c_str(), DIAG_TABLE_FILE | DIAG_INDEX_FILES, nullptr), 1) << c.what << ": " << message();
    EXPECT_EQ(header32(4), c.records) << c.what;
    // The file must end exactly behind the last record, so the 700 extra bytes and the half record
    // are gone.
    EXPECT_EQ(fileLength(), dataStart + c.records * recordSize) << c.what;
    for (long p = 0; p < c.records; ++p) EXPECT_EQ(memoOf(p), "memo" + std::to_string(p)) << c.what;
    expectSound();
    // A table without keys, indexes and links gets no index files.
    for (const std::string& name : files()) EXPECT_EQ(name.rfind("t.F", 0), std::string::npos) << name;
  }
}

TEST_F(TableRepair, AnIndexWithAWrongCountIsRebuilt) {
  makeFilled(40, FLD_INDEX);
  std::string index = "t.F0";
  ASSERT_TRUE(exists(index));
  // The index counts entries the table does not have.
  patch(index, 4, le32(999));
  {
    cTable before;
    // This open leaves the wrong count as it is, so the check after it meets 999 entries for 40
    // records.
    ASSERT_EQ(before.open(tablePath().c_str(), 0x0081), 1) << message();
    EXPECT_EQ(fiCheckFieldIndexes(&before), 0);
    EXPECT_EQ(head(), "인덱스 서류가 이상합니다.");
  }
  ASSERT_EQ(dbxDiagFile(tablePath().c_str(), DIAG_TABLE_FILE | DIAG_INDEX_FILES, nullptr), 1) << message();
  expectSound();
}

TEST_F(TableRepair, AMissingBlobStoreClearsTextValuesAndAStrayOneIsPutAside) {
  makeFilled(3);
  ASSERT_TRUE(qoDeleteFile(path("t.ED").c_str()));
  ASSERT_EQ(dbxDiagFile(tablePath().c_str(), DIAG_TABLE_FILE, nullptr), 1) << message();
  // The offsets would point into a store that is gone, so they are set to 0, while the records
  // themselves stay.
  for (long p = 0; p < 3; ++p) EXPECT_EQ(i32(bytes("t.yb"), static_cast<size_t>(dataStart + p * recordSize + 17)), 0);
  expectSound();
  // A blob store beside a table without text fields is kept aside.
  TearDown();
  SetUp();
  cFldList list;
  addField(list, "N", TYPE_INT);
  makeTableOf(list);
  writeBytes("t.ED", {1, 2, 3});
  ASSERT_EQ(dbxDiagFile(tablePath().c_str(), DIAG_TABLE_FILE, nullptr), 1) << message();
  EXPECT_FALSE(exists("t.ED"));
  // The stray file is renamed with its content unchanged, so nothing in it is lost.
  EXPECT_EQ(bytes("t.ED.BAD"), (std::vector<unsigned char>{1, 2, 3}));
}

TEST_F(TableRepair, OrphanBlobsGoWithTheBlobStoreCompacted) {
  makeFilled(4);
  cTable t;
  ASSERT_EQ(t._OpenStructure(tablePath().c_str(), 0x0001), 1);
  std::string orphan(4000, 'o');
  // No record gets this offset, which makes the blob an orphan.
  ASSERT_NE(t.blobs().blobNew(0, orphan.data(), static_cast<int32_t>(orphan.size())), 0);
  t.close();
  int64_t before = static_cast<int64_t>(bytes("t.ED").size());
  ASSERT_EQ(dbxDiagFile(tablePath().c_str(), DIAG_BLOB_STORE | DIAG_DICTIONARY, nullptr), 1) << message();
  // 4000 bytes should go; the margin of 1000 leaves room for what the store needs for itself.
  EXPECT_LT(static_cast<int64_t>(bytes("t.ED").size()), before - 3000);
  // The offsets are read from the records again, so this also shows that they fit the compacted
  // store.
  for (long p = 0; p < 4; ++p) EXPECT_EQ(memoOf(p), "memo" + std::to_string(p));
  expectSound();
}

TEST_F(TableRepair, RefusedWithoutTheRightOrWhileInUse) {
  makeFilled(2);
  std::vector<unsigned char> before = bytes("t.yb");
  {
    // Has the table in use until the end of the block.
    auto user = anotherUserOf(tablePath());
    EXPECT_EQ(dbxDiagFile(tablePath().c_str(), DIAG_TABLE_FILE, nullptr), 0);
    EXPECT_NE(message().find("Repairing Table.."), std::string::npos) << message();
  }
  ASSERT_TRUE(dbxSetSupervisorInfo(tablePath().c_str(), "boss", "pw")) << message();
  qoApp()->setUser("", "");
  // Without the right, and where the security area cannot be found to read
  // the rights from (they fail closed), nothing is touched.
  for (bool damagedArea : {false, true}) {
    // The patch stays in the file, so the undamaged case has to come first.
    if (damagedArea) patch("t.yb", 24, le32(7));
    // Taken after the patch, so that the comparison sees only what the refused repair did.
    before = bytes("t.yb");
    EXPECT_EQ(dbxDiagFile(tablePath().c_str(), DIAG_TABLE_FILE, nullptr), 0);
    EXPECT_EQ(head(), "서류 진단의 권리가 없습니다.");
    EXPECT_EQ(bytes("t.yb"), before);
  }
}

}  // namespace
}  // namespace storage_test
