// Printing a grid's records as a list: how many pages a list takes with and
// without sum rows and column strips, which records and sum rows each page
// holds, and the PDF a print job leaves on the queue, read back as text
// and looked at as a picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/messages.h"
#include "platform/text/cp949.h"
#include "storage/dictionary/dictionary.h"
#include "tableview/column_layout.h"
#include "tableview/print_list_format.h"
#include "tableview/print_sheet.h"
#include "platform/controls/listbox.h"
#include "shell/resources/dialog_ids.h"
#include "tests/shell/scripted_windows.h"
#include "tests/support/dialog_typing.h"
#include "tests/support/pdf_text.h"
#include "tests/tableview/grid_printer_fixture.h"

namespace gridtest {
namespace {

std::vector<formtest::Person> numberedPeople(int n) {
  std::vector<formtest::Person> rows;
  for (int i = 1; i <= n; ++i) rows.push_back({"P" + std::to_string(i), 20 + i});
  return rows;
}

struct PagesCase {
  int rowsPerPage;
  int strips;
  bool sums;
  int lastPage;
  // Per page row: first record, count, page-sum row, grand-total row.
  std::vector<std::vector<int>> rows;
};

class ListPages : public GridAlone {};

TEST_F(ListPages, RecordsSumRowsAndStripsAreSharedOutOverThePages) {
  ASSERT_NE(open(numberedPeople(10)), nullptr) << message();
  const PagesCase cases[] = {
      {4, 1, false, 2, {{0, 4, 0, 0}, {4, 4, 0, 0}, {8, 2, 0, 0}}},
      {5, 2, false, 3, {{0, 5, 0, 0}, {5, 5, 0, 0}}},
      {11, 1, true, 0, {{0, 10, 0, 1}}},
      {4, 1, true, 3, {{0, 3, 1, 0}, {3, 3, 1, 0}, {6, 3, 1, 0}, {9, 1, 1, 1}}},
      // The grand total alone on a page row of its own.
      {6, 1, true, 2, {{0, 5, 1, 0}, {5, 5, 1, 0}, {10, 0, 0, 1}}},
      // As many records as rows, across two strips: two page rows.
      {10, 2, true, 3, {{0, 9, 1, 0}, {9, 1, 1, 1}}},
  };
  for (const PagesCase& c : cases) {
    SCOPED_TRACE("rows " + std::to_string(c.rowsPerPage) + " strips " + std::to_string(c.strips) +
                 (c.sums ? " with sums" : ""));
    std::unique_ptr<cPrintSheet> sheet(newPrintSheet(grid));
    sheet->fids = grid->layout()->clone(1);
    if (c.sums) sheet->fids->addFlag(1, FID_SUM);
    sheet->rowsPerPage = static_cast<int16_t>(c.rowsPerPage);
    sheet->stripCount = static_cast<int16_t>(c.strips);
    sheet->stripStart[0] = 0;
    if (c.strips == 2) sheet->stripStart[1] = 2;
    sheet->stripStart[c.strips] = static_cast<int16_t>(sheet->fids->count());
    sheet->calcLastPage();
    EXPECT_EQ(sheet->lastPage, c.lastPage);
    ASSERT_EQ(sheet->pageRows(), static_cast<int>(c.rows.size()));
    for (int p = 0; p <= sheet->lastPage; ++p) {
      SCOPED_TRACE("page " + std::to_string(p));
      ListPage page = sheet->pageLayout(p);
      const std::vector<int>& want = c.rows[static_cast<size_t>(p / c.strips)];
      EXPECT_EQ(page.first, want[0]);
      EXPECT_EQ(page.count, want[1]);
      EXPECT_EQ(page.pageSum, want[2]);
      EXPECT_EQ(page.grandTotal, want[3]);
      EXPECT_EQ(page.strip, p % c.strips);
      EXPECT_EQ(page.stripNumber, c.strips == 1 ? 0 : p % c.strips + 1);
      EXPECT_EQ(page.firstColumn, c.strips == 2 && p % 2 ? 2 : 0);
    }
  }
}

class ListPrint : public GridOnPrinter {};

TEST_F(ListPrint, ANewFormatPrintsEveryRecordWithTitlesCountsAndPageNumbers) {
  if (!qotest::popplerInstalled()) GTEST_SKIP() << "poppler-utils is not installed";
  ASSERT_NE(open(numberedPeople(70)), nullptr) << message();
  forgetPrinted();
  ASSERT_EQ(grid->print(0), 1) << message();
  cPrintSheet* sheet = grid->printSheetOf();
  ASSERT_NE(sheet, nullptr);
  int pages = sheet->lastPage + 1;
  ASSERT_GE(pages, 2);  // 70 rows do not fit one page
  std::string pdf = printedFile();
  ASSERT_FALSE(pdf.empty());
  EXPECT_EQ(qotest::pdfInfo(pdf, "Pages"), std::to_string(pages));
  std::string text = qotest::pdfText(pdf);
  for (const std::string& shown : {std::string("제목"), std::string("부제목"), std::string("NAME"), std::string("AGE"),
                                   std::string("P1"), std::string("P70"), std::string("자료수: ") +
                                   std::to_string(sheet->rowsPerPage), std::string("총자료수: 70")})
    EXPECT_NE(text.find(qoplat::cp949ToUtf8(shown)), std::string::npos) << shown << " in " << text;
  EXPECT_NE(text.find("90"), std::string::npos);  // P70's age
  qotest::commandOutput("pdftoppm -png -r 40 -f 1 -singlefile '" + pdf + "' '" + std::string(QO_TEST_BINARY_DIR) +
                        "/list_printed_page'");
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(ListPrint, AStoredFormatWithASumColumnPrintsPageSumsAndTheGrandTotal) {
  if (!qotest::popplerInstalled()) GTEST_SKIP() << "poppler-utils is not installed";
  ASSERT_NE(open(numberedPeople(5)), nullptr) << message();
  // A format of two columns, AGE summed, titled in Korean.
  PrintListRecord record;
  record.title = "나이 합계";
  record.subTitle = "오른쪽 부제목";
  record.flags = 735 | PL_SUBTITLE_RIGHT;
  record.flags &= ~PL_SUBTITLE_CENTER;
  for (uint16_t& m : record.margins) m = 200;
  PrintListColumn name;
  name.name = "NAME";
  name.width = 120;
  name.flags = FID_SHOWN;
  name.bkColor = 0xFFFFFF;
  PrintListColumn age = name;
  age.name = "AGE";
  age.width = 80;
  age.flags = FID_SHOWN | FID_SUM | FID_RIGHT;
  record.columns = {name, age};
  std::string bytes = encodePrintList(record);
  ASSERT_EQ(dicxNewData(tablePathText.c_str(), "SUMS", DIC_PRINT_LAYOUT, bytes.data(),
                        static_cast<int32_t>(bytes.size())),
            1);
  forgetPrinted();
  shelltest::inSteps(ui, {[&] {
    HWND dialog = GetActiveWindow();
    SendDlgItemMessageA(dialog, qo::dlg::kDicNames, LB_SETCURSEL, 0, 0);
    qotest::clickItem(ui, dialog, IDOK);
  }});
  ASSERT_EQ(grid->print(0), 1) << message();
  cPrintSheet* sheet = grid->printSheetOf();
  EXPECT_STREQ(sheet->printName, "SUMS");
  EXPECT_EQ(sheet->lastPage, 0);
  std::string pdf = printedFile();
  ASSERT_FALSE(pdf.empty());
  std::string text = qotest::pdfText(pdf);
  // 21 + 22 + 23 + 24 + 25 under the one page's grand total.
  for (const std::string& shown : {std::string("나이 합계"), std::string("오른쪽 부제목"), std::string("총계"),
                                   std::string("115"), std::string("P5")})
    EXPECT_NE(text.find(qoplat::cp949ToUtf8(shown)), std::string::npos) << shown << " in " << text;
  EXPECT_EQ(text.find("BORN"), std::string::npos);
  qotest::commandOutput("pdftoppm -png -r 120 -x 0 -y 0 -W 1000 -H 330 -f 1 -singlefile '" + pdf + "' '" + std::string(QO_TEST_BINARY_DIR) +
                        "/list_sums_page'");
}

}  // namespace
}  // namespace gridtest
