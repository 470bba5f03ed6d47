// What the picture readers share: the whole file's bytes taken once and
// read from with every length checked, the reader errors with their
// messages, and the packed bitmap a reader builds row by row before it
// hands the block over.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qopic {

// The reader errors, each with its message (readError).
enum ReadError : int { kErrorOpening = 1, kErrorCorrupted = 2, kErrorReading = 3, kErrorAllocating = 4 };

// Sets the message of the code as the process's error; always null, so
// that a reader can return it.
void* readError(int code);

// The bytes of a whole file, in a block of their own (large files on large
// pages: reading a photograph costs few page faults).
class FileBytes {
 public:
  FileBytes() {}
  ~FileBytes();
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;
  // The file at the path (as the file layer takes it); false, the file
  // layer's message left, when it cannot be read whole. Files beyond what a
  // picture can need are refused as unreadable.
  bool read(const char* path);
  const unsigned char* data() const { return data_; }
  size_t size() const { return size_; }
  unsigned char operator[](size_t i) const { return data_[i]; }

 private:
  unsigned char* data_ = nullptr;
  size_t size_ = 0;
};

// A cursor over bytes that never reads past them.
class ByteReader {
 public:
  ByteReader(const unsigned char* data, size_t size) : data_(data), size_(size) {}
  bool byte(unsigned char& out) {
    if (pos_ >= size_) return false;
    out = data_[pos_++];
    return true;
  }
  // Copies count bytes, or none and false when fewer are left.
  bool read(void* out, size_t count);
  bool skip(size_t count);
  bool seek(size_t position);
  size_t position() const { return pos_; }
  size_t left() const { return size_ - pos_; }
  size_t size() const { return size_; }
  const unsigned char* here() const { return data_ + pos_; }

 private:
  const unsigned char* data_;
  size_t size_;
  size_t pos_ = 0;
};

// The bit count of the bitmap a file of so many bits per pixel becomes:
// 1, 4, 8, or 24 for anything else.
int dibBitCount(int fileBits);

// True when a picture of that size may be made: both sides positive and
// the whole within the sizes every bitmap of the system keeps to.
bool pictureSizeAllowed(int64_t width, int64_t height);

// A packed bitmap being built: the 40-byte header, 2^bits colours for up to
// 8 bits (none for 24 and 32), then zeroed rows, bottom row first.
class DibBuilder {
 public:
  DibBuilder() {}
  ~DibBuilder();
  DibBuilder(const DibBuilder&) = delete;
  DibBuilder& operator=(const DibBuilder&) = delete;

  // False when the block cannot be had (a size beyond the limits counts so).
  // A decoder that writes every byte of every row may ask for the rows
  // uncleared.
  bool make(int32_t width, int32_t height, int bitCount, bool cleared = true);
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  int bitCount() const { return bits_; }
  int64_t stride() const { return stride_; }
  int colourCount() const { return bits_ <= 8 ? 1 << bits_ : 0; }
  // Colour-table entry i (blue, green, red, 0).
  void setColour(int i, unsigned char red, unsigned char green, unsigned char blue);
  // Row y counted from the top.
  unsigned char* row(int32_t y);
  // Hands the block (of the plain-block allocation) to the caller.
  void* release(int32_t* size);

 private:
  unsigned char* block_ = nullptr;
  int64_t size_ = 0, stride_ = 0, bitsAt_ = 0;
  int32_t width_ = 0, height_ = 0;
  int bits_ = 0;
};

// Packs one row of colour indexes (one byte each) into a 1-, 4- or 8-bit
// bitmap row: the first pixel in the highest bits.
void packIndexes(const unsigned char* indexes, int32_t count, int bitCount, unsigned char* row);

}  // namespace qopic
