// Reading sheets as rows: workbooks written by Python's xlwt and by
// Gnumeric's ssconvert, delimited text files by the line-splitting rule,
// the row sequence of the flat functions and their messages, and the
// checks on rows put into a workbook.
#include "core/messages.h"
#include "exchange/spreadsheet.h"
#include "exchange/spreadsheet_functions.h"
#include "export_tables.h"

namespace exchange_test {
namespace {

using Lines = std::vector<std::vector<std::string>>;

// Checks cSpreadSheet mostly through the flat xls functions, from both ends. For reading, a
// workbook made by another program or a text file is opened with a second argument that is the
// sheet name for a workbook and the separator for a text file; its rows are then drawn one after
// the other until none is left, and the handle is freed. For writing, a header has to come first,
// then rows, then the sheet and its inserted rows, and the finished file is read back with
// Python's xlrd. A refused call leaves its reason in the shared message or in the sheet's own
// error text, and the cases check those words too.
class SpreadsheetReading : public ExportTables {
 protected:
  // Every row through xlsNextRow, from the header on.
  static Lines allRows(cSpreadSheet* sheet) {
    Lines out;
    // The loop ends at the first 0 from xlsNextRow, so it leaves the sheet behind its last row.
    // The row is emptied after each pass, so no value of one row can stay for the next.
    for (cArrayStr row; xlsNextRow(sheet, row, 1000); row.removeAll()) {
      out.emplace_back();
      // A null entry is stored as an empty text, because a std::string must not be made from a
      // null pointer.
      for (int i = 0; i < row.count(); ++i) out.back().push_back(row[i] ? row[i] : "");
    }
    return out;
  }
  static std::string utf8ToCp(const std::string& s) { return qoplat::utf8ToCp949(s); }
  void writeText(const std::string& name, const std::string& content) const {
    writeBytes(name, std::vector<unsigned char>(content.begin(), content.end()));
  }
};

TEST_F(SpreadsheetReading, AWorkbookWrittenByXlwtReadsAsTextRows) {
  // 'Data' is the second sheet, so taking the first one would show. Several cells are never
  // written: row 2 has a value in its second column only, row 3 in its first only.
  python(
      "import sys, datetime, xlwt\n"
      "b = xlwt.Workbook(encoding='utf-8')\n"
      "b.add_sheet('Other').write(0, 0, 'not this one')\n"
      "s = b.add_sheet('Data')\n"
      "for c, v in enumerate(['NAME', 'AGE', '', 'WHEN']): s.write(0, c, v)\n"
      "s.write(1, 0, '\\uae40\\ucca0\\uc218'); s.write(1, 1, 31); s.write(1, 2, 2.5)\n"
      "s.write(1, 3, datetime.date(2024, 2, 29), xlwt.easyxf(num_format_str='YYYY-MM-DD'))\n"
      "s.write(2, 1, -7)\n"
      "s.write(3, 0, 'only')\n"
      "b.save(sys.argv[1])\n",
      path("made.xls"));
  // The sheet is called 'Data' in the file; asking for "DATA" shows that letter case does not
  // matter in the lookup.
  cSpreadSheet* sheet = xlsOpenReader(path("made.xls").c_str(), "DATA");
  ASSERT_NE(sheet, nullptr) << message();
  EXPECT_EQ(xlsColumnCount(sheet), 4);
  // The header counts as a row: one header and three records give 4.
  EXPECT_EQ(xlsRowCount(sheet), 4);
  cArrayStr names;
  xlsHeaderNames(sheet, names);
  ASSERT_EQ(names.count(), 4);
  // A column without a name is named by its place.
  EXPECT_EQ(std::string(names[2]), "F3");
  EXPECT_EQ(allRows(sheet), (Lines{{"NAME", "AGE", "F3", "WHEN"},
                                   {"김철수", "31", "2.5", "2024-02-29"},
                                   {"", "-7", "", ""},
                                   {"only", "", "", ""}}));
  // After the last row: 0, and no message.
  cArrayStr more;
  // allRows has already taken the last row, so this call starts at the end. The empty message is
  // what tells the end from a failure.
  EXPECT_EQ(xlsNextRow(sheet, more, 10), 0);
  EXPECT_EQ(message(), "");
  xlsFree(sheet);

  EXPECT_EQ(xlsOpenReader(path("made.xls").c_str(), "Missing"), nullptr);
  EXPECT_EQ(message(), "Error in opening file\nFile : " + path("made.xls") + "\nSheet Name : Missing");
}

TEST_F(SpreadsheetReading, AWorkbookWrittenBySsconvertReadsAsTextRows) {
  writeText("in.csv", "CODE,PRICE,NAME\n1,10.25,apple\n2,-3,\"pear, green\"\n");
  qotest::commandOutput("ssconvert --export-type=Gnumeric_Excel:excel_biff8 '" + path("in.csv") + "' '" +
                        path("gnumeric.xls") + "'");
  // Gnumeric names the sheet after the file it came from.
  cSpreadSheet* sheet = xlsOpenReader(path("gnumeric.xls").c_str(), "IN.CSV");
  ASSERT_NE(sheet, nullptr) << message();
  EXPECT_EQ(allRows(sheet), (Lines{{"CODE", "PRICE", "NAME"}, {"1", "10.25", "apple"}, {"2", "-3", "pear, green"}}));
  xlsFree(sheet);
}

// A sheet of one column reads row by row like any other, in a workbook
// and in a delimited file alike.
TEST_F(SpreadsheetReading, ASheetOfOneColumnReadsRowByRow) {
  // The fourth value is an empty text between two filled cells; it must still come back as a row
  // of its own.
  python(
      "import sys, xlwt\n"
      "b = xlwt.Workbook(encoding='utf-8')\n"
      "s = b.add_sheet('One')\n"
      "for r, v in enumerate(['CITY', '\\uc11c\\uc6b8', 'Busan', '', 'Jeju']): s.write(r, 0, v)\n"
      "b.save(sys.argv[1])\n",
      path("one.xls"));
  // The blank line counts as a row, but the line end after the last value starts no further one: 5
  // rows, not 6.
  writeText("one.txt", "CITY\r\n서울\r\nBusan\r\n\r\nJeju\r\n");
  struct Case {
    std::string file, sheet;
  } cases[] = {{"one.xls", "One"}, {"one.txt", ","}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    cSpreadSheet* sheet = xlsOpenReader(path(c.file).c_str(), c.sheet.c_str());
    ASSERT_NE(sheet, nullptr) << message();
    EXPECT_EQ(xlsColumnCount(sheet), 1);
    EXPECT_EQ(xlsRowCount(sheet), 5);
    EXPECT_EQ(allRows(sheet), (Lines{{"CITY"}, {"서울"}, {"Busan"}, {""}, {"Jeju"}}));
    xlsFree(sheet);
  }
}

TEST_F(SpreadsheetReading, DelimitedLinesSplitByTheirQuotesAndSeparators) {
  // Closed quotes protect a separator: "b,c" stays one value. A line that opens with a quote and
  // never closes it is split plainly and keeps the quote, giving "a, b and c. A separator may be
  // longer than one character, and an empty line gives one empty value, not none.
  struct Case {
    std::string line, separator;
    std::vector<std::string> values;
  } cases[] = {
      {"\"a\",\"b,c\",\"d\"", ",", {"a", "b,c", "d"}},
      {"a,b,c", ",", {"a", "b", "c"}},
      {"\"only one\"", ",", {"only one"}},
      {"\"a,b,c", ",", {"\"a", "b", "c"}},
      {"x;;y", ";", {"x", "", "y"}},
      {"a||b", "||", {"a", "b"}},
      {"plain", "\t", {"plain"}},
      {"", ",", {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(cSpreadSheet::splitLine(c.line, c.separator), c.values);
  }
}

TEST_F(SpreadsheetReading, ADelimitedFileIsReadLineByLineWithItsWidestLine) {
  // The last line has no line end and is still counted.
  writeText("people.txt", "NAME,AGE\r\n\"홍길동\",\"42\"\r\nkim,7,extra\r\n\"solo\"");
  cSpreadSheet* sheet = xlsOpenReader(path("people.txt").c_str(), ",");
  ASSERT_NE(sheet, nullptr) << message();
  // The widest line decides: the header has two values, but kim,7,extra has three.
  EXPECT_EQ(xlsColumnCount(sheet), 3);
  EXPECT_EQ(xlsRowCount(sheet), 4);
  // Rows of a text file keep their own length; short ones are not filled up to three values as a
  // workbook's rows are.
  EXPECT_EQ(allRows(sheet), (Lines{{"NAME", "AGE"}, {"홍길동", "42"}, {"kim", "7", "extra"}, {"solo"}}));
  xlsFree(sheet);

  cSpreadSheet direct(path("people.txt").c_str(), ",");
  std::vector<std::string> row;
  // Rows are numbered from 1 with the header as row 1, so row 3 is kim's line and row 5 lies past
  // the four lines.
  EXPECT_TRUE(direct.fetchRow(row, 3));
  EXPECT_EQ(row, (std::vector<std::string>{"kim", "7", "extra"}));
  EXPECT_FALSE(direct.fetchRow(row, 5));
  EXPECT_EQ(direct.errorText(), "Desired row is greater than total number of rows in spreadsheet\n");
  // Nothing writes a delimited file.
  EXPECT_FALSE(direct.createSheetTable());
  EXPECT_FALSE(direct.insertSheetRow(0));

  EXPECT_EQ(xlsOpenReader(path("none.txt").c_str(), ","), nullptr);
  EXPECT_EQ(message(), "Error in opening file\n");
}

TEST_F(SpreadsheetReading, RowsPutIntoAWorkbookAreCheckedAgainstItsHeader) {
  cSpreadSheet* sheet = xlsNewWriter(path("new.xls").c_str(), "Prices");
  EXPECT_EQ(xlsAddRow(sheet, "1", 0), 0);
  char error[200];
  xlsLastError(sheet, error, sizeof error);
  EXPECT_STREQ(error, "No header row. Add header row first\n");
  // The byte 1 parts the values. The literals are broken after \x01 where the next letter is a hex
  // digit, as in CODE, double and char; otherwise that letter would be read as part of the escape.
  EXPECT_EQ(xlsSetHeader(sheet, "CODE\x01PRICE\x01" "CODE", "int\x01" "double\x01" "char", 0), 0);
  xlsLastError(sheet, error, sizeof error);
  EXPECT_STREQ(error, "Duplicate header row field:CODE\n");
  // The refused header left nothing behind, so a proper one is accepted on the same sheet.
  ASSERT_EQ(xlsSetHeader(sheet, "CODE\x01PRICE", "int\x01" "double", 0), 1);
  EXPECT_EQ(xlsAddRow(sheet, "1\x01" "2\x01" "3", 0), 0);
  xlsLastError(sheet, error, sizeof error);
  EXPECT_STREQ(error, "Number of columns to be added cannot be greater than the number of fields\n");
  // A header may be replaced, but not by a shorter one: one name against the two already set.
  EXPECT_EQ(sheet->putRow({"CODE"}, {"int"}, 1, true), false);
  EXPECT_EQ(sheet->errorText(),
            "Number of columns in new header row cannot be less than the number of columns in previous header row");
  ASSERT_EQ(xlsAddRow(sheet, "7\x01" "0.125", 0), 1);
  ASSERT_EQ(xlsAddRow(sheet, "8\x01" "it's", 0), 1);
  EXPECT_EQ(xlsColumnCount(sheet), 2);
  ASSERT_EQ(xlsCreateSheet(sheet), 1);
  ASSERT_EQ(xlsInsertRow(sheet, 0), 1);
  ASSERT_EQ(xlsInsertRow(sheet, 1), 1);
  // Inserted rows are numbered from 0 without the header, so with two rows added, index 2 is past
  // the end.
  EXPECT_EQ(xlsInsertRow(sheet, 2), 0);
  // Inserting writes nothing to the target path yet; the file is there only after xlsEndWrite.
  EXPECT_FALSE(exists("new.xls"));
  xlsEndWrite(sheet);
  xlsFree(sheet);
  Rows rows = python(std::string(kPrintRows) +
                         "import xlrd\n"
                         "s = xlrd.open_workbook(sys.argv[1]).sheet_by_name('Prices')\n"
                         "emit([[repr(v) for v in s.row_values(r)] for r in range(s.nrows)])\n",
                     path("new.xls"));
  // A number column keeps a value that is no number as text.
  EXPECT_EQ(rows, (Rows{{"'CODE'", "'PRICE'"}, {"7.0", "0.125"}, {"8.0", "\"it's\""}}));
}

}  // namespace
}  // namespace exchange_test
