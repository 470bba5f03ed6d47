// The print set-up of a running form, as a person uses it: the dialog shows
// the form's page values, takes what is typed and chosen into the form and
// its print range, refuses layouts that do not fit the printer's page with
// the numbers, and changes nothing when cancelled. The printer is a queue
// of a private print server; without a server the form is laid out on an
// A4 sheet.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "forms/form_header.h"
#include "forms/form_print_block.h"
#include "forms/form_print_setup.h"
#include "platform/controls/dialog.h"
#include "platform/testkit/print_server.h"
#include "tests/forms/running_form_fixture.h"
#include "tests/shell/scripted_windows.h"
#include "tests/support/dialog_typing.h"

namespace formtest {
namespace {

constexpr int kAll = 2073, kSome = 2074, kFirst = 2075, kLast = 2076, kAcross = 2077, kDown = 2078;
constexpr int kGapAcross = 2079, kGapDown = 2080, kTop = 2081, kBottom = 2082, kLeft = 2083, kRight = 2084;
constexpr int kLandscape = 2029;

class FormPrintSetup : public RunningForm {
 protected:
  void SetUp() override {
    RunningForm::SetUp();
    if (!qoplat::testkit::PrintServer::installed()) GTEST_SKIP() << "cupsd is not installed";
    server = std::make_unique<qoplat::testkit::PrintServer>();
    ASSERT_TRUE(server->running());
    chmod(folder.path().c_str(), 0777);
    ASSERT_TRUE(server->addFileQueue("office", folder / "office.pdf", true));
  }

  // The people form with page values of its own.
  cFormView* openWithPageValues() {
    buildPeopleForm();
    form->recordsAcross = 1;
    form->recordsDown = 2;
    form->gapX = 50;
    form->gapY = 30;
    form->marginLeft = 100;
    form->marginTop = 150;
    form->marginRight = 100;
    form->marginBottom = 150;
    form->orientation = kFormPortrait;
    return open(0);
  }

  static std::string textOf(HWND dialog, int id) {
    char text[200] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
  }
  void pressIn(HWND dialog, int id) { qotest::clickItem(ui, dialog, id); }
  void typeOver(HWND dialog, int id, const std::string& text) { qotest::typeOverItem(ui, dialog, id, text); }

