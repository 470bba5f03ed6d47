// The image value and the screen: pictures made from bitmaps, rescaled,
// drawn into a device context (with the grey reduction of wide one-bit
// pictures) and turned into screen bitmaps.
// Exercised by tests/core/image_value_test.cpp.
// Exercised by tests/core/image_test.cpp.
#include <cstring>
#include <vector>

#include "core/dib_layout.h"
#include "core/image.h"
#include "core/little_endian.h"
#include "platform/gdi/gdi.h"
#include "platform/window/paint.h"

namespace {

using qodib::kInfoHeaderSize;

// The screen's context with a palette selected and realised for as long as
// it lives.
class ScreenWithPalette {
 public:
  explicit ScreenWithPalette(HPALETTE palette, BOOL background = FALSE) : dc(GetDC(nullptr)) {
    if (dc && palette) {
      previous = SelectPalette(dc, palette, background);
      RealizePalette(dc);
    }
  }
  // The old palette goes back before the context is released, so the caller's palette is no longer
  // selected anywhere through this object.
  ~ScreenWithPalette() {
    if (dc && previous) SelectPalette(dc, previous, FALSE);
    if (dc) ReleaseDC(nullptr, dc);
  }
  ScreenWithPalette(const ScreenWithPalette&) = delete;
  ScreenWithPalette& operator=(const ScreenWithPalette&) = delete;
  HDC dc;

 private:
  HPALETTE previous = nullptr;
};

// A packed bitmap of the bitmap at its own depth, the system filling in the
// header and colour table; null when the bits cannot be had.
void* packedFromBitmap(HBITMAP bitmap, HPALETTE palette, int32_t* size) {
  BITMAP info{};
  if (!bitmap || !GetObjectA(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0) return nullptr;
  ScreenWithPalette screen(palette ? palette : HPALETTE(GetStockObject(DEFAULT_PALETTE)));
  if (!screen.dc) return nullptr;
  // Room for the header and 256 colours, the largest table a picture of 8 bits or fewer can have,
  // because GetDIBits writes the table straight after the header.
  std::vector<unsigned char> head(kInfoHeaderSize + 256 * 4, 0);
  BITMAPINFO* request = reinterpret_cast<BITMAPINFO*>(head.data());
  request->bmiHeader.biSize = kInfoHeaderSize;
  request->bmiHeader.biWidth = info.bmWidth;
  request->bmiHeader.biHeight = info.bmHeight;
  request->bmiHeader.biPlanes = 1;
  request->bmiHeader.biBitCount = static_cast<WORD>(info.bmPlanes * info.bmBitsPixel);
  request->bmiHeader.biCompression = BI_RGB;
  // With no buffer for the rows, this first call only fills in the header, whose sizes then decide
  // how large the block must be.
  if (!GetDIBits(screen.dc, bitmap, 0, static_cast<UINT>(info.bmHeight), nullptr, request, DIB_RGB_COLORS))
    return nullptr;
  if (request->bmiHeader.biSizeImage == 0)
    request->bmiHeader.biSizeImage =
        static_cast<DWORD>(qodib::rowBytes(info.bmWidth, request->bmiHeader.biBitCount) * info.bmHeight);
  int bpp = request->bmiHeader.biBitCount;
  // A biClrUsed of 0 means a full table: 4 bits per pixel give 16 entries, so the rows start at
  // byte 40 + 64 = 104. Above 8 bits no table is stored.
  size_t colours = bpp <= 8 ? (request->bmiHeader.biClrUsed ? request->bmiHeader.biClrUsed : 1u << bpp) : 0;
  size_t total = kInfoHeaderSize + colours * 4 + request->bmiHeader.biSizeImage;
  unsigned char* block = static_cast<unsigned char*>(qo_malloc(static_cast<unsigned>(total)));
  if (!block) return nullptr;
  std::memcpy(block, head.data(), kInfoHeaderSize + colours * 4);
  // The second call fetches the rows. Fewer rows than asked for count as failure, and the block is
  // freed here because the caller has not received it yet.
  if (GetDIBits(screen.dc, bitmap, 0, static_cast<UINT>(info.bmHeight), block + kInfoHeaderSize + colours * 4,
                reinterpret_cast<BITMAPINFO*>(block), DIB_RGB_COLORS) != info.bmHeight) {
    qo_free(block);
    return nullptr;
  }
  *size = static_cast<int32_t>(total);
  return block;
}

// The grey reduction of a one-bit picture: each 8 x 8 block becomes one
// 8-bit pixel whose grey level counts the set bits in it.
std::vector<unsigned char> greyReduction(const unsigned char* dib, const unsigned char* bits, int width, int height) {
  // Whole blocks only: a 100 x 50 picture becomes 12 x 6, and the 4 columns left over at the right
  // are dropped.
  int w = width / 8, h = height / 8;
  int64_t sourceStride = qodib::rowBytes(width, 1), stride = qodib::rowBytes(w, 8);
  std::vector<unsigned char> out(kInfoHeaderSize + 256 * 4 + static_cast<size_t>(stride) * h, 0);
  qodib::putInfoHeader(out.data(), w, h, 8, static_cast<uint32_t>(stride * h), 256);
  std::memcpy(out.data() + kInfoHeaderSize, qoGreyColourTable(), 256 * 4);
  // The rows kept are the top ones: in a bottom-up picture the first
  // height mod 8 rows are left out.
  int skip = qole::getI32(dib + 8) > 0 ? height % 8 : 0;
  unsigned char* rows = out.data() + kInfoHeaderSize + 256 * 4;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int set = 0;
      // One byte holds 8 one-bit pixels, so byte x of eight successive rows is exactly one 8 x 8
      // block.
      for (int r = 0; r < 8; ++r) set += __builtin_popcount(bits[(skip + y * 8 + r) * sourceStride + x]);
      // The count runs from 0 to 64: 64 set bits give 255 and 1 gives 3. Zero is handled apart
      // because 0 * 4 - 1 would wrap round to 255.
      rows[y * stride + x] = static_cast<unsigned char>(set ? set * 4 - 1 : 0);
    }
  }
  return out;
}

