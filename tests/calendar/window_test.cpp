// The calendar window as its host and a person use it: made through the
// export, moved by the host's messages, clicks and keys, and reporting to
// its parent.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/clock/clock.h"
#include "platform/window/keys.h"
#include "tests/calendar/calendar_window_fixture.h"

namespace {

using qocal::packDate;
using qotest::CalendarWindowTest;
using Codes = std::vector<WORD>;

// Checks what the host gets back from the export: class, title, style bits, place, size, control
// id and date.
TEST_F(CalendarWindowTest, IsAChildOfItsClassAtTheParentsCornerWithItsId) {
  make(packDate(2011, 12, 15));
  ASSERT_TRUE(calendar);
  char name[32] = {};
  GetClassNameA(calendar, name, sizeof name);
  EXPECT_STREQ(name, "calendar");
  GetWindowTextA(calendar, name, sizeof name);
  EXPECT_STREQ(name, "Calendar");
  const LONG style = GetWindowLongA(calendar, GWL_STYLE);
  // Masked to the four bits of interest, so other style bits may change without failing the test.
  EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP),
            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP);
  RECT r{};
  // GetWindowRect answers in screen coordinates, so the corner is turned into the parent's before
  // it is compared with 0, 0.
  GetWindowRect(calendar, &r);
  POINT corner{r.left, r.top};
  ScreenToClient(parent, &corner);
  EXPECT_EQ(corner.x, 0);
  EXPECT_EQ(corner.y, 0);
  EXPECT_EQ(r.right - r.left, 200);
  EXPECT_EQ(GetDlgCtrlID(calendar), 1);
  EXPECT_EQ(current(), packDate(2011, 12, 15));
}

TEST_F(CalendarWindowTest, WithoutADateShowsToday) {
  // A packed date of 0 stands for no date.
  make(0);
  SYSTEMTIME now{};
  GetLocalTime(&now);
  EXPECT_EQ(current(), packDate(now.wYear, now.wMonth, now.wDay));
}

// Follows one window through a row of clicks, so each expected list depends on the focus, date and
// marks that the clicks before it left behind.
TEST_F(CalendarWindowTest, AClickMovesTheDateAndReportsIt) {
  make(packDate(2011, 12, 15));
  POINT p = centreOf(packDate(2011, 12, 20));
  clickAt(p.x, p.y);
  EXPECT_EQ(current(), packDate(2011, 12, 20));
  // Asserted because notices[0] is read next.
  ASSERT_FALSE(notices.empty());
  EXPECT_EQ(notices[0].id, 1);
  // The notice carries the window handle as an unsigned 32-bit value, so it is widened without its
  // sign.
  EXPECT_EQ(notices[0].lParam, LPARAM(static_cast<uint32_t>(calendar)));
  // The click is reported first, then the focus it brought, then the move. Taking the codes also
  // empties the list, which is why the next check sees just its own.
  EXPECT_EQ(takeCodes(), (Codes{CALN_CLICK, CALN_SETFOCUS, CALN_SELCHANGE}));
  EXPECT_EQ(GetFocus(), calendar);
  // The same day again: no move, only the click.
  clickAt(p.x, p.y);
  // The calendar already has the focus and the date, so neither is reported again.
  EXPECT_EQ(takeCodes(), (Codes{CALN_CLICK}));
  // A checked day reports the checked click; a double click its own notice.
  SendMessageA(calendar, CAL_SETCHECK, 1, LPARAM(packDate(2011, 12, 22)));
  p = centreOf(packDate(2011, 12, 22));
  clickAt(p.x, p.y);
  // On a checked day the checked click takes the place of the plain one; it does not come in
  // addition.
  EXPECT_EQ(takeCodes(), (Codes{CALN_CLICKCHECKED, CALN_SELCHANGE}));
  doubleClickAt(p.x, p.y);
  Codes codes = takeCodes();
  ASSERT_FALSE(codes.empty());
  // Only the last notice is checked, as the presses that make up a double click may report
  // something before it.
  EXPECT_EQ(codes.back(), CALN_DBLCLK);
  // The weekday band is outside the cells: nothing but the focus it has.
  clickAt(100, 10);
  // y = 10 is above the cells, which start at 25.
  EXPECT_EQ(takeCodes(), Codes{});
  EXPECT_EQ(current(), packDate(2011, 12, 22));
}

