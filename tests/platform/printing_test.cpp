// Printer device contexts: the page a printer offers, documents printed to
// PDF files and read back with poppler's tools, and jobs sent through a
// private print server.
#include <arpa/inet.h>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/write_faults.h"
#include "platform/print/paper.h"
#include "platform/print/printer_types.h"
#include "platform/system/last_error.h"
#include "platform/testkit/slow_print_server.h"
#include "platform/testkit/print_server.h"
#include "platform/testkit/temp_folder.h"
#include "platform/text/cp949.h"
#include "platform/window/window.h"
#include "tests/support/pdf_text.h"

using qoplat::testkit::PrintServer;
using qoplat::testkit::TempFolder;
using qotest::commandOutput;
using qotest::pdfInfo;
using qotest::pdfText;
using qotest::popplerInstalled;

namespace {

DEVMODEA settings(int orientation, int paper, int width = 0, int length = 0) {
  DEVMODEA m{};
  m.dmSize = sizeof m;
  m.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH;
  m.dmOrientation = static_cast<SHORT>(orientation);
  m.dmPaperSize = static_cast<SHORT>(paper);
  m.dmPaperWidth = static_cast<SHORT>(width);
  m.dmPaperLength = static_cast<SHORT>(length);
  return m;
}

// Draws one page: a title in Korean, a frame of lines, a picture.
void drawPage(HDC dc, const char* title, int number) {
  HFONT font = CreateFontA(-100, 0, 0, 0, FW_NORMAL, 0, 0, 0, HANGUL_CHARSET, 0, 0, 0, 0, "굴림");
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  TextOutA(dc, 300, 300, title, static_cast<int>(std::strlen(title)));
  std::string page = "쪽 " + std::to_string(number);
  TextOutA(dc, 300, 500, page.c_str(), static_cast<int>(page.size()));
  SelectObject(dc, oldFont);
  DeleteObject(font);
  HPEN pen = CreatePen(PS_SOLID, 6, RGB(0, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  MoveToEx(dc, 200, 200, nullptr);
  LineTo(dc, 4000, 200);
  LineTo(dc, 4000, 3000);
  Rectangle(dc, 300, 800, 1200, 1400);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  // A 16 x 16 picture, red and blue quarters, one inch wide.
  std::vector<uint32_t> pixels(16 * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) pixels[y * 16 + x] = ((x < 8) == (y < 8)) ? 0xFF0000 : 0x0000FF;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 16;
  info.bmiHeader.biHeight = -16;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  StretchDIBits(dc, 1500, 800, 600, 600, 0, 0, 16, 16, pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

// Prints two pages into the DC's document; the job's answers in order.
std::vector<int> printTwoPages(HDC dc, const char* output) {
  DOCINFOA doc{sizeof(DOCINFOA), "주소록", output, nullptr, 0};
  std::vector<int> answers;
  answers.push_back(StartDocA(dc, &doc));
  for (int page = 1; page <= 2; ++page) {
    answers.push_back(StartPage(dc));
    drawPage(dc, "안녕하세요 주소록", page);
    answers.push_back(EndPage(dc));
  }
  answers.push_back(EndDoc(dc));
  return answers;
}

bool allSucceeded(const std::vector<int>& answers) {
  for (int a : answers)
    if (a <= 0) return false;
  return true;
}

}  // namespace

TEST(PrinterPage, DeviceCapsAnswerThePaperThePrintableAreaAndItsOffset) {
  struct Case {
    const char* name;
    DEVMODEA mode;
    int paperWidth, paperHeight;
  } cases[] = {
      // Device units at 600 dpi: A4 is 210 x 297 mm.
      {"A4 portrait", settings(DMORIENT_PORTRAIT, DMPAPER_A4), 4961, 7016},
      {"A4 landscape", settings(DMORIENT_LANDSCAPE, DMPAPER_A4), 7016, 4961},
      {"Letter", settings(DMORIENT_PORTRAIT, DMPAPER_LETTER), 5100, 6600},
      {"B5", settings(DMORIENT_PORTRAIT, DMPAPER_B5), 4299, 6071},
      {"user 100 x 150 mm", settings(DMORIENT_PORTRAIT, DMPAPER_USER, 1000, 1500), 2362, 3543},
      // A user size without its width is A4.
      {"user without width", settings(DMORIENT_PORTRAIT, DMPAPER_USER, 0, 1500), 4961, 7016},
  };
  for (const Case& k : cases) {
    HDC dc = CreateDCA("WINSPOOL", "PDF", "FILE:", &k.mode);
    ASSERT_TRUE(dc) << k.name;
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 600) << k.name;
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 600) << k.name;
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), k.paperWidth) << k.name;
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), k.paperHeight) << k.name;
    // A printer that does not say keeps 1/6 inch blank on each side.
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), 100) << k.name;
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETY), 100) << k.name;
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), k.paperWidth - 200) << k.name;
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), k.paperHeight - 200) << k.name;
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), (k.paperWidth - 200) * 254 / 6000) << k.name;
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER) << k.name;
    EXPECT_TRUE(GetDeviceCaps(dc, RASTERCAPS) & RC_BITBLT) << k.name;
    RECT clip;
    GetClipBox(dc, &clip);
    EXPECT_EQ(clip.right, k.paperWidth - 200) << k.name;
    EXPECT_TRUE(DeleteDC(dc));
  }
}

