// Exercised by tests/controls/updown_splitter_test.cpp.
#include "controls/splitter.h"

#include "controls/object_window.h"
#include "core/notification.h"
#include "platform/gdi/gdi.h"
#include "platform/window/caret.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "shell/doc_functions.h"
#include "shell/library_classes.h"
#include "shell/library_objects.h"

cSplitter::cSplitter(HWND parent, unsigned short id, int borderKind, int orient)
    : parentWnd(parent), orientation(orient) {
  ctrlId = id;
  border = borderKind;
  // The class procedure must be in place before CreateWindowExA, which sends the window its first
  // messages before it returns.
  qolSetClassProc("qoSPLITBAR", SplitBarProc);
  // The bar starts with no width or height, so nothing of it shows until the parent gives it a
  // place and size.
  hwnd = CreateWindowExA(0, "qoSPLITBAR", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0, 0, parent,
                         HMENU(static_cast<uint32_t>(id)), qolObjects().instance, this);
}

cSplitter::~cSplitter() {
  // The window may already have gone together with its parent; hwnd is not cleared on WM_DESTROY,
  // so IsWindow has to tell.
  if (hwnd && IsWindow(hwnd)) DestroyWindow(hwnd);
}

cSplitter* newSplitter(HWND parent, unsigned short id, int borderKind, int orientation) {
  return new cSplitter(parent, id, borderKind, orientation);
}

void deleteSplitter(cSplitter* splitter) { delete splitter; }

// The low is corrected before the high is compared with it: (-5, 200) is stored as 0 and 200,
// while (100, 50) is refused and the former range stays.
void cSplitter::setRange(int newLow, int newHigh) {
  if (newLow < 0) newLow = 0;
  if (newHigh < newLow) return;
  low = newLow;
  high = newHigh;
}

// Inverting twice erases: the tracker is drawn and erased the same way.
void cSplitter::drawTracker() const {
  // Works on a copy, so trackRect keeps the bar's full size. A vertical bar 6 pixels wide gets a
  // tracker of 4; one of 3 or less is not thinned.
  RECT r = trackRect;
  if (orientation == kSplitVertical) {
    if (r.right - r.left > 3) InflateRect(&r, -1, 0);
  } else if (r.bottom - r.top > 3) {
    InflateRect(&r, 0, -1);
  }
  HDC dc = GetDC(parentWnd);
  InvertRect(dc, &r);
  ReleaseDC(parentWnd, dc);
}

void cSplitter::onLeftDown(LPARAM position) {
  SetCapture(hwnd);
  // The grab point is kept relative to the bar, so that the bar's edge does not jump to the
  // pointer when the drag begins.
  grabX = static_cast<short>(LOWORD(position));
  grabY = static_cast<short>(HIWORD(position));
  GetWindowRect(hwnd, &trackRect);
  // Mapping from a null window turns screen coordinates into the parent's client coordinates; the
  // rectangle is passed as its two corner points.
  MapWindowPoints(nullptr, parentWnd, reinterpret_cast<POINT*>(&trackRect), 2);
  startRect = trackRect;
  // While the parent clips its children, drawing on its device context leaves them out and the
  // tracker would not show across them.
  SetWindowLongA(parentWnd, GWL_STYLE, GetWindowLongA(parentWnd, GWL_STYLE) & ~WS_CLIPCHILDREN);
  GetClientRect(parentWnd, &parentRect);
  drawTracker();
}

void cSplitter::onLeftUp() {
  // Without the capture no drag is under way, and drawing the tracker would leave an inverted
  // strip behind.
  if (GetCapture() != hwnd) return;
  // Erases the tracker before the clipping style returns; afterwards the part lying over child
  // windows could no longer be inverted back.
  drawTracker();
  SetWindowLongA(parentWnd, GWL_STYLE, GetWindowLongA(parentWnd, GWL_STYLE) | WS_CLIPCHILDREN);
  ReleaseCapture();
  bool vertical = orientation == kSplitVertical;
  int moved = vertical ? trackRect.left : trackRect.top;
  // A click without a net move ends here, and the parent hears nothing.
  if (moved == (vertical ? startRect.left : startRect.top)) return;
  cNoti noti;
  noti.value = moved;
  noti.send(hwnd, NOTI_SPLITMOVED);
}

void cSplitter::moveTracker(LPARAM position) {
  // The words are signed: with the mouse captured, the pointer can be left of or above the bar,
  // which gives negative coordinates.
  POINT p{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
  MapWindowPoints(hwnd, parentWnd, &p, 1);
  RECT client;
  GetClientRect(hwnd, &client);
  bool vertical = orientation == kSplitVertical;
  int edge = vertical ? p.x - grabX : p.y - grabY;
  int thickness = vertical ? client.right : client.bottom;
  // A move that would take the bar outside the parent is ignored and the tracker stays where it
  // was. In a parent 400 wide, a bar of 6 accepts edges from 0 to 394.
  if (edge < 0 || edge + thickness > (vertical ? parentRect.right : parentRect.bottom)) return;
  // The old tracker must be erased before trackRect changes, because the second inversion has to
  // hit exactly the same pixels.
  drawTracker();
  // With a low of 100, an edge of 40 becomes 100, so the tracker waits at the limit while the
  // pointer goes on.
  if (low && edge < low) edge = low;
  if (high && edge > high) edge = high;
  if (vertical) OffsetRect(&trackRect, edge - trackRect.left, 0);
  else OffsetRect(&trackRect, 0, edge - trackRect.top);
  drawTracker();
}

LRESULT cSplitter::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PaintScope painting(hwnd);
      HDC dc = painting.dc();
      RECT r;
      GetClientRect(hwnd, &r);
      HBRUSH brush = CreateSolidBrush(colorFill);
      FillRect(dc, &r, brush);
      DeleteObject(brush);
      painting.end();
      drawBorder();
      return 0;
    }
    case WM_MOUSEMOVE:
      SetCursor(qolObjects().cursors[int(orientation == kSplitVertical ? LibraryCursor::VSplit : LibraryCursor::HSplit)]);
      if (GetCapture() == hwnd) moveTracker(lParam);
      return 0;
    case WM_LBUTTONDOWN: onLeftDown(lParam); return 0;
    case WM_LBUTTONUP: onLeftUp(); return 0;
    case WM_DESTROY: SetWindowLongPtrA(hwnd, 0, 0); return 0;
  }
  return qoDefDocProc(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK SplitBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return objectWindowProc<cSplitter>(window, message, wParam, lParam, DefWindowProcA);
}
