// Exercised by tests/core/image_formats_test.cpp.
#include <algorithm>
#include <vector>

#include "core/little_endian.h"
#include "core/picture_readers.h"
#include "core/picture_reading.h"

using namespace qopic;

namespace {

constexpr int kPcxHeader = 128;
// A byte with both top bits set starts a run; its low six bits, masked with kPcxLongestRun, hold
// the count.
constexpr int kPcxRunFlag = 192;
constexpr int kPcxLongestRun = 63;
constexpr int kPcxPaletteMarker = 12;
// The marker byte plus 256 colours of three bytes: 1 + 768.
constexpr int kPcxPaletteTail = 769;

// The colours of header version 3, which carries none of its own.
constexpr unsigned char kStandardColours[16][3] = {
    {0, 0, 0},      {0, 0, 170},    {0, 170, 0},    {0, 170, 170},  {170, 0, 0},    {170, 0, 170},
    {170, 85, 0},   {170, 170, 170}, {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
    {255, 85, 85},  {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};

// How the decoded lines of a file become rows.
enum class PcxLayout { kCopy, kPlanes, kRgb };

// One run-length coded line of exactly `length` bytes; the reader error
// when it cannot be had.
int decodePcxLine(ByteReader& in, unsigned char* line, int64_t length) {
  int64_t made = 0;
  while (made < length) {
    unsigned char b;
    if (!in.byte(b)) return kErrorReading;
    int64_t count = 1;
    if (b >= kPcxRunFlag) {
      // The bytes 197 and 10 give five bytes of 10, since 197 & 63 is 5. A pixel byte of 192 or
      // more has to be written as a run of one, such as 193 and 255. A count of zero uses up its
      // pair and adds nothing.
      count = b & kPcxLongestRun;
      if (!in.byte(b)) return kErrorReading;
    }
    // A run may not cross the end of the line; this also keeps the fill inside the caller's
    // buffer.
    if (made + count > length) return kErrorReading;
    std::fill(line + made, line + made + count, b);
    made += count;
  }
  return 0;
}

// Bit planes joined into 4-bit pixels: pixel i takes bit j from plane j.
void joinPcxPlanes(const unsigned char* line, int planes, int64_t bytesPerLine, DibBuilder& picture,
                   unsigned char* row) {
  // A line may hold fewer pixels than the picture is wide; the pixels beyond it are left as they
  // were in the row.
  int32_t count = static_cast<int32_t>(std::min<int64_t>(picture.width(), bytesPerLine * 8));
  for (int32_t i = 0; i < count; ++i) {
    unsigned index = 0;
    // The leftmost pixel is the top bit of its byte: pixel 10 is read from byte 1 of each plane,
    // shifted right by 5.
    for (int j = 0; j < planes; ++j)
      index |= ((line[j * bytesPerLine + i / 8] >> (7 - i % 8)) & 1u) << j;
    // Two pixels share a byte, the even one in the high half. The OR keeps the neighbour already
    // stored, so the row must start out zeroed.
    row[i / 2] = static_cast<unsigned char>(row[i / 2] | (i % 2 ? index : index << 4));
  }
}

}  // namespace

void* cPcxReader::read(const char* path, int32_t* size) {
  FileBytes file;
  if (!file.read(path) || file.size() < kPcxHeader || file[0] != 10) return readError(kErrorOpening);
  const unsigned char* h = file.data();
  int version = h[1], bitsPerPixel = h[3], planes = h[65];
  int64_t bytesPerLine = qole::getU16(h + 66);
  // Three planes of 8 bits make 24, and four planes of 1 bit make 4; otherwise the bits per pixel
  // stand alone.
  int effective = bitsPerPixel == 8 && planes == 3 ? 24 : bitsPerPixel == 1 ? planes : bitsPerPixel;
  // Both edges are inclusive, so 0 to 639 is 640 pixels. Reversed edges give zero or a negative
  // number instead of wrapping round.
  int64_t width = int64_t{qole::getU16(h + 8)} - qole::getU16(h + 4) + 1;
  int64_t height = int64_t{qole::getU16(h + 10)} - qole::getU16(h + 6) + 1;
  PcxLayout layout;
  int64_t length;
  if (effective == 24) {
    layout = PcxLayout::kRgb;
    length = 3 * bytesPerLine;
  } else if (effective == 1 || (planes == 1 && (bitsPerPixel == 8 || bitsPerPixel == 4))) {
    layout = PcxLayout::kCopy;
    length = bytesPerLine;
  } else if (effective >= 2 && effective <= 4) {
    layout = PcxLayout::kPlanes;
    length = effective * bytesPerLine;
  } else {
    return readError(kErrorCorrupted);  // a layout no PCX writer makes
  }
  // A line of no bytes would decode successfully without reading anything from the file.
  if (length == 0) return readError(kErrorCorrupted);
  // Each line needs at least one byte pair per longest run: a file too short
  // for its lines fails as it would on its first missing line, before the
  // picture is allocated.
  ByteReader in(file.data(), file.size());
  in.skip(kPcxHeader);
  if (pictureSizeAllowed(width, height) &&
      static_cast<int64_t>(in.left()) < height * 2 * ((length + kPcxLongestRun - 1) / kPcxLongestRun))
    return readError(kErrorReading);
  DibBuilder picture;
  // The edges are 16-bit values, so width and height lie between -65534 and 65536 and the casts
  // lose nothing.
  if (!picture.make(static_cast<int32_t>(width), static_cast<int32_t>(height), dibBitCount(effective)))
    return readError(kErrorAllocating);
  // One buffer serves all lines, as decodePcxLine overwrites its first length bytes on every
  // successful call.
  std::vector<unsigned char> line(static_cast<size_t>(std::max(length, picture.stride()) + 1024), 0);
  for (int32_t y = 0; y < picture.height(); ++y) {
    if (int failure = decodePcxLine(in, line.data(), length)) return readError(failure);
    unsigned char* row = picture.row(y);
    if (layout == PcxLayout::kCopy) {
      // The file's line and the picture's row may be padded differently, so only the bytes both
      // have are copied.
      std::copy(line.begin(), line.begin() + std::min(length, picture.stride()), row);
    } else if (layout == PcxLayout::kPlanes) {
      joinPcxPlanes(line.data(), effective, bytesPerLine, picture, row);
    } else {
      int32_t count = static_cast<int32_t>(std::min<int64_t>(picture.width(), bytesPerLine));
      for (int32_t i = 0; i < count; ++i) {
        // The line holds the red, green and blue planes one after another, while a DIB row stores
        // blue first. With 100 bytes per plane, pixel 5 takes its blue from 205, green from 105
        // and red from 5.
        row[3 * i] = line[static_cast<size_t>(2 * bytesPerLine + i)];
        row[3 * i + 1] = line[static_cast<size_t>(bytesPerLine + i)];
        row[3 * i + 2] = line[static_cast<size_t>(i)];
      }
    }
  }
  if (picture.bitCount() == 1) {
    // Two-colour pictures get fixed black and white, whatever palette the header carries.
    picture.setColour(0, 0, 0, 0);
    picture.setColour(1, 255, 255, 255);
  } else if (picture.bitCount() == 8 && version >= 5 && file.size() >= kPcxPaletteTail &&
             file[file.size() - kPcxPaletteTail] == kPcxPaletteMarker) {
    // The 256 colours start just past the marker and run to the end of the file.
    const unsigned char* p = file.data() + file.size() - kPcxPaletteTail + 1;
    for (int i = 0; i < 256; ++i) picture.setColour(i, p[3 * i], p[3 * i + 1], p[3 * i + 2]);
  } else if (picture.bitCount() <= 8) {
    // An 8-bit picture without the palette at its end also comes here and gets only its first 16
    // colours set. The header's own 48 colour bytes begin at offset 16.
    for (int i = 0; i < 16; ++i) {
      const unsigned char* c = version == 3 ? kStandardColours[i] : h + 16 + 3 * i;
      picture.setColour(i, c[0], c[1], c[2]);
    }
  }
  return picture.release(size);
}