TEST(PrinterPage, PaperCodesMapToTheMediaNamesOfThePrintServer) {
  struct Case {
    int code, width, length;
    const char* media;
  } cases[] = {
      {DMPAPER_A4, 0, 0, "iso_a4_210x297mm"},
      {DMPAPER_A3, 0, 0, "iso_a3_297x420mm"},
      {DMPAPER_B5, 0, 0, "jis_b5_182x257mm"},
      {DMPAPER_LETTER, 0, 0, "na_letter_8.5x11in"},
      {DMPAPER_LEGAL, 0, 0, "na_legal_8.5x14in"},
      {DMPAPER_USER, 1000, 1505, "custom_100x151mm"},
      // An unknown code prints on A4.
      {999, 0, 0, "iso_a4_210x297mm"},
  };
  for (const Case& k : cases) EXPECT_EQ(qoplat::print::mediaName(k.code, k.width, k.length), k.media) << k.code;
  ASSERT_TRUE(qoplat::print::paperOfMedia("iso_a5_148x210mm"));
  EXPECT_EQ(qoplat::print::paperOfMedia("iso_a5_148x210mm")->code, DMPAPER_A5);
}

TEST(PrinterPage, MetricMapModesUseThePrintersResolution) {
  HDC dc = CreateDCA(nullptr, "PDF", "FILE:", nullptr);
  ASSERT_TRUE(dc);
  SetMapMode(dc, MM_LOMETRIC);
  POINT p{254, -254};  // 25.4 mm across and down
  LPtoDP(dc, &p, 1);
  EXPECT_EQ(p.x, 600);
  EXPECT_EQ(p.y, 600);
  DeleteDC(dc);
}

TEST(PrintToFile, TwoPagesOfKoreanTextLinesAndAPictureReadBack) {
  if (!popplerInstalled()) GTEST_SKIP() << "poppler-utils is not installed";
  TempFolder folder;
  DEVMODEA mode = settings(DMORIENT_PORTRAIT, DMPAPER_A4);
  HDC dc = CreateDCA("WINSPOOL", "PDF", "FILE:", &mode);
  ASSERT_TRUE(dc);
  std::string output = folder / "out.pdf";
  EXPECT_TRUE(allSucceeded(printTwoPages(dc, output.c_str())));
  DeleteDC(dc);
  EXPECT_EQ(pdfInfo(output, "Pages"), "2");
  EXPECT_EQ(pdfInfo(output, "Page size"), "595.276 x 841.89 pts (A4)");
  EXPECT_EQ(pdfInfo(output, "Title"), qoplat::cp949ToUtf8("주소록"));
  std::string text = pdfText(output);
  EXPECT_NE(text.find(qoplat::cp949ToUtf8("안녕하세요 주소록")), std::string::npos) << text;
  EXPECT_NE(text.find(qoplat::cp949ToUtf8("쪽 1")), std::string::npos) << text;
  EXPECT_NE(text.find(qoplat::cp949ToUtf8("쪽 2")), std::string::npos) << text;
  // A picture of the first page, to look at.
  commandOutput("pdftoppm -png -r 40 -f 1 -singlefile '" + output + "' '" + std::string(QO_TEST_BINARY_DIR) + "/printed_page'");
  // The picture is an image of the page, not text.
  std::string images = commandOutput("pdfimages -list '" + output + "'");
  EXPECT_NE(images.find("image      16    16"), std::string::npos) << images;
}

