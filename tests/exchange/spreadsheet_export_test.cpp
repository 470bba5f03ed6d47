// Workbook exports: what Python's xlrd and Gnumeric's ssconvert read from
// the workbooks written, the names and types of the columns, and the
// refusals (a repeated export, a target that is no workbook, no name).
#include <filesystem>

#include "core/messages.h"
#include "exchange/spreadsheet.h"
#include "exchange/spreadsheet_functions.h"
#include "export_tables.h"
#include "platform/testkit/message_boxes.h"

namespace exchange_test {
namespace {

// Exports database tables with toExcel and compares the resulting workbooks, cell by cell, with
// what other programs and the program's own reader get back from them. The fixture builds one
// table covering many field types; tests about formats and limits make their own. A request names
// a target and a range of records, counted from 0 with both ends included, and toExcel writes the
// chosen fields back into it, so a new export starts from a new request. Refusals are checked
// through the error text or recorded boxes, and through the files left on disk.
const char* const kXlrdRows =
    "import xlrd\n"
    "b = xlrd.open_workbook(sys.argv[1])\n"
    "emit([b.sheet_names()])\n"
    "s = b.sheet_by_index(0)\n"
    "def cell(c):\n"
    "    if c.ctype == xlrd.XL_CELL_NUMBER: return 'n:' + repr(c.value)\n"
    "    if c.ctype == xlrd.XL_CELL_TEXT: return 't:' + c.value\n"
    "    return 'e:'\n"
    "emit([[cell(s.cell(r, c)) for c in range(s.ncols)] for r in range(s.nrows)])\n";

// Holds the table shared by the tests that don't make their own. Its second record is blank except
// for OK and S, which are 0, so each type's empty form is exported too.
class SpreadsheetExport : public ExportTables {
 protected:
  void SetUp() override {
    ExportTables::SetUp();
    // 150 letters, three Hangul syllables and 144 letters make 297 characters. At two bytes a
    // syllable that is 300 bytes, exactly the size given to NAME, so a cut at the field's end or
    // inside a syllable would show.
    longText = std::string(150, 'x') + "가나다" + std::string(144, 'y');
    // MEMO comes first and holds a value only in the first record. Since it gets no column, the
    // exported columns start at NAME, and field numbers and column numbers differ by one.
    table = make("ADDR.YB",
                 {{"MEMO", TYPE_TEXT},
                  {"NAME", TYPE_STR, 300},
                  {"AGE", TYPE_INT},
                  {"SCORE", TYPE_DOUBLE, 0, 2},
                  {"BORN", TYPE_DATE},
                  {"OK", TYPE_BOOL},
                  {"BIG", TYPE_BIGINT},
                  {"S", TYPE_SHORT}},
                 {{std::string("m"), std::string("홍길동"), int64_t{42}, 1234.5, int64_t{19840305}, int64_t{1},
                   int64_t{9000000000}, int64_t{7}},
                  {Blank{}, Blank{}, Blank{}, Blank{}, Blank{}, int64_t{0}, Blank{}, int64_t{0}},
                  {Blank{}, std::string("O'Brien"), int64_t{-5}, -0.25, int64_t{20241231}, int64_t{1}, int64_t{-12},
                   int64_t{-3}},
                  {Blank{}, longText, int64_t{1}, 0.5, int64_t{20000229}, int64_t{0}, int64_t{1}, int64_t{1}}});
  }
  cTable* table = nullptr;
  std::string longText;
};

TEST_F(SpreadsheetExport, XlrdReadsTheSheetWithNumbersAsNumbersAndTextsAsTexts) {
  cExport r = request("ADDR.XLS", 0, 3);
  ASSERT_TRUE(toExcel(table, r)) << message();
  // The request now names every field, the text field among them.
  EXPECT_EQ(r.fields.count(), 8);
  // kPrintRows must come first, because kXlrdRows uses sys and emit without defining them. The
  // sheet names are emitted before the cells, so rows[0] is the name list, rows[1] the header and
  // rows[2] to rows[5] the four records.
  Rows rows = python(std::string(kPrintRows) + kXlrdRows, path("ADDR.XLS"));
  // An assertion, not an expectation, since the lines below index up to rows[5].
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"Sheet1"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"t:NAME", "t:AGE", "t:SCORE", "t:BORN", "t:OK", "t:BIG", "t:S"}));
  // Dates and booleans arrive as texts: 19840305 becomes 1984.03.05. 9000000000 doesn't fit in 32
  // bits, so it shows that BIG isn't cut to that size.
  EXPECT_EQ(rows[2], (std::vector<std::string>{"t:" + u8("홍길동"), "n:42.0", "n:1234.5", "t:1984.03.05", "t:1",
                                               "n:9000000000.0", "n:7.0"}));
  // A blank number is written as 0, while a blank string or date leaves an empty cell.
  EXPECT_EQ(rows[3], (std::vector<std::string>{"e:", "n:0.0", "n:0.0", "e:", "t:0", "n:0.0", "n:0.0"}));
  EXPECT_EQ(rows[4], (std::vector<std::string>{"t:O'Brien", "n:-5.0", "n:-0.25", "t:2024.12.31", "t:1", "n:-12.0",
                                               "n:-3.0"}));
  EXPECT_EQ(rows[5], (std::vector<std::string>{"t:" + u8(longText), "n:1.0", "n:0.5", "t:2000.02.29", "t:0", "n:1.0",
                                               "n:1.0"}));
}

