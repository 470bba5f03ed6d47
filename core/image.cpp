#include "core/image.h"

#include <png.h>

#include <cstring>
#include <limits>
#include <vector>

#include "core/file.h"
#include "core/file_name.h"
#include "core/little_endian.h"
#include "platform/gdi/gdi.h"

namespace {

constexpr int kInfoHeaderSize = 40;
constexpr int kFileHeaderSize = 14;
constexpr uint32_t kCompressionRGB = 0, kCompressionRLE8 = 1, kCompressionRLE4 = 2, kCompressionBitfields = 3;
// Pictures larger than this many pixels a side, or in all, are taken as
// damaged.
constexpr int32_t kMaxSide = 1 << 15;
constexpr int64_t kMaxPixels = int64_t{1} << 26;

// What the header of a packed bitmap says about its parts.
struct DibParts {
  int32_t width = 0, height = 0;
  int bitsPerPixel = 0;
  int64_t headerAndColours = 0;  // header, masks and colour table
  int64_t rows = 0;
};

bool readParts(const unsigned char* p, int64_t size, DibParts& out) {
  if (!p || size < kInfoHeaderSize) return false;
  uint32_t headerSize = qole::getU32(p);
  if (headerSize < kInfoHeaderSize || headerSize > size) return false;
  out.width = qole::getI32(p + 4);
  int32_t height = qole::getI32(p + 8);
  out.bitsPerPixel = qole::getU16(p + 14);
  uint32_t compression = qole::getU32(p + 16);
  uint32_t imageSize = qole::getU32(p + 20);
  uint32_t coloursUsed = qole::getU32(p + 32);
  if (out.width <= 0 || out.width > kMaxSide || height == 0 || height < -kMaxSide || height > kMaxSide) return false;
  out.height = height < 0 ? -height : height;
  if (static_cast<int64_t>(out.width) * out.height > kMaxPixels) return false;
  int bpp = out.bitsPerPixel;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  int64_t colours = coloursUsed;
  if (bpp <= 8) {
    if (colours == 0) colours = int64_t{1} << bpp;
    if (colours > (int64_t{1} << bpp)) return false;
  } else if (colours > 256) {
    return false;
  }
  int64_t masks = 0;
  if (compression == kCompressionBitfields) {
    if (bpp != 16 && bpp != 32) return false;
    if (headerSize == kInfoHeaderSize) masks = 12;
  }
  out.headerAndColours = headerSize + masks + colours * 4;
  int64_t stride = ((static_cast<int64_t>(out.width) * bpp + 31) / 32) * 4;
  if (compression == kCompressionRGB || compression == kCompressionBitfields) {
    out.rows = stride * out.height;
  } else if ((compression == kCompressionRLE8 && bpp == 8) || (compression == kCompressionRLE4 && bpp == 4)) {
    if (height < 0 || imageSize == 0) return false;
    out.rows = imageSize;
  } else {
    return false;
  }
  return out.headerAndColours + out.rows <= size;
}

bool readWholeFile(const char* path, std::vector<unsigned char>& out) {
  cFile file;
  if (!file.openRead(path)) return false;
  int64_t length = file.length();
  if (length <= 0 || length > std::numeric_limits<int32_t>::max()) return false;
  out.resize(static_cast<size_t>(length));
  return file.read(out.data(), static_cast<DWORD>(length)) == static_cast<DWORD>(length);
}

// A BMP file: its file header, then the packed bitmap, whose rows start
// where the file header says.
bool packedFromBmp(const std::vector<unsigned char>& file, std::vector<unsigned char>& out) {
  int64_t size = static_cast<int64_t>(file.size());
  if (size < kFileHeaderSize + kInfoHeaderSize || file[0] != 'B' || file[1] != 'M') return false;
  int64_t rowsAt = qole::getU32(file.data() + 10);
  if (rowsAt < kFileHeaderSize + kInfoHeaderSize || rowsAt > size) return false;
  const unsigned char* info = file.data() + kFileHeaderSize;
  DibParts parts;
  if (!readParts(info, size - kFileHeaderSize, parts)) return false;
  // The header and colours lie before the rows, the rows after them.
  if (kFileHeaderSize + parts.headerAndColours > rowsAt || rowsAt + parts.rows > size) return false;
  out.assign(info, info + parts.headerAndColours);
  out.insert(out.end(), file.data() + rowsAt, file.data() + rowsAt + parts.rows);
  return true;
}

void putInfoHeader(unsigned char* p, int32_t width, int32_t height, int bitsPerPixel, uint32_t imageSize) {
  std::memset(p, 0, kInfoHeaderSize);
  qole::putU32(p, kInfoHeaderSize);
  qole::putI32(p + 4, width);
  qole::putI32(p + 8, height);
  qole::putU16(p + 12, 1);
  qole::putU16(p + 14, static_cast<uint16_t>(bitsPerPixel));
  qole::putU32(p + 20, imageSize);
}

// A PNG file as a 24-bit bitmap, transparency laid over white.
bool packedFromPng(const std::vector<unsigned char>& file, std::vector<unsigned char>& out) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return false;
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide ||
      static_cast<int64_t>(image.width) * image.height > kMaxPixels) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_BGR;
  int32_t width = static_cast<int32_t>(image.width), height = static_cast<int32_t>(image.height);
  int32_t stride = ((width * 24 + 31) / 32) * 4;
  out.assign(kInfoHeaderSize + static_cast<size_t>(stride) * height, 0);
  putInfoHeader(out.data(), width, height, 24, static_cast<uint32_t>(stride) * height);
  png_color white{255, 255, 255};
  // A negative stride writes the rows bottom-up, as a bitmap keeps them.
  unsigned char* lastRow = out.data() + kInfoHeaderSize + static_cast<size_t>(stride) * (height - 1);
  bool ok = png_image_finish_read(&image, &white, lastRow, -stride, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

}  // namespace

