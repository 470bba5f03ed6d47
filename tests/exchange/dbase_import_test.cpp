// dBASE files made by Python's dbf writer and by hand imported: field
// types by letter and length, every value equal to the source's, deleted
// records kept, and damaged headers refused with nothing left behind.
#include <gtest/gtest.h>

#include "tests/exchange/import_tables.h"

namespace import_test {
namespace {

using DbaseImport = ImportFolder;

TEST_F(DbaseImport, AFileOfPythonsDbfWriterKeepsEveryValue) {
  python(
      "import dbf, datetime\n"
      "t = dbf.Table('people.dbf', 'name C(10); age N(3,0); pop N(5,0); big N(12,0); price N(8,2); born D; "
      "ok L; note M', codepage='cp949')\n"
      "t.open(dbf.READ_WRITE)\n"
      "t.append(('\\uae40\\ucca0\\uc218', 31, 12345, 123456789012, 1234.5, datetime.date(1999,12,31), True, 'm'))\n"
      "t.append(('LEE', -7, 0, 0, -0.25, None, False, ''))\n"
      "dbf.delete(t[1])\n"
      "t.close()\n");
  std::vector<unsigned char> source = bytes("people.dbf");
  ASSERT_EQ(dbConvDBF_YB(path("people.dbf").c_str(), path("people.yb").c_str()), 1) << message();
  EXPECT_EQ(bytes("people.dbf"), source);
  // type, size, offset, width, decimals, format, number
  const std::vector<std::vector<int>> descs = {
      {16, 10, 5, 10, 0, 0, 0},  // C(10)
      {2, 4, 15, 3, 0, 0, 1},    // N(3): integer without grouping
      {2, 4, 19, 5, 0, 1, 2},    // N(5): integer with grouping
      {3, 8, 23, 12, 0, 1, 3},   // N(12): real with grouping
      {3, 8, 31, 8, 2, 1, 4},    // N(8,2)
      {4, 4, 39, 8, 0, 0, 5},    // D
      {16, 1, 43, 1, 0, 0, 6},   // L: the raw letter
      {16, 10, 44, 10, 0, 0, 7}, // M: the raw block number
  };
  for (int i = 0; i < 8; ++i) EXPECT_EQ(descWords("people.yb", i), descs[static_cast<size_t>(i)]) << i;
  EXPECT_EQ(descName("people.yb", 3), "BIG");
  std::vector<ReadRecord> r = records("people.yb");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].text("NAME"), "김철수");
  EXPECT_EQ(r[0].i32("AGE"), 31);
  EXPECT_EQ(r[0].i32("POP"), 12345);
  EXPECT_EQ(r[0].real("BIG"), 123456789012.0);
  EXPECT_EQ(r[0].real("PRICE"), 1234.5);
  EXPECT_EQ(r[0].i32("BORN"), 19991231);
  EXPECT_EQ(r[0].text("OK"), "T");
  // The record deleted in the source comes over as a live one.
  EXPECT_EQ(r[1].flags(), 0);
  EXPECT_EQ(r[1].text("NAME"), "LEE");
  EXPECT_EQ(r[1].i32("AGE"), -7);
  EXPECT_EQ(r[1].real("PRICE"), -0.25);
  EXPECT_EQ(r[1].i32("BORN"), 0);
  EXPECT_EQ(r[1].text("OK"), "F");
}

TEST_F(DbaseImport, AVisualFoxProTableOfPythonsDbfWriterHasOnlyItsOwnFields) {
  // Its header goes on after the descriptors' terminator with a back link
  // of 263 bytes, which describes no fields.
  python(
      "import dbf, datetime\n"
      "t = dbf.Table('fox.dbf', 'name C(10); age N(3,0); price N(8,2); born D', dbf_type='vfp', codepage='cp949')\n"
      "t.open(dbf.READ_WRITE)\n"
      "t.append(('\\uae40\\ucca0\\uc218', 31, 1234.5, datetime.date(1999,12,31)))\n"
      "t.append(('LEE', 7, -0.25, None))\n"
      "t.close()\n");
  ASSERT_GT(qole::getU16(&bytes("fox.dbf")[8]), 32 + 4 * 32 + 1 + 32);
  ASSERT_EQ(dbConvDBF_YB(path("fox.dbf").c_str(), path("fox.yb").c_str()), 1) << message();
  EXPECT_EQ(qole::getU16(&bytes("fox.yb")[8]), 4);
  EXPECT_EQ(descName("fox.yb", 3), "BORN");
  std::vector<ReadRecord> r = records("fox.yb");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].text("NAME"), "김철수");
  EXPECT_EQ(r[0].i32("AGE"), 31);
  EXPECT_EQ(r[0].real("PRICE"), 1234.5);
  EXPECT_EQ(r[0].i32("BORN"), 19991231);
  EXPECT_EQ(r[1].text("NAME"), "LEE");
  EXPECT_EQ(r[1].real("PRICE"), -0.25);
  EXPECT_EQ(r[1].i32("BORN"), 0);
}

