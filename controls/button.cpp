/*
 * Turns window messages into button state, repaints and posted clicks. The mouse and timer
 * handlers change the bits of buttonState, and paint draws the whole face afresh from them. Hover,
 * the start of repeating and the repeat run on window timers, each with a flag that must change
 * together with SetTimer and KillTimer. A press takes the mouse capture, and later moves and the
 * release belong to it only while the window holds that capture.
 */
#include "controls/button.h"

#include "controls/bubble.h"
#include "controls/button_face.h"
#include "controls/hover_comment.h"
#include "controls/object_window.h"
#include "core/notification.h"
#include "platform/gdi/gdi.h"
#include "platform/window/keys.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "shell/library_classes.h"
#include "shell/library_objects.h"

namespace {

constexpr UINT kHoverMilliseconds = 50;
constexpr UINT kStartMilliseconds = 500;
constexpr UINT kRepeatMilliseconds = 50;
constexpr LRESULT kDialogCodeUndefaultPushButton = 0x20;

}  // namespace

cButton::cButton(HWND parent, unsigned short id, int framed, int style) : buttonStyle(style) {
  ctrlId = id;
  border = framed ? k3DBorder : 0;
  qolSetClassProc("qoBUTTONCLASS", qoButtonProc);
  hwnd = CreateWindowExA(0, "qoBUTTONCLASS", "", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, parent,
                         HMENU(static_cast<uint32_t>(id)), qolObjects().instance, this);
}

// DestroyWindow sends WM_DESTROY, whose destroyStep still uses the members, so it must run before
// they go. If the parent has already destroyed the window, destroyStep has nulled hwnd and nothing
// is left to do.
cButton::~cButton() {
  if (hwnd && IsWindow(hwnd)) DestroyWindow(hwnd);
}

cButton* newButton(HWND parent, unsigned short id, int framed, int style) {
  return new cButton(parent, id, framed, style);
}

void deleteButton(cButton* button) { delete button; }

void cButton::enable() {
  buttonState &= ~kButtonDisabled;
  if (!hwnd) return;
  EnableWindow(hwnd, TRUE);
  paintNow();
}

void cButton::disable() {
  buttonState |= kButtonDisabled;
  if (!hwnd) return;
  EnableWindow(hwnd, FALSE);
  paintNow();
}

void cButton::setFocus() {
  if (!hwnd) return;
  // A call from outside takes the else branch; SetFocus then sends WM_SETFOCUS, whose handler
  // calls this again. That second pass finds the focus here and does the repaint and the notice.
  if (GetFocus() == hwnd) {
    InvalidateRect(hwnd, nullptr, TRUE);
    qoNotifyActivated(hwnd);
  } else {
    SetFocus(hwnd);
  }
}

void cButton::setText(const char* newText) {
  cWnd::setText(newText);
  if (!hwnd) return;
  SetWindowTextA(hwnd, newText ? newText : "");
  InvalidateRect(hwnd, nullptr, TRUE);
}

void cButton::setBitmap(HBITMAP picture, HPALETTE picturePalette) {
  bitmap = picture;
  palette = picturePalette;
}

void cButton::setImage(const cImage& picture) { image = picture; }

void cButton::setComment(const char* text) { comment = text ? text : ""; }

void cButton::setCheck(int checked) {
  if (checked) buttonState |= kButtonChecked;
  else buttonState &= ~kButtonChecked;
  paintNow();
}

void cButton::paintNow() {
  if (!hwnd) return;
  HDC dc = GetDC(hwnd);
  paint(dc);
  ReleaseDC(hwnd, dc);
}

void cButton::paint(HDC dc) {
  RECT r;
  GetClientRect(hwnd, &r);
  cPictureSet set;
  if (bitmap) {
    makePictureSet(bitmap, palette, &set);
  } else if (!image.isEmpty()) {
    HBITMAP made = image.createBitmap();
    makePictureSet(made, image.palette(), &set);
    // Painting needs only the set, so the bitmap made from the image goes at once; one given to
    // setBitmap is the caller's and stays.
    if (made) DeleteObject(made);
  }
  const COLORREF colours[kButtonColourCount] = {colorFill,  colorText,   colorBorder, colorHigh,
                                                colorLight, colorShadow, colorDark};
  cButtonLook look;
  look.font = hfont;
  look.state = buttonState;
  look.border = border;
  const char* caption = textValue;
  look.caption = caption;
  look.picture = &set;
  look.palette = bitmap ? palette : image.palette();
  look.colours = colours;
  paintButtonFace(dc, r, look);
  if (GetFocus() == hwnd) {
    // DrawFocusRect inverts pixels, so it needs the fresh face below it: drawn twice on the same
    // face it would vanish. A 24 by 22 client gives the rectangle 2, 2, 21, 19.
    RECT focus{r.left + 2, r.top + 2, r.right - 3, r.bottom - 3};
    DrawFocusRect(dc, &focus);
  }
  freePictureSet(&set);
}

// A two-state button toggles (a latching one only checks); every button
// then repaints and posts its click.
void cButton::clickRule() {
  if (buttonStyle & kButtonTwoState) {
    if (!(buttonStyle & kButtonLatching)) buttonState ^= kButtonChecked;
    else buttonState |= kButtonChecked;
  }
  paintNow();
  postClick(hwnd, ctrlId);
}

void cButton::startTimer(UINT_PTR id, UINT elapse, int32_t& runs) {
  if (!(buttonStyle & kButtonAutoRepeat) || runs) return;
  SetTimer(hwnd, id, elapse, nullptr);
  runs = 1;
}

