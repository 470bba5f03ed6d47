// A white memory bitmap to draw into (the platform tests' canvas), counted
// by colour or written as a PNG to look at.
#pragma once

#include <string>

#include "platform/gdi/dc.h"
#include "platform/gdi/surface.h"
#include "tests/platform/canvas.h"

namespace qotest {

class MemoryCanvas : public Canvas {
 public:
  MemoryCanvas(int width, int height) : Canvas(width, height), width_(width), height_(height) {}

  HDC dc() const { return Canvas::dc; }
  RECT all() const { return RECT{0, 0, width_, height_}; }
  COLORREF pixel(int x, int y) const { return at(x, y); }
  // How many pixels of the rectangle have exactly this colour.
  int count(COLORREF colour, const RECT& r) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += at(x, y) == colour;
    return n;
  }
  bool writePng(const std::string& path) const {
    qoplat::gdi::DcObj* d = qoplat::gdi::dcOf(Canvas::dc);
    return d && d->resolve() && d->surface->writePng(path.c_str(), d->surface->bounds());
  }

 private:
  int width_, height_;
};

}  // namespace qotest
