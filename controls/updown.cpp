// cUpdown: the press, the repeat while held, the hover comment and the
// layout of its buttons.
// Exercised by tests/controls/updown_splitter_test.cpp.
#include "controls/updown.h"

#include "controls/bubble.h"
#include "controls/hover_comment.h"
#include "controls/object_window.h"
#include "core/notification.h"
#include "platform/window/keys.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "shell/library_classes.h"
#include "shell/library_objects.h"

namespace {

// paintButton() skips a button whose left edge is negative, so this value must keep one. Both
// buttons hold it until the first WM_SIZE reaches layout().
constexpr RECT kHiddenButton{-10, -10, -1, -1};
constexpr UINT kSpinHoverMs = 50;
constexpr UINT kSpinStartMs = 500;
constexpr UINT kSpinRepeatMs = 50;

}  // namespace

cUpdown::cUpdown(HWND parent, unsigned short id, int style)
    : firstRect(kHiddenButton), secondRect(kHiddenButton), styleBits(style) {
  ctrlId = id;
  qolSetClassProc("qoUPDOWNCLASS", qoUpdownProc);
  hwnd = CreateWindowExA(0, "qoUPDOWNCLASS", "", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, parent,
                         HMENU(static_cast<uint32_t>(id)), qolObjects().instance, this);
}

cUpdown::~cUpdown() {
  // DestroyWindow runs destroyStep() through WM_DESTROY while the members still exist. If the
  // window went first, destroyStep() has already set hwnd to null and nothing is left to destroy.
  if (hwnd && IsWindow(hwnd)) DestroyWindow(hwnd);
}

void cUpdown::enable() {
  stateBits &= ~kUpdownDisabled;
  if (!hwnd) return;
  EnableWindow(hwnd, TRUE);
  repaintButton(0);
  repaintButton(1);
}

void cUpdown::disable() {
  stateBits |= kUpdownDisabled;
  if (!hwnd) return;
  EnableWindow(hwnd, FALSE);
  repaintButton(0);
  repaintButton(1);
}

// Bit 2 is looked at before bit 4, and bit 4 before bit 1.
void cUpdown::layout(int cx, int cy) {
  if (styleBits & kUpdownOnlyFirst) {
    firstRect = RECT{0, 0, cx, cy};
    secondRect = kHiddenButton;
  } else if (styleBits & kUpdownOnlySecond) {
    // The horizontal bit still turns the arrow of a single button: style 5 fills the window with
    // the second button, pointing left.
    firstRect = kHiddenButton;
    secondRect = RECT{0, 0, cx, cy};
  } else if (styleBits & kUpdownHorizontal) {
    // The first button is the right half here, and an odd pixel goes to it: cx = 21 gives 0..10 to
    // the second and 10..21 to the first. Stacked, the odd row goes to the second.
    firstRect = RECT{cx / 2, 0, cx, cy};
    secondRect = RECT{0, 0, cx / 2, cy};
  } else {
    firstRect = RECT{0, 0, cx, cy / 2};
    secondRect = RECT{0, cy / 2, cx, cy};
  }
}

void cUpdown::paintButton(HDC dc, int index) const {
  RECT r = buttonRect(index);
  if (r.left < 0) return;
  const COLORREF colours[7] = {colorFill, colorText, colorBorder, colorHigh, colorLight, colorShadow, colorDark};
  // One pressed bit serves both buttons, so only the active one may show it; the disabled bit
  // applies to both.
  int look = index == active ? stateBits : (stateBits & kUpdownDisabled);
  drawUpdownButton(dc, r.left, r.top, r.right, r.bottom, styleBits, index, look, colours);
}

// Draws at once instead of invalidating, so a press is visible before spin() hands control to the
// owner.
void cUpdown::repaintButton(int index) const {
  if (!hwnd) return;
  HDC dc = GetDC(hwnd);
  paintButton(dc, index);
  ReleaseDC(hwnd, dc);
}

void cUpdown::spin() {
  cNoti noti;
  noti.value = active ? VK_DOWN : VK_UP;
  noti.send(hwnd, NOTI_SPIN);
}

void cUpdown::stopTimers() {
  if (startTimerOn) KillTimer(hwnd, kUpdownStartTimer);
  if (repeatTimerOn) KillTimer(hwnd, kUpdownRepeatTimer);
  // A WM_TIMER already queued outlives KillTimer; onTimer() ignores a late repeat tick because of
  // these flags. The hover timer is left running.
  startTimerOn = repeatTimerOn = 0;
  repeatPaused = 1;
}

