// Exercised by tests/controls/bubble_test.cpp.
#include "controls/hover_comment.h"

#include "controls/bubble.h"
#include "core/notification.h"
#include "platform/controls/control_common.h"
#include "platform/gdi/gdi.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"

namespace {

// Shows and withdraws a button's comment in two places at once, status bar and bubble, and
// supplies the pointer tests and the click that go with it. Showing and ending are a pair and must
// name the same window.
constexpr int kTipBelowPointer = 20;

}  // namespace

void showHoverComment(HWND window, const char* comment) {
  qoNotifyComment(window, comment);
  POINT at{};
  GetCursorPos(&at);
  bubbleShow(at.x, at.y + kTipBelowPointer, window, comment);
}

void endHoverComment(HWND window) {
  qoNotifyCommentFree(window);
  bubbleHide(window);
}

bool cursorOutsideWindow(HWND window) {
  POINT at{};
  GetCursorPos(&at);
  RECT r{};
  GetWindowRect(window, &r);
  return !PtInRect(&r, at);
}

bool insideClient(HWND window, LPARAM mousePosition) {
  // The casts keep the sign: with the mouse captured, a point left of the window arrives as 0xFFFF
  // and must read as -1, not 65535.
  POINT at{static_cast<short>(LOWORD(mousePosition)), static_cast<short>(HIWORD(mousePosition))};
  RECT r{};
  GetClientRect(window, &r);
  return PtInRect(&r, at);
}

void postClick(HWND window, unsigned short id) {
  PostMessageA(GetParent(window), WM_COMMAND, MAKEWPARAM(id, 0), qoplat::controls::handleParam(window));
}
