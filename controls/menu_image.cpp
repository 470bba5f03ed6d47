/*
 * Paints one menu item in two independent parts, the picture box and then the caption, both placed
 * from the item's rectangle and both choosing their look from the same state bits. Grayed or
 * disabled comes before checked and selected in the picture, and before selected in the caption's
 * text colours. The caption's background still follows the selection.
 */
#include "controls/menu_image.h"

#include <algorithm>

#include "controls/button_face.h"
#include "platform/gdi/text.h"
#include "platform/window/system_metrics.h"
#include "shell/drawing.h"
#include "shell/text_draw.h"

namespace {

constexpr unsigned kItemSelected = 1, kItemGrayed = 2, kItemDisabled = 4, kItemChecked = 8;
constexpr int kBox = 18;
// Leaves 3 pixels between the 18-pixel box and the caption.
constexpr int kCaptionLeft = 21;

void fill(HDC dc, RECT r, int colourIndex) { FillRect(dc, &r, GetSysColorBrush(colourIndex)); }

// Top and left in one colour, bottom and right (one pixel in) in another.
void frame(HDC dc, const RECT& r, int topLeft, int bottomRight) {
  qoLine(dc, r.left, r.top, r.right, r.top, GetSysColor(topLeft));
  qoLine(dc, r.left, r.top, r.left, r.bottom, GetSysColor(topLeft));
  qoLine(dc, r.left, r.bottom - 1, r.right, r.bottom - 1, GetSysColor(bottomRight));
  qoLine(dc, r.right - 1, r.top, r.right - 1, r.bottom, GetSysColor(bottomRight));
}

void pictureBox(HDC dc, unsigned state, const MENUIMAGE& image) {
  RECT box{image.item.left, image.item.top, image.item.left + kBox, image.item.top + kBox};
  int cx = std::min<int>(image.cx, kBox), cy = std::min<int>(image.cy, kBox);
  // Centres a small picture and cuts a large one: 16 wide starts 1 pixel in, while 24 wide starts
  // at 0 and shows its first 18 columns.
  int x = box.left + std::max(0, (kBox - image.cx) / 2), y = box.top + std::max(0, (kBox - image.cy) / 2);
  if (state & (kItemGrayed | kItemDisabled)) {
    fill(dc, box, COLOR_BTNFACE);
    drawEmbossed(dc, image.grey, image.greyMask, x, y, cx, cy, GetSysColor(COLOR_BTNHIGHLIGHT),
                 GetSysColor(COLOR_BTNSHADOW));
  } else if (state & kItemChecked) {
    fill(dc, box, state & kItemSelected ? COLOR_BTNFACE : COLOR_3DLIGHT);
    drawMaskedPicture(dc, image.picture, image.mask, nullptr, x, y, cx, cy);
    // Dark above and light below makes a checked box look sunken; the selected box further down
    // swaps the colours and looks raised.
    frame(dc, box, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT);
  } else {
    fill(dc, box, COLOR_BTNFACE);
    drawMaskedPicture(dc, image.picture, image.mask, nullptr, x, y, cx, cy);
    if (state & kItemSelected) frame(dc, box, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW);
  }
}

void drawLine(HDC dc, const char* text, RECT r, int colourIndex) {
  SetTextColor(dc, GetSysColor(colourIndex));
  qoDrawText(dc, text, r.left, r.top, r.right, r.bottom, DT_SINGLELINE | DT_VCENTER);
}

void caption(HDC dc, unsigned state, const MENUIMAGE& image) {
  RECT r = image.item;
  r.left += kCaptionLeft;
  bool selected = state & kItemSelected;
  fill(dc, r, selected ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
  if (!image.caption) return;
  // Transparent text is needed for the two passes of the disabled look, where the second would
  // otherwise blot out the first. Mode and colour are put back at the end because the device
  // context is the caller's.
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldColour = GetTextColor(dc);
  if (state & (kItemGrayed | kItemDisabled)) {
    // The light copy, one pixel right and down, is drawn first so that the dark text lies on top
    // and looks engraved.
    RECT lower = r;
    OffsetRect(&lower, 1, 1);
    drawLine(dc, image.caption, lower, COLOR_BTNHIGHLIGHT);
    drawLine(dc, image.caption, r, COLOR_BTNSHADOW);
  } else {
    drawLine(dc, image.caption, r, selected ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
  }
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
}

}  // namespace

void qoDrawMenuImage(HDC dc, unsigned itemState, const MENUIMAGE* image) {
  if (!image || !dc) return;
  pictureBox(dc, itemState, *image);
  caption(dc, itemState, *image);
}
