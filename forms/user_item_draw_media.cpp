// Painting pictures, calendars and charts without their live control.
// Exercised by tests/forms/user_item_draw_test.cpp.
#include <algorithm>

#include "controls/calendar_host.h"
#include "controls/chart_library.h"
#include "forms/user_item.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "shell/drawing.h"
#include "shell/masked_bitmap.h"
#include "shell/memory_dc.h"

namespace {

constexpr uint16_t kPictureCentred = 2;  // text-layout bit 1

// A new bitmap of w x h with the source drawn into it by the raster
// operation over a copy of `base` (or black when base is null).
HBITMAP combinedBitmap(HBITMAP base, HBITMAP source, int w, int h, DWORD rop) {
  HBITMAP made = CreateBitmap(w, h, 1, 32, nullptr);
  if (!made)
    return nullptr;
  cMemoryDc target(nullptr);
  target.select(made);
  PatBlt(target, 0, 0, w, h, BLACKNESS);
  cMemoryDc from(nullptr);
  if (base && from.select(base))
    BitBlt(target, 0, 0, w, h, from, 0, 0, SRCCOPY);
  cMemoryDc other(nullptr);
  if (other.select(source))
    BitBlt(target, 0, 0, w, h, other, 0, 0, rop);
  return made;
}

// The picture over the background only where its mask is white. The
// transparent drawing wants the opposite pair: the picture black where the
// background shows, and a mask white there.
void showThroughMask(HDC dc, const cImage& shown, const cImage& mask, const RECT& box, int zoom, int centre,
                     int foreground) {
  const int w = shown.width();
  const int h = shown.height();
  HBITMAP picture = shown.createBitmap();
  HBITMAP opaque = mask.createBitmap();
  if (picture && opaque && w > 0 && h > 0) {
    HBITMAP masked = combinedBitmap(picture, opaque, w, h, SRCAND);
    HBITMAP holes = combinedBitmap(nullptr, opaque, w, h, NOTSRCCOPY);
    if (masked && holes)
      qoShowBitmapTransParent(dc, masked, holes, shown.palette(), foreground, w, h, &box, zoom, centre);
    if (masked)
      DeleteObject(masked);
    if (holes)
      DeleteObject(holes);
  }
  if (picture)
    DeleteObject(picture);
  if (opaque)
    DeleteObject(opaque);
}

// The picture's own transparent colour (its top-left pixel) left out.
void showWithoutKeyColour(HDC dc, const cImage& shown, const RECT& box, int zoom, int centre, int foreground) {
  HBITMAP picture = shown.createBitmap();
  if (!picture)
    return;
  HBITMAP masked = nullptr, mask = nullptr, grey = nullptr;
  int w = 0, h = 0;
  qoCreateBitmapSet(picture, shown.palette(), &masked, &mask, nullptr, nullptr, &w, &h);
  qoShowBitmapTransParent(dc, masked, mask, shown.palette(), foreground, w, h, &box, zoom, centre);
  for (HBITMAP made : {masked, mask, grey, picture})
    if (made)
      DeleteObject(made);
}

// At its own size in the middle of the box: a larger picture shows its
// own middle part, cut at the box.
void showCentred(HDC dc, const cImage& shown, const RECT& box, int foreground) {
  RECT part{};
  shown.boundary(&part);
  const int w = part.right - part.left;
  const int h = part.bottom - part.top;
  const int left = box.left + ((box.right - box.left) - w) / 2;
  const int top = box.top + ((box.bottom - box.top) - h) / 2;
  const RECT whole{left, top, left + w, top + h};
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
  shown.show(dc, &whole, 100, 0, foreground);
  RestoreDC(dc, saved);
}

}  // namespace

void cUserItem::DrawImage(HDC dc, const RECT& r, int foregroundPalette) {
  const bool transparent = hasFlag(ITEMF_TRANSPARENT);
  if (!transparent)
    qoFillRect(dc, r.left, r.top, r.right, r.bottom, fillColor);
  RECT box = isBorderVisible() ? deflatedByBorder(r) : r;
  box.right += 1;
  box.bottom += 1;
  const bool fromValue = !valueImage.isEmpty();
  const cImage& shown = fromValue ? valueImage : picture;
  const cImage& mask = fromValue ? valueMask : pictureMask;
  const int centre = (textLayout & kPictureCentred) ? 1 : 0;
  if (shown.isEmpty()) {
    // A designer sees which file the picture comes from.
    if (isDesigning() && contentState == CONTENT_FILE && source.hasContent())
      paintText(dc, source, box, textColor, DT_WORDBREAK | DT_NOPREFIX, fontHandle);
  } else if (transparent && hasFlag(ITEMF_IMAGE_MASKED) && !mask.isEmpty()) {
    showThroughMask(dc, shown, mask, box, pictureZoom, centre, foregroundPalette);
  } else if (transparent && hasFlag(ITEMF_IMAGE_TRANSPARENT)) {
    showWithoutKeyColour(dc, shown, box, pictureZoom, centre, foregroundPalette);
  } else if (pictureZoom == 100 && centre) {
    showCentred(dc, shown, box, foregroundPalette);
  } else {
    shown.show(dc, &box, pictureZoom, centre, foregroundPalette);
  }
  if (isDesigning() || isBorderVisible())
    DrawOutLine(dc, r, borderStyle);
}

void cUserItem::drawCalendar(HDC dc, const RECT& r) {
  RECT inside = r;
  if (isBorderVisible()) {
    DrawOutLine(dc, r, borderStyle);
    inside = deflatedByBorder(r);
  }
  drawCalendarImage(dc, propertyBlock.dataptr(), inside.left, inside.top, inside.right, inside.bottom);
}

void cUserItem::drawChart(HDC dc, const RECT& r, int focus) {
  RECT inside = r;
  if (isBorderVisible()) {
    DrawOutLine(dc, r, borderStyle);
    inside = deflatedByBorder(r);
  } else {
    DrawFocusRect(dc, &r);
  }
  if (focus) {
    // A designer sees the chart's kind with sample values, not the data.
    const cChart sample(propertyBlock);
    sample.drawDefault(dc, inside);
    return;
  }
  if (const auto* chart = static_cast<const cChart*>(control()))
    chart->draw(dc, inside);
}
