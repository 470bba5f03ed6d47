/*
 * Tests the opening of a table file and what depends on it: header checks, the project stamp,
 * conversion of version-300 files, backup, the stored words and the closing. A test builds a file
 * through the fixture or byte by byte, patches header words at fixed offsets, opens it with a
 * cTable and reads the bytes back, so that object and disk are both checked. Failures come from
 * write faults, which stay armed until they are armed again with 0.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "platform/files/write_faults.h"
#include "services/app_info.h"
#include "storage/records/record.h"
#include "storage/tables/table_header_words.h"
#include "tests/storage/kill_points.h"
#include "tests/storage/open_table_fixture.h"

namespace {

using storage_test::OpenTable;

// The shared table object outlives TearDown, because gtest destroys the fixture after it; a test
// that leaves the table open still holds the file then.
class TableOpen : public OpenTable {
 protected:
  // A version-300 file of 3 records of size 10: flag byte, then N (int) at
  // 1 and a 5-byte text at 5; the second record is marked deleted.
  void writeVersion300Table() {
    std::vector<unsigned char> f(1024 + 30, 0);
    std::memcpy(f.data(), "YB", 2);
    f[2] = 0x2C, f[3] = 0x01;  // 300
    f[4] = 3;
    f[8] = 2;
    f[10] = 10;
    f[13] = 0x04;  // data start 1024
    f[22] = 1;
    const char* names[] = {"N", "T"};
    // The words go to byte 32 of a 64-byte descriptor. The third is the field's offset in the
    // record, 1 and 5 here, which the conversion has to move. All values are below 256, so storing
    // the low byte is enough.
    const uint16_t words[2][8] = {{2, 4, 1, 10, 0, 0, 0, 0}, {16, 5, 5, 5, 0, 0, 0, 0}};
    for (int i = 0; i < 2; ++i) {
      unsigned char* d = f.data() + 64 + 64 * i;
      std::memcpy(d, names[i], 1);
      for (int w = 0; w < 8; ++w) d[32 + 2 * w] = static_cast<unsigned char>(words[i][w]);
    }
    for (int r = 0; r < 3; ++r) {
      unsigned char* rec = f.data() + 1024 + 10 * r;
      rec[0] = r == 1 ? RECFLAG_DELETED : 0;
      rec[1] = static_cast<unsigned char>(10 + r);
      std::memcpy(rec + 5, "abcde", 5);
    }
    writeBytes("t.yb", f);
  }

  // A table of two records with the blob store "old", open and backed up.
  void backUpOnce() {
    makeTable();
    appendRecords(2);
    writeBytes("t.ED", {'o', 'l', 'd'});
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_TRUE(table.open(tablePath().c_str()));
    ASSERT_TRUE(table.backup(1)) << message();
  }

  cTable table;
};

// One damaged header: bytes overwrite the file from offset on, and message is the start of the
// text the open must report.
struct HeaderCase {
  const char* what;
  size_t offset;
  std::vector<unsigned char> bytes;
  const char* message;
};

void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.what; }

class BadHeader : public OpenTable, public testing::WithParamInterface<HeaderCase> {};

// A header that fails its check fails the open before anything is written:
// not even the stale counters of the file are touched.
TEST_P(BadHeader, FailsWithItsMessageAndWritesNothing) {
  makeTable();
  // An open that gets through clears this lock count of 2, so unchanged bytes prove that the check
  // came first.
  patch("t.yb", 16, {2});
  const HeaderCase& c = GetParam();
  patch("t.yb", c.offset, c.bytes);
  std::vector<unsigned char> before = bytes("t.yb");
  cTable t;
  EXPECT_FALSE(t.open(tablePath().c_str(), 0));
  // rfind() with position 0 asks whether the message starts with this text; what follows it is not
  // compared.
  EXPECT_EQ(message().rfind(c.message, 0), 0u) << message();
  EXPECT_EQ(bytes("t.yb"), before);
}

// Numbers are stored low byte first: 0x2F 0x01 is 303. The longest case fills bytes 12 to 31: data
// start INT32_MIN, the lock count still 2, and zero for both positions at 24 and 28. Those are
// then derived from the data start, and INT32_MIN - 512 does not fit in 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadHeader,
    testing::Values(HeaderCase{"version 303", 2, {0x2F, 0x01}, "바탕서류가 현재 프로그램보다 상위 버전에서 만들어졌습니다."},
                    HeaderCase{"version 299", 2, {0x2B, 0x01}, "서류의 구조가 잘못 되었습니다."},
                    HeaderCase{"tag", 0, {'Y', 'C'}, "서류의 구조가 잘못 되었습니다."},
                    HeaderCase{"negative count", 4, {0xFF, 0xFF, 0xFF, 0xFF}, "서류의 구조가 잘못 되었습니다."},
                    HeaderCase{"more records than the file holds", 4, {0x01}, "서류의 구조가 잘못 되었습니다."},
                    HeaderCase{"a count that sizes no file", 4, {0x06, 0x00, 0x57, 0x07}, "서류의 구조가 잘못 되었습니다."},
                    HeaderCase{"no fields", 8, {0, 0}, "서류의 구조가 잘못 되었습니다."},
                    HeaderCase{"record size 0", 10, {0, 0}, "서류의 구조가 잘못 되었습니다."},
                    HeaderCase{"other project", 36, {'X', 0}, "다른 Project에 등록된 서류입니다."},
                    HeaderCase{"data start", 12, {0x00, 0x08}, "서류의 구조가 잘못 되었습니다."},
                    HeaderCase{"lowest data start, old positions",
                               12,
                               {0, 0, 0, 0x80, 2, 0, 0, 0, 21, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                               "서류의 구조가 잘못 되었습니다."},
                    HeaderCase{"security area at the highest position", 24, {0xF0, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0},
                               "서류의 구조가 잘못 되었습니다."}));

TEST_F(TableOpen, PositionsAtTheEndsOfTheirRangeFailWithoutTheLayoutCheck) {
  makeTable();
  for (int32_t start : {INT32_MIN, INT32_MIN + 100, INT32_MAX - 10}) {
    patch("t.yb", 12, le32(start));
    patch("t.yb", 24, {0, 0, 0, 0, 0, 0, 0, 0});
    // The rights, read from the security area, find none there.
    EXPECT_FALSE(table.open(tablePath().c_str(), 0x0004)) << start;
    EXPECT_EQ(head(), "서류를 꺼낼 권한이 없습니다.") << start;
  }
}

TEST_F(TableOpen, AMissingFileIsNotFound) {
  EXPECT_FALSE(table.open(path("none.yb").c_str()));
  EXPECT_EQ(message().rfind("서류를 찾을 수 없습니다.", 0), 0u);
}

// The same wrong data start is refused with flags 0 and accepted with 0x0004, so a failed open
// must also leave the object fit for another try.
TEST_F(TableOpen, TheLayoutCheckCanBeSkipped) {
  makeTable();
  patch("t.yb", 12, le32(2048));
  EXPECT_FALSE(table.open(tablePath().c_str(), 0));
  EXPECT_TRUE(table.open(tablePath().c_str(), 0x0004)) << message();
}

TEST_F(TableOpen, TheProjectStampOfTheRunningProgramOpens) {
  makeTable();
  patch("t.yb", 36, {'P', '1', 0});
  qoApp()->setProjectStamp("P1");
  EXPECT_TRUE(table.open(tablePath().c_str()));
  table.close();
  qoApp()->setProjectStamp("P2");
  EXPECT_FALSE(table.open(tablePath().c_str()));
}

// The record count is kept from the open on and read again when asked (the
// append lock and a refresh ask); the other counters are read at every call.
TEST_F(TableOpen, TheRecordCountIsReadAgainWhenAskedTheOtherCountersAtEveryCall) {
  makeTable();
  appendRecords(2);
  ASSERT_TRUE(table.open(tablePath().c_str()));
  EXPECT_EQ(table.entries(), 2);
  appendRecords(3);
  // entriesFile() gives the count this object keeps, rereadEntries() renews it from the file, and
  // entries() stays at the 2 found at the open even after that.
  EXPECT_EQ(table.entriesFile(), 2);
  EXPECT_EQ(table.rereadEntries(), 5);
  EXPECT_EQ(table.entriesFile(), 5);
  EXPECT_EQ(table.entries(), 2);
  EXPECT_EQ(dbxGetEntries(tablePath().c_str()), 5);
  EXPECT_EQ(table.setDeletedCount(4), 4);
  EXPECT_EQ(header32(32), 4);
  EXPECT_EQ(table.deletedCount(), 4);
  EXPECT_EQ(dbxGetEntries(path("none.yb").c_str()), -1);
}

TEST_F(TableOpen, StyleAndBackupWordsGoToTheFile) {
  makeTable();
  ASSERT_TRUE(table.open(tablePath().c_str()));
  EXPECT_EQ(dbGetBackupFlag(&table), 21);
  ASSERT_TRUE(dbSetFileStyleFlag(&table, 0x0009));
  EXPECT_EQ(dbGetFileStyleFlag(&table), 0x0009);
  // The header copy made at the open is not renewed by the setter, so it cannot serve to ask for
  // the current style.
  EXPECT_EQ(table.headerCopy().fileStyle, 0);
  EXPECT_EQ(dbxGetFileStyleFlag(tablePath().c_str()), 0x0009);
  ASSERT_TRUE(dbSetBackupFlag(&table, 0x0002));
  EXPECT_EQ(u16(bytes("t.yb"), 20), 2);
  EXPECT_FALSE(dbGetFileStyleFlag(nullptr));
  EXPECT_EQ(head(), "Table handle이 없습니다.");
}

TEST_F(TableOpen, AVersion300FileGainsRecordNumberSlots) {
  writeVersion300Table();
  ASSERT_TRUE(table.open(tablePath().c_str())) << message();
  std::vector<unsigned char> b = bytes("t.yb");
  EXPECT_EQ(u16(b, 2), 301);
  // Each record gains a 4-byte slot after its flag byte: 10 becomes 14, and the offsets 1 and 5
  // become 5 and 9. The data still starts at 1024, so record 2 lies at 1024 + 14 * 2 = 1052 and
  // its N at 1057.
  EXPECT_EQ(u16(b, 10), 14);
  EXPECT_EQ(table.recSize(), 14);
  for (int r = 0; r < 3; ++r) {
    const unsigned char* rec = b.data() + 1024 + 14 * r;
    EXPECT_EQ(rec[0], r == 1 ? RECFLAG_DELETED : 0);
    EXPECT_EQ(i32(b, 1024 + 14 * r + 1), 0);
    EXPECT_EQ(i32(b, 1024 + 14 * r + 5), 10 + r);
    EXPECT_EQ(0, std::memcmp(rec + 9, "abcde", 5));
  }
  EXPECT_EQ(table.getFld(0)->offset, 5);
  EXPECT_EQ(table.getFld(1)->offset, 9);
  EXPECT_EQ(u16(b, 64 + 32 + 4), 5);
  EXPECT_EQ(b[16], 0);
  EXPECT_EQ(i32(b, 1024 - 482), 1);
}

TEST_F(TableOpen, BackupCopiesTheTableWithoutItsCounters) {
  backUpOnce();
  std::vector<unsigned char> copy = bytes("t.~YB");
  std::vector<unsigned char> now = bytes("t.yb");
  ASSERT_EQ(copy.size(), now.size());
  // The table is open during the backup, so the live file counts one user. The copy must hold 0,
  // or a table restored from it would start with a user who is not there.
  EXPECT_EQ(i32(copy, static_cast<size_t>(dataStart) - 482), 0);
  EXPECT_EQ(i32(now, static_cast<size_t>(dataStart) - 482), 1);
  EXPECT_EQ(bytes("t.~ED"), (std::vector<unsigned char>{'o', 'l', 'd'}));
  // A second backup replaces both copies: they belong to one moment.
  writeBytes("t.ED", {'n', 'e', 'w'});
  appendRecords(1);
  ASSERT_TRUE(table.backup(1));
  EXPECT_EQ(bytes("t.~YB").size(), now.size() + static_cast<size_t>(recordSize));
  EXPECT_EQ(bytes("t.~ED"), (std::vector<unsigned char>{'n', 'e', 'w'}));
  // The conditional form copies only for operations the flags name.
  std::filesystem::remove(path("t.~YB"));
  // The backup word of a new table, 21, covers relation but not sort. The copy was removed first
  // so that its presence shows whether this call wrote one.
  ASSERT_TRUE(table.backup(BACKUP_SORT, 0));
  EXPECT_FALSE(exists("t.~YB"));
  ASSERT_TRUE(table.backup(BACKUP_RELATION, 0));
  EXPECT_TRUE(exists("t.~YB"));
}

TEST_F(TableOpen, AFailedBackupLeavesThePreviousPairWhole) {
  backUpOnce();
  std::vector<unsigned char> tableCopy = bytes("t.~YB");
  writeBytes("t.ED", {'n', 'e', 'w', '!'});
  appendRecords(1);
  // The disk fills once the table's copy is written: the blob store's copy
  // fails, and so does the backup as a whole.
  qoplat::armWriteFault(2, qoplat::WriteFault::DiskFull);
  EXPECT_FALSE(table.backup(1));
  qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
  EXPECT_EQ(message().rfind("디스크 공간이 부족합니다.", 0), 0u);
  EXPECT_EQ(bytes("t.~YB"), tableCopy);
  EXPECT_EQ(bytes("t.~ED"), (std::vector<unsigned char>{'o', 'l', 'd'}));
  // The new copy of the table, already written when the fault struck, must not stay behind under
  // another name.
  EXPECT_EQ(files(), (std::vector<std::string>{"t.ED", "t.yb", "t.~ED", "t.~YB"}));
}

TEST_F(TableOpen, AVersion300ConversionCutShortLeavesTheOldFileWhole) {
  writeVersion300Table();
  std::vector<unsigned char> old = bytes("t.yb");
  // A full disk: the converted file cannot be written.
  qoplat::armWriteFault(1, qoplat::WriteFault::DiskFull);
  EXPECT_FALSE(table.open(tablePath().c_str()));
  qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
  EXPECT_EQ(message().rfind("디스크 공간이 부족합니다.", 0), 0u);
  std::vector<unsigned char> after = bytes("t.yb");
  // Descriptors and records are compared; the 64 header bytes before them are left out.
  EXPECT_EQ(std::vector<unsigned char>(after.begin() + 64, after.end()),
            std::vector<unsigned char>(old.begin() + 64, old.end()));
  EXPECT_EQ(files(), std::vector<std::string>{"t.yb"});
  // A kill at any write: the file is the old one or the whole new one.
  int points = storage_test::sweepKillPoints(
      [&] {
        // Each kill point needs a fresh version-300 file, since the run before may have left a
        // converted one.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directory(folder);
        writeVersion300Table();
      },
      [&](int n) {
        storage_test::armKillAt(n);
        return table.open(tablePath().c_str()) != 0;
      },
      [&](int n) {
        std::vector<unsigned char> b = bytes("t.yb");
        // The version word tells which file survived. A new one must be complete: 1024 + 3 * 14 =
        // 1066 bytes, with N, now at offset 5, still 10, 11 and 12.
        if (u16(b, 2) == 300) {
          EXPECT_EQ(std::vector<unsigned char>(b.begin() + 1024, b.end()),
                    std::vector<unsigned char>(old.begin() + 1024, old.end()))
              << n;
        } else {
          EXPECT_EQ(u16(b, 10), 14) << n;
          ASSERT_EQ(b.size(), 1024u + 3 * 14) << n;
          for (int r = 0; r < 3; ++r) EXPECT_EQ(b[1024 + 14 * r + 5], 10 + r) << n;
        }
        cTable again;
        EXPECT_TRUE(again.open(tablePath().c_str())) << n << " " << message();
      });
  // Without this, a sweep that met no writes would pass with nothing checked.
  EXPECT_GT(points, 3);
}

TEST_F(TableOpen, OldDocumentNameFieldsBecomeFixedText) {
  makeTable();
  // Field NAME (descriptor 1) stored with the old type 17.
  patch("t.yb", 64 + 96 + 64, {17, 0});
  // Descriptors here take 96 bytes each from byte 64 on, with the type word 64 bytes in, so the
  // type of field 1 was patched at 64 + 96 + 64 = 224.
  ASSERT_TRUE(table.open(tablePath().c_str())) << message();
  EXPECT_EQ(table.fldType(1), TYPE_STR);
  EXPECT_EQ(table.fldFormat(1), 1);
}

TEST_F(TableOpen, DeletingAnOpenTableGivesItsUserBack) {
  makeTable();
  cTable* t = new_cTable();
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(t->open(tablePath().c_str()));
  EXPECT_EQ(userCounter(), 1);
  // Deleting must do the work of close(), or the file would go on counting this user. A null
  // pointer is accepted too.
  delete_cTable(t);
  EXPECT_EQ(userCounter(), 0);
  delete_cTable(nullptr);
}

TEST_F(TableOpen, CloseClearsEverything) {
  makeTable();
  appendRecords(2);
  ASSERT_TRUE(table.open(tablePath().c_str()));
  table.setCurRno(1);
  // This state is never given back with workFree(), so the table is idle below only if close()
  // ends it.
  int previous = table.workSet(3);
  (void)previous;
  table.close();
  EXPECT_FALSE(table.isOpen());
  EXPECT_EQ(table.curRno(), 0);
  EXPECT_TRUE(table.isIdle());
  EXPECT_EQ(table.userRight(), 0);
  EXPECT_EQ(table.order().logicalIndex(), nullptr);
  EXPECT_EQ(table.entries(), 0);
}

}  // namespace
