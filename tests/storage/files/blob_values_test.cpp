/*
 * Checks how a table keeps text and image values in its blob store t.ED. A record in t.yb holds no
 * value itself, just a 4-byte offset of a block in the store, with 0 for no value. Values go in
 * through table.blobs() and the record through table.records(); most checks then take the offset
 * from the bytes of t.yb on the disk and follow it back into the store. The order matters
 * throughout: a block exists before a record names it, and is freed after the record has let go of
 * it. Compaction and copying between tables must keep those offsets true.
 */
#include "storage/tables/blob_values.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "core/files.h"
#include "platform/files/write_faults.h"
#include "storage/files/block_store.h"
#include "storage/records/record.h"
#include "storage/records/table_records.h"
#include "tests/storage/folder_flushes.h"
#include "tests/storage/open_table_fixture.h"

namespace {

using storage_test::Child;
using storage_test::OpenTable;

class BlobValues : public OpenTable {
 protected:
  // A failed ASSERT in this helper or in setMemo returns from the helper alone; the calling test
  // runs on with the failure recorded.
  void openWith(int count) {
    makeTable();
    appendRecords(count);
    ASSERT_TRUE(table.open(tablePath().c_str())) << message();
  }
  // Stores a text as record p's MEMO value, the way a value is replaced:
  // new block, record committed, old block freed.
  void setMemo(long p, const char* text) {
    cRecord r(recordSize);
    ASSERT_TRUE(table.records().recRead(r, p));
    int32_t old;
    // The MEMO offset lies at byte 17 of the record. It is fetched before being overwritten, since
    // afterwards nothing would name the old block.
    std::memcpy(&old, r + 17, 4);
    int32_t fresh = table.blobs().blobNew(BLOB_TEXT, text, static_cast<int32_t>(std::strlen(text)));
    ASSERT_NE(fresh, 0);
    std::memcpy(r + 17, &fresh, 4);
    ASSERT_TRUE(recWriteLogical(&table, r, p, 1));
    // Zero means the record had no value yet, so there is no block to free.
    if (old) {
      ASSERT_TRUE(table.blobs().blobDelete(old));
    }
  }
  // Reads the file rather than the open table, so a test sees what was really written. Record p,
  // counted from 0, starts at dataStart + p * recordSize.
  int32_t memoOffset(long p) const {
    return i32(bytes("t.yb"), static_cast<size_t>(dataStart) + static_cast<size_t>(p) * recordSize + 17);
  }
  std::string memo(long p) {
    cBlobData value;
    EXPECT_TRUE(table.blobs().blobRead(memoOffset(p), value));
    // An empty value may come with a null pointer, from which a std::string must not be built.
    return value.value.dataptr() ? std::string(value.value.dataptr(), value.value.size()) : std::string();
  }
  cTable table;
};

// A record whose MEMO names a new value, appended as a user appends one.
int appendWithMemo(cTable& table, int recordSize, const char* text) {
  cRecord r(recordSize);
  // Zeroing first leaves the remaining fields, other offsets among them, without a value.
  std::memset(r, 0, static_cast<size_t>(recordSize));
  int32_t fresh = table.blobs().blobNew(BLOB_TEXT, text, static_cast<int32_t>(std::strlen(text)));
  if (!fresh) return 0;
  std::memcpy(r + 17, &fresh, 4);
  return table.records().recAppend(r, 1, 0, nullptr, nullptr);
}

// The store made on a table's first value is on the disk under its name
// before the record that points into it: the append flushes the folder
// once. Values that go into a store already there flush no folder.
TEST_F(BlobValues, AStoreMadeByTheFirstValueIsNamedOnTheDiskBeforeItsRecord) {
  openWith(1);
  {
    // The watch starts after the table is open, so that flushes made while setting it up are not
    // counted.
    storage_test::FolderFlushes flushes(folder);
    ASSERT_TRUE(appendWithMemo(table, recordSize, "first")) << message();
    ASSERT_EQ(flushes.names().size(), 1u);
    EXPECT_TRUE(flushes.names()[0].count("t.ED"));
  }
  storage_test::FolderFlushes flushes(folder);
  ASSERT_TRUE(appendWithMemo(table, recordSize, "second")) << message();
  // Record 0 came from openWith; the two appends became records 1 and 2.
  setMemo(0, "changed");
  EXPECT_TRUE(flushes.names().empty());
  EXPECT_EQ(memo(0), "changed");
  EXPECT_EQ(memo(1), "first");
  EXPECT_EQ(memo(2), "second");
}

// A store whose name cannot reach the disk fails the append with the file
// layer's message, and nothing points into it; the next append makes the
// name durable before its record.
TEST_F(BlobValues, AStoreWhoseNameCannotReachTheDiskFailsTheAppend) {
  openWith(1);
  qoplat::armFolderSyncFault(1);
  int appended = appendWithMemo(table, recordSize, "first");
  qoplat::armFolderSyncFault(0);
  EXPECT_FALSE(appended);
  // rfind with position 0 finds the text only at the very start, so this asks whether the message
  // begins with it.
  EXPECT_EQ(message().rfind("디스크 공간이 부족합니다.", 0), 0u) << message();
  EXPECT_NE(message().find(path("t.ED")), std::string::npos) << message();
  EXPECT_EQ(header32(4), 1);
  storage_test::FolderFlushes flushes(folder);
  ASSERT_TRUE(appendWithMemo(table, recordSize, "again")) << message();
  EXPECT_EQ(flushes.names().size(), 1u);
  // The retried append landed at index 1, right after the first record, so the failed one took up
  // no place.
  EXPECT_EQ(memo(1), "again");
}

TEST_F(BlobValues, NoValueReadsAsEmptyPlainText) {
  openWith(1);
  ASSERT_TRUE(table.blobs().blobNew(BLOB_TEXT, "x", 1));
  cBlobData value;
  // An odd kind is set beforehand, so the check below shows that reading offset 0 resets it.
  value.setType(9);
  EXPECT_TRUE(table.blobs().blobRead(0, value));
  EXPECT_EQ(value.type(), BLOB_TEXT);
  EXPECT_EQ(value.value.size(), 0);
}

// A length of 0 and a null pointer both give offset 0 and create no file. Deleting or measuring at
// 32, where a store's first block would lie, then fails quietly with 0.
TEST_F(BlobValues, AnEmptyValueMakesNoStore) {
  openWith(1);
  EXPECT_EQ(table.blobs().blobNew(BLOB_TEXT, "x", 0), 0);
  EXPECT_EQ(table.blobs().blobNew(BLOB_TEXT, nullptr, 3), 0);
  EXPECT_FALSE(exists("t.ED"));
  EXPECT_FALSE(table.blobs().blobDelete(32));
  EXPECT_EQ(table.blobs().blobSize(32), 0);
}

TEST_F(BlobValues, ValuesKeepTheirKindAndBytes) {
  openWith(1);
  // The zero byte in the middle shows that the given length counts, not a terminator.
  const char image[] = {'B', 'M', 0, 1, 2};
  int32_t at = table.blobs().blobNew(BLOB_IMAGE, image, 5);
  ASSERT_GE(at, 32);
  EXPECT_EQ(table.blobs().blobSize(at), 5);
  cBlobData value;
  ASSERT_TRUE(table.blobs().blobRead(at, value));
  EXPECT_EQ(value.type(), BLOB_IMAGE);
  ASSERT_EQ(value.value.size(), 5);
  EXPECT_EQ(0, std::memcmp(value.value.dataptr(), image, 5));
  // One NUL follows the value and is not counted in its size of 5.
  EXPECT_EQ(value.value.dataptr()[5], 0);
  ASSERT_TRUE(table.blobs().blobDelete(at));
  EXPECT_EQ(table.blobs().blobSize(at), 0);
  // Reading a deleted block succeeds and gives an empty value; it is not reported as an error.
  EXPECT_TRUE(table.blobs().blobRead(at, value));
  EXPECT_EQ(value.value.size(), 0);
}

// Another user's write holds the store alone for a moment (a block store
// is written without sharing): a record that names a new value waits for
// it to flush the store first, and is written.
TEST_F(BlobValues, ARecordNamingANewValueWaitsForAnotherUsersMomentOnTheStore) {
  openWith(1);
  cRecord r(recordSize);
  ASSERT_TRUE(table.records().recRead(r, 0));
  // The block is made before the fork, because the holder would otherwise keep this call out of
  // the store as well.
  int32_t fresh = table.blobs().blobNew(BLOB_TEXT, "memo", 4);
  ASSERT_NE(fresh, 0);
  std::memcpy(r + 17, &fresh, 4);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  std::string store = path("t.ED");
  pid_t holder = fork();
  if (holder == 0) {
    HFILE held = qoOpenFileNoShare(store.c_str());
    char opened = held ? 1 : 0;
    // The byte is sent once the store is held, so the parent starts its update during the 300 ms
    // that follow. It also tells whether the opening worked.
    if (write(ready[1], &opened, 1) != 1) _exit(1);
    usleep(300 * 1000);
    if (held) qoCloseFile(held);
    // _exit skips the exit handlers and buffered output that the child inherited from the test
    // process.
    _exit(0);
  }
  char opened = 0;
  ASSERT_EQ(read(ready[0], &opened, 1), 1);
  close(ready[0]);
  close(ready[1]);
  ASSERT_EQ(opened, 1);
  EXPECT_EQ(table.records().recUpdate(r, 0, nullptr), 1) << message();
  waitpid(holder, nullptr, 0);
  EXPECT_EQ(memoOffset(0), fresh);
  EXPECT_EQ(memo(0), "memo");
}

// The replaced texts "first" and "third" are the dead blocks: 5 bytes and an 8-byte block header
// each, 26 bytes to win back. The table is closed before compaction, which is refused while anyone
// has it open.
TEST_F(BlobValues, CompactionKeepsOnlyLiveValuesAndRepointsRecords) {
  openWith(3);
  setMemo(0, "first");
  setMemo(1, "second value");
  setMemo(0, "first, changed");
  setMemo(2, "third");
  setMemo(2, "third, changed");
  size_t grown = bytes("t.ED").size();
  table.close();
  ASSERT_TRUE(cTableName(tablePath().c_str()).optimizeBlob()) << message();
  EXPECT_LT(bytes("t.ED").size(), grown);
  ASSERT_TRUE(table.open(tablePath().c_str()));
  EXPECT_EQ(memo(0), "first, changed");
  EXPECT_EQ(memo(1), "second value");
  EXPECT_EQ(memo(2), "third, changed");
  EXPECT_EQ(files(), (std::vector<std::string>{"t.ED", "t.yb"}));
}

// The test's own open table plays the other user. The refusal must leave the store byte for byte
// as it was.
TEST_F(BlobValues, CompactionIsRefusedWhileAnotherUserIsIn) {
  openWith(2);
  setMemo(0, "a");
  setMemo(0, "b");
  std::vector<unsigned char> store = bytes("t.ED");
  std::vector<unsigned char> records = bytes("t.yb");
  EXPECT_FALSE(cTableName(tablePath().c_str()).optimizeBlob());
  EXPECT_EQ(head(), "다른 사용자가 함께 사용하고 있습니다.");
  EXPECT_EQ(bytes("t.ED"), store);
  table.close();
  // The snapshot was taken with the table open. After closing, byte 16 must be zero, and byte 30
  // of the 512 bytes before dataStart may hold anything; the rest must match.
  records[16] = 0;
  std::vector<unsigned char> now = bytes("t.yb");
  now[static_cast<size_t>(dataStart) - 512 + 30] = records[static_cast<size_t>(dataStart) - 512 + 30];
  EXPECT_EQ(now, records);
}

// With no field that could point into it, the store is removed rather than rewritten. A second
// run, with no store there, succeeds too.
TEST_F(BlobValues, CompactionWithoutTextOrImageFieldsDeletesTheStore) {
  cFldList list;
  addField(list, "N", TYPE_INT);
  makeTableOf(list);
  writeBytes("t.ED", {});
  ASSERT_TRUE(cTableName(tablePath().c_str()).optimizeBlob()) << message();
  EXPECT_FALSE(exists("t.ED"));
  EXPECT_TRUE(cTableName(tablePath().c_str()).optimizeBlob());
}

TEST_F(BlobValues, CopyingFromAnotherTableTakesTheValuesAlong) {
  openWith(2);
  setMemo(0, "zero");
  setMemo(1, "one");
  table.close();
  std::filesystem::copy_file(path("t.yb"), path("u.yb"));
  // The store moves away with the copy, so t.yb has offsets but no store of its own until values
  // are copied in.
  std::filesystem::rename(path("t.ED"), path("u.ED"));
  ASSERT_TRUE(table.open(tablePath().c_str()));
  std::vector<unsigned char> before = bytes("t.yb");
  // A first field above the last changes nothing.
  EXPECT_TRUE(table.blobs().blobCopyFromFile(path("u.yb").c_str(), 0, 2, 1));
  EXPECT_EQ(bytes("t.yb"), before);
  // The copy starts at record 1: its value is brought over, while record 0 keeps the offset it
  // had.
  EXPECT_TRUE(table.blobs().blobCopyFromFile(path("u.yb").c_str(), 1, 0, 2));
  EXPECT_EQ(memo(1), "one");
  EXPECT_EQ(memoOffset(0), i32(before, static_cast<size_t>(dataStart) + 17));
}

// The path differs from the table's name in case, yet must be taken as the same table. Both
// records end up naming new blocks with the same text.
TEST_F(BlobValues, CopyingFromItsOwnStoreCopiesTheBlocksWithinIt) {
  openWith(2);
  setMemo(0, "zero");
  setMemo(1, "one");
  int32_t zero = memoOffset(0), one = memoOffset(1);
  EXPECT_TRUE(table.blobs().blobCopyFromFile(path("T.YB").c_str(), 0, 0, 2)) << message();
  EXPECT_NE(memoOffset(0), zero);
  EXPECT_NE(memoOffset(1), one);
  EXPECT_EQ(memo(0), "zero");
  EXPECT_EQ(memo(1), "one");
}

}  // namespace
