// The layout window of the list preview ("qoLISTPREVIEW"): the page drawn
// by the code that prints it, mapped onto the window, with its guide lines;
// what lies under the mouse, the split cursors and the status comments;
// and the drags of margins, band heights, row heights and column widths
// that change the print format.
// Exercised by tests/tableview/list_preview_test.cpp.
#include <algorithm>
#include <cmath>

#include "core/error_state.h"
#include "core/messages.h"
#include "core/notification.h"
#include "platform/gdi/gdi.h"
#include "platform/window/caret.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "shell/doc_functions.h"
#include "shell/drawing.h"
#include "shell/library_objects.h"
#include "tableview/column_layout.h"
#include "tableview/list_preview.h"
#include "tableview/print_sheet.h"
#include "tableview/table_view.h"

namespace {

// Paints the page and turns mouse drags on its guide lines into new measurements. paintLayout sets
// the scale factors and renews the guide positions in the print sheet; layoutHitTest compares the
// mouse with those positions, and applyLayoutDrag converts the drag back into printer units, so
// both rely on a paint having come first. A drag is held in layoutDragCode and layoutDragPos from
// button down to button up. Codes 0 to 6 are horizontal lines, 7 to 99 vertical ones, and codes
// from 101 on are areas.
constexpr int kFirstColumnLine = 9;
constexpr int kLastLine = 99;
constexpr int kFirstColumnArea = 107;
// A line is caught within two pixels on either side: one at 100 answers from 98 to 102.
constexpr int kDragSlack = 2;
constexpr COLORREF kDragLineColour = 255;

// The status comment of a guide line or area.
const char* layoutComment(int code) {
  // The order follows the guide codes 0 to 8, which index this table directly.
  static const char* const kLines[] = {kMsgLayoutTopMargin,     kMsgLayoutBottomMargin,    kMsgLayoutTitleHeight,
                                       kMsgLayoutSubTitleHeight, kMsgLayoutTableBottom,    kMsgLayoutFieldNameHeight,
                                       kMsgLayoutRecordHeight,   kMsgLayoutLeftMargin,     kMsgLayoutRightMargin};
  if (code >= 0 && code < kFirstColumnLine) return kLines[code];
  if (code >= kFirstColumnLine && code <= kLastLine) return kMsgLayoutFieldWidth;
  switch (code) {
    case 101: return kMsgLayoutTitleArea;
    case 102: return kMsgLayoutSubTitleArea;
    case 103: return kMsgLayoutFieldNameArea;
    case 104: return kMsgLayoutFooterArea;
    // A miss (-1) gives an empty text, which replaces the comment shown for the last line or area.
    default: return code >= kFirstColumnArea ? kMsgLayoutFieldArea : "";
  }
}

RECT layoutClient(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  return r;
}

// Converts window pixels to printer units, dropping the fraction: at 96 screen and 600 printer
// dots per inch the factor is 6.25, so 10 pixels become 62 units.
int toDevice(int pixels, double unscale) { return static_cast<int>(pixels * unscale); }

// Tenths of a millimetre of a distance in device units.
int tenthsOf(int device, int dpi) { return dpi > 0 ? std::max(0, device * 254 / dpi) : 0; }

// The upper bound keeps the result within 16 bits: -5 becomes 20 and 70000 becomes 65535.
uint16_t atLeast20(int height) { return static_cast<uint16_t>(std::clamp(height <= 20 ? 20 : height, 20, 0xFFFF)); }

}  // namespace

