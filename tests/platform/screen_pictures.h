// Pictures of the screen for the display's tests: PNG files read into
// pixels and pixels written as PNG files to be looked at (0x00RRGGBB, top
// row first).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qotest {

inline std::vector<uint32_t> pngPixels(const std::string& path, int* width, int* height) {
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  std::vector<uint32_t> out;
  *width = cairo_image_surface_get_width(s);
  *height = cairo_image_surface_get_height(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  for (int y = 0; data && y < *height; ++y)
    for (int x = 0; x < *width; ++x)
      out.push_back(reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(s))[x] & 0xFFFFFF);
  cairo_surface_destroy(s);
  return out;
}

// Nothing is written when the pixels are not width x height.
inline void writePixels(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height) {
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height) return;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  unsigned char* data = cairo_image_surface_get_data(s);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      reinterpret_cast<uint32_t*>(data + y * cairo_image_surface_get_stride(s))[x] = pixels[y * width + x];
  cairo_surface_mark_dirty(s);
  cairo_surface_write_to_png(s, path.c_str());
  cairo_surface_destroy(s);
}

}  // namespace qotest
