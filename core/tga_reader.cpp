// Exercised by tests/core/image_formats_test.cpp.
#include <algorithm>
#include <vector>

#include "core/little_endian.h"
#include "core/picture_readers.h"
#include "core/picture_reading.h"

using namespace qopic;

namespace {

constexpr int kTgaHeader = 18;
// A packet's length is seven bits plus one, so it holds at most 128 values.
constexpr int kTgaLongestPacket = 128;

// A 15- or 16-bit colour (red in bits 10-14, green 5-9, blue 0-4) as
// blue, green, red of 8 bits each.
void widenTgaWord(unsigned word, unsigned char* bgr) {
  // Scaling by 255 / 31 maps the full 31 to 255, which a plain shift would leave at 248; 16
  // becomes 131. Bit 15 is ignored.
  bgr[0] = static_cast<unsigned char>((word & 31) * 255 / 31);
  bgr[1] = static_cast<unsigned char>(((word >> 5) & 31) * 255 / 31);
  bgr[2] = static_cast<unsigned char>(((word >> 10) & 31) * 255 / 31);
}

// Bytes of one stored value: a pixel, or for 1-bit pictures a byte of
// eight pixels.
int tgaValueBytes(int depth) { return depth == 1 ? 1 : (depth + 7) / 8; }

// The values of one row (uncompressed, or run-length packets that end at
// its end) into `values`; the reader error when they cannot be had.
int readTgaRow(ByteReader& in, bool packed, int64_t count, int valueBytes, unsigned char* values) {
  size_t bytes = static_cast<size_t>(count * valueBytes);
  if (!packed) return in.read(values, bytes) ? 0 : kErrorReading;
  int64_t made = 0;
  while (made < count) {
    unsigned char h;
    if (!in.byte(h)) return kErrorReading;
    // The low seven bits hold the length minus one and the high bit marks a repeated value: 0x82
    // is one stored value used three times, 0x02 is three stored values.
    int64_t run = (h & 127) + 1;
    // A packet that runs past the row is refused, which also keeps the writes below inside the
    // row's part of the buffer.
    if (made + run > count) return kErrorCorrupted;
    unsigned char* out = values + made * valueBytes;
    if (h & 128) {
      if (!in.read(out, static_cast<size_t>(valueBytes))) return kErrorReading;
      // The first value was read straight into its place; only the run - 1 repeats are copied.
      for (int64_t i = 1; i < run; ++i) std::copy(out, out + valueBytes, out + i * valueBytes);
    } else if (!in.read(out, static_cast<size_t>(run * valueBytes))) {
      return kErrorReading;
    }
    made += run;
  }
  return 0;
}

// The stored values of a row as the bitmap's row.
void storeTgaRow(const unsigned char* values, int depth, int32_t width, bool mirrored, unsigned char* row) {
  for (int32_t x = 0; x < width; ++x) {
    int32_t from = mirrored ? width - 1 - x : x;
    if (depth == 1) {
      // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1. Bits are only set and
      // never cleared, so the row must be zeroed beforehand.
      if ((values[from / 8] >> (7 - from % 8)) & 1) row[x / 8] = static_cast<unsigned char>(row[x / 8] | 0x80 >> (x % 8));
    } else if (depth == 8) {
      row[x] = values[from];
    } else if (depth <= 16) {
      widenTgaWord(qole::getU16(values + 2 * from), row + 3 * x);
    } else {
      const unsigned char* v = values + static_cast<size_t>(from) * (depth / 8);
      // Stored order is already blue, green, red; the fourth byte of a 32-bit pixel is dropped.
      std::copy(v, v + 3, row + 3 * x);
    }
  }
}

}  // namespace

