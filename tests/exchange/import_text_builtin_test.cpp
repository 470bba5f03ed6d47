// dbImportText from procedure source: a new table made from a fixed-layout
// text, or the text's records appended by field name to a table that
// exists, with no temporary table left behind; importExcel's new table of
// a sheet; the truth each answers.
#include <gtest/gtest.h>

#include "core/messages.h"
#include "exchange/import_builtins.h"
#include "language/executor/run_context.h"
#include "language/executor/run_procedures.h"
#include "platform/testkit/message_boxes.h"
#include "services/app_info.h"
#include "tests/exchange/import_tables.h"

namespace import_test {
namespace {

const char kLayoutAndData[] = "NAME, AGE, BIRTH\r\nstr, int, date\r\n1 11 14\r\n10 3 10\r\nABC       0311999-12-31\r\nKIM\r\n";

class ImportTextBuiltin : public ImportFolder {
 protected:
  void SetUp() override {
    ImportFolder::SetUp();
    qoApp()->setWorkDir((folder + "/").c_str());
  }
};

TEST_F(ImportTextBuiltin, ATableOfANewNameIsMadeFromTheText) {
  writeText("PEOPLE.TXT", kLayoutAndData);
  cRunContext context;
  char record[8] = {};
  // Names without a folder are the work folder's, with the default
  // extensions.
  ASSERT_EQ(procRunTextOnRecord("dbImportText(\"NEW\", \"PEOPLE\", \"\");", &context, 0, record), 1) << message();
  std::vector<ReadRecord> r = records("NEW.YB");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].text("NAME"), "ABC");
  EXPECT_EQ(r[0].i32("BIRTH"), 19991231);
  EXPECT_EQ(r[1].text("NAME"), "KIM");
}

TEST_F(ImportTextBuiltin, ImportExcelMakesATableOfTheSheet) {
  writeText("LIST.TXT", "CODE;TITLE\r\n7;seven\r\n");
  cRunContext context;
  char record[8] = {};
  ASSERT_EQ(procRunTextOnRecord("importExcel(\"SHEETED\", \"LIST.TXT\", \";\");", &context, 0, record), 1)
      << message();
  std::vector<ReadRecord> r = records("SHEETED.YB");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].text("CODE"), "7");
  EXPECT_EQ(r[0].text("TITLE"), "seven");
}

TEST_F(ImportTextBuiltin, ImportExcelTakesTheSheetNamedInTheProcedureFromAWorkbookXlwtWrote) {
  python(
      "import xlwt\n"
      "b = xlwt.Workbook(encoding='utf-8')\n"
      "b.add_sheet('Sheet1').write(0, 0, 'not this one')\n"
      "s = b.add_sheet('\\uba85\\ub2e8')\n"
      "for c, v in enumerate(['NAME', 'CITY']): s.write(0, c, v)\n"
      "s.write(1, 0, '\\uae40\\ucca0\\uc218'); s.write(1, 1, 'Seoul')\n"
      "s.write(2, 0, 'Lee')\n"
      "b.save('BOOK.XLS')\n");
  cRunContext context;
  char record[8] = {};
  // The sheet's name is the procedure's own text.
  ASSERT_EQ(procRunTextOnRecord("importExcel(\"FROMBOOK\", \"BOOK.XLS\", \"명단\");", &context, 0, record), 1)
      << message();
  EXPECT_EQ(fieldTexts("FROMBOOK.YB", {"NAME", "CITY"}),
            (std::vector<std::vector<std::string>>{{"김철수", "Seoul"}, {"Lee", ""}}));
}

TEST_F(ImportTextBuiltin, EachImportAnswersWhetherItsTableWasMade) {
  writeText("PEOPLE.TXT", kLayoutAndData);
  writeText("LIST.TXT", "CODE;TITLE\r\n7;seven\r\n");
  writeText("BADLAYOUT.TXT", "NAME\r\nnumber\r\n1\r\n3\r\n");
  struct Case {
    const char* call;
    bool made;
    const char* table;
    // The start of the message shown at once; else a failure leaves its
    // reason in the error state.
    const char* shown;
  } cases[] = {
      {"dbImportText(\"T1\", \"PEOPLE\", \"\")", true, "T1.YB", nullptr},
      {"dbImportText(\"T2\", \"NOTEXT\", \"\")", false, "T2.YB", nullptr},
      {"dbImportText(\"T3\", \"PEOPLE\", \"BADLAYOUT\")", false, "T3.YB", nullptr},
      {"importExcel(\"T4\", \"LIST.TXT\", \";\")", true, "T4.YB", nullptr},
      {"importExcel(\"T5\", \"NOSHEET.XLS\", \"Sheet1\")", false, "T5.YB", kMsgImportSheetFileMissing},
  };
  qoplat::testkit::MessageBoxRecorder boxes;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    cRunContext context;
    char record[8] = {};
    int holds = -1;
    size_t shownBefore = boxes.shown().size();
    qoErrorClear();
    ASSERT_EQ(runCondTrigger(c.call, &context, 0, record, &holds), 1) << message();
    EXPECT_EQ(holds, c.made ? 1 : 0);
    EXPECT_EQ(exists(c.table), c.made);
    if (c.shown) {
      ASSERT_EQ(boxes.shown().size(), shownBefore + 1);
      EXPECT_EQ(boxes.shown().back().text.rfind(c.shown, 0), 0u) << boxes.shown().back().text;
    } else {
      EXPECT_EQ(boxes.shown().size(), shownBefore);
      if (!c.made) {
        EXPECT_NE(message(), "");
      }
    }
  }
}

TEST_F(ImportTextBuiltin, AnExistingTableGetsTheRecordsByFieldName) {
  cFldList list;
  addField(list, "AGE", TYPE_INT);
  addField(list, "NAME", TYPE_STR, 6);
  addField(list, "CITY", TYPE_STR, 8);
  cTableName name(path("OLD.YB").c_str());
  int bad = -1;
  ASSERT_TRUE(name.createTableEx(list, CREATE_NO_INDEX, 0, nullptr, &bad)) << message();
  writeText("layout.txt", "NAME, AGE, BIRTH\r\nstr, int, date\r\n1 11 14\r\n10 3 10\r\n");
  writeText("data.txt", "ABC       0311999-12-31\r\nKIM       042\r\n");
  std::set<std::string> before = files();
  ASSERT_TRUE(importTextIntoTable("OLD", "data", "layout")) << message();
  EXPECT_TRUE(importTextIntoTable("OLD", "data", "layout")) << message();
  std::vector<ReadRecord> r = records("OLD.YB");
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].text("NAME"), "ABC");
  EXPECT_EQ(r[0].i32("AGE"), 31);
  EXPECT_EQ(r[0].text("CITY"), "");
  EXPECT_EQ(r[3].text("NAME"), "KIM");
  EXPECT_EQ(r[3].i32("AGE"), 42);
  table.close();
  // Nothing but the table's own side files came to be.
  std::set<std::string> after = files();
  for (const std::string& f : after)
    EXPECT_TRUE(before.count(f) || f.rfind("OLD.", 0) == 0) << f;
  // A text that does not convert leaves the table as it was.
  writeText("layout.txt", "NAME\r\nnumber\r\n1\r\n3\r\n");
  std::vector<unsigned char> kept = bytes("OLD.YB");
  EXPECT_FALSE(importTextIntoTable("OLD", "data", "layout"));
  EXPECT_EQ(bytes("OLD.YB"), kept);
  EXPECT_EQ(files(), after);
}

}  // namespace
}  // namespace import_test
