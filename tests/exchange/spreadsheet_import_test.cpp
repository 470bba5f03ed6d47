// Sheets of workbooks made by Python's xlwt, and delimited texts read as
// sheets, imported into new tables of text fields: widths from the longest
// value, every value equal to the sheet's, and failures shown to the
// person with no table left behind.
#include <gtest/gtest.h>

#include "core/messages.h"
#include "platform/testkit/message_boxes.h"
#include "tests/support/pdf_text.h"
#include "tests/exchange/import_tables.h"

namespace import_test {
namespace {

class SpreadsheetImport : public ImportFolder {
 protected:
  void TearDown() override {
    qoErrorClear();
    ImportFolder::TearDown();
  }
};

TEST_F(SpreadsheetImport, ASheetOfXlwtBecomesATableOfTexts) {
  python(
      "import xlwt\n"
      "b = xlwt.Workbook(encoding='utf-8')\n"
      "b.add_sheet('Other').write(0, 0, 'not this one')\n"
      "s = b.add_sheet('People')\n"
      "for c, v in enumerate(['NAME', 'AGE', 'CITY']): s.write(0, c, v)\n"
      "s.write(1, 0, '\\uae40\\ucca0\\uc218'); s.write(1, 1, 31); s.write(1, 2, 'Seoul')\n"
      "s.write(2, 0, 'Lee'); s.write(2, 1, -7.5)\n"
      "b.save('made.xls')\n");
  qoplat::testkit::MessageBoxRecorder boxes;
  ASSERT_EQ(dbConvEXCEL_YB(path("made.xls").c_str(), "People", path("people.yb").c_str()), 1) << message();
  EXPECT_TRUE(boxes.shown().empty());
  // type, size, offset, width: the longest value and one more, at least 2.
  EXPECT_EQ(descName("people.yb", 0), "NAME");
  std::vector<int> name = descWords("people.yb", 0);
  EXPECT_EQ(std::vector<int>(name.begin(), name.begin() + 4), (std::vector<int>{TYPE_STR, 7, 5, 7}));
  EXPECT_EQ(descWords("people.yb", 1)[3], 5);
  EXPECT_EQ(descWords("people.yb", 2)[3], 6);
  std::vector<ReadRecord> r = records("people.yb");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].text("NAME"), "김철수");
  EXPECT_EQ(r[0].text("AGE"), "31");
  EXPECT_EQ(r[0].text("CITY"), "Seoul");
  EXPECT_EQ(r[1].text("NAME"), "Lee");
  EXPECT_EQ(r[1].text("AGE"), "-7.5");
  EXPECT_EQ(r[1].text("CITY"), "");
  table.close();
  // Nothing but the new table and its side files came to be.
  for (const std::string& f : files()) EXPECT_TRUE(f == "made.xls" || f.rfind("people.", 0) == 0) << f;
}

TEST_F(SpreadsheetImport, AWorkbookOfSsconvertKeepsEveryValue) {
  writeText("in.csv", "CODE,PRICE,NAME\n1,10.25,apple\n2,-3,\"pear, green\"\n3,,\n");
  qotest::commandOutput("ssconvert --export-type=Gnumeric_Excel:excel_biff8 '" + path("in.csv") + "' '" +
                        path("gnumeric.xls") + "'");
  std::vector<unsigned char> source = bytes("gnumeric.xls");
  ASSERT_FALSE(source.empty());
  // Gnumeric names the sheet after the file it came from.
  ASSERT_EQ(dbConvEXCEL_YB(path("gnumeric.xls").c_str(), "IN.CSV", path("fruit.yb").c_str()), 1) << message();
  EXPECT_EQ(bytes("gnumeric.xls"), source);
  EXPECT_EQ(fieldTexts("fruit.yb", {"CODE", "PRICE", "NAME"}),
            (std::vector<std::vector<std::string>>{{"1", "10.25", "apple"}, {"2", "-3", "pear, green"}, {"3", "", ""}}));
  EXPECT_EQ(descWords("fruit.yb", 2)[3], 12);
}

TEST_F(SpreadsheetImport, AFullDiskOrACancelLeavesNoTable) {
  std::string text = "N;T\r\n";
  for (int i = 0; i < 3000; ++i) text += std::to_string(i) + ";" + std::string(50, 'x') + "\r\n";
  writeText("big.txt", text);
  // Each failure is shown to the person at once (a failed write also by
  // the file layer as it happens).
  qoplat::testkit::MessageBoxRecorder boxes;
  expectFullDiskAndCancelLeaveNothing(
      [&] { return static_cast<int>(dbConvEXCEL_YB(path("big.txt").c_str(), ";", path("big.yb").c_str())); }, {1, 2, 4},
      60, [&] {
        EXPECT_FALSE(boxes.shown().empty());
        boxes.clear();
      });
  ASSERT_EQ(dbConvEXCEL_YB(path("big.txt").c_str(), ";", path("big.yb").c_str()), 1) << message();
  EXPECT_EQ(records("big.yb").size(), 3000u);
}

TEST_F(SpreadsheetImport, ADelimitedTextIsReadWithItsSeparator) {
  writeText("list.txt", "CODE;TITLE\r\n1;first\r\n22;second one\r\n");
  ASSERT_EQ(dbConvEXCEL_YB(path("list.txt").c_str(), ";", path("list.yb").c_str()), 1) << message();
  std::vector<ReadRecord> r = records("list.yb");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[1].text("CODE"), "22");
  EXPECT_EQ(r[1].text("TITLE"), "second one");
  // A header row alone makes an empty table.
  writeText("head.txt", "A;B\r\n");
  ASSERT_EQ(dbConvEXCEL_YB(path("head.txt").c_str(), ";", path("head.yb").c_str()), 1) << message();
  EXPECT_TRUE(records("head.yb").empty());
}

TEST_F(SpreadsheetImport, FailuresAreShownAndLeaveNoTable) {
  qoplat::testkit::MessageBoxRecorder boxes;
  std::string missing = path("none.xls");
  EXPECT_EQ(dbConvEXCEL_YB(missing.c_str(), "Sheet1", path("t1.yb").c_str()), 0);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "The specified file does not exist.\r\n" + missing);
  // An empty text has no columns.
  writeText("empty.txt", "");
  boxes.clear();
  EXPECT_EQ(dbConvEXCEL_YB(path("empty.txt").c_str(), ";", path("t0.yb").c_str()), 0);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_NE(boxes.shown()[0].text.find("The specified file does not have columns.\r\n" + path("empty.txt")),
            std::string::npos)
      << boxes.shown()[0].text;
  std::filesystem::remove(path("empty.txt"));
  // A repeated header name is refused by the table's creation.
  writeText("twice.txt", "A;A\r\n1;2\r\n");
  boxes.clear();
  EXPECT_EQ(dbConvEXCEL_YB(path("twice.txt").c_str(), ";", path("t2.yb").c_str()), 0);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_NE(boxes.shown()[0].text.find("같은 이름의 항목이 있습니다."), std::string::npos) << boxes.shown()[0].text;
  EXPECT_EQ(files(), (std::set<std::string>{"twice.txt"}));
  EXPECT_FALSE(qoErrorPending());
}

}  // namespace
}  // namespace import_test
