// A report opened in its view as a person uses it: pages turned with the
// navigator messages and the paging keys, Esc to go back to the document
// underneath, a page scrolled to its ends and
// on to the next, the whole page shown with a click, pages 2 and 3 of 5
// printed into a PDF that is read back, margins raised over the printer's
// blank strip, a new report laid out from the wizard's fields, and the
// failures with their messages.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/event.h"
#include "core/files.h"
#include "core/messages.h"
#include "forms/form_dialog_host.h"
#include "forms/form_view_maker.h"
#include "forms/report_pages.h"
#include "language/actions/action.h"
#include "language/actions/action_executor.h"
#include "language/actions/menu.h"
#include "language/actions/stored_automation.h"
#include "platform/gdi/gdi.h"
#include "platform/testkit/common_dialogs.h"
#include "platform/window/keys.h"
#include "shell/print_functions.h"
#include "tests/forms/report_view_fixture.h"

namespace formtest {
namespace {

using ReportView = ReportViewFixture;

std::string frameBoxText(HWND frameWindow, int control) {
  char text[64] = {};
  GetWindowTextA(frameGet(frameWindow)->control(control), text, sizeof text);
  return text;
}

// The names on the page shown, in their band instances.
std::vector<std::string> namesShown(cReportView* v) {
  std::vector<std::string> names;
  cUserItem* tree = v->pageTree();
  for (int b = 0; tree && b < tree->childCount(); ++b)
    for (int i = 0; i < tree->child(b)->childCount(); ++i) {
      const cUserItem* e = tree->child(b)->child(i);
      if (e->kind == ITEM_FIELD && e->fieldNo == 0) names.push_back(text(e->valueText));
    }
  return names;
}

TEST_F(ReportView, PagesTurnThroughTheFrameTheKeysAndTheMessages) {
  cReportView* v = open();
  ASSERT_NE(v, nullptr) << message();
  EXPECT_EQ(v->viewType(), kReportViewType);
  EXPECT_EQ(send(DOC_PAGECOUNT), 5);
  EXPECT_EQ(v->entries(), 5);
  EXPECT_EQ(send(DOC_CURRNO), 0);
  // The cover is shown: no data page has been in the page buffer yet.
  EXPECT_EQ(send(DOC_CURPAGE), 0);
  EXPECT_EQ(send(DOC_CURBAND), 0);
  EXPECT_EQ(frameBoxText(frameWindow, FRAME_ENTRY), "5");
  EXPECT_EQ(frameBoxText(frameWindow, FRAME_RECNO), "1");
  png("report_view_cover.png");

  struct Step {
    const char* what;
    std::function<void()> act;
    int page;
    std::vector<std::string> names;
  };
  const std::vector<Step> steps = {
      {"move to 2", [&] { send(DOC_MOVERECORD, 0, 2); }, 2, {"Lee"}},
      {"next through the frame", [&] { DocMoveRecord(frameWindow, -3); }, 3, {"Park"}},
      {"beyond the last", [&] { send(DOC_MOVERECORD, 0, 99); }, 4, {"Choi"}},
      {"Ctrl+Page Up", [&] { press(VK_PRIOR, {VK_CONTROL}); }, 0, {}},
      {"Ctrl+Page Down", [&] { press(VK_NEXT, {VK_CONTROL}); }, 4, {"Choi"}},
      {"below the first", [&] { send(DOC_MOVERECORD, 0, -7); }, 0, {}},
      {"first data page", [&] { send(DOC_MOVERECORD, 0, 1); }, 1, {"Kim"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    ui.runUntilIdle();
    EXPECT_EQ(v->currentPage(), s.page);
    EXPECT_EQ(send(DOC_CURRNO), s.page);
    EXPECT_EQ(lastPageTold(), s.page);
    EXPECT_EQ(frameBoxText(frameWindow, FRAME_RECNO), std::to_string(s.page + 1));
    EXPECT_EQ(send(DOC_CURBAND), s.page == 0 ? 0 : REPORTBAND_DATA);
    EXPECT_EQ(namesShown(v), s.names);
  }
  // On a data page the page buffer holds it, counted from the first data
  // page; the band range is its record.
  EXPECT_EQ(send(DOC_CURPAGE), 1);
  EXPECT_EQ(send(DOC_BANDFIRSTREC), 0);
  EXPECT_EQ(send(DOC_BANDLASTREC), 0);
  EXPECT_EQ(send(DOC_BANDRECCOUNT), 1);
  png("report_view_first_person.png");
  EXPECT_TRUE(boxes.shown().empty());
}

// Esc asks to go back to the document the report was opened over, as the
// grid of a table or a query does; with Ctrl it does nothing.
TEST_F(ReportView, EscAsksToGoBackToTheDocumentUnderneath) {
  ASSERT_NE(open(), nullptr) << message();
  const struct {
    std::initializer_list<int> modifiers;
    long asked;
  } cases[] = {{{VK_CONTROL}, 0}, {{}, 1}};
  for (const auto& c : cases) {
    notes.clear();
    press(VK_ESCAPE, c.modifiers);
    ui.runUntilIdle();
    EXPECT_EQ(std::count(notes.begin(), notes.end(), NOTI_CLOSEDOC), c.asked);
  }
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(ReportView, PagingAtThePageEndsMovesToTheNeighbouringPage) {
  cReportView* v = open();
  ASSERT_NE(v, nullptr) << message();
  send(DOC_MOVERECORD, 0, 1);
  RECT client{};
  GetClientRect(view, &client);
  const int bottom = v->pageHeight + kReportPageGap - client.bottom;
  ASSERT_GT(bottom, 0) << "the page is taller than the window";
  // Arrows scroll a line; Home and End go to the edges.
  press(VK_DOWN);
  EXPECT_EQ(v->scrollPosY(), kReportScrollLine);
  press(VK_RIGHT);
  EXPECT_EQ(v->scrollPosX(), std::min<int>(kReportScrollLine, std::max(0, v->pageWidth + kReportPageGap - client.right)));
  press(VK_HOME);
  EXPECT_EQ(v->scrollPosX(), 0);
  press(VK_END, {VK_CONTROL});
  EXPECT_EQ(v->scrollPosY(), bottom);
  press(VK_HOME, {VK_CONTROL});
  EXPECT_EQ(v->scrollPosY(), 0);
  // Page Down goes down half a window at a time, then at the bottom on to
  // the next page at its top left.
  int presses = 0;
  while (v->currentPage() == 1 && presses < 100) {
    const int before = v->scrollPosY();
    press(VK_NEXT);
    ++presses;
    if (v->currentPage() == 1) {
      EXPECT_EQ(v->scrollPosY(), std::min(bottom, before + static_cast<int>(client.bottom) / 2));
    }
  }
  EXPECT_EQ(v->currentPage(), 2);
  EXPECT_EQ(v->scrollPosY(), 0);
  EXPECT_EQ(v->scrollPosX(), 0);
  EXPECT_EQ(presses, (bottom + client.bottom / 2 - 1) / (client.bottom / 2) + 1);
  // Page Up at the top shows the previous page from its bottom.
  press(VK_PRIOR);
  EXPECT_EQ(v->currentPage(), 1);
  EXPECT_EQ(v->scrollPosY(), bottom);
  png("report_view_page_bottom.png");
  // The frame's vertical bar follows.
  EXPECT_EQ(frameGet(frameWindow)->scrollPos(FRAME_VSCROLL), bottom);
}

TEST_F(ReportView, AClickShowsTheWholePageAndAnotherTheFullSize) {
  cReportView* v = open();
  ASSERT_NE(v, nullptr) << message();
  send(DOC_MOVERECORD, 0, 1);
  cFrame* frame = frameGet(frameWindow);
  EXPECT_NE(frame->control(FRAME_VSCROLL), nullptr);
  ui.click(view, 50, 50);
  ui.runUntilIdle();
  ASSERT_TRUE(v->isWholePage());
  EXPECT_EQ(frame->control(FRAME_VSCROLL), nullptr);
  png("report_view_whole_page.png");
  // The fitted page: white, the grey ground beside it and the black edge.
  RECT client{};
  GetClientRect(view, &client);
  const SIZE fitted = v->shownPageSize();
  EXPECT_EQ(fitted.cy, client.bottom - kReportPageGap);
  EXPECT_NEAR(fitted.cx, static_cast<double>(fitted.cy) * v->pageWidth / v->pageHeight, 1.0);
  HDC dc = GetDC(view);
  EXPECT_EQ(GetPixel(dc, fitted.cx + 5, 5), RGB(128, 128, 128));
  EXPECT_EQ(GetPixel(dc, fitted.cx, 5), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, fitted.cx + 1, 5), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 5, fitted.cy + 1), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, fitted.cx - 3, 3), RGB(255, 255, 255));
  ReleaseDC(view, dc);
  // Arrows and scrolling do nothing; the paging keys turn the pages.
  press(VK_DOWN);
  press(VK_END);
  SendMessageA(view, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(v->scrollPosY(), 0);
  EXPECT_EQ(v->scrollPosX(), 0);
  press(VK_NEXT);
  EXPECT_EQ(v->currentPage(), 2);
  press(VK_PRIOR);
  press(VK_PRIOR);
  EXPECT_EQ(v->currentPage(), 0);
  ui.click(view, 50, 50);
  ui.runUntilIdle();
  EXPECT_FALSE(v->isWholePage());
  EXPECT_NE(frame->control(FRAME_VSCROLL), nullptr);
}

TEST_F(ReportView, PagesTwoToThreeOfFivePrintThoseTwoPagesAndTheViewStaysOnItsPage) {
  if (!qotest::popplerInstalled()) GTEST_SKIP() << "poppler-utils is not installed";
  cReportView* v = open();
  ASSERT_NE(v, nullptr) << message();
  send(DOC_MOVERECORD, 0, 4);
  qoplat::testkit::CommonDialogRecorder dialogs;
  dialogs.confirm([&](void* record) {
    auto* pd = static_cast<PRINTDLGA*>(record);
    pd->Flags |= PD_PAGENUMS;
    pd->nFromPage = 2;
    pd->nToPage = 3;
  });
  notes.clear();
  values.clear();
  EXPECT_EQ(v->print(1), 1) << message();
  ASSERT_EQ(dialogs.asked().size(), 1u);
  ASSERT_TRUE(server->waitForJobs());
  ASSERT_TRUE(qoIsFile(pdf().c_str()));
  std::filesystem::copy_file(pdf(), std::string(QO_TEST_BINARY_DIR) + "/report_pages_2_3.pdf",
                             std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(qotest::pdfInfo(pdf(), "Pages"), "2");
  EXPECT_NE(qotest::pdfInfo(pdf(), "Title").find("people.RD"), std::string::npos);
  const std::string printed = qotest::pdfText(pdf());
  for (const char* word : {"Kim", "Lee", "People", "Footer", "31", "42"})
    EXPECT_NE(printed.find(word), std::string::npos) << word;
  for (const char* word : {"Cover", "Park", "Choi"}) EXPECT_EQ(printed.find(word), std::string::npos) << word;
  // Kim on the first sheet, Lee on the second.
  const std::string first = printed.substr(0, printed.find('\f'));
  EXPECT_NE(first.find("Kim"), std::string::npos);
  EXPECT_EQ(first.find("Lee"), std::string::npos);
  EXPECT_EQ(v->currentPage(), 4);
  EXPECT_EQ(lastPageTold(), 4);
  EXPECT_EQ(namesShown(v), std::vector<std::string>{"Choi"});
  EXPECT_TRUE(boxes.shown().empty());
}

// A person who clicks the cancel dialog's button while the fourth page is
// being made stops the printing there: nothing reaches the printer, nothing
// is said, and the view is back on the page it showed.
TEST_F(ReportView, CancellingWhilePrintingStopsThePrintingAndPrintsNothing) {
  cReportView* v = open();
  ASSERT_NE(v, nullptr) << message();
  send(DOC_MOVERECORD, 0, 1);
  auto composeBand = v->pages()->runBandStatements;
  bool clicked = false;
  v->pages()->runBandStatements = [&](cUserItem& band, long n, long first, long last) {
    if (composeBand) composeBand(band, n, first, last);
    if (!v->printing || n != 2 || clicked) return;
    HWND dialog = cancelDialogOf(top);
    ASSERT_NE(dialog, nullptr) << "the cancel dialog is shown while printing";
    HWND button = GetDlgItem(dialog, IDCANCEL);
    RECT r{};
    GetClientRect(button, &r);
    ui.click(button, r.right / 2, r.bottom / 2);
    clicked = true;
  };
  EXPECT_EQ(v->print(0), 0);
  EXPECT_TRUE(clicked);
  EXPECT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;
  EXPECT_EQ(cancelDialogOf(top), nullptr) << "the cancel dialog has gone";
  EXPECT_TRUE(IsWindowEnabled(top));
  ASSERT_TRUE(server->waitForJobs());
  EXPECT_FALSE(qoIsFile(pdf().c_str())) << "no job reached the printer";
  EXPECT_EQ(v->currentPage(), 1);
  EXPECT_EQ(namesShown(v), std::vector<std::string>{"Kim"});
}

TEST_F(ReportView, CopiesSetByTheLanguageEachPrintTheWholeReport) {
  if (!qotest::popplerInstalled()) GTEST_SKIP() << "poppler-utils is not installed";
  cReportView* v = open();
  ASSERT_NE(v, nullptr) << message();
  EXPECT_EQ(send(DOC_SETCOPIES, 0), 0);
  EXPECT_EQ(send(DOC_SETCOPIES, 2), 1);
  EXPECT_EQ(v->copies, 2);
  EXPECT_EQ(v->print(0), 1) << message();
  ASSERT_TRUE(server->waitForJobs());
  // The print server makes the copies of a queue's job itself: the job
  // holds the report once.
  EXPECT_EQ(qotest::pdfInfo(pdf(), "Pages"), "5");
}

TEST_F(ReportView, MarginsBelowThePrintersBlankStripGrowByMillimetresAndStay) {
  cReportView* v = open();
  ASSERT_NE(v, nullptr) << message();
  struct Case {
    int32_t millimetres[4];
    int32_t kept[4];
  };
  // The queue's printer keeps 1/6 inch blank on every side: 4 mm does
  // not cover it, 5 mm does.
  const Case cases[] = {
      {{20, 15, 10, 25}, {200, 150, 100, 250}},
      {{0, 4, 0, 6}, {50, 50, 50, 60}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(send(DOC_PRINTMARGINS, 0, reinterpret_cast<LPARAM>(c.millimetres)), 1) << message();
    const int32_t* m = v->layout()->margins;
    EXPECT_EQ((std::vector<int32_t>(m, m + 4)), (std::vector<int32_t>(c.kept, c.kept + 4)));
    // The page's offsets are the margins less the strips, in screen pixels.
    const double strip = v->printerDpiX / 6.0;
    EXPECT_NEAR(v->offsetX, (c.kept[0] * v->printerDpiX / 254 - strip) * v->screenDpiX / v->printerDpiX, 1.0);
  }
  // Saved with the document when it closes.
  EXPECT_EQ(send(DOC_QUERYCLOSE), 1);
}

// The page set-up: wider margins chosen lay the report out again and mark
// the document changed; confirmed unchanged or cancelled, nothing moves.
TEST_F(ReportView, ThePageSetUpLaysTheReportOutAgain) {
  cReportView* v = open();
  ASSERT_NE(v, nullptr) << message();
  send(DOC_MOVERECORD, 0, 3);
  const double width = v->printableWidth;
  qoplat::testkit::CommonDialogRecorder dialogs;
  dialogs.confirm();
  dialogs.confirm([](void* record) {
    auto* psd = static_cast<PAGESETUPDLGA*>(record);
    psd->rtMargin.left = 4000;  // hundredths of a millimetre
  });
  dialogs.cancel();
  EXPECT_EQ(v->printSetup(), 0);
  EXPECT_FALSE(frameGet(frameWindow)->GetModify());
  notes.clear();
  values.clear();
  EXPECT_EQ(v->printSetup(), 1) << message();
  EXPECT_EQ(v->layout()->margins[0], 400);
  EXPECT_NEAR(v->printableWidth, width - 250 * v->screenDpiX / 254.0, 2.0);
  EXPECT_TRUE(frameGet(frameWindow)->GetModify());
  EXPECT_EQ(v->currentPage(), 0) << "laid out again from the first page";
  EXPECT_EQ(lastPageTold(), 0);
  EXPECT_EQ(v->printSetup(), 0);
  EXPECT_EQ(v->layout()->margins[0], 400);
  EXPECT_EQ(dialogs.asked().size(), 3u);
}

// A report open in two windows warns, before its page setup is changed,
// that the window closed last wins; open once it says nothing.
TEST_F(ReportView, AReportOpenTwiceWarnsWhenItsPageSetUpChanges) {
  cReportView* v = open();
  ASSERT_NE(v, nullptr) << message();
  qoplat::testkit::CommonDialogRecorder dialogs;
  for (int margin : {3000, 3500}) {
    dialogs.confirm([margin](void* record) { static_cast<PAGESETUPDLGA*>(record)->rtMargin.left = margin; });
  }
  answers[NOTI_FILEOPENCOUNT] = 2;
  EXPECT_EQ(v->printSetup(), 1) << message();
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text,
            "이 서류는 이중으로 꺼내어져 있습니다. 이중으로 꺼낸 서류에서 수정을 하면 나중에 닫히는 서류의 내용이 "
            "이전의 내용을 덮어쓰게 되고 앞에서 수정한 내용을 잃어버리게 됩니다.\n수정하지 않은 서류를 먼저 "
            "닫으십시오.");
  EXPECT_EQ(boxes.shown()[0].owner, view);
  EXPECT_TRUE(frameGet(frameWindow)->GetModify()) << "changed all the same";
  answers[NOTI_FILEOPENCOUNT] = 1;
  EXPECT_EQ(v->printSetup(), 1) << message();
  EXPECT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(v->layout()->margins[0], 350);
}

TEST_F(ReportView, TheLayoutIsSavedToTheFramesCopyWhenItCloses) {
  const std::string copy = folder / "copy.RD";
  saveLayout("copy.RD");
  frameWindow = makeFrame();
  cFrame* frame = frameGet(frameWindow);
  frame->setDocName((folder / "people.RD").c_str());
  frame->SetTempFile(copy.c_str());
  cOpen request;
  request.kind = DOCKIND_REPORT;
  request.parent = top;
  request.table = &table;
  view = createReportView(frameWindow, 1, &request, nullptr);
  ASSERT_NE(view, nullptr) << message();
  auto* v = static_cast<cReportView*>(DocViewClass(view));
  const std::string work = static_cast<const char*>(v->workFile);
  EXPECT_EQ(work.substr(work.size() - 3), ".RF");
  ASSERT_TRUE(qoIsFile(work.c_str())) << work;
  const int32_t wide[4] = {30, 30, 30, 30};
  send(DOC_PRINTMARGINS, 0, reinterpret_cast<LPARAM>(wide));
  EXPECT_EQ(send(DOC_QUERYCLOSE), 1) << message();
  cReportHeader back;
  ASSERT_TRUE(cReportLayoutFile(copy.c_str()).load(back)) << message();
  EXPECT_EQ(back.margins[0], 300);
  EXPECT_EQ(back.band(0)->childCount(), 1);
  // The view goes with its window and takes its work file with it.
  DestroyWindow(frameWindow);
  frameWindow = nullptr;
  EXPECT_FALSE(qoIsFile(work.c_str()));
}

// The frame's copy and a report saved for another base table go through
// the layout file: the copy is of the present version and names the table
// given; a damaged report is no copy.
TEST_F(ReportView, AReportIsCopiedThroughItsLayoutFile) {
  saveLayout();
  const std::string copy = folder / "copy.RD";
  ASSERT_TRUE(formViewMakers().copyDocument(DOCKIND_REPORT, (folder / "people.RD").c_str(), copy.c_str(),
                                            "OTHER.YB"))
      << message();
  cReportHeader back;
  ASSERT_TRUE(cReportLayoutFile(copy.c_str()).load(back)) << message();
  // Read back full, beside the report.
  const std::string table = text(back.tableName);
  EXPECT_EQ(table.substr(table.size() - 9), "/OTHER.YB") << table;
  ASSERT_NE(back.subBand(SUBBAND_DETAIL), nullptr);
  EXPECT_EQ(back.subBand(SUBBAND_DETAIL)->childCount(), 2);
  folder.write("broken.RD", "RD broken");
  EXPECT_FALSE(formViewMakers().copyDocument(DOCKIND_REPORT, (folder / "broken.RD").c_str(), copy.c_str(), nullptr));
  EXPECT_NE(message(), "");
}

TEST_F(ReportView, TheCurrentRecordOnlyNarrowsTheTableUntilTheViewCloses) {
  cReportView* v = open(0, 1, 2);
  ASSERT_NE(v, nullptr) << message();
  EXPECT_EQ(table.order().selected(), 1);
  EXPECT_EQ(send(DOC_PAGECOUNT), 2);
  send(DOC_MOVERECORD, 0, 1);
  EXPECT_EQ(namesShown(v), std::vector<std::string>{"Park"});
  DestroyWindow(frameWindow);
  frameWindow = nullptr;
  EXPECT_EQ(table.order().selected(), 0);
  EXPECT_EQ(table.entries(), 4);
}

TEST_F(ReportView, FailuresSayWhyAndLeaveNothingBehind) {
  struct Case {
    const char* what;
    std::function<void(cOpen&)> prepare;
    cNewDesign* design;
    std::string message;
  };
  saveLayout();
  folder.write("broken.RD", "RD broken");
  cNewDesign empty;
  const std::vector<Case> cases = {
      {"no table", [](cOpen& r) { r.table = nullptr; }, nullptr, kMsgReportNoTable},
      {"new without a block", [](cOpen& r) { r.mode = OPEN_NEW; }, nullptr, kMsgReportNoDesign},
      {"unreadable layout", [&](cOpen& r) { r.flags = FRAME_IN_PLACE; r.name = "broken.RD"; }, nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.clear();
    frameWindow = makeFrame();
    cOpen request;
    request.kind = DOCKIND_REPORT;
    request.parent = top;
    request.table = &table;
    request.flags = FRAME_IN_PLACE;
    c.prepare(request);
    frameGet(frameWindow)->setDocName((folder / (request.name ? request.name : "people.RD")).c_str());
    EXPECT_EQ(createReportView(frameWindow, 1, &request, c.design), nullptr);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].owner, frameWindow) << "told over the frame";
    if (!c.message.empty()) {
      EXPECT_EQ(boxes.shown()[0].text.substr(0, c.message.size()), c.message);
    } else {
      // The document's own file is named in the trail.
      EXPECT_NE(boxes.shown()[0].text.find(folder / "broken.RD"), std::string::npos) << boxes.shown()[0].text;
    }
    EXPECT_EQ(frameGet(frameWindow)->dataControl(), nullptr);
    DestroyWindow(frameWindow);
    frameWindow = nullptr;
  }
  // No work file is left in the temporary folder.
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    EXPECT_NE(entry.path().extension(), ".RF") << entry.path();
}

TEST_F(ReportView, AFieldTheTableLacksIsToldOnceAndDrawnAsABox) {
  layout.subBand(SUBBAND_DETAIL)->appendChild(element(ITEM_FIELD, "GONE", RECT{310, 10, 390, 40}));
  cReportView* v = open();
  ASSERT_NE(v, nullptr) << message();
  EXPECT_TRUE(boxes.shown().empty()) << "the cover has no such field";
  send(DOC_MOVERECORD, 0, 1);
  send(DOC_MOVERECORD, 0, 2);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, std::string("'GONE") + kMsgFormFieldUnknownTail);
  const cUserItem* gone = v->layout()->subBand(SUBBAND_DETAIL)->findChild("GONE");
  ASSERT_NE(gone, nullptr);
  EXPECT_EQ(gone->flags(), 0u);
  EXPECT_EQ(gone->fieldNo, -1);
}

TEST_F(ReportView, ANewReportIsLaidOutFromTheWizardsFields) {
  struct Case {
    uint16_t kind;
    int lastBand;
  };
  for (const Case& c : {Case{REPORTKIND_BANDED, 10}, Case{REPORTKIND_LABELS, 10}, Case{REPORTKIND_PERRECORD, 4}}) {
    SCOPED_TRACE(c.kind);
    cNewDesign design;
    std::snprintf(design.baseName, sizeof design.baseName, "%s", tablePath().c_str());
    design.wizardData[0] = static_cast<uint8_t>(c.kind);
    design.wizardData[4] = 2;
    ASSERT_TRUE(design.allocFldArr(2));
    design.fields[0] = 0;  // NAME
    design.fields[1] = 1;  // AGE
    frameWindow = makeFrame();
    cOpen request;
    request.kind = DOCKIND_REPORT;
    request.mode = OPEN_NEW;
    request.parent = top;
    view = createReportView(frameWindow, 1, &request, &design);
    ASSERT_NE(view, nullptr) << message();
    // Placed in its frame as the document opening places it.
    frameGet(frameWindow)->resize();
    auto* v = static_cast<cReportView*>(DocViewClass(view));
    const cReportHeader& l = *v->layout();
    EXPECT_NE(v->baseTable(), &table) << "the new report opens its table itself";
    EXPECT_EQ(v->baseTable()->entries(), 4);
    EXPECT_EQ(l.lastBand, c.lastBand);
    EXPECT_EQ(l.kind, c.kind == REPORTKIND_LABELS ? uint16_t{REPORTKIND_BANDED} : c.kind);
    EXPECT_EQ((std::vector<int32_t>(l.margins, l.margins + 4)), (std::vector<int32_t>{150, 150, 150, 150}));
    EXPECT_TRUE(frameGet(frameWindow)->GetModify());
    if (c.kind == REPORTKIND_BANDED) {
      EXPECT_TRUE(l.flags & REPORT_REPEATDETAILHEADER);
      const cUserItem* detail = l.subBand(SUBBAND_DETAIL);
      const cUserItem* header = l.subBand(SUBBAND_DETAILHEADER);
      ASSERT_EQ(detail->childCount(), 2);
      ASSERT_EQ(header->childCount(), 2);
      EXPECT_EQ(text(detail->child(0)->source), "NAME");
      EXPECT_EQ(text(header->child(1)->caption), "AGE");
      EXPECT_EQ(detail->child(0)->kind, ITEM_FIELD);
      EXPECT_EQ(header->child(0)->kind, ITEM_LABEL);
      EXPECT_EQ(header->child(0)->fontWeight, 700);
      EXPECT_EQ(detail->child(1)->rect.left, detail->child(0)->rect.right);
      EXPECT_EQ(detail->rect.bottom, detail->child(0)->rect.bottom);
      EXPECT_EQ(l.subBand(SUBBAND_REPORTHEADER)->rect.right, detail->child(1)->rect.right);
      EXPECT_EQ(l.subBand(SUBBAND_REPORTHEADER)->rect.bottom, 0);
      const cUserItem* footer = l.subBand(SUBBAND_PAGEFOOTER);
      ASSERT_EQ(footer->childCount(), 1);
      const cUserItem* number = footer->child(0);
      EXPECT_EQ(number->kind, ITEM_VAR);
      EXPECT_EQ(text(number->source), "page");
      EXPECT_EQ(number->dataType, TYPE_INT);
      EXPECT_EQ(footer->rect.bottom, number->rect.bottom);
      cAction statement;
      footer->findAction(EVENT_OPEN, statement);
      EXPECT_EQ(text(cString(statement.param())), "page = page();");
      EXPECT_FALSE(text(detail->child(0)->name).empty());
      EXPECT_NE(text(detail->child(0)->name), text(detail->child(1)->name));
    } else if (c.kind == REPORTKIND_LABELS) {
      const cUserItem* detail = l.subBand(SUBBAND_DETAIL);
      ASSERT_EQ(detail->childCount(), 2);
      EXPECT_EQ(detail->repeatAcross, 2);
      EXPECT_EQ(detail->child(0)->rect.left, 10);
      EXPECT_EQ(detail->child(0)->rect.top, 10);
      EXPECT_EQ(detail->child(1)->rect.top, detail->child(0)->rect.bottom);
      EXPECT_EQ(detail->rect.bottom, detail->child(1)->rect.bottom + 10);
      EXPECT_EQ(l.flags & REPORT_REPEATDETAILHEADER, 0);
    } else {
      const cUserItem* card = l.band(0);
      ASSERT_EQ(card->childCount(), 4);
      EXPECT_EQ(card->child(0)->kind, ITEM_LABEL);
      EXPECT_EQ(card->child(1)->rect.left, 100);
      EXPECT_EQ(card->child(2)->rect.top, card->child(0)->rect.bottom);
      // One page a record.
      EXPECT_EQ(send(DOC_PAGECOUNT), 4);
    }
    png((std::string("report_view_new_") + std::to_string(c.kind) + ".png").c_str());
    DestroyWindow(frameWindow);
    frameWindow = nullptr;
  }
}

}  // namespace
}  // namespace formtest

