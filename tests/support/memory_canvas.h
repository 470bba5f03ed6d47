// A white memory bitmap to draw into, read back pixel by pixel or written
// as a PNG to look at.
#pragma once

#include <string>

#include "platform/gdi/dc.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/window/window.h"

namespace qotest {

class MemoryCanvas {
 public:
  MemoryCanvas(int width, int height) : width_(width), height_(height) {
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    bitmap_ = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    old_ = SelectObject(dc_, bitmap_);
    PatBlt(dc_, 0, 0, width, height, WHITENESS);
  }
  ~MemoryCanvas() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  MemoryCanvas(const MemoryCanvas&) = delete;
  MemoryCanvas& operator=(const MemoryCanvas&) = delete;

  HDC dc() const { return dc_; }
  RECT all() const { return RECT{0, 0, width_, height_}; }
  COLORREF pixel(int x, int y) const { return GetPixel(dc_, x, y); }
  // How many pixels of the rectangle have exactly this colour.
  int count(COLORREF colour, const RECT& r) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += pixel(x, y) == colour;
    return n;
  }
  bool writePng(const std::string& path) const {
    qoplat::gdi::DcObj* d = qoplat::gdi::dcOf(dc_);
    return d && d->resolve() && d->surface->writePng(path.c_str(), d->surface->bounds());
  }

 private:
  int width_, height_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

}  // namespace qotest