void cUpdown::onLeftDown(LPARAM position) {
  if (stateBits & kUpdownDisabled) return;
  SetCapture(hwnd);
  bubbleHide(hwnd);
  stateBits |= kUpdownPressed;
  POINT at{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
  int before = active;
  // Any point outside the second rectangle counts as the first button.
  active = PtInRect(&secondRect, at) ? 1 : 0;
  if (before != active) repaintButton(before);
  repaintButton(active);
  // The owner may destroy this control while it handles the spin. The handle is kept in a local so
  // that the test after the call reads no member of an object that may be gone.
  HWND self = hwnd;
  spin();
  if (!IsWindow(self) || windowObject<cUpdown>(self) != this) return;
  stopTimers();
  SetTimer(hwnd, kUpdownStartTimer, kSpinStartMs, nullptr);
  startTimerOn = 1;
}

void cUpdown::onMouseMove(WPARAM keys, LPARAM position) {
  if (GetCapture() == hwnd) {
    if (!(keys & MK_LBUTTON)) return;
    POINT at{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
    RECT r = buttonRect(active);
    bool inside = PtInRect(&r, at) != FALSE;
    // Leaving the pressed button only pauses the repeat; the timer keeps running, and coming back
    // resumes it without another 500 ms wait.
    repeatPaused = inside ? 0 : 1;
    int32_t before = stateBits;
    if (inside) stateBits |= kUpdownPressed;
    else stateBits &= ~kUpdownPressed;
    if (before != stateBits) repaintButton(active);
    return;
  }
  // The flag lets the comment be shown once per hover, not on each move; the timer then polls for
  // its end.
  if (!hoverTimerOn && !(stateBits & kUpdownDisabled)) {
    SetTimer(hwnd, kUpdownHoverTimer, kSpinHoverMs, nullptr);
    hoverTimerOn = 1;
    showHoverComment(hwnd, comment);
  }
  cNoti noti;
  noti.mouseMove(hwnd, static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position)));
}

void cUpdown::onLeftUp() {
  if (GetCapture() != hwnd) return;
  ReleaseCapture();
  // Comes before the disabled test, so a control disabled during a press still stops repeating on
  // release.
  stopTimers();
  if (stateBits & kUpdownDisabled) return;
  stateBits &= ~kUpdownPressed;
  repaintButton(active);
}

void cUpdown::onTimer(UINT_PTR id) {
  switch (id) {
    case kUpdownHoverTimer: {
      if (GetCapture() == hwnd) return;
      POINT at{};
      GetCursorPos(&at);
      ScreenToClient(hwnd, &at);
      RECT r = buttonRect(active);
      if (PtInRect(&r, at)) return;
      KillTimer(hwnd, kUpdownHoverTimer);
      hoverTimerOn = 0;
      endHoverComment(hwnd);
      return;
    }
    case kUpdownStartTimer:
      // Timers recur, so this one is ended at its first tick. It sends no spin itself: the first
      // repeat follows 50 ms later, about 550 ms after the press.
      KillTimer(hwnd, kUpdownStartTimer);
      startTimerOn = 0;
      SetTimer(hwnd, kUpdownRepeatTimer, kSpinRepeatMs, nullptr);
      repeatTimerOn = 1;
      repeatPaused = 0;
      return;
    case kUpdownRepeatTimer:
      if (repeatTimerOn && !repeatPaused) spin();
      return;
  }
}

// The hover comment and the timers need hwnd, so it is cleared last. The object itself is not
// deleted here.
void cUpdown::destroyStep() {
  endHoverComment(hwnd);
  if (hoverTimerOn) KillTimer(hwnd, kUpdownHoverTimer);
  hoverTimerOn = 0;
  stopTimers();
  SetWindowLongPtrA(hwnd, 0, 0);
  hwnd = nullptr;
}

LRESULT cUpdown::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY: destroyStep(); return 0;
    case WM_SIZE: layout(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))); return 0;
    case WM_PAINT: {
      PaintScope painting(hwnd);
      HDC dc = painting.dc();
      paintButton(dc, 0);
      paintButton(dc, 1);
      return 0;
    }
    // Reports the background as erased, since the buttons paint their own faces; erasing first
    // would flicker.
    case WM_ERASEBKGND: return 1;
    case WM_TIMER: onTimer(static_cast<UINT_PTR>(wParam)); return 0;
    case WM_MOUSEMOVE: onMouseMove(wParam, lParam); return 0;
    case WM_LBUTTONDOWN: onLeftDown(lParam); return 0;
    case WM_LBUTTONUP: onLeftUp(); return 0;
    case WM_APP: return reinterpret_cast<LRESULT>(this);
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK qoUpdownProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return objectWindowProc<cUpdown>(window, message, wParam, lParam, DefWindowProcA);
}
