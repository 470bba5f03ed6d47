#include "controls/column_text.h"

#include <cstring>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"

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
  std::string line(text, strnlen(text, maxBytes));
  size_t at = 0;
  int left = area.left;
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
