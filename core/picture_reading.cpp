// Exercised by tests/core/image_formats_test.cpp.
#include "core/picture_reading.h"

#include <cstring>

#include "core/dib_layout.h"
#include "core/error_state.h"
#include "core/file.h"
#include "core/memory.h"
#include "core/messages.h"

namespace qopic {

namespace {

// Pictures of the system keep within these sizes (the bitmap layer refuses
// larger ones as damaged), so no file makes a reader allocate more.
constexpr int64_t kLargestSide = 1 << 15;
// At 32 bits this many pixels take 256 MiB, so a whole bitmap's size fits the int32_t that release
// gives out. A side of 32768 leaves at most 2048 for the other.
constexpr int64_t kLargestPixelCount = int64_t{1} << 26;
// No picture file the readers take needs more bytes than this.
constexpr int64_t kLargestFile = int64_t{1} << 30;

}  // namespace

// The messages stand in the order of ReadError, code 1 first. Any other code leaves the error
// state as it was.
void* readError(int code) {
  static const char* const messages[] = {kMsgImageErrorOpening, kMsgImageCorrupted, kMsgImageErrorReading,
                                         kMsgImageErrorAllocating};
  if (code >= 1 && code <= 4) qoErrorSetMsg(messages[code - 1]);
  return nullptr;
}

FileBytes::~FileBytes() { qo_free(data_); }

bool FileBytes::read(const char* path) {
  cFile file;
  if (!file.openRead(path)) return false;
  int64_t length = file.length();
  if (length < 0 || length > kLargestFile) return false;
  // The extra byte keeps the request above zero for an empty file, which counts as read with size
  // 0.
  data_ = static_cast<unsigned char*>(qo_malloc_pages(static_cast<size_t>(length) + 1));
  if (!data_) return false;
  size_ = static_cast<size_t>(length);
  return length == 0 || file.read(data_, static_cast<DWORD>(length)) == static_cast<DWORD>(length);
}

bool ByteReader::read(void* out, size_t count) {
  // Comparing with left() rather than adding to pos_ cannot wrap for a huge count. It relies on
  // pos_ never passing size_, which each move of the cursor keeps.
  if (count > left()) return false;
  if (count) std::memcpy(out, data_ + pos_, count);
  pos_ += count;
  return true;
}

bool ByteReader::skip(size_t count) {
  if (count > left()) return false;
  pos_ += count;
  return true;
}

bool ByteReader::seek(size_t position) {
  // A position equal to size_ is allowed: the cursor then stands at the end with nothing left.
  if (position > size_) return false;
  pos_ = position;
  return true;
}

int dibBitCount(int fileBits) {
  if (fileBits == 1) return 1;
  // Files of 2 or 3 bits widen to 4, as 5 to 7 widen to 8; packIndexes then packs at the widened
  // count.
  if (fileBits >= 2 && fileBits <= 4) return 4;
  if (fileBits >= 5 && fileBits <= 8) return 8;
  return 24;
}

bool pictureSizeAllowed(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide &&
         width * height <= kLargestPixelCount;
}

DibBuilder::~DibBuilder() { qo_free(block_); }

bool DibBuilder::make(int32_t width, int32_t height, int bitCount, bool cleared) {
  if (!pictureSizeAllowed(width, height)) return false;
  stride_ = qodib::rowBytes(width, bitCount);
  int colours = bitCount <= 8 ? 1 << bitCount : 0;
  // The rows follow the colour table: at 8 bits they begin at 40 + 4 * 256 = 1064, at 24 or 32
  // bits at 40.
  bitsAt_ = qodib::kInfoHeaderSize + 4 * colours;
  size_ = bitsAt_ + stride_ * height;
  block_ = static_cast<unsigned char*>(qo_malloc_pages(static_cast<size_t>(size_)));
  if (!block_) return false;
  // Header and colour table are zeroed even when the rows are not, so unset colours are black.
  std::memset(block_, 0, static_cast<size_t>(cleared ? size_ : bitsAt_));
  qodib::putInfoHeader(block_, width, height, bitCount, static_cast<uint32_t>(stride_ * height),
                       static_cast<uint32_t>(colours));
  width_ = width;
  height_ = height;
  bits_ = bitCount;
  return true;
}

void DibBuilder::setColour(int i, unsigned char red, unsigned char green, unsigned char blue) {
  if (i < 0 || i >= colourCount()) return;
  unsigned char* p = block_ + qodib::kInfoHeaderSize + 4 * i;
  p[0] = blue;
  p[1] = green;
  p[2] = red;
  p[3] = 0;
}

// Row 0 is the last in memory: with height 3 it lies two strides past bitsAt_. Row height - 1 is
// therefore the start of the pixels, which the TIFF and PNG decoders fill as one buffer. y is not
// checked.
unsigned char* DibBuilder::row(int32_t y) { return block_ + bitsAt_ + stride_ * (height_ - 1 - y); }

// Forgetting the block keeps the destructor from freeing what the caller now owns.
void* DibBuilder::release(int32_t* size) {
  void* out = block_;
  if (size) *size = static_cast<int32_t>(size_);
  block_ = nullptr;
  return out;
}

void packIndexes(const unsigned char* indexes, int32_t count, int bitCount, unsigned char* row) {
  if (bitCount == 8) {
    std::memcpy(row, indexes, static_cast<size_t>(count));
    return;
  }
  int perByte = 8 / bitCount;
  unsigned mask = (1u << bitCount) - 1;
  for (int32_t i = 0; i < count; ++i) {
    // At 4 bits the shifts alternate 4 and 0, so indexes 3 and 10 become 0x3A; at 1 bit they run
    // from 7 down to 0.
    int shift = 8 - bitCount * (i % perByte + 1);
    unsigned char& out = row[i / perByte];
    // Clearing each byte at its first pixel lets the row start with any contents. Bytes past the
    // last pixel are not touched.
    if (i % perByte == 0) out = 0;
    out = static_cast<unsigned char>(out | ((indexes[i] & mask) << shift));
  }
}

}  // namespace qopic
