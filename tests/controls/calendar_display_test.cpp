// The calendar object on an X display, as a person uses it: a day clicked
// with the pointer, the month turned with Page Down, the new day shown in
// the selection colour on the screen.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include "controls/calendar_host.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "tests/platform/window_test_support.h"
#include "tests/platform/x_display.h"

namespace {

class CalendarOnDisplay : public qotest::XDisplayTest {};

// The middle of a grid cell in screen coordinates, by the calendar's layout
// of its client area (a 25-pixel weekday band, then six rows of seven).
POINT cellOnScreen(HWND calendar, int cell) {
  RECT client;
  GetClientRect(calendar, &client);
  const int w = client.right - 1, h = client.bottom - 1;
  const int cw = w / 7, ch = (h - 25) / 6, ex = w - 7 * cw, ey = h - 25 - 6 * ch;
  const int col = cell % 7, row = cell / 7;
  POINT p{col * cw + std::min(col, ex) + cw / 2, 25 + row * ch + std::min(row, ey) + ch / 2};
  ClientToScreen(calendar, &p);
  return p;
}

TEST_F(CalendarOnDisplay, APersonClicksADayAndTurnsTheMonth) {
  qotest::MessageLog log("QoCalendarDisplayTop");
  HWND top = qotest::makeTopLevel("QoCalendarDisplayTop", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN,
                                  RECT{40, 40, 380, 330});
  ASSERT_TRUE(top);
  cCalendar host(top, 7, 2, cData());
  RECT client;
  GetClientRect(top, &client);
  host.movesize(0, 0, client.right, client.bottom);
  host.show();
  ASSERT_TRUE(host.calendarWindow());
  host.setDate(20111215);
  shownOnScreen(top);

  const POINT twentieth = cellOnScreen(host.calendarWindow(), 23);  // 1 December 2011 is cell 4
  person->click(twentieth);
  ASSERT_TRUE(qoplat::testkit::pumpUntil([&] { return host.date() == 20111220; })) << host.date();
  settle();
  std::vector<uint32_t> pixel = person->grab(RECT{twentieth.x + 8, twentieth.y + 8, twentieth.x + 9, twentieth.y + 9});
  ASSERT_EQ(pixel.size(), 1u);
  EXPECT_EQ(pixel[0] & 0xFFFFFF, 0x00FF00u) << "the selected day on the screen";

  person->tap(XK_Next);
  ASSERT_TRUE(qoplat::testkit::pumpUntil([&] { return host.date() == 20120120; })) << host.date();
  EXPECT_EQ(host.startDate(), 20111225);
  DestroyWindow(top);
}

}  // namespace
