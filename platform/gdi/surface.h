// The pixels a device context draws on: a 32-bit image (0xFFRRGGBB per
// pixel) kept by cairo, read and written directly where the drawing rules
// (raster operations, exact line pixels, monochrome text) need it.
#pragma once

#include <cairo.h>

#include <cstdint>

#include "platform/wintypes.h"

namespace qoplat {

class Surface {
 public:
  // A monochrome surface holds only black and white pixels. A new surface
  // is white (a monochrome one black) unless another colour is given.
  Surface(int width, int height, bool mono = false);
  Surface(int width, int height, bool mono, uint32_t rgb);
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  bool mono() const { return mono_; }
  bool valid() const { return data_ != nullptr; }
  uint32_t* row(int y) { return reinterpret_cast<uint32_t*>(data_ + static_cast<ptrdiff_t>(y) * stride_); }
  const uint32_t* row(int y) const {
    return reinterpret_cast<const uint32_t*>(data_ + static_cast<ptrdiff_t>(y) * stride_);
  }
  int stride() const { return stride_; }  // bytes per row
  uint32_t pixel(int x, int y) const { return row(y)[x] & 0xFFFFFF; }
  void setPixel(int x, int y, uint32_t rgb) { row(y)[x] = 0xFF000000u | rgb; }
  RECT bounds() const { return RECT{0, 0, width_, height_}; }
  void fill(uint32_t rgb);

  // For drawing through cairo: hand over (flush) and take back (dirty).
  cairo_surface_t* cairo() { return surface_; }
  void beginCairo() { cairo_surface_flush(surface_); }
  void endCairo() { cairo_surface_mark_dirty(surface_); }

  // Copies a rectangle of another surface (same size pixels, no conversion).
  void copyFrom(const Surface& from, int sx, int sy, int dx, int dy, int w, int h);

  bool writePng(const char* path, const RECT& part) const;

 private:
  int width_;
  int height_;
  bool mono_;
  cairo_surface_t* surface_;
  unsigned char* data_ = nullptr;
  int stride_ = 0;
};

// Pixels are 0x00RRGGBB; COLORREF is 0x00BBGGRR.
inline uint32_t rgbFromColorref(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
inline COLORREF colorrefFromRgb(uint32_t p) { return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF); }

}  // namespace qoplat
