// The main window's documents as the library wires them: the start form
// opens into a frame through createView (a stand-in view for forms), documents stack and come back, replace each other on one table,
// the menu bar and toolbar follow the view, and the start document's kind
// decides whether the run goes on.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "app/find_dialog.h"
#include "app/main_documents.h"
#include "app/main_state.h"
#include "controls/toolbar.h"
#include "core/messages.h"
#include "core/notification.h"
#include "forms/report_header.h"
#include "forms/report_layout_file.h"
#include "forms/report_view.h"
#include "platform/testkit/print_server.h"
#include "platform/window/keys.h"
#include "platform/window/menus.h"
#include "platform/window/window.h"
#include "shell/view.h"
#include "storage/tables/query_document.h"
#include "storage/tables/table_users.h"
#include "tests/app/start_up_fixture.h"
#include "tests/shell/view_table.h"
#include "tests/startup/main_window_look.h"

namespace {

using qotest::PackageContents;
using qotest::StandInView;
using qotest::writeDocumentHeader;
using startuptest::barCaptions;
using startuptest::popupCommands;
using startuptest::shownButtons;

constexpr UINT kBack = 32788;

class MainDocuments : public qotest::StartUp {
 protected:
  void SetUp() override {
    StartUp::SetUp();
    cTable table;
    ASSERT_TRUE(shelltest::openViewTable(folder / "ADDRESS.YB", table, 5));
    writeDocumentHeader(folder / "START.FD", false, "ADDRESS.YB");
    writeDocumentHeader(folder / "SECOND.FD", false, "ADDRESS.YB");
    writeDocumentHeader(folder / "ALONE.FD", false);
    writeDocumentHeader(folder / "LIST.RD", true, "ADDRESS.YB");
  }

  static HWND current() { return mainState().currentDocument; }
  // A document's name as the main window resolves it in the work folder.
  std::string inWorkFolder(const std::string& name) const { return folder.path() + "/" + name; }
  StandInView* view() const { return views.of(current()); }
  // Opens the bar's edit pop-up as a person would, notes which of its
  // commands are grayed (in the pop-up's order) and closes it again.
  void noteEditMenu(HWND main, std::vector<std::pair<UINT, bool>>* grayedItems) {
    qoplat::win::trackMenuBarItem(main, 1);  // 편집
    ui.whenWaiting([this, main, grayedItems] {
      HMENU edit = GetSubMenu(GetMenu(main), 1);
      for (UINT command : {32777u, 32782u, 32778u, 32779u, 32781u, 32780u})
        grayedItems->emplace_back(command, (GetMenuState(edit, command, MF_BYCOMMAND) & MF_GRAYED) != 0);
      ui.pressKey(VK_ESCAPE);
      ui.pressKey(VK_ESCAPE);
    });
  }
  static void post(WORD code, const char* name = nullptr, int32_t value = 0) {
    cNoti request;
    if (name) request.docName = name;
    request.docValue = value;
    request.postTop(code);
  }
  // Runs the steps one after another, each once the application waits for
  // input again, then closes the main window.
  int run(std::vector<std::function<void(HWND)>> steps, PackageContents package = PackageContents()) {
    return start(package, [this, steps](HWND main) { next(main, steps, 0); });
  }
  void next(HWND main, std::vector<std::function<void(HWND)>> steps, size_t at) {
    if (at == steps.size()) {
      closeMainWindow(main);
      return;
    }
    steps[at](main);
    ui.whenWaiting([this, main, steps, at] { next(main, steps, at + 1); });
  }
};

TEST_F(MainDocuments, TheStartFormOpensInAFrameBetweenToolbarAndStatusBar) {
  std::string frameClass, document;
  int type = 0;
  long record = -1;
  std::vector<std::string> captions;
  std::vector<std::vector<UINT>> popups;
  std::vector<std::pair<int, bool>> buttons;
  RECT frameRect{}, toolbarRect{}, statusRect{}, client{};
  std::string table;
  EXPECT_EQ(run({[&](HWND main) {
              char name[32] = "";
              GetClassNameA(current(), name, sizeof name);
              frameClass = name;
              document = view()->name;
              type = view()->viewType();
              record = view()->recordAtOpen;
              table = view()->baseTable()->path();
              captions = barCaptions(main);
              for (int i = 0; i < GetMenuItemCount(GetMenu(main)); ++i)
                popups.push_back(popupCommands(GetSubMenu(GetMenu(main), i)));
              buttons = shownButtons();
              GetClientRect(main, &client);
              auto placed = [main](HWND w) {
                RECT r{};
                GetWindowRect(w, &r);
                MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&r), 2);
                return r;
              };
              frameRect = placed(current());
              toolbarRect = placed(GetDlgItem(main, 2));
              statusRect = placed(GetDlgItem(main, 3));
              ui.writePng(main, std::string(QO_TEST_BINARY_DIR) + "/main_window_form.png");
            }}),
            0);
  EXPECT_EQ(frameClass, "qoVIEWFRAME");
  EXPECT_EQ(document, "START.FD");
  EXPECT_EQ(type, VIEW_FORM);
  EXPECT_EQ(record, 0);
  EXPECT_EQ(table, inWorkFolder("ADDRESS.YB"));
  EXPECT_EQ(captions, (std::vector<std::string>{"서류(&F)", "편집(&E)", "자료(&R)", "그밖에(&O)"}));
  EXPECT_EQ(popups, (std::vector<std::vector<UINT>>{{32773, 32774, 0, 32775},
                                                    {32777, 32782, 0, 32779, 32778, 32780, 32781},
                                                    {32790, 0, 32784, 32785},
                                                    {32793}}));
  // A form shows only the back button, disabled: there is nowhere to go back.
  EXPECT_EQ(buttons, (std::vector<std::pair<int, bool>>{{5, false}}));
  EXPECT_EQ(toolbarRect.left, 0);
  EXPECT_EQ(toolbarRect.top, 1);
  EXPECT_EQ(frameRect.top, toolbarRect.bottom);
  EXPECT_EQ(frameRect.left, 0);
  EXPECT_EQ(frameRect.right, client.right);
  EXPECT_EQ(frameRect.bottom, statusRect.top);
  EXPECT_EQ(statusRect.bottom, client.bottom);
  EXPECT_TRUE(boxes.shown().empty());
}

