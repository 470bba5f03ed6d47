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
  DWORD masks[3] = {0, 0, 0};     // BI_BITFIELDS (5-6-5...) / 16-bit 5-5-5
  DWORD compression = BI_RGB;     // BI_RLE8 / BI_RLE4: bits are runs, see plainDibBits
  size_t compressedSize = 0;      // bytes of runs (biSizeImage)
};

// Checks and reads the header and colour table; false for what we cannot
// draw (zero size, unknown depth or compression). Run-length bits (BI_RLE8
// at 8 bits, BI_RLE4 at 4, bottom-up, their size in biSizeImage) are read;
// callers that take only plain rows check `compression`. `dcPalette`
// resolves DIB_PAL_COLORS tables.
bool readDibFormat(const BITMAPINFO* info, UINT usage, const std::vector<PALETTEENTRY>* dcPalette, DibFormat* out);
// The image's bits as plain rows. Runs are expanded into `plain` (the
// format becomes BI_RGB); pixels no run sets (skipped by a line end or a
// delta) are index 0 and false in `set` (top row first). Plain bits are
// answered as they are, with `set` left empty. Runs are read only within
// their stated size and never written past the image.
const unsigned char* plainDibBits(DibFormat* f, const void* bits, std::vector<unsigned char>* plain,
                                  std::vector<bool>* set);
size_t dibImageSize(const DibFormat& f);
// The pixel at (x, y) counted from the top row.
uint32_t dibPixel(const DibFormat& f, const unsigned char* bits, int x, int y);
void setDibPixel(const DibFormat& f, unsigned char* bits, int x, int y, uint32_t rgb);
// The colour table written for a depth of 1, 4 or 8 bits.
std::vector<uint32_t> standardPalette(int bitsPerPixel);

}  // namespace qoplat::gdi
