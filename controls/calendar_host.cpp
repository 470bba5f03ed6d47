/*
 * Hosts a calendar window that a library loaded at run time creates inside it. The date calls
 * convert their day and send a message to that inner window; without the library `inner` stays
 * null and they do nothing or answer 0 or null. Notices come back as WM_COMMAND, and onNotice
 * queues event records that drain sends in order. The cached range `first` to `last` limits the
 * calls that mark, colour or read a day, so it must follow each change of month.
 */
#include "controls/calendar_host.h"

#include "controls/object_window.h"
#include "core/event.h"
#include "core/files.h"
#include "core/notification.h"
#include "platform/clock/clock.h"
#include "platform/window/keys.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "shell/library_classes.h"
#include "shell/library_objects.h"

namespace {

// The library's entries are cast to these types unchecked, so the parameters must match the
// library's own.
typedef HWND (*CalCreateFn)(HWND, DWORD, DWORD, int, int, int, const void*, uint32_t);
typedef int (*CalDisplayFn)(HDC, uint32_t, const void*, int, int, int, int);
typedef int (*CalSheetFn)(HWND, HGLOBAL);

// The plug-in, loaded on first need and kept; a failed load or a missing
// entry is tried again next time.
struct CalendarPlugin {
  HMODULE module{};
  CalCreateFn create = nullptr;
  CalSheetFn sheet = nullptr;
  CalDisplayFn display = nullptr;
};

CalendarPlugin& plugin() {
  static CalendarPlugin p;
  return p;
}

template <class Fn>
Fn lookUp(Fn& slot, const char* name) {
  // `slot` is a member of the shared plug-in record, so an address once found is kept for later
  // calls.
  CalendarPlugin& p = plugin();
  if (!p.module) p.module = qoLoadLibrary(kCalendarLibraryName);
  if (p.module && !slot) slot = reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(qoGetProcAddress(p.module, name)));
  return slot;
}

uint32_t todayAsCalDate() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return uint32_t(now.wYear) << 16 | uint32_t(now.wMonth) << 8 | uint32_t(now.wDay);
}

}  // namespace

// 20240315 splits into 2024, 3 and 15 and packs to 0x07E8030F. Nothing checks that the day exists;
// 0 gives 0.
uint32_t calDateOf(long yyyymmdd) {
  const long year = yyyymmdd / 10000, month = yyyymmdd / 100 % 100, day = yyyymmdd % 100;
  return static_cast<uint32_t>(year << 16 | month << 8 | day);
}

// 0x07E8030F holds 15 in the low byte, 3 in the next and 2024 above, giving 15 + 20240000 + 300 =
// 20240315.
long yyyymmddOf(uint32_t v) { return long(v & 255) + long(v >> 16) * 10000 + long((v >> 8) & 255) * 100; }

cCalendar::cCalendar(HWND parent, unsigned short id, int borderStyle, const cData& block) {
  ctrlId = id;
  border = borderStyle;
  // Must come before the window is made: attach reads this copy to create the inner window.
  props.copyIn(block);
  qolSetClassProc("qoCALENDARCLASS", CalendarHostProc);
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS | (borderStyle == 1 ? WS_BORDER : 0);
  DWORD extended = borderStyle == 2 || borderStyle == 3 || borderStyle == 5 ? WS_EX_CLIENTEDGE : 0;
  hwnd = CreateWindowExA(extended, "qoCALENDARCLASS", "", style, -100, -100, 90, 90, parent,
                         HMENU(static_cast<uint32_t>(id)), qolObjects().instance, this);
  // Counts on attach having run inside CreateWindowExA, as only attach sets `inner`; otherwise
  // both ends would be 0.
  readRange();
}

cCalendar::~cCalendar() {
  if (inner && IsWindow(inner)) DestroyWindow(inner);
  inner = HWND();
  // hwnd keeps its value after WM_DESTROY, so IsWindow tells whether the window is already gone.
  if (hwnd && IsWindow(hwnd)) {
    SetWindowLongPtrA(hwnd, 0, 0);
    DestroyWindow(hwnd);
  }
  // Records not yet sent still belong to the queue.
  for (cNoti* n : pending) deleteNoti(n);
  pending.clear();
}

void cCalendar::attach(HWND window) {
  hwnd = window;
  CalCreateFn create = lookUp(plugin().create, "calCreate");
  if (!create) return;
  // A block shorter than the settings record is never handed on: the
  // plug-in would read the whole record when its first word says 308.
  const void* block = props.size() >= kCalendarPropsSize ? props.dataptr() : nullptr;
  inner = create(hwnd, WS_CHILD | WS_VISIBLE, 0, 200, 200, 1, block, todayAsCalDate());
}

LRESULT cCalendar::send(UINT message, WPARAM wParam, LPARAM lParam) const {
  return inner ? SendMessageA(inner, message, wParam, lParam) : 0;
}

void cCalendar::readRange() {
  first = startDate();
  last = endDate();
}

