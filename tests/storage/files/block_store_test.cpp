/*
 * Runs the block store against real files, checking both what the calls return and the bytes they
 * leave in s.ED. Blocks are appended behind a 32-byte header and never change place; deleting one
 * marks its kind and adds to a total in the header. Named items go through a directory, itself a
 * block, which the header points to. Most tests close the store before looking at its bytes, then
 * find the directory through the header word at byte 12. Further tests cover conversion of version
 * 100 stores, damaged numbers, and the waiting between writers and readers.
 */
#include "storage/files/block_store.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/data_block.h"
#include "core/files.h"
#include "platform/testkit/child_process.h"
#include "platform/testkit/manual_clock.h"
#include "storage/dictionary/dictionary_kinds.h"
#include "tests/storage/kill_points.h"
#include "tests/storage/temp_folder.h"

namespace {

using storage_test::TempFolder;

class BlockStore : public TempFolder {
 protected:
  // The defaults open for writing and create a missing store. A null handle means failure, with
  // the reason in message().
  HFILE open(bool write = true, bool create = true) { return BdOpen(path("s.ED").c_str(), write, create); }
  std::vector<unsigned char> store() const { return bytes("s.ED"); }
};

TEST_F(BlockStore, NewStoreIsTheHeaderAlone) {
  HFILE f = open();
  ASSERT_TRUE(f);
  BdClose(f);
  std::vector<unsigned char> b = store();
  ASSERT_EQ(b.size(), 32u);
  // The 23 bytes not listed are zero, among them the directory offset at 12 and the deleted total
  // at 16.
  const unsigned char expected[32] = {'B', 'D', 101, 0, 32, 0, 0, 0, 32};
  EXPECT_EQ(0, std::memcmp(b.data(), expected, 32));
}

// The returned offset is that of the block's header, not its data. Ten bytes of data take 18 in
// the file, so the end moves from 32 to 50, while the reported size stays 10.
TEST_F(BlockStore, AppendedBlockGrowsTheFileByLengthPlusEight) {
  HFILE f = open();
  EXPECT_EQ(BdNewData(f, 33, "0123456789", 10), 32);
  EXPECT_EQ(BdGetDataSize(f, 32), 10);
  uint16_t kind = 0;
  char data[10];
  EXPECT_TRUE(BdGetData(f, 32, &kind, data));
  EXPECT_EQ(kind, 33);
  EXPECT_EQ(std::string(data, 10), "0123456789");
  BdClose(f);
  std::vector<unsigned char> b = store();
  ASSERT_EQ(b.size(), 50u);
  EXPECT_EQ(i32(b, 4), 50);
  const unsigned char block[] = {'B', 'L', 33, 0, 10, 0, 0, 0, '0', '1'};
  EXPECT_EQ(0, std::memcmp(b.data() + 32, block, sizeof block));
}

// Offsets below 32 fall in the store's header. Asking for the size gives 0, while reading the data
// fails with a message.
TEST_F(BlockStore, SizeOfOffsetsBelowTheFirstBlockIsZero) {
  HFILE f = open();
  BdNewData(f, 2, "abc", 3);
  EXPECT_EQ(BdGetDataSize(f, 0), 0);
  EXPECT_EQ(BdGetDataSize(f, 16), 0);
  EXPECT_FALSE(BdGetData(f, 16, nullptr, nullptr));
  EXPECT_EQ(message(), "Block 위치가 틀립니다.");
  BdClose(f);
}

// Kind 1, at byte 2 of the block, marks it deleted, and the total at byte 16 grows by 10 + 8. The
// second deletion is refused, so the total stays at 18 and is not counted twice.
TEST_F(BlockStore, DeletingCountsLengthPlusEightOnceOnly) {
  HFILE f = open();
  int32_t at = BdNewData(f, 2, "0123456789", 10);
  EXPECT_TRUE(BdDeleteData(f, at));
  EXPECT_EQ(BdGetDataSize(f, at), 0);
  EXPECT_FALSE(BdGetData(f, at, nullptr, nullptr));
  EXPECT_EQ(message(), "삭제된 자료입니다.");
  EXPECT_FALSE(BdDeleteData(f, at));
  BdClose(f);
  std::vector<unsigned char> b = store();
  EXPECT_EQ(i32(b, 16), 18);
  EXPECT_EQ(u16(b, 34), 1);
}

TEST_F(BlockStore, BadLengthsAreRefused) {
  HFILE f = open();
  EXPECT_EQ(BdNewData(f, 2, "x", 0), 0);
  EXPECT_EQ(message(), "자료의 길이가 0입니다.\n하던 일 : BdNewData");
  EXPECT_EQ(BdNewData(f, 2, nullptr, 4), 0);
  EXPECT_EQ(message(), "Null pointer error\n하던 일 : BdNewData");
  EXPECT_EQ(BdnNewData(f, "n", 1, "x", -1), 0);
  EXPECT_EQ(message(), "No data in BdnNewData().");
  BdClose(f);
  // None of the refused calls, the named one included, wrote a block or a directory.
  EXPECT_EQ(store().size(), 32u);
}

TEST_F(BlockStore, ReadDataAppendsOneNul) {
  HFILE f = open();
  int32_t at = BdnNewData(f, "Total", DIC_PROC, "abc", 3);
  ASSERT_GT(at, 0);
  cData data;
  ASSERT_TRUE(BdReadData(f, at, data));
  // The buffer counts the added NUL, so it holds 4 bytes where the stored length is 3.
  EXPECT_EQ(data.size(), 4);
  EXPECT_EQ(std::string(data.dataptr()), "abc");
  int32_t size = 0;
  EXPECT_TRUE(BdnGetDataSize(f, "Total", DIC_PROC, &size));
  EXPECT_EQ(size, 3);
  EXPECT_TRUE(dicIsName(f, "Total", DIC_PROC));
  // A lookup needs the exact case of the name and the same kind.
  EXPECT_FALSE(dicIsName(f, "total", DIC_PROC));
  EXPECT_FALSE(dicIsName(f, "Total", DIC_COND));
  BdClose(f);
}

// The item is written first, 8 + 2 bytes at 32, so the directory starts at 42. Its length is 4
// bytes of count plus 100 entries of 46, which is 4604. The first entry begins at dir + 12:
// offset, kind at + 4, name at + 6.
TEST_F(BlockStore, FirstNamedItemMakesADirectoryWithRoomForOneHundred) {
  HFILE f = open();
  int32_t at = BdnNewData(f, "A", 49, "xy", 2);
  EXPECT_EQ(at, 32);
  BdClose(f);
  std::vector<unsigned char> b = store();
  int32_t dir = i32(b, 12);
  EXPECT_EQ(dir, 42);
  EXPECT_EQ(i32(b, dir + 4), 4604);
  EXPECT_EQ(i32(b, dir + 8), 1);
  EXPECT_EQ(i32(b, dir + 12), 32);
  EXPECT_EQ(u16(b, dir + 16), 49);
  EXPECT_EQ(b[dir + 18], 'A');
  for (size_t i = dir + 19; i < b.size(); ++i) ASSERT_EQ(b[i], 0) << i;
  EXPECT_EQ(b.size(), static_cast<size_t>(dir + 8 + 4604));
}

// A full directory cannot grow where it stands. A new one is written with room for 200 entries, 4
// + 200 * 46 = 9204 bytes, the header is pointed at it, and the old block of 4604 + 8 bytes is
// counted as deleted.
TEST_F(BlockStore, TheHundredAndFirstItemMovesTheDirectory) {
  HFILE f = open();
  for (int i = 0; i < 100; ++i) ASSERT_GT(BdnNewData(f, std::to_string(i).c_str(), 1, "v", 1), 0);
  BdClose(f);
  int32_t oldDir = i32(store(), 12);
  f = open();
  ASSERT_GT(BdnNewData(f, "100", 1, "v", 1), 0);
  int32_t offset = 0;
  void* directory = BdReadDirectory(f, nullptr);
  EXPECT_TRUE(dicGetOffset(directory, "0", 1, &offset));
  EXPECT_TRUE(dicGetOffset(directory, "100", 1, &offset));
  // The directory comes back as a buffer that the caller frees.
  qo_free(directory);
  BdClose(f);
  std::vector<unsigned char> b = store();
  int32_t newDir = i32(b, 12);
  EXPECT_NE(newDir, oldDir);
  EXPECT_EQ(u16(b, oldDir + 2), 1);
  EXPECT_EQ(i32(b, newDir + 4), 9204);
  EXPECT_EQ(i32(b, newDir + 8), 101);
  EXPECT_EQ(i32(b, 16), 4604 + 8);
}

// Removing the last entry sets the header's directory offset to 0. The next named item then makes
// a directory of the usual first size again.
TEST_F(BlockStore, RemovingTheOnlyItemDropsTheDirectory) {
  HFILE f = open();
  int32_t at = BdnNewData(f, "A", 1, "v", 1);
  EXPECT_TRUE(BdnDeleteData(f, "A", 1));
  EXPECT_EQ(BdGetDataSize(f, at), 0);
  EXPECT_TRUE(BdnDeleteData(f, "A", 1));  // nothing there: done all the same
  BdClose(f);
  EXPECT_EQ(i32(store(), 12), 0);
  f = open();
  ASSERT_GT(BdnNewData(f, "B", 1, "w", 1), 0);
  BdClose(f);
  std::vector<unsigned char> b = store();
  int32_t dir = i32(b, 12);
  EXPECT_EQ(i32(b, dir + 4), 4604);
  EXPECT_EQ(i32(b, dir + 8), 1);
}

// Entries stay packed in their order: B moves into slot 0 and C into slot 1. Slot 2, at 2 * 46 =
// 92 behind the first entry, must be zeros and not a second copy of C.
TEST_F(BlockStore, RemovingAnEntryMovesLaterOnesUpAndZerosTheFreedSlot) {
  HFILE f = open();
  BdnNewData(f, "A", 1, "a", 1);
  BdnNewData(f, "B", 1, "b", 1);
  BdnNewData(f, "C", 1, "c", 1);
  EXPECT_TRUE(BdnDeleteData(f, "A", 1));
  BdClose(f);
  std::vector<unsigned char> b = store();
  int32_t dir = i32(b, 12);
  EXPECT_EQ(i32(b, dir + 8), 2);
  EXPECT_EQ(b[dir + 12 + 6], 'B');
  EXPECT_EQ(b[dir + 12 + 46 + 6], 'C');
  for (int i = 0; i < 46; ++i) ASSERT_EQ(b[dir + 12 + 92 + i], 0);
}

TEST_F(BlockStore, ANameLongerThanAnEntryHoldsIsStoredCut) {
  HFILE f = open();
  std::string name(45, 'n');
  int32_t offset = BdnNewData(f, name.c_str(), 1, "v", 1);
  EXPECT_GT(offset, 0);
  // The lookup compares the full name given, without cutting it, so an item stored under a cut
  // name is found by its first 39 bytes.
  EXPECT_FALSE(dicIsName(f, name.c_str(), 1));
  EXPECT_TRUE(dicIsName(f, name.substr(0, 39).c_str(), 1));
  BdClose(f);
  std::vector<unsigned char> b = store();
  int32_t dir = i32(b, 12);
  EXPECT_EQ(i32(b, dir + 12), offset);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[dir + 12 + 6])), name.substr(0, 39));
}

