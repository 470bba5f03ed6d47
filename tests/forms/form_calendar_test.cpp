// A calendar object of a running form: the plug-in's calendar shown in the
// object's place, and the form's events run as a person moves its day, turns
// its month and double-clicks a day.
#include <gtest/gtest.h>

#include "controls/calendar_host.h"
#include "core/event.h"
#include "platform/window/keys.h"
#include "storage/dictionary/dictionary_kinds.h"
#include "tests/forms/running_form_fixture.h"

namespace formtest {
namespace {

class FormCalendar : public RunningForm {
 protected:
  void SetUp() override {
    RunningForm::SetUp();
    buildPeopleForm();
  }
};

TEST_F(FormCalendar, APersonsMovesRunTheCalendarEvents) {
  cUserItem* days = add(ITEM_CALENDAR, "Days", RECT{430, 10, 710, 230});
  days->eventSetAction(EVENT_SELCHANGED, "Proc", "Bump;1");
  days->eventSetAction(EVENT_MONTHCHANGED, "Proc", "Bump;1");
  days->eventSetAction(EVENT_DBLCLICK, "Proc", "Bump;1");
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  ASSERT_TRUE(view->procSet(1, DIC_PROC, "Bump", "Count = Count + 1;")) << message();
  auto* calendar = static_cast<cCalendar*>(view->objects.objCalendarControl("Days"));
  ASSERT_NE(calendar, nullptr);
  EXPECT_EQ(view->objects.objCalendarControl("Name"), nullptr) << "not a calendar";
  EXPECT_TRUE(IsWindowVisible(calendar->wnd()));
  RECT place{};
  GetWindowRect(calendar->wnd(), &place);
  EXPECT_EQ(place.right - place.left, 281);

  calendar->setDate(20111215);
  ui.runUntilIdle();
  EXPECT_EQ(shown("Count"), "2.00") << "the month, then the day";
  // 20 December 2011: cell 23 of the 280 x 220 grid (40 wide, 32 and 33 high).
  HWND inner = calendar->calendarWindow();
  ui.click(inner, 2 * 40 + 20, 25 + 3 * 32 + 3 + 16);
  ui.runUntilIdle();
  EXPECT_EQ(calendar->date(), 20111220);
  EXPECT_EQ(shown("Count"), "3.00") << "a new day";
  ui.advance(50);
  ui.click(inner, 2 * 40 + 20, 25 + 3 * 32 + 3 + 16);
  ui.runUntilIdle();
  EXPECT_EQ(shown("Count"), "4.00") << "a double click";
  ui.pressKey(VK_NEXT);
  ui.runUntilIdle();
  EXPECT_EQ(shown("Count"), "5.00") << "the next month";
  EXPECT_EQ(calendar->date(), 20120120);
  EXPECT_TRUE(ui.writePng(top, std::string(QO_TEST_BINARY_DIR) + "/form_calendar.png"));
  EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace
}  // namespace formtest
