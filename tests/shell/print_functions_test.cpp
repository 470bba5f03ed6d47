// The printing layer against a private print server: printers found by name
// or as the default, their device contexts and measures, print jobs of
// several pages that reach the server's queue with the cancel dialog
// showing the page, the print and page set-up dialogs driven as a person
// would, and what a person is told when the server, the printer or the
// person stops the job.
#include "shell/print_functions.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/messages.h"
#include "platform/controls/dialog.h"
#include "platform/testkit/common_dialogs.h"
#include "platform/testkit/message_boxes.h"
#include "platform/testkit/print_server.h"
#include "platform/testkit/temp_folder.h"
#include "platform/testkit/ui_driver.h"
#include "platform/text/cp949.h"
#include "platform/window/window.h"
#include "services/app_info.h"
#include "shell/dialog_runners.h"
#include "shell/library_objects.h"
#include "shell/report_page_setup.h"
#include "tests/shell/scripted_windows.h"
#include "tests/support/dialog_typing.h"
#include "tests/support/error_text.h"
#include "tests/support/pdf_text.h"

namespace {

using qoplat::testkit::CommonDialogRecorder;
using qoplat::testkit::PrintServer;
using qoplat::testkit::TempFolder;

constexpr int kCancelDocument = 2044, kCancelRange = 2045, kCancelPage = 2046;
// The print dialog's printer list, page-range choice and page edits; the
// page set-up dialog's landscape choice and left margin.
constexpr int kPrinterList = 0x0473, kRangeChoice = 0x0422, kFromPage = 0x0480, kToPage = 0x0481;
constexpr int kLandscapeChoice = 0x0421, kLeftMargin = 0x0483;

std::string itemText(HWND dialog, int id) {
  char text[300] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

PRINTJOB newJob(const char* title, const char* printer, int showDialog, int pages) {
  PRINTJOB job{};
  std::strncpy(job.title, title, sizeof job.title - 1);
  std::strncpy(job.printer, printer, sizeof job.printer - 1);
  job.showDialog = showDialog;
  job.fromPage = 1;
  job.toPage = static_cast<uint16_t>(pages);
  job.orientation = DMORIENT_PORTRAIT;
  job.paperSize = DMPAPER_A4;
  return job;
}

// Draws a page of the job: its number in Korean, large enough to read back.
void drawPage(HDC dc, int page) {
  HFONT font = CreateFontA(-120, 0, 0, 0, FW_NORMAL, 0, 0, 0, HANGUL_CHARSET, 0, 0, 0, 0, "굴림");
  HGDIOBJ old = SelectObject(dc, font);
  std::string text = "주소록 " + std::to_string(page + 1) + "쪽";
  TextOutA(dc, 200, 200, text.c_str(), static_cast<int>(text.size()));
  SelectObject(dc, old);
  DeleteObject(font);
}

class PrintFunctions : public testing::Test {
 protected:
  void SetUp() override {
    qoErrorClear();
    top = windows.top();
    if (!PrintServer::installed()) GTEST_SKIP() << "cupsd is not installed (Debian package cups-daemon)";
    server = std::make_unique<PrintServer>();
    ASSERT_TRUE(server->running());
    // The scheduler writes the jobs as the user it runs the queue's program as.
    chmod(folder.path().c_str(), 0777);
    ASSERT_TRUE(server->addFileQueue("office", folder / "office.pdf", true));
    ASSERT_TRUE(server->addFileQueue("label", folder / "label.pdf", false));
  }
  void TearDown() override { qoErrorClear(); }

  void press(HWND dialog, int id) { qotest::clickItem(ui, dialog, id); }
  void typeOver(HWND dialog, int id, const std::string& text) { qotest::typeOverItem(ui, dialog, id, text); }

  // Prints the pages the job's context asks for (its range when one was
  // chosen), with the cancel dialog's progress noted before each page; the
  // answer of the last page call.
  int printPages(PRINTCTX& ctx, int pages, std::vector<std::string>* progress = nullptr,
                 const std::function<void(int)>& beforeEnd = {}) {
    int first = 0, last = pages - 1;
    if (ctx.pd->Flags & PD_PAGENUMS) {
      first = ctx.pd->nFromPage - 1;
      last = std::min<int>(ctx.pd->nToPage - 1, last);
    }
    prShowPageRange(first, last);
    for (int page = first; page <= last; ++page) {
      prShowPageCur(page);
      if (progress)
        progress->push_back(itemText(printCancelDialog(), kCancelRange) + " " + itemText(printCancelDialog(), kCancelPage));
      if (!prStartPage(ctx.pd->hDC)) return 0;
      drawPage(ctx.pd->hDC, page);
      if (beforeEnd) beforeEnd(page);
      if (!prEndPage(ctx.pd->hDC)) return 0;
    }
    return 1;
  }

  shelltest::ScriptedWindows windows;
  qoplat::testkit::UiDriver ui;
  qoplat::testkit::MessageBoxRecorder boxes;
  TempFolder folder;
  std::unique_ptr<PrintServer> server;
  HWND top{};
};

TEST_F(PrintFunctions, APrinterDcTakesTheNamedOrTheDefaultPrinterWithTheSettingsAsked) {
  struct Case {
    const char* name;
    const char* printer;
    int16_t orientation, paper, length, width;
    const char* used;
    int16_t paperOut, lengthOut, widthOut;
    int dotsAcross, dotsDown;
  } cases[] = {
      {"named", "label", 1, DMPAPER_A4, 0, 0, "label", DMPAPER_A4, 2970, 2100, 4961, 7016},
      {"not installed", "nowhere", 1, DMPAPER_A4, 0, 0, "office", DMPAPER_A4, 2970, 2100, 4961, 7016},
      {"no name", "", 2, DMPAPER_A4, 0, 0, "office", DMPAPER_A4, 2970, 2100, 7016, 4961},
      {"own size", "", 1, DMPAPER_USER, 1500, 1000, "office", DMPAPER_USER, 1500, 1000, 2362, 3543},
      {"own size without width", "", 1, DMPAPER_USER, 1500, 0, "office", DMPAPER_A4, 2970, 2100, 4961, 7016},
      {"A3 without lengths", "", 1, DMPAPER_A3, 0, 0, "office", DMPAPER_A3, 4200, 2970, 7016, 9921},
  };
  for (const Case& k : cases) {
    char printer[kPrinterNameSize] = {};
    std::strcpy(printer, k.printer);
    int16_t orientation = k.orientation, paper = k.paper, length = k.length, width = k.width;
    HDC dc = getPrinterDC(printer, &orientation, &paper, &length, &width);
    ASSERT_TRUE(dc) << k.name << ": " << message();
    EXPECT_STREQ(printer, k.used) << k.name;
    EXPECT_EQ(orientation, k.orientation) << k.name;
    EXPECT_EQ(paper, k.paperOut) << k.name;
    EXPECT_EQ(length, k.lengthOut) << k.name;
    EXPECT_EQ(width, k.widthOut) << k.name;
    int x = 0, y = 0, pageX = 0, pageY = 0, offX = -1, offY = -1;
    EXPECT_EQ(GetPrinterDpi(dc, &x, &y), 1);
    EXPECT_EQ(x, 600);
    EXPECT_EQ(y, 600);
    EXPECT_EQ(getPaperSize(dc, &x, &y), 1);
    EXPECT_EQ(x, k.dotsAcross) << k.name;
    EXPECT_EQ(y, k.dotsDown) << k.name;
    EXPECT_EQ(getPageSize(dc, &pageX, &pageY), 1);
    EXPECT_EQ(GetPrintingOffset(dc, &offX, &offY), 1);
    // The printable area lies inside the paper, past the blank edge.
    EXPECT_GT(offX, 0) << k.name;
    EXPECT_LT(offX + pageX, k.dotsAcross) << k.name;
    EXPECT_LT(offY + pageY, k.dotsDown) << k.name;
    DeleteDC(dc);
  }
  EXPECT_FALSE(qoErrorPending()) << message();
}

TEST_F(PrintFunctions, MeasuresWithoutADeviceContextSayTheyHaveNone) {
  const std::vector<std::function<int(int*, int*)>> measures = {
      [](int* x, int* y) { return GetPrinterDpi(nullptr, x, y); },
      [](int* x, int* y) { return getPageSize(nullptr, x, y); },
      [](int* x, int* y) { return getPaperSize(nullptr, x, y); },
      [](int* x, int* y) { return GetPrintingOffset(nullptr, x, y); },
  };
  for (size_t i = 0; i < measures.size(); ++i) {
    qoErrorClear();
    int x = 0, y = 0;
    EXPECT_EQ(measures[i](&x, &y), 0) << i;
    EXPECT_EQ(message(), "Device context handle이 없습니다.") << i;
  }
  qoErrorClear();
  int x = 0, y = 0;
  EXPECT_EQ(GetScreenDpi(&x, &y), 1);
  EXPECT_GT(x, 0);
  EXPECT_GT(y, 0);
}

TEST_F(PrintFunctions, AJobOfThreePagesShowsItsProgressAndReachesTheQueue) {
  if (!qotest::popplerInstalled()) GTEST_SKIP() << "poppler-utils is not installed";
  PRINTJOB job = newJob("주소록", "", 0, 3);
  PRINTCTX ctx;
  ASSERT_EQ(prInit(&job, &ctx), 1) << message();
  EXPECT_STREQ(job.printer, "office");
  ASSERT_TRUE(ctx.pd && ctx.pd->hDC);
  EXPECT_EQ(ctx.abortProc, &AbortProc);
  ASSERT_TRUE(ctx.cancelled);
  EXPECT_EQ(*ctx.cancelled, 0);
  // While the job runs the application waits behind the cancel dialog.
  HWND cancel = printCancelDialog();
  ASSERT_TRUE(cancel);
  EXPECT_TRUE(IsWindowVisible(cancel));
  EXPECT_FALSE(IsWindowEnabled(top));
  EXPECT_EQ(itemText(cancel, kCancelDocument), "주소록");
  std::vector<std::string> progress;
  EXPECT_EQ(printPages(ctx, 3, &progress), 1);
  EXPECT_EQ(progress, (std::vector<std::string>{"1쪽부터 3쪽까지 1쪽", "1쪽부터 3쪽까지 2쪽", "1쪽부터 3쪽까지 3쪽"}));
  ui.writePng(cancel, std::string(QO_TEST_BINARY_DIR) + "/print_cancel_dialog.png");
  EXPECT_EQ(prTerm(&ctx, 1), 1);
  EXPECT_EQ(ctx.pd, nullptr);
  EXPECT_EQ(printCancelDialog(), nullptr);
  EXPECT_FALSE(IsWindow(cancel));
  EXPECT_TRUE(IsWindowEnabled(top));
  ASSERT_TRUE(server->waitForJobs());
  ASSERT_TRUE(folder.exists("office.pdf"));
  EXPECT_EQ(qotest::pdfInfo(folder / "office.pdf", "Pages"), "3");
  std::string text = qotest::pdfText(folder / "office.pdf");
  for (const char* page : {"주소록 1쪽", "주소록 2쪽", "주소록 3쪽"})
    EXPECT_NE(text.find(qoplat::cp949ToUtf8(page)), std::string::npos) << page << " in " << text;
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(PrintFunctions, ThePrintDialogChoosesThePrinterAndThePagesAPersonPicks) {
  if (!qotest::popplerInstalled()) GTEST_SKIP() << "poppler-utils is not installed";
  CommonDialogRecorder dialogs;
  dialogs.show();
  shelltest::inSteps(ui, {[&] {
                            HWND dialog = GetActiveWindow();
                            ui.writePng(dialog, std::string(QO_TEST_BINARY_DIR) + "/print_job_dialog.png");
                            // "label" stands before "office" in the list.
                            press(dialog, kPrinterList);
                            ui.runUntilIdle();
                            ui.pressKey(VK_UP);
                            ui.pressKey(VK_RETURN);
                          },
                          [&] {
                            HWND dialog = GetActiveWindow();
                            press(dialog, kRangeChoice);
                            typeOver(dialog, kFromPage, "2");
                            typeOver(dialog, kToPage, "3");
                            press(dialog, IDOK);
                          }});
  PRINTJOB job = newJob("주소록", "office", 1, 4);
  PRINTCTX ctx;
  ASSERT_EQ(prInit(&job, &ctx), 1) << message();
  EXPECT_STREQ(job.printer, "label");
  ASSERT_TRUE(ctx.pd->Flags & PD_PAGENUMS);
  EXPECT_EQ(ctx.pd->nFromPage, 2);
  EXPECT_EQ(ctx.pd->nToPage, 3);
  EXPECT_EQ(printPages(ctx, 4), 1);
  EXPECT_EQ(prTerm(&ctx, 1), 1);
  ASSERT_TRUE(server->waitForJobs());
  EXPECT_FALSE(folder.exists("office.pdf"));
  ASSERT_TRUE(folder.exists("label.pdf"));
  EXPECT_EQ(qotest::pdfInfo(folder / "label.pdf", "Pages"), "2");
  std::string text = qotest::pdfText(folder / "label.pdf");
  EXPECT_EQ(text.find(qoplat::cp949ToUtf8("주소록 1쪽")), std::string::npos) << text;
  EXPECT_NE(text.find(qoplat::cp949ToUtf8("주소록 3쪽")), std::string::npos) << text;
}

TEST_F(PrintFunctions, PagesFromZeroCountAsOneAndACancelledDialogStartsNothing) {
  CommonDialogRecorder dialogs;
  dialogs.confirm([](void* record) {
    auto* pd = static_cast<PRINTDLGA*>(record);
    pd->Flags |= PD_PAGENUMS;
    pd->nFromPage = 0;
    pd->nToPage = 0;
  });
  dialogs.cancel();
  PRINTJOB job = newJob("주소록", "", 1, 5);
  PRINTCTX ctx;
  ASSERT_EQ(prInit(&job, &ctx), 1) << message();
  EXPECT_EQ(ctx.pd->nFromPage, 1);
  EXPECT_EQ(ctx.pd->nToPage, 1);
  EXPECT_EQ(prTerm(&ctx, 0), 1);
  ASSERT_EQ(dialogs.asked().size(), 1u);
  EXPECT_TRUE(dialogs.asked()[0].flags & PD_NOSELECTION);
  EXPECT_TRUE(dialogs.asked()[0].flags & PD_COLLATE);
  // The person cancels the print dialog: no job, nothing said.
  PRINTCTX second;
  EXPECT_EQ(prInit(&job, &second), 0);
  EXPECT_EQ(second.pd, nullptr);
  EXPECT_EQ(printCancelDialog(), nullptr);
  EXPECT_TRUE(IsWindowEnabled(top));
  EXPECT_TRUE(boxes.shown().empty());
  ASSERT_TRUE(server->waitForJobs());
  EXPECT_FALSE(folder.exists("office.pdf"));
}

TEST_F(PrintFunctions, CancellingInTheCancelDialogStopsTheJobSilentlyAndLeavesNothing) {
  PRINTJOB job = newJob("주소록", "", 0, 3);
  PRINTCTX ctx;
  ASSERT_EQ(prInit(&job, &ctx), 1) << message();
  // The person presses 취소 while the first page prints; the abort
  // procedure takes the click as the page ends.
  int answer = printPages(ctx, 3, nullptr, [&](int page) {
    if (page == 0) press(printCancelDialog(), IDCANCEL);
  });
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(*ctx.cancelled, 1);
  EXPECT_EQ(prStartPage(ctx.pd->hDC), 0);
  EXPECT_EQ(prEndPage(ctx.pd->hDC), 0);
  EXPECT_EQ(prTerm(&ctx, 0), 1);
  EXPECT_TRUE(boxes.shown().empty());
  ASSERT_TRUE(server->waitForJobs());
  EXPECT_FALSE(folder.exists("office.pdf"));
}

TEST_F(PrintFunctions, PrintingToAFileAsksForItsNameAndGivesUpWithoutOne) {
  if (!qotest::popplerInstalled()) GTEST_SKIP() << "poppler-utils is not installed";
  // The file's name as a person types it (CP949), and on the disk (UTF-8).
  const std::string target = qoplat::utf8ToCp949(folder.path()) + "/주소록.prn";
  const std::string onDisk = qoplat::cp949ToUtf8(target);
  // The save dialog opens in the work folder, as every file the run time
  // asks for, and asks before it replaces a file.
  qoplat::testkit::TempFolder work;
  for (bool named : {true, false}) {
    qoApp()->setWorkDir(qoplat::utf8ToCp949(work.path()).c_str());
    CommonDialogRecorder dialogs;
    dialogs.confirm([](void* record) { static_cast<PRINTDLGA*>(record)->Flags |= PD_PRINTTOFILE; });
    if (named) dialogs.chooseFiles({target});
    else dialogs.cancel();
    PRINTJOB job = newJob("주소록", "", 1, 2);
    PRINTCTX ctx;
    ASSERT_EQ(prInit(&job, &ctx), named ? 1 : 0) << message();
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_EQ(dialogs.asked()[1].kind, qoplat::CommonDialog::Save);
    EXPECT_EQ(dialogs.asked()[1].title, "파일로 인쇄");
    EXPECT_EQ(dialogs.asked()[1].defaultExtension, "prn");
    EXPECT_EQ(dialogs.asked()[1].filters, (std::vector<std::string>{"프린터 파일(*.prn)", "*.prn"}));
    EXPECT_TRUE(dialogs.asked()[1].flags & OFN_OVERWRITEPROMPT);
    EXPECT_EQ(qoplat::cp949ToUtf8(dialogs.asked()[1].initialFolder), work.path() + "/");
    if (!named) break;
    EXPECT_EQ(printPages(ctx, 2), 1);
    EXPECT_EQ(prTerm(&ctx, 1), 1);
    EXPECT_EQ(qotest::pdfInfo(onDisk, "Pages"), "2");
    EXPECT_NE(qotest::pdfText(onDisk).find(qoplat::cp949ToUtf8("주소록 2쪽")), std::string::npos);
    std::remove(onDisk.c_str());
  }
  EXPECT_FALSE(folder.exists(qoplat::cp949ToUtf8("주소록.prn")));
  EXPECT_TRUE(IsWindowEnabled(top));
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(PrintFunctions, APrinterTakenAwayIsReplacedByTheDefaultOrItsJobSaidToHaveFailed) {
  // Gone before the job starts: the default printer prints instead.
  ASSERT_TRUE(server->removeQueue("label"));
  PRINTJOB job = newJob("주소록", "label", 0, 1);
  PRINTCTX ctx;
  ASSERT_EQ(prInit(&job, &ctx), 1) << message();
  EXPECT_STREQ(job.printer, "office");
  EXPECT_EQ(prTerm(&ctx, 0), 1);
  // Gone while the job prints: the end of the job says so, and nothing of
  // it is left on the disk.
  ASSERT_TRUE(server->addFileQueue("label", folder / "label.pdf", false));
  job = newJob("주소록", "label", 0, 2);
  ASSERT_EQ(prInit(&job, &ctx), 1) << message();
  EXPECT_STREQ(job.printer, "label");
  EXPECT_EQ(printPages(ctx, 2), 1);
  ASSERT_TRUE(server->removeQueue("label"));
  EXPECT_EQ(prTerm(&ctx, 1), 0);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].owner, top);
  EXPECT_TRUE(IsWindowEnabled(top));
  EXPECT_EQ(printCancelDialog(), nullptr);
  ASSERT_TRUE(server->waitForJobs());
  EXPECT_FALSE(folder.exists("label.pdf"));
}

TEST_F(PrintFunctions, ThePageSetUpDialogHandsBackWhatThePersonChose) {
  CommonDialogRecorder dialogs;
  dialogs.show();
  shelltest::inSteps(ui, {[&] {
    HWND dialog = GetActiveWindow();
    ui.writePng(dialog, std::string(QO_TEST_BINARY_DIR) + "/print_page_setup.png");
    press(dialog, kLandscapeChoice);
    typeOver(dialog, kLeftMargin, "25");
    press(dialog, IDOK);
  }});
  int16_t orientation = DMORIENT_PORTRAIT, paper = DMPAPER_A4, length = 0, width = 0;
  RECT margins{1000, 1500, 1000, 1500};
  ASSERT_EQ(prPageSetup(top, "label", &orientation, &paper, &length, &width, &margins), 1) << message();
  EXPECT_EQ(orientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(paper, DMPAPER_A4);
  EXPECT_EQ(margins.left, 2500);
  EXPECT_EQ(margins.top, 1500);
  EXPECT_EQ(margins.right, 1000);
  // Cancelled, the values stay as they were.
  dialogs.cancel();
  RECT kept = margins;
  EXPECT_EQ(prPageSetup(top, "label", &orientation, &paper, &length, &width, &kept), 0);
  EXPECT_EQ(kept.left, 2500);
  EXPECT_EQ(orientation, DMORIENT_LANDSCAPE);
}

TEST_F(PrintFunctions, AReportsPageSetUpSaysWhetherAValueChanged) {
  ReportPageValues values;
  values.marginLeft = 150;
  values.marginTop = 200;
  values.marginRight = 150;
  values.marginBottom = 200;
  CommonDialogRecorder dialogs;
  std::string leftShown;
  // Confirmed as it stood: nothing changed.
  dialogs.show();
  shelltest::inSteps(ui, {[&] {
    HWND dialog = GetActiveWindow();
    leftShown = itemText(dialog, kLeftMargin);
    press(dialog, IDOK);
  }});
  EXPECT_FALSE(reportPageSetup(top, &values));
  EXPECT_EQ(leftShown, "15");
  EXPECT_EQ(values.marginLeft, 150);
  EXPECT_EQ(values.orientation, DMORIENT_PORTRAIT);
  // Landscape with a left margin of 22 mm.
  dialogs.show();
  shelltest::inSteps(ui, {[&] {
    HWND dialog = GetActiveWindow();
    press(dialog, kLandscapeChoice);
    typeOver(dialog, kLeftMargin, "22");
    press(dialog, IDOK);
  }});
  EXPECT_TRUE(reportPageSetup(top, &values));
  EXPECT_EQ(values.orientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(values.marginLeft, 220);
  EXPECT_EQ(values.marginTop, 200);
  EXPECT_EQ(values.paperSize, DMPAPER_A4);
  // Cancelled: nothing changes.
  dialogs.cancel();
  EXPECT_FALSE(reportPageSetup(top, &values));
  EXPECT_EQ(values.marginLeft, 220);
}

TEST_F(PrintFunctions, TheReportMarginsDialogKeepsWhatIsTypedWhenConfirmed) {
  reportMarginChoice() = ReportMarginChoice{10, 12, 15, 15, 0};
  std::vector<std::string> first;
  shelltest::inSteps(ui, {[&] {
                            HWND dialog = GetActiveWindow();
                            for (int id : {2085, 2086, 2087, 2088}) first.push_back(itemText(dialog, id));
                            ui.writePng(dialog, std::string(QO_TEST_BINARY_DIR) + "/print_report_margins.png");
                            typeOver(dialog, 2085, "30");
                            press(dialog, 2031);
                            press(dialog, IDOK);
                          }});
  EXPECT_EQ(qoDialogBoxParam(qolObjects().instance, "PRINTSETUPREPORT", top, DlgSetPrintReportProc, 0), 1);
  EXPECT_EQ(first, (std::vector<std::string>{"10", "12", "15", "15"}));
  EXPECT_EQ(reportMarginChoice().top, 30);
  EXPECT_EQ(reportMarginChoice().bottom, 12);
  EXPECT_EQ(reportMarginChoice().landscape, 1);
  shelltest::inSteps(ui, {[&] {
    HWND dialog = GetActiveWindow();
    typeOver(dialog, 2086, "40");
    press(dialog, IDCANCEL);
  }});
  EXPECT_EQ(qoDialogBoxParam(qolObjects().instance, "PRINTSETUPREPORT", top, DlgSetPrintReportProc, 0), 0);
  EXPECT_EQ(reportMarginChoice().bottom, 12);
  reportMarginChoice() = ReportMarginChoice{};
}

// Without a print server that answers no printer is set up: pages are
// measured on an A4 sheet at the resolution printers use, the printer a
// document names stays named, and a print job tells the person so, then
// lets them print into a file from the print dialog.
TEST(PrintingWithoutAServer, PagesAreMeasuredOnA4AndAJobGoesIntoAFile) {
  shelltest::ScriptedWindows windows;
  HWND top = windows.top();
  qoplat::testkit::MessageBoxRecorder boxes;
  TempFolder folder;
  const std::string target = qoplat::utf8ToCp949(folder.path()) + "/주소록.pdf";
  for (bool silent : {false, true}) {
    SCOPED_TRACE(silent);
    qoplat::testkit::DeadPrintServer dead(silent);
    qoErrorClear();
    boxes.clear();
    char printer[kPrinterNameSize] = "office";
    int16_t orientation = DMORIENT_LANDSCAPE, paper = DMPAPER_A4, length = 0, width = 0;
    HDC dc = getPrinterDC(printer, &orientation, &paper, &length, &width);
    ASSERT_NE(dc, nullptr) << message();
    EXPECT_FALSE(qoErrorPending()) << message();
    EXPECT_STREQ(printer, "office");
    EXPECT_EQ(orientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(paper, DMPAPER_A4);
    int dpiX = 0, dpiY = 0, paperX = 0, paperY = 0, pageX = 0, pageY = 0, offsetX = 0, offsetY = 0;
    EXPECT_EQ(GetPrinterDpi(dc, &dpiX, &dpiY), 1);
    EXPECT_EQ(getPaperSize(dc, &paperX, &paperY), 1);
    EXPECT_EQ(getPageSize(dc, &pageX, &pageY), 1);
    EXPECT_EQ(GetPrintingOffset(dc, &offsetX, &offsetY), 1);
    DeleteDC(dc);
    // A4 across: 297 by 210 mm at 600 dots an inch, a sixth of an inch
    // blank on each side.
    EXPECT_EQ((std::vector<int>{dpiX, dpiY, paperX, paperY, pageX, pageY, offsetX, offsetY}),
              (std::vector<int>{600, 600, 7016, 4961, 7016 - 200, 4961 - 200, 100, 100}));

    // Printing: told, then the print dialog starts on printing into a
    // file; a cancel there starts nothing.
    {
      CommonDialogRecorder dialogs;
      dialogs.cancel();
      PRINTJOB job = newJob("주소록", "office", 0, 1);
      PRINTCTX ctx;
      EXPECT_EQ(prInit(&job, &ctx), 0);
      ASSERT_EQ(dialogs.asked().size(), 1u);
      EXPECT_EQ(dialogs.asked()[0].kind, qoplat::CommonDialog::Print);
      EXPECT_TRUE(dialogs.asked()[0].flags & PD_PRINTTOFILE);
      ASSERT_EQ(boxes.shown().size(), 1u);
      EXPECT_EQ(boxes.shown()[0].text, kMsgNoPrinterSetUp);
      EXPECT_TRUE(IsWindowEnabled(top));
    }
    // Confirmed, with the file's name given: the pages go into it.
    CommonDialogRecorder dialogs;
    dialogs.confirm();
    dialogs.chooseFiles({target});
    PRINTJOB job = newJob("주소록", "office", 1, 2);
    PRINTCTX ctx;
    ASSERT_EQ(prInit(&job, &ctx), 1) << message();
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_EQ(dialogs.asked()[1].kind, qoplat::CommonDialog::Save);
    // A file is no printer: the document keeps naming its own.
    EXPECT_STREQ(job.printer, "office");
    for (int page = 0; page < 2; ++page) {
      ASSERT_EQ(prStartPage(ctx.pd->hDC), 1);
      drawPage(ctx.pd->hDC, page);
      ASSERT_EQ(prEndPage(ctx.pd->hDC), 1);
    }
    EXPECT_EQ(prTerm(&ctx, 1), 1);
    EXPECT_EQ(boxes.shown().size(), 2u);
    const std::string onDisk = qoplat::cp949ToUtf8(target);
    if (qotest::popplerInstalled()) {
      EXPECT_EQ(qotest::pdfInfo(onDisk, "Pages"), "2");
      EXPECT_NE(qotest::pdfText(onDisk).find(qoplat::cp949ToUtf8("주소록 2쪽")), std::string::npos);
    }
    std::remove(onDisk.c_str());
  }
  qoErrorClear();
}

}  // namespace