TEST_F(BlockStore, LookupMessages) {
  HFILE f = open();
  BdnNewData(f, "A", 1, "v", 1);
  void* directory = BdReadDirectory(f, nullptr);
  EXPECT_FALSE(dicGetOffset(directory, "B", 1, nullptr));
  EXPECT_EQ(message(), "Can not find name : B");
  EXPECT_EQ(errNo(), -1);
  // A null name and a null directory each have a message of their own, distinct from that of a
  // name not found.
  EXPECT_FALSE(dicGetOffset(directory, nullptr, 1, nullptr));
  EXPECT_EQ(message(), "No name in dicGetOffset().");
  EXPECT_FALSE(dicGetOffset(nullptr, "A", 1, nullptr));
  EXPECT_EQ(message(), "No info data in dicGetOffset().");
  qo_free(directory);
  EXPECT_FALSE(BdnGetDataSize(f, nullptr, 1, nullptr));
  EXPECT_EQ(message(), "No name in BdnGetDataSize().");
  BdClose(f);
}

TEST_F(BlockStore, WithoutDirectoryNothingIsRead) {
  HFILE f = open();
  // A value other than 0 shows that the size is set even when there is no directory.
  int32_t size = 7;
  EXPECT_EQ(BdReadDirectory(f, &size), nullptr);
  EXPECT_EQ(size, 0);
  BdClose(f);
}

