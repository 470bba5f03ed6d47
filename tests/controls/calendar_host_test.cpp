// The calendar object of forms: the plug-in's calendar window inside the
// host, dates in both forms, the per-day operations guarded by the shown
// range, and the plug-in's notices turned into the events the form runs.
#include "controls/calendar_host.h"

#include <memory>

#include "control_windows.h"
#include "core/event.h"
#include "platform/clock/clock.h"
#include "platform/window/keys.h"
#include "platform/window/paint.h"
#include "platform/window/window.h"
#include "tests/shell/pixel_map.h"

namespace {

using controltest::ControlWindows;

// Runs the calendar host with the plug-in's window inside it and follows dates both ways: set
// through the host and read back from either window, or changed by clicks and keys and reported to
// the parent as NOTI_CALENDAR records. The host keeps the range of days now shown and refreshes it
// when the plug-in's notice is handled, so tests let messages run after setDate before they use
// startDate or a per-day call. One test replaces the parent with its own window procedure to see
// how notices are queued.
class CalendarHost : public ControlWindows {
 protected:
  std::unique_ptr<cCalendar> make(const cData& props = cData()) {
    auto host = std::make_unique<cCalendar>(parent, 60, 2, props);
    host->movesize(10, 10, 280, 220);
    host->show();
    ui.runUntilIdle();
    // Notices from making and showing the calendar are dropped, so a test sees only what it causes
    // itself.
    notes.clear();
    return host;
  }
  // Keeps the calendar events in the order they arrived and leaves out the other notices, which
  // codes() still shows.
  std::vector<int32_t> events() const {
    std::vector<int32_t> out;
    for (const auto& n : notes)
      if (n.code == NOTI_CALENDAR) out.push_back(n.value);
    return out;
  }
  // The middle of the cell of a day of December 2011 in the default layout
  // of the host's client area (276 x 216 inside the sunken edge).
  POINT dayOfDecember2011(int day) const {
    // The grid starts on 27 November, four days before the first. Day 20 is therefore cell 23, in
    // row 3 and column 2.
    const int cell = day + 3;  // 1 December is cell 4
    // Cells come out 39 wide and 31 high, so day 20 is clicked at 97,133. The 2 and 4 pixels left
    // over by the divisions are ignored; they are too few to push the point out of its cell.
    const int width = 275 / 7, height = (215 - 25) / 6;
    return POINT{(cell % 7) * width + width / 2, 25 + (cell / 7) * height + height / 2};
  }
};

TEST(CalendarDates, ConvertBetweenTheSystemsAndThePlugInsForm) {
  // The packed form holds the year above bit 16, the month in the second byte and the day in the
  // lowest.
  EXPECT_EQ(calDateOf(20111215), 2011u << 16 | 12u << 8 | 15u);
  EXPECT_EQ(yyyymmddOf(2011u << 16 | 12u << 8 | 15u), 20111215);
  EXPECT_EQ(yyyymmddOf(calDateOf(99991231)), 99991231);
  EXPECT_EQ(yyyymmddOf(0), 0);
}

TEST_F(CalendarHost, ShowsThePlugInsCalendarOnTodayFillingItsClientArea) {
  auto host = make();
  ASSERT_TRUE(host->calendarWindow());
  EXPECT_EQ(GetParent(host->calendarWindow()), host->wnd());
  RECT client{}, inner{};
  GetClientRect(host->wnd(), &client);
  GetClientRect(host->calendarWindow(), &inner);
  EXPECT_EQ(inner.right, client.right);
  EXPECT_EQ(inner.bottom, client.bottom);
  SYSTEMTIME now{};
  GetLocalTime(&now);
  EXPECT_EQ(host->date(), now.wYear * 10000L + now.wMonth * 100 + now.wDay);
  host->setDate(20111215);
  EXPECT_EQ(host->date(), 20111215);
  ui.runUntilIdle();
  // Six full weeks are shown: 4 days of November, 31 of December and 7 of January.
  EXPECT_EQ(host->startDate(), 20111127);
  EXPECT_EQ(host->endDate(), 20120107);
}

TEST_F(CalendarHost, DayOperationsWaitForTheMonthThatShowsTheDay) {
  auto host = make();
  host->setDate(20111215);
  ui.runUntilIdle();
  // 10 January lies past 7 January, the last day shown, so both calls are dropped and the reads
  // give 0 and null.
  host->setCheck(20120110, 1);
  host->setText(20120110, "later");
  EXPECT_EQ(host->isChecked(20120110), 0);
  EXPECT_EQ(host->text(20120110), nullptr);
  host->setDate(20120110);
  ui.runUntilIdle();  // the month-changed notice makes the host read the new range
  host->setCheck(20120110, 1);
  host->setText(20120110, "now");
  EXPECT_EQ(host->isChecked(20120110), 1);
  EXPECT_STREQ(host->text(20120110), "now");
  host->clearCheck();
  host->clearText();
  EXPECT_EQ(host->isChecked(20120110), 0);
  EXPECT_EQ(host->text(20120110), nullptr);
}

TEST_F(CalendarHost, APersonsClicksAndKeysBecomeTheFormsEvents) {
  auto host = make();
  host->setDate(20111215);
  ui.runUntilIdle();
  // A jump into another month reports the month first and then the selection.
  EXPECT_EQ(events(), (std::vector<int32_t>{EVENT_MONTHCHANGED, EVENT_SELCHANGED}));
  notes.clear();
  HWND inner = host->calendarWindow();
  POINT p = dayOfDecember2011(20);
  click(inner, p.x, p.y);
  EXPECT_EQ(host->date(), 20111220);
  EXPECT_EQ(events(), (std::vector<int32_t>{EVENT_SELCHANGED}));
  EXPECT_EQ(codes().front(), WPARAM(NOTI_ACTIVATED));
  notes.clear();
  // The short pause keeps the second click within the double-click time. The day is selected
  // already, so no second selection event is expected.
  ui.advance(50);
  ui.click(inner, p.x, p.y);  // the second click of a double click
  ui.runUntilIdle();
  EXPECT_EQ(events(), (std::vector<int32_t>{EVENT_DBLCLICK}));
  notes.clear();
  pressKey(VK_RETURN);
  EXPECT_EQ(events(), (std::vector<int32_t>{EVENT_DBLCLICK}));
  notes.clear();
  pressKey(VK_TAB);
  EXPECT_EQ(events(), std::vector<int32_t>{});
  // Tab is no calendar event; it goes to the parent as a plain key, so that the form can deal with
  // it.
  ASSERT_EQ(codes(), std::vector<WPARAM>{NOTI_KEYDOWN});
  EXPECT_EQ(notes[0].key, VK_TAB);
  notes.clear();
  pressKey(VK_NEXT);
  EXPECT_EQ(events(), (std::vector<int32_t>{EVENT_MONTHCHANGED}));
  // 1 January 2012 is a Sunday, and the grid still puts a whole week of December before it.
  EXPECT_EQ(host->startDate(), 20111225);  // January 2012's grid
  ASSERT_TRUE(ui.writePng(parent, std::string(QO_TEST_BINARY_DIR) + "/calendar_host.png"));
}

TEST_F(CalendarHost, ColoursGoToTheShownDays) {
  auto host = make();
  host->setDate(20111215);
  ui.runUntilIdle();
  host->setDateBackColor(20111224, RGB(255, 255, 0));
  host->setDateColor(20111225, RGB(0, 0, 255));
  host->setDateTextColor(20111225, RGB(255, 0, 0));
  HWND inner = host->calendarWindow();
  // The day is the lowest byte, so adding 1 to this value gives the 25th.
  const LPARAM christmasEve = LPARAM(2011u << 16 | 12u << 8 | 24u);
  // The colours are asked of the plug-in's window directly, which proves that the host passed them
  // on and did not just remember them.
  EXPECT_EQ(SendMessageA(inner, 0x8000 + 17, 0, christmasEve), LRESULT(RGB(255, 255, 0)));
  EXPECT_EQ(SendMessageA(inner, 0x8000 + 19, 0, christmasEve + 1), LRESULT(RGB(0, 0, 255)));
  EXPECT_EQ(SendMessageA(inner, 0x8000 + 18, 0, christmasEve + 1), LRESULT(RGB(255, 0, 0)));
  POINT p = dayOfDecember2011(24);
  EXPECT_EQ(ui.pixel(inner, p.x, p.y), RGB(255, 255, 0));
}

TEST_F(CalendarHost, ABlockShorterThanTheSettingsIsNotHandedOn) {
  cData shortBlock;
  const unsigned char marked[10] = {0x34, 0x01, 0, 0, 1, 2, 3, 4, 5, 6};  // says 308, holds 10
  shortBlock.copyIn(marked, sizeof marked);
  // The block holds less than its own first field claims, so its settings are left out and the
  // calendar starts with its defaults.
  auto host = make(shortBlock);
  ASSERT_TRUE(host->calendarWindow());
  host->setDate(20111215);
  ui.runUntilIdle();
  EXPECT_EQ(ui.pixel(host->calendarWindow(), 30, 50), RGB(192, 192, 192)) << "the default background";
}

// A parent that, while it handles the first calendar record, makes the
// calendar notice again (as an event procedure moving the date would).
struct NestedNotices {
  // The window procedure is a plain callback without an object, so what it records lives in
  // function statics.
  static std::vector<int32_t>& values() {
    static std::vector<int32_t> v;
    return v;
  }
  static int& depth() {
    static int d = 0;
    return d;
  }
  static int& deepest() {
    static int d = 0;
    return d;
  }
  static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != DOC_NOTIFY || wParam != NOTI_CALENDAR) return DefWindowProcA(window, message, wParam, lParam);
    cNoti* noti = reinterpret_cast<cNoti*>(lParam);
    ++depth();
    deepest() = std::max(deepest(), depth());
    values().push_back(noti->value);
    // Only the first record sends another notice; without this condition each record would cause
    // the next one without end.
    if (values().size() == 1) SendMessageA(noti->hwndFrom, WM_COMMAND, MAKEWPARAM(1, 1), 0);  // a double click
    --depth();
    return 0;
  }
};

