#include "shell/gray_bitmaps.h"

#include "platform/window/paint.h"

void qoCreateGrayBitmaps(HBITMAP source, HBITMAP* work, HBITMAP* mask, COLORREF key, int cx, int cy) {
  if (work) *work = nullptr;
  if (mask) *mask = nullptr;
  if (!source || cx <= 0 || cy <= 0) return;
  HDC screen = GetDC(nullptr);
  HDC sourceDc = CreateCompatibleDC(screen);
  HDC maskDc = CreateCompatibleDC(screen);
  HDC workDc = CreateCompatibleDC(screen);
  HGDIOBJ oldSource = SelectObject(sourceDc, source);

  HBITMAP maskBitmap = CreateBitmap(cx, cy, 1, 1, nullptr);
  HGDIOBJ oldMask = SelectObject(maskDc, maskBitmap);
  COLORREF oldBack = SetBkColor(sourceDc, key);
  BitBlt(maskDc, 0, 0, cx, cy, sourceDc, 0, 0, SRCCOPY);
  SetBkColor(sourceDc, oldBack);
  // The key colour came in white: turned round, it is 0 and the rest 1.
  BitBlt(maskDc, 0, 0, cx, cy, nullptr, 0, 0, DSTINVERT);

  HBITMAP workBitmap = CreateCompatibleBitmap(screen, cx, cy);
  HGDIOBJ oldWork = SelectObject(workDc, workBitmap);
  BitBlt(workDc, 0, 0, cx, cy, sourceDc, 0, 0, SRCCOPY);
  BitBlt(workDc, 0, 0, cx, cy, maskDc, 0, 0, SRCPAINT);

  SelectObject(workDc, oldWork);
  SelectObject(maskDc, oldMask);
  SelectObject(sourceDc, oldSource);
  DeleteDC(workDc);
  DeleteDC(maskDc);
  DeleteDC(sourceDc);
  ReleaseDC(nullptr, screen);
  if (work) *work = workBitmap;
  else DeleteObject(workBitmap);
  if (mask) *mask = maskBitmap;
  else DeleteObject(maskBitmap);
}