long cCalendar::date() const { return inner ? yyyymmddOf(uint32_t(send(CALHOST_GETDATE))) : 0; }
long cCalendar::startDate() const { return inner ? yyyymmddOf(uint32_t(send(CALHOST_STARTDATE))) : 0; }
long cCalendar::endDate() const { return inner ? yyyymmddOf(uint32_t(send(CALHOST_ENDDATE))) : 0; }

void cCalendar::setDate(long day) {
  // Not limited to the shown range, so a day in another month is sent on too.
  if (inner) send(CALHOST_SETDATE, 0, LPARAM(calDateOf(day)));
}

int cCalendar::isChecked(long day) const {
  return shows(day) ? int(send(CALHOST_ISCHECKED, 0, LPARAM(calDateOf(day)))) : 0;
}

const char* cCalendar::text(long day) const {
  return shows(day) ? reinterpret_cast<const char*>(send(CALHOST_GETTEXT, 0, LPARAM(calDateOf(day)))) : nullptr;
}

void cCalendar::setCheck(long day, int flag) {
  if (shows(day)) send(CALHOST_SETCHECK, WPARAM(flag), LPARAM(calDateOf(day)));
}

void cCalendar::setText(long day, const char* newText) {
  // Null becomes an empty text, so the plug-in gets a real address.
  if (shows(day)) send(CALHOST_SETTEXT, WPARAM(newText ? newText : ""), LPARAM(calDateOf(day)));
}

void cCalendar::setDateColor(long day, COLORREF colour) {
  if (shows(day)) send(CALHOST_SETDATECOLOR, WPARAM(colour), LPARAM(calDateOf(day)));
}

void cCalendar::setDateTextColor(long day, COLORREF colour) {
  if (shows(day)) send(CALHOST_SETDATETEXTCOLOR, WPARAM(colour), LPARAM(calDateOf(day)));
}

void cCalendar::setDateBackColor(long day, COLORREF colour) {
  if (shows(day)) send(CALHOST_SETDATEBACKCOLOR, WPARAM(colour), LPARAM(calDateOf(day)));
}

void cCalendar::clearCheck() { send(CALHOST_CLEARCHECK); }
void cCalendar::clearText() { send(CALHOST_CLEARTEXT); }

void cCalendar::queue(int event) {
  cNoti* n = newNoti();
  // If no record can be made, the event is dropped.
  if (!n) return;
  n->hwndFrom = hwnd;
  n->value = event;
  pending.push_back(n);
}

// Sends the queued records in order; records queued while the parent
// handles one (its handling may make the calendar notice again) go out by
// the same run.
void cCalendar::drain() {
  // A notice arriving during a send comes in here again and returns; its record is already queued
  // and the outer loop sends it in turn. Without the guard the inner run would send the front
  // record a second time, as it is removed only after its send.
  if (sending) return;
  sending = 1;
  while (!pending.empty()) {
    cNoti* n = pending.front();
    n->send(hwnd, NOTI_CALENDAR);
    pending.pop_front();
    deleteNoti(n);
  }
  sending = 0;
}

void cCalendar::onNotice(WORD code, LPARAM lParam) {
  switch (code) {
    case 1: queue(EVENT_DBLCLICK); break;
    case 6: queue(EVENT_SELCHANGED); break;
    case 7:
      // Read before the event goes out, so a parent that marks days while handling it is checked
      // against the new range.
      readRange();
      queue(EVENT_MONTHCHANGED);
      break;
    case 8: qoNotifyActivated(hwnd); break;
    case 10:
      // Enter counts as a double-click; other keys skip the queue and go out at once from a local
      // record.
      if (lParam == VK_RETURN) {
        queue(EVENT_DBLCLICK);
      } else {
        cNoti key;
        key.keyDown(hwnd, int(lParam));
      }
      break;
    default: break;
  }
  drain();
}

LRESULT cCalendar::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE: {
      RECT client{};
      GetClientRect(hwnd, &client);
      if (inner) MoveWindow(inner, 0, 0, client.right, client.bottom, TRUE);
      return 0;
    }
    case WM_SETFOCUS:
      if (inner) SetFocus(inner);
      return 0;
    case WM_NCPAINT:
      // The default painting comes first, or it would cover what drawBorder paints.
      DefWindowProcA(hwnd, message, wParam, lParam);
      drawBorder();
      return 0;
    // lParam is passed on as it is, because for notice 10 it carries the key code and not a window
    // handle.
    case WM_COMMAND: onNotice(HIWORD(wParam), lParam); return 0;
    case WM_DESTROY: SetWindowLongPtrA(hwnd, 0, 0); return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

LRESULT CALLBACK CalendarHostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return objectWindowProc<cCalendar>(window, message, wParam, lParam, DefWindowProcA);
}

int SetCalendarProp(HWND owner, HGLOBAL props) {
  CalSheetFn sheet = lookUp(plugin().sheet, "CreatePropertySheet");
  return sheet ? sheet(owner, props) : 0;
}

int drawCalendarImage(HDC dc, const void* props, int left, int top, int right, int bottom) {
  CalDisplayFn display = lookUp(plugin().display, "calDisplay");
  return display ? display(dc, todayAsCalDate(), props, left, top, right, bottom) : 0;
}
