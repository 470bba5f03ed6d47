/*
 * Draws a millimetre ruler, upright or lying, that scrolls along with a document. The window
 * itself holds the state, its direction and its offset in pixels, in two words of its extra bytes,
 * so rulers do not share anything here. The owner sets the offset by message; the picture is then
 * shifted, the new offset stored, and the uncovered strip painted from it.
 */
#include "controls/scale_bar.h"

#include <cstdio>

#include "core/document_messages.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "shell/doc_functions.h"
#include "shell/library_classes.h"
#include "shell/library_objects.h"
#include "shell/text_draw.h"

namespace {

// Byte offsets into the window's extra bytes, four bytes for each value, so the class needs at
// least eight.
constexpr int kVerticalWord = 0;
constexpr int kOffsetWord = 4;
constexpr double kMillimetresPerInch = 25.4;
constexpr int kCentimetreTick = 20;
constexpr int kHalfTick = 12;
constexpr int kMillimetreTick = 4;
// A tick this far before the start still shows its label.
constexpr int kLabelReach = 20;

bool isVertical(HWND window) { return GetWindowLongA(window, kVerticalWord) == 1; }
int offsetOf(HWND window) { return GetWindowLongA(window, kOffsetWord); }

int tickLength(int millimetre) {
  // Tens are tested before fives because they are multiples of five too: 20 gives the centimetre
  // tick, 15 the half tick and 13 the short one.
  if (millimetre % 10 == 0) return kCentimetreTick;
  if (millimetre % 5 == 0) return kHalfTick;
  return kMillimetreTick;
}

// A tick for every millimetre that stands inside the area being painted,
// from the client's bottom (or right) edge, and the centimetre numbers.
void paintRuler(HWND window, HDC dc, const RECT& update) {
  RECT client;
  GetClientRect(window, &client);
  bool vertical = isVertical(window);
  // Pixels to a millimetre, kept as a fraction so that rounding does not add up along the ruler:
  // 96 dots per inch give about 3.78.
  double perMillimetre = GetDeviceCaps(dc, vertical ? LOGPIXELSY : LOGPIXELSX) / kMillimetresPerInch;
  int offset = offsetOf(window);
  int size = vertical ? client.bottom : client.right;
  int from = vertical ? update.top : update.left, to = vertical ? update.bottom : update.right;
  HGDIOBJ oldFont = SelectObject(dc, qolObjects().fontQOL7);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldColour = SetTextColor(dc, RGB(0, 0, 0));
  // Counts from the document's start whatever the offset is, so i / 10 is the true centimetre
  // number. At 96 dots per inch and offset 100, i = 30 stands at 113.39 - 100, cut to 13, and is
  // labelled 3.
  for (int i = 1;; ++i) {
    int at = static_cast<int>(i * perMillimetre - offset);
    if (at >= size) break;
    if (at + kLabelReach < 0 || at < from || at > to) continue;
    int length = tickLength(i);
    if (vertical) {
      MoveToEx(dc, client.right - 1, at, nullptr);
      LineTo(dc, client.right - 1 - length, at);
    } else {
      MoveToEx(dc, at, client.bottom - 1, nullptr);
      LineTo(dc, at, client.bottom - 1 - length);
    }
    if (i % 10 == 0) {
      char label[16];
      std::snprintf(label, sizeof label, "%d", i / 10);
      if (vertical) qoTextOut(dc, client.left + 1, at + 1, label);
      else qoTextOut(dc, at + 1, client.top + 1, label);
    }
  }
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldFont);
}

void setOffset(HWND window, int offset) {
  // Going from offset 40 to 100 gives -60, which moves the picture 60 pixels up or to the left.
  int delta = offsetOf(window) - offset;
  if (delta == 0) {
    UpdateWindow(window);
    return;
  }
  if (isVertical(window)) ScrollWindow(window, 0, delta, nullptr, nullptr);
  else ScrollWindow(window, delta, 0, nullptr, nullptr);
  // Stored before UpdateWindow, because the painting that it sets off reads the offset from the
  // window; with the old value the uncovered strip would not match the shifted part.
  SetWindowLongA(window, kOffsetWord, offset);
  UpdateWindow(window);
}

}  // namespace

HWND createScale(HWND parent, int id, int orientation) {
  qolSetClassProc("qoSCALEBAR", ScaleProc);
  HWND ruler = CreateWindowExA(WS_EX_CLIENTEDGE, "qoSCALEBAR", "",
                               WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER, 0, 0, 0, 0,
                               parent, HMENU(static_cast<uint32_t>(id & 0xFFFF)), qolObjects().instance, nullptr);
  if (!ruler) return ruler;
  // Only the low 16 bits of the orientation count, and only 1 there means upright: 0x10001 is
  // upright, 2 is lying. The word is set after creation, so messages sent during creation do not
  // see it yet.
  SetWindowLongA(ruler, kVerticalWord, (orientation & 0xFFFF) == 1 ? 1 : 0);
  SetWindowLongA(ruler, kOffsetWord, 0);
  return ruler;
}

LRESULT CALLBACK ScaleProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return 0;
    case WM_PAINT: {
      PaintScope painting(window);
      HDC dc = painting.dc();
      // The area to paint limits the ticks, so a scroll redraws the uncovered strip and not the
      // whole ruler.
      paintRuler(window, dc, painting.area());
      return 0;
    }
    case DOC_SCALEISVERT:
      return GetWindowLongA(window, kVerticalWord);
    case DOC_SCALEGETTOP:
      return offsetOf(window);
    case DOC_SCALESETTOP:
      // wParam is read as a signed number of pixels, the same unit that DOC_SCALEGETTOP returns.
      setOffset(window, static_cast<int>(wParam));
      return 0;
  }
  return qoDefDocProc(window, message, wParam, lParam);
}
