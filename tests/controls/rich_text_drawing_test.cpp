// Rich text drawn into device contexts: stored rich text shown in a box of
// a window (as forms and reports draw their rich-text objects), and an
// editor's text printed on PDF pages.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "../shell/scripted_windows.h"
#include "controls/rich_text_library.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/gdi/gdi.h"
#include "platform/testkit/common_dialogs.h"
#include "platform/testkit/print_server.h"
#include "platform/testkit/temp_folder.h"
#include "platform/testkit/ui_driver.h"
#include "platform/window/paint.h"
#include "tests/support/pdf_text.h"

namespace {

constexpr char kStored[] = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs28 plain {\\b bold}\\par "
                           "{\\cf1 second line}\\par}";

bool dark(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128; }

// Dark pixels of the window in the rows and columns given.
int darkIn(qoplat::testkit::UiDriver& ui, HWND window, RECT r) {
  int count = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) count += dark(ui.pixel(window, x, y));
  return count;
}

class RichTextDrawing : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(LoadWordLibrary(), 1); }
  shelltest::ScriptedWindows windows;
  qoplat::testkit::UiDriver ui;
  qoplat::testkit::TempFolder folder;
};

// Only whole lines that fit the box are drawn, nothing outside it.
TEST_F(RichTextDrawing, StoredRichTextIsDrawnInsideItsBox) {
  RECT tall{20, 10, 300, 120};
  RECT low{20, 140, 300, 172};  // room for one line only
  HWND top = windows.top([&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client{};
    GetClientRect(window, &client);
    FillRect(dc, &client, HBRUSH(GetStockObject(WHITE_BRUSH)));
    teDisplay(dc, &tall, kStored, static_cast<int>(std::strlen(kStored)));
    teDisplay(dc, &low, kStored, static_cast<int>(std::strlen(kStored)));
    // Nothing to draw: the box stays empty.
    RECT none{20, 176, 300, 210};
    EXPECT_EQ(teDisplay(dc, &none, kStored, 0), 0);
    EndPaint(window, &ps);
    return 0;
  });
  MoveWindow(top, 0, 0, 340, 220, TRUE);
  ShowWindow(top, SW_SHOW);
  ui.runUntilIdle();
  ASSERT_TRUE(ui.writePng(top, std::string(QO_TEST_BINARY_DIR) + "/rich_text_display.png"));
  // Both lines in the tall box, the first only in the low one.
  EXPECT_GT(darkIn(ui, top, RECT{20, 10, 300, 30}), 20);
  EXPECT_GT(darkIn(ui, top, RECT{20, 32, 300, 60}), 20);
  EXPECT_GT(darkIn(ui, top, RECT{20, 140, 300, 172}), 20);
  EXPECT_EQ(darkIn(ui, top, RECT{20, 64, 300, 138}), 0);
  EXPECT_EQ(darkIn(ui, top, RECT{20, 174, 300, 190}), 0);
  // Bold is drawn heavier than plain text of the same size.
  EXPECT_GT(darkIn(ui, top, RECT{62, 10, 100, 30}) * 1.0, darkIn(ui, top, RECT{20, 10, 58, 30}) * 1.0);
}

// The editor prints its text on the pages of the printer the print dialog
// gives; text stays text in the PDF.
TEST_F(RichTextDrawing, AnEditorsTextIsPrintedOnThePrintersPages) {
  using qoplat::testkit::PrintServer;
  if (!PrintServer::installed() || !qotest::popplerInstalled()) GTEST_SKIP() << "cupsd or poppler-utils is missing";
  PrintServer server;
  ASSERT_TRUE(server.running());
  // The scheduler writes the jobs as the user it runs the queue's program as.
  chmod(folder.path().c_str(), 0777);
  const std::string pdf = folder.path() + "/printed.pdf";
  ASSERT_TRUE(server.addFileQueue("office", pdf, true));
  cWordCreate params;
  HWND editor = CreateWordWindow(&params, 0);
  ASSERT_TRUE(editor);
  teAppendText(editor, "첫째 줄 printed");
  for (int i = 0; i < 80; ++i) teAppendText(editor, ("line " + std::to_string(i)).c_str());
  qoplat::testkit::CommonDialogRecorder dialogs;
  dialogs.confirm();
  EXPECT_EQ(tePrint(editor, 1), 1);
  ASSERT_EQ(dialogs.asked().size(), 1u);
  EXPECT_EQ(dialogs.asked()[0].kind, qoplat::CommonDialog::Print);
  ASSERT_TRUE(server.waitForJobs());
  // Eighty-one lines do not fit on one page.
  EXPECT_GE(std::atoi(qotest::pdfInfo(pdf, "Pages").c_str()), 2);
  const std::string text = qotest::pdfText(pdf);
  EXPECT_NE(text.find(reinterpret_cast<const char*>(u8"첫째 줄 printed")), std::string::npos) << text;
  EXPECT_NE(text.find("line 79"), std::string::npos);
  // A cancelled dialog prints nothing.
  dialogs.cancel();
  EXPECT_EQ(tePrint(editor, 1), 0);
  wordEntries().CloseTer(editor, 1);
}

}  // namespace
