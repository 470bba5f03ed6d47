/*
 * Reads and writes the pixels of device-independent bitmaps in their packed memory layouts.
 * readDibFormat() checks a header and turns it into a DibFormat, which the other functions rely on
 * without checking again. Run-length data must then pass through plainDibBits(), which expands it
 * and changes the format to match, because dibPixel() and setDibPixel() address plain rows only.
 * Colours travel between them as 0xRRGGBB values, whatever the bitmap's depth.
 */
#include "platform/gdi/dib.h"

#include <algorithm>
#include <cstring>

namespace qoplat::gdi {
namespace {

uint32_t fromQuad(const RGBQUAD& q) { return (static_cast<uint32_t>(q.rgbRed) << 16) | (q.rgbGreen << 8) | q.rgbBlue; }

// Position of the lowest set bit: 0x07E0 gives 5. The test for zero keeps an empty mask from
// looping forever.
int shiftOf(DWORD mask) {
  int s = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++s;
  }
  return s;
}

// Counts the unbroken run of ones from the lowest set bit, so 0x07E0 gives 6; bits beyond a gap
// are not counted.
int widthOf(DWORD mask) {
  int n = 0;
  mask >>= shiftOf(mask);
  while (mask & 1) {
    mask >>= 1;
    ++n;
  }
  return n;
}

// Brings a masked field to 8 bits. Wider fields lose their low bits; narrower ones are moved up
// and their top bits repeated below, so that full strength stays full: 5-bit 0x1F gives 0xF8 |
// 0x07 = 0xFF, and 0x10 gives 0x84.
uint32_t channel(DWORD value, DWORD mask) {
  if (!mask) return 0;
  DWORD v = (value & mask) >> shiftOf(mask);
  int bits = widthOf(mask);
  if (bits >= 8) return v >> (bits - 8);
  if (bits == 0) return 0;
  uint32_t r = v << (8 - bits);
  return (r | (r >> bits)) & 0xFF;
}

// An 8-bit channel placed in the bits of a mask.
DWORD packChannel(uint32_t value, DWORD mask) {
  if (!mask) return 0;
  int bits = widthOf(mask);
  // The reverse of channel(): for a 5-bit mask 0xFF is cut to 0x1F, while a mask wider than 8 bits
  // gets zeros in its low bits.
  DWORD v = bits <= 8 ? value >> (8 - bits) : value << (bits - 8);
  return (v << shiftOf(mask)) & mask;
}

DWORD packPixel(const DibFormat& f, uint32_t rgb) {
  return packChannel((rgb >> 16) & 0xFF, f.masks[0]) | packChannel((rgb >> 8) & 0xFF, f.masks[1]) |
         packChannel(rgb & 0xFF, f.masks[2]);
}

// Expands BI_RLE8 / BI_RLE4 runs into bottom-up plain rows.
void expandRuns(const DibFormat& f, const unsigned char* src, size_t size, unsigned char* out, std::vector<bool>* set) {
  bool eight = f.compression == BI_RLE8;
  int x = 0, y = 0;  // y counts rows from the bottom, as the runs do
  auto put = [&](unsigned index) {
    // Pixels beyond the right or upper edge are dropped but still advance x, so a run that is too
    // long cannot write outside the row.
    if (x < f.width && y < f.height) {
      unsigned char* row = out + static_cast<size_t>(y) * f.stride;
      if (eight) {
        row[x] = static_cast<unsigned char>(index);
      } else {
        unsigned char& b = row[x >> 1];
        b = (x & 1) ? static_cast<unsigned char>((b & 0xF0) | (index & 0x0F))
                    : static_cast<unsigned char>((b & 0x0F) | ((index & 0x0F) << 4));
      }
      (*set)[static_cast<size_t>(f.height - 1 - y) * f.width + x] = true;
    }
    ++x;
  };
  auto nibble = [](unsigned char b, int k) -> unsigned { return (k & 1) ? (b & 0x0F) : (b >> 4); };
  size_t i = 0;
  // Each step needs two bytes, so data that ends early simply ends the image; the rest keeps what
  // the caller put there.
  while (i + 2 <= size && y < f.height) {
    unsigned char count = src[i], value = src[i + 1];
    i += 2;
    if (count) {  // a run of one value (RLE4: two alternating nibbles)
      for (int k = 0; k < count; ++k) put(eight ? value : nibble(value, k));
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of the image
      return;
    } else if (value == 2) {  // delta: skip right and up
      if (i + 2 > size) return;
      x += src[i];
      y += src[i + 1];
      i += 2;
    } else {  // an absolute run of `value` pixels, padded to a word
      size_t bytes = eight ? value : (value + 1u) / 2;
      if (i + bytes > size) return;
      for (int k = 0; k < value; ++k) put(eight ? src[i + k] : nibble(src[i + k / 2], k));
      // The padding byte is skipped too: five RLE4 pixels take 3 bytes and move i on by 4.
      i += bytes + (bytes & 1);
    }
  }
}

// Finds the palette entry with the smallest squared distance in red, green and blue. The first of
// equals wins, and an empty palette gives 0.
uint32_t nearest(const std::vector<uint32_t>& palette, uint32_t rgb) {
  uint32_t best = 0;
  long bestDistance = -1;
  for (uint32_t i = 0; i < palette.size(); ++i) {
    long dr = static_cast<long>((palette[i] >> 16) & 0xFF) - ((rgb >> 16) & 0xFF);
    long dg = static_cast<long>((palette[i] >> 8) & 0xFF) - ((rgb >> 8) & 0xFF);
    long db = static_cast<long>(palette[i] & 0xFF) - (rgb & 0xFF);
    long distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) {
      bestDistance = distance;
      best = i;
      if (!distance) break;
    }
  }
  return best;
}

}  // namespace

