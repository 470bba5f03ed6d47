// Printing a running form as a person does: one copy of the form per
// record, laid out across and down each sheet inside the margins, on a
// queue of a private print server whose PDF is read back (pages counted,
// each name found on its sheet and in its place); the print dialog's page
// range, 취소 in the cancel dialog while the sheets print, and a printer
// that is not there.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/messages.h"
#include "forms/form_print_block.h"
#include "platform/testkit/common_dialogs.h"
#include "platform/text/cp949.h"
#include "shell/print_functions.h"
#include "tests/forms/printing_form_fixture.h"
#include "tests/support/dialog_typing.h"

namespace formtest {
namespace {

using FormPrinting = PrintingForm;

TEST_F(FormPrinting, TenCardsTwoByTwoFillThreeSheetsEachInItsPlace) {
  cFormView* view = openCards();
  ASSERT_NE(view, nullptr) << message();
  boxes.clear();
  EXPECT_EQ(view->print(0), 1) << message();
  EXPECT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;
  ASSERT_TRUE(server->waitForJobs());
  ASSERT_TRUE(folder.exists("office.pdf"));
  EXPECT_EQ(qotest::pdfInfo(pdf(), "Pages"), "3");
  EXPECT_NE(qotest::pdfInfo(pdf(), "Title").find("people.fd"), std::string::npos);
  // Kept beside the test's pictures, to be looked at.
  std::filesystem::copy_file(pdf(), std::string(QO_TEST_BINARY_DIR) + "/form_cards_printed.pdf",
                             std::filesystem::copy_options::overwrite_existing);

  const auto words = pdfWords(pdf());
  auto place = [&](const std::string& name) {
    auto found = words.find(name);
    EXPECT_NE(found, words.end()) << name;
    EXPECT_EQ(words.count(name), 1u) << name;
    return found == words.end() ? WordPlace{-1, 0, 0} : found->second;
  };
  // Screen pixels (96 to the inch) to points: 3/4. A card steps by its
  // width and the gap across, its height and the gap down.
  const FormPrintBlock& b = *view->previewer.printBlock;
  EXPECT_EQ(b.formWidth, 300);
  EXPECT_EQ(b.formHeight, 120);
  const double across = (b.formWidth + b.gapX) * 0.75, down = (b.formHeight + b.gapY) * 0.75;
  const WordPlace first = place("Kim");
  for (size_t i = 0; i < kTenPeople.size(); ++i) {
    const WordPlace p = place(kTenPeople[i].name);
    EXPECT_EQ(p.page, static_cast<int>(i / 4)) << kTenPeople[i].name;
    EXPECT_NEAR(p.x - first.x, (i % 2) * across, 1.0) << kTenPeople[i].name;
    EXPECT_NEAR(p.y - first.y, ((i % 4) / 2) * down, 1.0) << kTenPeople[i].name;
    // The age stands on the same card, below the name.
    EXPECT_EQ(words.count(std::to_string(kTenPeople[i].age)), 1u) << kTenPeople[i].age;
  }
  // The first card starts at the left and top margins (10 mm = 28.35
  // points), the name 80 pixels into it.
  EXPECT_NEAR(first.x, 28.35 + 80 * 0.75, 4.0);
  EXPECT_NEAR(first.y, 28.35 + 10 * 0.75, 6.0);
  // The label is on every card; the object that does not print is not.
  EXPECT_EQ(words.count(qoplat::cp949ToUtf8("이름:")), 10u);
  // The person is back on the record shown before printing; the form
  // printed on the printer and paper it names is not changed by it.
  EXPECT_EQ(shown("Name"), "Kim");
  EXPECT_STREQ(view->previewer.printerName, "office");
  EXPECT_FALSE(frameGet(frameWindow)->GetModify());
}

TEST_F(FormPrinting, ThePrintDialogsPageRangePrintsThoseSheetsOnly) {
  struct Range {
    const char* from;
    const char* to;
    std::vector<std::string> printed;
    std::vector<std::string> left;
  };
  const std::vector<Range> ranges = {
      // Pages 0 and 1 are both the first sheet.
      {"0", "1", {"Kim", "Lee", "Park", "Choi"}, {"Jung", "Lim"}},
      // A range beyond the last sheet stops there.
      {"2", "9", {"Jung", "Kang", "Cho", "Yoon", "Jang", "Lim"}, {"Kim", "Choi"}},
  };
  for (const Range& r : ranges) {
    SCOPED_TRACE(std::string(r.from) + "-" + r.to);
    cFormView* view = openCards();
    ASSERT_NE(view, nullptr) << message();
    qoplat::testkit::CommonDialogRecorder dialogs;
    dialogs.confirm([&](void* record) {
      auto* pd = static_cast<PRINTDLGA*>(record);
      pd->Flags |= PD_PAGENUMS;
      pd->nFromPage = static_cast<WORD>(std::stoi(r.from));
      pd->nToPage = static_cast<WORD>(std::stoi(r.to));
    });
    EXPECT_EQ(view->print(1), 1) << message();
    ASSERT_EQ(dialogs.asked().size(), 1u);
    ASSERT_TRUE(server->waitForJobs());
    const auto words = pdfWords(pdf());
    for (const std::string& name : r.printed) EXPECT_EQ(words.count(name), 1u) << name;
    for (const std::string& name : r.left) EXPECT_EQ(words.count(name), 0u) << name;
    closeForm();
    std::remove(pdf().c_str());
    SetUpForm();
  }
}

// The Name edit of the form, watched: each record shown while the cancel
// dialog is up counts, and on the second the person presses 취소.
struct CancelWatch {
  static inline WNDPROC editProc = nullptr;
  static inline qoplat::testkit::UiDriver* ui = nullptr;
  static inline int shownWhilePrinting = 0;
  static inline bool pressed = false;
  static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETTEXT && printCancelDialog() && ++shownWhilePrinting == 2 && !pressed) {
      pressed = true;
      qotest::clickItem(*ui, printCancelDialog(), IDCANCEL);
    }
    return CallWindowProcA(editProc, window, message, wParam, lParam);
  }
};

