// cBitmap: a bitmap handle with its size, drawn at its own size or cut to a
// part. The holder does not own the bitmap: destroying it leaves the bitmap.
#pragma once

#include "core/memory.h"
#include "platform/gdi/gdi.h"

class cBitmap : public cBase {
 public:
  cBitmap() = default;
  explicit cBitmap(HBITMAP bitmap) { set(bitmap); }

  // Stores the bitmap and reads its size (0 x 0 for a null handle).
  void set(HBITMAP bitmap);
  operator HBITMAP() const { return handle; }
  int cx() const { return width; }
  int cy() const { return height; }

  void show(HDC dc, int x, int y) const { show(dc, x, y, width, height); }
  // Copies the top-left cx x cy part to (x, y) without stretching; draws
  // nothing when the memory context or the selection fails.
  void show(HDC dc, int x, int y, int cx, int cy) const;

 private:
  HBITMAP handle = nullptr;
  int width = 0;
  int height = 0;
};
