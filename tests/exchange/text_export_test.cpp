// Text exports: fixed-width columns and delimited values byte for byte,
// the header line, zero and empty values, and delimited files read back by
// Python's csv module.
#include <filesystem>

#include "core/messages.h"
#include "export_tables.h"
#include "services/progress.h"

namespace exchange_test {
namespace {

class TextExport : public ExportTables {
 protected:
  void SetUp() override {
    ExportTables::SetUp();
    table = make("ADDR.YB",
                 {{"MEMO", TYPE_TEXT},
                  {"NAME", TYPE_STR, 10},
                  {"AGE", TYPE_INT},
                  {"SCORE", TYPE_DOUBLE, 0, 2},
                  {"BORN", TYPE_DATE},
                  {"AT", TYPE_TIME},
                  {"OK", TYPE_BOOL},
                  {"BIG", TYPE_BIGINT},
                  {"S", TYPE_SHORT}},
                 {{std::string("m"), std::string("홍길동"), int64_t{42}, 1234.5, int64_t{19840305}, int64_t{93015},
                   int64_t{1}, int64_t{9000000000}, int64_t{7}},
                  {Blank{}, Blank{}, Blank{}, Blank{}, Blank{}, Blank{}, int64_t{0}, Blank{}, int64_t{0}},
                  {Blank{}, std::string("a,\"b\"\nc"), int64_t{0}, 0.0, int64_t{20241231}, int64_t{0}, int64_t{0},
                   int64_t{0}, int64_t{-3}}});
  }
  cTable* table = nullptr;
};

std::string lineOf(std::initializer_list<std::pair<std::string, int>> columns) {
  std::string out;
  for (const auto& [value, width] : columns) {
    // Negative widths stand for texts, on the left of their column.
    size_t w = static_cast<size_t>(width < 0 ? -width : width);
    std::string pad(w - value.size(), ' ');
    out += width < 0 ? value + pad : pad + value;
  }
  return out + "\r\n";
}

TEST_F(TextExport, FixedWidthColumnsFollowEachOtherAfterTheNameLine) {
  cExport r = request("ADDR.TXT", 0, 2);
  r.withHeader = 1;
  r.separator = '\t';
  r.quoteChar = '"';
  ASSERT_EQ(toText(table, r), 1) << message();
  std::string expected = "NAME,AGE,SCORE,BORN,AT,OK,BIG,S\r\n" +
                         lineOf({{"홍길동", -10}, {"42", 10}, {"1234.50", 22}, {"19840305", 10}, {"93015", 8},
                                 {"1", 1}, {"9000000000", 19}, {"7", 5}}) +
                         lineOf({{"", -10}, {"0", 10}, {"0", 22}, {"0", 10}, {"0", 8}, {"0", 1}, {"0", 19}, {"0", 5}}) +
                         lineOf({{"a,\"b\" c", -10}, {"0", 10}, {"0", 22}, {"20241231", 10}, {"0", 8}, {"0", 1},
                                 {"0", 19}, {"-3", 5}});
  EXPECT_EQ(text("ADDR.TXT"), expected);
}

TEST_F(TextExport, DelimitedValuesQuoteOnlyTextsAndDoubleTheQuoteInside) {
  struct Case {
    char separator, quote;
    int header;
    std::string expected;
  } cases[] = {
      {',', '"', 0,
       "\"홍길동\",42,1234.50,19840305,93015,1,9000000000,7\r\n\"\",0,0,0,0,0,0,0\r\n"
       "\"a,\"\"b\"\" c\",0,0,20241231,0,0,0,-3\r\n"},
      {'\t', 0, 1,
       "NAME,AGE,SCORE,BORN,AT,OK,BIG,S\r\n홍길동\t42\t1234.50\t19840305\t93015\t1\t9000000000\t7\r\n"
       "\t0\t0\t0\t0\t0\t0\t0\r\na,\"b\" c\t0\t0\t20241231\t0\t0\t0\t-3\r\n"},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::string name = "OUT" + std::to_string(n++) + ".CSV";
    cExport r = request(name, 0, 2);
    r.separator = c.separator;
    r.quoteChar = c.quote;
    r.withHeader = c.header;
    ASSERT_EQ(toTextDelimited(table, r), 1) << message();
    EXPECT_EQ(text(name), c.expected);
  }
}

TEST_F(TextExport, PythonCsvReadsTheDelimitedValuesBack) {
  cTable* t = make("PEOPLE.YB", {{"NAME", TYPE_STR, 30}, {"AGE", TYPE_INT}, {"SCORE", TYPE_DOUBLE, 0, 3}},
                   {{std::string("김철수, \"서울\""), int64_t{31}, 0.125},
                    {Blank{}, Blank{}, Blank{}},
                    {std::string(30, 'x'), int64_t{-2147483647}, -98765.5}});
  cExport r = request("PEOPLE.CSV", 0, 2);
  r.separator = ',';
  r.quoteChar = '"';
  r.withHeader = 1;
  ASSERT_EQ(toTextDelimited(t, r), 1) << message();
  Rows rows = python(std::string(kPrintRows) +
                         "import csv\n"
                         "with open(sys.argv[1], newline='', encoding='cp949') as f:\n"
                         "    emit(list(csv.reader(f)))\n",
                     path("PEOPLE.CSV"));
  EXPECT_EQ(rows, (Rows{{"NAME", "AGE", "SCORE"},
                        {u8("김철수, \"서울\""), "31", "0.125"},
                        {"", "0", "0"},
                        {std::string(30, 'x'), "-2147483647", "-98765.500"}}));
}

TEST_F(TextExport, ARecordRangeOutsideTheTableIsRefusedBeforeAnyFile) {
  cExport r = request("BAD.CSV", 1, 3);
  EXPECT_EQ(toTextDelimited(table, r), 0);
  EXPECT_EQ(message().rfind(kMsgRecordOutOfRange, 0), 0u) << message();
  EXPECT_FALSE(exists("BAD.CSV"));
}

// A target in a folder that does not exist is refused in the system's
// words with its own name, never the name of a file beside it; nothing is
// made. (The dBASE writer asks for the drive's room first, which fails.)
TEST_F(TextExport, ATargetInAFolderThatDoesNotExistIsRefusedByItsName) {
  for (const ExportWriter& w : kExportWriters) {
    const std::string target = path("none/OUT") + w.extension;
    SCOPED_TRACE(target);
    qoErrorClear();
    cExport r = request("", 0, 2);
    r.fileName = target.c_str();
    EXPECT_EQ(w.write(table, r), 0);
    EXPECT_NE(message(), "");
    if (w.write != toDBF) {
      EXPECT_NE(message().find(target), std::string::npos) << message();
    }
    EXPECT_EQ(message().find("$$$"), std::string::npos) << message();
    EXPECT_FALSE(std::filesystem::exists(path("none")));
  }
}

// A file with the side name an export falls back to (where the file
// system has no files without a name) belongs to someone else and is kept.
TEST_F(TextExport, AFileOfTheSideNameIsKept) {
  writeBytes("OUT.CSV.$$$", {'m', 'i', 'n', 'e'});
  cExport r = request("OUT.CSV", 0, 0);
  r.separator = ',';
  ASSERT_EQ(toTextDelimited(table, r), 1) << message();
  EXPECT_EQ(text("OUT.CSV"), "홍길동,42,1234.50,19840305,93015,1,9000000000,7\r\n");
  EXPECT_EQ(text("OUT.CSV.$$$"), "mine");
  EXPECT_FALSE(exists("OUT.CSV.$1"));
}

// Every writer shows the shared bar (set up empty) under the exports'
// title while it works: the text and dBASE forms count by logical record
// number, so a later range starts part-way along; the workbook counts its
// records read and then its rows written, five steps a record.
TEST_F(TextExport, EveryWriterMovesTheSharedBarUnderTheExportsTitle) {
  for (const ExportWriter& w : kExportWriters) {
    const std::string target = std::string("P") + w.extension;
    SCOPED_TRACE(target);
    cProgressRecorder recorder;
    cExport r = request(target, 1, 2);
    r.separator = ',';
    ASSERT_EQ(w.write(table, r), 1) << message();
    EXPECT_EQ(recorder.titles, (std::vector<std::string>{kMsgExportProgressTitle}));
    EXPECT_EQ(recorder.started, 1);
    EXPECT_EQ(recorder.ended, 1);
    const std::vector<int> positions =
        w.write == toExcelRequest ? std::vector<int>{1, 0, 10, 30, 70} : std::vector<int>{1, 0, 66};
    EXPECT_EQ(recorder.positions, positions);
    EXPECT_EQ(progressRunning(), 0);
  }
}

}  // namespace
}  // namespace exchange_test
