// The parts of a packed device-independent bitmap as its header gives
// them, read with every size checked against the bytes that are there.
#pragma once

#include <cstdint>

namespace qodib {

constexpr int kInfoHeaderSize = 40;

struct DibParts {
  int32_t width = 0, height = 0;  // height positive; topDown when stored so
  bool topDown = false;
  int bitsPerPixel = 0;
  int colours = 0;                // colour-table entries
  int64_t headerAndColours = 0;   // header, masks and colour table
  int64_t rows = 0;               // bytes of the pixel rows
  int64_t stride = 0;             // bytes of one row
};

// False when the bytes are no whole packed bitmap (header, colours and
// every row there, sizes within reason).
bool readParts(const unsigned char* bytes, int64_t size, DibParts& out);

// A 40-byte header of a picture without compression.
void putInfoHeader(unsigned char* p, int32_t width, int32_t height, int bitsPerPixel, uint32_t imageSize,
                   uint32_t coloursUsed = 0);

inline int64_t rowBytes(int64_t width, int bitsPerPixel) { return ((width * bitsPerPixel + 31) / 32) * 4; }

}  // namespace qodib
