// Exercised by tests/controls/rich_text_drawing_test.cpp.
#include "outside/qote/print_document.h"

#include <algorithm>
#include <cstdlib>

#include "outside/qote/layout.h"
#include "platform/print/printer_types.h"

namespace qote {

void displayDocument(HDC dc, const RichDocument& doc, const RECT& box) {
  // The box is in the context's logical units: a page mapped from screen
  // units to a printer's dots lays the text out in those units too.
  int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  if (dpi <= 0) dpi = 96;
  POINT inch[2] = {{0, 0}, {0, dpi}};
  if (DPtoLP(dc, inch, 2) && inch[1].y != inch[0].y) dpi = std::abs(inch[1].y - inch[0].y);
  FontCache fonts(dpi);
  Layout layout;
  layout.build(doc, std::max<int>(1, box.right - box.left), fonts);
  // Only whole lines inside the box.
  int bottom = box.bottom - box.top;
  const std::vector<Line>& lines = layout.lines();
  int fits = 0;
  for (const Line& line : lines) {
    if (line.top + line.height > bottom) break;
    fits = line.top + line.height;
  }
  RECT clip{box.left, box.top, box.right, box.top + fits};
  drawDocument(dc, doc, layout, fonts, POINT{box.left, box.top}, clip, {}, {});
}

bool printDocument(HDC printer, const RichDocument& doc, const char* title) {
  int dpi = GetDeviceCaps(printer, LOGPIXELSY);
  if (dpi <= 0) dpi = 600;
  int pageWidth = GetDeviceCaps(printer, HORZRES);
  int pageHeight = GetDeviceCaps(printer, VERTRES);
  int margin = dpi;
  int width = std::max(1, pageWidth - 2 * margin);
  int height = std::max(1, pageHeight - 2 * margin);
  FontCache fonts(dpi);
  Layout layout;
  layout.build(doc, width, fonts);
  DOCINFOA info{};
  info.cbSize = sizeof info;
  info.lpszDocName = title;
  if (StartDocA(printer, &info) <= 0) return false;
  const std::vector<Line>& lines = layout.lines();
  size_t next = 0;
  bool ok = true;
  do {
    if (StartPage(printer) <= 0) {
      ok = false;
      break;
    }
    // The page takes whole lines from `next` on; a line higher than a
    // page goes on a page of its own.
    int pageTop = next < lines.size() ? lines[next].top : 0;
    size_t stop = next;
    while (stop < lines.size() && (stop == next || lines[stop].top + lines[stop].height - pageTop <= height)) ++stop;
    RECT clip{margin, margin, margin + width, margin + height};
    if (stop > next) {
      int bottom = lines[stop - 1].top + lines[stop - 1].height - pageTop;
      clip.bottom = margin + std::min(height, bottom);
      drawDocument(printer, doc, layout, fonts, POINT{margin, margin - pageTop}, clip, {}, {});
    }
    if (EndPage(printer) <= 0) {
      ok = false;
      break;
    }
    next = stop;
  } while (next < lines.size());
  EndDoc(printer);
  return ok;
}

}  // namespace qote