TEST(PrintToFile, LandscapeAndAPortOfAFileNameGiveALandscapePdfThere) {
  if (!popplerInstalled()) GTEST_SKIP() << "poppler-utils is not installed";
  TempFolder folder;
  std::string output = folder / "wide.pdf";
  DEVMODEA mode = settings(DMORIENT_LANDSCAPE, DMPAPER_A4);
  HDC dc = CreateDCA(nullptr, "PDF", output.c_str(), &mode);
  ASSERT_TRUE(dc);
  EXPECT_TRUE(allSucceeded(printTwoPages(dc, nullptr)));
  DeleteDC(dc);
  EXPECT_EQ(pdfInfo(output, "Page size"), "841.89 x 595.276 pts (A4)");
}

TEST(PrintToFile, AnAbortedDocumentLeavesNoFile) {
  TempFolder folder;
  struct Case {
    const char* name;
    bool byProcedure;
  } cases[] = {{"AbortDoc", false}, {"abort procedure", true}};
  for (const Case& k : cases) {
    std::string output = folder / (std::string(k.name) + ".pdf");
    HDC dc = CreateDCA(nullptr, "PDF", "FILE:", nullptr);
    ASSERT_TRUE(dc);
    static int calls;
    calls = 0;
    if (k.byProcedure) SetAbortProc(dc, [](HDC, int) -> BOOL { return ++calls < 1; });
    DOCINFOA doc{sizeof(DOCINFOA), "x", output.c_str(), nullptr, 0};
    EXPECT_GT(StartDocA(dc, &doc), 0) << k.name;
    EXPECT_GT(StartPage(dc), 0) << k.name;
    drawPage(dc, "취소", 1);
    if (k.byProcedure) {
      EXPECT_EQ(EndPage(dc), SP_APPABORT) << k.name;
      EXPECT_EQ(calls, 1) << k.name;
      EXPECT_EQ(EndDoc(dc), SP_ERROR) << k.name;
    } else {
      EXPECT_GT(AbortDoc(dc), 0) << k.name;
    }
    DeleteDC(dc);
    EXPECT_FALSE(folder.exists(std::string(k.name) + ".pdf")) << k.name;
  }
}

// A file printed over another keeps the old one whole until the new one
// is on the disk: a print abandoned, or one whose bytes or name cannot
// reach the disk, fails and leaves the old file as it was (or, once the new
// one took its name, the new one) and nothing beside it; one that is done
// is flushed, then named, then its folder flushed before EndDoc returns.
TEST(PrintToFile, AFilePrintedOverStaysWholeUntilItsReplacementIsOnTheDisk) {
  TempFolder folder;
  folder.write("old.pdf", "old bytes");
  const std::string output = folder / "old.pdf";
  auto print = [&](bool abandon) {
    HDC dc = CreateDCA(nullptr, "PDF", "FILE:", nullptr);
    DOCINFOA doc{sizeof(DOCINFOA), "x", output.c_str(), nullptr, 0};
    int started = StartDocA(dc, &doc);
    StartPage(dc);
    drawPage(dc, "새", 1);
    EndPage(dc);
    int ended = abandon ? -AbortDoc(dc) : EndDoc(dc);
    DeleteDC(dc);
    return started > 0 ? ended : 0;
  };
  auto names = [&] {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder.path())) out.push_back(e.path().filename());
    return out;
  };
  EXPECT_LT(print(true), 0);
  EXPECT_EQ(folder.read("old.pdf"), "old bytes");
  qoplat::armFlushFault(1);
  EXPECT_EQ(print(false), SP_ERROR);
  qoplat::armFlushFault(0);
  EXPECT_EQ(folder.read("old.pdf"), "old bytes");
  EXPECT_EQ(names(), std::vector<std::string>{"old.pdf"});

  qoplat::armFolderSyncFault(1);
  EXPECT_EQ(print(false), SP_ERROR);
  qoplat::armFolderSyncFault(0);
  EXPECT_EQ(folder.read("old.pdf").rfind("%PDF", 0), 0u);
  EXPECT_EQ(names(), std::vector<std::string>{"old.pdf"});

  folder.write("old.pdf", "old bytes");
  qoplat::armFlushFault(1000);
  EXPECT_GT(print(false), 0);
  EXPECT_EQ(qoplat::flushesSinceArmed(), 1);
  qoplat::armFlushFault(0);
  EXPECT_EQ(folder.read("old.pdf").rfind("%PDF", 0), 0u);
  EXPECT_EQ(names(), std::vector<std::string>{"old.pdf"});
}

