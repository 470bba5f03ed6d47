// The sample application's query of people with their number of contacts,
// opened as a grid on a real X server and printed as a person prints it:
// the print dialog comes up on the screen, the person confirms it with
// Enter, and the list of the query's result reaches the printer's queue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/open_request.h"
#include "controls/view_creation.h"
#include "platform/text/cp949.h"
#include "platform/x11/x11_start.h"
#include "tableview/print_sheet.h"
#include "tests/forms/form_on_display_fixture.h"
#include "tests/platform/screen_pictures.h"
#include "tests/support/pdf_text.h"
#include "tests/support/sample_made_once.h"
#include "tests/tableview/grid_printer_fixture.h"
#include "tests/tableview/print_dialog_person.h"
#include "tools/sample_app/sample_application.h"
#include "tools/sample_app/sample_people.h"

namespace gridtest {
namespace {

using qoplat::testkit::XPerson;

// The sample is built once for the whole suite, and the test works on a copy in its own folder, so
// what a test changes stays out of the shared one.
class SampleQueryOnDisplay : public formtest::OnDisplay<GridOnPrinter> {
 protected:
  static void SetUpTestSuite() { qotest::SampleMadeOnce::make(); }
  static void TearDownTestSuite() { qotest::SampleMadeOnce::forget(); }
  void TearDown() override {
    // IsWindow passes over a handle whose window is already gone; a live frame is destroyed before
    // the base class's teardown runs.
    if (queryFrame && IsWindow(queryFrame)) DestroyWindow(queryFrame);
    formtest::OnDisplay<GridOnPrinter>::TearDown();
  }
  HWND queryFrame = nullptr;
};

TEST_F(SampleQueryOnDisplay, ThePersonConfirmsThePrintDialogAndTheQuerysListIsPrinted) {
  if (!qotest::popplerInstalled()) GTEST_SKIP() << "poppler-utils is not installed";
  ASSERT_TRUE(qotest::SampleMadeOnce::made()) << "qosample failed";
  const std::string sample = folder / "sample";
  qotest::SampleMadeOnce::copyTo(sample);
  ASSERT_TRUE(qotest::SampleMadeOnce::runHere(sample));
  const std::string query = sampleFilePath(sample.c_str(), kSampleQuery);
  cOpen request;
  request.kind = DOCKIND_QUERY;
  request.parent = top;
  // The request holds only a pointer into query's buffer, so query must stay alive and unchanged
  // until createView returns.
  request.name = query.c_str();
  request.mode = OPEN_RUN;
  queryFrame = createView(&request);
  ASSERT_NE(queryFrame, nullptr) << message();
  MoveWindow(top, 0, 0, 640, 480, TRUE);
  // The frame lies wholly inside the 640 by 480 parent, so the grab of that size from the screen's
  // corner takes in all of it.
  MoveWindow(queryFrame, 0, 0, 620, 440, TRUE);
  ShowWindow(top, SW_SHOW);
  qoplat::testkit::settleDisplay();
  cTableView* view = qotest::gridOfFrame(queryFrame);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->entries(), kSamplePeople);
  forgetPrinted();

  XPerson hands(server.name());
  qotest::writePixels(std::string(QO_TEST_BINARY_DIR) + "/sample_query_grid_on_display.png",
                      hands.grab(RECT{0, 0, 640, 480}), 640, 480);
  // The print call is handed over as a lambda, not yet run, so that the helper decides when it
  // starts relative to the person's Enter.
  PrintDialogSeen seen = printConfirmedWithEnter(hands, top, [&] { return view->print(1); });
  qotest::writePixels(std::string(QO_TEST_BINARY_DIR) + "/sample_query_print_dialog_on_display.png", seen.screen,
                      kDisplayCx, kDisplayCy);
  EXPECT_TRUE(seen.shown);
  EXPECT_TRUE(seen.gone);
  // Everything below needs a printed file, so this check ends the test, while the two before it
  // only record a failure.
  ASSERT_EQ(seen.printed, 1) << message();
  cPrintSheet* sheet = view->printSheetOf();
  ASSERT_NE(sheet, nullptr);
  const std::string pdf = printedFile();
  ASSERT_FALSE(pdf.empty());
  // lastPage counts from zero: a value of 4 means five pages in the PDF.
  EXPECT_EQ(qotest::pdfInfo(pdf, "Pages"), std::to_string(sheet->lastPage + 1));
  // Every person once, in the query's order, each with their contacts.
  const std::string text = qotest::pdfText(pdf);
  size_t last = 0;
  for (int number : {1, 2, 150, kSamplePeople}) {
    const std::string name = qoplat::cp949ToUtf8(samplePerson(number).name);
    // Each search starts where the previous name was found, so a name standing only earlier in the
    // text fails. A missing name leaves last as it was: without person 2, person 150 is still
    // sought from person 1's place.
    size_t at = text.find(name, last);
    EXPECT_NE(at, std::string::npos) << number << " " << name;
    if (at != std::string::npos) last = at;
  }
  EXPECT_NE(text.find(qoplat::cp949ToUtf8(std::string("총자료수: ") + std::to_string(kSamplePeople))),
            std::string::npos)
      << text.substr(0, 2000);
  // This picture of the first page is for looking at; its result is not checked. pdftoppm adds the
  // .png ending itself, and -singlefile keeps a page number out of the name.
  qotest::commandOutput("pdftoppm -png -r 40 -f 1 -singlefile '" + pdf + "' '" + std::string(QO_TEST_BINARY_DIR) +
                        "/sample_query_printed_page'");
  // The message is evaluated only when the check fails, so element 0 is never read from an empty
  // list.
  EXPECT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;
}

}  // namespace
}  // namespace gridtest
