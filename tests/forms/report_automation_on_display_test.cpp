// A report whose bands compute values, on a real X server as a person uses
// it: the values show on the page, a failing band statement is told once
// after the page is painted, and paging on through the pages tells it no
// more while every page shows its own record's values.
#include <gtest/gtest.h>
#include <X11/keysym.h>

#include <string>
#include <vector>

#include "core/event.h"
#include "core/value_type.h"
#include "platform/testkit/x_server.h"
#include "platform/window/window.h"
#include "platform/x11/x11_start.h"
#include "tests/forms/report_automation_fixture.h"
#include "tests/forms/report_on_display_fixture.h"

namespace {

using qoplat::testkit::XPerson;

using ReportBandsOnDisplay = formtest::ReportOnDisplay;
using formtest::addNumberBox;

TEST_F(ReportBandsOnDisplay, APersonSeesComputedValuesAndOneFailure) {
  cUserItem* detail = layout.subBand(SUBBAND_DETAIL);
  addNumberBox(layout, SUBBAND_DETAIL, "두배", {310, 10, 380, 40});
  detail->eventSetAction(EVENT_OPEN, "", "두배 = AGE * 2;");
  cUserItem* footer = layout.subBand(SUBBAND_PAGEFOOTER);
  addNumberBox(layout, SUBBAND_PAGEFOOTER, "page", {220, 4, 280, 30});
  footer->eventSetAction(EVENT_OPEN, "", "page = page();");
  cUserItem* header = layout.subBand(SUBBAND_PAGEHEADER);
  addNumberBox(layout, SUBBAND_PAGEHEADER, "틀림", {310, 4, 380, 30});
  header->eventSetAction(EVENT_RECORDMOVED, "", "틀림 = 틀림 + 없는것;");
  cReportView* v = openShown();
  ASSERT_NE(v, nullptr) << message();

  XPerson person(server.name());
  person.click(onScreen(view, 100, 100));
  ASSERT_TRUE(qoplat::testkit::pumpUntil([&] { return v->isWholePage() != 0; }, 5000));
  const std::string expected[] = {"62", "84", "54", "110"};
  for (int page : {1, 2, 3, 4}) {
    person.tap(XK_Next);
    ASSERT_TRUE(qoplat::testkit::pumpUntil([&] { return v->currentPage() == page; }, 5000)) << page;
    qoplat::testkit::settleDisplay();
    EXPECT_EQ(formtest::shownValues(v, "두배"), std::vector<std::string>{expected[page - 1]}) << page;
    EXPECT_EQ(formtest::shownValues(v, "page"), std::vector<std::string>{std::to_string(SendMessageA(view, DOC_CURPAGE, 0, 0))})
        << page;
    if (page == 1) {
      ASSERT_TRUE(qoplat::testkit::pumpUntil([&] { return !boxes.shown().empty(); }, 5000));
      person.click(onScreen(view, 100, 100));
      ASSERT_TRUE(qoplat::testkit::pumpUntil([&] { return v->isWholePage() == 0; }, 5000));
      shot(person, "report_bands_on_display.png");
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