// While a document is stacked, the requests that would replace the current
// one are ignored; stacking goes on and closing pops the top one.
TEST_F(MainDocuments, StackedDocumentsComeBackInOrder) {
  HWND first = nullptr, second = nullptr, third = nullptr;
  std::vector<size_t> depths;
  std::vector<bool> firstShown;
  std::vector<bool> backEnabled;
  auto look = [&] {
    depths.push_back(mainState().documentStack.size());
    firstShown.push_back(IsWindowVisible(first));
    auto buttons = shownButtons();
    backEnabled.push_back(!buttons.empty() && buttons.back().second);
  };
  EXPECT_EQ(run({[&](HWND) {
                   first = current();
                   post(NOTI_OPENDOCSTACKED, "SECOND.FD");
                 },
                 [&](HWND) {
                   second = current();
                   look();
                   post(NOTI_OPENDOC, "ALONE.FD");
                   post(NOTI_OPENFORM, "ALONE.FD");
                   post(NOTI_OPENREPORT, "LIST.RD", 1);
                 },
                 [&](HWND) {
                   EXPECT_EQ(current(), second);
                   post(NOTI_OPENDOCSTACKED, "ALONE.FD");
                 },
                 [&](HWND) {
                   third = current();
                   EXPECT_EQ(view()->baseTable(), nullptr);  // a form without a base table has none
                   look();
                   post(NOTI_CLOSEDOC);
                 },
                 [&](HWND) {
                   EXPECT_EQ(current(), second);
                   EXPECT_FALSE(IsWindow(third));
                   look();
                   post(NOTI_CLOSEDOC);
                 },
                 [&](HWND) {
                   EXPECT_EQ(current(), first);
                   EXPECT_FALSE(IsWindow(second));
                   look();
                   post(NOTI_CLOSEDOC);  // nothing stacked: nothing happens
                 },
                 [&](HWND) {
                   EXPECT_EQ(current(), first);
                   look();
                 }}),
            0);
  EXPECT_NE(second, first);
  EXPECT_NE(third, second);
  EXPECT_EQ(depths, (std::vector<size_t>{1, 2, 1, 0, 0}));
  EXPECT_EQ(firstShown, (std::vector<bool>{false, false, false, true, true}));
  EXPECT_EQ(backEnabled, (std::vector<bool>{true, true, true, false, false}));
  EXPECT_TRUE(boxes.shown().empty());
}

