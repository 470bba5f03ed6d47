// Showing, hiding, maximising and enabling windows.
// Exercised by tests/platform/window_lifecycle_test.cpp.
// Exercised by tests/platform/x11_window_manager_test.cpp.
#include "platform/system/last_error.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_state.h"

using namespace qoplat::win;

extern "C" {

// Turns show commands and enable requests into style bits, messages and one SetWindowPos call, and
// answers questions about those bits. Message handlers and focus changes can destroy the window
// midway, so its record is looked up again by handle before it is used after such a step.
// ShowWindow answers whether the window was visible before and EnableWindow whether it was
// disabled before, so FALSE does not by itself mean failure.
BOOL ShowWindow(HWND window, int command) {
  Window* w = findOrFail(window);
  if (!w) return FALSE;
  bool wasVisible = w->style & WS_VISIBLE;
  bool show = command != SW_HIDE;
  // Child windows are not activated by being shown, nor are windows shown with a command outside
  // this list. SetParent relies on that when it shows a window again with SW_SHOWNA.
  bool activateIt = !(w->style & WS_CHILD) &&
                    (command == SW_SHOWNORMAL || command == SW_SHOW || command == SW_SHOWMAXIMIZED ||
                     command == SW_RESTORE || command == SW_SHOWDEFAULT);
  if (show != wasVisible) {
    SendMessageA(window, WM_SHOWWINDOW, show, 0);
    if (!(w = find(window))) return wasVisible;
  }
  UINT flags = SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
  if (!activateIt) flags |= SWP_NOACTIVATE;
  if (!show) {
    focusLeavesSubtree(w);
    if (!(w = find(window))) return wasVisible;
  }
  RECT target = w->rect;
  bool sizeChange = false;
  if (command == SW_SHOWMAXIMIZED && !(w->style & WS_MAXIMIZE)) {
    w->restore = w->rect;
    w->style |= WS_MAXIMIZE;
    w->style &= ~WS_MINIMIZE;
    RECT work = qoplat::workArea();
    // Half of what the maximised width has beyond the work area hangs over on each side. A width
    // of 1936 on a work area from 0 to 1920 gives a frame of 8, so the target runs from -8 to
    // 1928.
    int frame = (GetSystemMetrics(SM_CXMAXIMIZED) - (work.right - work.left)) / 2;
    target = RECT{work.left - frame, work.top - frame, work.right + frame, work.bottom + frame};
    // A window with a parent fills the parent's client area instead, starting at 0,0 because its
    // rectangle is in those coordinates.
    if (Window* p = find(w->parent)) target = RECT{0, 0, p->client.right - p->client.left, p->client.bottom - p->client.top};
    sizeChange = true;
  } else if ((command == SW_RESTORE || command == SW_SHOWNORMAL) && (w->style & (WS_MAXIMIZE | WS_MINIMIZE))) {
    w->style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
    target = w->restore;
    sizeChange = true;
  } else if (command == SW_MINIMIZE || command == SW_SHOWMINIMIZED || command == SW_SHOWMINNOACTIVE) {
    // A maximised window already holds its normal rectangle in restore; saving rect over it would
    // make a later restore come back at the maximised size.
    if (!(w->style & (WS_MAXIMIZE | WS_MINIMIZE))) w->restore = w->rect;
    w->style |= WS_MINIMIZE;
    w->style &= ~WS_MAXIMIZE;
    if (command == SW_MINIMIZE && state().active == window) activate(w->owner, WA_ACTIVE);
    if (!(w = find(window))) return wasVisible;
  }
  if (sizeChange) {
    flags &= ~(SWP_NOMOVE | SWP_NOSIZE);
    flags |= SWP_FRAMECHANGED;
  }
  SetWindowPos(window, nullptr, target.left, target.top, target.right - target.left, target.bottom - target.top,
               flags);
  if ((w = find(window)) && sizeChange) {
    SendMessageA(window, WM_SIZE, (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED,
                 MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
  }
  if ((w = find(window)) && activateIt && show && state().active != window) activate(window, WA_ACTIVE);
  return wasVisible;
}

BOOL IsWindowVisible(HWND window) {
  Window* w = find(window);
  return w && isVisibleChain(w);
}

BOOL IsIconic(HWND window) {
  Window* w = find(window);
  return w && (w->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND window) {
  Window* w = find(window);
  return w && (w->style & WS_MAXIMIZE);
}

BOOL EnableWindow(HWND window, BOOL enable) {
  Window* w = findOrFail(window);
  if (!w) return FALSE;
  BOOL wasDisabled = (w->style & WS_DISABLED) != 0;
  if (enable && wasDisabled) {
    w->style &= ~WS_DISABLED;
    SendMessageA(window, WM_ENABLE, TRUE, 0);
  } else if (!enable && !wasDisabled) {
    // The cancel message goes out while the window is still enabled, and its handler may destroy
    // the window.
    SendMessageA(window, WM_CANCELMODE, 0, 0);
    if (!(w = find(window))) return wasDisabled;
    w->style |= WS_DISABLED;
    focusLeavesSubtree(w, false);
    if ((w = find(window))) {
      if (state().capture == window) ReleaseCapture();
      SendMessageA(window, WM_ENABLE, FALSE, 0);
    }
  }
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND window) {
  Window* w = find(window);
  return w && !(w->style & WS_DISABLED);
}
}
