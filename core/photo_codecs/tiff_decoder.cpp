// Exercised by tests/core/image_formats_test.cpp.
#include <algorithm>
#include <cstring>

#include <tiffio.h>

#include "core/photo_codecs/decoders.h"
#include "core/picture_reading.h"

using qopic::DibBuilder;

namespace {

// The file's bytes as libtiff reads them.
struct TiffBytes {
  const unsigned char* data;
  toff_t size, position;
};

tsize_t readTiffBytes(thandle_t h, tdata_t out, tsize_t count) {
  auto* b = static_cast<TiffBytes*>(h);
  if (count <= 0 || b->position >= b->size) return 0;
  toff_t n = std::min<toff_t>(static_cast<toff_t>(count), b->size - b->position);
  std::memcpy(out, b->data + b->position, n);
  b->position += n;
  return static_cast<tsize_t>(n);
}

tsize_t writeNoTiffBytes(thandle_t, tdata_t, tsize_t) { return 0; }

toff_t seekTiffBytes(thandle_t h, toff_t offset, int whence) {
  auto* b = static_cast<TiffBytes*>(h);
  toff_t base = whence == SEEK_CUR ? b->position : whence == SEEK_END ? b->size : 0;
  toff_t to = base + offset;
  if (to > b->size) return static_cast<toff_t>(-1);
  b->position = to;
  return to;
}

int closeTiffBytes(thandle_t) { return 0; }

toff_t sizeOfTiffBytes(thandle_t h) { return static_cast<TiffBytes*>(h)->size; }

int mapNoTiffBytes(thandle_t, tdata_t*, toff_t*) { return 0; }

void unmapNoTiffBytes(thandle_t, tdata_t, toff_t) {}

// Damaged files are refused quietly: the loader leaves the picture empty.
void quietTiff(const char*, const char*, va_list) {}

}  // namespace

namespace qophoto {

void* decodeTiff(const unsigned char* data, size_t size, int32_t* dibSize) {
  static const bool quiet = [] {
    TIFFSetErrorHandler(quietTiff);
    TIFFSetWarningHandler(quietTiff);
    return true;
  }();
  (void)quiet;
  TiffBytes bytes{data, size, 0};
  // "m": never map the bytes; the first image of the file is read.
  TIFF* tiff = TIFFClientOpen("picture", "rm", &bytes, readTiffBytes, writeNoTiffBytes, seekTiffBytes,
                              closeTiffBytes, sizeOfTiffBytes, mapNoTiffBytes, unmapNoTiffBytes);
  if (!tiff) return nullptr;
  void* out = nullptr;
  uint32_t width = 0, height = 0;
  char message[1024];
  DibBuilder picture;
  if (TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) && TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height) &&
      TIFFRGBAImageOK(tiff, message) && picture.make(static_cast<int32_t>(width), static_cast<int32_t>(height), 32)) {
    // The rows come bottom row first, each pixel red in its lowest byte with
    // the colour already weighted by its coverage (over black).
    auto* raster = reinterpret_cast<uint32_t*>(picture.row(picture.height() - 1));
    if (TIFFReadRGBAImageOriented(tiff, width, height, raster, ORIENTATION_BOTLEFT, 0)) {
      size_t count = static_cast<size_t>(width) * height;
      unsigned char* p = reinterpret_cast<unsigned char*>(raster);
      for (size_t i = 0; i < count; ++i, p += 4) {
        std::swap(p[0], p[2]);
        p[3] = 255;
      }
      out = picture.release(dibSize);
    }
  }
  TIFFClose(tiff);
  return out;
}

}  // namespace qophoto