TEST_F(DbaseImport, AFullDiskOrACancelLeavesNoHalfTable) {
  // Some 2.5 MB of records: the new table is written in several chunks.
  std::vector<std::string> rows;
  for (int i = 0; i < 20000; ++i) {
    std::string n = std::to_string(i);
    rows.push_back(" " + std::string(6 - n.size(), ' ') + n + std::string(120, 'x'));
  }
  writeBytes("big.dbf", dbaseFile({{"N", 'N', 6, 0}, {"T", 'C', 120, 0}}, rows));
  expectFullDiskAndCancelLeaveNothing(
      [&] { return dbConvDBF_YB(path("big.dbf").c_str(), path("big.yb").c_str()); }, {1, 3}, 20);
  ASSERT_EQ(dbConvDBF_YB(path("big.dbf").c_str(), path("big.yb").c_str()), 1) << message();
  std::vector<ReadRecord> r = records("big.yb");
  ASSERT_EQ(r.size(), 20000u);
  EXPECT_EQ(r[19999].i32("N"), 19999);
  EXPECT_EQ(r[19999].text("T"), std::string(120, 'x'));
}

TEST_F(DbaseImport, TextsLoseTrailingBlanksAndControlBytes) {
  writeBytes("t.dbf", dbaseFile({{"T", 'C', 8, 0}}, {std::string(" a\tb\r\n  ", 9)}));
  ASSERT_EQ(dbConvDBF_YB(path("t.dbf").c_str(), path("t2.yb").c_str()), 1) << message();
  std::vector<ReadRecord> r = records("t2.yb");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].text("T"), "a b\r\n");
}

TEST_F(DbaseImport, DamagedHeadersFailAndLeaveOnlyTheSource) {
  struct Case {
    const char* what;
    std::vector<unsigned char> file;
    const char* message;
  };
  std::vector<unsigned char> noFields = dbaseFile({}, {});
  std::vector<unsigned char> shortRecord = dbaseFile({{"A", 'C', 20, 0}}, {});
  qole::putU16(&shortRecord[10], 5);
  std::vector<unsigned char> missing = dbaseFile({{"A", 'C', 4, 0}}, {" abcd"});
  qole::putI32(&missing[4], 5000);
  std::vector<unsigned char> hugeHeader = dbaseFile({{"A", 'C', 4, 0}}, {});
  qole::putU16(&hugeHeader[8], 60000);
  std::vector<unsigned char> endFirst = dbaseFile({{"A", 'C', 4, 0}}, {});
  endFirst[32] = 0x0D;
  const Case cases[] = {
      {"a header length below 65", noFields, "서류의 구조가 잘못 되었습니다."},
      {"the descriptors' terminator first", endFirst, "서류의 구조가 잘못 되었습니다."},
      {"fields longer than the record", shortRecord, "서류의 구조가 잘못 되었습니다."},
      {"records missing", missing, nullptr},
      {"descriptors beyond the file", hugeHeader, nullptr},
      {"four bytes", {3, 0, 0, 0}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qoErrorClear();
    writeBytes("bad.dbf", c.file);
    EXPECT_EQ(dbConvDBF_YB(path("bad.dbf").c_str(), path("bad.yb").c_str()), 0);
    EXPECT_TRUE(qoErrorPending());
    if (c.message) {
      EXPECT_EQ(head(), c.message);
    }
    EXPECT_EQ(files(), std::set<std::string>{"bad.dbf"});
    EXPECT_EQ(bytes("bad.dbf"), c.file);
  }
}

}  // namespace
}  // namespace import_test
