// The library's exports, and what it does when a process loads it: the
// window class "calendar" is registered for every module of the process.
// Exercised by tests/calendar/window_test.cpp.
#include "platform/controls/common_controls.h"
#include "platform/window/caret.h"
#include "plugins/calendar/calendar.h"
#include "plugins/calendar/calendar_texts.h"
#include "plugins/calendar/calendar_window.h"

namespace qocal {

namespace {

// Unregisters the class when the library is unloaded (or the process ends,
// before the window system that holds it, which was made first).
struct ClassRegistration {
  ~ClassRegistration() { UnregisterClassA(kCalendarClass, HINSTANCE()); }
};

// The class is the process's (a global class, under no module), so that a
// process that loads the library holds no use of it on its behalf.
__attribute__((constructor)) void startCalendarLibrary() {
  WNDCLASSA wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS | CS_GLOBALCLASS;
  wc.lpfnWndProc = CalendarProc;
  wc.cbWndExtra = sizeof(void*);
  wc.hCursor = LoadCursorA(HINSTANCE(), IDC_ARROW);
  wc.lpszClassName = kCalendarClass;
  RegisterClassA(&wc);
  static ClassRegistration registration;
  InitCommonControls();
}

}  // namespace

}  // namespace qocal

using namespace qocal;

HWND calCreate(HWND parent, DWORD style, DWORD exStyle, int width, int height, int id, const void* props,
               uint32_t date) {
  cCalWnd* state = new cCalWnd(props);
  setWeekdayNames(state->settings.englishWeekdays);
  state->current = date ? dayNumber(date) : today();
  HWND hwnd = CreateWindowExA(exStyle, kCalendarClass, kCalendarCaption,
                              style | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP, 0, 0, width, height, parent,
                              HMENU(static_cast<uint32_t>(id)), HINSTANCE(), state);
  if (!hwnd) {
    // A window refused before its creation message leaves the state with us.
    if (!state->hwnd) delete state;
    return HWND();
  }
  state->id = GetDlgCtrlID(hwnd);
  return hwnd;
}

int calDisplay(HDC dc, uint32_t date, const void* props, int left, int top, int right, int bottom) {
  cCalWnd state(props);
  setWeekdayNames(state.settings.englishWeekdays);
  state.paintOnly = true;
  state.buildMonth(date ? dayNumber(date) : today());
  state.monthRebuilt = state.selectionChanged = false;
  const RECT r{left, top, right, bottom};
  state.layout(r);
  HBRUSH brush = CreateSolidBrush(state.settings.backColor);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
  state.paint(dc, r);
  return 1;
}