TEST_F(CalendarWindowTest, AClickOnAnotherMonthsDaySelectsItInTheGrid) {
  make(packDate(2011, 12, 15));
  POINT p = centreOf(packDate(2012, 1, 3));
  clickAt(p.x, p.y);
  EXPECT_EQ(current(), packDate(2012, 1, 3));
  // The date is now in January while the grid still starts on 27 November: a click selects within
  // the shown days and does not turn the month.
  EXPECT_EQ(SendMessageA(calendar, CAL_STARTDATE, 0, 0), LRESULT(packDate(2011, 11, 27)));  // still December's grid
  // Without the other months' days, such a click moves nothing.
  auto block = qotest::calendarProps([](qocal::CalSettings& s) { s.monthOnly = 1; });
  make(packDate(2011, 12, 15), block.data());
  // The point is the same as before. With the other months hidden, the click is still reported and
  // brings the focus, but the 15th stays.
  clickAt(p.x, p.y);
  EXPECT_EQ(current(), packDate(2011, 12, 15));
  EXPECT_EQ(takeCodes(), (Codes{CALN_CLICK, CALN_SETFOCUS}));
}

// The right button reports its own click code and otherwise acts as the left one does. With
// rightKeepsDate the click and the focus are still reported, and just the move is dropped.
TEST_F(CalendarWindowTest, TheRightButtonMovesUnlessTheSettingsKeepTheDate) {
  make(packDate(2011, 12, 15));
  POINT p = centreOf(packDate(2011, 12, 9));
  clickAt(p.x, p.y, qoplat::MouseButton::Right);
  EXPECT_EQ(current(), packDate(2011, 12, 9));
  EXPECT_EQ(takeCodes(), (Codes{CALN_RCLICK, CALN_SETFOCUS, CALN_SELCHANGE}));
  auto block = qotest::calendarProps([](qocal::CalSettings& s) { s.rightKeepsDate = 1; });
  make(packDate(2011, 12, 15), block.data());
  clickAt(p.x, p.y, qoplat::MouseButton::Right);
  EXPECT_EQ(current(), packDate(2011, 12, 15));
  EXPECT_EQ(takeCodes(), (Codes{CALN_RCLICK, CALN_SETFOCUS}));
}

// A full month moves by a day sideways and by a week up or down: 15 - 7 = 8 and 15 + 7 = 22. A
// strip answers just the two arrows along its length, by a day each.
TEST_F(CalendarWindowTest, ArrowKeysMoveByTheStepsOfEachMode) {
  const struct {
    int mode;
    int key;
    int toDay;  // in December 2011, from the 15th; 15 when the key does nothing
  } cases[] = {
      {qocal::MODE_FULL, VK_LEFT, 14},       {qocal::MODE_FULL, VK_RIGHT, 16},      {qocal::MODE_FULL, VK_UP, 8},
      {qocal::MODE_FULL, VK_DOWN, 22},       {qocal::MODE_HORIZONTAL, VK_LEFT, 14}, {qocal::MODE_HORIZONTAL, VK_RIGHT, 16},
      {qocal::MODE_HORIZONTAL, VK_UP, 15},   {qocal::MODE_HORIZONTAL, VK_DOWN, 15}, {qocal::MODE_VERTICAL, VK_LEFT, 15},
      {qocal::MODE_VERTICAL, VK_RIGHT, 15},  {qocal::MODE_VERTICAL, VK_UP, 14},     {qocal::MODE_VERTICAL, VK_DOWN, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " key " << c.key);
    // The settings lambda has to become a plain function pointer and so can capture nothing. A
    // static can be used without a capture; it is set anew before each call.
    static int mode;
    mode = c.mode;
    auto block = qotest::calendarProps([](qocal::CalSettings& s) { s.mode = mode; });
    make(packDate(2011, 12, 15), block.data());
    SetFocus(calendar);
    // The focus notice is let through and dropped, so what remains belongs to the key.
    ui.runUntilIdle();
    notices.clear();
    key(c.key);
    EXPECT_EQ(current(), packDate(2011, 12, c.toDay));
    // A target of 15 means the key does nothing in that mode, and then no notice may come either.
    EXPECT_EQ(takeCodes(), c.toDay == 15 ? Codes{} : Codes{CALN_SELCHANGE});
    // Removed before the next turn makes its own, so two calendars with the same id do not share
    // the parent.
    DestroyWindow(calendar);
  }
}

