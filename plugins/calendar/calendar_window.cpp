// The calendar window: its messages, the moves of the current day by keys,
// clicks and the host, and the notices to the parent.
// Exercised by tests/calendar/window_test.cpp.
#include <cstring>

#include "platform/clock/clock.h"
#include "platform/gdi/gdi.h"
#include "platform/window/keys.h"
#include "platform/window/paint.h"
#include "platform/window/window.h"
#include "plugins/calendar/calendar.h"
#include "plugins/calendar/calendar_window.h"

namespace qocal {

namespace {

// The pointer sits in the window's extra bytes from WM_CREATE to WM_DESTROY; messages outside that
// span get null here.
cCalWnd* stateOf(HWND hwnd) { return reinterpret_cast<cCalWnd*>(GetWindowLongPtrA(hwnd, 0)); }

WPARAM noticeParam(const cCalWnd& s, WORD code) { return MAKEWPARAM(s.id & 0xFFFF, code); }

void sendNotice(const cCalWnd& s, WORD code, LPARAM lParam) {
  SendMessageA(GetParent(s.hwnd), WM_COMMAND, noticeParam(s, code), lParam);
}

void sendNotice(const cCalWnd& s, WORD code) { sendNotice(s, code, LPARAM(static_cast<uint32_t>(s.hwnd))); }

// Posted where sendNotice sends: the parent hears of it later from its message queue, once the
// change in hand is complete.
void postNotice(const cCalWnd& s, WORD code) {
  PostMessageA(GetParent(s.hwnd), WM_COMMAND, noticeParam(s, code), LPARAM(static_cast<uint32_t>(s.hwnd)));
}

void layoutClient(cCalWnd& s) {
  RECT client{};
  GetClientRect(s.hwnd, &client);
  s.layout(client);
}

// Whether a cell is painted at all (the other months' days are not with
// monthOnly in the full-month mode, nor outside the month in the strips).
bool cellShown(const cCalWnd& s, int cell) {
  if (cell < 0) return false;
  if (s.mode() != MODE_FULL || s.settings.monthOnly) return s.inMonth(s.firstShown + cell);
  return true;
}

// Whether the cell is drawn as selected depends on s.current, so current must be updated before
// this is called. A cell of -1, from a day that is not shown, is skipped.
void repaintCell(cCalWnd& s, int cell) {
  if (!s.hwnd || !cellShown(s, cell)) return;
  HDC dc = GetDC(s.hwnd);
  s.paintCell(dc, cell, cell == s.cellOf(s.current));
  ReleaseDC(s.hwnd, dc);
}

// Turns the raised flags into posted notices and lowers them, so a change is told once. After a
// new month the per-day data goes first, because it is indexed by cell and the cells now stand for
// other days. As the notice is posted, what the parent sets in reply is not wiped by this.
void deliverPending(cCalWnd& s) {
  if (s.monthRebuilt) {
    s.dropPerDayData();
    InvalidateRect(s.hwnd, nullptr, TRUE);
    postNotice(s, CALN_MONTHCHANGE);
    s.monthRebuilt = false;
  }
  if (s.selectionChanged) {
    postNotice(s, CALN_SELCHANGE);
    s.selectionChanged = false;
  }
}

void selectVisible(cCalWnd& s, long day, bool notify) {
  // The old cell must be looked up before current changes; it is then repainted as unselected and
  // the new one as selected.
  const int oldCell = s.cellOf(s.current);
  s.current = day;
  repaintCell(s, oldCell);
  repaintCell(s, s.cellOf(day));
  s.selectionChanged = notify;
  deliverPending(s);
}

// A day of the current month, or a neighbouring month's day that full mode already displays, only
// shifts the selection. Any other day rebuilds the month. The notify argument matters just for the
// first case, since the second relies on the flags buildMonth raises.
void moveTo(cCalWnd& s, long day, int step, bool notify) {
  if (s.inMonth(day)) {
    if (day != s.current) selectVisible(s, day, notify);
    return;
  }
  const bool fullWithOthers = s.mode() == MODE_FULL && !s.settings.monthOnly;
  const bool wasShown = day >= s.firstShown && day <= s.lastShown;
  if (fullWithOthers && wasShown) {
    if (day != s.current) selectVisible(s, day, notify);
    return;
  }
  s.buildMonth(day);
  if (s.mode() != MODE_FULL) layoutClient(s);
  deliverPending(s);
  s.dropPerDayData();
  // An arrow that leaves the 42 cells turns the month while current keeps the day the key was
  // pressed on: from day 1000 with step 7, day is 1007 and current ends as 1000. With step 0, as
  // CAL_SETDATE passes, it ends on the day asked for.
  if (fullWithOthers && !wasShown) s.current = day - step;
  InvalidateRect(s.hwnd, nullptr, FALSE);
}

void turnMonth(cCalWnd& s, int by) {
  int year = 0, month = 0, day = 0;
  splitDay(s.current, &year, &month, &day);
  // The sum month + by may be 0 or 13; dayNumber carries it into the neighbouring year.
  s.buildMonth(dayNumber(year, month + by, day));
  if (s.mode() != MODE_FULL) layoutClient(s);
  // A page turn is announced as a month change alone, without CALN_SELCHANGE.
  s.selectionChanged = false;
  deliverPending(s);
}

// Arrows follow the direction in which the mode lays out its days: up and down jump 7 days in full
// mode and one day in the vertical strip, where left and right do nothing. An arrow with step 0 is
// still consumed.
LRESULT onKey(cCalWnd& s, WPARAM key, LPARAM lParam) {
  const int mode = s.mode();
  int step = 0;
  switch (key) {
    case VK_LEFT: step = mode == MODE_VERTICAL ? 0 : -1; break;
    case VK_RIGHT: step = mode == MODE_VERTICAL ? 0 : 1; break;
    case VK_UP: step = mode == MODE_FULL ? -7 : mode == MODE_VERTICAL ? -1 : 0; break;
    case VK_DOWN: step = mode == MODE_FULL ? 7 : mode == MODE_VERTICAL ? 1 : 0; break;
    case VK_PRIOR: turnMonth(s, -1); return 0;
    case VK_NEXT: turnMonth(s, 1); return 0;
    case VK_TAB:
    case VK_RETURN: sendNotice(s, CALN_KEY, LPARAM(key)); return 0;
    default: return DefWindowProcA(s.hwnd, WM_KEYDOWN, key, lParam);
  }
  if (step) moveTo(s, s.current + step, step, true);
  return 0;
}

void takeFocus(const cCalWnd& s) {
  if (GetFocus() != s.hwnd) SetFocus(s.hwnd);
}

// The selection moves before the click notice is sent, so the parent's handler can already read
// the new date, while CALN_SELCHANGE waits in the queue. With rightKeepsDate a right click leaves
// the date alone, and with monthOnly the days of other months cannot be picked.
void onButtonDown(cCalWnd& s, int x, int y, bool right) {
  const int cell = s.hitTest(x, y);
  if (cell >= 0 && !(right && s.settings.rightKeepsDate)) {
    const long day = s.firstShown + cell;
    const bool refused = s.settings.monthOnly && !s.inMonth(day);
    if (day != s.current && !refused) selectVisible(s, day, true);
  }
  if (s.insideCells(x, y)) {
    const int current = s.cellOf(s.current);
    const bool checked = current >= 0 && s.days[current].check;
    sendNotice(s, right ? CALN_RCLICK : checked ? CALN_CLICKCHECKED : CALN_CLICK);
  }
  takeFocus(s);
}

void onDoubleClick(cCalWnd& s, int x, int y, bool right) {
  if (s.insideCells(x, y)) sendNotice(s, right ? CALN_RDBLCLK : CALN_DBLCLK);
  takeFocus(s);
}

void onSize(cCalWnd& s, int width, int height) {
  if (width == 0 || height == 0) return;
  RECT place{};
  GetWindowRect(s.hwnd, &place);
  POINT origin{place.left, place.top};
  ScreenToClient(GetParent(s.hwnd), &origin);
  // The calendar holds itself at the origin of the parent's client area: found at (10, 5), it is
  // moved back to (0, 0).
  if (origin.x != 0 || origin.y != 0) MoveWindow(s.hwnd, 0, 0, width, height, FALSE);
  layoutClient(s);
  InvalidateRect(s.hwnd, nullptr, TRUE);
}

// The messages that address one shown day.
LRESULT onDayMessage(cCalWnd& s, UINT message, WPARAM wParam, LPARAM lParam) {
  const long day = dayNumber(static_cast<CALDATE>(lParam));
  const int cell = s.cellOf(day);
  // Days outside the 42 cells have no slot to read or write. Past this point a setter that changes
  // something breaks out to the repaint and returns 1, while the getters return their value
  // directly.
  if (cell < 0) return message == CAL_GETTEXT ? DefWindowProcA(s.hwnd, message, wParam, lParam) : 0;
  DayCell& d = s.days[cell];
  DayText& t = s.texts[cell];
  const COLORREF colour = static_cast<COLORREF>(wParam);
  switch (message) {
    case CAL_SETDATECOLOR:
      d.dayColor = colour;
      d.hasDayColor = true;
      break;
    case CAL_SETDATETEXTCOLOR:
      // The caller's colour counts only for days of the current month; the others take the
      // settings' colour for the previous or next month.
      t.color = day < s.monthFirst ? s.settings.prevMonthColor : day > s.monthLast ? s.settings.nextMonthColor : colour;
      t.hasColor = true;
      break;
    case CAL_SETDATEBACKCOLOR:
      d.backColor = colour;
      d.hasBackColor = true;
      break;
    case CAL_GETDATEBACKCOLOR: return d.hasBackColor ? d.backColor : s.settings.backColor;
    case CAL_GETDATETEXTCOLOR: return t.hasColor ? t.color : s.settings.checkColor;
    case CAL_GETDATECOLOR: return d.hasDayColor ? d.dayColor : s.settings.selectColor;
    case CAL_SETCHECK: {
      if (s.settings.monthOnly && !s.inMonth(day)) return 0;
      const int32_t flag = static_cast<int32_t>(wParam);
      if (d.check == flag) return 1;
      d.check = flag;
      break;
    }
    case CAL_ISCHECKED: return d.check;
    // The caller gets a pointer into the stored string, good only until that text is next changed
    // or dropped.
    case CAL_GETTEXT: return t.present ? reinterpret_cast<LRESULT>(t.text.c_str()) : 0;
    case CAL_SETTEXT: {
      const char* text = reinterpret_cast<const char*>(wParam);
      t.text = text ? text : "";
      // A null pointer removes the text, whereas an empty string counts as a text that is present.
      t.present = text != nullptr;
      if (day < s.monthFirst || day > s.monthLast) {
        t.color = day < s.monthFirst ? s.settings.prevMonthColor : s.settings.nextMonthColor;
        t.hasColor = true;
        if (s.settings.monthOnly) return 0;
      }
      break;
    }
    default: return 0;
  }
  repaintCell(s, cell);
  return 1;
}

void repaintAll(const cCalWnd& s) { InvalidateRect(s.hwnd, nullptr, TRUE); }

LRESULT onCalendarMessage(cCalWnd& s, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case CAL_GETDATE: return dateOf(s.current);
    case CAL_SETDATE: moveTo(s, dayNumber(static_cast<CALDATE>(lParam)), 0, false); return 1;
    case CAL_CLEARDATEBACKCOLOR:
      for (DayCell& d : s.days) d.hasBackColor = false;
      repaintAll(s);
      return 1;
    case CAL_CLEARDATETEXTCOLOR:
      for (DayText& t : s.texts) t.hasColor = false;
      repaintAll(s);
      return 1;
    case CAL_CLEARDATECOLOR:
      for (DayCell& d : s.days) d.hasDayColor = false;
      repaintAll(s);
      return 1;
    case CAL_SETMODE: {
      const int mode = static_cast<int>(wParam);
      // A mode that is out of range or already set is ignored, yet the answer is still 1.
      if (mode >= MODE_FULL && mode <= MODE_VERTICAL && mode != s.settings.mode) {
        s.settings.mode = mode;
        postNotice(s, CALN_SELCHANGE);
        layoutClient(s);
        repaintAll(s);
      }
      return 1;
    }
    case CAL_STARTDATE: return dateOf(s.settings.monthOnly ? s.monthFirst : s.firstShown);
    case CAL_ENDDATE: return dateOf(s.settings.monthOnly ? s.monthLast : s.lastShown);
    case CAL_CLEARTEXT:
      for (DayText& t : s.texts) t = DayText{};
      repaintAll(s);
      return 1;
    case CAL_CLEARCHECK:
      for (DayCell& d : s.days) d.check = 0;
      repaintAll(s);
      return 1;
    case CAL_PAINT: {
      const RECT* r = reinterpret_cast<const RECT*>(lParam);
      HDC dc = HDC(static_cast<uint32_t>(wParam));
      if (!r || !dc) return 0;
      s.layout(*r);
      // No WM_ERASEBKGND comes for the caller's device context, so the background is filled here
      // before the cells are painted.
      HBRUSH brush = CreateSolidBrush(s.settings.backColor);
      FillRect(dc, r, brush);
      DeleteObject(brush);
      s.paint(dc, *r);
      return 1;
    }
    default: return onDayMessage(s, message, wParam, lParam);
  }
}

}  // namespace

