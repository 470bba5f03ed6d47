/*
 * Turns a picture from one byte form into another, or into and out of a bitmap handle, keeping no
 * state between calls. What comes in as a DIB goes through layoutOf first, which measures header,
 * colour table and rows against the bytes given; the converters then work from those offsets. A
 * picture that fails the measuring gives an empty string, 0 or null. PNG data streams through
 * cairo by two small callbacks, and DIBs made from pixels are laid out by dib24.
 */
#include "platform/ui/clipboard_pictures.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/dib.h"
#include "platform/window/paint.h"

namespace qoplat {
namespace {

constexpr size_t kHeaderSize = sizeof(BITMAPINFOHEADER);
constexpr size_t kFileHeaderSize = 14;

// Copies the header out, so the bytes may stand at any address; the caller has checked that
// kHeaderSize bytes are there.
BITMAPINFOHEADER headerOf(std::string_view dib) {
  BITMAPINFOHEADER h{};
  std::memcpy(&h, dib.data(), kHeaderSize);
  return h;
}

void putLe(std::string* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Does not check the range: dibOfBmpFile makes sure of the 14 header bytes before it reads bytes
// 10 to 13. The cast to unsigned char keeps a byte of 0x80 or more from spreading its sign into
// the higher bytes.
uint32_t getLe(std::string_view in, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  return v;
}

// The 24-bit bottom-up DIB of `height` rows that `pixel(x, y)` (top row
// first, 0x00RRGGBB) paints.
template <class Pixel>
std::string dib24(int width, int height, Pixel pixel) {
  // Rows are padded to a multiple of 4 bytes: width 5 gives (120 + 31) / 32 = 4 words, so 16
  // bytes, 15 of them pixels.
  int stride = ((width * 24 + 31) / 32) * 4;
  BITMAPINFOHEADER h{};
  h.biSize = kHeaderSize;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = 24;
  h.biCompression = BI_RGB;
  h.biSizeImage = static_cast<DWORD>(stride) * height;
  std::string out(reinterpret_cast<const char*>(&h), kHeaderSize);
  out.resize(kHeaderSize + h.biSizeImage, '\0');
  for (int y = 0; y < height; ++y) {
    // Bottom-up order: with height 3, y = 0 is written to the last stored row, index 2.
    char* row = out.data() + kHeaderSize + static_cast<size_t>(height - 1 - y) * stride;
    for (int x = 0; x < width; ++x) {
      uint32_t p = pixel(x, y);
      row[x * 3] = static_cast<char>(p & 0xFF);
      row[x * 3 + 1] = static_cast<char>((p >> 8) & 0xFF);
      row[x * 3 + 2] = static_cast<char>((p >> 16) & 0xFF);
    }
  }
  return out;
}

cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

struct Reader {
  std::string_view bytes;
  size_t at = 0;
};

cairo_status_t readFrom(void* closure, unsigned char* data, unsigned int length) {
  auto* r = static_cast<Reader*>(closure);
  // `at` never passes the end, so the subtraction cannot wrap. A short read is an error, which is
  // how a PNG cut off midway ends as an empty answer in dibOfPng.
  if (r->bytes.size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, r->bytes.data() + r->at, length);
  r->at += length;
  return CAIRO_STATUS_SUCCESS;
}

// The bytes at a 4-byte boundary, as the header's fields are read in
// place (a DIB inside a BMP file starts at byte 14); `keep` holds a copy
// when one is needed.
std::string_view aligned(std::string_view bytes, std::string* keep) {
  // The view returned points into the caller's bytes or into `keep`, so both must outlive it.
  if (reinterpret_cast<uintptr_t>(bytes.data()) % alignof(BITMAPINFOHEADER) == 0) return bytes;
  keep->assign(bytes);
  return *keep;
}

// Where the parts of a packed DIB are; false when the bytes do not hold
// all of them or the header describes nothing we can draw.
struct DibLayout {
  size_t header = 0, table = 0, image = 0;
  gdi::DibFormat format;
  size_t bitsAt() const { return header + table; }
  size_t total() const { return header + table + image; }
};

// Each part is checked before the next is measured: header, then table, then rows. That order
// keeps the subtractions from the size from wrapping below zero.
bool layoutOf(std::string_view given, DibLayout* out) {
  std::string keep;
  std::string_view bytes = aligned(given, &keep);
  if (bytes.size() < kHeaderSize) return false;
  BITMAPINFOHEADER h = headerOf(bytes);
  if (h.biSize < kHeaderSize || h.biSize > bytes.size()) return false;
  out->header = h.biSize;
  out->table = 0;
  if (h.biBitCount <= 8) {
    // A colour count beyond what the depth can index is a lie.
    if (h.biBitCount == 0 || h.biClrUsed > (1u << h.biBitCount)) return false;
    // A count of 0 means the full palette: at 8 bits 256 entries of 4 bytes, 1024 in all; at 4
    // bits 64 bytes.
    out->table = (h.biClrUsed ? h.biClrUsed : (1u << h.biBitCount)) * sizeof(RGBQUAD);
  } else if (h.biCompression == BI_BITFIELDS && h.biSize < 52) {
    // With a 40-byte header the three colour masks stand after it and count as the table, so the
    // rows start at 52. A header of 52 bytes or more has the masks inside.
    out->table = 3 * sizeof(DWORD);
  }
  if (out->table > bytes.size() - out->header) return false;
  gdi::DibFormat& f = out->format;
  // The format reader gets a pointer and no length, so the table must be known to fit before this
  // call.
  if (!gdi::readDibFormat(reinterpret_cast<const BITMAPINFO*>(bytes.data()), DIB_RGB_COLORS, nullptr, &f)) return false;
  // Run-length rows have no fixed size, so their length is the one the format states; for the
  // others it is computed.
  out->image = f.compression == BI_RLE8 || f.compression == BI_RLE4 ? f.compressedSize : gdi::dibImageSize(f);
  return out->image <= bytes.size() - out->bitsAt();
}

}  // namespace

size_t packedDibLength(std::string_view bytes) {
  DibLayout l;
  return layoutOf(bytes, &l) ? l.total() : 0;
}

// Example: a 2 by 2 picture at 24 bits has a 40-byte header and two rows of 8 bytes, 56 in all;
// the file size field is then 70 and the offset of the rows 54.
std::string bmpFileOfDib(std::string_view dib) {
  DibLayout l;
  if (!layoutOf(dib, &l)) return {};
  std::string out = "BM";
  putLe(&out, static_cast<uint32_t>(kFileHeaderSize + l.total()), 4);
  putLe(&out, 0, 4);
  putLe(&out, static_cast<uint32_t>(kFileHeaderSize + l.bitsAt()), 4);
  out.append(dib.data(), l.total());
  return out;
}

std::string dibOfBmpFile(std::string_view file) {
  if (file.size() < kFileHeaderSize || file[0] != 'B' || file[1] != 'M') return {};
  std::string_view dib = file.substr(kFileHeaderSize);
  DibLayout l;
  // The rows must be where the file header says: right after the colours.
  if (!layoutOf(dib, &l) || getLe(file, 10, 4) != kFileHeaderSize + l.bitsAt()) return {};
  // Bytes after the rows are dropped.
  return std::string(dib.substr(0, l.total()));
}

std::string pngOfDib(std::string_view given) {
  std::string keep;
  std::string_view dib = aligned(given, &keep);
  DibLayout l;
  if (!layoutOf(dib, &l)) return {};
  gdi::DibFormat& f = l.format;
  std::vector<unsigned char> plain;
  std::vector<bool> set;
  // The format is handed over by pointer, so size and pixels are read from `f` only after this
  // call. `plain` must live as long as `bits`, which may point into it.
  const unsigned char* bits =
      gdi::plainDibBits(&f, reinterpret_cast<const unsigned char*>(dib.data()) + l.bitsAt(), &plain, &set);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, f.width, f.height);
  auto* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < f.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    for (int x = 0; x < f.width; ++x) row[x] = 0xFF000000u | gdi::dibPixel(f, bits, x, y);
  }
  // Cairo has to be told that the pixels were written behind its back.
  cairo_surface_mark_dirty(s);
  std::string out;
  cairo_status_t status = cairo_surface_write_to_png_stream(s, appendTo, &out);
  cairo_surface_destroy(s);
  // A failed write may leave part of a PNG in `out`, so that is thrown away.
  return status == CAIRO_STATUS_SUCCESS ? out : std::string();
}