TEST(CalendarHostQueue, ANoticeDuringTheParentsHandlingComesAfterIt) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = NestedNotices::proc;
  wc.lpszClassName = "QoCalendarNestedParent";
  RegisterClassA(&wc);
  HWND parent = CreateWindowExA(0, "QoCalendarNestedParent", "", WS_POPUP, 0, 0, 300, 300, HWND(), HMENU(),
                                HINSTANCE(), nullptr);
  {
    cCalendar host(parent, 5, 0, cData());
    // The high word is the plug-in's notice code, 6 for a changed selection and 1 for a double
    // click.
    SendMessageA(host.wnd(), WM_COMMAND, MAKEWPARAM(1, 6), 0);  // the selection changed
    EXPECT_EQ(NestedNotices::values(), (std::vector<int32_t>{EVENT_SELCHANGED, EVENT_DBLCLICK}));
    // A depth of 1 shows that the second notice waited until the parent had returned from the
    // first, instead of being delivered inside it.
    EXPECT_EQ(NestedNotices::deepest(), 1) << "one record at a time";
  }
  DestroyWindow(parent);
}

TEST(CalendarImage, TodaysMonthIsPaintedByThePlugIn) {
  // The canvas starts blue, so a pixel the calendar failed to paint would be found by the count.
  qotest::PixelCanvas canvas(280, 240, RGB(0, 0, 255));
  EXPECT_EQ(drawCalendarImage(canvas.dc, nullptr, 0, 0, 280, 240), 1);
  // The whole rectangle is the calendar's: mostly its grey, none of the canvas's blue.
  int grey = 0, blue = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 280; ++x) {
      grey += GetPixel(canvas.dc, x, y) == RGB(192, 192, 192);
      blue += GetPixel(canvas.dc, x, y) == RGB(0, 0, 255);
    }
  EXPECT_GT(grey, 280 * 240 / 2);
  EXPECT_EQ(blue, 0);
}

}  // namespace
