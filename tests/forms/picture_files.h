// Picture files the form tests store in picture fields.
#pragma once

#include <vector>

#include "../core/packed_dib.h"

namespace formtest {

// A BMP file of w x h in two colours: left half red, right half blue.
inline std::vector<unsigned char> twoColourBmp(int w, int h) {
  std::vector<unsigned char> dib = packedDib(w, h, 24, 0, 0);
  int stride = ((w * 24 + 31) / 32) * 4;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) dib[40 + static_cast<size_t>(y) * stride + 3 * x + (x < w / 2 ? 2 : 0)] = 255;
  std::vector<unsigned char> file{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0};
  file.insert(file.end(), dib.begin(), dib.end());
  return file;
}

}  // namespace formtest
