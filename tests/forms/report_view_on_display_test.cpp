// A report on a real X server, used as a person would: opened into its
// frame as the main window opens documents, a click shows the whole page,
// Page Down turns the pages, another click brings the full size back,
// Page Down scrolls the page, and closing the window takes the report
// view and its page work file away.
#include <gtest/gtest.h>
#include <X11/keysym.h>

#include <string>
#include <vector>

#include "core/files.h"
#include "forms/report_pages.h"
#include "platform/testkit/x_server.h"
#include "platform/window/window.h"
#include "platform/x11/x11_start.h"
#include "tests/forms/report_on_display_fixture.h"

namespace {

using qoplat::testkit::XPerson;

using ReportViewOnDisplay = formtest::ReportOnDisplay;

TEST_F(ReportViewOnDisplay, APersonPagesZoomsAndClosesTheReport) {
  cReportView* v = openShown();
  ASSERT_NE(v, nullptr) << message();
  const std::string work = static_cast<const char*>(v->workFile);

  XPerson person(server.name());
  person.click(onScreen(view, 100, 100));
  ASSERT_TRUE(qoplat::testkit::pumpUntil([&] { return v->isWholePage() != 0; }, 5000));
  std::vector<uint32_t> whole = shot(person, "report_on_display_whole.png");
  RECT client{};
  GetClientRect(view, &client);
  const SIZE fitted = v->shownPageSize();
  // The grey ground right of the fitted page.
  EXPECT_EQ(whole[static_cast<size_t>(10) * client.right + fitted.cx + 10] & 0xFFFFFF, 0x808080u);

  for (int page : {1, 2}) {
    person.tap(XK_Next);
    ASSERT_TRUE(qoplat::testkit::pumpUntil([&] { return v->currentPage() == page; }, 5000)) << page;
  }
  shot(person, "report_on_display_page3_whole.png");
  person.click(onScreen(view, 100, 100));
  ASSERT_TRUE(qoplat::testkit::pumpUntil([&] { return v->isWholePage() == 0; }, 5000));
  person.tap(XK_Next);
  RECT fullClient{};
  GetClientRect(view, &fullClient);
  ASSERT_TRUE(qoplat::testkit::pumpUntil([&] { return v->scrollPosY() == fullClient.bottom / 2; }, 5000))
      << v->scrollPosY();
  EXPECT_EQ(v->currentPage(), 2);
  std::vector<uint32_t> full = shot(person, "report_on_display_scrolled.png");
  GetClientRect(view, &client);
  // Full size: the page fills the window's width, white.
  ASSERT_EQ(full.size(), static_cast<size_t>(client.right) * client.bottom);
  EXPECT_EQ(full[static_cast<size_t>(client.bottom - 5) * client.right + client.right - 5] & 0xFFFFFF, 0xFFFFFFu)
      << client.right << "x" << client.bottom;

  person.askToClose(qoplat::x11::xWindowOf(top));
  ASSERT_TRUE(qoplat::testkit::pumpUntil([&] { return !IsWindow(view); }, 5000));
  EXPECT_FALSE(qoIsFile(work.c_str()));
  frameWindow = nullptr;
}

// Printing, the cancel dialog stands over the window; a person who clicks
// its button while the fourth page is being made stops the printing:
// nothing reaches the printer and the report shows the page it showed.
TEST_F(ReportViewOnDisplay, APersonCancelsThePrinting) {
  cReportView* v = openShown();
  ASSERT_NE(v, nullptr) << message();
  SendMessageA(view, DOC_MOVERECORD, 0, 1);
  XPerson person(server.name());
  auto composeBand = v->pages()->runBandStatements;
  bool cancelled = false;
  v->pages()->runBandStatements = [&](cUserItem& band, long n, long first, long last) {
    if (composeBand) composeBand(band, n, first, last);
    if (!v->printing || n != 2 || cancelled) return;
    HWND dialog = formtest::cancelDialogOf(top);
    ASSERT_NE(dialog, nullptr) << "the cancel dialog is shown while printing";
    HWND button = GetDlgItem(dialog, IDCANCEL);
    ASSERT_TRUE(IsWindowVisible(button));
    RECT r{};
    GetClientRect(button, &r);
    qoplat::testkit::settleDisplay();
    person.click(onScreen(button, r.right / 2, r.bottom / 2));
    // The dialog takes the click and lets go of its button.
    cancelled = qoplat::testkit::pumpUntil([&] { return !IsWindowEnabled(button); }, 5000);
  };
  EXPECT_EQ(v->print(0), 0);
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(formtest::cancelDialogOf(top), nullptr);
  EXPECT_TRUE(boxes.shown().empty());
  ASSERT_TRUE(ReportViewFixture::server->waitForJobs());
  EXPECT_FALSE(qoIsFile(pdf().c_str()));
  EXPECT_EQ(v->currentPage(), 1);
}

}  // namespace
