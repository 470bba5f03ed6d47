// Device-independent bitmap layout: reading and writing pixel rows of a
// BITMAPINFO description. Internal to platform/.
#pragma once

#include <vector>

#include "platform/gdi/gdi.h"

namespace qoplat::gdi {

struct DibFormat {
  int width = 0;
  int height = 0;   // rows, always positive
  bool topDown = false;
  int bitsPerPixel = 0;
  int stride = 0;   // bytes per row, DWORD aligned
  std::vector<uint32_t> palette;  // 0x00RRGGBB per colour-table entry
  DWORD masks[3] = {0, 0, 0};     // BI_BITFIELDS / 16-bit 5-5-5
};

// Checks and reads the header and colour table; false for what we cannot
// draw (compressed, zero size, unknown depth). `dcPalette` resolves
// DIB_PAL_COLORS tables.
bool readDibFormat(const BITMAPINFO* info, UINT usage, const std::vector<PALETTEENTRY>* dcPalette, DibFormat* out);
size_t dibImageSize(const DibFormat& f);
// The pixel at (x, y) counted from the top row.
uint32_t dibPixel(const DibFormat& f, const unsigned char* bits, int x, int y);
void setDibPixel(const DibFormat& f, unsigned char* bits, int x, int y, uint32_t rgb);
// The colour table written for a depth of 1, 4 or 8 bits.
std::vector<uint32_t> standardPalette(int bitsPerPixel);

}  // namespace qoplat::gdi