// A report replacing the form keeps the table object and its record; the
// back command brings the form again at that record.
TEST_F(MainDocuments, AReportReplacesTheFormOnItsTableAndBackReturns) {
  cTable* table = nullptr;
  StandInView* report = nullptr;
  std::vector<std::string> reportCaptions, formCaptions;
  std::vector<std::pair<int, bool>> reportButtons, formButtons;
  std::string previousAfterReport, previousAfterBack;
  EXPECT_EQ(run({[&](HWND) {
                   table = view()->baseTable();
                   table->setCurRno(3);
                   post(NOTI_OPENREPORT, "LIST.RD", 7);
                 },
                 [&](HWND main) {
                   report = view();
                   reportCaptions = barCaptions(main);
                   reportButtons = shownButtons();
                   previousAfterReport = mainState().previousDocument.data();
                   ui.writePng(main, std::string(QO_TEST_BINARY_DIR) + "/main_window_report.png");
                   runBackCommand();
                 },
                 [&](HWND main) {
                   EXPECT_EQ(view()->viewType(), VIEW_FORM);
                   EXPECT_EQ(view()->baseTable(), table);
                   EXPECT_EQ(view()->recordAtOpen, 3);
                   EXPECT_EQ(view()->name, "START.FD");
                   formCaptions = barCaptions(main);
                   formButtons = shownButtons();
                   previousAfterBack = mainState().previousDocument.data();
                 }}),
            0);
  ASSERT_TRUE(report);
  EXPECT_EQ(report->viewType(), VIEW_REPORT);
  EXPECT_EQ(report->baseTable(), table);
  EXPECT_EQ(report->recordAtOpen, 3);
  EXPECT_EQ(report->currentOnlyAtOpen, 7) << "the value is the report's current-record-only switch";
  EXPECT_EQ(report->reportFlagAtOpen, 1) << "and the report shows its menus";
  EXPECT_EQ(previousAfterReport, inWorkFolder("START.FD"));
  EXPECT_EQ(previousAfterBack, inWorkFolder("LIST.RD"));
  EXPECT_EQ(reportCaptions, (std::vector<std::string>{"서류(&F)", "그밖에(&O)"}));
  EXPECT_EQ(reportButtons, (std::vector<std::pair<int, bool>>{{2, true}, {3, true}, {4, true}, {5, true}}));
  EXPECT_EQ(formCaptions, (std::vector<std::string>{"서류(&F)", "편집(&E)", "자료(&R)", "그밖에(&O)"}));
  EXPECT_EQ(formButtons, (std::vector<std::pair<int, bool>>{{5, true}}));
  EXPECT_TRUE(boxes.shown().empty());
}

// An open find dialog follows the document shown: a document put in the
// place of another gets it bound to itself, shown when it offers finding
// and hidden when it does not, and the document the back command returns
// to gets it again.
TEST_F(MainDocuments, TheFindDialogFollowsTheDocumentShown) {
  views.availableIn["START.FD"] = {{32, 1}};
  views.availableIn["SECOND.FD"] = {{32, 1}};
  struct Seen {
    std::string document;
    bool boundToIt = false;
    bool visible = false;
  };
  std::vector<Seen> seen;
  auto note = [this, &seen] {
    seen.push_back({view()->name, findDialogState().document == current(),
                    findDialogState().dialog && IsWindowVisible(findDialogState().dialog)});
  };
  EXPECT_EQ(run({[&](HWND) {
                   cNoti open;
                   open.hwndFrom = current();
                   ASSERT_TRUE(open.sendTop(NOTI_FINDDIALOG));
                   note();
                   post(NOTI_OPENFORM, "SECOND.FD");
                 },
                 [&](HWND) {
                   note();
                   post(NOTI_OPENREPORT, "LIST.RD");
                 },
                 [&](HWND) {
                   note();
                   runBackCommand();
                 },
                 [&](HWND) { note(); }}),
            0);
  ASSERT_EQ(seen.size(), 4u);
  const Seen expected[] = {{"START.FD", true, true}, {"SECOND.FD", true, true}, {"LIST.RD", false, false},
                           {"SECOND.FD", true, true}};
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(expected[i].document);
    EXPECT_EQ(seen[i].document, expected[i].document);
    EXPECT_EQ(seen[i].boundToIt, expected[i].boundToIt);
    EXPECT_EQ(seen[i].visible, expected[i].visible);
  }
  EXPECT_TRUE(boxes.shown().empty());
}

