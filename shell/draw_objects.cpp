// Exercised by tests/shell/drawing_test.cpp.
#include "shell/draw_objects.h"

#include "platform/window/system_metrics.h"
#include "shell/gdi_selection.h"
#include "shell/text_draw.h"

// Slots never filled hold null and are skipped. The pens and brushes must no longer be selected in
// a device context at this point.
cDrawObjects::~cDrawObjects() {
  for (Kept& k : pens_)
    if (k.object) DeleteObject(k.object);
  for (Kept& k : brushes_)
    if (k.object) DeleteObject(k.object);
}

// Looks the colour up, else replaces slots in a ring: with 8 slots the ninth new colour deletes
// the object in slot 0 and next becomes 1. A handle from pen() or brush() is therefore good only
// until its slot is reused.
HGDIOBJ cDrawObjects::kept(Kept (&list)[kKept], int& next, COLORREF color, bool pen) {
  // The object is tested too, because an empty slot has colour 0 and would otherwise pass for
  // black.
  for (const Kept& k : list)
    if (k.object && k.color == color) return k.object;
  Kept& slot = list[next];
  next = (next + 1) % kKept;
  // Not selected anywhere: every drawing here selects back what it found.
  if (slot.object) DeleteObject(slot.object);
  slot.color = color;
  slot.object = pen ? HGDIOBJ(CreatePen(PS_SOLID, 1, color)) : HGDIOBJ(CreateSolidBrush(color));
  return slot.object;
}

HPEN cDrawObjects::pen(COLORREF color) { return HPEN(kept(pens_, nextPen_, color, true)); }
HBRUSH cDrawObjects::brush(COLORREF color) { return HBRUSH(kept(brushes_, nextBrush_, color, false)); }

void cDrawObjects::polyline(HDC dc, COLORREF color, const POINT* points, int count) {
  // Protects points[0]; a single point passes but draws nothing.
  if (count < 1) return;
  cSelectedObject selected(dc, pen(color), false);
  MoveToEx(dc, points[0].x, points[0].y, nullptr);
  for (int i = 1; i < count; ++i) LineTo(dc, points[i].x, points[i].y);
}

void cDrawObjects::line(HDC dc, int x1, int y1, int x2, int y2, COLORREF color) {
  const POINT points[2] = {{x1, y1}, {x2, y2}};
  polyline(dc, color, points, 2);
}

void cDrawObjects::fill(HDC dc, int left, int top, int right, int bottom, COLORREF color) {
  if (left >= right || top >= bottom) return;
  RECT rect{left, top, right, bottom};
  FillRect(dc, &rect, brush(color));
}

// The light path covers both end corners, then the dark path draws over them: for 0, 0, 10, 10 the
// pixels (9, 0) and (0, 9) end up dark. Swapping the two calls would make them light.
void cDrawObjects::button(HDC dc, int left, int top, int right, int bottom, const char* text) {
  const POINT light[3] = {{left, bottom - 1}, {left, top}, {right, top}};
  const POINT dark[3] = {{right - 1, top}, {right - 1, bottom - 1}, {left - 1, bottom - 1}};
  polyline(dc, GetSysColor(COLOR_BTNHIGHLIGHT), light, 3);
  polyline(dc, GetSysColor(COLOR_3DDKSHADOW), dark, 3);
  fill(dc, left + 1, top + 1, right - 1, bottom - 1, GetSysColor(COLOR_BTNFACE));
  if (!text) return;
  COLORREF oldColor = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  int oldMode = SetBkMode(dc, TRANSPARENT);
  qoDrawText(dc, text, left, top, right, bottom, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SetBkMode(dc, oldMode);
  SetTextColor(dc, oldColor);
}
