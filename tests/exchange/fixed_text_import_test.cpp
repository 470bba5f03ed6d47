// Fixed-layout texts imported: the layout's four lines (in the text or in
// a file of their own), each field taken from its columns, and every
// fault of a layout with its exact message.
#include <gtest/gtest.h>

#include "tests/exchange/import_tables.h"

namespace import_test {
namespace {

// Each test writes a layout and data into a folder of its own, runs dbConvTXT_YB on them, then
// checks either the new table or what a failed import left. A null third argument means the layout
// is the first four lines of the data itself; otherwise it names the layout's file. The four lines
// give names, types, first columns and lengths, matched by place. Results are read twice over: as
// raw header and descriptor bytes, and as records opened through the storage engine.
const char kPeopleLayout[] = "NAME, AGE, BIRTH\r\nstr, int, date\r\n1 11 14\r\n10 3 10\r\n";

using FixedTextImport = ImportFolder;

TEST_F(FixedTextImport, ColumnsOfEachLineFillTheFields) {
  // Columns count from 1 and in bytes: NAME takes 1 to 10, AGE 11 to 13, BIRTH 14 to 23. KIM's
  // line ends before AGE, so its numbers become 0, and the blank line after it makes no record.
  writeText("people.txt", std::string(kPeopleLayout) + "ABC       0311999-12-31\r\nKIM\r\n\r\n" +
                              "가나다라마999900512\n");
  std::vector<unsigned char> source = bytes("people.txt");
  ASSERT_EQ(dbConvTXT_YB(path("people.yb").c_str(), path("people.txt").c_str(), nullptr), 1) << message();
  EXPECT_EQ(bytes("people.txt"), source);
  std::vector<unsigned char> b = bytes("people.yb");
  EXPECT_EQ(qole::getI32(&b[4]), 3);
  // The first field starts at offset 5; the text's 10 bytes and two four-byte numbers follow, 23
  // in all.
  EXPECT_EQ(qole::getU16(&b[10]), 5 + 10 + 4 + 4);
  EXPECT_EQ(qole::getI32(&b[12]), 1024);
  EXPECT_EQ(qole::getU16(&b[22]), 1);
  EXPECT_EQ(descWords("people.yb", 0), (std::vector<int>{16, 10, 5, 10, 0, 0, 0}));
  // BIRTH lies at 5 + 10 + 4 = 19. Its stored size is 4, while its width stays the 10 columns of
  // the text.
  EXPECT_EQ(descWords("people.yb", 2), (std::vector<int>{4, 4, 19, 10, 0, 0, 2}));
  std::vector<ReadRecord> r = records("people.yb");
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].text("NAME"), "ABC");
  EXPECT_EQ(r[0].i32("AGE"), 31);
  EXPECT_EQ(r[0].i32("BIRTH"), 19991231);
  EXPECT_EQ(r[1].text("NAME"), "KIM");
  EXPECT_EQ(r[1].i32("AGE"), 0);
  EXPECT_EQ(r[1].i32("BIRTH"), 0);
  // Ten columns hold five Korean letters; the date of six digits is a
  // year of the 1900s.
  EXPECT_EQ(r[2].text("NAME"), "가나다라마");
  EXPECT_EQ(r[2].i32("AGE"), 999);
  EXPECT_EQ(r[2].i32("BIRTH"), 19900512);
}

