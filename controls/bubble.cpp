/*
 * Shows a short text in one shared popup that hides after 2000 ms or when its owner asks.
 * bubbleShow creates the window on first use, sizes it to the text and starts the timer;
 * qoBubbleProc paints it and receives the timer message. The owner and the timer id are kept in
 * the window's own words, which tell a current request to hide from an outdated one.
 */
#include "controls/bubble.h"

#include <cstring>
#include <string>

#include "core/app_identity.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "shell/library_classes.h"
#include "shell/drawing.h"
#include "shell/library_objects.h"
#include "shell/text_draw.h"
#include "shell/text_layout.h"

namespace {

// Window words: the owner of the text shown, and the id of the timer that
// hides it. Ids cycle 1..1000 so that a stale timer of an earlier showing is
// told apart from the current one.
constexpr int kOwnerWord = 0;
constexpr int kTimerWord = 4;
constexpr int kLastTimerId = 1000;
constexpr UINT kShowMilliseconds = 2000;
constexpr int kPaintedCharacters = 99;
constexpr int kPadding = 6;

HWND tip = nullptr;

HWND ownerOf(HWND window) { return HWND(static_cast<uint32_t>(GetWindowLongA(window, kOwnerWord))); }
UINT_PTR timerOf(HWND window) { return static_cast<UINT_PTR>(GetWindowLongA(window, kTimerWord)); }

// Does nothing on a hidden window, so the id moves on once per showing. After id 1000 the next is
// 1.
void hideStep(HWND window) {
  if (!IsWindowVisible(window)) return;
  ShowWindow(window, SW_HIDE);
  UINT_PTR id = timerOf(window);
  KillTimer(window, id);
  SetWindowLongA(window, kTimerWord, LONG(id >= kLastTimerId ? 1 : id + 1));
}

bool createTip() {
  qolSetClassProc("qoBUBBLECLASS", qoBubbleProc);
  tip = CreateWindowExA(0, "qoBUBBLECLASS", "", WS_POPUP, -100, -100, 50, 50, QueryAppTopWindow(), nullptr,
                        qolObjects().instance, nullptr);
  return tip != nullptr;
}

SIZE measure(const char* text) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, qolObjects().fontQOL);
  SIZE size{};
  GetTextExtentPoint32A(dc, text, int(std::strlen(text)), &size);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return size;
}

void paint(HWND window) {
  PaintScope painting(window);
  HDC dc = painting.dc();
  HGDIOBJ oldFont = SelectObject(dc, qolObjects().fontQOL);
  RECT r;
  GetClientRect(window, &r);
  qoLine(dc, r.left, r.bottom - 1, r.left, r.top, RGB(192, 192, 192));
  qoLine(dc, r.left, r.top, r.right, r.top, RGB(192, 192, 192));
  qoLine(dc, r.right - 1, r.top, r.right - 1, r.bottom - 1, RGB(0, 0, 0));
  qoLine(dc, r.right - 1, r.bottom - 1, r.left - 1, r.bottom - 1, RGB(0, 0, 0));
  std::string text(size_t(GetWindowTextLengthA(window)) + 1, '\0');
  GetWindowTextA(window, text.data(), int(text.size()));
  // The cut falls between characters, so a multi-byte one is never painted by half.
  text.resize(size_t(bubblePaintedBytes(text.c_str())));
  InflateRect(&r, -1, -1);
  int oldMode = SetBkMode(dc, TRANSPARENT);
  qoDrawText(dc, text.c_str(), r.left, r.top, r.right, r.bottom, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SetBkMode(dc, oldMode);
  SelectObject(dc, oldFont);
}

}  // namespace

HWND bubbleWindow() { return tip; }

// Stops before the character that would pass 99 bytes: of a text of two-byte characters 49 fit,
// giving 98.
int bubblePaintedBytes(const char* text) {
  int end = 0;
  while (text[end] && end + charBytes(text + end) <= kPaintedCharacters) end += charBytes(text + end);
  return end;
}

void bubbleShow(int x, int y, HWND owner, const char* text) {
  if (!tip && !createTip()) return;
  // This comes before the test for empty text, so a new owner with nothing to show still removes
  // the previous owner's bubble.
  if (ownerOf(tip) != owner) hideStep(tip);
  if (!text || !*text) return;
  SIZE size = measure(text);
  int width = size.cx + kPadding, height = size.cy + kPadding;
  int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // Moved left to stay on screen: with a screen 1024 wide, x = 1000 and width 100 give x = 924.
  if (x + width > screenWidth) x = screenWidth - width;
  if (y + height > screenHeight) y = screenHeight - height;
  SetWindowPos(tip, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  SetWindowTextA(tip, text);
  ShowWindow(tip, SW_SHOWNA);
  // If the same owner shows again while the bubble is visible, the id is unchanged, so SetTimer
  // replaces the running timer and the two seconds start over.
  SetTimer(tip, timerOf(tip), kShowMilliseconds, nullptr);
  SetWindowLongA(tip, kOwnerWord, LONG(owner.id));
}

void bubbleHide(HWND owner) {
  if (tip && IsWindow(tip) && ownerOf(tip) == owner) hideStep(tip);
}

void bubbleDestroy() {
  if (tip && IsWindow(tip)) DestroyWindow(tip);
  tip = nullptr;
}

LRESULT CALLBACK qoBubbleProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      paint(window);
      return 0;
    case WM_TIMER:
      // KillTimer does not remove a WM_TIMER already queued, so a message with an earlier id may
      // still arrive; it must not hide the current showing.
      if (wParam == timerOf(window)) hideStep(window);
      else KillTimer(window, wParam);
      return 0;
    case WM_DESTROY:
      // Clearing the handle lets the next bubbleShow create a new window if this one was destroyed
      // from elsewhere.
      if (window == tip) tip = nullptr;
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