// A store as an older program wrote it: version 100, the directory without
// its count.
std::vector<unsigned char> oldStore(bool withDirectory) {
  std::vector<unsigned char> b(32, 0);
  b[0] = 'B';
  b[1] = 'D';
  b[2] = 100;
  auto put32 = [&b](size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
  };
  // One block of 8 + 3 bytes at 32, so whatever follows it starts at 43.
  const unsigned char item[] = {'B', 'L', 0, 0, 3, 0, 0, 0, 'a', 'b', 'c'};
  b.insert(b.end(), item, item + sizeof item);
  if (withDirectory) {
    // Two entries and no count make 92 bytes; in this format the number of entries follows from
    // the block's length.
    const unsigned char head[] = {'B', 'L', 0, 0, 92, 0, 0, 0};
    b.insert(b.end(), head, head + 8);
    for (int e = 0; e < 2; ++e) {
      unsigned char entry[46] = {};
      // Both entries, P of kind 1 and Q of kind 2, name the same block at 32.
      entry[0] = 32;
      entry[4] = static_cast<unsigned char>(1 + e);
      entry[6] = static_cast<unsigned char>('P' + e);
      b.insert(b.end(), entry, entry + 46);
    }
    put32(12, 43);
  }
  // The end is filled in last, when the size is known: 43 without the directory, 143 with it.
  put32(4, static_cast<int32_t>(b.size()));
  put32(8, 32);
  return b;
}

