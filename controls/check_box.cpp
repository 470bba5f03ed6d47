// The twins' common life: creation, the press tracked while held, the space
// bar, focus, and the repaint (through the parent when transparent).
#include "controls/check_box.h"

#include "controls/hover_comment.h"
#include "controls/object_window.h"
#include "core/notification.h"
#include "platform/controls/button.h"
#include "platform/window/keys.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "shell/library_classes.h"
#include "shell/library_objects.h"

// Turns window messages into state changes, repaints and posted clicks for the check box and the
// radio button. Both window procedures lead to handle, which keeps the check, press and focus
// states in fields the two share; the derived class decides in clicked what a click does and in
// paint how it looks. A derived constructor has to call createWindow itself, as this one only
// stores id, caption and style. Mouse and space bar both end in clicked, and postClick follows
// only when it returns true.
cCheckControl::cCheckControl(unsigned short id, const char* caption, int style) : styleBits(style) {
  ctrlId = id;
  textValue = caption ? caption : "";
}

// The class procedure is set first because CreateWindowExA already sends messages before it
// returns; the object goes along as the creation parameter. The window has no size until its owner
// places it.
void cCheckControl::createWindow(HWND parent, const char* className, WNDPROC proc) {
  qolSetClassProc(className, proc);
  hwnd = CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0, 0, parent,
                         HMENU(static_cast<uint32_t>(ctrlId)), qolObjects().instance, this);
}

cCheckControl::~cCheckControl() { destroyWindow(); }

// Runs from the derived destructor and again from the base one; clearing hwnd makes the second
// call do nothing. IsWindow covers a window already destroyed along with its parent.
void cCheckControl::destroyWindow() {
  if (hwnd && IsWindow(hwnd)) DestroyWindow(hwnd);
  hwnd = nullptr;
}

void cCheckControl::enable() {
  if (!hwnd) return;
  EnableWindow(hwnd, TRUE);
  repaintNow();
}

// EnableWindow sends WM_ENABLE when the state changes, so handle calls this a second time from
// within; that inner call changes nothing more, which ends the recursion.
void cCheckControl::disable() {
  pressedState = 0;
  if (!hwnd) return;
  EnableWindow(hwnd, FALSE);
  repaintNow();
}

void cCheckControl::setText(const char* newText) {
  cWnd::setText(newText);
  repaintNow();
}

// Any nonzero value is stored as 1, so BM_SETCHECK with 2 also reads back as 1. No click is posted
// from here.
void cCheckControl::setCheck(int checked) {
  int value = checked ? 1 : 0;
  if (value == checkedState) return;
  checkedState = value;
  repaintNow();
}

// A transparent control has the parent paint its background first.
void cCheckControl::repaintNow() {
  if (!hwnd) return;
  if (styleBits & kCheckTransparent) {
    HWND parent = GetParent(hwnd);
    RECT r;
    GetWindowRect(hwnd, &r);
    // Two points are the rectangle's two corners, taken from screen to parent coordinates.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    InvalidateRect(parent, &r, TRUE);
    InvalidateRect(hwnd, nullptr, FALSE);
    return;
  }
  // An opaque control is painted at once, without waiting for WM_PAINT.
  HDC dc = GetDC(hwnd);
  paint(dc);
  ReleaseDC(hwnd, dc);
}

void cCheckControl::onFocus(bool gained) {
  focusedState = gained ? 1 : 0;
  repaintNow();
  if (gained) qoNotifyActivated(hwnd);
}

LRESULT cCheckControl::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY: SetWindowLongPtrA(hwnd, 0, 0); return 0;
    case WM_SETFOCUS: onFocus(true); return 0;
    case WM_KILLFOCUS: onFocus(false); return 0;
    case WM_ENABLE:
      if (wParam) enable();
      else disable();
      return 0;
    case WM_PAINT: {
      PaintScope painting(hwnd);
      HDC dc = painting.dc();
      paint(dc);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case BM_GETCHECK: return checkedState;
    case BM_SETCHECK: setCheck(static_cast<int>(wParam)); return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE) {
        if (clicked()) {
          repaintNow();
          postClick(hwnd, ctrlId);
        }
      } else {
        cNoti noti;
        noti.keyDown(hwnd, static_cast<int>(wParam));
      }
      return 0;
    case WM_MOUSEMOVE:
      // While the button is held, the press follows the pointer: leaving the client area releases
      // the look, coming back presses it again.
      if (GetCapture() == hwnd) {
        int inside = insideClient(hwnd, lParam) ? 1 : 0;
        if (inside != pressedState) {
          pressedState = inside;
          repaintNow();
        }
      } else {
        cNoti noti;
        noti.mouseMove(hwnd, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      }
      return 0;
    case WM_LBUTTONDOWN:
      if (GetFocus() != hwnd) SetFocus(hwnd);
      SetCapture(hwnd);
      pressedState = 1;
      repaintNow();
      return 0;
    case WM_LBUTTONUP: {
      if (GetCapture() != hwnd) return 0;
      ReleaseCapture();
      pressedState = 0;
      // The order of the operands matters: clicked changes the state, so it may run only for a
      // release inside the control.
      bool click = insideClient(hwnd, lParam) && clicked();
      repaintNow();
      if (click) postClick(hwnd, ctrlId);
      return 0;
    }
    case WM_APP: return reinterpret_cast<LRESULT>(this);
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

cCheckbox::cCheckbox(HWND parent, unsigned short id, const char* caption, int style)
    : cCheckControl(id, caption, style) {
  createWindow(parent, "qoCHECKBOXCLASS", qoCheckboxProc);
}

cRadioButton::cRadioButton(HWND parent, unsigned short id, const char* caption, int style)
    : cCheckControl(id, caption, style) {
  createWindow(parent, "qoRADIOBUTTONCLASS", qoRadioButtonProc);
}

bool cCheckbox::clicked() {
  checkedState ^= 1;
  return true;
}

// A button already on returns false, so clicking it again posts nothing.
bool cRadioButton::clicked() {
  if (checkedState) return false;
  checkedState = 1;
  return true;
}

LRESULT CALLBACK qoCheckboxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return objectWindowProc<cCheckControl>(window, message, wParam, lParam, DefWindowProcA);
}

LRESULT CALLBACK qoRadioButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return objectWindowProc<cCheckControl>(window, message, wParam, lParam, DefWindowProcA);
}