// Only a form or a report opens as the start document: a table or a query
// ends the run without a word, anything else says it is not this program's.
// A report opens in the report view over its table, laid out on the
// printer's pages (on A4 pages while no printer is set up): without its
// table it fails with the reason.
TEST_F(MainDocuments, TheStartDocumentsKindDecidesWhetherTheRunGoesOn) {
  folder.write("OTHER.DAT", "ZZZZ");
  folder.write("NOTES.TXT", "text");
  folder.write("ORDERS.YQ", "QOQUERY");
  writeDocumentHeader(folder / "NOTABLE.RD", true, "MISSING.YB");
  {
    cReportHeader layout;
    layout.lastBand = REPORTBAND_LAST_BANDED;
    for (int b = 0; b <= REPORTBAND_LAST_BANDED; ++b) layout.setBand(b, newEmptyReportBand(b == REPORTBAND_DATA));
    layout.setBandName();
    layout.tableName = "ADDRESS.YB";
    ASSERT_TRUE(cReportLayoutFile((folder / "PEOPLE.RD").c_str()).save(layout));
  }
  const bool printing = qoplat::testkit::PrintServer::installed();
  enum Printer { kAny, kServer, kNone };
  struct Case {
    const char* start;
    bool reportViews;
    Printer printer;
    int exitCode;
    std::string message;
  } cases[] = {
      {"ADDRESS.YB", true, kAny, -1, ""},
      {"ORDERS.YQ", true, kAny, -1, ""},
      {"OTHER.DAT", true, kAny, -1, inWorkFolder("OTHER.DAT") + "\n" + kMsgNotThisProgramsDocument},
      {"NOTES.TXT", true, kAny, -1, inWorkFolder("NOTES.TXT") + "\n" + kMsgNotThisProgramsDocument},
      {"NOTABLE.RD", true, kAny, -1, kMsgFileNotFound},  // a report always needs its table
      {"LIST.RD", true, kAny, 0, ""},
      {"ALONE.FD", true, kAny, 0, ""},
      {"PEOPLE.RD", false, kServer, 0, ""},
      {"PEOPLE.RD", false, kNone, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    if (c.printer == kServer && !printing) continue;
    std::unique_ptr<qoplat::testkit::PrintServer> server;
    std::unique_ptr<qoplat::testkit::DeadPrintServer> dead;
    if (c.printer == kServer) {
      server = std::make_unique<qoplat::testkit::PrintServer>();
      ASSERT_TRUE(server->addFileQueue("office", folder / "office.pdf", true));
    } else if (c.printer == kNone) {
      dead = std::make_unique<qoplat::testkit::DeadPrintServer>(false);
    }
    views.makeReports = c.reportViews;
    boxes.clear();
    PackageContents package;
    package.startDocument = c.start;
    bool reportShown = false;
    EXPECT_EQ(start(package,
                    [&](HWND main) {
                      if (cFrame* frame = frameGet(current())) reportShown = dynamic_cast<cReportView*>(frame->view());
                      closeMainWindow(main);
                    }),
              c.exitCode);
    EXPECT_EQ(reportShown, c.printer != kAny);
    if (c.message.empty()) {
      EXPECT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;
    } else {
      ASSERT_EQ(boxes.shown().size(), 1u);
      EXPECT_EQ(boxes.shown()[0].text.substr(0, c.message.size()), c.message) << boxes.shown()[0].text;
    }
  }
}

// Requests that cannot be carried out say why and leave the current
// document as it was; a replacement that fails after the current document
// closed leaves the window empty.
TEST_F(MainDocuments, FailingRequestsSayWhy) {
  // A report document cut short: its layout cannot be read.
  folder.write("CUT.RD", "RD");
  HWND first = nullptr;
  std::vector<std::string> texts;
  auto lastText = [&] { return boxes.shown().empty() ? std::string() : boxes.shown().back().text; };
  EXPECT_EQ(run({[&](HWND) {
                   first = current();
                   post(NOTI_OPENDOC, "");
                 },
                 [&](HWND) {
                   texts.push_back(lastText());
                   post(NOTI_OPENFORM, "GONE.FD");
                 },
                 [&](HWND) {
                   texts.push_back(lastText());
                   view()->agreesToClose = 0;
                   post(NOTI_OPENREPORT, "LIST.RD");
                 },
                 [&](HWND) {
                   EXPECT_EQ(current(), first);
                   view()->agreesToClose = 1;
                   views.makeReports = false;
                   post(NOTI_OPENREPORT, "CUT.RD");
                 },
                 [&](HWND main) {
                   texts.push_back(lastText());
                   EXPECT_EQ(current(), nullptr);
                   EXPECT_FALSE(IsWindow(first));
                   EXPECT_TRUE(mainState().previousDocument.isBlank());
                   EXPECT_EQ(barCaptions(main), (std::vector<std::string>{"서류(&F)", "그밖에(&O)"}));
                   EXPECT_TRUE(shownButtons().empty());
                 }}),
            0);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], kMsgNoDocumentName);
  EXPECT_EQ(texts[1].substr(0, std::string(kMsgFileNotFound).size()), kMsgFileNotFound);
  EXPECT_FALSE(texts[2].empty());
  EXPECT_NE(texts[2], texts[1]) << "the cut report said nothing";
  // The table went with the failed replacement: nobody uses it any more.
  cTable alone;
  ASSERT_TRUE(alone.open((folder / "ADDRESS.YB").c_str()));
  EXPECT_EQ(tableUserCount(alone.fileHandle()), 1);
}

