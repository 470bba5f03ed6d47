// cWnd::drawBorder: the border styles, drawn with one-pixel pens inside the
// window's whole area (the window has no system border of its own).
// Exercised by tests/shell/wnd_test.cpp.
#include "platform/gdi/gdi.h"
#include "platform/window/paint.h"
#include "platform/window/window.h"
#include "shell/drawing.h"
#include "shell/wnd.h"

namespace {

// A polyline in one pen; each pen is made, selected and deleted in turn.
struct Stroke {
  COLORREF color;
  POINT points[5];
  // How many of the five points are in use: 5 for the closed outline of style 1, 3 for each
  // half-frame.
  int count;
};

void drawStrokes(HDC dc, const Stroke* strokes, int count) {
  for (int i = 0; i < count; ++i) drawPolyline(dc, strokes[i].color, strokes[i].points, strokes[i].count);
}

}  // namespace

void cWnd::drawBorder() {
  if (!hwnd || border == 0) return;
  if (border != 1 && border != 2 && border != 3 && border != 5) return;
  RECT r;
  GetWindowRect(hwnd, &r);
  // GetWindowRect gives screen coordinates, while a window DC has its origin at the window's own
  // corner, so the rectangle is moved to 0, 0.
  OffsetRect(&r, -r.left, -r.top);
  const LONG left = r.left, top = r.top, right = r.right, bottom = r.bottom;
  HDC dc = GetWindowDC(hwnd);
  if (!dc) return;
  if (border == 1) {
    // Right and bottom lie one past the window, so its last pixels are at right - 1 and bottom -
    // 1: a 100 by 20 window gets its lines at x 0 and 99 and y 0 and 19.
    const Stroke outline = {
        colorBorder, {{left, bottom - 1}, {left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}}, 5};
    drawStrokes(dc, &outline, 1);
  } else if (border == 2 || border == 3) {
    // Style 2 looks sunken and style 3 raised: the same four strokes with the dark and light sides
    // exchanged, the outer pair on the edge and the inner pair one pixel in.
    const bool sunken = border == 2;
    const COLORREF outerTopLeft = sunken ? colorShadow : colorLight;
    const COLORREF innerTopLeft = sunken ? colorDark : colorHigh;
    const COLORREF outerBottomRight = sunken ? colorHigh : colorDark;
    const COLORREF innerBottomRight = sunken ? colorLight : colorShadow;
    const Stroke strokes[] = {
        {outerTopLeft, {{left, bottom - 1}, {left, top}, {right, top}}, 3},
        {innerTopLeft, {{left + 1, bottom - 2}, {left + 1, top + 1}, {right, top + 1}}, 3},
        {outerBottomRight, {{right - 1, top + 1}, {right - 1, bottom - 1}, {left, bottom - 1}}, 3},
        {innerBottomRight, {{right - 2, top + 2}, {right - 2, bottom - 2}, {left + 1, bottom - 2}}, 3},
    };
    drawStrokes(dc, strokes, 4);
  } else {
    // Style 5 looks like a groove: shadow outside and highlight inside at the top left, the
    // reverse at the bottom right.
    const Stroke strokes[] = {
        {colorShadow, {{left, bottom - 1}, {left, top}, {right, top}}, 3},
        {colorHigh, {{left + 1, bottom - 2}, {left + 1, top + 1}, {right, top + 1}}, 3},
        {colorHigh, {{right - 1, top}, {right - 1, bottom - 1}, {left - 1, bottom - 1}}, 3},
        {colorShadow, {{right - 2, top}, {right - 2, bottom - 2}, {left - 1, bottom - 2}}, 3},
    };
    drawStrokes(dc, strokes, 4);
  }
  ReleaseDC(hwnd, dc);
}
