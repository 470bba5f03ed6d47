// Exercised by tests/core/image_test.cpp.
// Exercised by tests/core/image_formats_test.cpp.
#include <algorithm>
#include <cstring>

#include <png.h>

#include "core/photo_decoders.h"
#include "core/picture_reading.h"

using qopic::DibBuilder;

void* decodePngPicture(const unsigned char* data, size_t size, int32_t* dibSize) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return nullptr;
  DibBuilder picture;
  if (!picture.make(static_cast<int32_t>(std::min<png_uint_32>(image.width, 1u << 30)),
                    static_cast<int32_t>(std::min<png_uint_32>(image.height, 1u << 30)), 32)) {
    png_image_free(&image);
    return nullptr;
  }
  // Transparent areas over black; the fourth byte of each pixel opaque.
  image.format = PNG_FORMAT_BGRA;
  png_color black{0, 0, 0};
  // A negative stride writes the rows bottom-up, as a bitmap keeps them:
  // libpng is given the start of the buffer and begins at its last row.
  unsigned char* rows = picture.row(picture.height() - 1);
  bool ok = png_image_finish_read(&image, &black, rows, -static_cast<png_int_32>(picture.stride()), nullptr) != 0;
  png_image_free(&image);
  if (!ok) return nullptr;
  size_t count = static_cast<size_t>(picture.width()) * picture.height();
  for (unsigned char* p = rows; count--; p += 4) {
    unsigned a = p[3];
    p[0] = static_cast<unsigned char>(p[0] * a / 255);
    p[1] = static_cast<unsigned char>(p[1] * a / 255);
    p[2] = static_cast<unsigned char>(p[2] * a / 255);
    p[3] = 255;
  }
  return picture.release(dibSize);
}
