// Exercised by tests/app/main_window_test.cpp.
#include "app/main_placement.h"

#include "app/main_window.h"
#include "core/document_messages.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window.h"

namespace {

// The document's area inside the main window, in screen coordinates.
RECT documentArea(HWND mainWindow, HWND document) {
  RECT area{};
  if (document) {
    GetWindowRect(document, &area);
    return area;
  }
  GetClientRect(mainWindow, &area);
  // The two points are the rectangle's corners, turned from client to screen coordinates so that
  // they can be compared with the window's outer rectangle.
  MapWindowPoints(mainWindow, nullptr, reinterpret_cast<POINT*>(&area), 2);
  // What the layout keeps from the client area: the top line and the
  // status bar.
  area.top += 1;
  if (HWND status = GetDlgItem(mainWindow, kStatusBarId)) {
    RECT bar{};
    GetClientRect(status, &bar);
    area.bottom -= bar.bottom;
  }
  return area;
}

// A window larger than the screen starts at 0, which keeps its top left corner in view: 1024 and
// 640 give 192, while 1024 and 1100 give -38 and so 0.
int centred(int screen, int size) {
  int at = (screen - size) / 2;
  return at < 1 ? 0 : at;
}

}  // namespace

RECT centredPlacement(HWND mainWindow, HWND document) {
  int preferredWidth = kEmptyDocumentWidth, preferredHeight = kEmptyDocumentHeight;
  if (document) {
    DWORD preferred = static_cast<DWORD>(SendMessageA(document, DOC_PREFSIZE, 0, 0));
    preferredWidth = LOWORD(preferred);
    preferredHeight = HIWORD(preferred);
  }
  RECT outer{};
  GetWindowRect(mainWindow, &outer);
  RECT inner = documentArea(mainWindow, document);
  // Only the margins around the document's area count, so the window can be measured off screen:
  // an outer span of 0 to 3000 around an inner one of 4 to 2996 adds 8 to the preferred width.
  int width = preferredWidth + (inner.left - outer.left) + (outer.right - inner.right);
  int height = preferredHeight + (inner.top - outer.top) + (outer.bottom - inner.bottom);
  int left = centred(GetSystemMetrics(SM_CXFULLSCREEN), width);
  int top = centred(GetSystemMetrics(SM_CYFULLSCREEN), height);
  return RECT{left, top, left + width, top + height};
}
