// Exercised by tests/shell/bitmaps_test.cpp.
#include "shell/masked_bitmap.h"

#include <initializer_list>

#include "platform/window/paint.h"
#include "shell/gray_bitmaps.h"
#include "shell/memory_dc.h"

// Splits a bitmap into a mask and a blacked-out picture using GDI's conversions between colour and
// monochrome, and builds the larger set on top of that. The first pixel decides the transparent
// colour, which qoCreateBitmapSet passes on to the grey pair.
COLORREF qoCreateBitmapMasked(HBITMAP bitmap, HPALETTE palette, HBITMAP* masked, HBITMAP* mask) {
  if (masked) *masked = nullptr;
  if (mask) *mask = nullptr;
  BITMAP info{};
  if (!bitmap || !GetObjectA(bitmap, sizeof info, &info)) return CLR_INVALID;
  int w = info.bmWidth, h = info.bmHeight;
  HDC screen = GetDC(nullptr);
  HBITMAP maskBitmap = CreateBitmap(w, h, 1, 1, nullptr);
  HBITMAP picture = CreateCompatibleBitmap(screen, w, h);
  COLORREF transparent;
  {
    // The inner block ends the contexts, and so deselects the bitmaps, before they are handed out
    // or deleted; GDI will not delete a bitmap that is still selected.
    cMemoryDc source(screen), maskDc(screen), pictureDc(screen);
    source.select(bitmap);
    HPALETTE oldPalette = nullptr;
    if (palette) {
      oldPalette = SelectPalette(source, palette, FALSE);
      RealizePalette(source);
    }
    transparent = GetPixel(source, 0, 0);

    maskDc.select(maskBitmap);
    // Copying colour to monochrome turns pixels of the source's background colour white and the
    // others black, so this colour decides the mask.
    COLORREF oldBack = SetBkColor(source, transparent);
    BitBlt(maskDc, 0, 0, w, h, source, 0, 0, SRCCOPY);
    SetBkColor(source, oldBack);

    pictureDc.select(picture);
    BitBlt(pictureDc, 0, 0, w, h, source, 0, 0, SRCCOPY);
    // The mask's white comes in as black and its black as white.
    SetTextColor(pictureDc, RGB(255, 255, 255));
    SetBkColor(pictureDc, RGB(0, 0, 0));
    // With these colours a transparent pixel is ANDed with black and becomes 0, while the others
    // are ANDed with white and stay as they are.
    BitBlt(pictureDc, 0, 0, w, h, maskDc, 0, 0, SRCAND);
    if (palette) SelectPalette(source, oldPalette, FALSE);
  }
  ReleaseDC(nullptr, screen);
  handOutBitmap(picture, masked);
  handOutBitmap(maskBitmap, mask);
  return transparent;
}

void qoCreateBitmapSet(HBITMAP bitmap, HPALETTE palette, HBITMAP* masked, HBITMAP* mask, HBITMAP* grey,
                       HBITMAP* greyMask, int* width, int* height) {
  for (HBITMAP* out : {masked, mask, grey, greyMask})
    if (out) *out = nullptr;
  if (width) *width = 0;
  if (height) *height = 0;
  if (!bitmap) return;
  BITMAP info{};
  GetObjectA(bitmap, sizeof info, &info);
  // Called even when neither output is wanted, because the grey pair needs the colour it answers.
  COLORREF transparent = qoCreateBitmapMasked(bitmap, palette, masked, mask);
  if (grey && greyMask) qoCreateGrayBitmaps(bitmap, grey, greyMask, transparent, info.bmWidth, info.bmHeight);
  if (width) *width = info.bmWidth;
  if (height) *height = info.bmHeight;
}
