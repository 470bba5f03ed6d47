// A memory device context for work on bitmaps: made compatible with a
// given context (the screen for null), it puts back what it held first and
// is deleted when it goes.
// Exercised by tests/shell/bitmaps_test.cpp.
#pragma once

#include "platform/gdi/gdi.h"

class cMemoryDc {
 public:
  explicit cMemoryDc(HDC like) : dc(CreateCompatibleDC(like)) {}
  ~cMemoryDc() {
    if (first) SelectObject(dc, first);
    if (dc) DeleteDC(dc);
  }
  cMemoryDc(const cMemoryDc&) = delete;
  cMemoryDc& operator=(const cMemoryDc&) = delete;

  // Selects a bitmap into the context; false when it cannot be.
  bool select(HGDIOBJ object) {
    HGDIOBJ old = dc ? SelectObject(dc, object) : HGDIOBJ();
    if (!first) first = old;
    return old != nullptr;
  }
  operator HDC() const { return dc; }

 private:
  HDC dc;
  HGDIOBJ first{};
};

// A bitmap made for the caller goes to `out`, or is deleted when the caller
// did not ask for it.
inline void handOutBitmap(HBITMAP made, HBITMAP* out) {
  if (out)
    *out = made;
  else
    DeleteObject(made);
}
