#include "core/image_files.h"

#include <png.h>

#include <cstring>
#include <limits>

#include "core/dib_layout.h"
#include "core/file.h"
#include "core/file_name.h"
#include "core/little_endian.h"

namespace {

using qodib::kInfoHeaderSize;
constexpr int kFileHeaderSize = 14;
constexpr png_uint_32 kMaxSide = 1 << 15;
constexpr int64_t kMaxPixels = int64_t{1} << 26;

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
  qodib::DibParts parts;
  if (!qodib::readParts(info, size - kFileHeaderSize, parts)) return false;
  // The header and colours lie before the rows, the rows after them.
  if (kFileHeaderSize + parts.headerAndColours > rowsAt || rowsAt + parts.rows > size) return false;
  out.assign(info, info + parts.headerAndColours);
  out.insert(out.end(), file.data() + rowsAt, file.data() + rowsAt + parts.rows);
  return true;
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
  int32_t stride = static_cast<int32_t>(qodib::rowBytes(width, 24));
  out.assign(kInfoHeaderSize + static_cast<size_t>(stride) * height, 0);
  qodib::putInfoHeader(out.data(), width, height, 24, static_cast<uint32_t>(stride) * height);
  png_color white{255, 255, 255};
  // A negative stride writes the rows bottom-up, as a bitmap keeps them:
  // libpng is given the start of the buffer and begins at its last row itself.
  unsigned char* rows = out.data() + kInfoHeaderSize;
  bool ok = png_image_finish_read(&image, &white, rows, -stride, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

}  // namespace

bool readPictureFile(const char* path, std::vector<unsigned char>& packed) {
  cFileName name(path);
  std::vector<unsigned char> file;
  if (!readWholeFile(name, file)) return false;
  if (name.isExtension("BMP") || name.isExtension("DIB")) return packedFromBmp(file, packed);
  if (name.isExtension("PNG")) return packedFromPng(file, packed);
  return false;
}
