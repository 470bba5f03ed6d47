/*
 * Decodes the bytes of a picture and stretches them into a rectangle of a device context.
 * drawPicture chooses the decoder by the picture's kind: PNG data goes through libpng, anything
 * else is read as a device-independent bitmap. Both decoders check the sizes in the header before
 * they use the pixels and return false on failure, which drawPicture turns into a grey frame.
 * Nothing is kept between calls, so a PNG is decoded again each time it is drawn.
 */
#include "outside/qote/picture_draw.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace qote {
namespace {

// Pictures larger than this on either side are not drawn: rich text holds
// pictures of a page, and a damaged header must not ask for gigabytes.
constexpr uint32_t kMaxSide = 8192;

// Reads little-endian, so 28 00 00 00 gives 40. The caller must have checked that four bytes exist
// at `at`.
uint32_t readU32(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
  return v;
}

uint16_t readU16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

void frameBox(HDC dc, const RECT& place) {
  HBRUSH brush = CreateSolidBrush(RGB(128, 128, 128));
  FrameRect(dc, &place, brush);
  DeleteObject(brush);
}

bool drawDib(HDC dc, const std::string& b, const RECT& place) {
  if (b.size() < 40) return false;
  uint32_t headerSize = readU32(b, 0);
  int32_t width = static_cast<int32_t>(readU32(b, 4));
  int32_t height = static_cast<int32_t>(readU32(b, 8));
  uint16_t bits = readU16(b, 14);
  uint32_t compression = readU32(b, 16);
  uint32_t used = readU32(b, 32);
  // A negative height marks rows stored from the top down. Widening before the negation keeps the
  // smallest 32-bit value from overflowing; it becomes 2147483648 and fails the kMaxSide test.
  uint32_t rows = height < 0 ? static_cast<uint32_t>(-static_cast<int64_t>(height)) : static_cast<uint32_t>(height);
  if (headerSize < 40 || headerSize > b.size() || width <= 0 || static_cast<uint32_t>(width) > kMaxSide || rows == 0 ||
      rows > kMaxSide)
    return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  if (compression != BI_RGB && !(compression == 3 && (bits == 16 || bits == 32))) return false;
  uint64_t colors = bits <= 8 ? (used ? used : 1u << bits) : 0;
  if (used > 256 && bits <= 8) return false;
  uint64_t masks = compression == 3 && headerSize == 40 ? 12 : 0;
  // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words, 16
  // bytes.
  uint64_t stride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
  uint64_t pixelsAt = headerSize + masks + colors * 4;
  if (pixelsAt + stride * rows > b.size()) return false;
  std::vector<unsigned char> info(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(pixelsAt));
  return StretchDIBits(dc, place.left, place.top, place.right - place.left, place.bottom - place.top, 0, 0, width,
                       static_cast<int>(rows), b.data() + pixelsAt, reinterpret_cast<const BITMAPINFO*>(info.data()),
                       DIB_RGB_COLORS, SRCCOPY) > 0;
}

bool drawPng(HDC dc, const std::string& b, const RECT& place) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, b.data(), b.size())) return false;
  // Tested before the pixel buffer is allocated, which limits it to 8192 * 8192 * 4 bytes. Leaving
  // before the read is finished requires png_image_free.
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_BGRA;
  std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
  // Transparent parts show the white page behind.
  png_color white{255, 255, 255};
  if (!png_image_finish_read(&image, &white, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  // SRCCOPY does not blend, so the alpha is mixed with white here: black at alpha 128 becomes 255
  // * 127 / 255 = 127.
  for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
    unsigned a = pixels[i + 3];
    for (size_t k = 0; k < 3; ++k) pixels[i + k] = static_cast<unsigned char>((pixels[i + k] * a + 255 * (255 - a)) / 255);
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = static_cast<LONG>(image.width);
  // The negative height tells GDI that the first row is the top one, as libpng delivers it.
  info.bmiHeader.biHeight = -static_cast<LONG>(image.height);
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return StretchDIBits(dc, place.left, place.top, place.right - place.left, place.bottom - place.top, 0, 0,
                       static_cast<int>(image.width), static_cast<int>(image.height), pixels.data(), &info,
                       DIB_RGB_COLORS, SRCCOPY) > 0;
}

}  // namespace

void drawPicture(HDC dc, const Picture& picture, const RECT& place) {
  bool drawn = picture.kind == Picture::Kind::kPng ? drawPng(dc, picture.bytes, place) : drawDib(dc, picture.bytes, place);
  if (!drawn) frameBox(dc, place);
}

}  // namespace qote
