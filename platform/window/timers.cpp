// Timers: a timer expires every `elapse` milliseconds of the process clock;
// an expired timer yields one WM_TIMER when the queue has nothing else, and
// expiries that pass before it is taken fold into that one message.
#include <algorithm>

#include "platform/clock/clock.h"
#include "platform/system/last_error.h"
#include "platform/window/message_queue.h"

namespace qoplat::win {
namespace {

constexpr UINT kMinimumElapse = 10;
constexpr UINT kMaximumElapse = 0x7FFFFFFF;

struct Timer {
  HWND window;
  UINT_PTR id;
  UINT elapse;
  TIMERPROC proc;
  ULONGLONG expiry;
};

std::vector<Timer>& timers() {
  static std::vector<Timer> t;
  return t;
}

UINT_PTR nextThreadTimerId = 0x7FFF;

}  // namespace

bool timerPending(HWND filter, bool remove, MSG* out) {
  ULONGLONG now = GetTickCount64();
  Timer* best = nullptr;
  for (Timer& t : timers()) {
    if (t.expiry > now || !matchesWindowFilter(filter, t.window)) continue;
    if (!best || t.expiry < best->expiry) best = &t;
  }
  if (!best) return false;
  out->hwnd = best->window;
  out->message = WM_TIMER;
  out->wParam = best->id;
  out->lParam = reinterpret_cast<LPARAM>(best->proc);
  out->time = static_cast<DWORD>(now);
  GetCursorPos(&out->pt);
  if (remove)
    while (best->expiry <= now) best->expiry += best->elapse;
  return true;
}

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
    if (t.window == window && t.id == id && t.proc == proc) return true;
  return false;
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
    bool known = id && std::any_of(list.begin(), list.end(), [&](const Timer& t) { return !t.window && t.id == id; });
    if (!known) id = ++nextThreadTimerId;
  }
  ULONGLONG expiry = GetTickCount64() + elapse;
  for (Timer& t : list)
    if (t.window == window && t.id == id) {
      t.elapse = elapse;
      t.proc = proc;
      t.expiry = expiry;
      return id ? id : 1;
    }
  list.push_back(Timer{window, id, elapse, proc, expiry});
  return id ? id : 1;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  auto& list = timers();
  auto it = std::find_if(list.begin(), list.end(), [&](const Timer& t) { return t.window == window && t.id == id; });
  if (it == list.end()) return FALSE;
  list.erase(it);
  return TRUE;
}
}