std::vector<uint32_t> standardPalette(int bpp) {
  if (bpp == 1) return {0x000000, 0xFFFFFF};
  static const uint32_t vga[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                                   0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  std::vector<uint32_t> p(vga, vga + 16);
  if (bpp == 4) return p;
  // 8 bits: the sixteen, then a 6 x 6 x 6 cube, then greys.
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) p.push_back((r * 51u << 16) | (g * 51u << 8) | (b * 51u));
  while (p.size() < 256) {
    // The sixteen colours and 216 cube entries make 232, so the last 24 entries are greys from 8
    // to 238 in steps of 10.
    uint32_t v = static_cast<uint32_t>((p.size() - 232) * 10 + 8);
    p.push_back((v << 16) | (v << 8) | v);
  }
  return p;
}

bool readDibFormat(const BITMAPINFO* info, UINT usage, const std::vector<PALETTEENTRY>* dcPalette, DibFormat* out) {
  if (!info) return false;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0 || h.biPlanes != 1) return false;
  // These limits keep the stride sum within an int and allow the height to be negated.
  if (h.biWidth > 32767 || h.biHeight > 32767 || h.biHeight < -32767) return false;
  int bpp = h.biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  bool runs = (h.biCompression == BI_RLE8 && bpp == 8) || (h.biCompression == BI_RLE4 && bpp == 4);
  if (runs && (h.biHeight < 0 || h.biSizeImage == 0)) return false;  // runs go bottom-up and state their size
  if (h.biCompression != BI_RGB && !runs && !(h.biCompression == BI_BITFIELDS && (bpp == 16 || bpp == 32)))
    return false;
  // Bit-field images have plain rows too; the masks alone carry the difference from here on.
  out->compression = h.biCompression == BI_BITFIELDS ? BI_RGB : h.biCompression;
  out->compressedSize = runs ? h.biSizeImage : 0;
  out->width = h.biWidth;
  out->height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  out->topDown = h.biHeight < 0;
  out->bitsPerPixel = bpp;
  // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, giving 151 / 32 = 4 words or 16
  // bytes.
  out->stride = ((h.biWidth * bpp + 31) / 32) * 4;
  const unsigned char* table = reinterpret_cast<const unsigned char*>(info) + h.biSize;
  out->palette.clear();
  if (bpp <= 8) {
    // Zero means a full table; a larger count than the depth can address is cut down.
    DWORD count = h.biClrUsed ? h.biClrUsed : (1u << bpp);
    if (count > (1u << bpp)) count = 1u << bpp;
    for (DWORD i = 0; i < count; ++i) {
      // The table holds 16-bit indexes into the DC's palette here, not colours. An index without
      // an entry becomes black.
      if (usage == DIB_PAL_COLORS) {
        WORD index;
        std::memcpy(&index, table + i * 2, 2);
        const PALETTEENTRY* e = (dcPalette && index < dcPalette->size()) ? &(*dcPalette)[index] : nullptr;
        out->palette.push_back(e ? (static_cast<uint32_t>(e->peRed) << 16) | (e->peGreen << 8) | e->peBlue : 0);
      } else {
        RGBQUAD q;
        std::memcpy(&q, table + i * sizeof(RGBQUAD), sizeof q);
        out->palette.push_back(fromQuad(q));
      }
    }
  } else if (h.biCompression == BI_BITFIELDS) {
    // The masks follow a plain header; later headers hold them at offset 40.
    const unsigned char* masks = h.biSize >= 52 ? reinterpret_cast<const unsigned char*>(info) + 40 : table;
    std::memcpy(out->masks, masks, sizeof out->masks);
    if (!out->masks[0] || !out->masks[1] || !out->masks[2]) return false;
  } else if (bpp == 16) {
    // 16-bit pixels without masks of their own have five bits for each channel.
    out->masks[0] = 0x7C00;
    out->masks[1] = 0x03E0;
    out->masks[2] = 0x001F;
  }
  return true;
}