void cListPreview::paintLayout(HDC dc) {
  cPrintSheet* s = view_.printSheet;
  // Each of these values is a divisor or an extent further down, so a zero would break the
  // mapping.
  if (!s || !layoutWindow || s->paperCx <= 0 || s->paperCy <= 0 || s->printerDpiX <= 0 || s->printerDpiY <= 0 ||
      s->screenDpiX <= 0 || s->screenDpiY <= 0)
    return;
  const RECT client = layoutClient(layoutWindow);
  if (client.right <= 0 || client.bottom <= 0) return;
  SetMapMode(dc, MM_ISOTROPIC);
  if (wholePage) {
    // In MM_ISOTROPIC mode the window extent has to be set before the viewport extent, which GDI
    // fits to it.
    SetWindowExtEx(dc, s->paperCx, s->paperCy, nullptr);
    SetViewportExtEx(dc, client.right, client.bottom, nullptr);
    s->scaleX = static_cast<double>(client.right) / s->paperCx;
    s->scaleY = static_cast<double>(client.bottom) / s->paperCy;
  } else {
    SetWindowExtEx(dc, s->printerDpiX, s->printerDpiY, nullptr);
    SetViewportExtEx(dc, s->screenDpiX, s->screenDpiY, nullptr);
    // The same ratio as the mapping, kept for the mouse code: 96 / 600 gives 0.16, and its inverse
    // 6.25.
    s->scaleX = static_cast<double>(s->screenDpiX) / s->printerDpiX;
    s->scaleY = static_cast<double>(s->screenDpiY) / s->printerDpiY;
  }
  s->unscaleX = 1 / s->scaleX;
  s->unscaleY = 1 / s->scaleY;
  // The printable area placed on the whole paper.
  const int dx = s->marginLeft * s->printerDpiX / 254 - s->marginRect.left;
  // Margins are in tenths of a millimetre, 254 to the inch: 100 at 600 dots per inch makes 236
  // units.
  const int dy = s->marginTop * s->printerDpiY / 254 - s->marginRect.top;
  // Must come before drawPage, or lines of the page painted earlier could still be hit.
  s->resetGuides();
  s->drawPage(dc, s->curPage, dx, dy, nullptr, nullptr, layoutGuides);
}

// Returns a line's code, an area's code or -1. Lines go before areas, and where two lines are
// close together the lower code wins. The first -1 in the list ends the search.
int cListPreview::layoutHitTest(int x, int y) const {
  if (!view_.printSheet) return -1;
  const int32_t* line = view_.printSheet->guidePos;
  for (int code = 0; code <= kLastLine && line[code] != -1; ++code) {
    const int distance = line[code] - (code > 6 ? x : y);
    if (distance >= -kDragSlack && distance <= kDragSlack) return code;
  }
  // Outside the four margin lines there is no area, nor while the table's bottom line (4) is still
  // zero.
  if (x < line[7] || x > line[8] || y < line[0] || y > line[1] || line[4] == 0) return -1;
  // The bands are tested from the top down, so each test needs just its lower edge.
  if (y < line[2]) return 101;
  if (y < line[3]) return 102;
  if (y < line[5]) return 103;
  if (y > line[4]) return 104;
  // Finds the first column whose right border lies beyond the mouse: with borders at 80 and 150, x
  // = 100 gives code 10 and so area 108. Right of the last border it is a miss.
  for (int code = kFirstColumnLine; code <= kLastLine && line[code] != -1; ++code)
    if (x < line[code]) return kFirstColumnArea + (code - kFirstColumnLine);
  return -1;
}

// Drawing the same line twice restores the pixels under it, so each line drawn must be drawn again
// at exactly the same position to remove it.
void cListPreview::layoutXorLine(int code, int position) {
  if (!layoutWindow) return;
  const RECT client = layoutClient(layoutWindow);
  HDC dc = GetDC(layoutWindow);
  if (code > 6) qoLineXor(dc, position, 0, position, client.bottom, kDragLineColour);
  else qoLineXor(dc, 0, position, client.right, position, kDragLineColour);
  ReleaseDC(layoutWindow, dc);
}

