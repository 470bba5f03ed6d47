// Exercised by tests/shell/drawing_sampler_test.cpp.
#include "shell/radio_look.h"

#include <initializer_list>

#include "platform/gdi/text.h"
#include "platform/window/system_metrics.h"
#include "shell/drawing.h"
#include "shell/gdi_selection.h"
#include "shell/text_draw.h"

namespace {

// Draws a round button of 12 by 12 pixels from short lines and a filled middle, with an optional
// caption beside it. qoDrawCheckBox paints the caption's background, then the ring, its inside and
// the mark, and the caption last. A Segment holds offsets from the ring's corner, which segments
// shifts to the place on the device context.
struct Segment {
  int x1, y1, x2, y2;
};

void segments(HDC dc, int x, int y, COLORREF color, std::initializer_list<Segment> list) {
  for (const Segment& s : list) qoLine(dc, x + s.x1, y + s.y1, x + s.x2, y + s.y2, color);
}

void caption(HDC dc, RECT area, const RADIOSTATE& state) {
  cSelectedObject font(dc, state.font, false);
  if (area.right - area.left > 2 && state.focused) DrawFocusRect(dc, &area);
  // The focus frame takes the full area; the text starts one pixel inside it.
  InflateRect(&area, -1, -1);
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldColor = GetTextColor(dc);
  if (state.enabled) {
    SetTextColor(dc, state.text);
    DrawTextA(dc, state.caption, -1, &area, DT_SINGLELINE);
  } else {
    // A disabled caption looks engraved: the highlight copy goes one pixel right and down, then
    // the shadow copy covers it, so the order matters.
    SetTextColor(dc, state.high);
    qoDrawText(dc, state.caption, area.left + 1, area.top + 1, area.right + 1, area.bottom + 1, DT_SINGLELINE);
    SetTextColor(dc, state.shadow);
    qoDrawText(dc, state.caption, area.left, area.top, area.right, area.bottom, DT_SINGLELINE);
  }
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
}

}  // namespace

void qoDrawCheckBox(HDC dc, int left, int top, int right, int bottom, const RADIOSTATE* state) {
  if (!state) return;
  int x = left, y = top;
  RECT area{x + 18, top, right, bottom};
  if (!state->transparent) qoFillRect(dc, area.left, area.top, area.right, area.bottom, state->fill);
  // A pressed or disabled button shows the button face inside instead of the window colour.
  bool open = state->enabled && !state->pressed;
  if (open) qoFillRect(dc, x + 2, y + 2, x + 10, y + 10, GetSysColor(COLOR_WINDOW));
  segments(dc, x, y, state->shadow, {{4, 0, 8, 0}, {2, 1, 10, 1}, {1, 2, 1, 10}, {0, 4, 0, 8}});
  segments(dc, x, y, state->high, {{2, 10, 10, 10}, {4, 11, 8, 11}, {10, 2, 10, 10}, {11, 4, 11, 8}});
  // Drawn over the shadow: in row 1 the shadow runs from 2 to 10 and dark then takes 4 to 8,
  // leaving shadow at both ends.
  segments(dc, x, y, state->dark, {{4, 1, 8, 1}, {2, 2, 10, 2}, {1, 4, 1, 8}, {2, 2, 2, 10}});
  segments(dc, x, y, state->light, {{2, 9, 10, 9}, {4, 10, 8, 10}, {9, 3, 9, 9}, {10, 4, 10, 8}});
  COLORREF inside = GetSysColor(open ? COLOR_WINDOW : COLOR_BTNFACE);
  segments(dc, x, y, inside, {{4, 2, 8, 2}, {2, 4, 2, 8}, {4, 9, 8, 9}, {9, 4, 9, 8}});
  qoFillRect(dc, x + 3, y + 3, x + 9, y + 9, inside);
  if (state->checked) segments(dc, x, y, state->dark, {{5, 4, 7, 4}, {4, 5, 8, 5}, {4, 6, 8, 6}, {5, 7, 7, 7}});
  if (state->caption && *state->caption) caption(dc, area, *state);
}