// A query asked for over the form that cannot run (its table is gone) says
// why with the form in sight behind the box, and the form stays current.
TEST_F(MainDocuments, AQueryThatCannotRunSaysWhyOverTheFormItWasAskedOver) {
  cQryList steps;
  cQry* gone = steps.append();
  gone->setAct(QRY_FILE);
  gone->setParam(0, "GONE.YB");
  ASSERT_TRUE(cQueryFile((folder / "BROKEN.YQ").c_str()).save(steps));
  views.makeQueries = false;
  boxes.showDialogs();
  HWND first = nullptr;
  bool formSeen = false;
  EXPECT_EQ(run({[&](HWND) {
                   first = current();
                   post(NOTI_OPENDOCSTACKED, "BROKEN.YQ");
                 },
                 // The box waits for its answer.
                 [&](HWND) {
                   formSeen = IsWindowVisible(first) != FALSE;
                   ui.pressKey(VK_RETURN);
                 },
                 [&](HWND) {
                   EXPECT_EQ(current(), first);
                   EXPECT_TRUE(IsWindowVisible(first));
                   EXPECT_TRUE(mainState().documentStack.empty());
                 }}),
            0);
  EXPECT_TRUE(formSeen) << "the box stood over an empty window";
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_FALSE(boxes.shown()[0].text.empty());
}

// Opening a pop-up of the bar asks the current form what it can do now; a
// print preview has its own pop-ups and toolbar, and the back command leaves
// it.
TEST_F(MainDocuments, MenuStatesFollowTheFormAndThePreview) {
  std::vector<std::pair<UINT, bool>> editGrayed;
  bool recordFindGrayed = false, previewChecked = false;
  std::vector<std::string> previewCaptions, afterBack;
  std::vector<std::pair<int, bool>> previewButtons;
  auto grayed = [](HMENU popup, UINT command) { return (GetMenuState(popup, command, MF_BYCOMMAND) & MF_GRAYED) != 0; };
  EXPECT_EQ(run({[&](HWND main) {
                   view()->available = {{32, 0}, {4, 1}, {11, 0}, {0, 1}, {1, 1}, {3, 0}, {2, 1}};
                   noteEditMenu(main, &editGrayed);
                 },
                 [&](HWND main) {
                   qoplat::win::trackMenuBarItem(main, 2);  // 자료
                   ui.whenWaiting([&, main] {
                     recordFindGrayed = grayed(GetSubMenu(GetMenu(main), 2), 32790);
                     ui.pressKey(VK_ESCAPE);
                     ui.pressKey(VK_ESCAPE);
                   });
                 },
                 [&](HWND main) {
                   view()->setType(VIEW_FORM_PREVIEW);
                   refreshMenusAndToolbar();
                   previewCaptions = barCaptions(main);
                   previewButtons = startuptest::shownButtons();
                   qoplat::win::trackMenuBarItem(main, 0);
                   ui.whenWaiting([&, main] {
                     previewChecked =
                         (GetMenuState(GetSubMenu(GetMenu(main), 0), 32773, MF_BYCOMMAND) & MF_CHECKED) != 0;
                     ui.pressKey(VK_ESCAPE);
                     ui.pressKey(VK_ESCAPE);
                   });
                 },
                 [&](HWND) { runBackCommand(); },
                 [&](HWND main) { afterBack = barCaptions(main); }}),
            0);
  EXPECT_EQ(editGrayed, (std::vector<std::pair<UINT, bool>>{
                            {32777, false}, {32782, true}, {32778, false}, {32779, false}, {32781, true}, {32780, false}}));
  EXPECT_TRUE(recordFindGrayed);
  EXPECT_EQ(previewCaptions, (std::vector<std::string>{"서류(&F)", "보기(&V)", "그밖에(&O)"}));
  EXPECT_EQ(previewButtons, (std::vector<std::pair<int, bool>>{{2, true}, {3, true}, {4, true}, {5, true}}));
  EXPECT_TRUE(previewChecked);
  EXPECT_EQ(afterBack, (std::vector<std::string>{"서류(&F)", "편집(&E)", "자료(&R)", "그밖에(&O)"}));
}

