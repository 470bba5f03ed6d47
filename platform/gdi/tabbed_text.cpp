// Text with tab stops, as lists with columns draw it: each run between tabs
// is drawn as plain text and a tab moves the pen to the next stop.
// Exercised by tests/platform/listbox_test.cpp.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"

namespace {

struct TabStops {
  int count;
  const INT* stops;
  int step;  // the default spacing: eight average characters, or the one stop given

  TabStops(HDC dc, int tabCount, const INT* tabStops) : count(tabStops ? std::max(tabCount, 0) : 0), stops(tabStops) {
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    step = std::max<int>(tm.tmAveCharWidth * 8, 1);
    if (count == 1) {
      if (stops[0] > 0) step = stops[0];
      count = 0;
    }
  }

  // The stop after pen position `x` (relative to the origin).
  int next(int x) const {
    for (int i = 0; i < count; ++i)
      if (stops[i] > x) return stops[i];
    return (x / step + 1) * step;
  }
};

// Walks the runs between tabs; `run` gets each run's start, length and pen
// position (relative to the origin). Answers the width.
template <class Run>
int layout(HDC dc, LPCSTR text, int count, const TabStops& tabs, int start, Run run) {
  int pen = start;
  int i = 0;
  while (i < count) {
    int j = i;
    while (j < count && text[j] != '\t') j += static_cast<unsigned char>(text[j]) >= 0x80 && j + 1 < count ? 2 : 1;
    if (j > i) {
      SIZE size{};
      GetTextExtentPoint32A(dc, text + i, j - i, &size);
      run(i, j - i, pen);
      pen += size.cx;
    }
    if (j < count) pen = tabs.next(pen);
    i = j + 1;
  }
  return pen - start;
}

int lineHeight(HDC dc) {
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  return tm.tmHeight;
}

}  // namespace

extern "C" {

LONG TabbedTextOutA(HDC dc, int x, int y, LPCSTR text, int count, int tabCount, const INT* tabStops, int origin) {
  if (!text) return 0;
  if (count < 0) count = 0;
  TabStops tabs(dc, tabCount, tabStops);
  int width = layout(dc, text, count, tabs, x - origin, [&](int at, int length, int pen) {
    TextOutA(dc, origin + pen, y, text + at, length);
  });
  return static_cast<LONG>(MAKELONG(width, lineHeight(dc)));
}

DWORD GetTabbedTextExtentA(HDC dc, LPCSTR text, int count, int tabCount, const INT* tabStops) {
  if (!text) return 0;
  if (count < 0) count = 0;
  TabStops tabs(dc, tabCount, tabStops);
  int width = layout(dc, text, count, tabs, 0, [](int, int, int) {});
  return MAKELONG(width, lineHeight(dc));
}
}
