// A report on a real X server, used as a person would: opened into its
// frame as the main window opens documents, a click shows the whole page,
// Page Down turns the pages, another click brings the full size back,
// Page Down scrolls the page, and closing the window takes the report
// view and its page work file away.
#include <gtest/gtest.h>
#include <X11/keysym.h>

#include <string>
#include <vector>

#include "controls/view_creation.h"
#include "core/files.h"
#include "forms/form_view_maker.h"
#include "platform/testkit/x_server.h"
#include "platform/window/window.h"
#include "platform/x11/x11_start.h"
#include "tests/forms/form_on_display_fixture.h"
#include "tests/forms/report_view_fixture.h"
#include "tests/platform/screen_pictures.h"

namespace {

using qoplat::testkit::XPerson;

class ReportViewOnDisplay : public formtest::OnDisplay<formtest::ReportViewFixture> {
 protected:
  void SetUp() override {
    OnDisplay::SetUp();
    if (!displayOpen || IsSkipped()) return;
    makersBefore = installViewMakers(&formViewMakers());
    installed = true;
  }
  void TearDown() override {
    if (installed) installViewMakers(makersBefore);
    OnDisplay::TearDown();
  }
  // What the screen shows of the view.
  std::vector<uint32_t> shot(XPerson& person, const char* name) {
    qoplat::testkit::settleDisplay();
    RECT client{};
    GetClientRect(view, &client);
    const POINT corner = onScreen(view, 0, 0);
    std::vector<uint32_t> pixels =
        person.grab(RECT{corner.x, corner.y, corner.x + client.right, corner.y + client.bottom});
    qotest::writePixels(std::string(QO_TEST_BINARY_DIR) + "/" + name, pixels, client.right, client.bottom);
    return pixels;
  }
  cViewMakers* makersBefore = nullptr;
  bool installed = false;
};

TEST_F(ReportViewOnDisplay, APersonPagesZoomsAndClosesTheReport) {
  saveLayout();
  ShowWindow(top, SW_SHOW);
  cOpen request;
  request.kind = DOCKIND_REPORT;
  request.parent = top;
  const std::string path = folder / "people.RD";
  request.name = path.c_str();
  request.table = &table;
  frameWindow = createView(&request);
  ASSERT_NE(frameWindow, nullptr) << message();
  MoveWindow(frameWindow, 0, 0, 600, 400, TRUE);
  view = frameGet(frameWindow)->dataControl();
  auto* v = static_cast<cReportView*>(DocViewClass(view));
  ASSERT_NE(v, nullptr);
  const std::string work = static_cast<const char*>(v->workFile);
  qoplat::testkit::settleDisplay();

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

}  // namespace
