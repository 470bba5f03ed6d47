// Bitmaps and block transfers: BitBlt and StretchBlt with raster
// operations, monochrome/colour conversion, DIB sections and DIB transfers.
// Exercised by tests/platform/dib_test.cpp.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/dib.h"
#include "platform/gdi/printer_draw.h"
#include "platform/gdi/raster.h"

namespace qoplat::gdi {
namespace {

// Makes the bitmap object and its zero-stride-argument surface, which is either mono or 32-bit
// colour. Sizes outside 1 to 32767 give null. When the surface turns out invalid the object is
// deleted here, since addObject has not yet taken it.
HBITMAP newBitmap(int width, int height, bool mono) {
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return nullptr;
  BitmapObj* b = new BitmapObj;
  b->type = OBJ_BITMAP;
  b->surface = std::make_unique<Surface>(width, height, mono, 0);
  if (!b->surface->valid()) {
    delete b;
    return nullptr;
  }
  b->bitsPerPixel = mono ? 1 : 32;
  return HBITMAP(addObject(b));
}

// The DIB layout of a DIB section, rebuilt from its header and colours.
DibFormat sectionFormat(const BitmapObj* b) {
  DibFormat f;
  f.width = b->header.biWidth;
  f.height = std::abs(b->header.biHeight);
  f.topDown = b->header.biHeight < 0;
  f.bitsPerPixel = b->header.biBitCount;
  // Rows are padded to whole 32-bit units: 10 pixels of 24 bits are 240 bits, which rounds up to 8
  // units, or 32 bytes.
  f.stride = ((f.width * f.bitsPerPixel + 31) / 32) * 4;
  for (const RGBQUAD& q : b->colors)
    f.palette.push_back((static_cast<uint32_t>(q.rgbRed) << 16) | (q.rgbGreen << 8) | q.rgbBlue);
  for (int i = 0; i < 3; ++i) f.masks[i] = b->masks[i];
  // CreateDIBSection stores masks only for BI_BITFIELDS, so a zero first mask on a 16-bit section
  // selects the 5-5-5 layout.
  if (f.bitsPerPixel == 16 && !f.masks[0]) {
    f.masks[0] = 0x7C00;
    f.masks[1] = 0x03E0;
    f.masks[2] = 0x001F;
  }
  return f;
}

// One block transfer as blit hands it to transfer(). The source is null when the raster operation
// reads none, and srcRect then stays empty. Mirroring is kept in the rectangles' sign, so code
// that needs a proper box must sort the edges first.
struct Transfer {
  DcObj* dest;
  DcObj* src;  // may be null
  RECT destRect;  // surface coordinates, may be mirrored (right < left)
  RECT srcRect;
  DWORD rop;
  // Source pixels to leave out (false), top row first, as wide as the source
  // surface: the pixels run-length bits skip.
  const std::vector<bool>* srcSet = nullptr;
};

// Which source pixels one destination pixel covers, and how much of each:
// the destination pixel's span mapped back onto the source axis.
struct Cover {
  long first = 0;                // source index of the first pixel covered
  std::vector<double> weights;   // share of each pixel from `first` on
};

std::vector<Cover> covers(int destStart, int destEnd, int destFrom, int destLen, long srcFrom, long srcLen) {
  std::vector<Cover> out;
  for (int x = destStart; x < destEnd; ++x) {
    double a = srcFrom + static_cast<double>(x - destFrom) * srcLen / destLen;
    double b = srcFrom + static_cast<double>(x + 1 - destFrom) * srcLen / destLen;
    // A mirrored axis maps the pixel's two edges in reverse order, so they are sorted before the
    // span is cut into pixels.
    double lo = std::min(a, b), hi = std::max(a, b);
    Cover c;
    c.first = static_cast<long>(std::floor(lo));
    for (long k = c.first; k < hi; ++k) c.weights.push_back(std::min(hi, k + 1.0) - std::max(lo, static_cast<double>(k)));
    out.push_back(std::move(c));
  }
  return out;
}

// Source pixel converted to the destination's kind of surface.
uint32_t convertSource(const Transfer& t, uint32_t p, uint32_t srcBack, uint32_t destText, uint32_t destBack) {
  bool srcMono = t.src->surface->mono(), destMono = t.dest->surface->mono();
  // Going from mono to colour, set pixels take the destination's background colour and clear ones
  // its text colour.
  if (srcMono && !destMono) return p ? destBack : destText;
  // Going from colour to mono, only pixels equal to the source DC's background colour turn white.
  // Both values hold just 24 bits, so they compare directly.
  if (!srcMono && destMono) return p == srcBack ? 0xFFFFFF : 0;
  return p;
}

// Copies the source part, so that overlapping transfers read old pixels;
// all ones marks what lies outside the source (or is left out).
std::vector<uint32_t> sourcePixels(const Transfer& t, const RECT& sbox) {
  Surface* ss = t.src->surface;
  int bw = sbox.right - sbox.left, bh = sbox.bottom - sbox.top;
  // Stored pixels are masked to 24 bits below, so all ones can't be mistaken for a real colour,
  // not even for white.
  std::vector<uint32_t> src(static_cast<size_t>(bw) * bh, 0xFFFFFFFFu);
  // The columns inside the surface, the same on every row.
  int fromX = std::max(0, -sbox.left), toX = std::min(bw, ss->width() - sbox.left);
  for (int y = 0; y < bh; ++y) {
    int sy = sbox.top + y;
    if (sy < 0 || sy >= ss->height()) continue;
    const uint32_t* from = ss->row(sy);
    uint32_t* to = src.data() + static_cast<size_t>(y) * bw;
    for (int x = fromX; x < toX; ++x) {
      int sx = sbox.left + x;
      // The mask is indexed by the position in the whole surface, not in sbox, so its row length
      // must be the surface width.
      if (t.srcSet && !(*t.srcSet)[static_cast<size_t>(sy) * ss->width() + sx]) continue;
      to[x] = from[sx] & 0xFFFFFF;
    }
  }
  return src;
}

// A plain copy of colour pixels at the same size from another surface (a
// picture, a window's contents onto the screen's): row by row, without the
// copy of the source part that only a transfer within one surface needs.
bool copiedRowByRow(const Transfer& t) {
  int dw = t.destRect.right - t.destRect.left, dh = t.destRect.bottom - t.destRect.top;
  int sw = t.srcRect.right - t.srcRect.left, sh = t.srcRect.bottom - t.srcRect.top;
  // Positive destination sizes that equal the source sizes rule out both stretching and mirroring,
  // so a single offset maps every pixel. On false nothing has been drawn, and transfer() goes on
  // with the general path.
  if (t.rop != SRCCOPY || t.srcSet || !t.src || dw <= 0 || dh <= 0 || sw != dw || sh != dh) return false;
  DcObj* d = t.dest;
  Surface* from = t.src->surface;
  Surface* to = d->surface;
  if (from == to || from->mono() || to->mono()) return false;
  long offsetX = t.srcRect.left - t.destRect.left, offsetY = t.srcRect.top - t.destRect.top;
  for (int i = 0; i < d->clip.count(); ++i) {
    RECT c = rectIntersect(d->clip.rect(i), t.destRect);
    // Limits the columns to those with a source pixel. With the source starting at -5 and the
    // destination at 10, offsetX is -15 and drawing begins at column 15; the five columns before
    // it keep their old pixels.
    long left = std::max<long>(c.left, -offsetX), right = std::min<long>(c.right, from->width() - offsetX);
    for (int y = c.top; y < c.bottom; ++y) {
      long sy = y + offsetY;
      if (sy < 0 || sy >= from->height()) continue;
      const uint32_t* source = from->row(static_cast<int>(sy));
      uint32_t* row = to->row(y);
      for (long x = left; x < right; ++x) row[x] = 0xFF000000u | (source[x + offsetX] & 0xFFFFFF);
    }
  }
  d->painted(t.destRect);
  return true;
}

// Tries the quick row copy, then works in stages: copy the source box, prepare halftone spans and
// brush, and combine source, pattern and old destination pixel by pixel within each clip
// rectangle. A destination pixel that finds no source pixel is left as it was.
void transfer(const Transfer& t) {
  if (copiedRowByRow(t)) return;
  DcObj* d = t.dest;
  Surface* ds = d->surface;
  int dw = t.destRect.right - t.destRect.left, dh = t.destRect.bottom - t.destRect.top;
  int sw = t.srcRect.right - t.srcRect.left, sh = t.srcRect.bottom - t.srcRect.top;
  // Both sizes are divisors in the mappings below, so an empty destination has to leave here.
  if (!dw || !dh) return;
  bool useSrc = ropUsesSource(t.rop);
  bool usePat = ropUsesPattern(t.rop);
  RECT box{std::min(t.destRect.left, t.destRect.right), std::min(t.destRect.top, t.destRect.bottom),
           std::max(t.destRect.left, t.destRect.right), std::max(t.destRect.top, t.destRect.bottom)};
  std::vector<uint32_t> src;
  RECT sbox{0, 0, 0, 0};
  uint32_t srcBack = 0, destText = d->pixelOf(d->st.textColor), destBack = d->pixelOf(d->st.bkColor);
  if (useSrc) {
    // The source box is sorted because its width and height size the copied buffer; the mirroring
    // stays in t.srcRect, which the mappings use.
    sbox = RECT{std::min(t.srcRect.left, t.srcRect.right), std::min(t.srcRect.top, t.srcRect.bottom),
                std::max(t.srcRect.left, t.srcRect.right), std::max(t.srcRect.top, t.srcRect.bottom)};
    srcBack = rgbFromColorref(t.src->st.bkColor & 0xFFFFFF);
    src = sourcePixels(t, sbox);
  }
  // HALFTONE: a stretched source pixel is the average of the area it covers.
  bool halftone = useSrc && d->st.stretchMode == HALFTONE && (std::abs(sw) != std::abs(dw) || std::abs(sh) != std::abs(dh));
  std::vector<Cover> columns, rows;
  if (halftone) {
    // The lists start at the sorted box edge, which is why averaged() indexes them by x -
    // box.left, while the mapping itself starts from the possibly mirrored destRect edge.
    columns = covers(box.left, box.right, t.destRect.left, dw, t.srcRect.left, sw);
    rows = covers(box.top, box.bottom, t.destRect.top, dh, t.srcRect.top, sh);
  }
  BrushPaint pattern = usePat ? BrushPaint(d, d->st.brush) : BrushPaint();
  int bw = sbox.right - sbox.left, bh = sbox.bottom - sbox.top;
  // Looks up a pixel in the copied source, given in source surface coordinates. It returns false
  // outside the box and for pixels marked as absent, and callers then skip the destination pixel.
  auto sourceAt = [&](long fx, long fy, uint32_t* out) {
    long ix = fx - sbox.left, iy = fy - sbox.top;
    if (ix < 0 || iy < 0 || ix >= bw || iy >= bh) return false;
    uint32_t s = src[static_cast<size_t>(iy) * bw + ix];
    if (s == 0xFFFFFFFFu) return false;
    *out = convertSource(t, s, srcBack, destText, destBack);
    return true;
  };
  auto averaged = [&](int x, int y, uint32_t* out) {
    const Cover& cx = columns[x - box.left];
    const Cover& cy = rows[y - box.top];
    double sum[3] = {0, 0, 0}, total = 0;
    for (size_t j = 0; j < cy.weights.size(); ++j)
      for (size_t i = 0; i < cx.weights.size(); ++i) {
        uint32_t p;
        // Absent pixels add nothing to the sum or to the total, so a span that runs over the
        // source's edge averages only what is there instead of darkening. With weights 1 and 0.5
        // and the second pixel missing, the result is the first pixel's colour.
        if (!sourceAt(cx.first + static_cast<long>(i), cy.first + static_cast<long>(j), &p)) continue;
        double wgt = cx.weights[i] * cy.weights[j];
        sum[0] += wgt * ((p >> 16) & 0xFF);
        sum[1] += wgt * ((p >> 8) & 0xFF);
        sum[2] += wgt * (p & 0xFF);
        total += wgt;
      }
    if (total <= 0) return false;
    auto channel = [&](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v / total, 0.0, 255.0))); };
    *out = (channel(sum[0]) << 16) | (channel(sum[1]) << 8) | channel(sum[2]);
    // On a mono surface an average must be full white to stay white: three white pixels and one
    // black in equal shares come to 191, which becomes black.
    if (d->surface->mono()) *out = *out == 0xFFFFFF ? *out : 0;
    return true;
  };
  // A copy at the same size, neither side mirrored (a picture, a window's
  // contents), takes each destination pixel from the source pixel at a
  // fixed offset: the mapping below comes to the same pixel.
  bool sameSize = useSrc && !usePat && !halftone && sw == dw && sh == dh && dw > 0 && dh > 0;
  long offsetX = t.srcRect.left - t.destRect.left, offsetY = t.srcRect.top - t.destRect.top;
  for (int i = 0; i < d->clip.count(); ++i) {
    RECT c = rectIntersect(d->clip.rect(i), box);
    for (int y = c.top; y < c.bottom; ++y) {
      uint32_t* row = ds->row(y);
      if (sameSize) {
        for (int x = c.left; x < c.right; ++x) {
          uint32_t s = 0;
          if (!sourceAt(x + offsetX, y + offsetY, &s)) continue;
          // The pattern argument can be 0, since sameSize is set only for operations that use no
          // pattern. SRCCOPY skips rop3 because its result is the source itself.
          row[x] = 0xFF000000u | (t.rop == SRCCOPY ? s & 0xFFFFFF : rop3(t.rop, 0, s, row[x] & 0xFFFFFF));
        }
        continue;
      }
      for (int x = c.left; x < c.right; ++x) {
        uint32_t s = 0;
        if (halftone) {
          if (!averaged(x, y, &s)) continue;
        } else if (useSrc) {
          // Nearest source pixel: the destination pixel's centre mapped back
          // (either rectangle may be mirrored).
          double rx = (x + 0.5 - t.destRect.left) / dw, ry = (y + 0.5 - t.destRect.top) / dh;
          // Reducing 4 source pixels to 2, the centres fall at 1.0 and 3.0, so pixels 1 and 3 are
          // taken. With the destination mirrored, dw is -2 and the same two pixels come out in
          // reverse order. floor keeps positions left of zero negative, so that sourceAt rejects
          // them.
          long fx = static_cast<long>(std::floor(t.srcRect.left + rx * sw));
          long fy = static_cast<long>(std::floor(t.srcRect.top + ry * sh));
          if (!sourceAt(fx, fy, &s)) continue;
        }
        uint32_t p = 0;
        // A brush that isn't visible leaves p at 0, and the raster operation still runs with that
        // value.
        if (usePat && pattern.visible()) pattern.at(x, y, &p);
        // The old pixel goes into the operation without its top byte, which is then set again on
        // the result.
        row[x] = 0xFF000000u | rop3(t.rop, p, s, row[x] & 0xFFFFFF);
      }
    }
  }
  d->painted(box);
}

