// exportExcel from procedure source: the run's table, in its order, with
// the named fields that exist, into a workbook xlrd reads; a folder that
// does not exist is told at once; the answer says whether a workbook was
// written.
#include "core/messages.h"
#include "export_tables.h"
#include "language/executor/run_context.h"
#include "language/executor/run_procedures.h"
#include "language/executor/stored_run_table.h"
#include "platform/testkit/message_boxes.h"
#include "storage/records/table_records.h"
#include "storage/sorting/table_selection.h"

namespace exchange_test {
namespace {

class ExportExcelBuiltin : public ExportTables {
 protected:
  void SetUp() override {
    ExportTables::SetUp();
    table = make("ADDR.YB", {{"NAME", TYPE_STR, 10}, {"AGE", TYPE_INT}, {"SCORE", TYPE_DOUBLE, 0, 1}},
                 {{std::string("홍길동"), int64_t{42}, 1.5}, {std::string("kim"), int64_t{7}, 0.0}});
    run = std::make_unique<cStoredRunTable>(*table);
  }
  void TearDown() override {
    run.reset();
    ExportTables::TearDown();
  }
  // Runs the source on the first record; the procedure's "ok" variable.
  bool runs(const std::string& source) {
    std::vector<char> record(static_cast<size_t>(table->recSize()), 0);
    table->records().recRead(record.data(), 0);
    cRunContext c;
    c.table = run.get();
    return procRunTextOnRecord(source.c_str(), &c, 0, record.data()) == 1;
  }
  // The truth exportExcel(file, names) answers, asked in a condition on
  // the first record, with or without the run's table.
  bool answer(const std::string& file, const std::string& names, bool withTable) {
    std::vector<char> record(static_cast<size_t>(table->recSize()), 0);
    table->records().recRead(record.data(), 0);
    cRunContext c;
    if (withTable) c.table = run.get();
    int holds = -1;
    std::string condition = "exportExcel(" + literal(file) + ", \"" + names + "\")";
    EXPECT_EQ(runCondTrigger(condition.c_str(), &c, 0, record.data(), &holds), 1) << message();
    return holds == 1;
  }
  // A path as a text literal: "/" is the escape character, so it is doubled.
  static std::string literal(const std::string& p) {
    std::string out;
    for (char ch : p) {
      out.push_back(ch);
      if (ch == '/') out.push_back('/');
    }
    return "\"" + out + "\"";
  }
  cTable* table = nullptr;
  std::unique_ptr<cStoredRunTable> run;
};

TEST_F(ExportExcelBuiltin, TheNamedFieldsOfTheRunsTableGoToAWorkbook) {
  ASSERT_EQ(table->selection().sortFld(1, 0), 1) << message();
  ASSERT_TRUE(runs("exportExcel(" + literal(path("OUT.XLS")) + ", \" SCORE ; NOPE, NAME\");"))
      << message();
  ASSERT_TRUE(exists("OUT.XLS")) << message();
  // The name the table lacks is skipped, its lookup's message left.
  EXPECT_EQ(message().rfind(kMsgBadFieldName, 0), 0u) << message();
  EXPECT_NE(message().find("NOPE"), std::string::npos) << message();
  Rows rows = python(std::string(kPrintRows) +
                         "import xlrd\n"
                         "s = xlrd.open_workbook(sys.argv[1]).sheet_by_name('Sheet1')\n"
                         "emit([[str(v) for v in s.row_values(r)] for r in range(s.nrows)])\n",
                     path("OUT.XLS"));
  EXPECT_EQ(rows, (Rows{{"SCORE", "NAME"}, {"0.0", "kim"}, {"1.5", u8("홍길동")}}));
}

TEST_F(ExportExcelBuiltin, AFolderThatDoesNotExistIsShownWithTheFunctionsName) {
  qoplat::testkit::MessageBoxRecorder boxes;
  std::string missing = path("no/such");
  ASSERT_TRUE(runs("exportExcel(" + literal(missing + "/OUT.XLS") + ", \"NAME\");"));
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, std::string(kMsgExportFolderMissing) + "\r\n" + missing + "/\r\n" +
                                        kMsgExportUsedFunction + "exportExcel");
  EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(ExportExcelBuiltin, TheAnswerIsTrueOnlyWhenAWorkbookIsWritten) {
  qoplat::testkit::MessageBoxRecorder boxes;
  struct Case {
    const char* what;
    std::string file;
    const char* names;
    bool withTable;
    bool written;
    size_t boxesShown;
  } cases[] = {
      {"the fields that exist", path("A.XLS"), "NAME;AGE", true, true, 0},
      {"one of the names unknown", path("B.XLS"), "AGE, NOPE", true, true, 0},
      {"no table in the run", path("C.XLS"), "NAME", false, false, 0},
      {"a folder that does not exist", path("gone/D.XLS"), "NAME", true, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    size_t shownBefore = boxes.shown().size();
    EXPECT_EQ(answer(c.file, c.names, c.withTable), c.written);
    EXPECT_EQ(std::filesystem::exists(c.file), c.written);
    EXPECT_EQ(boxes.shown().size() - shownBefore, c.boxesShown);
  }
  // The unknown name is skipped: the other field is the one column.
  Rows rows = python(std::string(kPrintRows) +
                         "import xlrd\n"
                         "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                         "emit([[str(v) for v in s.row_values(r)] for r in range(s.nrows)])\n",
                     path("B.XLS"));
  EXPECT_EQ(rows, (Rows{{"AGE"}, {"42.0"}, {"7.0"}}));
}

}  // namespace
}  // namespace exchange_test