// A symbolic link at the target (to a file elsewhere, or to none yet) is
// refused as a target the person may not write: nothing is written through
// it, and what it points at stays as it was.
TEST(PrintToFile, ASymbolicLinkAtTheTargetIsRefusedAndWhatItNamesKept) {
  TempFolder folder, elsewhere;
  elsewhere.write("kept.pdf", "keep");
  ASSERT_EQ(symlink((elsewhere / "kept.pdf").c_str(), (folder / "to_kept.pdf").c_str()), 0);
  ASSERT_EQ(symlink((elsewhere / "new.pdf").c_str(), (folder / "to_new.pdf").c_str()), 0);
  for (const char* name : {"to_kept.pdf", "to_new.pdf"}) {
    HDC dc = CreateDCA(nullptr, "PDF", "FILE:", nullptr);
    ASSERT_TRUE(dc);
    std::string output = folder / name;
    DOCINFOA doc{sizeof(DOCINFOA), "x", output.c_str(), nullptr, 0};
    EXPECT_EQ(StartDocA(dc, &doc), SP_ERROR) << name;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << name;
    EXPECT_EQ(StartPage(dc), SP_ERROR) << name;
    DeleteDC(dc);
  }
  EXPECT_EQ(elsewhere.read("kept.pdf"), "keep");
  EXPECT_FALSE(elsewhere.exists("new.pdf"));
}

TEST(PrintToFile, TheFilePortWithoutAFileNameRefusesToStart) {
  HDC dc = CreateDCA(nullptr, "PDF", "FILE:", nullptr);
  ASSERT_TRUE(dc);
  DOCINFOA doc{sizeof(DOCINFOA), "x", nullptr, nullptr, 0};
  EXPECT_EQ(StartDocA(dc, &doc), SP_ERROR);
  // Nothing is drawn outside a document, and nothing fails for it.
  EXPECT_EQ(StartPage(dc), SP_ERROR);
  EXPECT_TRUE(TextOutA(dc, 0, 0, "x", 1));
  DeleteDC(dc);
}

class PrintServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!PrintServer::installed()) GTEST_SKIP() << "cupsd is not installed";
    server = std::make_unique<PrintServer>();
    ASSERT_TRUE(server->running());
    // The scheduler writes the jobs as the user it runs the queue's program as.
    chmod(folder.path().c_str(), 0777);
    ASSERT_TRUE(server->addFileQueue("office", folder / "office.pdf", false));
    ASSERT_TRUE(server->addFileQueue("label", folder / "label.pdf", true));
  }
  TempFolder folder;
  std::unique_ptr<PrintServer> server;
};

TEST_F(PrintServerTest, ThePrintersAndTheDefaultAnswerTheProfileAndTheLists) {
  char buffer[256];
  EXPECT_EQ(GetProfileStringA("windows", "device", ",,,", buffer, sizeof buffer), std::strlen("label,winspool,CUPS:"));
  EXPECT_STREQ(buffer, "label,winspool,CUPS:");
  GetProfileStringA("devices", "office", "", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "winspool,CUPS:");
  GetProfileStringA("devices", "nowhere", ",,", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, ",,");
  DWORD n = GetProfileStringA("devices", nullptr, "", buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer, n), std::string("label\0office\0", 13));
  DWORD needed = 0, returned = 0;
  EXPECT_FALSE(EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 4, nullptr, 0, &needed, &returned));
  std::vector<BYTE> list(needed);
  ASSERT_TRUE(EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 4, list.data(), needed, &needed, &returned));
  ASSERT_EQ(returned, 2u);
  auto* infos = reinterpret_cast<PRINTER_INFO_4A*>(list.data());
  EXPECT_STREQ(infos[0].pPrinterName, "label");
  EXPECT_TRUE(infos[0].Attributes & PRINTER_ATTRIBUTE_DEFAULT);
  EXPECT_STREQ(infos[1].pPrinterName, "office");
  EXPECT_FALSE(infos[1].Attributes & PRINTER_ATTRIBUTE_DEFAULT);
}