// The calendar does not act on these keys itself. It reports CALN_KEY with the key in lParam and
// keeps the focus, leaving it to the parent to move on.
TEST_F(CalendarWindowTest, TabAndEnterAreHandedToTheParent) {
  make(packDate(2011, 12, 15));
  SetFocus(calendar);
  ui.runUntilIdle();
  notices.clear();
  key(VK_TAB);
  key(VK_RETURN);
  // Asserted, as both entries are read by index below.
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0].code, CALN_KEY);
  EXPECT_EQ(notices[0].lParam, VK_TAB);
  EXPECT_EQ(notices[1].lParam, VK_RETURN);
  EXPECT_EQ(GetFocus(), calendar);
  notices.clear();
  // Moving the focus by hand brings the one notice that the keys did not.
  SetFocus(parent);
  EXPECT_EQ(takeCodes(), (Codes{CALN_KILLFOCUS}));
}

TEST_F(CalendarWindowTest, RightOnTheLastShownDayShowsTheNextMonthKeepingTheDay) {
  make(packDate(2011, 12, 15));
  // 7 January is already in the grid (4 days of November, 31 of December and 7 of January make
  // 42), so setting it leaves December shown.
  SendMessageA(calendar, CAL_SETDATE, 0, LPARAM(packDate(2012, 1, 7)));  // the last cell of December's grid
  EXPECT_EQ(current(), packDate(2012, 1, 7));
  SetFocus(calendar);
  ui.runUntilIdle();
  notices.clear();
  key(VK_RIGHT);
  // The key turns the page instead of stepping: the date is the same, yet a selection change is
  // reported after the month's.
  EXPECT_EQ(current(), packDate(2012, 1, 7));
  // 1 January 2012 is a Sunday, and the grid then begins with a whole week of the month before.
  EXPECT_EQ(SendMessageA(calendar, CAL_STARTDATE, 0, 0), LRESULT(packDate(2011, 12, 25)));  // January's grid
  EXPECT_EQ(takeCodes(), (Codes{CALN_MONTHCHANGE, CALN_SELCHANGE}));
  // In January's grid the 7th is no longer the last cell, so the same key now steps a day.
  key(VK_RIGHT);
  EXPECT_EQ(current(), packDate(2012, 1, 8));
}

// The day number is carried into the next month and runs over if that month is too short: 31
// February is 3 March in 2011 (31 - 28) and 2 March in 2012 (31 - 29). Going back from 31 January
// needs no carry, as December has 31 days.
TEST_F(CalendarWindowTest, PageKeysTurnTheMonthCarryingTheDay) {
  const struct {
    int year;
    int key;
    uint32_t to;
  } cases[] = {{2011, VK_NEXT, packDate(2011, 3, 3)},
               {2012, VK_NEXT, packDate(2012, 3, 2)},
               {2011, VK_PRIOR, packDate(2010, 12, 31)}};
  for (const auto& c : cases) {
    make(packDate(c.year, 1, 31));
    SetFocus(calendar);
    ui.runUntilIdle();
    notices.clear();
    key(c.key);
    EXPECT_EQ(current(), c.to) << c.year;
    // Turning the month with a page key reports the month alone, without a selection change, even
    // though the date has moved.
    EXPECT_EQ(takeCodes(), (Codes{CALN_MONTHCHANGE})) << c.year;
    DestroyWindow(calendar);
  }
}

TEST_F(CalendarWindowTest, DayMessagesRefuseDaysOutsideTheGrid) {
  make(packDate(2011, 12, 15));
  // The grid ends on 7 January, so this is the first day past it.
  const LPARAM outside = LPARAM(packDate(2012, 1, 8));
  for (UINT message : {CAL_SETDATECOLOR, CAL_SETDATETEXTCOLOR, CAL_SETDATEBACKCOLOR, CAL_GETDATEBACKCOLOR,
                       CAL_GETDATETEXTCOLOR, CAL_GETDATECOLOR, CAL_SETCHECK, CAL_ISCHECKED, CAL_GETTEXT}) {
    // The trace prints the message as its offset from WM_APP, to tell which one failed.
    EXPECT_EQ(SendMessageA(calendar, message, 1, outside), 0) << message - WM_APP;
  }
  // Sent apart from the others because its wParam is a pointer to text, and the 1 used in the loop
  // is not one.
  EXPECT_EQ(SendMessageA(calendar, CAL_SETTEXT, WPARAM("x"), outside), 0);
  // Setting the date goes anywhere.
  EXPECT_EQ(SendMessageA(calendar, CAL_SETDATE, 0, LPARAM(packDate(1999, 7, 4))), 1);
  EXPECT_EQ(current(), packDate(1999, 7, 4));
}

