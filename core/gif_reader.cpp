// Exercised by tests/core/image_formats_test.cpp.
#include <cstring>
#include <vector>

#include "core/picture_readers.h"
#include "core/picture_reading.h"

using namespace qopic;

namespace {

constexpr int kGifHeader = 13;
constexpr int kGifPreamble = 128;
constexpr int kGifCodeLimit = 4096;

// The codes of the image data, least significant bit first, taken from
// its sub-blocks one block at a time.
class GifCodes {
 public:
  explicit GifCodes(ByteReader& in) : in_(in) {}
  // -1 when the sub-blocks end first.
  int next(int width) {
    // Codes may straddle bytes and sub-blocks, so whole bytes are added above the bits still
    // waiting. With width 3 the byte 0x8C gives code 4, then code 1, and leaves two bits for the
    // next call. At most 11 bits wait before a byte is added, so 32 bits are enough.
    while (bitCount_ < width) {
      if (blockLeft_ == 0) {
        unsigned char length;
        // An empty sub-block closes the data. ended_ keeps later calls from reading on into
        // whatever follows it.
        if (ended_ || !in_.byte(length) || length == 0) {
          ended_ = true;
          return -1;
        }
        blockLeft_ = length;
      }
      unsigned char b;
      if (!in_.byte(b)) {
        ended_ = true;
        return -1;
      }
      --blockLeft_;
      bits_ |= static_cast<uint32_t>(b) << bitCount_;
      bitCount_ += 8;
    }
    int code = static_cast<int>(bits_ & ((1u << width) - 1));
    bits_ >>= width;
    bitCount_ -= width;
    return code;
  }

 private:
  ByteReader& in_;
  uint32_t bits_ = 0;
  int bitCount_ = 0;
  int blockLeft_ = 0;
  bool ended_ = false;
};

// Where the decoded pixels go: rows of indexes, stored in picture order
// (through the four passes of an interlaced image).
class GifRows {
 public:
  GifRows(DibBuilder& picture, bool interlaced) : picture_(picture), interlaced_(interlaced) {
    line_.assign(static_cast<size_t>(picture.width()) + 1024, 0);
  }
  void put(unsigned char index) {
    // Pixels beyond the last row are dropped, so surplus image data cannot write outside the
    // picture.
    if (y_ >= picture_.height()) return;
    line_[static_cast<size_t>(x_++)] = index;
    if (x_ < picture_.width()) return;
    packIndexes(line_.data(), picture_.width(), picture_.bitCount(), picture_.row(y_));
    x_ = 0;
    advance();
  }

 private:
  void advance() {
    static const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
    if (!interlaced_) {
      ++y_;
      return;
    }
    // A height of 10 is filled in the order 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9. A low
    // picture can have passes without rows, so several may be skipped at once; after the last pass
    // y_ stays past the height and put ignores the rest.
    y_ += step[pass_];
    while (y_ >= picture_.height() && pass_ < 3) y_ = start[++pass_];
  }