// Opening for reading still writes here: a version 100 store with a directory is brought to 101.
// The new directory is another block, and the old one's 92 + 8 bytes go into the deleted total.
TEST_F(BlockStore, OldStoreOpenedForReadingIsConvertedOnce) {
  writeBytes("s.ED", oldStore(true));
  HFILE f = open(false, false);
  ASSERT_TRUE(f);
  int32_t size = 0;
  EXPECT_TRUE(BdnGetDataSize(f, "Q", 2, &size));
  EXPECT_EQ(size, 3);
  BdClose(f);
  std::vector<unsigned char> b = store();
  EXPECT_EQ(u16(b, 2), 101);
  int32_t dir = i32(b, 12);
  EXPECT_NE(dir, 43);
  EXPECT_EQ(u16(b, 43 + 2), 1);  // the old directory block is deleted
  EXPECT_EQ(i32(b, dir + 8), 2);
  EXPECT_EQ(i32(b, 16), 92 + 8);
}

// The conversion writes the new directory, then the header naming it, then
// marks the old one deleted: a kill anywhere leaves both items readable.
TEST_F(BlockStore, OldStoreConversionKilledAtEachWriteKeepsItsItems) {
  std::vector<unsigned char> old = oldStore(true);
  int points = storage_test::sweepKillPoints(
      [&] { writeBytes("s.ED", old); },
      [&](int n) {
        storage_test::armKillAt(n);
        HFILE f = open(true, false);
        BdClose(f);
        // True reports that the opening went through to its end, as opposed to being stopped at
        // write n.
        return f != nullptr;
      },
      [&](int n) {
        // This opening has to finish whatever the killed one left undone, which is why version 101
        // is expected after each kill point.
        HFILE f = open(false, false);
        ASSERT_TRUE(f) << n << " " << message();
        for (const char* name : {"P", "Q"}) {
          int32_t size = 0;
          EXPECT_TRUE(BdnGetDataSize(f, name, name[0] == 'P' ? 1 : 2, &size)) << n << " " << name << " " << message();
          EXPECT_EQ(size, 3) << n;
        }
        BdClose(f);
        std::vector<unsigned char> b = store();
        EXPECT_EQ(u16(b, 2), 101) << n;
        EXPECT_EQ(u16(b, i32(b, 12) + 2), 0) << n;  // the directory named is live
      });
  // The new directory block (its header and data in one write), the
  // store's end, the header naming it, the old one marked deleted, and the
  // deleted count.
  EXPECT_EQ(points, 5);
}