// Shared path of BitBlt, StretchBlt and the DIB calls: it checks the DCs, opens a draw scope on
// each, maps both rectangles to surface coordinates and passes them to the printer or to
// transfer(). The scopes last until the function returns, so they cover the drawing.
bool blit(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop,
          const std::vector<bool>* srcSet = nullptr) {
  DcObj* d = dcOf(dest);
  if (!d) return false;
  DcObj* s = nullptr;
  // The source handle is looked at only if the operation reads a source, so a pattern fill may be
  // called with a null src.
  if (ropUsesSource(rop)) {
    s = dcOf(src);
    if (!s) return false;
  }
  DrawScope destScope(d);
  // A destination that can't be drawn on counts as success with nothing drawn. A printer goes on
  // regardless, as it is served by printTransfer below.
  if (!destScope.ok() && !isPrinter(d)) return true;
  std::unique_ptr<DrawScope> srcScope;
  // When a DC is copied onto itself, the destination's scope serves for both sides.
  if (s && s != d) {
    srcScope = std::make_unique<DrawScope>(s);
    if (!srcScope->ok()) return false;
  }
  Transfer t{d, s, RECT{}, RECT{}, rop, srcSet};
  // Both corners are mapped rather than a corner and a size, so a scaling mapping changes the
  // size, and a flipped axis or negative extent yields a mirrored rectangle.
  POINT a = d->toSurface(x, y), b = d->toSurface(x + w, y + h);
  t.destRect = RECT{a.x, a.y, b.x, b.y};
  if (s) {
    POINT c = s->toSurface(sx, sy), e = s->toSurface(sx + sw, sy + sh);
    t.srcRect = RECT{c.x, c.y, e.x, e.y};
  }
  if (isPrinter(d)) {
    printTransfer(d, t.destRect, s, t.srcRect, rop, srcSet);
    return true;
  }
  transfer(t);
  return true;
}