std::string dibOfPng(std::string_view png) {
  Reader reader{png};
  cairo_surface_t* s = cairo_image_surface_create_from_png_stream(readFrom, &reader);
  std::string out;
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    int width = cairo_image_surface_get_width(s), height = cairo_image_surface_get_height(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    bool alpha = cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32;
    // The limit also keeps the image size within 32 bits: 32767 squared takes 98304 bytes a row,
    // about 3.22 billion in all.
    if (width > 0 && height > 0 && width <= 32767 && height <= 32767)
      out = dib24(width, height, [&](int x, int y) {
        uint32_t p = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride)[x];
        if (!alpha) return p & 0xFFFFFF;
        // Premultiplied: what shows over white is the colour plus the rest of white.
        uint32_t a = p >> 24, rest = 255 - a, rgb = 0;
        // Half-transparent red, 0x80800000, has rest 127: red becomes 128 + 127 = 255, green and
        // blue 127, so 0xFF7F7F.
        for (int shift = 0; shift < 24; shift += 8) rgb |= std::min<uint32_t>(((p >> shift) & 0xFF) + rest, 255) << shift;
        return rgb;
      });
  }
  cairo_surface_destroy(s);
  return out;
}

std::string dibOfBitmap(HBITMAP bitmap) {
  BITMAP bm{};
  if (!GetObjectA(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return {};
  HDC dc = CreateCompatibleDC(nullptr);
  // The black picture supplies a filled-in header and room for the rows, which GetDIBits then
  // overwrites. `info` points into `out`, so the string must not grow from here on.
  std::string out = dib24(bm.bmWidth, bm.bmHeight, [](int, int) { return 0u; });
  auto* info = reinterpret_cast<BITMAPINFO*>(out.data());
  int rows = GetDIBits(dc, bitmap, 0, static_cast<UINT>(bm.bmHeight), out.data() + kHeaderSize, info, DIB_RGB_COLORS);
  DeleteDC(dc);
  return rows ? out : std::string();
}

HBITMAP bitmapOfDib(std::string_view given) {
  std::string keep;
  std::string_view dib = aligned(given, &keep);
  DibLayout l;
  if (!layoutOf(dib, &l)) return nullptr;
  auto* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
  HDC screen = GetDC(nullptr);
  // CBM_INIT has the new bitmap filled from the rows; without it they would be ignored. The handle
  // passes to the caller.
  HBITMAP bitmap = CreateDIBitmap(screen, &info->bmiHeader, CBM_INIT, dib.data() + l.bitsAt(), info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

}  // namespace qoplat
