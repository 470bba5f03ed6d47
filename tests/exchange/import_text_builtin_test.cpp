// dbImportText from procedure source: a new table made from a fixed-layout
// text, or the text's records appended by field name to a table that
// exists, with no temporary table left behind; importExcel's new table of
// a sheet.
#include <gtest/gtest.h>

#include "exchange/import_builtins.h"
#include "language/executor/run_context.h"
#include "language/executor/run_procedures.h"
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