// The bits into a surface of their size, top row first: rows of plain
// 24-bit and 32-bit colour a row at a time, other formats pixel by pixel.
void copyDibRows(const DibFormat& f, const unsigned char* bits, Surface* to) {
  // 32-bit pixels with masks may hold their channels in other places, so they go through dibPixel
  // with the indexed and 16-bit formats.
  bool plainColour = f.bitsPerPixel == 24 || (f.bitsPerPixel == 32 && !f.masks[0]);
  for (int row = 0; row < f.height; ++row) {
    if (!plainColour) {
      for (int col = 0; col < f.width; ++col) to->setPixel(col, row, dibPixel(f, bits, col, row));
      continue;
    }
    // Finds the stored row for a row counted from the top: in a bottom-up image of 3 rows, row 0
    // is read from stored row 2. The bytes in a row run blue, green, red, hence p[2] for red.
    const unsigned char* p = bits + static_cast<size_t>(f.topDown ? row : f.height - 1 - row) * f.stride;
    uint32_t* out = to->row(row);
    int step = f.bitsPerPixel / 8;
    for (int col = 0; col < f.width; ++col, p += step)
      out[col] = 0xFF000000u | (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
  }
}

// A picture made smaller at the nearest pixel (no halftone, no printer, no
// mapping that scales) needs only the source pixels its destination pixels
// fall on: a photograph shown in a small window is not copied whole.
bool shrunkAtNearestPixel(DcObj* d, const DibFormat& f, int x, int y, int w, int h, int sx, int top, int sw, int sh) {
  if (isPrinter(d) || d->st.stretchMode == HALFTONE) return false;
  // Compares areas, in 64 bits so that the products don't overflow: 100 by 100 from 400 by 300 is
  // 10000 against 120000 and qualifies.
  if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0 || int64_t{w} * h >= int64_t{sw} * sh) return false;
  // shrinkDibBits doesn't test its sample positions, so the source part must lie wholly inside the
  // image.
  if (sx < 0 || top < 0 || sx + sw > f.width || top + sh > f.height) return false;
  POINT a = d->toSurface(x, y), b = d->toSurface(x + w, y + h);
  // The sampled bitmap is later copied with w and h on both sides, which is right only if the
  // mapping keeps sizes. A shifted origin does no harm.
  return b.x - a.x == w && b.y - a.y == h;
}

