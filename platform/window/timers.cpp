// Timers: a timer expires every `elapse` milliseconds of the process clock;
// an expired timer yields one WM_TIMER when the queue has nothing else, and
// expiries that pass before it is taken fold into that one message. The
// window system's own timers (auto-repeat while a scroll bar is held) come
// the same way as WM_SYSTIMER and never mix with the program's.
// Exercised by tests/platform/message_queue_test.cpp.
#include <algorithm>

#include "platform/clock/clock.h"
#include "platform/system/last_error.h"
#include "platform/window/message_queue.h"

namespace qoplat::win {
namespace {

// Keeps the program's and the window system's timers in one list, told apart by a flag, so the
// same window and id can be in use once on either side. Nothing fires by itself: timerPending
// looks for an expired timer when asked and writes its message, and nextTimerExpiry tells a
// waiting caller when to ask again. Setting a timer that exists restarts it in place instead of
// adding a second.
constexpr UINT kMinimumElapse = 10;
constexpr UINT kMaximumElapse = 0x7FFFFFFF;

struct Timer {
  HWND window;
  UINT_PTR id;
  UINT elapse;
  TIMERPROC proc;
  // Absolute time on the GetTickCount64 clock, not a remaining delay.
  ULONGLONG expiry;
  bool system = false;
};

std::vector<Timer>& timers() {
  static std::vector<Timer> t;
  return t;
}

// Raised before use, so the first id handed out is 0x8000.
UINT_PTR nextThreadTimerId = 0x7FFF;

}  // namespace

bool timerPending(HWND filter, bool programTimers, bool systemTimers, bool remove, MSG* out) {
  ULONGLONG now = GetTickCount64();
  Timer* best = nullptr;
  for (Timer& t : timers()) {
    if (t.expiry > now || !matchesWindowFilter(filter, t.window)) continue;
    if (!(t.system ? systemTimers : programTimers)) continue;
    // The longest overdue timer wins. Taking it moves its expiry on, so a fast timer cannot keep
    // the others from their turn.
    if (!best || t.expiry < best->expiry) best = &t;
  }
  if (!best) return false;
  out->hwnd = best->window;
  out->message = best->system ? WM_SYSTIMER : WM_TIMER;
  out->wParam = best->id;
  out->lParam = reinterpret_cast<LPARAM>(best->proc);
  out->time = static_cast<DWORD>(now);
  GetCursorPos(&out->pt);
  // Whole steps keep the timer's rhythm: expiry 1000, elapse 50 and now 1130 lead to 1150, with
  // one message for three expiries. The loop ends because elapse is clamped to at least 10.
  // Without remove the timer stays due and is found again.
  if (remove)
    while (best->expiry <= now) best->expiry += best->elapse;
  return true;
}

// Writes the time through only when it returns true; that time may already have passed.
bool nextTimerExpiry(HWND filter, ULONGLONG* when) {
  bool any = false;
  for (Timer& t : timers()) {
    if (!matchesWindowFilter(filter, t.window)) continue;
    if (!any || t.expiry < *when) *when = t.expiry;
    any = true;
  }
  return any;
}

bool timerProcRegistered(HWND window, UINT_PTR id, TIMERPROC proc) {
  for (Timer& t : timers())
    if (t.window == window && t.id == id && t.proc == proc && !t.system) return true;
  return false;
}

namespace {

// The iterator holds until the list next grows or shrinks.
std::vector<Timer>::iterator findTimer(HWND window, UINT_PTR id, bool system) {
  auto& list = timers();
  return std::find_if(list.begin(), list.end(),
                      [&](const Timer& t) { return t.window == window && t.id == id && t.system == system; });
}

}  // namespace

void setSystemTimer(HWND window, UINT_PTR id, UINT elapse) {
  elapse = std::clamp(elapse, kMinimumElapse, kMaximumElapse);
  ULONGLONG expiry = GetTickCount64() + elapse;
  auto it = findTimer(window, id, true);
  if (it != timers().end()) {
    it->elapse = elapse;
    it->expiry = expiry;
  } else {
    timers().push_back(Timer{window, id, elapse, nullptr, expiry, true});
  }
}

void killSystemTimer(HWND window, UINT_PTR id) {
  auto it = findTimer(window, id, true);
  if (it != timers().end()) timers().erase(it);
}

void killWindowTimers(HWND window) {
  auto& list = timers();
  list.erase(std::remove_if(list.begin(), list.end(), [&](const Timer& t) { return t.window == window; }),
             list.end());
}

}  // namespace qoplat::win

using namespace qoplat::win;

extern "C" {

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  if (window && !findOrFail(window)) return 0;
  elapse = std::clamp(elapse, kMinimumElapse, kMaximumElapse);
  auto& list = timers();
  if (!window) {
    // Without a window, an id counts only if it names a live timer; otherwise a fresh one replaces
    // it, so the caller must keep the returned id for KillTimer.
    bool known = id && findTimer(nullptr, id, false) != list.end();
    if (!known) id = ++nextThreadTimerId;
  }
  ULONGLONG expiry = GetTickCount64() + elapse;
  auto it = findTimer(window, id, false);
  if (it != list.end()) {
    it->elapse = elapse;
    it->proc = proc;
    it->expiry = expiry;
    // Id 0 is valid for a window's timer, but returning 0 would read as failure. The timer is
    // still stored, and killed, under 0.
    return id ? id : 1;
  }
  list.push_back(Timer{window, id, elapse, proc, expiry});
  return id ? id : 1;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  auto& list = timers();
  auto it = findTimer(window, id, false);
  if (it == list.end()) return FALSE;
  list.erase(it);
  return TRUE;
}
}