// The new block goes to the end of the file and B's entry is pointed at it where it stands, so the
// directory neither moves nor changes its order. The kind passed is kept in the entry alone; the
// block itself carries 0.
TEST_F(BlockStore, ReplacingRewritesTheEntrysOffsetInItsPlace) {
  HFILE f = open();
  BdnNewData(f, "A", 1, "a", 1);
  int32_t oldB = BdnNewData(f, "B", 1, "b", 1);
  BdnNewData(f, "C", 1, "c", 1);
  BdClose(f);
  std::vector<unsigned char> before = store();
  int32_t dir = i32(before, 12);
  f = open();
  int32_t newB = BdnReplaceData(f, "B", 1, "bbbb", 4);
  BdClose(f);
  EXPECT_EQ(newB, static_cast<int32_t>(before.size()));
  std::vector<unsigned char> b = store();
  ASSERT_EQ(b.size(), before.size() + 8 + 4);
  const unsigned char block[] = {'B', 'L', 0, 0, 4, 0, 0, 0, 'b', 'b', 'b', 'b'};
  EXPECT_EQ(0, std::memcmp(b.data() + newB, block, sizeof block));
  // Besides the new block, only the header's end and deleted bytes, the
  // entry's offset and the old block's kind changed.
  EXPECT_EQ(i32(b, 4), newB + 12);
  // The old block held a single byte behind its 8-byte header.
  EXPECT_EQ(i32(b, 16), 8 + 1);
  // Skips the directory's block header, its count and the entry of A.
  int32_t entryB = dir + 8 + 4 + 46;
  EXPECT_EQ(i32(b, entryB), newB);
  EXPECT_EQ(u16(b, oldB + 2), 1);
  std::vector<size_t> changed;
  // Compares the part that existed before, byte by byte. Bytes 12 to 15 of the header are not
  // among those allowed to change, so a moved directory would fail here.
  for (size_t i = 0; i < before.size(); ++i)
    if (b[i] != before[i]) changed.push_back(i);
  for (size_t i : changed)
    EXPECT_TRUE((i >= 4 && i < 8) || (i >= 16 && i < 20) || (i >= static_cast<size_t>(entryB) && i < entryB + 4u) ||
                i == static_cast<size_t>(oldB + 2))
        << i;
  EXPECT_EQ(i32(b, dir + 8), 3);
  EXPECT_EQ(b[dir + 12 + 6], 'A');
  EXPECT_EQ(b[dir + 12 + 46 + 6], 'B');
  EXPECT_EQ(b[dir + 12 + 92 + 6], 'C');
  // A name the directory lacks is added after the others.
  f = open();
  EXPECT_GT(BdnReplaceData(f, "D", 1, "d", 1), 0);
  BdClose(f);
  b = store();
  EXPECT_EQ(i32(b, dir + 8), 4);
  // The fourth entry starts 3 * 46 = 138 bytes behind the first.
  EXPECT_EQ(b[dir + 12 + 138 + 6], 'D');
}

// A kill between making a store and writing its header leaves an empty
// file, which the next writer makes into a store again.
TEST_F(BlockStore, AnEmptyFileIsMadeANewStoreByAWriterThatMayCreate) {
  writeBytes("s.ED", {});
  // A reader may not create, so to it the empty file is merely no store, and the file is left as
  // it is.
  EXPECT_FALSE(open(false, false));
  EXPECT_EQ(message(), "서류 형식이 이상합니다.\n서류명 : " + path("s.ED"));
  HFILE f = open();
  ASSERT_TRUE(f);
  EXPECT_GT(BdnNewData(f, "A", 1, "a", 1), 0);
  BdClose(f);
  EXPECT_EQ(i32(store(), 4), static_cast<int32_t>(store().size()));
}

// Without a directory there is nothing to convert, so a reader leaves version 100 alone. The first
// opening for writing raises it to 101.
TEST_F(BlockStore, OldStoreWithoutDirectoryKeepsItsVersionWhenRead) {
  writeBytes("s.ED", oldStore(false));
  HFILE f = open(false, false);
  ASSERT_TRUE(f);
  BdClose(f);
  EXPECT_EQ(u16(store(), 2), 100);
  f = open(true, false);
  ASSERT_TRUE(f);
  BdClose(f);
  EXPECT_EQ(u16(store(), 2), 101);
}

TEST_F(BlockStore, NotAStore) {
  // Forty bytes are more than a header needs, so it is the content that is refused and not the
  // length.
  writeBytes("s.ED", std::vector<unsigned char>(40, 'x'));
  EXPECT_FALSE(open(false, false));
  EXPECT_EQ(message(), "서류 형식이 이상합니다.\n서류명 : " + path("s.ED"));
}

TEST_F(BlockStore, DamagedDirectoryCountIsRefusedNotFollowed) {
  HFILE f = open();
  BdnNewData(f, "A", 1, "v", 1);
  BdClose(f);
  int32_t dir = i32(store(), 12);
  // The count becomes 0x0FFFFFFF where there is room for 100 entries; multiplied by 46 it would
  // not even fit in 32 bits. Reading the directory fails, and adding an item is refused as well.
  patch("s.ED", dir + 8, {0xFF, 0xFF, 0xFF, 0x0F});
  f = open();
  EXPECT_EQ(BdReadDirectory(f, nullptr), nullptr);
  EXPECT_EQ(message(), "Block 정보를 읽을 수 없습니다.");
  EXPECT_EQ(BdnNewData(f, "B", 1, "w", 1), 0);
  BdClose(f);
}