// Reads in the order of the file: header, identification field, colour map, rows. The reader only
// moves forward, so each part must be consumed in full even when its contents are not used.
void* cTgaReader::read(const char* path, int32_t* size) {
  FileBytes file;
  if (!file.read(path)) return readError(kErrorOpening);
  ByteReader in(file.data(), file.size());
  unsigned char h[kTgaHeader];
  if (!in.read(h, kTgaHeader)) return readError(kErrorReading);
  int type = h[2];
  // Types 9 to 11 are the run-length forms of 1 to 3, which is why `packed` below needs just one
  // comparison.
  if (type != 1 && type != 2 && type != 3 && type != 9 && type != 10 && type != 11) return readError(kErrorCorrupted);
  if (!in.skip(h[0])) return readError(kErrorReading);
  int depth = h[16];
  if (depth != 1 && depth != 8 && depth != 15 && depth != 16 && depth != 24 && depth != 32)
    return readError(kErrorCorrupted);
  unsigned char colours[256][3] = {};  // blue, green, red
  bool mapped = h[1] != 0;
  if (mapped) {
    int entrySize = h[7], first = qole::getU16(h + 3), count = qole::getU16(h + 5);
    if (entrySize != 15 && entrySize != 16 && entrySize != 24 && entrySize != 32) return readError(kErrorCorrupted);
    int entryBytes = (entrySize + 7) / 8;
    for (int i = 0; i < count; ++i) {
      unsigned char e[4];
      if (!in.read(e, static_cast<size_t>(entryBytes))) return readError(kErrorReading);
      int index = first + i;
      // The entry has been read by now, so skipping it keeps the stream in step while the
      // 256-entry table is not overrun.
      if (index >= 256) continue;
      if (entryBytes == 2) widenTgaWord(qole::getU16(e), colours[index]);
      else std::copy(e, e + 3, colours[index]);
    }
  } else if (depth == 8) {
    // Without a colour map, 8-bit values are shades of grey: entry 200 is 200 in all three
    // colours.
    for (int i = 0; i < 256; ++i) std::fill(colours[i], colours[i] + 3, static_cast<unsigned char>(i));
  }
  // One-bit pictures are black for 0 and white for 1, even if a colour map was read above.
  if (depth == 1) {
    std::fill(colours[0], colours[0] + 3, 0);
    std::fill(colours[1], colours[1] + 3, 255);
  }
  int64_t width = qole::getU16(h + 12), height = qole::getU16(h + 14);
  bool packed = type >= 9;
  int valueBytes = tgaValueBytes(depth);
  // One-bit rows are counted in bytes of eight pixels, rounded up: a width of 10 takes 2.
  int64_t rowValues = depth == 1 ? (width + 7) / 8 : width;
  // A file too short for its rows fails as it would at its first missing
  // row, before the picture is allocated.
  int64_t leastRow = packed ? (rowValues + kTgaLongestPacket - 1) / kTgaLongestPacket * (1 + valueBytes)
                            : rowValues * valueBytes;
  // A packed row is smallest when it is all full repeat packets: 300 pixels of 24 bits need 3
  // packets of 1 + 3 bytes, so 12 bytes. Sizes that are not allowed skip this test and go on to
  // picture.make.
  if (pictureSizeAllowed(width, height) && static_cast<int64_t>(in.left()) < height * leastRow)
    return readError(kErrorReading);
  DibBuilder picture;
  if (!picture.make(static_cast<int32_t>(width), static_cast<int32_t>(height), dibBitCount(depth)))
    return readError(kErrorAllocating);
  for (int i = 0; i < picture.colourCount(); ++i)
    picture.setColour(i, colours[i][2], colours[i][1], colours[i][0]);
  std::vector<unsigned char> values(static_cast<size_t>(std::max(rowValues * valueBytes, picture.stride()) + 1024));
  // When bit 0x20 is clear the first stored row is the bottom one, so in a picture of 10 rows it
  // goes to row 9. Bit 0x10 marks rows stored from right to left.
  bool topFirst = (h[17] & 0x20) != 0, mirrored = (h[17] & 0x10) != 0;
  for (int32_t i = 0; i < picture.height(); ++i) {
    if (int failure = readTgaRow(in, packed, rowValues, valueBytes, values.data())) return readError(failure);
    storeTgaRow(values.data(), depth, picture.width(), mirrored, picture.row(topFirst ? i : picture.height() - 1 - i));
  }
  return picture.release(size);
}