void cButton::stopRepeatTimers() {
  if (startTimerOn) KillTimer(hwnd, kButtonStartTimer);
  if (repeatTimerOn) KillTimer(hwnd, kButtonRepeatTimer);
  startTimerOn = repeatTimerOn = 0;
  repeatPaused = 1;
}

void cButton::destroyStep() {
  endHoverComment(hwnd);
  if (hoverTimerOn) KillTimer(hwnd, kButtonHoverTimer);
  hoverTimerOn = 0;
  if (buttonStyle & kButtonAutoRepeat) stopRepeatTimers();
  SetWindowLongPtrA(hwnd, 0, 0);
  // Cleared last, since the steps above need it.
  hwnd = nullptr;
}

void cButton::onMouseMove(WPARAM keys, LPARAM position) {
  // While captured, a move only tracks whether the press is still over the button: leaving lifts
  // the face and pauses repeating, coming back undoes both.
  if (GetCapture() == hwnd) {
    if (!(keys & MK_LBUTTON)) return;
    bool inside = insideClient(hwnd, position);
    if (buttonStyle & kButtonAutoRepeat) repeatPaused = inside ? 0 : 1;
    int32_t before = buttonState;
    if (inside) buttonState |= kButtonPressed;
    else buttonState &= ~kButtonPressed;
    if (buttonState != before) paintNow();
    return;
  }
  // The hover timer's flag also marks that the pointer is already here, so only the first move
  // lights a flat button and shows the comment.
  if (!hoverTimerOn && !(buttonState & kButtonDisabled)) {
    if (border != k3DBorder) {
      buttonState |= kButtonHot;
      paintNow();
    }
    SetTimer(hwnd, kButtonHoverTimer, kHoverMilliseconds, nullptr);
    hoverTimerOn = 1;
    showHoverComment(hwnd, comment);
  }
  cNoti noti;
  noti.mouseMove(hwnd, static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position)));
}

void cButton::onLeftDown() {
  if (buttonState & kButtonDisabled) return;
  if (focusable) SetFocus(hwnd);
  SetCapture(hwnd);
  bubbleHide(hwnd);
  buttonState |= kButtonPressed;
  paintNow();
  // A repeating button clicks on the press itself, waits 500 ms and then posts about every 50 ms,
  // so the second click comes near 550 ms. Old timers are stopped first, because startTimer
  // ignores a timer whose flag is set.
  if (buttonStyle & kButtonAutoRepeat) {
    postClick(hwnd, ctrlId);
    stopRepeatTimers();
    startTimer(kButtonStartTimer, kStartMilliseconds, startTimerOn);
  }
}

void cButton::onLeftUp(LPARAM position) {
  if (GetCapture() != hwnd || (buttonState & kButtonDisabled)) return;
  ReleaseCapture();
  buttonState &= ~kButtonPressed;
  // The pressed bit is already off, so clickRule paints the button up. A repeating button posted
  // its clicks while held and gets none for the release.
  if (!(buttonStyle & kButtonAutoRepeat) && insideClient(hwnd, position)) clickRule();
  paintNow();
  if (buttonStyle & kButtonAutoRepeat) stopRepeatTimers();
}

void cButton::onTimer(UINT_PTR id) {
  switch (id) {
    case kButtonHoverTimer:
      // The pointer's leaving is found by polling every 50 ms; during a press the check waits and
      // the timer runs on.
      if (GetCapture() == hwnd || !cursorOutsideWindow(hwnd)) return;
      if (buttonState & kButtonHot) {
        buttonState &= ~kButtonHot;
        if (border != k3DBorder && !(buttonState & kButtonDisabled)) paintNow();
      }
      KillTimer(hwnd, kButtonHoverTimer);
      hoverTimerOn = 0;
      endHoverComment(hwnd);
      return;
    case kButtonStartTimer:
      KillTimer(hwnd, kButtonStartTimer);
      startTimerOn = 0;
      startTimer(kButtonRepeatTimer, kRepeatMilliseconds, repeatTimerOn);
      repeatPaused = 0;
      return;
    case kButtonRepeatTimer:
      // KillTimer does not take back a WM_TIMER already in the queue; the flag drops such a late
      // tick.
      if (repeatTimerOn && !repeatPaused) postClick(hwnd, ctrlId);
      return;
  }
}

LRESULT cButton::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      destroyStep();
      return 0;
    case WM_SIZE:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_SETFOCUS:
      setFocus();
      return 0;
    case WM_KILLFOCUS:
      if (buttonStyle & kButtonAutoRepeat) stopRepeatTimers();
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_PAINT: {
      PaintScope painting(hwnd);
      HDC dc = painting.dc();
      paint(dc);
      return 0;
    }
    case WM_ERASEBKGND:
      // paint fills the whole client area, so erasing first would only add flicker.
      return 1;
    case WM_GETDLGCODE:
      return kDialogCodeUndefaultPushButton;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE) {
        clickRule();
      } else {
        cNoti noti;
        noti.keyDown(hwnd, static_cast<int>(wParam));
      }
      return 0;
    case WM_TIMER:
      onTimer(wParam);
      return 0;
    case WM_MOUSEMOVE:
      onMouseMove(wParam, lParam);
      return 0;
    case WM_LBUTTONDOWN:
      onLeftDown();
      return 0;
    case WM_LBUTTONUP:
      onLeftUp(lParam);
      return 0;
    case WM_APP:
      // Gives the object to a caller that holds only the window handle; the pointer has meaning
      // only inside this process.
      return reinterpret_cast<LRESULT>(this);
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK qoButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return objectWindowProc<cButton>(window, message, wParam, lParam, DefWindowProcA);
}