TEST_F(BlockStore, BlockLongerThanTheFileIsDamage) {
  HFILE f = open();
  int32_t at = BdNewData(f, 2, "abcd", 4);
  BdClose(f);
  // The length becomes 0x70000000 in a file of 44 bytes. The size is then given as 0, and reading
  // fails before any such amount is taken from the file.
  patch("s.ED", at + 4, {0x00, 0x00, 0x00, 0x70});
  f = open(false, false);
  EXPECT_EQ(BdGetDataSize(f, at), 0);
  cData data;
  EXPECT_FALSE(BdReadData(f, at, data));
  EXPECT_EQ(message(), "정상적인 Block이 아닙니다.");
  BdClose(f);
}

TEST_F(BlockStore, EndBeyondTheFileIsDamage) {
  HFILE f = open();
  BdClose(f);
  // The end now says 4096 while the file has 32 bytes, which already fails the opening.
  patch("s.ED", 4, {0x00, 0x10, 0x00, 0x00});
  EXPECT_FALSE(open());
  EXPECT_EQ(message(), "서류 형식이 이상합니다.\n서류명 : " + path("s.ED"));
}

// The deleted-byte total counts blocks before the end: more than that, or
// less than nothing, is damage, found before a deletion adds to it.
TEST_F(BlockStore, DeletedTotalBeyondTheBlocksIsDamage) {
  // The one block takes 18 bytes, so 19 is the smallest total that is too large. Adding a further
  // 18 to 0x7FFFFFFE would overflow.
  for (int32_t total : {0x7FFFFFFE, 19, -1}) {
    HFILE f = open();
    BdNewData(f, 2, "0123456789", 10);
    BdClose(f);
    std::vector<unsigned char> word(4);
    std::memcpy(word.data(), &total, 4);
    patch("s.ED", 16, word);
    // Clears the message of the round before, which has the same text and could otherwise pass for
    // this one's.
    qoErrorClear();
    EXPECT_FALSE(open()) << total;
    EXPECT_EQ(message(), "서류 형식이 이상합니다.\n서류명 : " + path("s.ED")) << total;
    // The next round needs a fresh store, as the damaged one can no longer be opened.
    std::remove(path("s.ED").c_str());
  }
}

TEST_F(BlockStore, WaitsTwoSecondsForAHolderThenGivesUp) {
  qoplat::testkit::ManualClock clock;
  HFILE holder = open();
  ASSERT_TRUE(holder);
  // The holder is in this same process, so a writer keeps out a second handle as well as other
  // processes.
  HFILE second = open();
  EXPECT_FALSE(second);
  EXPECT_EQ(message(), "대기시간을 초과하였습니다.\n서류명 : " + path("s.ED"));
  BdClose(holder);
  second = open(false, false);
  EXPECT_TRUE(second);
  HFILE reader = open(false, false);  // readers share
  EXPECT_TRUE(reader);
  BdClose(reader);
  BdClose(second);
}

TEST_F(BlockStore, AWriterInAnotherProcessKeepsOthersOut) {
  // The store is made beforehand because the child opens it without leave to create.
  BdClose(open());
  std::string store = path("s.ED");
  qoplat::testkit::ChildProcess child([&store](qoplat::testkit::ChildProcess& self) {
    HFILE held = BdOpen(store.c_str(), 1, 0);
    // The signal comes after the opening, and the child then keeps the store until told to go, so
    // the parent's attempt is sure to meet a held store.
    self.signalParent();
    self.waitForParent();
    BdClose(held);
    return held ? 0 : 1;
  });
  ASSERT_TRUE(child.waitForChild());
  {
    qoplat::testkit::ManualClock clock;
    EXPECT_FALSE(open(false, false));
    EXPECT_EQ(message(), "대기시간을 초과하였습니다.\n서류명 : " + store);
  }
  child.letChildGo();
  EXPECT_EQ(child.finish(), 0);
  HFILE f = open();
  EXPECT_TRUE(f);
  BdClose(f);
}

// An opening for writing without leave to create must not leave an empty file behind.
TEST_F(BlockStore, MissingStoreWithoutCreateFailsAtOnce) {
  qoplat::testkit::ManualClock clock;
  EXPECT_FALSE(open(true, false));
  EXPECT_FALSE(exists("s.ED"));
}

}  // namespace