  DibBuilder& picture_;
  bool interlaced_;
  std::vector<unsigned char> line_;
  int32_t x_ = 0, y_ = 0;
  int pass_ = 0;
};

// The variable-width LZW of GIF image data; 0 at the end code, else the
// reader error.
int decodeGifData(ByteReader& in, int minimum, GifRows& rows) {
  if (minimum < 2 || minimum > 8) return kErrorCorrupted;
  const int clear = 1 << minimum, end = clear + 1;
  std::vector<uint16_t> prefix(kGifCodeLimit, 0);
  std::vector<unsigned char> suffix(kGifCodeLimit, 0), stack(kGifCodeLimit + 2, 0);
  for (int i = 0; i < clear; ++i) suffix[static_cast<size_t>(i)] = static_cast<unsigned char>(i);
  GifCodes codes(in);
  // Codes below clear stand for themselves, and new strings start after the end code. For minimum
  // 2, clear is 4, end is 5, the first new code is 6 and codes start 3 bits wide.
  int width = minimum + 1, next = clear + 2, previous = -1;
  unsigned char first = 0;
  for (;;) {
    int code = codes.next(width);
    // Only the end code finishes with success; sub-blocks that run out before it fail the read.
    if (code < 0) return kErrorCorrupted;
    if (code == clear) {
      width = minimum + 1;
      next = clear + 2;
      previous = -1;
      continue;
    }
    if (code == end) return 0;
    // A code may be at most the entry about to be made, and that one needs a previous string to
    // build on. Right after a clear this leaves only plain indexes.
    if (code > next || (code == next && previous < 0)) return kErrorCorrupted;
    if (previous < 0) {
      first = suffix[static_cast<size_t>(code)];
      rows.put(first);
      previous = code;
      continue;
    }
    int incoming = code, depth = 0;
    if (code == next) {
      // The code names the entry this very step will add: the previous string followed by its own
      // first index. With minimum 2, codes 4, 1, 6 give index 1 and then 1, 1.
      stack[static_cast<size_t>(depth++)] = first;
      code = previous;
    }
    // Walks the string from its last index to its first, hence the stack. Each prefix is a lower
    // code than its entry, so the walk must reach a plain index.
    while (code > end) {
      stack[static_cast<size_t>(depth++)] = suffix[static_cast<size_t>(code)];
      code = prefix[static_cast<size_t>(code)];
    }
    first = suffix[static_cast<size_t>(code)];
    stack[static_cast<size_t>(depth++)] = first;
    while (depth > 0) rows.put(stack[static_cast<size_t>(--depth)]);
    // A full table stays in use unchanged until the next clear code.
    if (next < kGifCodeLimit) {
      prefix[static_cast<size_t>(next)] = static_cast<uint16_t>(previous);
      suffix[static_cast<size_t>(next)] = first;
      ++next;
      // The width grows as soon as the next free code no longer fits: with 3 bits, adding entry 7
      // makes next 8 and the following code is read with 4 bits. It stops at 12.
      if (next == (1 << width) && width < 12) ++width;
    }
    previous = incoming;
  }
}

// Passes over the data sub-blocks up to the empty one.
bool skipSubBlocks(ByteReader& in) {
  for (;;) {
    unsigned char length;
    if (!in.byte(length)) return false;
    if (length == 0) return true;
    if (!in.skip(length)) return false;
  }
}

bool skipExtension(ByteReader& in) {
  unsigned char label;
  if (!in.byte(label)) return false;
  // The graphic control extension has a fixed form: a length byte, four data bytes and the closing
  // empty block. The two labels below skip their fixed first block with its length byte, and then
  // the sub-blocks.
  if (label == 0xF9) return in.skip(6);
  if (label == 0x01 && !in.skip(13)) return false;
  if (label == 0xFF && !in.skip(12)) return false;
  return skipSubBlocks(in);
}

}  // namespace

void* cGifReader::read(const char* path, int32_t* size) {
  FileBytes file;
  if (!file.read(path)) return readError(kErrorOpening);
  ByteReader in(file.data(), file.size());
  unsigned char header[kGifHeader];
  if (!in.read(header, kGifHeader) || std::memcmp(header, "GIF", 3) != 0) {
    // Data that does not begin with GIF gets a second try at offset 128; from there on reading
    // simply continues after whichever header matched.
    if (!in.seek(kGifPreamble) || !in.read(header, kGifHeader) || std::memcmp(header, "GIF", 3) != 0)
      return readError(kErrorCorrupted);
  }
  int colourBits = (header[10] & 7) + 1;
  unsigned char triples[3 * 256] = {};
  // The table holds three bytes for each colour: 3 shifted by 8 bits is 768, exactly the size of
  // triples. Without any table the colours stay black.
  if ((header[10] & 0x80) && !in.read(triples, 3u << colourBits)) return readError(kErrorReading);
  for (;;) {
    unsigned char block;
    if (!in.byte(block) || block == 0) return readError(kErrorCorrupted);
    if (block == '!') {
      if (!skipExtension(in)) return readError(kErrorCorrupted);
      continue;
    }
    if (block != ',') continue;
    unsigned char descriptor[9];
    if (!in.read(descriptor, sizeof descriptor)) return readError(kErrorReading);
    if (descriptor[8] & 0x80) {
      // The image's own table replaces the global one, and so does its colour count, which also
      // decides the depth of the picture.
      colourBits = (descriptor[8] & 7) + 1;
      if (!in.read(triples, 3u << colourBits)) return readError(kErrorReading);
    }
    DibBuilder picture;
    // Width and height are 16-bit, low byte first: 0x40, 0x01 is 320. The image's offset on the
    // logical screen is not used.
    if (!picture.make(descriptor[4] | descriptor[5] << 8, descriptor[6] | descriptor[7] << 8, dibBitCount(colourBits)))
      return readError(kErrorAllocating);
    for (int i = 0; i < (1 << colourBits) && i < picture.colourCount(); ++i)
      picture.setColour(i, triples[3 * i], triples[3 * i + 1], triples[3 * i + 2]);
    unsigned char minimum;
    if (!in.byte(minimum)) return readError(kErrorReading);
    GifRows rows(picture, (descriptor[8] & 0x40) != 0);
    if (int failure = decodeGifData(in, minimum, rows)) return readError(failure);
    // The first image ends the read; later frames are not looked at.
    return picture.release(size);
  }
}