TEST_F(PrintServerTest, SettingsOfAnOpenedPrinterMergeWhatTheCallerMarks) {
  HANDLE printer = nullptr;
  char unknown[] = "nowhere";
  EXPECT_FALSE(OpenPrinterA(unknown, &printer, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
  char name[] = "office";
  ASSERT_TRUE(OpenPrinterA(name, &printer, nullptr));
  EXPECT_EQ(DocumentPropertiesA(HWND(), printer, name, nullptr, nullptr, 0), 156);
  DEVMODEA in = settings(DMORIENT_LANDSCAPE, DMPAPER_USER, 1000, 0);
  DEVMODEA out{};
  EXPECT_EQ(DocumentPropertiesA(HWND(), printer, name, &out, &in, DM_IN_BUFFER | DM_OUT_BUFFER), 1);
  EXPECT_STREQ(reinterpret_cast<char*>(out.dmDeviceName), "office");
  EXPECT_EQ(out.dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(out.dmPaperSize, DMPAPER_A4);  // a user size without its length
  EXPECT_EQ(out.dmPaperWidth, 2100);
  EXPECT_EQ(out.dmPaperLength, 2970);
  EXPECT_TRUE(ClosePrinter(printer));
  EXPECT_FALSE(ClosePrinter(printer));
}

// A print server the system restarts is found again at the next question:
// while it was down it refused the connection at once, which costs no wait
// and so is no reason to leave it unasked for a while.
TEST_F(PrintServerTest, AServerRestartedIsFoundAgainAtTheNextQuestion) {
  char buffer[256];
  char name[] = "office";
  HANDLE printer = nullptr;
  server->stop();
  EXPECT_EQ(GetProfileStringA("windows", "device", "", buffer, sizeof buffer), 0u) << buffer;
  EXPECT_FALSE(OpenPrinterA(name, &printer, nullptr));
  ASSERT_TRUE(server->start());
  GetProfileStringA("windows", "device", "", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "label,winspool,CUPS:");
  ASSERT_TRUE(OpenPrinterA(name, &printer, nullptr));
  EXPECT_TRUE(ClosePrinter(printer));
}

// A print server that pauses in the middle of its answers, as one on a
// loaded machine, is waited for: a pause after an answer's header of more
// than a tenth of a second failed the question, and printing found no
// default printer or said the printer's name was wrong.
TEST_F(PrintServerTest, AServerPausingInItsAnswersIsWaitedFor) {
  qoplat::testkit::SlowPrintServer slow(server->address(), 300);
  ASSERT_TRUE(slow.running());
  char buffer[256];
  GetProfileStringA("windows", "device", "", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "label,winspool,CUPS:");
  char name[] = "office";
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterA(name, &printer, nullptr));
  EXPECT_TRUE(ClosePrinter(printer));
}

// A print server that is not there keeps its address while it lasts:
// another program cannot listen there (another test's print server did,
// and answered a test about a missing one), and a connection made to it is
// refused, never reaching itself through an end the system handed it at
// that address.
TEST(AbsentPrintServer, ItsAddressRefusesConnectionsAndStaysItsOwn) {
  for (bool silent : {false, true}) {
    SCOPED_TRACE(silent ? "silent" : "nothing listening");
    qoplat::testkit::DeadPrintServer nobody(silent);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(ippPort()));
    const int other = socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    ASSERT_EQ(setsockopt(other, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on), 0);
    EXPECT_NE(bind(other, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << "another program took it";
    close(other);
    if (silent) continue;
    const int connection = socket(AF_INET, SOCK_STREAM, 0);
    EXPECT_NE(connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(errno, ECONNREFUSED);
    close(connection);
  }
}

TEST_F(PrintServerTest, AJobForTheDefaultPrinterArrivesAsAFileOfTheQueue) {
  if (!popplerInstalled()) GTEST_SKIP() << "poppler-utils is not installed";
  // An unknown printer has no device context; no name is the default printer.
  EXPECT_FALSE(CreateDCA("WINSPOOL", "nowhere", nullptr, nullptr));
  HDC dc = CreateDCA("WINSPOOL", nullptr, nullptr, nullptr);
  ASSERT_TRUE(dc);
  EXPECT_TRUE(allSucceeded(printTwoPages(dc, nullptr)));
  DeleteDC(dc);
  ASSERT_TRUE(server->waitForJobs());
  ASSERT_TRUE(folder.exists("label.pdf"));
  EXPECT_FALSE(folder.exists("office.pdf"));
  EXPECT_EQ(pdfInfo(folder / "label.pdf", "Pages"), "2");
  EXPECT_NE(pdfText(folder / "label.pdf").find(qoplat::cp949ToUtf8("안녕하세요 주소록")), std::string::npos);
}
