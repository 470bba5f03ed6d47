// Exercised by tests/controls/column_combo_test.cpp.
// Exercised by tests/controls/list_box_test.cpp.
#include "controls/column_text.h"

#include <cstring>
#include <string>

#include "platform/controls/control_common.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window.h"

namespace {

// Where the text starts in a ticked row.
constexpr int kTickedTextLeft = 13;

}  // namespace

// In single-column mode both arrays hold just one entry, so code that takes a column number can't
// assume that all kListColumns entries exist.
cColumnSet::cColumnSet(bool single) : singleColumn(single) {
  int n = single ? 1 : kListColumns;
  for (int i = 0; i < n; ++i) {
    widths.append(single ? kSingleColumnWidth : kListColumnWidth);
    alignments.append(kAlignLeft);
  }
}

bool cColumnSet::setWidth(int column, int pixels) {
  if (singleColumn || column < 0 || column >= kListColumns) return false;
  widths.replace(column, pixels);
  return true;
}

bool cColumnSet::setAlignment(int column, int alignment) {
  if (column < 0 || column >= kListColumns || alignment < 0 || alignment > kAlignCentre) return false;
  // This matters in single-column mode: column 3 passes the test against kListColumns, but the
  // array has one entry.
  if (column >= alignments.count()) return false;
  alignments.replace(column, alignment);
  return true;
}

int cColumnSet::totalWidth() const {
  int sum = 0;
  for (int i = 0; i < widths.count(); ++i) sum += widths[i];
  return sum;
}

void cColumnSet::draw(HDC dc, RECT area, const char* text, size_t maxBytes) const {
  if (!text) return;
  // strnlen stops at maxBytes, so a text without a terminator in that range is cut there and not
  // read further.
  std::string line(text, strnlen(text, maxBytes));
  size_t at = 0;
  int left = area.left;
  // The test is <= so that an empty piece after a trailing tab still gets its turn. With widths of
  // 80, "ab\tc" draws two bytes at area.left, then continues at byte 3 and draws one byte 80
  // pixels further right.
  for (int column = 0; at <= line.size(); ++column) {
    size_t tab = line.find('\t', at);
    size_t end = tab == std::string::npos ? line.size() : tab;
    int w = width(column);
    if (w > 0) {
      RECT r{left, area.top, singleColumn ? area.right : left + w, area.bottom};
      UINT flags = DT_SINGLELINE | DT_NOPREFIX;
      int a = alignment(column);
      if (a == kAlignRight) flags |= DT_RIGHT;
      else if (a == kAlignCentre) flags |= DT_CENTER;
      DrawTextA(dc, line.data() + at, static_cast<int>(end - at), &r, flags);
      left += w;
    }
    if (tab == std::string::npos) break;
    at = tab + 1;
  }
}

std::string columnItemText(HWND list, int index, UINT lengthMessage, UINT textMessage) {
  LRESULT n = SendMessageA(list, lengthMessage, WPARAM(index), 0);
  if (n < 0) return {};
  // The extra byte is for the terminator that the list writes. The zero fill also means that a
  // failed text message leaves an empty string after the resize below.
  std::string out(static_cast<size_t>(n) + 1, '\0');
  SendMessageA(list, textMessage, WPARAM(index), reinterpret_cast<LPARAM>(out.data()));
  out.resize(strlen(out.c_str()));
  return out;
}

void drawColumnRow(const cColumnSet& columns, const DRAWITEMSTRUCT& draw, const cColumnRowLook& look,
                   UINT lengthMessage, UINT textMessage) {
  HDC dc = draw.hDC;
  RECT r = draw.rcItem;
  bool focused = (draw.itemState & ODS_FOCUS) != 0;
  // itemID is unsigned, and an empty list sends all bits set, which the cast turns into -1.
  if (static_cast<int>(draw.itemID) < 0) {
    if (focused) DrawFocusRect(dc, &r);
    return;
  }
  COLORREF back = look.lit ? GetSysColor(COLOR_HIGHLIGHT) : look.fill;
  COLORREF fore = look.lit ? GetSysColor(COLOR_HIGHLIGHTTEXT) : look.text;
  HBRUSH brush = CreateSolidBrush(back);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
  if (look.ticked) drawTickMark(dc, r.left, r.top, fore);
  // The frame has to follow FillRect, which would otherwise paint over it.
  if (focused) DrawFocusRect(dc, &r);
  HGDIOBJ oldFont = SelectObject(dc, look.font);
  std::string text = columnItemText(draw.hwndItem, static_cast<int>(draw.itemID), lengthMessage, textMessage);
  SetTextColor(dc, fore);
  SetBkMode(dc, TRANSPARENT);
  RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  if (look.tickColumn) inner.left = kTickedTextLeft;
  columns.draw(dc, inner, text.c_str(), look.maxBytes);
  // The device context belongs to the list, so its own font goes back in before returning.
  SelectObject(dc, oldFont);
}

// Each pass lies one pixel lower, which thickens the one-pixel pen. From (0, 0) the first runs (3,
// 5), (5, 7), (10, 2) and the last (3, 7), (5, 9), (10, 4).
void drawTickMark(HDC dc, int left, int top, COLORREF color) {
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ old = SelectObject(dc, pen);
  for (int i = 0; i < 3; ++i) {
    MoveToEx(dc, left + 3, top + 5 + i, nullptr);
    LineTo(dc, left + 5, top + 7 + i);
    LineTo(dc, left + 10, top + 2 + i);
  }
  // A pen can't be deleted properly while it is still selected, so the old one is restored first.
  SelectObject(dc, old);
  DeleteObject(pen);
}