// The two rectangles of one drawing call. The source counts rows from the top whatever the
// bitmap's row order; drawRows converts it.
struct Placement {
  int x, y, w, h;     // destination
  int sx, sy, sw, sh;  // source, top-down
};

// Where the boundary part goes in the destination for the scale.
Placement place(const RECT& d, const RECT& b, int scale, int centre) {
  int dw = d.right - d.left, dh = d.bottom - d.top, bw = b.right - b.left, bh = b.bottom - b.top;
  // This full stretch is already the answer for a positive scale other than 100; the branches
  // below only adjust it.
  Placement p{d.left, d.top, dw, dh, b.left, b.top, bw, bh};
  if (scale == 100) {
    // Source and destination get the same size, so nothing is stretched; a part larger than the
    // destination loses its right and bottom edges.
    p.w = p.sw = std::min(dw, bw);
    p.h = p.sh = std::min(dh, bh);
    if (centre) {
      p.x += (dw - p.w) / 2;
      p.y += (dh - p.h) / 2;
    }
  } else if (scale <= 0) {
    // A part flatter than the destination takes the full width. A 200 x 100 part in a 100 x 100
    // box gets height 100 * 100 / 200 = 50 and, centred, moves down 25. The divisions need
    // non-empty rectangles, which show checks first.
    if (static_cast<double>(bh) / bw < static_cast<double>(dh) / dw) {
      p.h = static_cast<int>(static_cast<int64_t>(dw) * bh / bw);
      if (centre) p.y += (dh - p.h) / 2;
    } else {
      p.w = static_cast<int>(static_cast<int64_t>(dh) * bw / bh);
      if (centre) p.x += (dw - p.w) / 2;
    }
  }
  return p;
}

void drawRows(HDC dc, const Placement& p, const unsigned char* dib, const unsigned char* bits, int mode) {
  // The sign of the header's height gives the row order. With height 100, a part starting at row
  // 10 and 30 rows high starts at 100 - 40 = 60 from the bottom.
  int height = qole::getI32(dib + 8);
  // The rows are numbered from the bottom in a bottom-up picture.
  int sy = height > 0 ? height - (p.sy + p.sh) : p.sy;
  int oldMode = SetStretchBltMode(dc, mode);
  StretchDIBits(dc, p.x, p.y, p.w, p.h, p.sx, sy, p.sw, p.sh, bits, reinterpret_cast<const BITMAPINFO*>(dib),
                DIB_RGB_COLORS, SRCCOPY);
  SetStretchBltMode(dc, oldMode);
}

}  // namespace

int cImage::set(HBITMAP bitmap, HPALETTE palette) {
  int32_t size = 0;
  void* block = packedFromBitmap(bitmap, palette, &size);
  // The block passes to the other set, which adopts it; on failure the old picture stays.
  return block ? set(block, size) : 0;
}