// The destination's pixels sampled from the bits as the transfer samples a
// stretched source (each pixel's centre mapped back), then copied 1:1.
bool shrinkDibBits(HDC dc, const DibFormat& f, const unsigned char* bits, int x, int y, int w, int h, int sx, int top,
                   int sw, int sh, DWORD rop) {
  HBITMAP bm = CreateBitmap(w, h, 1, 32, nullptr);
  BitmapObj* b = bitmapOf(bm);
  if (!b) return false;
  // The source column for each destination column is the same on every row, so it is worked out
  // once. The formula must stay in step with the nearest-pixel mapping in transfer(), or the two
  // paths would show different pixels.
  std::vector<int> columns(static_cast<size_t>(w));
  for (int i = 0; i < w; ++i)
    columns[static_cast<size_t>(i)] = sx + static_cast<int>(std::floor((i + 0.5) / w * sw));
  for (int j = 0; j < h; ++j) {
    int row = top + static_cast<int>(std::floor((j + 0.5) / h * sh));
    for (int i = 0; i < w; ++i) b->surface->setPixel(i, j, dibPixel(f, bits, columns[static_cast<size_t>(i)], row));
  }
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, bm);
  bool ok = blit(dc, x, y, w, h, mem, 0, 0, w, h, rop);
  // A bitmap still selected into a DC can't be deleted, so the old one goes back in first.
  SelectObject(mem, old);
  DeleteObject(bm);
  DeleteDC(mem);
  return ok;
}

}  // namespace

