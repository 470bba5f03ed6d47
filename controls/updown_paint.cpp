// The spin button's look: a raised (or pressed) face with a solid arrow in
// the text colour, drawn as lines that shorten by two towards the point.
// Exercised by tests/controls/updown_splitter_test.cpp.
#include "controls/updown.h"

#include "platform/gdi/gdi.h"
#include "shell/drawing.h"

namespace {

// Indexes into the colour array, in the order paintButton() fills it; change both together.
enum { kFill, kText, kFrame, kHigh, kLight, kShadow, kDark };

void arrow(HDC dc, RECT box, int style, int index, COLORREF colour) {
  int w = box.right - box.left, h = box.bottom - box.top;
  // The base is the smaller of twice 3/8 of the height and 3/4 of the width, which keeps the arrow
  // inside the box. A box 16 wide and 8 high gives length 6 and depth 3, drawn as lines of 6, 4
  // and 2. A box without width or height gives no positive length and draws nothing.
  if (!(style & kUpdownHorizontal)) {
    int length = 2 * (3 * h / 8) < 3 * w / 4 ? 2 * (3 * h / 8) : 3 * w / 4;
    int depth = 2 * (3 * h / 8) < 3 * w / 4 ? 3 * h / 8 : 3 * w / 8;
    int x = box.left + (w - length) / 2;
    int y = index == 0 ? box.bottom - (h - depth) / 2 : box.top + (h - depth) / 2;
    for (; length > 0; length -= 2, ++x, y += index == 0 ? -1 : 1) qoLine(dc, x, y, x + length, y, colour);
    return;
  }
  int length = 2 * (3 * w / 8) < 3 * h / 4 ? 2 * (3 * w / 8) : 3 * h / 4;
  int depth = 2 * (3 * w / 8) < 3 * h / 4 ? 3 * w / 8 : 3 * h / 8;
  int y = box.top + (h - length) / 2;
  // Index 0 starts at the left and steps right, index 1 the reverse, so the shrinking lines end at
  // the point.
  int x = index == 0 ? box.left + (w - depth) / 2 : box.right - (w - depth) / 2;
  for (; length > 0; length -= 2, ++y, x += index == 0 ? 1 : -1) qoLine(dc, x, y, x, y + length, colour);
}

}  // namespace

void drawUpdownButton(HDC dc, int left, int top, int right, int bottom, int style, int index, int state,
                      const COLORREF colours[7]) {
  // Disabled wins over pressed: such a button is drawn raised.
  bool pressed = (state & kUpdownPressed) && !(state & kUpdownDisabled);
  qoFillRect(dc, left, top, right, bottom, colours[kFill]);
  if (pressed) {
    qoLine(dc, left, top, right, top, colours[kDark]);
    qoLine(dc, left, top, left, bottom, colours[kDark]);
    qoLine(dc, left + 1, top + 1, right, top + 1, colours[kShadow]);
    qoLine(dc, left + 1, top + 1, left + 1, bottom, colours[kShadow]);
    qoLine(dc, left, bottom - 1, right, bottom - 1, colours[kHigh]);
    qoLine(dc, right - 1, top, right - 1, bottom, colours[kHigh]);
  } else {
    qoLine(dc, left, top, right, top, colours[kHigh]);
    qoLine(dc, left, top, left, bottom, colours[kHigh]);
    qoLine(dc, left + 1, bottom - 2, right - 1, bottom - 2, colours[kShadow]);
    qoLine(dc, right - 2, top + 1, right - 2, bottom - 1, colours[kShadow]);
    qoLine(dc, left, bottom - 1, right, bottom - 1, colours[kDark]);
    qoLine(dc, right - 1, top, right - 1, bottom, colours[kDark]);
  }
  // Both boxes are four pixels smaller than the button each way, so the arrow keeps its size and
  // moves one pixel right and down when pressed: a width of 20 gives 1..17 raised and 2..18
  // pressed.
  RECT box = pressed ? RECT{left + 2, top + 2, right - 2, bottom - 2} : RECT{left + 1, top + 1, right - 3, bottom - 3};
  arrow(dc, box, style, index, colours[kText]);
}
