// Keyboard focus, activation of top-level windows, and mouse capture.
// Exercised by tests/platform/focus_input_test.cpp.
#include <algorithm>

#include "platform/system/last_error.h"
#include "platform/window/backend.h"
#include "platform/window/input.h"
#include "platform/window/message_queue.h"
#include "platform/window/window_state.h"

namespace qoplat::win {
namespace {

// Keeps the focus, the active top-level window and the mouse capture in the shared window state
// and tells windows of changes by sending them messages. A handler runs inside the send and can
// destroy windows or move the focus again, so handles are looked up afresh with find and the state
// is compared before a change goes on. SetFocus activates the window's top level first; activate
// in turn gives that top level the focus unless a window inside it already has it.
HWND setFocusWindow(HWND hwnd) {
  WindowSystem& s = state();
  HWND old = s.focus;
  if (old == hwnd) return old;
  // The syllable being composed stays with the window it was typed in; the
  // input method starts afresh (WM_KILLFOCUS lets the window commit its copy).
  bool composing = inputCompositionOpen();
  // This clears the flag, so whether a composition was open has to be read before it.
  inputCompositionLeft();
  displayBackend().keyboardFocusMoving(old, hwnd, composing && find(old));
  // The backend call may have moved the focus itself; that change stands and no message is sent
  // here.
  if (s.focus != old) return old;
  // Stored before WM_KILLFOCUS goes out, so a handler that calls GetFocus already sees the new
  // window.
  s.focus = hwnd;
  if (find(old)) {
    SendMessageA(old, WM_KILLFOCUS, static_cast<WPARAM>(hwnd.id), 0);
    if (s.focus != hwnd) return old;  // a handler moved the focus elsewhere
  }
  if (find(hwnd)) SendMessageA(hwnd, WM_SETFOCUS, static_cast<WPARAM>(old.id), 0);
  return old;
}

// The front of the list is the topmost window. One already there, or not listed, is left alone and
// no geometry change is reported.
void bringToFront(Window* w) {
  auto& list = state().topLevels;
  auto it = std::find(list.begin(), list.end(), w->self);
  if (it == list.end() || it == list.begin()) return;
  list.erase(it);
  placeTopLevelOnTop(w);
  geometryChanged();
}

}  // namespace

// A child stands for its top-level window; a null or dead handle leaves no window active.
void activate(HWND hwnd, int how) {
  WindowSystem& s = state();
  Window* w = find(hwnd);
  if (w) w = topLevelOf(w);
  hwnd = w ? w->self : HWND();
  HWND old = s.active;
  if (old == hwnd) return;
  altLetGoAlone();  // Alt pressed before another window came forward is no Alt alone (Alt+Tab)
  if (find(old)) {
    SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
    // Looked up again because the WM_NCACTIVATE handler may have destroyed the old window.
    if (find(old)) SendMessageA(old, WM_ACTIVATE, WA_INACTIVE, static_cast<LPARAM>(hwnd.id));
  }
  s.active = hwnd;
  // Null comes this way, and so does a window that the old one's handlers destroyed.
  if (!(w = find(hwnd))) {
    if (!find(hwnd)) s.active = nullptr;
    setFocusWindow(nullptr);
    return;
  }
  bringToFront(w);
  SendMessageA(hwnd, WM_NCACTIVATE, TRUE, 0);
  if (!(w = find(hwnd))) return;
  bool minimized = w->style & WS_MINIMIZE;
  SendMessageA(hwnd, WM_ACTIVATE, MAKEWPARAM(how, minimized), static_cast<LPARAM>(old.id));
  // If a handler activated another window, the focus must not be pulled back to this one.
  if (!(w = find(hwnd)) || s.active != hwnd) return;
  Window* f = find(s.focus);
  // A focus that a handler put on a control inside the window is kept. A minimised window takes
  // none.
  if (!f || topLevelOf(f) != w) setFocusWindow(minimized ? HWND() : hwnd);
}

// Does nothing unless the focus is on w or below it. Without toParent, or for a window that is no
// child, the focus becomes null.
void focusLeavesSubtree(Window* w, bool toParent) {
  HWND focus = state().focus;
  if (focus != w->self && !IsChild(w->self, focus)) return;
  HWND next = (toParent && (w->style & WS_CHILD)) ? w->parent : HWND();
  setFocusWindow(next);
}

}  // namespace qoplat::win

using namespace qoplat::win;

extern "C" {

HWND SetFocus(HWND window) {
  if (!window) return setFocusWindow(nullptr);
  Window* w = findOrFail(window);
  if (!w) return nullptr;
  // Neither the window nor any ancestor may be disabled or minimised.
  for (Window* a = w; a; a = find(a->parent))
    if (a->style & (WS_DISABLED | WS_MINIMIZE)) return nullptr;
  Window* top = topLevelOf(w);
  if (state().active != top->self) {
    activate(top->self, WA_ACTIVE);
    // Activation ran handlers, which may have destroyed the window or brought another one forward.
    if (!find(window) || state().active != top->self) return nullptr;
  }
  return setFocusWindow(window);
}

HWND GetFocus(void) { return state().focus; }

HWND SetActiveWindow(HWND window) {
  HWND old = state().active;
  if (window && !findOrFail(window)) return nullptr;
  activate(window, WA_ACTIVE);
  return old;
}

HWND GetActiveWindow(void) { return state().active; }

BOOL SetForegroundWindow(HWND window) {
  if (!findOrFail(window)) return FALSE;
  activate(window, WA_ACTIVE);
  return TRUE;
}

HWND GetForegroundWindow(void) { return state().active; }

HWND SetCapture(HWND window) {
  WindowSystem& s = state();
  HWND old = s.capture;
  if (window && !findOrFail(window)) return nullptr;
  // Stored before the message, so the old holder's handler already sees the new one. Taking the
  // capture twice sends nothing.
  s.capture = window;
  if (old != window && find(old)) SendMessageA(old, WM_CAPTURECHANGED, 0, static_cast<LPARAM>(window.id));
  return old;
}

BOOL ReleaseCapture(void) {
  WindowSystem& s = state();
  HWND old = s.capture;
  s.capture = nullptr;
  if (find(old)) SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture(void) { return state().capture; }
}
