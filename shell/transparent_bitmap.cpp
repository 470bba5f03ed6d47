// Exercised by tests/shell/bitmaps_test.cpp.
#include "shell/masked_bitmap.h"

#include "shell/memory_dc.h"

namespace {

struct Placement {
  int x, y, cx, cy;      // on the target
  int sx, sy, scx, scy;  // of the image
};

// Zoom 100 with centring, along one axis: an image smaller than the room
// sits in the middle at its own size; a larger one shows its middle part
// over the whole room.
void centreAxis(int at, int room, int image, int* to, int* size, int* from, int* part) {
  if (room > image) {
    *to = at + (room - image) / 2;
    *size = *part = image;
    *from = 0;
  } else {
    *to = at;
    *size = *part = room;
    *from = (image - room) / 2;
  }
}

Placement place(int w, int h, const RECT& target, int zoom, bool centre) {
  int x = target.left, y = target.top;
  int W = target.right - target.left, H = target.bottom - target.top;
  Placement p{x, y, W, H, 0, 0, w, h};
  if (zoom == 100 && !centre) {
    p.cx = p.scx = W < w ? W : w;
    p.cy = p.scy = H < h ? H : h;
  } else if (zoom == 100) {
    centreAxis(x, W, w, &p.x, &p.cx, &p.sx, &p.scx);
    centreAxis(y, H, h, &p.y, &p.cy, &p.sy, &p.scy);
  } else if (zoom > 0) {
    p.scx = W * 100 / zoom;
    p.scy = H * 100 / zoom;
  } else if (w > 0 && h > 0 && W > 0 &&
             static_cast<double>(h) / w >= static_cast<double>(H) / W) {
    p.cx = H * w / h;
  } else if (w > 0) {
    p.cy = W * h / w;
  }
  return p;
}

}  // namespace

int qoShowBitmapTransParent(HDC dc, HBITMAP masked, HBITMAP mask, HPALETTE palette, int foreground, int width,
                            int height, const RECT* target, int zoom, int centre) {
  if (!masked || !mask) return 0;
  if (!target) return 0;
  Placement p = place(width, height, *target, zoom, centre != 0);
  HPALETTE oldPalette = nullptr;
  if (palette) {
    oldPalette = SelectPalette(dc, palette, foreground ? FALSE : TRUE);
    RealizePalette(dc);
  }
  cMemoryDc memory(dc);
  memory.select(mask);
  int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
  // The mask's white (transparent) keeps the target, its black clears it.
  COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
  COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
  StretchBlt(dc, p.x, p.y, p.cx, p.cy, memory, p.sx, p.sy, p.scx, p.scy, SRCAND);
  memory.select(masked);
  StretchBlt(dc, p.x, p.y, p.cx, p.cy, memory, p.sx, p.sy, p.scx, p.scy, SRCPAINT);
  SetBkColor(dc, oldBack);
  SetTextColor(dc, oldText);
  SetStretchBltMode(dc, oldMode);
  if (palette) SelectPalette(dc, oldPalette, TRUE);
  return 1;
}