void cListPreview::layoutMouseMove(int x, int y) {
  if (layoutDragCode >= 0) {
    // Removes the line at its old place before the position changes.
    layoutXorLine(layoutDragCode, layoutDragPos);
    layoutDragPos = layoutDragCode > 6 ? x : y;
    layoutXorLine(layoutDragCode, layoutDragPos);
    return;
  }
  const int code = layoutGuides ? layoutHitTest(x, y) : -1;
  LibraryCursor cursor = LibraryCursor::Arrow;
  if (code >= 7 && code <= kLastLine) cursor = LibraryCursor::VSplit;
  else if (code >= 0 && code <= 6) cursor = LibraryCursor::HSplit;
  // Set on each move, because WM_SETCURSOR is answered without choosing a cursor over the client
  // area.
  SetCursor(qolObjects().cursors[int(cursor)]);
  qoNotifyComment(view_.hwnd, layoutComment(code));
}

void cListPreview::layoutButtonDown(int x, int y) {
  // Taken before the guides are checked, so a click brings the keys to this window with the guides
  // hidden too.
  SetFocus(layoutWindow);
  if (!layoutGuides) return;
  const int code = layoutHitTest(x, y);
  // Areas have codes above the last line and cannot be dragged.
  if (code < 0 || code > kLastLine) return;
  // Keeps the moves and the release coming when the mouse leaves the window.
  SetCapture(layoutWindow);
  layoutDragCode = code;
  layoutDragPos = code > 6 ? x : y;
  layoutXorLine(code, layoutDragPos);
}

void cListPreview::layoutButtonUp(int x, int y) {
  if (layoutDragCode < 0) return;
  const int code = layoutDragCode;
  layoutXorLine(code, layoutDragPos);
  // The drag ends before the capture is released and the change applied, so a mouse move handled
  // meanwhile draws no drag line. The local copy of the code is what applyLayoutDrag gets.
  layoutDragCode = -1;
  ReleaseCapture();
  applyLayoutDrag(code, x, y);
}

void cListPreview::applyLayoutDrag(int code, int x, int y) {
  cPrintSheet* s = view_.printSheet;
  if (!s || !layoutWindow || code < 0 || code > kLastLine) return;
  const RECT client = layoutClient(layoutWindow);
  const int32_t* line = s->guidePos;
  // The new margins are tried on copies and reach the sheet after the metrics have been accepted.
  uint16_t margins[4] = {s->marginLeft, s->marginTop, s->marginRight, s->marginBottom};
  switch (code) {
    // With a factor of 6.25, y = 40 is 250 units, which at 600 dots per inch makes 105 tenths of a
    // millimetre.
    case 0: margins[1] = static_cast<uint16_t>(tenthsOf(toDevice(y, s->unscaleY), s->printerDpiY)); break;
    case 1:
      margins[3] = static_cast<uint16_t>(tenthsOf(toDevice(client.bottom - y, s->unscaleY), s->printerDpiY));
      break;
    case 2: s->titleHeight = atLeast20(s->titleHeight + toDevice(y - line[2], s->unscaleY)); break;
    case 3: s->subTitleHeight = atLeast20(s->subTitleHeight + toDevice(y - line[3], s->unscaleY)); break;
    // The footer lies below this line, so dragging it down makes the footer lower, hence the
    // minus.
    case 4: s->footerHeight = atLeast20(s->footerHeight - toDevice(y - line[4], s->unscaleY)); break;
    case 5:
      s->fieldNameHeight = static_cast<uint16_t>(std::clamp(toDevice(y - line[3], s->unscaleY), 40, 0xFFFF));
      break;
    case 6: {
      int height = std::clamp(toDevice(y - line[5], s->unscaleY), 40, 0xFFFF);
      // Two rows at least fit the body; a body too low for two rows of
      // one unit keeps rows of one unit.
      const int body = s->bodyRect.bottom - s->bodyRect.top - s->fieldNameHeight;
      while (height > 1 && body / height < 2) --height;
      s->recordHeight = static_cast<uint16_t>(height);
      break;
    }
    case 7: margins[0] = static_cast<uint16_t>(tenthsOf(toDevice(x, s->unscaleX), s->printerDpiX)); break;
    case 8:
      margins[2] = static_cast<uint16_t>(tenthsOf(toDevice(client.right - x, s->unscaleX), s->printerDpiX));
      break;
    default: {
      const int strips = s->stripCount > 0 ? s->stripCount : 1;
      const int column = s->stripStart[s->curPage % strips] + (code - kFirstColumnLine);
      // The column's left edge is the left margin line for the strip's first column and the
      // previous column's border for the others.
      const int before = code == kFirstColumnLine ? line[7] : line[code - 1];
      // The minimum of 20 is in window pixels, before the conversion to printer units.
      const int width = std::max(x - before, 20);
      if (s->fids && s->fids->isValidFid(column)) {
        s->fids->setCx(column, toDevice(width, s->unscaleX));
        s->fids->calcFidX();
      }
      break;
    }
  }
  if (s->fids) {
    // The columns hold their own copies of both heights, which must match the sheet's before the
    // metrics are calculated.
    s->fids->headerCy = static_cast<int16_t>(s->fieldNameHeight);
    s->fids->rowCy = static_cast<int16_t>(s->recordHeight);
  }
  const int pagesBefore = s->lastPage;
  if (!calcPrintMetrics2(s, s->printerName, &s->orientation, &s->paperSize, &s->paperLength, &s->paperWidth, s->flags,
                         &margins[0], &margins[1], &margins[2], &margins[3])) {
    qoErrorShow(view_.hwnd);
    // The page keeps the metrics of the margins it had.
    s->calcMetrics();
    qoErrorClear();
    previewChanged(pagesBefore);
    return;
  }
  // Taken from the array, whose elements calcPrintMetrics2 received by address.
  s->marginLeft = margins[0];
  s->marginTop = margins[1];
  s->marginRight = margins[2];
  s->marginBottom = margins[3];
  s->modified = 1;
  previewChanged(pagesBefore);
}

