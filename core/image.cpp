/*
 * Keeps a picture as a packed bitmap block, shared between cImage objects through a counted
 * cImageData. The loaders and setters obtain a block, let go of the one held before, and then set
 * the boundary to the whole picture; that order matters, because the boundary is measured from the
 * new block. Sizes and pixels are read straight from the bitmap header on each call, and a block
 * that cannot be decoded reports 0 or null. The palette is made once, with the cImageData, and
 * goes with it.
 */
#include "core/image.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/dib_layout.h"
#include "core/file_name.h"
#include "core/image_files.h"
#include "core/little_endian.h"
#include "platform/gdi/gdi.h"
#include "platform/system/resources.h"

namespace {

// A new plain block holding the bytes.
void* plainCopy(const void* bytes, int32_t size) {
  // Allocated with qo_malloc because cImageData gives its block back with qo_free.
  void* block = qo_malloc(static_cast<unsigned>(size));
  if (block) std::memcpy(block, bytes, static_cast<size_t>(size));
  return block;
}

// The logical palette of a packed bitmap: its colour table, or for 24 bits
// a spread of 256 colours; none otherwise.
HPALETTE paletteOf(const unsigned char* dib, int32_t size) {
  qodib::DibParts parts;
  if (!qodib::readParts(dib, size, parts)) return nullptr;
  // Offset 32 is the header's count of used colours, so a deeper bitmap that brings a table uses
  // it too.
  int entries = parts.bitsPerPixel <= 8 || qole::getU32(dib + 32) ? parts.colours : 0;
  if (!entries && parts.bitsPerPixel != 24) return nullptr;
  int count = entries ? entries : 256;
  std::vector<unsigned char> block(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * static_cast<size_t>(count));
  LOGPALETTE* palette = reinterpret_cast<LOGPALETTE*>(block.data());
  palette->palVersion = 0x300;
  palette->palNumEntries = static_cast<WORD>(count);
  // The table is the last part before the pixels, so its start is counted back from them: 1064
  // bytes of header and 256 colours less 1024 gives 40. Its entries are stored blue first.
  const unsigned char* table = dib + parts.headerAndColours - 4 * parts.colours;
  for (int i = 0; i < count; ++i) {
    PALETTEENTRY& e = palette->palPalEntry[i];
    if (entries) {
      e.peBlue = table[4 * i];
      e.peGreen = table[4 * i + 1];
      e.peRed = table[4 * i + 2];
    } else {
      // Eight steps of red, eight of green and four of blue make 256 colours. Entry 100 becomes
      // red 128, green 128, blue 64.
      e.peRed = static_cast<BYTE>((i % 8) * 32);
      e.peGreen = static_cast<BYTE>(((i / 8) % 8) * 32);
      e.peBlue = static_cast<BYTE>((i / 64) * 64);
    }
    e.peFlags = 0;
  }
  return CreatePalette(palette);
}

}  // namespace

cImageData::cImageData(void* block, int32_t bytes)
    : dib(block),
      size(bytes),
      palette(paletteOf(static_cast<const unsigned char*>(block), bytes)),
      references(1),
      decodable(packedDibSize(static_cast<const unsigned char*>(block), bytes) != 0) {}

cImageData::~cImageData() {
  qo_free(dib);
  if (palette) DeleteObject(palette);
}

cImage::cImage() : data(nullptr), bound{0, 0, 0, 0} {}

// data starts as null because hold releases whatever it points to. The copy shares the block; no
// pixels are copied.
cImage::cImage(const cImage& other) : cBase(), data(nullptr), bound(other.bound) { hold(other.data); }

cImage::cImage(const char* fileName, const char* folder) : cImage() { loadFile(fileName, folder); }

cImage::cImage(HINSTANCE module, const char* resourceName) : cImage() { loadResource(module, resourceName); }

cImage::cImage(void* block, int32_t size) : cImage() { set(block, size); }

cImage::cImage(HBITMAP bitmap, HPALETTE palette) : cImage() { set(bitmap, palette); }

cImage::~cImage() { release(); }

cImage& cImage::operator=(const cImage& other) {
  bound = other.bound;
  if (data != other.data) hold(other.data);
  return *this;
}