  std::unique_ptr<qoplat::testkit::PrintServer> server;
};

TEST_F(FormPrintSetup, TheDialogShowsTheFormsValuesAndKeepsWhatThePersonSets) {
  cFormView* view = openWithPageValues();
  ASSERT_NE(view, nullptr) << message();
  boxes.clear();
  std::vector<std::string> shownFirst;
  shelltest::inSteps(ui, {[&] {
    HWND dialog = GetActiveWindow();
    char caption[40] = {};
    GetWindowTextA(dialog, caption, sizeof caption);
    shownFirst = {caption};
    for (int id : {kFirst, kLast, kAcross, kDown, kGapAcross, kGapDown, kTop, kBottom, kLeft, kRight})
      shownFirst.push_back(textOf(dialog, id));
    shownFirst.push_back(IsDlgButtonChecked(dialog, kSome) ? "some" : "all");
    shownFirst.push_back(IsDlgButtonChecked(dialog, kLandscape) ? "landscape" : "portrait");
    ui.writePng(dialog, std::string(QO_TEST_BINARY_DIR) + "/form_print_setup.png");
    typeOver(dialog, kDown, "3");
    typeOver(dialog, kGapDown, "4");
    typeOver(dialog, kTop, "20");
    // A range upside down prints its last record only.
    typeOver(dialog, kFirst, "5");
    typeOver(dialog, kLast, "3");
    pressIn(dialog, kLandscape);
    pressIn(dialog, IDOK);
  }});
  EXPECT_EQ(view->printSetup(), 1) << message();
  EXPECT_EQ(shownFirst, (std::vector<std::string>{"인쇄설정", "1", "3", "1", "2", "5", "3", "15", "15", "10", "10",
                                                  "some", "portrait"}));
  EXPECT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;
  const cFormHeader& h = *view->form;
  EXPECT_EQ(h.recordsAcross, 1);
  EXPECT_EQ(h.recordsDown, 3);
  EXPECT_EQ(h.gapX, 50);
  EXPECT_EQ(h.gapY, 40);
  EXPECT_EQ(h.marginTop, 200);
  EXPECT_EQ(h.marginLeft, 100);
  EXPECT_EQ(h.orientation, kFormLandscape);
  ASSERT_NE(view->previewer.printBlock, nullptr);
  EXPECT_EQ(view->previewer.printBlock->firstRecord, 2);
  EXPECT_EQ(view->previewer.printBlock->lastRecord, 2);
  EXPECT_EQ(view->previewer.printBlock->allRecords, 0);
  EXPECT_EQ(view->previewer.printBlock->lastPage, 0);
  // Landscape: the paper is wider than high.
  EXPECT_GT(view->previewer.printBlock->paperWidth, view->previewer.printBlock->paperHeight);
  EXPECT_STREQ(view->previewer.printerName, "office");
  EXPECT_EQ(shown("Name"), "Kim");
}

TEST_F(FormPrintSetup, AllRecordsAndNoneAcrossAreTakenAsTheWholeTableOneAcross) {
  cFormView* view = openWithPageValues();
  ASSERT_NE(view, nullptr) << message();
  shelltest::inSteps(ui, {[&] {
    HWND dialog = GetActiveWindow();
    pressIn(dialog, kAll);
    typeOver(dialog, kAcross, "0");
    typeOver(dialog, kDown, "");
    pressIn(dialog, IDOK);
  }});
  EXPECT_EQ(view->printSetup(), 1) << message();
  EXPECT_EQ(view->form->recordsAcross, 1);
  EXPECT_EQ(view->form->recordsDown, 1);
  EXPECT_EQ(view->previewer.printBlock->allRecords, 1);
  EXPECT_EQ(view->previewer.printBlock->firstRecord, 0);
  EXPECT_EQ(view->previewer.printBlock->lastRecord, 2);
  // Three records, one a sheet.
  EXPECT_EQ(view->previewer.printBlock->lastPage, 2);
}

TEST_F(FormPrintSetup, LayoutsThatDoNotFitThePageAreRefusedWithTheirNumbersUntilCancelled) {
  // One copy of the form is as wide as half the printable width of A4 at
  // the smallest margins the printer allows: two side by side reach it.
  root->rect = RECT{0, 0, 378, 200};
  cFormView* view = openWithPageValues();
  ASSERT_NE(view, nullptr) << message();
  boxes.clear();
  struct Try {
    int id;
    const char* value;
    const char* said;
    int focus;
  };
  const std::vector<Try> tries = {
      {kAcross, "2",
       "가로매수가 너무 많습니다.\n인쇄가능너비:756\n가로매수:2\n바탕너비:378\n사이여백:18", kAcross},
      {kGapAcross, "0", "가로매수가 너무 많습니다.\n인쇄가능너비:756\n가로매수:2\n바탕너비:378\n사이여백:0", kAcross},
      {kAcross, "1", "세로매수가 너무 많습니다.\n인쇄가능높이:1009\n세로매수:6\n바탕높이:200\n사이여백:11", kDown},
      {kLeft, "300", "여백을 너무 크게 설정했습니다.", 0},
  };
  std::vector<int> focus;
  std::vector<std::function<void()>> steps;
  steps.push_back([&] {
    HWND dialog = GetActiveWindow();
    typeOver(dialog, kLeft, "0");
    typeOver(dialog, kRight, "0");
    typeOver(dialog, kDown, "6");
  });
  for (const Try& t : tries) {
    steps.push_back([&, t] {
      HWND dialog = GetActiveWindow();
      typeOver(dialog, t.id, t.value);
      pressIn(dialog, IDOK);
    });
    steps.push_back([&] { focus.push_back(GetDlgCtrlID(GetFocus())); });
  }
  steps.push_back([&] { pressIn(GetActiveWindow(), IDCANCEL); });
  shelltest::inSteps(ui, steps);
  EXPECT_EQ(view->printSetup(), 0);
  ASSERT_EQ(boxes.shown().size(), tries.size());
  for (size_t i = 0; i < tries.size(); ++i) {
    EXPECT_EQ(boxes.shown()[i].text, tries[i].said) << i;
    if (tries[i].focus) {
      EXPECT_EQ(focus[i], tries[i].focus) << i;
    }
  }
  // Nothing of it reached the form.
  EXPECT_EQ(view->form->recordsAcross, 1);
  EXPECT_EQ(view->form->recordsDown, 2);
  EXPECT_EQ(view->form->marginLeft, 100);
  EXPECT_EQ(view->form->gapX, 50);
}

// Without a print server no printer is set up: the set-up lays the form
// out on an A4 sheet and names no printer.
TEST_F(RunningForm, PrintSetUpWithoutAPrintServerLaysTheFormOutOnA4) {
  qoplat::testkit::DeadPrintServer dead(false);
  buildPeopleForm();
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  boxes.clear();
  shelltest::inSteps(ui, {[&] { qotest::clickItem(ui, GetActiveWindow(), IDOK); }});
  EXPECT_EQ(view->printSetup(), 1) << message();
  EXPECT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;
  ASSERT_NE(view->previewer.printBlock, nullptr);
  EXPECT_EQ(view->previewer.printBlock->paperWidth, 4961);
  EXPECT_EQ(view->previewer.printBlock->paperHeight, 7016);
  EXPECT_STREQ(view->previewer.printerName, "");
  EXPECT_EQ(shown("Name"), "Kim");
}

}  // namespace
}  // namespace formtest
