// Painting the report view: the page white on a grey ground with a black
// shadow line right of and below it, at full size through the scroll
// position or fitted whole into the window, and the composed page drawn
// on it.
// Exercised by tests/forms/report_view_test.cpp.
#include <algorithm>

#include "forms/report_page_paint.h"
#include "forms/report_pages.h"
#include "forms/report_view.h"
#include "forms/user_item.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/window/paint.h"
#include "platform/window/window.h"
#include "services/app_info.h"
#include "shell/drawing.h"
#include "shell/gdi_selection.h"

namespace {

constexpr COLORREF kReportGround = 0x808080;
constexpr COLORREF kReportPageColour = 0xFFFFFF;

void blackLine(HDC dc, int x1, int y1, int x2, int y2) {
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
}

}  // namespace

// The barcode scales are printer dots per screen dot, so 600 dpi against 96 gives 6.25. A screen
// resolution still at zero gives 1 and spares the division.
ReportPaintOptions cReportView::paintOptions(int drawMode) const {
  ReportPaintOptions options;
  options.drawMode = drawMode;
  options.shownTexts = true;
  options.barcodeScaleX = screenDpiX ? static_cast<double>(printerDpiX) / screenDpiX : 1;
  options.barcodeScaleY = screenDpiY ? static_cast<double>(printerDpiY) / screenDpiY : 1;
  return options;
}

// In whole-page display the height is fitted first and the width follows from it; only if that is
// too wide does the width lead. With a gap of 10, a page of 800 by 1000 in a window of 300 by 510
// first gives 400 by 500, then 290 by 362.
SIZE cReportView::shownPageSize() const {
  if (!wholePage || !hwnd) return SIZE{pageWidth, pageHeight};
  RECT client{};
  GetClientRect(hwnd, &client);
  if (pageWidth <= 0 || pageHeight <= 0) return SIZE{0, 0};
  int height = std::max(1, static_cast<int>(client.bottom) - kReportPageGap);
  int width = static_cast<int>(static_cast<int64_t>(height) * pageWidth / pageHeight);
  if (client.right < width) {
    width = std::max(1, static_cast<int>(client.right) - kReportPageGap);
    height = static_cast<int>(static_cast<int64_t>(width) * pageHeight / pageWidth);
  }
  return SIZE{width, height};
}

void cReportView::onPaint() {
  PaintScope painting(hwnd);
  HDC dc = painting.dc();
  if (!dc) return;
  RECT client{};
  GetClientRect(hwnd, &client);
  HFONT appFont = qoApp()->fontDef();
  cSelectedObject font(dc, appFont ? HGDIOBJ(appFont) : HGDIOBJ(nullptr), false);
  const SIZE shown = shownPageSize();
  const int left = wholePage ? 0 : -scrollX, top = wholePage ? 0 : -scrollY;
  const int right = left + shown.cx, bottom = top + shown.cy;
  // The three fills together cover the window, because WM_ERASEBKGND leaves the old pixels
  // standing.
  qoFillRect(dc, left, top, right, bottom, kReportPageColour);
  qoFillRect(dc, right, 0, client.right, client.bottom, kReportGround);
  qoFillRect(dc, 0, bottom, right, client.bottom, kReportGround);
  {
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    cSelectedObject selected(dc, pen, true);
    // LineTo leaves out its end point, so ending at bottom + 2 fills the corner down to row bottom
    // + 1.
    blackLine(dc, right, 0, right, bottom + 2);
    blackLine(dc, right + 1, 0, right + 1, bottom + 2);
    blackLine(dc, 0, bottom, right + 2, bottom);
    blackLine(dc, 0, bottom + 1, right + 2, bottom + 1);
  }
  cUserItem* tree = pageTree();
  if (tree) {
    // The saved state undoes font, mapping and clipping at once, and takes the tiny font out of
    // the context before it is deleted.
    const int saved = SaveDC(dc);
    HFONT tiny = nullptr;
    if (wholePage) {
      // Text shrunk with the page stays a hint of text.
      tiny = CreateFontA(2, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Temp");
      if (tiny) SelectObject(dc, tiny);
      SetMapMode(dc, MM_ISOTROPIC);
      // In MM_ISOTROPIC the window extent must be set before the viewport extent, which GDI then
      // adjusts to keep the proportions. Neither may be zero.
      SetWindowExtEx(dc, std::max(1, pageWidth), std::max(1, pageHeight), nullptr);
      SetViewportExtEx(dc, std::max<int>(1, shown.cx), std::max<int>(1, shown.cy), nullptr);
    } else {
      SetViewportOrgEx(dc, left, top, nullptr);
    }
    // The clip is in page units, so it has to follow the mapping; it keeps elements off the shadow
    // and the ground.
    IntersectClipRect(dc, 0, 0, pageWidth, pageHeight);
    paintReportPage(dc, *tree, table, paintOptions(ITEMDRAW_RUN));
    RestoreDC(dc, saved);
    if (tiny) DeleteObject(tiny);
  }
}
