// Exercised by tests/tableview/list_preview_test.cpp.
// Exercised by tests/forms/form_preview_test.cpp.
#include "shell/preview_page.h"

#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window.h"
#include "shell/drawing.h"

// Places the preview's sheet and paints what lies around it. The client rectangles are taken to
// start at 0,0, so right and bottom serve as width and height.
RECT fittedPreviewPage(const RECT& client, int paperCx, int paperCy) {
  if (paperCx <= 0 || paperCy <= 0) return RECT{};
  // A 210 x 297 paper in a 1000 x 500 client becomes 339 x 480, at left 330 and top 10.
  int height = client.bottom * 24 / 25;
  int width = height * paperCx / paperCy;
  if (width > client.right) {
    width = client.right * 24 / 25;
    height = width * paperCy / paperCx;
  }
  int left = (client.right - width) / 2, top = (client.bottom - height) / 2;
  return RECT{left, top, left + width, top + height};
}

// Paper 800 in client 600 scrolls 240; paper 500 would give -60 and so 0.
int previewScrollLimit(int paper, int client) { return std::max(0, paper - client + 2 * kPreviewInset); }

void erasePreviewBack(HDC dc, HWND view) {
  RECT client{};
  GetClientRect(view, &client);
  qoFillRect(dc, 0, 0, client.right, client.bottom, GetSysColor(COLOR_BTNSHADOW));
}

void paintPreviewShadow(HDC dc, HWND view, HWND page) {
  if (!page) return;
  RECT sheet{};
  GetWindowRect(page, &sheet);
  MapWindowPoints(nullptr, view, reinterpret_cast<POINT*>(&sheet), 2);
  // Both strips start 2 pixels in, so the shadow looks offset down and right.
  qoFillRect(dc, sheet.right, sheet.top + 2, sheet.right + 2, sheet.bottom + 2, RGB(0, 0, 0));
  qoFillRect(dc, sheet.left + 2, sheet.bottom, sheet.right + 2, sheet.bottom + 2, RGB(0, 0, 0));
}
