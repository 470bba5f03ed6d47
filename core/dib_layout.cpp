// Exercised by tests/core/image_test.cpp.
#include "core/dib_layout.h"

#include <cstring>

#include "core/little_endian.h"

namespace qodib {

namespace {

constexpr uint32_t kCompressionRGB = 0, kCompressionRLE8 = 1, kCompressionRLE4 = 2, kCompressionBitfields = 3;
// Pictures larger than this many pixels a side, or in all, are taken as
// damaged.
constexpr int32_t kMaxSide = 1 << 15;
// A limit of its own, because two sides at their maximum would make 2^30 pixels, 16 times this
// number.
constexpr int64_t kMaxPixels = int64_t{1} << 26;

}  // namespace

// The fields of out are filled while the tests run, so after false they may be partly set and must
// not be used.
bool readParts(const unsigned char* p, int64_t size, DibParts& out) {
  if (!p || size < kInfoHeaderSize) return false;
  uint32_t headerSize = qole::getU32(p);
  if (headerSize < kInfoHeaderSize || headerSize > size) return false;
  out.width = qole::getI32(p + 4);
  int32_t height = qole::getI32(p + 8);
  out.bitsPerPixel = qole::getU16(p + 14);
  uint32_t compression = qole::getU32(p + 16);
  uint32_t imageSize = qole::getU32(p + 20);
  uint32_t coloursUsed = qole::getU32(p + 32);
  // The height is tested before its sign is turned, since the lowest 32-bit value has no positive
  // counterpart.
  if (out.width <= 0 || out.width > kMaxSide || height == 0 || height < -kMaxSide || height > kMaxSide) return false;
  out.topDown = height < 0;
  out.height = height < 0 ? -height : height;
  if (static_cast<int64_t>(out.width) * out.height > kMaxPixels) return false;
  int bpp = out.bitsPerPixel;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  int64_t colours = coloursUsed;
  if (bpp <= 8) {
    // 0 in the header stands for a full table: 256 entries at 8 bits, 2 at 1 bit.
    if (colours == 0) colours = int64_t{1} << bpp;
    if (colours > (int64_t{1} << bpp)) return false;
  } else if (colours > 256) {
    return false;
  }
  out.colours = static_cast<int>(colours);
  int64_t masks = 0;
  if (compression == kCompressionBitfields) {
    if (bpp != 16 && bpp != 32) return false;
    // Three masks of 4 bytes follow a 40-byte header; longer headers have them inside headerSize.
    if (headerSize == kInfoHeaderSize) masks = 12;
  }
  out.headerAndColours = headerSize + masks + colours * 4;
  // Rows are filled up to 4 bytes: 5 pixels of 24 bits need 15 bytes and take 16.
  out.stride = rowBytes(out.width, bpp);
  if (compression == kCompressionRGB || compression == kCompressionBitfields) {
    out.rows = out.stride * out.height;
  } else if ((compression == kCompressionRLE8 && bpp == 8) || (compression == kCompressionRLE4 && bpp == 4)) {
    // The length of run-length coded rows cannot be worked out from the width and height, so the
    // header has to give it.
    if (height < 0 || imageSize == 0) return false;
    out.rows = imageSize;
  } else {
    return false;
  }
  // Bytes left over after the rows are accepted.
  return out.headerAndColours + out.rows <= size;
}

void putInfoHeader(unsigned char* p, int32_t width, int32_t height, int bitsPerPixel, uint32_t imageSize,
                   uint32_t coloursUsed) {
  // p must have room for 40 bytes. Fields not written below stay 0, among them the compression,
  // which is then kCompressionRGB.
  std::memset(p, 0, kInfoHeaderSize);
  qole::putU32(p, kInfoHeaderSize);
  qole::putI32(p + 4, width);
  qole::putI32(p + 8, height);
  qole::putU16(p + 12, 1);
  qole::putU16(p + 14, static_cast<uint16_t>(bitsPerPixel));
  qole::putU32(p + 20, imageSize);
  qole::putU32(p + 32, coloursUsed);
  qole::putU32(p + 36, coloursUsed);
}

}  // namespace qodib