HBITMAP cImage::createBitmap() const {
  if (!isDecodable()) return nullptr;
  ScreenWithPalette screen(palette(), TRUE);
  if (!screen.dc) return nullptr;
  const BITMAPINFO* info = static_cast<const BITMAPINFO*>(dib());
  // The packed block serves twice, as the header of the new bitmap and as the description of the
  // rows that CBM_INIT copies into it.
  return CreateDIBitmap(screen.dc, &info->bmiHeader, CBM_INIT, bits(), info, DIB_RGB_COLORS);
}

void cImage::scale(int w, int h, int stretch) {
  HBITMAP picture = createBitmap();
  if (!picture) return;
  int pw = width(), ph = height();
  if (stretch == 0 && w > 0 && h > 0) {
    // The same fit as in place: 400 x 200 into a 100 x 100 box becomes 100 x 50. A side that
    // rounds down to 0 makes no bitmap below, and the picture stays as it was.
    if (static_cast<double>(ph) / pw < static_cast<double>(h) / w) h = static_cast<int>(static_cast<int64_t>(w) * ph / pw);
    else w = static_cast<int>(static_cast<int64_t>(h) * pw / ph);
  }
  void* block = nullptr;
  int32_t size = 0;
  {
    ScreenWithPalette screen(palette());
    HDC from = CreateCompatibleDC(screen.dc), to = CreateCompatibleDC(screen.dc);
    HBITMAP scaled = w > 0 && h > 0 ? CreateCompatibleBitmap(screen.dc, w, h) : nullptr;
    if (from && to && scaled) {
      HGDIOBJ oldFrom = SelectObject(from, picture), oldTo = SelectObject(to, scaled);
      StretchBlt(to, 0, 0, w, h, from, 0, 0, pw, ph, SRCCOPY);
      // Both bitmaps leave their contexts first: GetDIBits needs a bitmap that is not selected,
      // and DeleteObject fails on one that is.
      SelectObject(from, oldFrom);
      SelectObject(to, oldTo);
      block = packedFromBitmap(scaled, nullptr, &size);
    }
    if (scaled) DeleteObject(scaled);
    if (from) DeleteDC(from);
    if (to) DeleteDC(to);
  }
  DeleteObject(picture);
  // The old picture is replaced only once the scaled one exists in full.
  if (block) set(block, size);
}

int cImage::show(HDC dc, const RECT* destination, int scale, int centre, int foreground) const {
  if (!isDecodable() || !destination || destination->right <= destination->left ||
      destination->bottom <= destination->top || bound.right <= bound.left || bound.bottom <= bound.top)
    return 0;
  Placement p = place(*destination, bound, scale, centre);
  const unsigned char* picture = static_cast<const unsigned char*>(dib());
  // Offset 14 of the header is the bit depth. The reduction is taken only when the whole picture
  // is at least 8 times as wide as the drawing: a width of 2480 qualifies for 300 pixels (2400)
  // but not for 320 (2560). The last two tests leave at least one block each way.
  if (scale <= 0 && qole::getU16(picture + 14) == 1 && width() >= 8 * p.w && width() >= 8 && height() >= 8) {
    std::vector<unsigned char> grey = greyReduction(picture, bits(), width(), height());
    Placement q = p;
    // The source rectangle moves to the reduced picture's coordinates. A boundary narrower or
    // lower than 8 pixels becomes 0 here and falls through to the ordinary drawing.
    q.sx /= 8, q.sy /= 8, q.sw /= 8, q.sh /= 8;
    cImage reduced;
    if (q.sw > 0 && q.sh > 0 && reduced.setCopy(grey.data(), static_cast<int32_t>(grey.size()))) {
      HPALETTE previous = SelectPalette(dc, reduced.palette(), foreground ? FALSE : TRUE);
      RealizePalette(dc);
      // HALFTONE averages the grey pixels during further shrinking, where COLORONCOLOR below drops
      // the surplus ones.
      drawRows(dc, q, static_cast<const unsigned char*>(reduced.dib()), reduced.bits(), HALFTONE);
      // The reduced picture's palette must leave the context before reduced is destroyed on
      // return.
      if (previous) SelectPalette(dc, previous, FALSE);
      return 1;
    }
  }
  HPALETTE previous = palette() ? SelectPalette(dc, palette(), foreground ? FALSE : TRUE) : nullptr;
  if (palette()) RealizePalette(dc);
  drawRows(dc, p, picture, bits(), COLORONCOLOR);
  if (previous) SelectPalette(dc, previous, FALSE);
  return 1;
}
