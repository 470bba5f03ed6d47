// Printing a grid's list on a desktop as a person does: the print command
// brings up the print dialog on the screen, the person confirms it with
// Enter, the cancel window shows while the pages go out, and the list
// reaches the printer's queue.
#include <gtest/gtest.h>
#include <string>

#include "platform/x11/x11_start.h"
#include "tableview/print_sheet.h"
#include "tests/forms/form_on_display_fixture.h"
#include "tests/platform/screen_pictures.h"
#include "tests/support/pdf_text.h"
#include "tests/tableview/grid_printer_fixture.h"
#include "tests/tableview/print_dialog_person.h"

namespace gridtest {
namespace {

using qoplat::testkit::XPerson;

class ListPrintOnDisplay : public formtest::OnDisplay<GridOnPrinter> {};

TEST_F(ListPrintOnDisplay, ThePrintDialogOnTheScreenIsConfirmedWithEnterAndTheListIsPrinted) {
  if (!qotest::popplerInstalled()) GTEST_SKIP() << "poppler-utils is not installed";
  ASSERT_NE(open(), nullptr) << message();
  ShowWindow(top, SW_SHOW);
  qoplat::testkit::settleDisplay();
  forgetPrinted();

  XPerson hands(server.name());
  PrintDialogSeen seen = printConfirmedWithEnter(hands, top, [&] { return grid->print(1); });
  qotest::writePixels(std::string(QO_TEST_BINARY_DIR) + "/list_print_dialog_on_display.png", seen.screen, kDisplayCx,
                      kDisplayCy);
  EXPECT_TRUE(seen.shown);
  EXPECT_TRUE(seen.gone);
  ASSERT_EQ(seen.printed, 1) << message();
  std::string pdf = printedFile();
  ASSERT_FALSE(pdf.empty());
  EXPECT_EQ(qotest::pdfInfo(pdf, "Pages"), "1");
  std::string text = qotest::pdfText(pdf);
  for (const char* name : {"Kim", "Lee", "Park"}) EXPECT_NE(text.find(name), std::string::npos) << text;
}

}  // namespace
}  // namespace gridtest
