// The mouse: a press puts the caret (Shift extends the selection) and
// captures the mouse; dragging selects, and while the mouse is outside the
// text a timer on the clock scrolls towards it; a double click selects the
// word under it with the spaces after it.
// Exercised by tests/platform/edit_single_line_test.cpp.
#include <algorithm>

#include "platform/controls/edit/edit_control.h"
#include "platform/controls/edit/edit_text.h"

namespace qoplat::controls::edit {
namespace {

constexpr UINT kScrollEvery = 100;

bool startSelecting(EditControl& e) {
  SetCapture(e.hwnd);
  if (GetCapture() != e.hwnd) return false;
  e.selecting = true;
  SetTimer(e.hwnd, kSelectTimer, kScrollEvery, nullptr);
  return true;
}

}  // namespace

void buttonDown(EditControl& e, POINT p, WPARAM keys) {
  HWND hwnd = e.hwnd;
  if (GetFocus() != hwnd) {
    SetFocus(hwnd);
    if (!editOf(hwnd)) return;
  }
  size_t line;
  size_t pos = charAt(e, p, &line);
  setSelection(e, (keys & MK_SHIFT) ? e.anchor : pos, pos);
  caretOnLine(e, line);
  e.wantedX = -1;
  scrollToCaret(e);
  startSelecting(e);
}

void mouseMoved(EditControl& e, POINT p) {
  if (!e.selecting) return;
  // Outside the text the timer scrolls; here the selection follows.
  POINT inside{std::clamp(p.x, e.format.left, std::max(e.format.left, e.format.right - 1)),
               std::clamp(p.y, e.format.top, std::max(e.format.top, e.format.bottom - 1))};
  setSelection(e, e.anchor, charAt(e, inside));
}

void selectTimer(EditControl& e) {
  if (!e.selecting) {
    KillTimer(e.hwnd, kSelectTimer);
    return;
  }
  POINT p;
  GetCursorPos(&p);
  ScreenToClient(e.hwnd, &p);
  if (e.multiline()) {
    if (p.y < e.format.top) scrollToLine(e, static_cast<long>(e.topLine) - 1);
    else if (p.y >= e.format.bottom) scrollToLine(e, static_cast<long>(e.topLine) + 1);
  }
  int step = std::max(1, static_cast<int>(e.measure.metrics().tmAveCharWidth));
  if (p.x < e.format.left) scrollToX(e, e.xOffset - step);
  else if (p.x >= e.format.right) scrollToX(e, e.xOffset + step);
  setSelection(e, e.anchor, charAt(e, p));
}

void buttonUp(EditControl& e) {
  if (!e.selecting) return;
  e.selecting = false;
  KillTimer(e.hwnd, kSelectTimer);
  if (GetCapture() == e.hwnd) ReleaseCapture();
}

void doubleClicked(EditControl& e, POINT p) {
  size_t start = 0, end = e.text.size();
  if (!e.password()) {
    size_t pos = charAt(e, p);
    size_t line = e.layout.lineOf(pos);
    const Line& l = e.layout.line(line);
    size_t lineEnd = l.start + l.length;
    // Past the end of a line, the last character counts.
    if (pos == lineEnd && pos > l.start) pos = prevChar(e.text, pos, l.start);
    start = end = pos;
    if (pos < lineEnd) {
      if (!wordBreak(e, line, pos, WB_ISDELIMITER)) {
        start = wordBreak(e, line, nextChar(e.text, pos), WB_LEFT);
      } else {
        while (start > l.start && wordBreak(e, line, prevChar(e.text, start, l.start), WB_ISDELIMITER))
          start = prevChar(e.text, start, l.start);
      }
      end = wordBreak(e, line, pos, WB_RIGHT);
    }
  }
  setSelection(e, start, end);
  e.wantedX = -1;
  scrollToCaret(e);
  startSelecting(e);
}

}  // namespace qoplat::controls::edit
