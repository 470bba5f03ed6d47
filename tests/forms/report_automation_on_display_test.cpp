// A report whose bands compute values, on a real X server as a person uses
// it: the values show on the page, a failing band statement is told once
// after the page is painted, and paging on through the pages tells it no
// more while every page shows its own record's values.
#include <gtest/gtest.h>
#include <X11/keysym.h>

#include <string>
#include <vector>

#include "controls/view_creation.h"
#include "core/event.h"
#include "core/value_type.h"
#include "forms/form_view_maker.h"
#include "platform/testkit/x_server.h"
#include "platform/window/window.h"
#include "platform/x11/x11_start.h"
#include "tests/forms/form_on_display_fixture.h"
#include "tests/forms/report_view_fixture.h"
#include "tests/platform/screen_pictures.h"

namespace {

using qoplat::testkit::XPerson;

class ReportBandsOnDisplay : public formtest::OnDisplay<formtest::ReportViewFixture> {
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
  cUserItem* numberBox(int subBand, const char* name, RECT r) {
    cUserItem* box = element(ITEM_VAR, name, r);
    box->dataType = TYPE_INT;
    layout.subBand(subBand)->appendChild(box);
    return box;
  }
  // The value text of the named element on the page shown ("-" when none).
  std::string shownValue(cReportView* v, const char* name) {
    cUserItem* tree = v->pageTree();
    for (int b = 0; tree && b < tree->childCount(); ++b)
      for (int i = 0; i < tree->child(b)->childCount(); ++i) {
        const cUserItem* e = tree->child(b)->child(i);
        if (formtest::text(e->getName()) == name) return formtest::text(e->valueText);
      }
    return "-";
  }
  cViewMakers* makersBefore = nullptr;
  bool installed = false;
};

TEST_F(ReportBandsOnDisplay, APersonSeesComputedValuesAndOneFailure) {
  cUserItem* detail = layout.subBand(SUBBAND_DETAIL);
  numberBox(SUBBAND_DETAIL, "두배", {310, 10, 380, 40});
  detail->eventSetAction(EVENT_OPEN, "", "두배 = AGE * 2;");
  cUserItem* footer = layout.subBand(SUBBAND_PAGEFOOTER);
  numberBox(SUBBAND_PAGEFOOTER, "page", {220, 4, 280, 30});
  footer->eventSetAction(EVENT_OPEN, "", "page = page();");
  cUserItem* header = layout.subBand(SUBBAND_PAGEHEADER);
  numberBox(SUBBAND_PAGEHEADER, "틀림", {310, 4, 380, 30});
  header->eventSetAction(EVENT_RECORDMOVED, "", "틀림 = 틀림 + 없는것;");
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
  qoplat::testkit::settleDisplay();

  XPerson person(server.name());
  person.click(onScreen(view, 100, 100));
  ASSERT_TRUE(qoplat::testkit::pumpUntil([&] { return v->isWholePage() != 0; }, 5000));
  const std::string expected[] = {"62", "84", "54", "110"};
  for (int page : {1, 2, 3, 4}) {
    person.tap(XK_Next);
    ASSERT_TRUE(qoplat::testkit::pumpUntil([&] { return v->currentPage() == page; }, 5000)) << page;
    qoplat::testkit::settleDisplay();
    EXPECT_EQ(shownValue(v, "두배"), expected[page - 1]) << page;
    EXPECT_EQ(shownValue(v, "page"), std::to_string(SendMessageA(view, DOC_CURPAGE, 0, 0))) << page;
    if (page == 1) {
      ASSERT_TRUE(qoplat::testkit::pumpUntil([&] { return !boxes.shown().empty(); }, 5000));
      person.click(onScreen(view, 100, 100));
      ASSERT_TRUE(qoplat::testkit::pumpUntil([&] { return v->isWholePage() == 0; }, 5000));
      qoplat::testkit::settleDisplay();
      RECT client{};
      GetClientRect(view, &client);
      const POINT corner = onScreen(view, 0, 0);
      std::vector<uint32_t> pixels =
          person.grab(RECT{corner.x, corner.y, corner.x + client.right, corner.y + client.bottom});
      qotest::writePixels(std::string(QO_TEST_BINARY_DIR) + "/report_bands_on_display.png", pixels, client.right,
                          client.bottom);
      person.click(onScreen(view, 100, 100));
      ASSERT_TRUE(qoplat::testkit::pumpUntil([&] { return v->isWholePage() != 0; }, 5000));
    }
  }
  ASSERT_EQ(boxes.shown().size(), 1u);
  const std::string told = boxes.shown()[0].text;
  EXPECT_NE(told.find(formtest::text(header->getName()) + " : 밴드 대입문 실행"), std::string::npos) << told;

  person.askToClose(qoplat::x11::xWindowOf(top));
  ASSERT_TRUE(qoplat::testkit::pumpUntil([&] { return !IsWindow(view); }, 5000));
  frameWindow = nullptr;
}

}  // namespace
