// Painting a running form: the background (the root item's fill colour or
// its picture tiled, scrolled with the form) and every item that has no
// control of its own, through the item's own painters.
// Exercised by tests/forms/form_view_test.cpp.
#include <algorithm>

#include "core/value_type.h"
#include "forms/form_surface.h"
#include "forms/form_view.h"
#include "forms/user_item.h"
#include "platform/gdi/gdi.h"
#include "platform/window/paint.h"
#include "platform/window/window.h"
#include "services/app_info.h"
#include "shell/gdi_selection.h"
#include "storage/tables/table.h"

namespace {

// Painting runs in two steps: the root item fills the background on erase, then drawItems goes
// over the windowless children, for the damaged area on a paint or the whole client area after a
// palette change. Items keep their places in form coordinates, and scrollX and scrollY are
// subtracted just before drawing or invalidating. The rectangle test counts touching edges as
// meeting, so an item ending at 100 is drawn for an area starting at 100. A change to one item
// comes back into this path through invalidateItem.
bool meets(const RECT& a, const RECT& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

}  // namespace

// Both exits give 1, which tells Windows that the background is done, even while the form has no
// root to draw.
LRESULT cFormSurface::onEraseBkgnd(HDC dc) {
  RECT client{};
  GetClientRect(view_.hwnd, &client);
  if (!view_.root)
    return 1;
  view_.root->drawMode = ITEMDRAW_RUN;
  // The tiles start at the form's own top-left, wherever it is scrolled to.
  view_.root->DrawComplex(dc, RECT{client.left - view_.scrollX, client.top - view_.scrollY, client.right, client.bottom});
  return 1;
}

void cFormSurface::onPaletteChanged(HWND changer) {
  // Windows sends this message to the window that changed the palette too. Answering the form's
  // own or a child's change could set off another change and repeat without end.
  if (changer == view_.hwnd || IsChild(view_.hwnd, changer))
    return;
  HDC dc = GetDC(view_.hwnd);
  RECT client{};
  GetClientRect(view_.hwnd, &client);
  drawItems(dc, client);
  ReleaseDC(view_.hwnd, dc);
}

void cFormSurface::onPaint() {
  PaintScope painting(view_.hwnd);
  HDC dc = painting.dc();
  drawItems(dc, painting.area());
}

int cFormSurface::drawItems(HDC dc, const RECT& area) {
  if (!view_.root)
    return 0;
  HFONT appFont = qoApp()->fontDef();
  cSelectedObject font(dc, appFont ? HGDIOBJ(appFont) : HGDIOBJ(nullptr), false);
  int drawn = 0;
  // The first child ends on top.
  for (int i = view_.root->childCount() - 1; i >= 0; --i) {
    cUserItem* item = view_.root->child(i);
    // An item with a window is painted by that window, so drawing it here as well would paint it
    // twice.
    if (item->hasFlag(ITEMF_HIDDEN) || item->window)
      continue;
    const RECT r{item->rect.left - view_.scrollX, item->rect.top - view_.scrollY, item->rect.right - view_.scrollX,
                 item->rect.bottom - view_.scrollY};
    // A line is drawn from linePoints, not from rect, so its rect cannot decide whether it is
    // outside the area.
    if (item->kind != ITEM_LINE && !meets(r, area))
      continue;
    item->drawMode = ITEMDRAW_RUN;
    // The type is asked for only with a table and a valid field number. Otherwise it is 0, and the
    // field is drawn from valueText.
    const uint16_t fieldType =
        item->kind == ITEM_FIELD && view_.table && item->fieldNo >= 0 ? view_.table->fldType(item->fieldNo) : 0;
    switch (item->kind) {
      case ITEM_LINE:
        item->DrawLine(dc, item->linePoints[0] - view_.scrollX, item->linePoints[1] - view_.scrollY,
                       item->linePoints[2] - view_.scrollX, item->linePoints[3] - view_.scrollY);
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

void cFormSurface::invalidateItem(cUserItem* item) {
  // The preview shows its page, not the items: the page window repaints
  // the records itself.
  if (!item || !view_.hwnd || view_.preview)
    return;
  // The extra 1 takes in the right and bottom edges, which InvalidateRect leaves out. With left
  // 10, right 50 and scrollX 20 the range is -10 to 31.
  RECT r{item->rect.left - view_.scrollX, item->rect.top - view_.scrollY, item->rect.right - view_.scrollX + 1,
         item->rect.bottom - view_.scrollY + 1};
  if (item->kind == ITEM_LINE) {
    // A line may run in either direction, so min and max put its ends in order, and lineWidth
    // widens the area for thick strokes. From x 80 to 20 with width 3 and no scrolling, this
    // covers 17 to 84.
    r = RECT{std::min(item->linePoints[0], item->linePoints[2]) - view_.scrollX - item->lineWidth,
             std::min(item->linePoints[1], item->linePoints[3]) - view_.scrollY - item->lineWidth,
             std::max(item->linePoints[0], item->linePoints[2]) - view_.scrollX + item->lineWidth + 1,
             std::max(item->linePoints[1], item->linePoints[3]) - view_.scrollY + item->lineWidth + 1};
  }
  // TRUE asks for the background to be erased first, so that the old text or picture does not show
  // through the new one.
  InvalidateRect(view_.hwnd, &r, TRUE);
}