TEST_F(FixedTextImport, NumbersDatesAndCutLettersOfTheirColumns) {
  // This layout separates names by spaces and types by commas, and mixes Korean and English type
  // names. 12(2) is a length of 12 with 2 decimals.
  writeText("layout.txt", "N BIG R D T S\r\nint,bigint,double,날짜,time,문자\r\n1,6,25,37,45,53\r\n5 19 12(2) 8 8 3\r\n");
  // Each piece is padded to its field's length, 5, 19, 12, 8 and 8 bytes, so the next begins at
  // its column; only the last text overruns its 3. The comma in 1,234 is dropped, and a time that
  // can't be read becomes 0.
  writeText("data.txt", std::string("1,234") + "-922337203685477580" + "        12.5" + "991231  " + "12:30:45" +
                            "가나\r\n" + "  -12" + std::string(16, ' ') + "-42" + "       -0.25" + "19991231" +
                            "xxxxxxxx" + "ab가\r\n");
  ASSERT_EQ(dbConvTXT_YB(path("n.yb").c_str(), path("data.txt").c_str(), path("layout.txt").c_str()), 1)
      << message();
  EXPECT_EQ(descWords("n.yb", 2), (std::vector<int>{3, 8, 5 + 4 + 8, 12, 2, 0, 2}));
  std::vector<ReadRecord> r = records("n.yb");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].i32("N"), 1234);
  EXPECT_EQ(r[0].i64("BIG"), -922337203685477580LL);
  EXPECT_EQ(r[0].real("R"), 12.5);
  EXPECT_EQ(r[0].i32("D"), 19991231);
  EXPECT_EQ(r[0].i32("T"), 123045);
  // Three columns end inside the second letter: its lead byte goes.
  EXPECT_EQ(r[0].text("S"), "가");
  EXPECT_EQ(r[1].i32("N"), -12);
  EXPECT_EQ(r[1].i64("BIG"), -42);
  EXPECT_EQ(r[1].real("R"), -0.25);
  EXPECT_EQ(r[1].i32("D"), 19991231);
  EXPECT_EQ(r[1].i32("T"), 0);
  // The third byte is the lead byte of a Korean letter whose second byte lies past the field, so
  // only "ab" stays.
  EXPECT_EQ(r[1].text("S"), "ab");
}