LRESULT CALLBACK CalendarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    const CREATESTRUCTA* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    // The creator passes the cCalWnd as the create parameter. From here the window owns it and
    // WM_DESTROY deletes it; for null, -1 makes the creation fail.
    cCalWnd* s = static_cast<cCalWnd*>(cs->lpCreateParams);
    if (!s) return -1;
    SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(s));
    s->hwnd = hwnd;
    // A current day of 0 means none was set, so today is taken.
    s->buildMonth(s->current ? s->current : today());
    s->dropPerDayData();
    // The first month is no change to report, so the flags are lowered without posting anything.
    s->monthRebuilt = s->selectionChanged = false;
    return 0;
  }
  cCalWnd* s = stateOf(hwnd);
  if (!s) return DefWindowProcA(hwnd, message, wParam, lParam);
  // Relies on the calendar's message numbers forming one range from CAL_GETDATE to CAL_PAINT.
  if (message >= CAL_GETDATE && message <= CAL_PAINT) return onCalendarMessage(*s, message, wParam, lParam);
  switch (message) {
    case WM_SIZE: onSize(*s, LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_ERASEBKGND: {
      RECT client{};
      GetClientRect(hwnd, &client);
      HBRUSH brush = CreateSolidBrush(s->settings.backColor);
      FillRect(HDC(static_cast<uint32_t>(wParam)), &client, brush);
      DeleteObject(brush);
      return 1;
    }
    case WM_PAINT: {
      PaintScope painting(hwnd);
      HDC dc = painting.dc();
      RECT client{};
      GetClientRect(hwnd, &client);
      s->paint(dc, client);
      return 0;
    }
    case WM_SETFOCUS: sendNotice(*s, CALN_SETFOCUS); return 0;
    case WM_KILLFOCUS: sendNotice(*s, CALN_KILLFOCUS); return 0;
    case WM_KEYDOWN: return onKey(*s, wParam, lParam);
    case WM_LBUTTONDOWN: onButtonDown(*s, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), false); return 0;
    case WM_RBUTTONDOWN: onButtonDown(*s, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), true); return 0;
    case WM_LBUTTONDBLCLK: onDoubleClick(*s, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), false); return 0;
    case WM_RBUTTONDBLCLK: onDoubleClick(*s, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), true); return 0;
    case WM_DESTROY:
      // Cleared before the delete, so that messages still to come, such as WM_NCDESTROY, find no
      // state and go to DefWindowProcA.
      SetWindowLongPtrA(hwnd, 0, 0);
      delete s;
      return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

// Uses the local time, so the day changes at the user's midnight.
long today() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return dayNumber(now.wYear, now.wMonth, now.wDay);
}

}  // namespace qocal