size_t dibImageSize(const DibFormat& f) { return static_cast<size_t>(f.stride) * f.height; }

// Plain data comes back as it is, with *set left empty. Runs are expanded into *plain, so the
// returned pointer lasts only as long as that vector is left alone, and *set marks, from the top
// row down, the pixels the runs wrote. The others read as index 0.
const unsigned char* plainDibBits(DibFormat* f, const void* bits, std::vector<unsigned char>* plain,
                                  std::vector<bool>* set) {
  const unsigned char* p = static_cast<const unsigned char*>(bits);
  set->clear();
  if (f->compression != BI_RLE8 && f->compression != BI_RLE4) return p;
  plain->assign(dibImageSize(*f), 0);
  set->assign(static_cast<size_t>(f->width) * f->height, false);
  expandRuns(*f, p, f->compressedSize, plain->data(), set);
  // The format must now describe the expanded rows, or a second call would take them for runs.
  f->compression = BI_RGB;
  f->compressedSize = 0;
  return plain->data();
}

// Here y counts from the top. The caller must keep x and y inside the image, as nothing is
// checked.
uint32_t dibPixel(const DibFormat& f, const unsigned char* bits, int x, int y) {
  // Bottom-up images store the last row first: with height 10, y = 0 is in row 9.
  int row = f.topDown ? y : f.height - 1 - y;
  const unsigned char* p = bits + static_cast<size_t>(row) * f.stride;
  auto fromTable = [&](uint32_t index) { return index < f.palette.size() ? f.palette[index] : 0u; };
  switch (f.bitsPerPixel) {
    // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1.
    case 1: return fromTable((p[x >> 3] >> (7 - (x & 7))) & 1);
    case 4: return fromTable((p[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF);
    case 8: return fromTable(p[x]);
    case 16: {
      DWORD v = p[x * 2] | (p[x * 2 + 1] << 8);
      return (channel(v, f.masks[0]) << 16) | (channel(v, f.masks[1]) << 8) | channel(v, f.masks[2]);
    }
    case 24: return (static_cast<uint32_t>(p[x * 3 + 2]) << 16) | (p[x * 3 + 1] << 8) | p[x * 3];
    case 32: {
      // Without masks the bytes are blue, green, red and one that is ignored.
      if (f.masks[0]) {
        DWORD v;
        std::memcpy(&v, p + x * 4, 4);
        return (channel(v, f.masks[0]) << 16) | (channel(v, f.masks[1]) << 8) | channel(v, f.masks[2]);
      }
      return (static_cast<uint32_t>(p[x * 4 + 2]) << 16) | (p[x * 4 + 1] << 8) | p[x * 4];
    }
  }
  return 0;
}

void setDibPixel(const DibFormat& f, unsigned char* bits, int x, int y, uint32_t rgb) {
  int row = f.topDown ? y : f.height - 1 - y;
  unsigned char* p = bits + static_cast<size_t>(row) * f.stride;
  switch (f.bitsPerPixel) {
    case 1: {
      uint32_t i = nearest(f.palette, rgb) & 1;
      unsigned char bit = static_cast<unsigned char>(0x80 >> (x & 7));
      // Changes just this pixel's bit, as its neighbours share the byte.
      p[x >> 3] = i ? (p[x >> 3] | bit) : (p[x >> 3] & ~bit);
      break;
    }
    case 4: {
      uint32_t i = nearest(f.palette, rgb) & 0xF;
      unsigned char& b = p[x >> 1];
      b = (x & 1) ? ((b & 0xF0) | i) : ((b & 0x0F) | (i << 4));
      break;
    }
    case 8: p[x] = static_cast<unsigned char>(nearest(f.palette, rgb)); break;
    case 16: {
      // Without masks the top five bits of each channel are kept: 0xFF8000 becomes 0x7C00 | 0x0200
      // = 0x7E00.
      DWORD v = f.masks[0] ? packPixel(f, rgb)
                           : ((((rgb >> 19) & 0x1F) << 10) | (((rgb >> 11) & 0x1F) << 5) | ((rgb >> 3) & 0x1F));
      p[x * 2] = v & 0xFF;
      p[x * 2 + 1] = (v >> 8) & 0xFF;
      break;
    }
    case 24:
      p[x * 3] = rgb & 0xFF;
      p[x * 3 + 1] = (rgb >> 8) & 0xFF;
      p[x * 3 + 2] = (rgb >> 16) & 0xFF;
      break;
    case 32:
      if (f.masks[0]) {
        DWORD v = packPixel(f, rgb);
        std::memcpy(p + x * 4, &v, 4);
        break;
      }
      p[x * 4] = rgb & 0xFF;
      p[x * 4 + 1] = (rgb >> 8) & 0xFF;
      p[x * 4 + 2] = (rgb >> 16) & 0xFF;
      p[x * 4 + 3] = 0;
      break;
  }
}

}  // namespace qoplat::gdi
