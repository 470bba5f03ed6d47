// Printing a grid's records as a list: how many pages a list takes with and
// without sum rows and column strips, which records and sum rows each page
// holds, and the PDF a print job leaves on the queue, read back as text
// and looked at as a picture.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/data_block.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "platform/clock/clock.h"
#include "platform/controls/listbox.h"
#include "platform/testkit/common_dialogs.h"
#include "platform/text/cp949.h"
#include "services/app_info.h"
#include "shell/print_functions.h"
#include "shell/resources/dialog_ids.h"
#include "storage/dictionary/dictionary.h"
#include "storage/records/table_records.h"
#include "tableview/column_layout.h"
#include "tableview/print_list_format.h"
#include "tableview/print_sheet.h"
#include "tests/shell/scripted_windows.h"
#include "tests/support/dialog_typing.h"
#include "tests/support/pdf_text.h"
#include "tests/tableview/grid_printer_fixture.h"

namespace gridtest {
namespace {

std::string pdfPageText(const std::string& pdf, int page) {
  std::string n = std::to_string(page);
  return qotest::commandOutput("pdftotext -layout -f " + n + " -l " + n + " '" + pdf + "' -");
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
      // A body with room for one row: a record a page all the same.
      {0, 1, false, 9, {{0, 1, 0, 0}, {1, 1, 0, 0}, {2, 1, 0, 0}, {3, 1, 0, 0}, {4, 1, 0, 0}, {5, 1, 0, 0},
                        {6, 1, 0, 0}, {7, 1, 0, 0}, {8, 1, 0, 0}, {9, 1, 0, 0}}},
      {1, 1, true, 10, {{0, 1, 1, 0}, {1, 1, 1, 0}, {2, 1, 1, 0}, {3, 1, 1, 0}, {4, 1, 1, 0}, {5, 1, 1, 0},
                        {6, 1, 1, 0}, {7, 1, 1, 0}, {8, 1, 1, 0}, {9, 1, 1, 0}, {10, 0, 0, 1}}},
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

TEST(ListGroupCode, TheCodeOfAGroupedRecordTakesTheFourBytesAfterTheFlagByte) {
  struct Case {
    int isSum, count, level;
    uint32_t code;
  };
  for (const Case& c : {Case{1, 5, 3, 0x80000053u}, Case{0, 0xFFFFFF, 15, 0x0FFFFFFFu}, Case{1, 0, 0, 0x80000000u},
                        Case{0, 12, 2, 0x000000C2u}}) {
    SCOPED_TRACE(c.code);
    char buffer[8] = {'*', 0, 0, 0, 0, 'x', 'x', 'x'};
    cPrintSheet::setGroupRecord(buffer, c.isSum, c.count, c.level);
    EXPECT_EQ(buffer[0], '*');
    uint32_t stored = static_cast<uint8_t>(buffer[1]) | static_cast<uint8_t>(buffer[2]) << 8 |
                      static_cast<uint8_t>(buffer[3]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(buffer[4])) << 24;
    EXPECT_EQ(stored, c.code);
    EXPECT_EQ(buffer[5], 'x');
    cPrintSheet sheet;
    EXPECT_EQ(sheet.ctRecOfGroup(buffer), c.count);
    // Without a grouped copy open no row is a sum row and none has a level.
    EXPECT_EQ(sheet.isSumRecord(buffer), 0);
    EXPECT_EQ(sheet.startFld(buffer), 0);
  }
}

class ListPrint : public GridOnPrinter {
 protected:
  // The action runs once the pages go out: the cancel window's message
  // loop, which runs between the rows, takes it from a window of the test.
  void whilePrinting(std::function<void()> action) {
    constexpr UINT kRun = WM_APP + 7;
    HWND runner = windows.popup(top, [action](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (msg != kRun) return std::nullopt;
      action();
      return 0;
    });
    PostMessageA(runner, kRun, 0, 0);
  }
};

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
  chooseFirstFormat();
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

TEST_F(ListPrint, ColumnsTooWideForThePaperPrintOnStripsOfTheirOwn) {
  if (!qotest::popplerInstalled()) GTEST_SKIP() << "poppler-utils is not installed";
  ASSERT_NE(open(), nullptr) << message();
  // Three inches each at 96 dots: two fit across the paper, three do not.
  storeListFormat(tablePathText, "WIDE",
                  {{"NAME", 300, FID_SHOWN}, {"AGE", 300, FID_SHOWN | FID_RIGHT}, {"BORN", 300, FID_SHOWN},
                   {"MEMO", 300, FID_SHOWN}, {"PHOTO", 300, FID_SHOWN}});
  forgetPrinted();
  chooseFirstFormat();
  ASSERT_EQ(grid->print(0), 1) << message();
  cPrintSheet* sheet = grid->printSheetOf();
  ASSERT_EQ(sheet->stripCount, 3);
  EXPECT_EQ(sheet->stripStart[0], 0);
  EXPECT_EQ(sheet->stripStart[1], 2);
  EXPECT_EQ(sheet->stripStart[2], 4);
  EXPECT_EQ(sheet->stripStart[3], 5);
  EXPECT_EQ(sheet->lastPage, 2);
  std::string pdf = printedFile();
  ASSERT_FALSE(pdf.empty());
  EXPECT_EQ(qotest::pdfInfo(pdf, "Pages"), "3");
  const char* heads[][2] = {{"NAME", "BORN"}, {"BORN", "NAME"}, {"PHOTO", "MEMO"}};
  const char* numbers[] = {"1-1", "1-2", "1-3"};
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE(page);
    std::string text = pdfPageText(pdf, page);
    EXPECT_NE(text.find(heads[page - 1][0]), std::string::npos) << text;
    EXPECT_EQ(text.find(heads[page - 1][1]), std::string::npos) << text;
    EXPECT_NE(text.find(numbers[page - 1]), std::string::npos) << text;
  }
  // The counts stand under the first strip only.
  EXPECT_NE(pdfPageText(pdf, 1).find(qoplat::cp949ToUtf8("자료수: 3")), std::string::npos);
  EXPECT_EQ(pdfPageText(pdf, 2).find(qoplat::cp949ToUtf8("자료수")), std::string::npos);
  qotest::commandOutput("pdftoppm -png -r 40 -f 2 -singlefile '" + pdf + "' '" + std::string(QO_TEST_BINARY_DIR) +
                        "/list_second_strip'");
}

TEST_F(ListPrint, ThePagesAndCopiesChosenInThePrintDialogArePrinted) {
  if (!qotest::popplerInstalled()) GTEST_SKIP() << "poppler-utils is not installed";
  ASSERT_NE(open(numberedPeople(150)), nullptr) << message();
  qoplat::testkit::CommonDialogRecorder dialogs;
  int offeredFrom = 0, offeredTo = 0;
  dialogs.confirm([&](void* record) {
    auto* pd = static_cast<PRINTDLGA*>(record);
    offeredFrom = pd->nFromPage;
    offeredTo = pd->nToPage;
    pd->Flags |= PD_PAGENUMS;
    pd->nFromPage = 2;
    pd->nToPage = 3;
    pd->nCopies = 2;
  });
  forgetPrinted();
  ASSERT_EQ(grid->print(1), 1) << message();
  cPrintSheet* sheet = grid->printSheetOf();
  ASSERT_GE(sheet->lastPage, 2);  // at least three pages
  EXPECT_EQ(offeredFrom, 1);
  EXPECT_EQ(offeredTo, sheet->lastPage + 1);
  std::string pdf = printedFile();
  ASSERT_FALSE(pdf.empty());
  EXPECT_EQ(qotest::pdfInfo(pdf, "Pages"), "4");
  // The first printed page starts with the second page's first record.
  std::string second = "P" + std::to_string(sheet->rowsPerPage + 1);
  for (int page : {1, 3}) {
    std::string text = pdfPageText(pdf, page);
    EXPECT_NE(text.find(second), std::string::npos) << page;
    EXPECT_EQ(text.find(qoplat::cp949ToUtf8("총자료수")), std::string::npos) << page;
  }
}

TEST_F(ListPrint, CancellingThePrintDialogPrintsNothingAndSaysNothing) {
  ASSERT_NE(open(), nullptr) << message();
  qoplat::testkit::CommonDialogRecorder dialogs;
  dialogs.cancel();
  forgetPrinted();
  boxes.clear();
  EXPECT_EQ(grid->print(1), 0);
  ASSERT_EQ(dialogs.asked().size(), 1u);
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_FALSE(qoErrorPending()) << message();
  EXPECT_TRUE(printedFile().empty());
  EXPECT_TRUE(IsWindowEnabled(top));
}

TEST_F(ListPrint, MarginsLeavingLessThanAnInchAreRefusedAndNothingPrints) {
  ASSERT_NE(open(), nullptr) << message();
  storeListFormat(tablePathText, "NARROW", {{"NAME", 100, FID_SHOWN}}, 1000);
  forgetPrinted();
  boxes.clear();
  chooseFirstFormat();
  EXPECT_EQ(grid->print(0), 0);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "여백을 너무 크게 설정했습니다.");
  EXPECT_EQ(grid->printSheetOf(), nullptr);  // the view keeps no sheet it cannot use
  EXPECT_TRUE(printedFile().empty());
}

TEST_F(ListPrint, AnEmptyTablePrintsNoPageWithoutSumsAndTheGrandTotalOnEachStripWithThem) {
  if (!qotest::popplerInstalled()) GTEST_SKIP() << "poppler-utils is not installed";
  ASSERT_NE(open(numberedPeople(0)), nullptr) << message();
  // Named in the order the format dialog lists them.
  storeListFormat(tablePathText, "A_PLAIN", {{"NAME", 120, FID_SHOWN}, {"AGE", 60, FID_SHOWN | FID_RIGHT}});
  storeListFormat(tablePathText, "B_SUMS",
                  {{"NAME", 120, FID_SHOWN}, {"AGE", 60, FID_SHOWN | FID_RIGHT | FID_SUM}});
  // Three inches each: NAME and AGE on the first strip, BORN on a second.
  storeListFormat(tablePathText, "C_STRIPS",
                  {{"NAME", 300, FID_SHOWN}, {"AGE", 300, FID_SHOWN | FID_RIGHT | FID_SUM}, {"BORN", 300, FID_SHOWN}});
  struct Case {
    int row;
    int lastPage;
  };
  for (const Case& c : {Case{0, -1}, Case{1, 0}, Case{2, 1}}) {
    SCOPED_TRACE(c.row);
    forgetPrinted();
    boxes.clear();
    chooseFormat(c.row);
    ASSERT_EQ(grid->print(0), 1) << message();
    EXPECT_EQ(grid->printSheetOf()->lastPage, c.lastPage);
    EXPECT_TRUE(boxes.shown().empty());
    std::string pdf = printedFile();
    if (c.lastPage < 0) {
      // Not even a blank sheet reaches the printer.
      EXPECT_TRUE(pdf.empty());
      continue;
    }
    ASSERT_FALSE(pdf.empty());
    EXPECT_EQ(qotest::pdfInfo(pdf, "Pages"), std::to_string(c.lastPage + 1));
    for (int page = 1; page <= c.lastPage + 1; ++page) {
      std::string text = pdfPageText(pdf, page);
      EXPECT_NE(text.find(qoplat::cp949ToUtf8("총계")), std::string::npos) << page << text;
      EXPECT_EQ(text.find("P1"), std::string::npos) << page << text;
    }
    EXPECT_NE(pdfPageText(pdf, 1).find(qoplat::cp949ToUtf8("자료수: 0 , 총자료수: 0")), std::string::npos);
  }
}

TEST_F(ListPrint, TheTitleBandCarriesTheDateAndTimeOfPrintingAsTheFlagsAsk) {
  if (!qotest::popplerInstalled()) GTEST_SKIP() << "poppler-utils is not installed";
  ASSERT_NE(open(), nullptr) << message();
  ASSERT_EQ(grid->loadPrintFormat(), 1) << message();
  cPrintSheet* sheet = grid->printSheetOf();
  // Numbers without leading zeros: "2026.3.7 " for the date, "9:5" for the
  // time.
  auto dated = [](int32_t flags) {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    std::string text;
    if (flags & PL_DATE)
      text = std::to_string(now.wYear) + "." + std::to_string(now.wMonth) + "." + std::to_string(now.wDay) + " ";
    if (flags & PL_TIME) text += std::to_string(now.wHour) + ":" + std::to_string(now.wMinute);
    return text;
  };
  for (int32_t flags : std::vector<int32_t>{0, PL_DATE, PL_TIME, PL_DATE | PL_TIME}) {
    SCOPED_TRACE(flags);
    sheet->flags = (kPrintListDefaultFlags & ~(PL_DATE | PL_TIME)) | flags;
    std::string before = dated(flags);
    ASSERT_EQ(sheet->calcMetrics(), 1) << message();
    std::string after = dated(flags);
    std::string shown = sheet->dateText.hasContent() ? std::string(sheet->dateText.data()) : "";
    EXPECT_TRUE(shown == before || shown == after) << "[" << shown << "] [" << before << "]";
  }
  // A new format dates its pages.
  forgetPrinted();
  ASSERT_EQ(grid->print(0), 1) << message();
  std::string today = dated(PL_DATE);
  today.pop_back();
  std::string pdf = printedFile();
  ASSERT_FALSE(pdf.empty());
  EXPECT_NE(pdfPageText(pdf, 1).find(today), std::string::npos) << today;
}

TEST_F(ListPrint, ValuesPrintAsTheFormatAsksAndSumsWithThousandsSeparators) {
  if (!qotest::popplerInstalled()) GTEST_SKIP() << "poppler-utils is not installed";
  cFldList list;
  addField(list, "NAME", TYPE_STR, 12);
  cFld* price = list.append();
  price->setName("PRICE");
  price->type = TYPE_DOUBLE;
  price->decimals = 2;
  addField(list, "BIG", TYPE_DOUBLE);
  addField(list, "QTY", TYPE_INT);
  ASSERT_TRUE(formtest::createOpenTable(list, tablePathText, table)) << message();
  // Pear's QTY is empty ("?" typed).
  std::vector<char> buffer(static_cast<size_t>(table.recSize()));
  for (const std::vector<std::string>& row : std::vector<std::vector<std::string>>{
           {"Apple", "1234.5", "123456789012345", "1234"}, {"Pear", "2000.25", "5", "?"}}) {
    table.records().recNew(buffer.data());
    for (size_t f = 0; f < row.size(); ++f) setText(table, buffer.data(), static_cast<int>(f), row[f]);
    uint32_t flags = 0;
    ASSERT_TRUE(table.records().recAppend(buffer.data(), 1, 0, nullptr, &flags)) << message();
  }
  ASSERT_NE(openView(), nullptr) << message();
  const std::vector<std::tuple<std::string, int, uint16_t>> columns = {
      {"NAME", 80, FID_SHOWN},
      {"PRICE", 120, FID_SHOWN | FID_RIGHT | FID_SUM},
      {"BIG", 70, FID_SHOWN | FID_RIGHT},
      {"QTY", 80, FID_SHOWN | FID_RIGHT | FID_SUM}};
  storeListFormat(tablePathText, "A_ASKED", columns);
  // The same columns with empty values printed blank.
  storeListFormat(tablePathText, "B_BLANK", columns);
  cData item;
  ASSERT_EQ(dicxGetData(tablePathText.c_str(), "B_BLANK", DIC_PRINT_LAYOUT, item), 1);
  PrintListRecord blank;
  ASSERT_EQ(decodePrintList(item.dataptr(), item.size(), blank), 1);
  blank.flags |= PL_BLANK_EMPTY;
  std::string bytes = encodePrintList(blank);
  ASSERT_EQ(dicxReplaceData(tablePathText.c_str(), "B_BLANK", DIC_PRINT_LAYOUT, bytes.data(),
                            static_cast<int32_t>(bytes.size())),
            1);
  struct Case {
    int row;
    bool questionMark;  // the empty QTY of Pear
  };
  for (const Case& c : {Case{0, true}, Case{1, false}}) {
    SCOPED_TRACE(c.row);
    forgetPrinted();
    chooseFormat(c.row);
    ASSERT_EQ(grid->print(0), 1) << message();
    std::string pdf = printedFile();
    ASSERT_FALSE(pdf.empty());
    std::string text = pdfPageText(pdf, 1);
    // The number too wide for its column: one significant digit.
    EXPECT_NE(text.find("1e+014"), std::string::npos) << text;
    EXPECT_EQ(text.find("123456789012345"), std::string::npos) << text;
    // The grand total: the double with its decimals, both with separators.
    EXPECT_NE(text.find("3,234.75"), std::string::npos) << text;
    EXPECT_NE(text.find("1,234"), std::string::npos) << text;
    EXPECT_EQ(text.find('?') != std::string::npos, c.questionMark) << text;
    if (c.row == 0)
      qotest::commandOutput("pdftoppm -png -r 120 -x 0 -y 0 -W 1000 -H 330 -f 1 -singlefile '" + pdf + "' '" +
                            std::string(QO_TEST_BINARY_DIR) + "/list_values_page'");
  }
}

TEST_F(ListPrint, MarginsAndColumnsAreFittedToThePrintersPaper) {
  ASSERT_NE(open(), nullptr) << message();
  // No margins at all, and a column far wider than the paper.
  storeListFormat(tablePathText, "EDGE", {{"NAME", 2000, FID_SHOWN}, {"AGE", 60, FID_SHOWN | FID_RIGHT}}, 0);
  chooseFirstFormat();
  ASSERT_EQ(grid->loadPrintFormat(), 1) << message();
  cPrintSheet* sheet = grid->printSheetOf();
  // Each margin grew in whole millimetres just until it covers the edge the
  // printer cannot print on.
  struct Edge {
    const char* name;
    uint16_t margin;
    int dpi;
    int inside;  // the margin's distance into the printable area
  };
  const Edge edges[] = {{"left", sheet->marginLeft, sheet->printerDpiX, sheet->marginRect.left},
                        {"top", sheet->marginTop, sheet->printerDpiY, sheet->marginRect.top},
                        {"right", sheet->marginRight, sheet->printerDpiX, sheet->pageCx - sheet->marginRect.right},
                        {"bottom", sheet->marginBottom, sheet->printerDpiY, sheet->pageCy - sheet->marginRect.bottom}};
  for (const Edge& e : edges) {
    SCOPED_TRACE(e.name);
    EXPECT_GT(e.margin, 0);
    EXPECT_EQ(e.margin % 10, 0);
    const int device = e.margin * e.dpi / 254;
    const int border = device - e.inside;
    EXPECT_GT(border, 0);
    EXPECT_GE(e.inside, 0);
    EXPECT_LT((e.margin - 10) * e.dpi / 254, border);
  }
  // The wide column is narrowed to the body less 20 units, on one strip
  // with AGE after it on a second.
  const int body = sheet->bodyRect.right - sheet->bodyRect.left;
  EXPECT_EQ(sheet->fids->cx(0), body - 20);
  EXPECT_EQ(sheet->stripCount, 2);
  // The grown margins are what the format keeps.
  ASSERT_EQ(grid->savePrintList(tablePathText.c_str(), "EDGE"), 1) << message();
  cData item;
  ASSERT_EQ(dicxGetData(tablePathText.c_str(), "EDGE", DIC_PRINT_LAYOUT, item), 1);
  PrintListRecord record;
  ASSERT_EQ(decodePrintList(item.dataptr(), item.size(), record), 1);
  EXPECT_EQ(record.margins[0], sheet->marginLeft);
  EXPECT_EQ(record.margins[1], sheet->marginTop);
  EXPECT_EQ(record.margins[2], sheet->marginRight);
  EXPECT_EQ(record.margins[3], sheet->marginBottom);
}

TEST_F(ListPrint, APrinterGoneWhileTheListPrintsIsSaidAndTheListIsNotTakenForPrinted) {
  ASSERT_NE(open(numberedPeople(150)), nullptr) << message();
  // The queue is taken away while the pages go out, and put back whatever
  // happens.
  struct QueueBack {
    ~QueueBack() { server->addFileQueue("office", *output / "office.pdf", true); }
  } queueBack;
  forgetPrinted();
  boxes.clear();
  whilePrinting([] { server->removeQueue("office"); });
  EXPECT_EQ(grid->print(0), 0);
  ASSERT_EQ(boxes.shown().size(), 1u);
  // The system's words for a printer that is not there.
  EXPECT_NE(boxes.shown()[0].text.find("장치가 준비되지 않았습니다."), std::string::npos) << boxes.shown()[0].text;
  EXPECT_FALSE(qoErrorPending());
  EXPECT_TRUE(IsWindowEnabled(top));
  EXPECT_TRUE(printedFile().empty());
}

TEST_F(ListPrint, CancellingInTheCancelWindowStopsTheListAndLeavesNoDocument) {
  ASSERT_NE(open(numberedPeople(150)), nullptr) << message();
  forgetPrinted();
  boxes.clear();
  whilePrinting([] { SendMessageA(printCancelDialog(), WM_COMMAND, IDCANCEL, 0); });
  EXPECT_EQ(grid->print(0), 0);
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_FALSE(qoErrorPending()) << message();
  EXPECT_EQ(printCancelDialog(), nullptr);
  EXPECT_TRUE(IsWindowEnabled(top));
  EXPECT_TRUE(printedFile().empty());
}

TEST_F(ListPrint, AnotherPrintersResolutionScalesTheColumnsAndTheBandsKeptInPrinterUnits) {
  ASSERT_NE(open(), nullptr) << message();
  storeListFormat(tablePathText, "BANDS", {{"NAME", 120, FID_SHOWN}, {"AGE", 60, FID_SHOWN | FID_RIGHT}}, 150, "목록",
                  {100, 0, 80, 60, 0});
  chooseFirstFormat();
  ASSERT_EQ(grid->loadPrintFormat(), 1) << message();
  cPrintSheet* sheet = grid->printSheetOf();
  ASSERT_EQ(sheet->printerDpiX, 600);
  ASSERT_EQ(sheet->printerDpiY, 600);
  const int widths[] = {sheet->fids->cx(0), sheet->fids->cx(1)};
  // The heights stored as 0 were worked out from the font.
  const int subTitle = sheet->subTitleHeight, footer = sheet->footerHeight;
  ASSERT_GT(subTitle, 0);
  // As if the format had last been worked out for a printer of half the
  // resolution: every width and height kept in printer units doubles.
  sheet->printerDpiX = sheet->printerDpiY = 300;
  ASSERT_EQ(sheet->calcMetrics(), 1) << message();
  EXPECT_EQ(sheet->printerDpiX, 600);
  EXPECT_EQ(sheet->fids->cx(0), 2 * widths[0]);
  EXPECT_EQ(sheet->fids->cx(1), 2 * widths[1]);
  EXPECT_EQ(sheet->titleHeight, 200);
  EXPECT_EQ(sheet->fieldNameHeight, 160);
  EXPECT_EQ(sheet->recordHeight, 120);
  EXPECT_EQ(sheet->subTitleHeight, 2 * subTitle);
  EXPECT_EQ(sheet->footerHeight, 2 * footer);
  EXPECT_EQ(sheet->fids->rowCy, 120);
  // The same resolution again changes nothing.
  ASSERT_EQ(sheet->calcMetrics(), 1) << message();
  EXPECT_EQ(sheet->fids->cx(0), 2 * widths[0]);
  EXPECT_EQ(sheet->recordHeight, 120);
}

TEST_F(ListPrint, AGroupedFormatWithoutTheDesignerPrintsThePlainRecords) {
  if (!qotest::popplerInstalled()) GTEST_SKIP() << "poppler-utils is not installed";
  ASSERT_NE(open(numberedPeople(5)), nullptr) << message();
  // No designer module is registered to make the grouped copy.
  ASSERT_EQ(qoApp()->instQOLD(), nullptr);
  storeListFormat(tablePathText, "GROUPS",
                  {{"NAME", 120, FID_SHOWN | FID_GROUP}, {"AGE", 60, FID_SHOWN | FID_RIGHT | FID_SUM}}, 150, "묶음",
                  {}, 735 | PL_GROUP_MODE | PL_GROUP_LABELS);
  forgetPrinted();
  chooseFirstFormat();
  ASSERT_EQ(grid->print(0), 1) << message();
  cPrintSheet* sheet = grid->printSheetOf();
  EXPECT_EQ(sheet->groupTable, nullptr);
  EXPECT_EQ(sheet->ctGroup(), 1);
  EXPECT_EQ(sheet->sumFidCount(), 0);  // no page sums in group mode
  std::string pdf = printedFile();
  ASSERT_FALSE(pdf.empty());
  std::string text = qotest::pdfText(pdf);
  // Every record with its group value, no sum rows and no record counts.
  for (const char* shown : {"P1", "P5", "21", "25"}) EXPECT_NE(text.find(shown), std::string::npos) << shown;
  for (const char* absent : {"총계", "계", "자료수"})
    EXPECT_EQ(text.find(qoplat::cp949ToUtf8(absent)), std::string::npos) << absent << " in " << text;
  EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace
}  // namespace gridtest