// Dates and times go as texts in their field's display format; a time of
// zero is midnight, an empty date or time an empty cell, and a record with
// nothing in it is still a row (its first cell an empty text).
TEST_F(SpreadsheetExport, DatesAndTimesGoInTheirFieldsDisplayFormat) {
  // The values are packed decimal digits: 19840305 is 5 March 1984, shown month first with slashes
  // as 03/05/1984, and 93015 is 09:30:15, the leading zero of the hour being added on output.
  cTable* t = make("WHEN.YB",
                   {{"US", TYPE_DATE, 0, 0, FORMAT_MONTH_FIRST | FORMAT_DATE_SLASH},
                    {"EU", TYPE_DATE, 0, 0, FORMAT_DAY_FIRST},
                    {"AT", TYPE_TIME}},
                   {{int64_t{19840305}, int64_t{20241231}, int64_t{93015}},
                    {Blank{}, Blank{}, int64_t{0}},
                    {Blank{}, Blank{}, Blank{}}});
  cExport r = request("WHEN.XLS", 0, 2);
  ASSERT_TRUE(toExcel(t, r)) << message();
  Rows rows = python(std::string(kPrintRows) + kXlrdRows, path("WHEN.XLS"));
  EXPECT_EQ(rows, (Rows{{"Sheet1"},
                        {"t:US", "t:EU", "t:AT"},
                        {"t:03/05/1984", "t:31.12.2024", "t:09:30:15"},
                        {"e:", "e:", "t:00:00:00"},
                        {"t:", "e:", "e:"}}));
}

TEST_F(SpreadsheetExport, SsconvertReadsTheSameValues) {
  cExport r = request("ADDR.XLS", 0, 3);
  ASSERT_TRUE(toExcel(table, r)) << message();
  std::string csv = path("ADDR.CSV");
  // The command's output is ignored; a failed conversion shows up in the comparison of the rows
  // below.
  qotest::commandOutput("ssconvert --export-type=Gnumeric_stf:stf_csv '" + path("ADDR.XLS") + "' '" + csv + "'");
  Rows rows = python(std::string(kPrintRows) +
                         "import csv\n"
                         "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                         "    emit(list(csv.reader(f)))\n",
                     csv);
  // CSV carries no cell types, so there are no n: or t: marks here, and whole numbers print
  // without a decimal part.
  EXPECT_EQ(rows, (Rows{{"NAME", "AGE", "SCORE", "BORN", "OK", "BIG", "S"},
                        {u8("홍길동"), "42", "1234.5", "1984.03.05", "1", "9000000000", "7"},
                        {"", "0", "0", "", "0", "0", "0"},
                        {"O'Brien", "-5", "-0.25", "2024.12.31", "1", "-12", "-3"},
                        {u8(longText), "1", "0.5", "2000.02.29", "0", "1", "1"}}));
}

