// Exercised by tests/platform/gdi_test.cpp.
#include "platform/gdi/surface.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace qoplat {

namespace {

// The key under which an image holds the pixels it was made over.
const cairo_user_data_key_t kSurfaceOwnPixels{};

void freeSurfacePixels(void* pixels) { std::free(pixels); }

}  // namespace

Surface::Surface(int width, int height, bool mono) : Surface(width, height, mono, mono ? 0 : 0xFFFFFF) {}

// A negative size is kept as 0, yet the image is at least 1 by 1, so even an empty surface has
// pixels behind it.
Surface::Surface(int width, int height, bool mono, uint32_t rgb)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), mono_(mono) {
  // The pixels are filled with the colour at once, so they are taken
  // unzeroed: a large window's picture is written once, not twice. They
  // go when cairo lets go of the image, not before.
  int w = std::max(width_, 1), h = std::max(height_, 1);
  // Cairo answers -1 for a width it cannot handle, and then nothing is allocated here.
  int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, w);
  auto* pixels = stride > 0 ? static_cast<unsigned char*>(std::malloc(static_cast<size_t>(stride) * h)) : nullptr;
  surface_ = nullptr;
  if (pixels) {
    cairo_surface_t* over = cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_RGB24, w, h, stride);
    // From here on cairo owns the pixels and frees them with the image. If attaching them fails
    // they are still ours, so the image goes first and then the memory under it.
    if (cairo_surface_set_user_data(over, &kSurfaceOwnPixels, pixels, freeSurfacePixels) == CAIRO_STATUS_SUCCESS) {
      surface_ = over;
    } else {
      cairo_surface_destroy(over);
      std::free(pixels);
    }
  }
  // The fallback lets cairo allocate the pixels. If that fails too, cairo returns a surface in an
  // error state rather than null; data_ then stays null and valid() is false.
  if (!surface_) surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  if (cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS) {
    data_ = cairo_image_surface_get_data(surface_);
    stride_ = cairo_image_surface_get_stride(surface_);
    uint32_t colour = 0xFF000000u | rgb;
    for (int y = 0; y < h; ++y)
      std::fill_n(reinterpret_cast<uint32_t*>(data_ + static_cast<ptrdiff_t>(y) * stride_), stride_ / 4, colour);
  }
}

Surface::~Surface() { cairo_surface_destroy(surface_); }

void Surface::fill(uint32_t rgb) {
  for (int y = 0; y < height_; ++y) std::fill_n(row(y), width_, 0xFF000000u | rgb);
}

void Surface::copyFrom(const Surface& from, int sx, int sy, int dx, int dy, int w, int h) {
  for (int y = 0; y < h; ++y) {
    int fy = sy + y, ty = dy + y;
    if (fy < 0 || fy >= from.height_ || ty < 0 || ty >= height_) continue;
    for (int x = 0; x < w; ++x) {
      int fx = sx + x, tx = dx + x;
      // Each pixel is checked against both surfaces, so the rectangle may hang over either: with
      // sx = -2 and dx = 0 the first two target columns keep their old pixels.
      if (fx < 0 || fx >= from.width_ || tx < 0 || tx >= width_) continue;
      row(ty)[tx] = from.row(fy)[fx];
    }
  }
}

bool Surface::writePng(const char* path, const RECT& part) const {
  // The part is cut to the surface, and nothing is written if no pixel is left.
  RECT r{std::max<LONG>(part.left, 0), std::max<LONG>(part.top, 0), std::min<LONG>(part.right, width_),
         std::min<LONG>(part.bottom, height_)};
  if (r.right <= r.left || r.bottom <= r.top) return false;
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, r.right - r.left, r.bottom - r.top);
  unsigned char* data = cairo_image_surface_get_data(out);
  int stride = cairo_image_surface_get_stride(out);
  for (int y = r.top; y < r.bottom; ++y)
    std::memcpy(data + static_cast<ptrdiff_t>(y - r.top) * stride, row(y) + r.left, (r.right - r.left) * 4);
  // Cairo must be told of pixels written behind its back before it reads the image.
  cairo_surface_mark_dirty(out);
  bool ok = cairo_surface_write_to_png(out, path) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(out);
  return ok;
}

}  // namespace qoplat
