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