TEST_F(SpreadsheetExport, OurReaderReadsTheWorkbookBackAsTexts) {
  cExport r = request("ADDR.XLS", 0, 3);
  ASSERT_TRUE(toExcel(table, r)) << message();
  // The sheet is written as "Sheet1" and asked for as "sheet1", so the lookup has to ignore case.
  cSpreadSheet* sheet = xlsOpenReader(path("ADDR.XLS").c_str(), "sheet1");
  ASSERT_NE(sheet, nullptr) << message();
  EXPECT_EQ(xlsColumnCount(sheet), 7);
  // The header counts as a row: one and four records.
  EXPECT_EQ(xlsRowCount(sheet), 5);
  std::vector<std::vector<std::string>> got;
  // The row is emptied after each pass, so that one row's cells can't run into the next.
  for (cArrayStr row; xlsNextRow(sheet, row, 100); row.removeAll()) {
    got.emplace_back();
    for (int i = 0; i < row.count(); ++i) got.back().push_back(row[i] ? row[i] : "");
  }
  // The Korean texts are compared without u8, because this reader gives them back in the program's
  // own encoding.
  EXPECT_EQ(got, (std::vector<std::vector<std::string>>{
                     {"NAME", "AGE", "SCORE", "BORN", "OK", "BIG", "S"},
                     {"홍길동", "42", "1234.5", "1984.03.05", "1", "9000000000", "7"},
                     {"", "0", "0", "", "0", "0", "0"},
                     {"O'Brien", "-5", "-0.25", "2024.12.31", "1", "-12", "-3"},
                     {longText, "1", "0.5", "2000.02.29", "0", "1", "1"}}));
  // Reaching the end of the sheet must not count as an error.
  EXPECT_EQ(message(), "");
  xlsFree(sheet);
}

TEST_F(SpreadsheetExport, ExportingAgainIntoTheWorkbookNamesTheFirstRepeatedField) {
  cExport r = request("ADDR.XLS", 0, 3);
  ASSERT_TRUE(toExcel(table, r)) << message();
  std::vector<unsigned char> before = bytes("ADDR.XLS");
  cExport again = request("ADDR.XLS", 0, 1);
  EXPECT_FALSE(toExcel(table, again));
  // NAME is the first repeated field, not MEMO, which never had a column.
  EXPECT_EQ(message(), "Duplicate header row field:NAME\n");
  EXPECT_EQ(bytes("ADDR.XLS"), before);
}

TEST_F(SpreadsheetExport, TargetsThatAreNoWorkbookOrHaveNoNameAreRefused) {
  // Must exist before the first export, so that the box is recorded.
  qoplat::testkit::MessageBoxRecorder boxes;
  cExport blank = request("", 0, 3);
  // Cleared after the request is made, because request turns the name it gets into a full path.
  blank.fileName = "";
  EXPECT_FALSE(toExcel(table, blank));
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, kMsgExportNoTarget);
  EXPECT_EQ(boxes.shown()[0].owner, nullptr);

  // Removes any error left by the case before, so that message() tells of this one alone.
  qoErrorClear();
  // The name begins its ending with .xls, so a test for that text anywhere in the name would
  // wrongly accept it.
  cExport xlsx = request("data.xlsx", 0, 3);
  EXPECT_FALSE(toExcel(table, xlsx));
  EXPECT_EQ(message(), "Only a workbook (.xls) can be written as a sheet: " + path("data.xlsx"));
  EXPECT_FALSE(exists("data.xlsx"));

  qoErrorClear();
  // An upper-case ending is accepted, and a range with equal ends exports a single record.
  cExport upper = request("DATA.XLS", 2, 2);
  EXPECT_TRUE(toExcel(table, upper)) << message();
  EXPECT_TRUE(exists("DATA.XLS"));
}