TEST_F(FormPrinting, CancelInTheCancelDialogStopsThePrintingAndLeavesNoSheet) {
  cFormView* view = openCards();
  ASSERT_NE(view, nullptr) << message();
  boxes.clear();
  HWND edit = item("Name")->window;
  CancelWatch::ui = &ui;
  CancelWatch::editProc =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CancelWatch::proc)));
  EXPECT_EQ(view->print(0), 0);
  SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CancelWatch::editProc));
  EXPECT_TRUE(CancelWatch::pressed);
  // Nothing said, nothing printed, the application enabled again.
  EXPECT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;
  EXPECT_EQ(printCancelDialog(), nullptr);
  EXPECT_TRUE(IsWindowEnabled(top));
  ASSERT_TRUE(server->waitForJobs());
  EXPECT_FALSE(folder.exists("office.pdf"));
  EXPECT_EQ(shown("Name"), "Kim");
}

}  // namespace

// Without a print server no printer is set up: printing says so and
// offers the print dialog, whose cancel leaves the form as it was; the
// preview shows the sheets on A4.
TEST_F(RunningForm, WithoutAPrinterPrintingSaysSoAndThePreviewShowsA4Sheets) {
  qoplat::testkit::DeadPrintServer dead(false);
  buildPeopleForm();
  cFormView* view = open(1);
  ASSERT_NE(view, nullptr) << message();
  vetoes.insert(NOTI_QUERYSWITCH);
  boxes.clear();
  {
    qoplat::testkit::CommonDialogRecorder dialogs;
    dialogs.cancel();
    EXPECT_EQ(view->print(0), 0);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].kind, qoplat::CommonDialog::Print);
  }
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, kMsgNoPrinterSetUp);
  EXPECT_EQ(shown("Name"), "Lee");
  EXPECT_TRUE(item("Name")->window);
  EXPECT_EQ(SendMessageA(frameWindow, DOC_PREVIEWENTER, 0, 0), 1) << message();
  EXPECT_EQ(view->viewType(), VIEW_FORM_PREVIEW);
  ASSERT_NE(view->previewer.printBlock, nullptr);
  EXPECT_EQ(view->previewer.printBlock->paperWidth, 4961);
  EXPECT_EQ(view->previewer.printBlock->paperHeight, 7016);
  EXPECT_EQ(boxes.shown().size(), 1u);
}

}  // namespace formtest