TEST_F(FixedTextImport, FaultsOfTheLayoutHaveTheirMessages) {
  struct Case {
    std::string layout;
    std::string message;
  };
  const std::string name = "\n\r항목명 : ";
  // Lengths are checked by type: a date of 9 columns fails here, though 8 and 10 are taken in the
  // tests above. A name of 64 bytes is one more than a descriptor holds beside its terminator.
  const Case cases[] = {
      {"A\r\nint\r\n", "Can not read header lines of data."},
      {std::string(64, 'A') + "\nint\n1\n5\n", "항목명이 너무 깁니다." + name + std::string(64, 'A')},
      {"A 1B\nint,int\n1 2\n5 5\n", "항목명으로 적당하지 않습니다." + name + "1B"},
      {"A,A\nint,int\n1 2\n5 5\n", "이미 항목명으로 사용되었습니다." + name + "A"},
      {"A\nnumber\n1\n5\n", "'number'은 형식의 이름이 아닙니다."},
      {"A\nINT\n1\n5\n", "'INT'은 형식의 이름이 아닙니다."},
      {"A\n논리\n1\n5\n", "'논리' 형식은 쓸 수 없습니다."},
      {"A B\nint\n1 2\n5 5\n", "일부 항목의 형식이 지정되지 않았거나, 항목명보다 형식이 더 많이 지정되어 있습니다."},
      {"A\nint,int\n1\n5\n", "일부 항목의 형식이 지정되지 않았거나, 항목명보다 형식이 더 많이 지정되어 있습니다."},
      {"A\nint\n123456\n5\n", "항목의 위치값이 잘못 쓰였습니다."},
      {"A\nint\n1.5\n5\n", "항목의 위치값이 잘못 쓰였습니다."},
      {"A\nint\n0\n5\n", "항목의 위치값이 잘못 쓰였습니다."},
      {"A B\nint,int\n1\n5 5\n", "일부 항목의 위치이 지정되지 않았습니다."},
      {"A\nint\n1\n1000\n", "Data size is too long to make a field."},
      {"A\nint\n1\n10\n", "항목 길이가 잘못 쓰였습니다."},
      {"A\nbigint\n1\n20\n", "항목 길이가 잘못 쓰였습니다."},
      {"A\ndate\n1\n9\n", "항목 길이가 잘못 쓰였습니다."},
      {"A\ntime\n1\n6\n", "항목 길이가 잘못 쓰였습니다."},
      {"A\ndouble\n1\n31\n", "항목 길이가 잘못 쓰였습니다."},
      {"A\nint\n1\n5.\n", "항목 길이가 잘못 쓰였습니다."},
      {"A\ndouble\n1\n12(0)\n", "항목의 표시가 잘못 쓰였습니다."},
      {"A\ndouble\n1\n12(16)\n", "항목의 표시가 잘못 쓰였습니다."},
      {"A\ndouble\n1\n12(2\n", "항목의 표시가 잘못 쓰였습니다."},
      {"A\nstr\n1\n12(2)\n", "항목의 표시가 잘못 쓰였습니다."},
      {"A B\nint,int\n1 2\n5\n", "일부 항목의 길이가 지정되지 않았습니다."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    qoErrorClear();
    // The added line is the data. In the first case it is only the third line of the text, one
    // short of a layout.
    writeText("bad.txt", c.layout + "12345\n");
    EXPECT_EQ(dbConvTXT_YB(path("bad.yb").c_str(), path("bad.txt").c_str(), nullptr), 0);
    std::string m = message();
    EXPECT_EQ(m.substr(0, c.message.size()), c.message);
    // The expected text must end the message or be followed by a line break, so a longer message
    // with the same start does not pass.
    EXPECT_TRUE(m.size() == c.message.size() || m[c.message.size()] == '\n' || m[c.message.size()] == '\r') << m;
    EXPECT_NE(m.find("다른 형식의 서류에서.."), std::string::npos) << m;
    // Neither the table nor a temporary file may remain beside the source.
    EXPECT_EQ(files(), std::set<std::string>{"bad.txt"});
  }
}

TEST_F(FixedTextImport, FiveHundredFieldsAtMost) {
  std::string names, types, positions, lengths;
  // There are 501 names, positions and lengths but only 500 types. The name past the limit is
  // ignored, so the types match the 500 fields that are kept.
  for (int i = 0; i < 501; ++i) {
    names += "F" + std::to_string(i) + " ";
    types += i < 500 ? "int," : "";
    positions += "1 ";
    lengths += "1 ";
  }
  // Drops the last comma, so that the ",int" added for the second text makes exactly one type
  // more.
  types.pop_back();
  writeText("wide.txt", names + "\n" + types + "\n" + positions + "\n" + lengths + "\n7\n");
  ASSERT_EQ(dbConvTXT_YB(path("wide.yb").c_str(), path("wide.txt").c_str(), nullptr), 1) << message();
  EXPECT_EQ(qole::getU16(&bytes("wide.yb")[8]), 500);
  std::vector<ReadRecord> r = records("wide.yb");
  ASSERT_EQ(r.size(), 1u);
  // All fields read column 1, so the single 7 reaches even the last one, F499.
  EXPECT_EQ(r[0].i32("F499"), 7);
  // With 501 types against 500 kept names the counts differ, and the import fails instead of
  // cutting the types too.
  writeText("wider.txt", names + "\n" + types + ",int\n" + positions + "\n" + lengths + "\n7\n");
  EXPECT_EQ(dbConvTXT_YB(path("wider.yb").c_str(), path("wider.txt").c_str(), nullptr), 0);
  EXPECT_EQ(head(), "일부 항목의 형식이 지정되지 않았거나, 항목명보다 형식이 더 많이 지정되어 있습니다.");
}

TEST_F(FixedTextImport, AFullDiskOrACancelLeavesNoHalfTable) {
  std::string text = kPeopleLayout;
  // Some 2.7 MB of records: the new table is written in several parts.
  for (int i = 0; i < 120000; ++i) text += "NAME" + std::to_string(i % 1000000) + "      " + "042" + "1999-12-31\r\n";
  // At 23 bytes a record the table comes to about 2.76 MB, so the fault at the third write and the
  // cancel past 50 both strike while the import is under way.
  writeText("big.txt", text);
  // The person stops it half way.
  expectFullDiskAndCancelLeaveNothing(
      [&] { return dbConvTXT_YB(path("big.yb").c_str(), path("big.txt").c_str(), nullptr); }, {1, 3}, 50,
      [&] { EXPECT_NE(message().find("다른 형식의 서류에서.."), std::string::npos) << message(); });
  // The same call must now succeed; a table left by one of the failures would have kept the name
  // taken.
  ASSERT_EQ(dbConvTXT_YB(path("big.yb").c_str(), path("big.txt").c_str(), nullptr), 1) << message();
  EXPECT_EQ(qole::getI32(&bytes("big.yb")[4]), 120000);
}

TEST_F(FixedTextImport, AnExistingTableIsLeftAsItWas) {
  writeText("people.txt", std::string(kPeopleLayout) + "ABC\n");
  // The text itself would convert, so the refusal comes from the name being taken. The file isn't
  // a real table, and its four bytes must still survive.
  writeText("people.yb", "mine");
  EXPECT_EQ(dbConvTXT_YB(path("people.yb").c_str(), path("people.txt").c_str(), ""), 0);
  EXPECT_TRUE(qoErrorPending());
  EXPECT_EQ(bytes("people.yb"), (std::vector<unsigned char>{'m', 'i', 'n', 'e'}));
}

}  // namespace
}  // namespace import_test