// Our writer makes new workbooks only: a workbook that exists is left as
// it was, whether its sheet "Sheet1" holds other columns or it has no such
// sheet, and the message says which.
TEST_F(SpreadsheetExport, AnExistingWorkbookIsLeftAsItWas) {
  struct Case {
    const char* what;
    const char* file;
    const char* sheet;
    std::string message;
  } cases[] = {
      {"its Sheet1 holds other columns", "OTHER.XLS", "Sheet1", "The sheet 'Sheet1' already exists in the workbook."},
      {"it has no Sheet1", "DATA.XLS", "Data", "The workbook already exists and is left as it is: " + path("DATA.XLS")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    python(std::string("import sys, xlwt\n"
                       "b = xlwt.Workbook()\n"
                       "s = b.add_sheet('") +
               c.sheet +
               "')\n"
               "s.write(0, 0, 'OTHER'); s.write(1, 0, 1)\n"
               "b.save(sys.argv[1])\n",
           path(c.file));
    std::vector<unsigned char> before = bytes(c.file);
    // Without this, a workbook that was never made could pass the comparison below, as two empty
    // reads are equal.
    ASSERT_FALSE(before.empty());
    qoErrorClear();
    cExport r = request(c.file, 0, 3);
    EXPECT_FALSE(toExcel(table, r));
    EXPECT_EQ(message(), c.message);
    EXPECT_EQ(bytes(c.file), before);
    // No file of this name may stay beside the target after a refusal.
    EXPECT_FALSE(exists(std::string(c.file) + ".$$$"));
  }
}

// A sheet holds 65536 rows and 256 columns: one record or field more is
// refused before any file is made; the largest that fits is written whole.
TEST_F(SpreadsheetExport, ASheetHoldsAtMost65536RowsAnd256Columns) {
  std::vector<Record> many(65536, Record{int64_t{5}});
  // The last record differs from the others, so reading the bottom cell proves that the export
  // reached it.
  many.back() = Record{int64_t{-1}};
  cTable* tall = make("TALL.YB", {{"N", TYPE_INT}}, many);
  std::vector<std::string> names;
  for (int i = 0; i < 257; ++i) names.push_back("C" + std::to_string(i));
  std::vector<ExportField> fields;
  // Runs only once names is complete, since growing the vector could move the strings and
  // invalidate pointers from c_str().
  for (const std::string& name : names) fields.push_back({name.c_str(), TYPE_INT});
  cTable* wide = make("WIDE.YB", fields, {Record(257, int64_t{3})});
  cExport fitsWide = request("WIDE.XLS", 0, 0);
  // With field 0 from the request, this chooses 0 to 256 except none skipped
  for (int i = 1; i < 257; ++i) fitsWide.fields.append(i);

  struct Case {
    cTable* table;
    cExport tooLarge, fits;
    const char* message;
  } cases[] = {
      {tall, request("TALL.XLS", 0, 65535), request("TALL.XLS", 1, 65535), "A sheet holds at most 65536 rows."},
      {wide, request("WIDE.XLS", 0, 0), fitsWide, "A sheet holds at most 256 columns."},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.message);
    qoErrorClear();
    EXPECT_FALSE(toExcel(c.table, c.tooLarge));
    EXPECT_EQ(message(), c.message);
    EXPECT_FALSE(std::filesystem::exists(static_cast<const char*>(c.tooLarge.fileName)));
    ASSERT_TRUE(toExcel(c.table, c.fits)) << message();
  }

  Rows rows = python(std::string(kPrintRows) +
                         "import xlrd\n"
                         "for name in sys.argv[1].split(','):\n"
                         "    s = xlrd.open_workbook(name).sheet_by_index(0)\n"
                         "    emit([[str(s.nrows), str(s.ncols), s.cell_value(0, 0), s.cell_value(0, s.ncols - 1),\n"
                         "           repr(s.cell_value(s.nrows - 1, s.ncols - 1))]])\n",
                     path("TALL.XLS") + "," + path("WIDE.XLS"));
  EXPECT_EQ(rows, (Rows{{"65536", "1", "N", "N", "-1.0"}, {"2", "256", "C1", "C256", "3.0"}}));
}

}  // namespace
}  // namespace exchange_test
