// Exercised by tests/shell/bitmaps_test.cpp.
#include "shell/gray_bitmaps.h"

#include "platform/window/paint.h"
#include "shell/memory_dc.h"

void qoCreateGrayBitmaps(HBITMAP source, HBITMAP* work, HBITMAP* mask, COLORREF key, int cx, int cy) {
  if (work) *work = nullptr;
  if (mask) *mask = nullptr;
  // The outputs are cleared before this check, so bad input leaves the caller with nulls.
  if (!source || cx <= 0 || cy <= 0) return;
  HDC screen = GetDC(nullptr);
  HBITMAP maskBitmap = CreateBitmap(cx, cy, 1, 1, nullptr);
  HBITMAP workBitmap = CreateCompatibleBitmap(screen, cx, cy);
  {
    cMemoryDc sourceDc(screen), maskDc(screen), workDc(screen);
    sourceDc.select(source);
    maskDc.select(maskBitmap);
    COLORREF oldBack = SetBkColor(sourceDc, key);
    // Copying colour to one bit turns pixels of the source's background colour white and the rest
    // black, hence the key set as background just before.
    BitBlt(maskDc, 0, 0, cx, cy, sourceDc, 0, 0, SRCCOPY);
    SetBkColor(sourceDc, oldBack);
    // The key colour came in white: turned round, it is 0 and the rest 1.
    BitBlt(maskDc, 0, 0, cx, cy, nullptr, 0, 0, DSTINVERT);
    workDc.select(workBitmap);
    BitBlt(workDc, 0, 0, cx, cy, sourceDc, 0, 0, SRCCOPY);
    // An OR: where the mask is 0 the source's colour stays, where it is 1 the copy turns white.
    BitBlt(workDc, 0, 0, cx, cy, maskDc, 0, 0, SRCPAINT);
  }
  ReleaseDC(nullptr, screen);
  handOutBitmap(workBitmap, work);
  handOutBitmap(maskBitmap, mask);
}
