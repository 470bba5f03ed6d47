// Where the text sits in the window: the formatting rectangle, the lines
// on the screen, the caret, scrolling and the scroll bars, and redrawing
// only the lines that changed.
// Exercised by tests/platform/edit_multiline_test.cpp.
#include <algorithm>

#include "platform/controls/edit/edit_control.h"
#include "platform/controls/edit/edit_text.h"

namespace qoplat::controls::edit {
namespace {

int formatWidth(const EditControl& e) { return std::max(0, static_cast<int>(e.format.right - e.format.left)); }

// Lines wrap only when the edit cannot scroll sideways. While this holds xOffset stays 0: relayout
// resets it, and scrollToCaret and scrollToX leave it alone.
bool wraps(const EditControl& e) {
  return e.multiline() && !(e.style() & (ES_AUTOHSCROLL | WS_HSCROLL));
}

// A position on a character boundary, never between CR and LF.
size_t boundary(const EditControl& e, size_t pos) {
  // Whether a byte is a lead or a trail byte can only be told by walking from a known boundary,
  // and the start of the line is the nearest one at hand.
  pos = std::min(pos, e.text.size());
  size_t lineStart = e.layout.line(e.layout.lineOf(pos)).start;
  pos = snapToChar(e.text, pos, lineStart);
  // In "a\r\nb" position 2 becomes 1, so an edit at the caret cannot part the two bytes of a line
  // break.
  if (pos > 0 && pos < e.text.size() && e.text[pos - 1] == '\r' && e.text[pos] == '\n') --pos;
  return pos;
}

// The same test as in paint; if the two differed, a changed selection would be left undrawn or
// redrawn for nothing.
bool selectionShown(const EditControl& e) { return e.focused || (e.style() & ES_NOHIDESEL); }

}  // namespace

// Puts back the whole client area less the margins, replacing a rectangle set before. It does not
// redraw; that is left to the caller.
void resetFormatRect(EditControl& e) {
  RECT r;
  GetClientRect(e.hwnd, &r);
  r.left += e.leftMargin;
  r.right -= e.rightMargin;
  setFormatRect(e, r, false);
}

void setFormatRect(EditControl& e, const RECT& r, bool redraw) {
  e.format = r;
  // A rectangle turned inside out becomes an empty one: left 60 and right 40 give right 60, so
  // widths and heights are not negative.
  if (e.format.right < e.format.left) e.format.right = e.format.left;
  if (e.format.bottom < e.format.top) e.format.bottom = e.format.top;
  relayout(e);
  if (redraw) InvalidateRect(e.hwnd, nullptr, FALSE);
}

// The order matters: tab stops, password mark and breaks decide how the lines are measured, so
// they come before the rebuild; the selection, top line, scroll bars and caret are read against
// the new lines, so they come after it. Needed whenever the format rectangle, the font or a style
// bit that shapes the lines changes.
void relayout(EditControl& e) {
  std::vector<int> stops;
  int average = std::max(1, static_cast<int>(e.measure.metrics().tmAveCharWidth));
  // Tab stops are kept in quarters of the average character width: 32 units at an average of 6
  // become 48 pixels.
  for (int units : e.tabStops) stops.push_back(units * average / 4);
  e.measure.setTabStops(std::move(stops));
  e.measure.setPasswordChar(e.password() ? e.passwordChar : 0);
  // 0 stands for no wrapping, so a wrapping edit with no width left passes 1.
  e.layout.setBreaks(e.multiline(), wraps(e) ? std::max(1, formatWidth(e)) : 0);
  e.layout.rebuild(e.text, e.measure);
  e.anchor = boundary(e, e.anchor);
  e.caret = boundary(e, e.caret);
  // Counts on the layout having at least one line, even for empty text.
  if (e.topLine >= e.layout.count()) e.topLine = e.layout.count() - 1;
  if (wraps(e)) e.xOffset = 0;
  updateScrollBars(e);
  placeCaret(e);
}

// Only whole lines count: a height of 100 with lines of 16 gives 6. The least is 1, so that paging
// and scrolling to the caret still move in a very low edit.
int visibleLines(const EditControl& e) {
  return std::max(1, static_cast<int>(e.format.bottom - e.format.top) / e.measure.lineHeight());
}

int lineIndent(const EditControl& e, size_t line) {
  // In a width of 200 a line of 150 leaves 50: centred it starts at 25, right-aligned at 50. A
  // line wider than the rectangle starts at the left edge whatever the style, so its beginning can
  // be reached by scrolling.
  int room = formatWidth(e) - e.layout.line(line).width;
  if (room <= 0) return 0;
  switch (e.style() & (ES_CENTER | ES_RIGHT)) {
    case ES_CENTER: return room / 2;
    case ES_RIGHT: return room;
  }
  return 0;
}

// Where a line wraps, one position is both the end of a line and the start of the next. lineOf
// gives the later line; caretAtWrap picks the earlier one. After a hard break the two places have
// different positions, so the flag has no effect.
size_t caretLine(const EditControl& e) {
  size_t line = e.layout.lineOf(e.caret);
  if (e.caretAtWrap && line > 0 && e.caret == e.layout.line(line).start && !e.layout.line(line - 1).hardBreak())
    return line - 1;
  return line;
}

namespace {

POINT pointOnLine(EditControl& e, size_t line, size_t pos) {
  int x = e.layout.xOf(e.text, e.measure, line, pos) + lineIndent(e, line);
  // Signed, because a line above the top line gives a negative row and so a point above the
  // rectangle.
  long row = static_cast<long>(line) - static_cast<long>(e.topLine);
  return POINT{static_cast<LONG>(e.format.left - e.xOffset + x),
               static_cast<LONG>(e.format.top + row * e.measure.lineHeight())};
}

}  // namespace

POINT pointOf(EditControl& e, size_t pos) { return pointOnLine(e, e.layout.lineOf(pos), pos); }

// Call it after setSelection, which clears caretAtWrap. The flag is set only if the caret stands
// at the end of this line, the line was wrapped rather than broken, and more text follows;
// otherwise the caret has just one place.
void caretOnLine(EditControl& e, size_t line) {
  const Line& l = e.layout.line(line);
  if (e.caret != l.start + l.length || l.hardBreak() || l.next >= e.text.size() || l.next == l.start) return;
  e.caretAtWrap = true;
  placeCaret(e);
}

size_t charAt(EditControl& e, POINT p, size_t* lineFound) {
  long row = 0;
  if (e.multiline()) {
    long dy = p.y - e.format.top, h = e.measure.lineHeight();
    // Rounds down above the rectangle too: with lines of 16, dy -1 gives row -1, where plain
    // division would give 0. A drag just above the text thus reaches the line before the top one.
    row = (dy >= 0 ? dy / h : (dy - h + 1) / h) + static_cast<long>(e.topLine);
    row = std::clamp(row, 0L, static_cast<long>(e.layout.count()) - 1);
  }
  size_t line = static_cast<size_t>(row);
  // The position alone cannot tell the end of a wrapped line from the start of the next; the line
  // found lets the caller settle it with caretOnLine.
  if (lineFound) *lineFound = line;
  // Takes back the shifts pointOnLine adds, so a point made from a position leads back to its
  // place in the line.
  int x = p.x - e.format.left + e.xOffset - lineIndent(e, line);
  return e.layout.posAt(e.text, e.measure, line, x);
}

void invalidateLines(EditControl& e, size_t first, size_t end, bool toBottom) {
  RECT client;
  GetClientRect(e.hwnd, &client);
  // One more than the whole lines, for a line cut off at the bottom edge.
  size_t shown = e.topLine + static_cast<size_t>(visibleLines(e)) + 1;
  first = std::max(first, e.topLine);
  if (!toBottom && (end <= first || first >= shown)) return;
  int h = e.measure.lineHeight();
  RECT r = client;
  r.top = std::max(client.top, static_cast<LONG>(e.format.top + static_cast<long>(first - e.topLine) * h));
  if (!toBottom) r.bottom = std::min(client.bottom, static_cast<LONG>(e.format.top + static_cast<long>(std::min(end, shown) - e.topLine) * h));
  if (r.bottom > r.top) InvalidateRect(e.hwnd, &r, FALSE);
}

void invalidateText(EditControl& e) { InvalidateRect(e.hwnd, nullptr, FALSE); }

void setSelection(EditControl& e, size_t anchor, size_t caret) {
  anchor = boundary(e, anchor);
  caret = boundary(e, caret);
  // The old range is taken before the ends change; both the redrawing and the offer to other
  // programs compare with it.
  size_t oldStart = e.selStart(), oldEnd = e.selEnd();
  e.anchor = anchor;
  e.caret = caret;
  e.caretAtWrap = false;
  if (selectionShown(e) && (oldStart != oldEnd || anchor != caret)) {
    // Only the lines between the ends that moved change their colours.
    size_t newStart = e.selStart(), newEnd = e.selEnd();
    auto redraw = [&](size_t a, size_t b) {
      if (a == b) return;
      invalidateLines(e, e.layout.lineOf(std::min(a, b)), e.layout.lineOf(std::max(a, b)) + 1, false);
    };
    // If either range is empty or the two do not overlap, both are redrawn whole. Otherwise only
    // what lies between the old and new ends is: going from 5-20 to 5-30 redraws just the lines of
    // 20 to 30.
    if (oldStart == oldEnd || newStart == newEnd || newStart >= oldEnd || oldStart >= newEnd) {
      redraw(oldStart, oldEnd);
      redraw(newStart, newEnd);
    } else {
      redraw(oldStart, newStart);
      redraw(oldEnd, newEnd);
    }
  }
  placeCaret(e);
  // What a person selects, other programs paste with the middle button.
  if (anchor != caret && (e.selStart() != oldStart || e.selEnd() != oldEnd)) offerSelection(e);
}

void placeCaret(EditControl& e) {
  if (!e.focused) return;
  POINT p = pointOnLine(e, caretLine(e), e.caret);
  SetCaretPos(p.x, p.y);
}

bool scrollToCaret(EditControl& e) {
  bool moved = false;
  if (e.multiline()) {
    size_t line = caretLine(e);
    size_t shown = static_cast<size_t>(visibleLines(e));
    size_t top = e.topLine;
    if (line < top) top = line;
    else if (line >= top + shown) top = line - shown + 1;
    if (top != e.topLine) {
      e.topLine = top;
      moved = true;
    }
  }
  if (!wraps(e)) {
    size_t line = caretLine(e);
    // With a width of 200, an offset of 0 and the caret at 210 in a line of 400, the offset
    // becomes 210 - 200 + 50 + 1 = 61, which shows the caret at 149 with room to type on.
    int x = e.layout.xOf(e.text, e.measure, line, e.caret) + lineIndent(e, line);
    int width = formatWidth(e);
    int offset = e.xOffset;
    // Past an edge, the text jumps by a quarter of the width, not a character.
    if (x < offset) offset = std::max(0, x - width / 4);
    else if (x >= offset + width) offset = x - width + width / 4 + 1;
    // Text shortened on the right comes back into view.
    int widest = e.multiline() ? e.layout.maxWidth() : e.layout.line(0).width;
    // The 1 keeps a pixel for the caret after the last character. If the text is only 210 wide,
    // the 61 is cut to 11 and a caret at its end shows at 199, the last column.
    offset = std::min(offset, std::max(0, widest - width + 1));
    offset = std::max(offset, 0);
    if (offset != e.xOffset) {
      e.xOffset = offset;
      moved = true;
    }
  }
  // Both directions are settled first, so a move down and sideways costs one redraw.
  if (moved) {
    invalidateText(e);
    updateScrollBars(e);
    placeCaret(e);
  }
  return moved;
}

void scrollToLine(EditControl& e, long line) {
  if (!e.multiline()) return;
  // Allows any line up to the last one at the top, even with empty space below it; scrollMessage
  // sets its own tighter limit.
  line = std::clamp(line, 0L, static_cast<long>(e.layout.count()) - 1);
  if (static_cast<size_t>(line) == e.topLine) return;
  e.topLine = static_cast<size_t>(line);
  invalidateText(e);
  updateScrollBars(e);
  placeCaret(e);
}

void scrollToX(EditControl& e, int x) {
  if (wraps(e)) return;
  int widest = e.multiline() ? e.layout.maxWidth() : e.layout.line(0).width;
  x = std::clamp(x, 0, std::max(0, widest));
  if (x == e.xOffset) return;
  e.xOffset = x;
  invalidateText(e);
  updateScrollBars(e);
  placeCaret(e);
}

void updateScrollBars(EditControl& e) {
  DWORD style = e.style();
  if (!e.multiline() || !(style & (WS_VSCROLL | WS_HSCROLL))) return;
  auto set = [&](int bar, int max, int page, int pos) {
    SCROLLINFO now{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
    GetScrollInfo(e.hwnd, bar, &now);
    // Nothing is set when the bar already agrees. This runs after every layout and scroll, and
    // setting a bar redraws it.
    if (now.nMin == 0 && now.nMax == max && static_cast<int>(now.nPage) == page && now.nPos == pos) return;
    // SIF_DISABLENOSCROLL greys a bar that is not needed instead of hiding it; hiding would widen
    // the client area and so change the layout just made.
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0, max,
                  static_cast<UINT>(page), pos, 0};
    SetScrollInfo(e.hwnd, bar, &si, TRUE);
  };
  // The range includes its end: 10 lines with a page of 4 let the thumb go to 9 - 4 + 1 = 6, the
  // same last page scrollMessage works out.
  if (style & WS_VSCROLL)
    set(SB_VERT, static_cast<int>(e.layout.count()) - 1, visibleLines(e), static_cast<int>(e.topLine));
  if (style & WS_HSCROLL) set(SB_HORZ, e.layout.maxWidth(), formatWidth(e), e.xOffset);
}

// The procedure sees a copy of one line and counts from its start: for a line starting at 20,
// position 25 is passed as 5 and an answer of 8 comes back as 28. The answer is held within the
// line and moved to a character boundary, since a program's own procedure may return any number.
size_t wordBreak(EditControl& e, size_t lineIndex, size_t pos, int action) {
  const Line& l = e.layout.line(lineIndex);
  std::string line = e.text.substr(l.start, l.length);
  EDITWORDBREAKPROCA proc = e.wordBreak ? e.wordBreak : defaultWordBreak;
  int at = proc(line.data(), static_cast<int>(pos - l.start), static_cast<int>(line.size()), action);
  // This answer is a yes or no, given as 1 or 0, and must not be turned into a position.
  if (action == WB_ISDELIMITER) return at != 0;
  return boundary(e, l.start + static_cast<size_t>(std::clamp(at, 0, static_cast<int>(line.size()))));
}

size_t wordLeft(EditControl& e, size_t pos) {
  // A password is treated as a single word, here and in wordRight, just as a double click selects
  // all of it.
  if (e.password()) return 0;
  size_t index = e.layout.lineOf(pos);
  if (pos <= e.layout.line(index).start) {
    // From the start of a line to the last word of the line before.
    if (index == 0) return 0;
    const Line& before = e.layout.line(--index);
    pos = before.start + before.length;
    // An empty line has no word to look for, so the caret stops on it.
    if (before.length == 0) return pos;
  }
  return wordBreak(e, index, pos, WB_LEFT);
}

size_t wordRight(EditControl& e, size_t pos) {
  if (e.password()) return e.text.size();
  size_t index = e.layout.lineOf(pos);
  const Line& l = e.layout.line(index);
  // From the end of a line the next stop is the start of the following one, so a line break is a
  // step of its own; at the end of the last line the position stays.
  if (pos >= l.start + l.length) return index + 1 < e.layout.count() ? e.layout.line(index + 1).start : pos;
  return wordBreak(e, index, pos, WB_RIGHT);
}

}  // namespace qoplat::controls::edit
