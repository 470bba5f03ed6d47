// Exercised by tests/shell/bitmaps_test.cpp.
#include "shell/bitmap_holder.h"

#include "shell/memory_dc.h"

void cBitmap::set(HBITMAP bitmap) {
  handle = bitmap;
  BITMAP info{};
  // A handle that GetObjectA cannot describe is still kept, but with size 0 x 0, so show without a
  // size copies an empty area.
  if (bitmap && GetObjectA(bitmap, sizeof info, &info)) {
    width = info.bmWidth;
    height = info.bmHeight;
  } else {
    width = height = 0;
  }
}

void cBitmap::show(HDC dc, int x, int y, int cx, int cy) const {
  cMemoryDc memory(dc);
  if (HDC(memory) && memory.select(handle)) BitBlt(dc, x, y, cx, cy, memory, 0, 0, SRCCOPY);
}
