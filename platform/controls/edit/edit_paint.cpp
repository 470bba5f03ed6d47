// Painting the edit: the background and colours the parent chooses
// (WM_CTLCOLOREDIT, or WM_CTLCOLORSTATIC when read-only or disabled), the
// lines that cross the update rectangle, the selection in the highlight
// colours while it shows, and a composition in progress the same way.
// Exercised by tests/platform/edit_single_line_test.cpp.
#include <algorithm>

#include "platform/controls/edit/edit_control.h"
#include "platform/controls/edit/edit_text.h"

namespace qoplat::controls::edit {
namespace {

struct Colours {
  COLORREF text;
  COLORREF back;
};

struct LinePainter {
  EditControl& e;
  HDC dc;
  int y;
  int height;

  // Draws text[from, to) from x (x measured from the line's start, drawn at
  // `origin` + x); answers the x after it.
  int run(size_t from, size_t to, int x, int origin, const Colours* highlight) {
    if (from >= to) return x;
    int width = e.measure.width(e.text, from, to, x);
    if (highlight) {
      RECT r{origin + x, y, origin + x + width, y + height};
      HBRUSH b = CreateSolidBrush(highlight->back);
      FillRect(dc, &r, b);
      DeleteObject(b);
      SetTextColor(dc, highlight->text);
    }
    char mark = e.measure.passwordChar();
    if (mark) {
      std::string marks(charCount(std::string_view(e.text).substr(from, to - from)), mark);
      TextOutA(dc, origin + x, y, marks.data(), static_cast<int>(marks.size()));
      return x + width;
    }
    // Tabs only move the pen.
    size_t piece = from;
    int at = x;
    for (size_t i = from; i < to; i += charLength(e.text, i)) {
      if (e.text[i] != '\t') continue;
      TextOutA(dc, origin + at, y, e.text.data() + piece, static_cast<int>(i - piece));
      at += e.measure.width(e.text, piece, i + 1, at);
      piece = i + 1;
    }
    TextOutA(dc, origin + at, y, e.text.data() + piece, static_cast<int>(to - piece));
    return x + width;
  }
};

}  // namespace

void paint(EditControl& e, HDC dc, const RECT& area) {
  bool enabled = IsWindowEnabled(e.hwnd);
  HBRUSH background = controlColor(e.hwnd, dc, (e.readOnly() || !enabled) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
  if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  FillRect(dc, &area, background);
  COLORREF normal = GetTextColor(dc);
  Colours highlight{GetSysColor(COLOR_HIGHLIGHTTEXT), GetSysColor(COLOR_HIGHLIGHT)};

  int saved = SaveDC(dc);
  IntersectClipRect(dc, e.format.left, e.format.top, e.format.right, e.format.bottom);
  HGDIOBJ oldFont = SelectObject(dc, e.font ? HGDIOBJ(e.font) : GetStockObject(SYSTEM_FONT));
  SetBkMode(dc, TRANSPARENT);

  bool showSelection = e.focused || (e.style() & ES_NOHIDESEL);
  size_t selStart = showSelection ? e.selStart() : 0, selEnd = showSelection ? e.selEnd() : 0;
  size_t compStart = e.composing ? e.compStart : 0, compEnd = e.composing ? e.compStart + e.compLength : 0;
  int h = e.measure.lineHeight();
  long firstRow = std::max(0L, static_cast<long>(area.top - e.format.top) / h);
  long lastRow = static_cast<long>(area.bottom - e.format.top + h - 1) / h;
  LinePainter p{e, dc, 0, h};
  for (long row = firstRow; row <= lastRow; ++row) {
    size_t index = e.topLine + static_cast<size_t>(row);
    if (index >= e.layout.count()) break;
    if (!e.multiline() && index > 0) break;
    const Line& l = e.layout.line(index);
    p.y = e.format.top + static_cast<int>(row) * h;
    int origin = e.format.left - e.xOffset + lineIndent(e, index);
    size_t end = l.start + l.length;
    // The line in pieces: plain, selected, composing; cut where they change.
    size_t cuts[] = {l.start, selStart, selEnd, compStart, compEnd, end};
    std::sort(std::begin(cuts), std::end(cuts));
    int x = 0;
    for (size_t i = 0; i + 1 < std::size(cuts); ++i) {
      size_t a = std::clamp(cuts[i], l.start, end), b = std::clamp(cuts[i + 1], l.start, end);
      if (a >= b) continue;
      bool marked = (a >= selStart && b <= selEnd && selStart < selEnd) || (a >= compStart && b <= compEnd && compStart < compEnd);
      SetTextColor(dc, normal);
      x = p.run(a, b, x, origin, marked ? &highlight : nullptr);
    }
  }
  SelectObject(dc, oldFont);
  RestoreDC(dc, saved);
}

}  // namespace qoplat::controls::edit