TEST_F(CalendarWindowTest, ColoursOfOtherMonthsDaysDoNotMoveTheDate) {
  make(packDate(2011, 12, 15));
  // 3 January is shown in December's grid, so it takes a colour of its own, and the current date
  // must not follow.
  EXPECT_EQ(SendMessageA(calendar, CAL_SETDATECOLOR, RGB(1, 2, 3), LPARAM(packDate(2012, 1, 3))), 1);
  EXPECT_EQ(current(), packDate(2011, 12, 15));
  EXPECT_EQ(SendMessageA(calendar, CAL_GETDATECOLOR, 0, LPARAM(packDate(2012, 1, 3))), LRESULT(RGB(1, 2, 3)));
  // Unset colours answer the settings' back, check and select colours.
  const LPARAM day = LPARAM(packDate(2011, 12, 1));
  // Nothing has been set for 1 December, so the three answers are defaults: green for the
  // selection, blue for the check mark and grey for the background.
  EXPECT_EQ(SendMessageA(calendar, CAL_GETDATECOLOR, 0, day), LRESULT(RGB(0, 255, 0)));
  EXPECT_EQ(SendMessageA(calendar, CAL_GETDATETEXTCOLOR, 0, day), LRESULT(RGB(0, 0, 255)));
  EXPECT_EQ(SendMessageA(calendar, CAL_GETDATEBACKCOLOR, 0, day), LRESULT(RGB(192, 192, 192)));
  SendMessageA(calendar, CAL_SETDATEBACKCOLOR, RGB(9, 9, 9), day);
  EXPECT_EQ(SendMessageA(calendar, CAL_GETDATEBACKCOLOR, 0, day), LRESULT(RGB(9, 9, 9)));
  SendMessageA(calendar, CAL_CLEARDATEBACKCOLOR, 0, 0);
  // After the clear the day answers the settings' background again, not the colour it was given.
  EXPECT_EQ(SendMessageA(calendar, CAL_GETDATEBACKCOLOR, 0, day), LRESULT(RGB(192, 192, 192)));
}

// A text on another month's day is coloured by the settings, with one colour for the month before
// and one for the month after.
TEST_F(CalendarWindowTest, TextsOfOtherMonthsTakeTheirColours) {
  auto block = qotest::calendarProps([](qocal::CalSettings& s) {
    s.prevMonthColor = RGB(1, 1, 1);
    s.nextMonthColor = RGB(2, 2, 2);
  });
  make(packDate(2011, 12, 15), block.data());
  const LPARAM november = LPARAM(packDate(2011, 11, 30));
  EXPECT_EQ(SendMessageA(calendar, CAL_SETTEXT, WPARAM("first"), november), 1);
  EXPECT_EQ(SendMessageA(calendar, CAL_GETDATETEXTCOLOR, 0, november), LRESULT(RGB(1, 1, 1)));
  SendMessageA(calendar, CAL_SETDATETEXTCOLOR, RGB(7, 7, 7), november);
  // The day's own text colour does not take hold here: the answer is still the setting for the
  // previous month.
  EXPECT_EQ(SendMessageA(calendar, CAL_GETDATETEXTCOLOR, 0, november), LRESULT(RGB(1, 1, 1)));
  const LPARAM january = LPARAM(packDate(2012, 1, 2));
  SendMessageA(calendar, CAL_SETTEXT, WPARAM("next"), january);
  EXPECT_EQ(SendMessageA(calendar, CAL_GETDATETEXTCOLOR, 0, january), LRESULT(RGB(2, 2, 2)));
  // The text is a copy, kept until replaced.
  char text[] = "mine";
  const LPARAM day = LPARAM(packDate(2011, 12, 24));
  SendMessageA(calendar, CAL_SETTEXT, WPARAM(text), day);
  // The new word is as long as the old, so it fits the array. Overwriting the caller's buffer
  // shows whether the calendar kept a copy or just the pointer.
  std::strcpy(text, "gone");
  // The answer is a pointer to the calendar's text, passed back as an LRESULT; a day without text
  // answers 0.
  EXPECT_STREQ(reinterpret_cast<const char*>(SendMessageA(calendar, CAL_GETTEXT, 0, day)), "mine");
  SendMessageA(calendar, CAL_CLEARTEXT, 0, 0);
  EXPECT_EQ(SendMessageA(calendar, CAL_GETTEXT, 0, day), 0);
  // With the other months hidden the text is refused yet kept.
  block = qotest::calendarProps([](qocal::CalSettings& s) { s.monthOnly = 1; });
  make(packDate(2011, 12, 15), block.data());
  // The 0 does not mean that nothing happened: the text is stored all the same and can be read
  // back.
  EXPECT_EQ(SendMessageA(calendar, CAL_SETTEXT, WPARAM("kept"), november), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(SendMessageA(calendar, CAL_GETTEXT, 0, november)), "kept");
}