// Brings the surface up to date from the section's memory, which a program can write through the
// pointer from CreateDIBSection. GetDIBits calls it before reading pixels.
void BitmapObj::bitsToSurface() {
  DibFormat f = sectionFormat(this);
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) surface->setPixel(x, y, dibPixel(f, bits.data(), x, y));
}

// The opposite direction: writes the surface's pixels into the section's memory in its own format.
// SetDIBits calls it after drawing so that a program reading through its pointer sees the new
// pixels.
void BitmapObj::surfaceToBits() {
  DibFormat f = sectionFormat(this);
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) setDibPixel(f, bits.data(), x, y, surface->pixel(x, y));
}

}  // namespace qoplat::gdi

using namespace qoplat::gdi;

extern "C" {

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (planes != 1) return nullptr;
  bool mono = bitsPerPixel == 1;
  HBITMAP h = newBitmap(width, height, mono);
  BitmapObj* b = bitmapOf(h);
  if (!b) return nullptr;
  b->bitsPerPixel = mono ? 1 : static_cast<int>(bitsPerPixel);
  if (bits) {
    // Device-dependent bits: rows WORD aligned, top row first.
    const unsigned char* p = static_cast<const unsigned char*>(bits);
    // Rows are padded to 16 bits here, not to 32 as in a DIB: 3 pixels of 24 bits are 72 bits,
    // which makes 5 words or 10 bytes.
    int stride = ((width * static_cast<int>(bitsPerPixel) + 15) / 16) * 2;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const unsigned char* row = p + static_cast<size_t>(y) * stride;
        uint32_t c = 0;
        // The leftmost pixel is the highest bit of its byte: x = 10 reads byte 1, shifted right by
        // 5.
        if (mono) c = ((row[x >> 3] >> (7 - (x & 7))) & 1) ? 0xFFFFFF : 0;
        else if (bitsPerPixel == 32) c = (static_cast<uint32_t>(row[x * 4 + 2]) << 16) | (row[x * 4 + 1] << 8) | row[x * 4];
        else if (bitsPerPixel == 24) c = (static_cast<uint32_t>(row[x * 3 + 2]) << 16) | (row[x * 3 + 1] << 8) | row[x * 3];
        b->surface->setPixel(x, y, c);
      }
  }
  return h;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  DcObj* d = dcOf(dc);
  if (!d) return nullptr;
  // resolve() has to succeed before the surface is read. Only a memory DC that draws on a mono
  // surface gives a mono bitmap; other DCs give colour.
  bool mono = d->kind == DcKind::Memory && d->resolve() && d->surface->mono();
  // If either size is zero the result is a 1 by 1 mono bitmap, not a failure; negative sizes are
  // refused by newBitmap.
  if (width == 0 || height == 0) return newBitmap(1, 1, true);
  return newBitmap(width, height, mono);
}

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE, DWORD) {
  // Cleared first, so that every failure below leaves the caller with a null pointer.
  if (bits) *bits = nullptr;
  DcObj* d = dcOf(dc);
  PaletteObj* pal = d ? paletteOf(d->st.palette) : nullptr;
  DibFormat f;
  if (!readDibFormat(info, usage, pal ? &pal->entries : nullptr, &f) || f.compression != BI_RGB) return nullptr;
  HBITMAP h = newBitmap(f.width, f.height, false);
  BitmapObj* b = bitmapOf(h);
  if (!b) return nullptr;
  b->dibSection = true;
  b->bitsPerPixel = f.bitsPerPixel;
  b->surface->fill(0);
  b->header = info->bmiHeader;
  // Only the basic header is kept, so its size field must say so even if the caller passed a
  // longer header.
  b->header.biSize = sizeof(BITMAPINFOHEADER);
  b->header.biSizeImage = static_cast<DWORD>(dibImageSize(f));
  if (info->bmiHeader.biCompression == BI_BITFIELDS)
    for (int i = 0; i < 3; ++i) b->masks[i] = f.masks[i];
  for (uint32_t c : f.palette)
    b->colors.push_back(RGBQUAD{static_cast<BYTE>(c & 0xFF), static_cast<BYTE>((c >> 8) & 0xFF),
                                static_cast<BYTE>((c >> 16) & 0xFF), 0});
  b->bits.assign(dibImageSize(f), 0);
  // The caller gets a raw pointer into this vector, which the bitmap owns. Resizing or reassigning
  // the vector later could move the memory and leave that pointer dangling.
  if (bits) *bits = b->bits.data();
  return h;
}

HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage) {
  if (!header) return nullptr;
  int width = header->biWidth, height = std::abs(header->biHeight);
  // The header decides the size and whether the bitmap is mono; other depths follow the DC. The
  // bits are described separately by info, and SetDIBits converts them.
  HBITMAP h = header->biBitCount == 1 ? newBitmap(width, height, true) : CreateCompatibleBitmap(dc, width, height);
  if (h && (init & CBM_INIT) && bits && info) SetDIBits(dc, h, 0, height, bits, info, usage);
  return h;
}

// Equal sizes are passed for both sides, yet the transfer can still stretch if the two DCs map
// their units to pixels differently.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int sx, int sy, DWORD rop) {
  return blit(dest, x, y, width, height, src, sx, sy, width, height, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int sx, int sy, int swidth, int sheight,
                DWORD rop) {
  return blit(dest, x, y, width, height, src, sx, sy, swidth, sheight, rop);
}

int StretchDIBits(HDC dc, int x, int y, int width, int height, int sx, int sy, int swidth, int sheight,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  DcObj* d = dcOf(dc);
  if (!d || !bits) return 0;
  PaletteObj* pal = paletteOf(d->st.palette);
  DibFormat f;
  if (!readDibFormat(info, usage, pal ? &pal->entries : nullptr, &f)) return 0;
  // The DIB goes through a memory bitmap so the one transfer path serves.
  // Pixels that runs skip leave the device as it was.
  std::vector<unsigned char> plain;
  std::vector<bool> set;
  // The format is passed by address as well, so p must be read with f as it stands after this
  // call. An empty set means that no pixels are skipped.
  const unsigned char* p = plainDibBits(&f, bits, &plain, &set);
  // Turns sy into a row counted from the top: in a bottom-up image of 100 rows, sy = 10 with 20
  // rows gives top = 70.
  int top = f.topDown ? sy : f.height - sy - sheight;
  // The shortcut is barred when pixels are skipped, because that mask describes the full-size
  // image and not the reduced one.
  if (set.empty() && shrunkAtNearestPixel(d, f, x, y, width, height, sx, top, swidth, sheight))
    return shrinkDibBits(dc, f, p, x, y, width, height, sx, top, swidth, sheight, rop) ? sheight : 0;
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP bm = CreateBitmap(f.width, f.height, 1, 32, nullptr);
  BitmapObj* b = bitmapOf(bm);
  if (!b) {
    DeleteDC(mem);
    return 0;
  }
  copyDibRows(f, p, b->surface.get());
  HGDIOBJ old = SelectObject(mem, bm);
  // DIB source coordinates count rows from the bottom of a bottom-up image.
  BOOL ok = blit(dc, x, y, width, height, mem, sx, top, swidth, sheight, rop, set.empty() ? nullptr : &set);
  SelectObject(mem, old);
  DeleteObject(bm);
  DeleteDC(mem);
  // Success is reported as the number of source rows asked for, and failure as 0.
  return ok ? sheight : 0;
}

