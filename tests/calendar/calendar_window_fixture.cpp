/*
 * Puts a calendar made by calCreate into a popup parent whose window procedure records every
 * WM_COMMAND. SetUp() makes the parent; make() must then run before state() or centreOf(), which
 * depend on the calendar's handle. Tests drive the window and read back the notices or its
 * internal state.
 */
#include "tests/calendar/calendar_window_fixture.h"

namespace qotest {

// Static because the window procedure has no fixture to reach; shared between tests, so SetUp()
// and TearDown() both empty it.
std::vector<CalendarNotice> CalendarWindowTest::notices;

namespace {

constexpr char kParentClass[] = "QoCalendarTestParent";

LRESULT CALLBACK recordCalendarNotices(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    CalendarWindowTest::notices.push_back({HIWORD(wParam), LOWORD(wParam), lParam});
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

void CalendarWindowTest::SetUp() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = recordCalendarNotices;
  wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = kParentClass;
  RegisterClassA(&wc);
  parent = CreateWindowExA(0, kParentClass, "", WS_POPUP | WS_VISIBLE, 10, 10, 420, 420, HWND(), HMENU(), HINSTANCE(),
                           nullptr);
  notices.clear();
}

void CalendarWindowTest::TearDown() {
  // Destroys the calendar too, as its child.
  if (IsWindow(parent)) DestroyWindow(parent);
  notices.clear();
}

HWND CalendarWindowTest::make(uint32_t date, const unsigned char* props, int width, int height) {
  if (calendar && IsWindow(calendar)) DestroyWindow(calendar);
  calendar = calCreate(parent, WS_CHILD | WS_VISIBLE, 0, width, height, 1, props, date);
  // Pending messages run first, so notices they cause are dropped as well.
  ui.runUntilIdle();
  notices.clear();
  return calendar;
}

qocal::cCalWnd& CalendarWindowTest::state() const {
  // The window keeps its state pointer in its extra bytes at offset 0.
  return *reinterpret_cast<qocal::cCalWnd*>(GetWindowLongPtrA(calendar, 0));
}

POINT CalendarWindowTest::centreOf(uint32_t date) const {
  const qocal::cCalWnd& s = state();
  const qocal::CellRect& c = s.cells[s.cellOf(date)];
  return POINT{c.left + c.width / 2, c.top + c.height / 2};
}

std::vector<WORD> CalendarWindowTest::takeCodes() {
  std::vector<WORD> codes;
  for (const CalendarNotice& n : notices) codes.push_back(n.code);
  notices.clear();
  return codes;
}

std::vector<unsigned char> calendarProps(void (*change)(qocal::CalSettings&)) {
  qocal::CalSettings settings;
  if (change) change(settings);
  std::vector<unsigned char> block(qocal::kPropsSize);
  qocal::writeBlock(settings, block.data());
  return block;
}

}  // namespace qotest
