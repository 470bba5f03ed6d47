// Printing a grid's list on a desktop as a person does: the print command
// brings up the print dialog on the screen, the person confirms it with
// Enter, the cancel window shows while the pages go out, and the list
// reaches the printer's queue.
#include <gtest/gtest.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/x11/x11_start.h"
#include "tableview/print_sheet.h"
#include "tests/forms/form_on_display_fixture.h"
#include "tests/platform/screen_pictures.h"
#include "tests/support/pdf_text.h"
#include "tests/tableview/grid_printer_fixture.h"

namespace gridtest {
namespace {

using qoplat::testkit::XPerson;

constexpr int kDisplayCx = 1024, kDisplayCy = 768;

class ListPrintOnDisplay : public formtest::OnDisplay<GridOnPrinter> {};

TEST_F(ListPrintOnDisplay, ThePrintDialogOnTheScreenIsConfirmedWithEnterAndTheListIsPrinted) {
  if (!qotest::popplerInstalled()) GTEST_SKIP() << "poppler-utils is not installed";
  ASSERT_NE(open(), nullptr) << message();
  ShowWindow(top, SW_SHOW);
  qoplat::testkit::settleDisplay();
  forgetPrinted();

  const POINT middle{kDisplayCx / 2, kDisplayCy / 2};
  std::vector<uint32_t> dialogSeen;
  bool dialogShown = false, dialogGone = false;
  std::atomic<bool> finished{false};
  XPerson hands(server.name());
  std::thread person([&] {
    auto waitUntil = [](const auto& ready) {
      for (int i = 0; i < 400; ++i) {
        if (ready()) return true;
        usleep(50000);
      }
      return false;
    };
    const ::Window underMiddle = hands.windowAt(middle);
    dialogShown = waitUntil([&] { return hands.windowAt(middle) != underMiddle; });
    usleep(500000);
    dialogSeen = hands.grab(RECT{0, 0, kDisplayCx, kDisplayCy});
    hands.tap(XK_Return);
    dialogGone = waitUntil([&] { return finished.load() || hands.windowAt(middle) == underMiddle; });
  });
  int printed = grid->print(1);
  finished = true;
  person.join();
  qotest::writePixels(std::string(QO_TEST_BINARY_DIR) + "/list_print_dialog_on_display.png", dialogSeen, kDisplayCx,
                      kDisplayCy);
  EXPECT_TRUE(dialogShown);
  EXPECT_TRUE(dialogGone);
  ASSERT_EQ(printed, 1) << message();
  std::string pdf = printedFile();
  ASSERT_FALSE(pdf.empty());
  EXPECT_EQ(qotest::pdfInfo(pdf, "Pages"), "1");
  std::string text = qotest::pdfText(pdf);
  for (const char* name : {"Kim", "Lee", "Park"}) EXPECT_NE(text.find(name), std::string::npos) << text;
}

}  // namespace
}  // namespace gridtest