int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int sx, int sy, UINT startScan, UINT lines,
                      const void* bits, const BITMAPINFO* info, UINT usage) {
  if (!info || !bits) return 0;
  DibFormat f;
  if (!readDibFormat(info, usage, nullptr, &f)) return 0;
  if (f.compression == BI_RGB && (startScan != 0 || lines < static_cast<UINT>(f.height))) {
    // Banded transfer: the given lines are rows startScan.. of a bottom-up image.
    BITMAPINFO* band = static_cast<BITMAPINFO*>(std::malloc(info->bmiHeader.biSize + 256 * sizeof(RGBQUAD)));
    if (!band) return 0;
    std::memcpy(band, info, info->bmiHeader.biSize + f.palette.size() * sizeof(RGBQUAD));
    // The copied header claims just the lines passed in, so that the image isn't taken to be
    // taller than its buffer. The sign keeps the row order, and the caller's header stays
    // unchanged.
    band->bmiHeader.biHeight = f.topDown ? -static_cast<LONG>(lines) : static_cast<LONG>(lines);
    int bandTop = f.topDown ? sy - static_cast<int>(startScan) : sy - static_cast<int>(startScan);
    int r = StretchDIBits(dc, x, y, width, height, sx, bandTop, width, height, bits, band, usage, SRCCOPY);
    std::free(band);
    return r ? static_cast<int>(lines) : 0;
  }
  return StretchDIBits(dc, x, y, width, height, sx, sy, width, height, bits, info, usage, SRCCOPY) ? f.height : 0;
}

int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage) {
  BitmapObj* b = bitmapOf(bitmap);
  if (!b || !info || !dcOf(dc)) return 0;
  // The program may have written to the section's memory since the last call, so the surface is
  // refreshed before it is read.
  if (b->dibSection) b->bitsToSurface();
  BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  int width = b->surface->width(), height = b->surface->height();
  // With no buffer and a zero bit count the call is a query: it describes the bitmap in the header
  // and writes no colour table.
  if (!bits && h.biBitCount == 0) {
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(b->bitsPerPixel == 1 ? 1 : 32);
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(((width * h.biBitCount + 31) / 32) * 4 * height);
    return 1;
  }
  int bpp = h.biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return 0;
  h.biWidth = width;
  // Only the sign of the caller's height counts, as the choice of row order; the size itself is
  // replaced by the bitmap's own.
  bool topDown = h.biHeight < 0;
  h.biHeight = topDown ? -height : height;
  h.biPlanes = 1;
  // 16 and 32 bits may be asked for with BI_BITFIELDS: the masks given, or
  // 5-6-5 and 8-8-8 when they are zero.
  bool fields = h.biCompression == BI_BITFIELDS && (bpp == 16 || bpp == 32);
  h.biCompression = fields ? BI_BITFIELDS : BI_RGB;
  DibFormat f;
  f.width = width;
  f.height = height;
  f.topDown = topDown;
  f.bitsPerPixel = bpp;
  f.stride = ((width * bpp + 31) / 32) * 4;
  h.biSizeImage = static_cast<DWORD>(dibImageSize(f));
  if (bpp <= 8) {
    f.palette = standardPalette(bpp);
    h.biClrUsed = 0;
    // The standard palette is used to encode the pixels in either case, but it is written to the
    // caller's table only for DIB_RGB_COLORS.
    if (usage == DIB_RGB_COLORS)
      for (size_t i = 0; i < f.palette.size(); ++i)
        info->bmiColors[i] = RGBQUAD{static_cast<BYTE>(f.palette[i] & 0xFF), static_cast<BYTE>((f.palette[i] >> 8) & 0xFF),
                                     static_cast<BYTE>((f.palette[i] >> 16) & 0xFF), 0};
  } else if (fields) {
    DWORD* masks = reinterpret_cast<DWORD*>(info->bmiColors);
    // The masks lie where a colour table would begin. One zero among them replaces all three, so
    // given and default masks never mix.
    if (!masks[0] || !masks[1] || !masks[2]) {
      masks[0] = bpp == 16 ? 0xF800 : 0xFF0000;
      masks[1] = bpp == 16 ? 0x07E0 : 0x00FF00;
      masks[2] = bpp == 16 ? 0x001F : 0x0000FF;
    }
    for (int i = 0; i < 3; ++i) f.masks[i] = masks[i];
  } else if (bpp == 16) {
    f.masks[0] = 0x7C00;
    f.masks[1] = 0x03E0;
    f.masks[2] = 0x001F;
  }
  if (!bits) return height;
  // Tested before the subtraction below, which is unsigned and would wrap for a start beyond the
  // last row.
  if (start >= static_cast<UINT>(height)) return 0;
  UINT count = std::min<UINT>(lines, static_cast<UINT>(height) - start);
  // Scan lines count from the bottom; `bits` receives lines start.. in DIB order.
  DibFormat band = f;
  band.height = static_cast<int>(count);
  unsigned char* out = static_cast<unsigned char*>(bits);
  for (UINT i = 0; i < count; ++i) {
    // For a bottom-up bitmap of 100 rows with start 10 and count 5, the first line is surface row
    // 89 and band row 4. The band is 5 rows high, so its row 4 is stored first in the buffer.
    int surfaceRow = topDown ? static_cast<int>(start + i) : height - 1 - static_cast<int>(start + i);
    int bandRow = topDown ? static_cast<int>(i) : static_cast<int>(count - 1 - i);
    for (int x = 0; x < width; ++x) setDibPixel(band, out, x, bandRow, b->surface->pixel(x, surfaceRow));
  }
  return static_cast<int>(count);
}

