// Painting a running form: the background (the root item's fill colour or
// its picture tiled, scrolled with the form) and every item that has no
// control of its own, through the item's own painters.
#include <algorithm>

#include "core/value_type.h"
#include "forms/form_view.h"
#include "forms/user_item.h"
#include "platform/gdi/gdi.h"
#include "platform/window/paint.h"
#include "platform/window/window.h"
#include "services/app_info.h"
#include "shell/gdi_selection.h"
#include "storage/tables/table.h"

namespace {

bool meets(const RECT& a, const RECT& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

}  // namespace

LRESULT cFormView::onEraseBkgnd(HDC dc) {
  RECT client{};
  GetClientRect(hwnd, &client);
  if (!root)
    return 1;
  root->drawMode = ITEMDRAW_RUN;
  // The tiles start at the form's own top-left, wherever it is scrolled to.
  root->DrawComplex(dc, RECT{client.left - scrollX, client.top - scrollY, client.right, client.bottom});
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
  PaintScope painting(hwnd);
  HDC dc = painting.dc();
  drawItems(dc, painting.area());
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
    if (item->hasFlag(ITEMF_HIDDEN) || item->window)
      continue;
    const RECT r{item->rect.left - scrollX, item->rect.top - scrollY, item->rect.right - scrollX,
                 item->rect.bottom - scrollY};
    if (item->kind != ITEM_LINE && !meets(r, area))
      continue;
    item->drawMode = ITEMDRAW_RUN;
    const uint16_t fieldType =
        item->kind == ITEM_FIELD && table && item->fieldNo >= 0 ? table->fldType(item->fieldNo) : 0;
    switch (item->kind) {
      case ITEM_LINE:
        item->DrawLine(dc, item->linePoints[0] - scrollX, item->linePoints[1] - scrollY,
                       item->linePoints[2] - scrollX, item->linePoints[3] - scrollY);
        break;
      case ITEM_IMAGEBOX: item->DrawImage(dc, r, 0); break;
      case ITEM_BARCODE: item->drawBarcode(dc, r); break;
      case ITEM_WORD: item->drawWord(dc, r); break;
      case ITEM_FORM: item->draw(dc, r, nullptr); break;
      case ITEM_FIELD:
        if (fieldType == TYPE_IMAGE)
          item->DrawImage(dc, r, 0);
        else if (fieldType == TYPE_TEXT && item->contentState == CONTENT_RICHTEXT)
          item->drawWord(dc, r);
        else
          item->draw(dc, r, item->valueText);
        break;
      default: item->draw(dc, r, item->valueText); break;
    }
    ++drawn;
  }
  return drawn;
}

void cFormView::invalidateItem(cUserItem* item) {
  // The preview shows its page, not the items: the page window repaints
  // the records itself.
  if (!item || !hwnd || preview)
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
