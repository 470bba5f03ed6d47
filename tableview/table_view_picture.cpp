// The grid's picture in another device context: what a form prints or
// previews for a sub-table item. Black lines on white, the header's names
// centred, the values plain, from the grid's top row down as far as the
// rectangle reaches; nothing of the live window (selections, block
// cursor, editor) shows.
// Exercised by tests/tableview/grid_picture_test.cpp.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "shell/drawing.h"
#include "storage/tables/record_field_flags.h"
#include "storage/tables/table.h"
#include "tableview/column_layout.h"
#include "tableview/grid_painter.h"
#include "tableview/table_view.h"

namespace {

constexpr COLORREF kPictureInk = RGB(0, 0, 0);
constexpr COLORREF kPicturePaper = RGB(255, 255, 255);

// Text centred in a box, several lines when it does not fit on one; the
// lines as a block in the middle of the box's height.
void drawCentredWrapped(HDC dc, const std::string& text, RECT box) {
  RECT measured = box;
  DrawTextA(dc, text.c_str(), -1, &measured, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
  int height = measured.bottom - measured.top;
  if (height < box.bottom - box.top) box.top += (box.bottom - box.top - height) / 2;
  DrawTextA(dc, text.c_str(), -1, &box, DT_CENTER | DT_WORDBREAK);
}

}  // namespace

int cGridPainter::pictureHeader(HDC dc, int rows, int width, int height) {
  SetTextColor(dc, kPictureInk);
  SetBkMode(dc, TRANSPARENT);
  int bottom = std::min(view_.fid->headerCy + rows * view_.fid->rowCy - 1, height);
  int headerBottom = std::min<int>(view_.fid->headerCy, height);
  int first = view_.kSelectorCx + view_.fid->x(view_.fid->left());
  qoLine(dc, first - 1, 0, first - 1, bottom, kPictureInk);
  int right = first - 1;
  for (int k = view_.fid->left(); k < view_.fid->count(); ++k) {
    if (!view_.fid->isVisible(k)) continue;
    int left = view_.kSelectorCx + view_.fid->x(k);
    if (left > width) break;
    int edge = left + view_.fid->cx(k) - 1;
    if (edge < width) qoLine(dc, edge, 0, edge, bottom, kPictureInk);
    cString name;
    view_.table->fldName(view_.fid->fldNo(k), name);
    const char* text = name;
    std::string shown = text ? text : "";
    if (view_.table->fldIsPrimary(view_.fid->fldNo(k))) shown = "(" + shown + ")";
    drawCentredWrapped(dc, shown, RECT{left, 0, std::min(edge, width), headerBottom});
    right = edge;
  }
  return std::min(right, width);
}

void cGridPainter::draw_image(HDC dc, const RECT* area) {
  if (!area || !view_.fid || !view_.table) return;
  const int width = area->right - area->left;
  const int height = area->bottom - area->top;
  if (width <= 0 || height <= 0) return;
  const int rows = rowsToDraw(height);
  const int saved = SaveDC(dc);
  // The rectangle's corner becomes the origin in the context's own units:
  // a sheet's page is scaled to the printer, a fitted preview down.
  OffsetWindowOrgEx(dc, -area->left, -area->top, nullptr);
  IntersectClipRect(dc, 0, 0, width, height);
  qoFillRect(dc, 0, 0, width, height, kPicturePaper);
  const int right = pictureHeader(dc, rows, width, height);
  qoLine(dc, 0, view_.fid->headerCy - 1, right + 1, view_.fid->headerCy - 1, kPictureInk);
  std::vector<char> blank(view_.scratch.size(), 0);
  const int selectorRight = std::min(width, static_cast<int>(view_.kSelectorCx));
  for (int i = 0; i < rows; ++i) {
    const long r = view_.topRno + i;
    const int top = rowTop(r);
    if (top >= height) break;
    const char* buffer = blank.data();
    if (r == view_.table->curRno()) {
      buffer = view_.record;
    } else if (r < view_.entries()) {
      view_.getRecord(r, view_.scratch.data());
      buffer = view_.scratch.data();
    }
    const char* mark = r >= view_.entries() ? "+" : (static_cast<uint8_t>(buffer[0]) & RECFLAG_DELETED) ? "~" : nullptr;
    if (mark) {
      RECT strip{0, top, selectorRight, top + view_.fid->rowCy - 1};
      SetTextColor(dc, kPictureInk);
      SetBkMode(dc, TRANSPARENT);
      DrawTextA(dc, mark, -1, &strip, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    for (int k = view_.fid->left(); k < view_.fid->count(); ++k) {
      if (!view_.fid->isVisible(k)) continue;
      RECT cell{};
      editRect(&cell, k, r);
      if (cell.left > width) break;
      disp_fld(dc, r, k, buffer, cell, 1, 0);
    }
    const int bottom = top + view_.fid->rowCy - 1;
    if (bottom < height) qoLine(dc, 0, bottom, right + 1, bottom, kPictureInk);
  }
  RestoreDC(dc, saved);
}
