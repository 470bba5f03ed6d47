/*
 * Draws lines, boxes and frames by turning each shape into one-pixel polylines, and converts
 * rectangles between screen and client coordinates. The polyline helpers end in drawPolyline,
 * which builds a cDrawObjects for the call, so the pen is made and deleted within it. Fills and
 * buttons use such a temporary set directly, while qoLineEx holds its own pen because it needs a
 * style. Since a line leaves out its end point, the order of the polylines and where they stop
 * decide the colour of the corner pixels.
 */
#include "shell/drawing.h"

#include <cstdlib>
#include <initializer_list>

#include "platform/window/system_metrics.h"
#include "platform/window/window.h"
#include "shell/draw_objects.h"
#include "shell/gdi_selection.h"

namespace {

void polyline(HDC dc, COLORREF color, std::initializer_list<POINT> points) {
  drawPolyline(dc, color, points.begin(), static_cast<int>(points.size()));
}

// The path of the library's two-pixel frames, outer ring then inner ring:
// up the left edge and along the top in one colour, down the right edge
// and back along the bottom in the other. `bottomEnd` is where the outer
// bottom line stops (excluded).
void frame(HDC dc, int left, int top, int right, int bottom, int bottomEnd, COLORREF outerTopLeft,
           COLORREF outerBottomRight, COLORREF innerTopLeft, COLORREF innerBottomRight) {
  // This path stops before the top right pixel, which the next one draws as its starting point.
  polyline(dc, outerTopLeft, {{left, bottom - 1}, {left, top}, {right - 1, top}});
  polyline(dc, outerBottomRight, {{right - 1, top}, {right - 1, bottom - 1}, {bottomEnd, bottom - 1}});
  polyline(dc, innerTopLeft, {{left + 1, bottom - 2}, {left + 1, top + 1}, {right - 2, top + 1}});
  polyline(dc, innerBottomRight, {{right - 2, top + 1}, {right - 2, bottom - 2}, {bottomEnd + 1, bottom - 2}});
}

// Returning to the start closes the ring. With at least two pixels each way every pixel is drawn
// exactly once, which qoBoxXor relies on: a pixel drawn twice would cancel itself out.
void outline(HDC dc, int left, int top, int right, int bottom, COLORREF color) {
  polyline(dc, color, {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}, {left, top}});
}

}  // namespace

void drawPolyline(HDC dc, COLORREF color, const POINT* points, int count) {
  cDrawObjects made;
  made.polyline(dc, color, points, count);
}

extern "C" {

void qoLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF color) {
  polyline(dc, color, {{x1, y1}, {x2, y2}});
}

void qoLineEx(HDC dc, int x1, int y1, int x2, int y2, int penStyle, int count, COLORREF color) {
  if (count < 1) return;
  cDrawPen pen(dc, penStyle, color);
  // A steep line is repeated along x: (0, 0) to (2, 10) with a count of 3 is drawn at x offsets 0,
  // 1 and 2. At exactly 45 degrees the copies go along y.
  bool alongX = std::abs(x2 - x1) < std::abs(y2 - y1);
  for (int i = 0; i < count; ++i) {
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
    if (alongX) {
      ++x1;
      ++x2;
    } else {
      ++y1;
      ++y2;
    }
  }
}

void qoLineXor(HDC dc, int x1, int y1, int x2, int y2, COLORREF color) {
  // The mode belongs to the context, so it also governs the pen that qoLine selects afterwards.
  SetROP2(dc, R2_NOTXORPEN);
  qoLine(dc, x1, y1, x2, y2, color);
}

void qoFillRect(HDC dc, int left, int top, int right, int bottom, COLORREF color) {
  cDrawObjects made;
  made.fill(dc, left, top, right, bottom, color);
}

void qoBox(HDC dc, int left, int top, int right, int bottom, COLORREF color) {
  outline(dc, left, top, right, bottom, color);
}

void qoBoxXor(HDC dc, int left, int top, int right, int bottom, COLORREF color) {
  SetROP2(dc, R2_NOTXORPEN);
  outline(dc, left, top, right, bottom, color);
}

void qoBoxGroup(HDC dc, int left, int top, int right, int bottom) {
  COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
  // Ending at left - 1 lets the bottom line cover the pixel at the lower left corner, so it takes
  // the highlight colour; qoBoxRaised passes left and keeps the left edge's colour there.
  frame(dc, left, top, right, bottom, left - 1, shadow, highlight, highlight, shadow);
}

void qoBoxRaised(HDC dc, int left, int top, int right, int bottom) {
  frame(dc, left, top, right, bottom, left, RGB(192, 192, 192), RGB(0, 0, 0), RGB(255, 255, 255),
        RGB(128, 128, 128));
}

void qoBoxSunken(HDC dc, int left, int top, int right, int bottom) {
  polyline(dc, RGB(128, 128, 128), {{left, bottom - 1}, {left, top}, {right, top}});
  polyline(dc, RGB(0, 0, 0), {{left + 1, bottom - 2}, {left + 1, top + 1}, {right, top + 1}});
  // White must follow black: with top 0 and right 10 the black line reaches pixel (9, 1), which
  // this path then takes over. The grey corner at (9, 0) stays.
  polyline(dc, RGB(255, 255, 255), {{right - 1, top + 1}, {right - 1, bottom - 1}, {left, bottom - 1}});
  polyline(dc, RGB(192, 192, 192), {{right - 2, top + 2}, {right - 2, bottom - 2}, {left + 1, bottom - 2}});
}

void qoButton(HDC dc, int left, int top, int right, int bottom, const char* text) {
  cDrawObjects made;
  made.button(dc, left, top, right, bottom, text);
}

void ScrRectToCliRect(HWND window, RECT* rect) {
  if (!rect) return;
  // A RECT is four LONGs in a row, so left with top and right with bottom can each be converted in
  // place as a POINT.
  ScreenToClient(window, reinterpret_cast<POINT*>(&rect->left));
  ScreenToClient(window, reinterpret_cast<POINT*>(&rect->right));
}

void CliRectToScrRect(HWND window, RECT* rect) {
  if (!rect) return;
  ClientToScreen(window, reinterpret_cast<POINT*>(&rect->left));
  ClientToScreen(window, reinterpret_cast<POINT*>(&rect->right));
}
}
