// Painting an object without a window: the dispatch by kind, the border,
// boxes, labels, list boxes, lines and the tiled background.
#include <algorithm>

#include "forms/user_item.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "shell/drawing.h"
#include "shell/gdi_selection.h"
#include "shell/text_draw.h"

void cUserItem::draw(HDC dc, const RECT& r, const char* text) {
  // While designing, a frame is wanted even around objects without a border, so that they can be
  // seen on the page.
  const int focus = isDesigning();
  switch (kind) {
    case ITEM_BOX: drawBox(dc, r, focus); break;
    case ITEM_BUTTON: drawButton(dc, r, focus); break;
    case ITEM_CHECKBOX: drawCheckBox(dc, r, focus); break;
    case ITEM_COMBOOLD:
    case ITEM_COMBOBOX: drawComboBox(dc, r, text); break;
    case ITEM_RADIO: drawRadioButton(dc, r, focus); break;
    case ITEM_LISTBOX: drawListBox(dc, r, focus); break;
    case ITEM_CALENDAR: drawCalendar(dc, r); break;
    case ITEM_MEDIA:
    // These kinds have no picture of their own without a window, so their name stands in for the
    // caller's text.
    case ITEM_SPLITTER: drawLabel(dc, r, name, focus); break;
    case ITEM_UPDOWN: drawUpDown(dc, r); break;
    case ITEM_CHART: drawChart(dc, r, focus); break;
    default: drawLabel(dc, r, text, focus); break;
  }
}

void cUserItem::DrawOutLine(HDC dc, const RECT& r, int style) {
  // The rectangle's right and bottom are the last units covered, while the box helpers get the
  // edge one past them: a right of 19 is passed as 20.
  const int right = r.right + 1;
  const int bottom = r.bottom + 1;
  switch (style) {
    case BORDER_SINGLE: qoBox(dc, r.left, r.top, right, bottom, borderColor); break;
    case BORDER_SUNKEN: qoBoxSunken(dc, r.left, r.top, right, bottom); break;
    case BORDER_RAISED: qoBoxRaised(dc, r.left, r.top, right, bottom); break;
    case BORDER_ETCHED: qoBoxGroup(dc, r.left, r.top, right, bottom); break;
    default: break;
  }
}

void cUserItem::paintText(HDC dc, const char* text, const RECT& box, COLORREF colour, UINT flags, HFONT font) {
  cSelectedObject selected(dc, font ? HGDIOBJ(font) : HGDIOBJ(nullptr), false);
  // Mode and colour are put back after drawing, so the next painter finds the context as it was.
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColour = SetTextColor(dc, colour);
  qoDrawText(dc, text, box.left, box.top, box.right, box.bottom, flags);
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
}

RECT cUserItem::deflatedByBorder(const RECT& r) const {
  // A sunken border is 2 wide, so 0, 0, 100, 20 becomes 2, 2, 98, 18; without a border the
  // rectangle stays as it is.
  const int w = borderWidth();
  return RECT{r.left + w, r.top + w, r.right - w, r.bottom - w};
}

void cUserItem::fillAndFrame(HDC dc, const RECT& r, int focus) {
  if (!hasFlag(ITEMF_TRANSPARENT))
    qoFillRect(dc, r.left, r.top, r.right, r.bottom, fillColor);
  // A transparent item never counts as having a visible border, so while designing it gets the
  // focus rectangle whatever its border style.
  if (isBorderVisible())
    DrawOutLine(dc, r, borderStyle);
  else if (focus)
    DrawFocusRect(dc, &r);
}

void cUserItem::drawBox(HDC dc, const RECT& r, int focus) { fillAndFrame(dc, r, focus); }

void cUserItem::drawLabel(HDC dc, const RECT& r, const char* text, int focus) {
  fillAndFrame(dc, r, focus);
  if (!text || !*text)
    return;
  // Text keeps at least one unit from the edge even when there is no border.
  const int inset = std::max(1, borderWidth());
  RECT box{r.left + inset, r.top + inset, r.right - inset, r.bottom - inset};
  UINT format = DT_WORDBREAK | DT_NOPREFIX;
  if (textLayout & ITEMTEXT_MIDDLE)
    format |= DT_VCENTER;
  const bool slanted = (italic & 0xFF) != 0;
  // Right alignment wins when the centre bit is set as well. Slanted letters lean past their cell,
  // so they get more room on the right: with a one-unit border and a right edge of 100, the box
  // ends at 99, then at 94 for italic and 98 for upright text.
  if (textLayout & ITEMTEXT_RIGHT) {
    format |= DT_RIGHT;
    box.right -= slanted ? 5 : 1;
  } else {
    if (textLayout & ITEMTEXT_CENTRE)
      format |= DT_CENTER;
    if (slanted) {
      box.left += 1;
      box.right -= 4;
    }
  }
  paintText(dc, text, box, textColor, format, fontHandle);
}

void cUserItem::drawListBox(HDC dc, const RECT& r, int focus) {
  // Filled whatever the flags say, unlike fillAndFrame, which leaves a transparent item unfilled.
  qoFillRect(dc, r.left, r.top, r.right, r.bottom, fillColor);
  // While designing, the border of a transparent list box is drawn too; with BORDER_NONE,
  // DrawOutLine still draws nothing.
  if (focus || isBorderVisible())
    DrawOutLine(dc, r, borderStyle);
  if (name.isBlank())
    return;
  paintText(dc, name, deflatedByBorder(r), textColor, DT_NOPREFIX, fontHandle);
}

void cUserItem::DrawLine(HDC dc, int x1, int y1, int x2, int y2) {
  // A stored width of 0 still gives one visible line. The explicit int is needed because lineWidth
  // is a 16-bit type and std::max wants both arguments alike.
  qoLineEx(dc, x1, y1, x2, y2, lineStyle, std::max<int>(1, lineWidth), borderColor);
}

void cUserItem::DrawComplex(HDC dc, const RECT& r) {
  RECT part{};
  if (!picture.isEmpty())
    picture.boundary(&part);
  const int w = part.right - part.left;
  const int h = part.bottom - part.top;
  // An empty picture leaves the rectangle at zero and ends here with the plain fill. The test also
  // guards the loops below, which would never advance with a step of 0.
  if (w <= 0 || h <= 0) {
    qoFillRect(dc, r.left, r.top, r.right, r.bottom, fillColor);
    return;
  }
  // A picture 40 wide over 0 to 100 starts tiles at 0, 40 and 80; the last is clipped to 80 to 100
  // but still drawn as 80 to 120.
  for (int y = r.top; y < r.bottom; y += h)
    for (int x = r.left; x < r.right; x += w) {
      const RECT tile{x, y, std::min(x + w, static_cast<int>(r.right)), std::min(y + h, static_cast<int>(r.bottom))};
      // Tiles scrolled out of sight cost nothing.
      if (!RectVisible(dc, &tile))
        continue;
      // IntersectClipRect can only narrow the clip region. Without the restore after each tile,
      // the second would be cut against the first and nothing of it would show.
      const int saved = SaveDC(dc);
      IntersectClipRect(dc, tile.left, tile.top, tile.right, tile.bottom);
      // Whole-size tile, cut at the box: the picture is never squeezed.
      const RECT whole{x, y, x + w, y + h};
      picture.show(dc, &whole, 100, 0, 0);
      RestoreDC(dc, saved);
    }
}