int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
  BitmapObj* b = bitmapOf(bitmap);
  DcObj* d = dcOf(dc);
  if (!b || !bits) return 0;
  // The DC is needed only for its palette, so a null one is accepted here.
  PaletteObj* pal = d ? paletteOf(d->st.palette) : nullptr;
  DibFormat f;
  if (!readDibFormat(info, usage, pal ? &pal->entries : nullptr, &f)) return 0;
  std::vector<unsigned char> plain;
  std::vector<bool> set;  // pixels runs skip stay index 0
  const unsigned char* p = plainDibBits(&f, bits, &plain, &set);
  int width = std::min(f.width, b->surface->width());
  // Run-length bits are expanded to the whole image, so `lines` is then ignored and all rows are
  // written.
  UINT count = set.empty() ? std::min<UINT>(lines, static_cast<UINT>(f.height)) : static_cast<UINT>(f.height);
  DibFormat band = f;
  band.height = static_cast<int>(count);
  int height = b->surface->height();
  for (UINT i = 0; i < count; ++i) {
    int surfaceRow = f.topDown ? static_cast<int>(start + i) : height - 1 - static_cast<int>(start + i);
    int bandRow = f.topDown ? static_cast<int>(i) : static_cast<int>(count - 1 - i);
    // Lines that fall outside the bitmap are skipped but still counted in the return value.
    if (surfaceRow < 0 || surfaceRow >= height) continue;
    for (int x = 0; x < width; ++x) {
      uint32_t c = dibPixel(band, p, x, bandRow);
      // The weights add up to 100, so 12800 stands for a brightness of 128: grey 128 reaches it
      // exactly and becomes white, while grey 127 gives 12700 and becomes black.
      if (b->surface->mono()) c = (((c >> 16) & 0xFF) * 30 + ((c >> 8) & 0xFF) * 59 + (c & 0xFF) * 11) >= 12800 ? 0xFFFFFF : 0;
      b->surface->setPixel(x, surfaceRow, c);
    }
  }
  // Without this the section's memory would keep the old pixels, and the next bitsToSurface would
  // bring them back over the new ones.
  if (b->dibSection) b->surfaceToBits();
  return static_cast<int>(count);
}

BOOL GetBitmapDimensionEx(HBITMAP bitmap, SIZE* size) {
  if (!bitmapOf(bitmap) || !size) return FALSE;
  *size = SIZE{0, 0};
  return TRUE;
}

LONG GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits) {
  BitmapObj* b = bitmapOf(bitmap);
  if (!b) return 0;
  int width = b->surface->width(), height = b->surface->height();
  int bpp = b->surface->mono() ? 1 : 32;
  int stride = ((width * bpp + 15) / 16) * 2;
  LONG total = stride * height;
  // A null buffer asks for the size needed, whatever `size` says.
  if (!bits) return total;
  unsigned char* out = static_cast<unsigned char*>(bits);
  LONG n = std::min(size, total);
  // Clearing first is required: mono pixels are only ORed in, and the fourth byte of each colour
  // pixel is never written.
  std::memset(out, 0, n);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      LONG at = static_cast<LONG>(y) * stride + (bpp == 1 ? x / 8 : x * 4);
      // A pixel is written whole or not at all. With n = 10 the third colour pixel would need
      // bytes 8 to 11, so bytes 8 and 9 stay zero.
      if (at + (bpp == 1 ? 1 : 4) > n) continue;
      uint32_t c = b->surface->pixel(x, y);
      if (bpp == 1) {
        if (c) out[at] |= static_cast<unsigned char>(0x80 >> (x & 7));
      } else {
        out[at] = c & 0xFF;
        out[at + 1] = (c >> 8) & 0xFF;
        out[at + 2] = (c >> 16) & 0xFF;
      }
    }
  return n;
}

BOOL GdiFlush(void) { return TRUE; }
}