TEST_F(CalendarWindowTest, ChecksBelongToTheShownMonth) {
  make(packDate(2011, 12, 15));
  const LPARAM day = LPARAM(packDate(2011, 12, 24));
  EXPECT_EQ(SendMessageA(calendar, CAL_SETCHECK, 1, day), 1);
  // A second 1 leaves the mark in place, so wParam sets the state and does not toggle it.
  EXPECT_EQ(SendMessageA(calendar, CAL_SETCHECK, 1, day), 1);
  EXPECT_EQ(SendMessageA(calendar, CAL_ISCHECKED, 0, day), 1);
  // A new month drops every mark; they do not come back with the old month.
  SetFocus(calendar);
  // Page down and page up go from 24 December to 24 January and back, so the same grid is shown
  // again, but without its marks.
  key(VK_NEXT);
  key(VK_PRIOR);
  EXPECT_EQ(SendMessageA(calendar, CAL_ISCHECKED, 0, day), 0);
  // Marked once more, so that the clear has something to remove.
  SendMessageA(calendar, CAL_SETCHECK, 1, day);
  SendMessageA(calendar, CAL_CLEARCHECK, 0, 0);
  EXPECT_EQ(SendMessageA(calendar, CAL_ISCHECKED, 0, day), 0);
  auto block = qotest::calendarProps([](qocal::CalSettings& s) { s.monthOnly = 1; });
  make(packDate(2011, 12, 15), block.data());
  // 2 January lies in the grid but is hidden by monthOnly, and a hidden day refuses a mark.
  EXPECT_EQ(SendMessageA(calendar, CAL_SETCHECK, 1, LPARAM(packDate(2012, 1, 2))), 0);
}

TEST_F(CalendarWindowTest, TheShownRangeFollowsTheMonthOnlySetting) {
  make(packDate(2011, 12, 15));
  EXPECT_EQ(SendMessageA(calendar, CAL_STARTDATE, 0, 0), LRESULT(packDate(2011, 11, 27)));
  // 42 cells from 27 November: 4 days, then 31, then 7, which ends on 7 January.
  EXPECT_EQ(SendMessageA(calendar, CAL_ENDDATE, 0, 0), LRESULT(packDate(2012, 1, 7)));
  auto block = qotest::calendarProps([](qocal::CalSettings& s) { s.monthOnly = 1; });
  make(packDate(2011, 12, 15), block.data());
  // With monthOnly the range is that of the visible days, the first to the last of the month,
  // though the date and the size are the same.
  EXPECT_EQ(SendMessageA(calendar, CAL_STARTDATE, 0, 0), LRESULT(packDate(2011, 12, 1)));
  EXPECT_EQ(SendMessageA(calendar, CAL_ENDDATE, 0, 0), LRESULT(packDate(2011, 12, 31)));
}

TEST_F(CalendarWindowTest, ANewDateOfAnotherMonthReportsTheMonthThenTheDay) {
  make(packDate(2011, 12, 15));
  // 29 February 2012 is outside December's grid, so the calendar has to build another month, and
  // it is a leap day that must come back unchanged.
  SendMessageA(calendar, CAL_SETDATE, 0, LPARAM(packDate(2012, 2, 29)));
  ui.runUntilIdle();
  // The month comes first, so a parent that fills in marks and texts on CALN_MONTHCHANGE can do so
  // before it hears of the day.
  EXPECT_EQ(takeCodes(), (Codes{CALN_MONTHCHANGE, CALN_SELCHANGE}));
  EXPECT_EQ(current(), packDate(2012, 2, 29));
}

}  // namespace