namespace formtest {
namespace {

// The print-report action of a running document: the report opened over
// the document's table out of sight, printed, and closed again.
class PrintReportAction : public ReportViewFixture {
 protected:
  void SetUp() override {
    ReportViewFixture::SetUp();
    if (IsSkipped()) return;
    hostBefore = setLanguageHost(&formDialogHost());
    makersBefore = installViewMakers(&formViewMakers());
    saveLayout();
  }
  void TearDown() override {
    if (hostBefore || makersBefore) {
      setLanguageHost(hostBefore);
      installViewMakers(makersBefore);
    }
    ReportViewFixture::TearDown();
  }
  int children() const {
    int count = 0;
    for (HWND w = GetWindow(top, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) ++count;
    return count;
  }
  cLanguageHost* hostBefore = nullptr;
  cViewMakers* makersBefore = nullptr;
};

TEST_F(PrintReportAction, PrintsTheReportOverTheTableOrItsCurrentRecordOnly) {
  if (!qotest::popplerInstalled()) GTEST_SKIP() << "poppler-utils is not installed";
  struct Case {
    const char* param;
    const char* pages;
    std::vector<std::string> printed;
    std::vector<std::string> left;
  };
  const std::vector<Case> cases = {
      {";0;0", "5", {"Cover", "Kim", "Lee", "Park", "Choi"}, {}},
      {";1;0", "2", {"Cover", "Park"}, {"Kim", "Lee", "Choi"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    std::remove(pdf().c_str());
    table.setCurRno(2);
    const int before = children();
    cAction action("PrintReport", (folder / "people.RD" + c.param).c_str());
    std::vector<char> record(static_cast<size_t>(table.recSize()));
    EXPECT_EQ(runCommonAction(&action, &table, record.data(), top, nullptr), 1) << message();
    ASSERT_TRUE(server->waitForJobs());
    EXPECT_EQ(qotest::pdfInfo(pdf(), "Pages"), c.pages);
    const std::string printed = qotest::pdfText(pdf());
    for (const std::string& word : c.printed) EXPECT_NE(printed.find(word), std::string::npos) << word;
    for (const std::string& word : c.left) EXPECT_EQ(printed.find(word), std::string::npos) << word;
    // Nothing stays open; the table has all its records again.
    EXPECT_EQ(children(), before);
    EXPECT_EQ(table.order().selected(), 0);
    EXPECT_EQ(table.entries(), 4);
  }
  EXPECT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;
}

TEST_F(PrintReportAction, AReportThatIsNotThereIsAFailureWithoutAWord) {
  cAction action("PrintReport", (folder / "gone.RD;0;0").c_str());
  std::vector<char> record(static_cast<size_t>(table.recSize()));
  EXPECT_EQ(runCommonAction(&action, &table, record.data(), top, nullptr), 0);
  EXPECT_FALSE(qoIsFile(pdf().c_str()));
}

// A report printed by the action is made for printing only: its own menu is
// never handed to the window it prints for, which would keep a menu that
// goes with the report's view.
TEST_F(PrintReportAction, AReportPrintedByTheActionKeepsItsMenuToItself) {
  cMenu bar;
  auto* entry = new cMenuItem;
  entry->caption = "인쇄";
  entry->action = cAction("Print", "");
  bar.append(entry);
  ASSERT_TRUE(dicSetMenu(tablePath().c_str(), "main", &bar)) << message();
  layout.menuName = "main";
  saveLayout();
  cAction action("PrintReport", (folder / "people.RD;0;0").c_str());
  std::vector<char> record(static_cast<size_t>(table.recSize()));
  notes.clear();
  values.clear();
  EXPECT_EQ(runCommonAction(&action, &table, record.data(), top, nullptr), 1) << message();
  ASSERT_TRUE(server->waitForJobs());
  EXPECT_EQ(std::find(notes.begin(), notes.end(), NOTI_MENUS), notes.end()) << "no menu reached the top window";
  EXPECT_TRUE(boxes.shown().empty());

  // Opened to be seen, the same report hands its menu up.
  ASSERT_NE(open(), nullptr) << message();
  EXPECT_NE(std::find(notes.begin(), notes.end(), NOTI_MENUS), notes.end());
}

}  // namespace
}  // namespace formtest