void cListPreview::toggleGuides() {
  layoutGuides = !layoutGuides;
  if (layoutWindow) InvalidateRect(layoutWindow, nullptr, TRUE);
}

extern "C" LRESULT CALLBACK ListLayoutProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    // The view comes in as the creation parameter and is kept in the window's extra bytes, so the
    // window class must reserve room for a pointer.
    SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(create ? create->lpCreateParams : nullptr));
    return 0;
  }
  auto* view = reinterpret_cast<cTableView*>(GetWindowLongPtrA(window, 0));
  // Messages that arrive before the pointer is stored, or while the view does not hold this window
  // as its layout window, get the default handling.
  if (!view || view->listPreview.layoutWnd() != window) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT: {
      PaintScope painting(window);
      HDC dc = painting.dc();
      view->listPreview.paintLayout(dc);
      return 0;
    }
    // In whole-page mode the scale follows the window's size, so the entire page is drawn again,
    // not just the part uncovered.
    case WM_SIZE: InvalidateRect(window, nullptr, TRUE); return 0;
    case WM_SETCURSOR:
      // Over the page the mouse moves choose the cursor.
      if (LOWORD(lParam) == HTCLIENT) return TRUE;
      break;
    case WM_MOUSEMOVE: view->listPreview.layoutMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_LBUTTONDOWN: view->listPreview.layoutButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_LBUTTONUP: view->listPreview.layoutButtonUp(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_RBUTTONUP: {
      const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
      POINT at{x, y};
      ClientToScreen(window, &at);
      // The hit test needs client coordinates, while the menu is placed in screen coordinates.
      view->listPreview.layoutContextMenu(view->listPreview.layoutHitTest(x, y), at.x, at.y);
      return 0;
    }
    case WM_KEYDOWN: view->listPreview.previewKey(static_cast<int>(wParam)); return 0;
    case WM_COMMAND: view->listPreview.layoutCommand(LOWORD(wParam)); return 0;
    default: break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
