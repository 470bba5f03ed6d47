// Painting a running form: the background (the root item's fill colour or
// its picture tiled) and the items that have no control of their own:
// labels, boxes, lines, pictures, charts, and fields and variables shown
// as text.
#include <algorithm>

#include "controls/chart_library.h"
#include "core/image.h"
#include "core/value_type.h"
#include "forms/form_view.h"
#include "forms/user_item.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/window/paint.h"
#include "platform/window/window.h"
#include "services/app_info.h"
#include "shell/drawing.h"
#include "shell/gdi_selection.h"
#include "storage/tables/table.h"

namespace {

constexpr uint16_t kLayoutRight = 1;
constexpr uint16_t kLayoutCentre = 2;
constexpr uint16_t kLayoutMiddle = 4;

bool meets(const RECT& a, const RECT& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The item's frame inside its rectangle (right and bottom included); the
// area left inside it.
RECT drawFrame(HDC dc, const cUserItem& item, RECT r) {
  const int right = r.right + 1;
  const int bottom = r.bottom + 1;
  switch (item.borderStyle) {
    case BORDER_SINGLE:
      qoBox(dc, r.left, r.top, right, bottom, item.borderColor);
      return RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    case BORDER_SUNKEN:
      qoBoxSunken(dc, r.left, r.top, right, bottom);
      return RECT{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
    case BORDER_RAISED:
      qoBoxRaised(dc, r.left, r.top, right, bottom);
      return RECT{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
    case BORDER_ETCHED:
      qoBoxGroup(dc, r.left, r.top, right, bottom);
      return RECT{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
    default: return r;
  }
}

void drawText(HDC dc, const cUserItem& item, const RECT& inside, const char* text) {
  if (!text || !*text)
    return;
  UINT format = DT_NOPREFIX;
  format |= (item.textLayout & kLayoutRight) ? DT_RIGHT : (item.textLayout & kLayoutCentre) ? DT_CENTER : DT_LEFT;
  if (item.textLayout & kLayoutMiddle)
    format |= DT_VCENTER | DT_SINGLELINE;
  else
    format |= DT_WORDBREAK;
  RECT box{inside.left + 1, inside.top + 1, inside.right, inside.bottom};
  cSelectedObject font(dc, item.font() ? HGDIOBJ(item.font()) : HGDIOBJ(nullptr), false);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, item.textColor);
  DrawTextA(dc, text, -1, &box, format);
}

// The fill and frame of an item, then its text when it shows one.
void drawBoxed(HDC dc, const cUserItem& item, const RECT& r, const char* text) {
  if (!item.hasFlag(ITEMF_TRANSPARENT))
    qoFillRect(dc, r.left, r.top, r.right + 1, r.bottom + 1, item.fillColor);
  const RECT inside = item.hasFlag(ITEMF_TRANSPARENT) ? r : drawFrame(dc, item, r);
  drawText(dc, item, inside, text);
}

void drawPicture(HDC dc, const cUserItem& item, const cImage& picture, const RECT& r) {
  if (!item.hasFlag(ITEMF_TRANSPARENT))
    qoFillRect(dc, r.left, r.top, r.right + 1, r.bottom + 1, item.fillColor);
  const RECT inside = drawFrame(dc, item, r);
  RECT target{inside.left, inside.top, inside.right + 1, inside.bottom + 1};
  if (!picture.isEmpty())
    picture.show(dc, &target, item.pictureZoom, 1, 0);
}

// A chart inside its frame (a focus rectangle when it has no visible
// border), drawn by the chart attached to the item, if any.
void drawChartItem(HDC dc, const cUserItem& item, const RECT& r) {
  if (!item.hasFlag(ITEMF_TRANSPARENT))
    qoFillRect(dc, r.left, r.top, r.right + 1, r.bottom + 1, item.fillColor);
  RECT inside = drawFrame(dc, item, r);
  if (item.borderStyle == BORDER_NONE) {
    RECT focus{r.left, r.top, r.right + 1, r.bottom + 1};
    DrawFocusRect(dc, &focus);
    inside = RECT{r.left + 1, r.top + 1, r.right, r.bottom};
  }
  if (const auto* chart = static_cast<const cChart*>(item.control()))
    chart->draw(dc, RECT{inside.left, inside.top, inside.right + 1, inside.bottom + 1});
}

}  // namespace

LRESULT cFormView::onEraseBkgnd(HDC dc) {
  RECT client{};
  GetClientRect(hwnd, &client);
  if (!root)
    return 1;
  if (root->image().isEmpty()) {
    qoFillRect(dc, client.left, client.top, client.right, client.bottom, root->fillColor);
    return 1;
  }
  RECT whole{};
  root->image().boundary(&whole);
  const int width = whole.right - whole.left;
  const int height = whole.bottom - whole.top;
  if (width <= 0 || height <= 0)
    return 1;
  HRGN clip = CreateRectRgn(client.left, client.top, client.right, client.bottom);
  SelectClipRgn(dc, clip);
  for (int y = -scrollY % height; y < client.bottom; y += height)
    for (int x = -scrollX % width; x < client.right; x += width) {
      RECT tile{x, y, x + width, y + height};
      root->image().show(dc, &tile, 100, 0, 0);
    }
  SelectClipRgn(dc, nullptr);
  DeleteObject(clip);
  return 1;
}

void cFormView::onPaletteChanged(HWND changer) {
  if (changer == hwnd || IsChild(hwnd, changer))
    return;
  HDC dc = GetDC(hwnd);
  RECT client{};
  GetClientRect(hwnd, &client);
  drawItems(dc, client);
  ReleaseDC(hwnd, dc);
}

void cFormView::onPaint() {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(hwnd, &ps);
  drawItems(dc, ps.rcPaint);
  EndPaint(hwnd, &ps);
}

int cFormView::drawItems(HDC dc, const RECT& area) {
  if (!root)
    return 0;
  HFONT appFont = qoApp()->fontDef();
  cSelectedObject font(dc, appFont ? HGDIOBJ(appFont) : HGDIOBJ(nullptr), false);
  int drawn = 0;
  // The first child ends on top.
  for (int i = root->childCount() - 1; i >= 0; --i) {
    cUserItem* item = root->child(i);
    if (item->hasFlag(ITEMF_HIDDEN))
      continue;
    const RECT r{item->rect.left - scrollX, item->rect.top - scrollY, item->rect.right - scrollX,
                 item->rect.bottom - scrollY};
    if (item->kind != ITEM_LINE && !meets(r, area))
      continue;
    item->drawMode = ITEMDRAW_RUN;
    const bool windowless = item->window == nullptr;
    switch (item->kind) {
      case ITEM_FIELD:
        if (!windowless)
          continue;
        if (table && item->fieldNo >= 0 && table->fldType(item->fieldNo) == TYPE_IMAGE)
          drawPicture(dc, *item, item->image(), r);
        else
          drawBoxed(dc, *item, r, item->valueText);
        break;
      case ITEM_LABEL: drawBoxed(dc, *item, r, item->valueText); break;
      case ITEM_BOX: drawBoxed(dc, *item, r, nullptr); break;
      case ITEM_CHART: drawChartItem(dc, *item, r); break;
      case ITEM_LINE:
        qoLineEx(dc, item->linePoints[0] - scrollX, item->linePoints[1] - scrollY, item->linePoints[2] - scrollX,
                 item->linePoints[3] - scrollY, PS_SOLID, std::max<int>(1, item->lineWidth), item->borderColor);
        break;
      case ITEM_IMAGEBOX:
        if (!windowless)
          continue;
        drawPicture(dc, *item, item->image(), r);
        break;
      case ITEM_VAR:
      case ITEM_WORD:
        if (!windowless)
          continue;
        drawBoxed(dc, *item, r, item->valueText);
        break;
      case ITEM_FORM:
        if (!windowless)
          continue;
        drawBoxed(dc, *item, r, nullptr);
        break;
      default: continue;
    }
    ++drawn;
  }
  return drawn;
}

void cFormView::invalidateItem(cUserItem* item) {
  if (!item || !hwnd)
    return;
  RECT r{item->rect.left - scrollX, item->rect.top - scrollY, item->rect.right - scrollX + 1,
         item->rect.bottom - scrollY + 1};
  if (item->kind == ITEM_LINE) {
    r = RECT{std::min(item->linePoints[0], item->linePoints[2]) - scrollX - item->lineWidth,
             std::min(item->linePoints[1], item->linePoints[3]) - scrollY - item->lineWidth,
             std::max(item->linePoints[0], item->linePoints[2]) - scrollX + item->lineWidth + 1,
             std::max(item->linePoints[1], item->linePoints[3]) - scrollY + item->lineWidth + 1};
  }
  InvalidateRect(hwnd, &r, TRUE);
}