// 레코드 삭제 and 레코드 복구 are offered when the form allows changes
// (DOC_QUERYAVAIL 20 and 21) and the record with the focus would change:
// a record that is not deleted can only be deleted, a deleted one only
// brought back.
TEST_F(MainDocuments, TheRecordItemsFollowWhetherTheyWouldChangeTheRecord) {
  const struct {
    LRESULT allowed;
    bool deletable, restorable;
    bool deleteGrayed, restoreGrayed;
  } cases[] = {
      {1, true, false, false, true},
      {1, false, true, true, false},
      {0, true, true, true, true},
  };
  std::vector<std::pair<bool, bool>> seen;
  std::vector<std::function<void(HWND)>> steps;
  for (const auto& c : cases) {
    steps.push_back([&, c](HWND main) {
      view()->available = {{20, c.allowed}, {21, c.allowed}};
      view()->deletable = c.deletable;
      view()->restorable = c.restorable;
      qoplat::win::trackMenuBarItem(main, 2);  // 자료
      ui.whenWaiting([&, main] {
        HMENU records = GetSubMenu(GetMenu(main), 2);
        seen.emplace_back((GetMenuState(records, 32784, MF_BYCOMMAND) & MF_GRAYED) != 0,
                          (GetMenuState(records, 32785, MF_BYCOMMAND) & MF_GRAYED) != 0);
        ui.pressKey(VK_ESCAPE);
        ui.pressKey(VK_ESCAPE);
      });
    });
  }
  EXPECT_EQ(run(steps), 0);
  ASSERT_EQ(seen.size(), std::size(cases));
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i], std::make_pair(cases[i].deleteGrayed, cases[i].restoreGrayed)) << "case " << i;
  }
}

// A rich-text document shows the edit pop-up, each item enabled as its view
// answers; it has no record pop-up and no toolbar buttons.
TEST_F(MainDocuments, ARichTextDocumentHasTheEditMenuItsViewAnswers) {
  std::vector<std::string> captions;
  std::vector<std::pair<int, bool>> buttons;
  std::vector<std::pair<UINT, bool>> editGrayed;
  EXPECT_EQ(run({[&](HWND main) {
                   view()->setType(VIEW_RICH_TEXT);
                   // Something selected, nothing to undo, the clipboard empty.
                   view()->available = {{0, 1}, {1, 1}, {2, 0}, {3, 1}, {4, 0}, {32, 1}};
                   refreshMenusAndToolbar();
                   captions = barCaptions(main);
                   buttons = shownButtons();
                   noteEditMenu(main, &editGrayed);
                 }}),
            0);
  EXPECT_EQ(captions, (std::vector<std::string>{"서류(&F)", "편집(&E)", "그밖에(&O)"}));
  EXPECT_TRUE(buttons.empty());
  EXPECT_EQ(editGrayed, (std::vector<std::pair<UINT, bool>>{
                            {32777, true}, {32782, true}, {32778, false}, {32779, false}, {32781, false}, {32780, true}}));
}

}  // namespace
