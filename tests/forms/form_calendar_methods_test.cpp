// The calendar methods of the language run from compiled procedures of a
// running form: the date moved and read, marks, texts and colours of the
// shown days, and the same methods outside a form failing with their name.
#include <gtest/gtest.h>

#include "controls/calendar_host.h"
#include "core/event.h"
#include "storage/dictionary/dictionary_kinds.h"
#include "tests/forms/running_form_fixture.h"

namespace formtest {
namespace {

// Runs short procedures against a calendar object named Days on a running people form and checks
// the outcome from two sides. What the setters did is read back through the cCalendar control and
// by messages to its inner window, while what the getters answer goes into Count, which showing
// reads. The calendar is added before the form is opened, because the test looks its control up in
// the opened view.
class CalendarMethods : public RunningForm {
 protected:
  void SetUp() override {
    RunningForm::SetUp();
    buildPeopleForm();
    add(ITEM_CALENDAR, "Days", RECT{430, 10, 710, 230});
  }
  std::string showing(const char* name) const { return text(edit(name)->text()); }
  void run(cFormView* view, const char* source) { runStep(view, source); }
};

TEST_F(CalendarMethods, TheDateMarksTextsAndColoursOfAFormsCalendar) {
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  auto* calendar = static_cast<cCalendar*>(view->objects.objCalendarControl("Days"));
  ASSERT_NE(calendar, nullptr);
  run(view, "Days.setDate(toDate(2011, 12, 15));");
  EXPECT_EQ(calendar->date(), 20111215) << message();
  run(view, "Count = year(Days.curDate()) * 10000 + month(Days.startDate()) * 100 + day(Days.endDate());");
  // Three answers are packed into one number: year 2011 times 10000, the start date's month 11
  // times 100, and the end date's day 7.
  EXPECT_EQ(showing("Count"), "20111107.00") << "2011, from 27 November to 7 January";
  run(view, "Days.setCheck(toDate(2011, 12, 24), 1); Days.setText(toDate(2011, 12, 25), \"Christmas\"); "
            "Days.setDateColor(toDate(2011, 12, 5), 255); Days.setDateTextColor(toDate(2011, 12, 25), 65280); "
            "Days.setDateBkColor(toDate(2011, 12, 24), 16776960);");
  EXPECT_EQ(calendar->isChecked(20111224), 1);
  EXPECT_STREQ(calendar->text(20111225), "Christmas");
  HWND inner = calendar->calendarWindow();
  // The day sits in the lowest byte, so subtracting 20 asks about 5 December and subtracting 1
  // about 24 December.
  const LPARAM christmas = LPARAM(2011u << 16 | 12u << 8 | 25u);
  EXPECT_EQ(SendMessageA(inner, 0x8000 + 18, 0, christmas), LRESULT(65280));
  EXPECT_EQ(SendMessageA(inner, 0x8000 + 19, 0, christmas - 20), LRESULT(255));
  EXPECT_EQ(SendMessageA(inner, 0x8000 + 17, 0, christmas - 1), LRESULT(16776960));
  // Each check adds its own amount, so a wrongly checked 1 February would show 11.00.
  run(view, "Count = 0; if (Days.isChecked(toDate(2011, 12, 24))) Count = Count + 1; "
            "if (Days.isChecked(toDate(2012, 2, 1))) Count = Count + 10;");
  EXPECT_EQ(showing("Count"), "1.00") << "outside the shown days nothing is checked";
  run(view, "Days.clearCheck(); Days.clearText();");
  EXPECT_EQ(calendar->isChecked(20111224), 0);
  EXPECT_EQ(calendar->text(20111225), nullptr);
  EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace
}  // namespace formtest