struct cImage::Shared {
  int references = 1;
  std::vector<unsigned char> bytes;
};

cImage::cImage(const char* fileName, const char* defaultFolder) { loadFile(fileName, defaultFolder); }

cImage::cImage(HBITMAP bitmap, HPALETTE palette) {
  BITMAP info{};
  if (!bitmap || !GetObjectA(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0) return;
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return;
  HPALETTE previous = palette ? SelectPalette(dc, palette, FALSE) : nullptr;
  int32_t stride = ((info.bmWidth * 24 + 31) / 32) * 4;
  std::vector<unsigned char> packed(kInfoHeaderSize + static_cast<size_t>(stride) * info.bmHeight, 0);
  BITMAPINFO request{};
  request.bmiHeader.biSize = kInfoHeaderSize;
  request.bmiHeader.biWidth = info.bmWidth;
  request.bmiHeader.biHeight = info.bmHeight;
  request.bmiHeader.biPlanes = 1;
  request.bmiHeader.biBitCount = 24;
  request.bmiHeader.biCompression = BI_RGB;
  int lines = GetDIBits(dc, bitmap, 0, static_cast<UINT>(info.bmHeight), packed.data() + kInfoHeaderSize, &request,
                        DIB_RGB_COLORS);
  if (palette) SelectPalette(dc, previous, FALSE);
  DeleteDC(dc);
  if (lines != info.bmHeight) return;
  putInfoHeader(packed.data(), info.bmWidth, info.bmHeight, 24, static_cast<uint32_t>(stride) * info.bmHeight);
  set(packed.data(), static_cast<int32_t>(packed.size()));
}

cImage::cImage(const cImage& other) : cBase() { adopt(other.shared); }

cImage& cImage::operator=(const cImage& other) {
  if (this != &other) adopt(other.shared);
  return *this;
}

cImage::~cImage() { clear(); }

void cImage::adopt(Shared* other) {
  if (other) ++other->references;
  clear();
  shared = other;
}

void cImage::clear() {
  if (shared && --shared->references == 0) delete shared;
  shared = nullptr;
}

int cImage::set(const void* packed, int32_t size) {
  int32_t used = packedDibSize(static_cast<const unsigned char*>(packed), size);
  if (!used) return 0;
  Shared* fresh = new Shared;
  const unsigned char* p = static_cast<const unsigned char*>(packed);
  fresh->bytes.assign(p, p + used);
  clear();
  shared = fresh;
  return 1;
}

int cImage::loadFile(const char* name, const char* defaultFolder) {
  if (!name || !*name) return 0;
  cFileName path;
  path.fullWithDir(name, defaultFolder && *defaultFolder ? defaultFolder : nullptr, nullptr);
  std::vector<unsigned char> file, packed;
  if (!readWholeFile(path, file)) return 0;
  bool ok = false;
  if (path.isExtension("BMP") || path.isExtension("DIB")) ok = packedFromBmp(file, packed);
  else if (path.isExtension("PNG")) ok = packedFromPng(file, packed);
  return ok ? set(packed.data(), static_cast<int32_t>(packed.size())) : 0;
}

const void* cImage::dib() const { return shared ? shared->bytes.data() : nullptr; }

int32_t cImage::dataSize() const { return shared ? static_cast<int32_t>(shared->bytes.size()) : 0; }

int cImage::width() const { return shared ? qole::getI32(shared->bytes.data() + 4) : 0; }

int cImage::height() const {
  if (!shared) return 0;
  int32_t h = qole::getI32(shared->bytes.data() + 8);
  return h < 0 ? -h : h;
}

int32_t packedDibSize(const unsigned char* bytes, int32_t size) {
  DibParts parts;
  if (!readParts(bytes, size, parts)) return 0;
  return static_cast<int32_t>(parts.headerAndColours + parts.rows);
}
