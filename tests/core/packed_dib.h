// Packed bitmaps made byte by byte for the image tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

// A packed bitmap of width x height (negative: top-down) at the depth, with
// `entries` colour-table entries (the first ones given by colours, the rest
// 0), the colours-used field as given and every row byte set to fill.
inline std::vector<unsigned char> packedDib(int width, int height, int bpp, unsigned entries, unsigned coloursUsed,
                                            const std::vector<uint32_t>& colours = {}, unsigned char fill = 0) {
  int stride = ((width * bpp + 31) / 32) * 4;
  size_t head = 40 + entries * 4;
  std::vector<unsigned char> b(head + static_cast<size_t>(stride) * (height < 0 ? -height : height), fill);
  std::memset(b.data(), 0, head);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at + k] = static_cast<unsigned char>(v >> (8 * k));
  };
  put32(0, 40);
  put32(4, static_cast<uint32_t>(width));
  put32(8, static_cast<uint32_t>(height));
  b[12] = 1;
  b[14] = static_cast<unsigned char>(bpp);
  put32(32, coloursUsed);
  for (size_t i = 0; i < colours.size() && i < entries; ++i) put32(40 + 4 * i, colours[i]);
  return b;
}

// The colour (0xRRGGBB) of the pixel at (x, y), y counted from the top, of
// a packed bitmap of 1, 4, 8, 24 or 32 bits without compression, whichever
// way its rows are kept.
inline uint32_t packedPixel(const void* packed, int x, int y) {
  const unsigned char* d = static_cast<const unsigned char*>(packed);
  auto get32 = [&](size_t at) {
    return static_cast<uint32_t>(d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<uint32_t>(d[at + 3]) << 24);
  };
  uint32_t headerSize = get32(0);
  int width = static_cast<int>(get32(4)), height = static_cast<int>(get32(8));
  int bpp = d[14];
  uint32_t used = get32(32);
  uint32_t entries = bpp <= 8 ? (used ? used : 1u << bpp) : 0;
  int rows = height < 0 ? -height : height;
  int stride = ((width * bpp + 31) / 32) * 4;
  const unsigned char* row = d + headerSize + 4 * entries + static_cast<size_t>(height < 0 ? y : rows - 1 - y) * stride;
  auto colour = [&](unsigned i) { return get32(headerSize + 4 * i) & 0xFFFFFF; };
  switch (bpp) {
    case 1: return colour((row[x / 8] >> (7 - x % 8)) & 1);
    case 4: return colour(x % 2 ? row[x / 2] & 15 : row[x / 2] >> 4);
    case 8: return colour(row[x]);
    case 24: return static_cast<uint32_t>(row[3 * x + 2] << 16 | row[3 * x + 1] << 8 | row[3 * x]);
    case 32: return static_cast<uint32_t>(row[4 * x + 2] << 16 | row[4 * x + 1] << 8 | row[4 * x]);
  }
  return 0xFFFFFFFF;
}