void cImage::hold(cImageData* other) {
  // Counted up before the release, so that holding the same data again cannot bring its count to 0
  // and delete it.
  if (other) ++other->references;
  release();
  data = other;
}

void cImage::release() {
  if (data && --data->references <= 0) delete data;
  data = nullptr;
}

void cImage::clear() {
  release();
  bound = RECT{0, 0, 0, 0};
}

void cImage::wholeBoundary() { bound = RECT{0, 0, width(), height()}; }

// Takes ownership of the block, and frees it even when the size is refused. A refused call leaves
// the current image as it was.
int cImage::set(void* block, int32_t size) {
  if (!block) return 0;
  if (size <= 0) {
    qo_free(block);
    return 0;
  }
  release();
  data = new cImageData(block, size);
  wholeBoundary();
  return 1;
}

int cImage::setCopy(const void* packed, int32_t size) {
  // Only the measured bitmap is copied, without bytes that follow it. The copy is made before set
  // releases the old image, and the source stays the caller's.
  int32_t whole = packedDibSize(static_cast<const unsigned char*>(packed), size);
  void* block = whole ? plainCopy(packed, whole) : nullptr;
  return block ? set(block, whole) : 0;
}

int cImage::loadFile(const char* fileName, const char* folder) {
  cImageData* loaded = imageFileLoad(fileName, folder);
  if (!loaded->dib || !packedDibSize(static_cast<const unsigned char*>(loaded->dib), loaded->size)) {
    delete loaded;
    return 0;
  }
  // The old image is let go only after the new one has passed the check, so a failed load changes
  // nothing.
  release();
  data = loaded;
  wholeBoundary();
  return 1;
}

int cImage::loadResource(HINSTANCE module, const char* resourceName) {
  qoplat::ResourceBytes found;
  if (!qoplat::findResource(module, RT_BITMAP, resourceName, &found)) return 0;
  // The size is capped before the cast, which could otherwise turn it negative.
  return setCopy(found.data, static_cast<int32_t>(std::min<size_t>(found.size, 0x7fffffff)));
}

const unsigned char* cImage::bits() const {
  if (!isDecodable()) return nullptr;
  qodib::DibParts parts;
  qodib::readParts(static_cast<const unsigned char*>(data->dib), data->size, parts);
  return static_cast<const unsigned char*>(data->dib) + parts.headerAndColours;
}

int32_t cImage::imageSize() const {
  // This is the size stated in the header, not a computed one; the format allows 0 there for
  // uncompressed rows.
  return isDecodable() ? qole::getI32(static_cast<const unsigned char*>(data->dib) + 20) : 0;
}

int cImage::width() const { return isDecodable() ? qole::getI32(static_cast<const unsigned char*>(data->dib) + 4) : 0; }

int cImage::height() const {
  if (!isDecodable()) return 0;
  int32_t h = qole::getI32(static_cast<const unsigned char*>(data->dib) + 8);
  // A negative height marks rows stored top to bottom; -480 is reported as 480.
  return h < 0 ? -h : h;
}

void cImage::setBoundary(int x, int y, int w, int h) {
  int pw = width(), ph = height();
  // In a 100 by 50 picture, 80, 40 with size 50 by 50 is cut to 80, 40, 100, 50. A start at x 120
  // leaves no width, and the whole picture is taken instead.
  bound = RECT{std::min(x, pw), std::min(y, ph), std::min(x + w, pw), std::min(y + h, ph)};
  if (bound.right <= bound.left || bound.bottom <= bound.top) wholeBoundary();
}

void cImage::boundary(RECT* out) const {
  if (out) *out = bound;
}

int32_t packedDibSize(const unsigned char* bytes, int32_t size) {
  qodib::DibParts parts;
  if (!qodib::readParts(bytes, size, parts)) return 0;
  return static_cast<int32_t>(parts.headerAndColours + parts.rows);
}

const RGBQUAD* qoGreyColourTable() {
  // Built on the first call and kept for the life of the program, so callers must not free it.
  static const std::vector<RGBQUAD> table = [] {
    std::vector<RGBQUAD> t(256);
    for (int i = 0; i < 256; ++i) t[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
    return t;
  }();
  return table.data();
}
