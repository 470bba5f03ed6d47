// Writing and reading the stored forms of macros and menus: little-endian
// integers and texts kept as an int32 length and their bytes (no zero).
// The reader never reads past the bytes it is given.
#pragma once

#include <cstdint>
#include <vector>

#include "core/buffer.h"
#include "core/cstring.h"

class cByteWriter {
 public:
  void putBytes(const void* data, size_t n);
  void putI16(int16_t v);
  void putU16(uint16_t v);
  void putI32(int32_t v);
  // An int32 length, then the bytes; an empty text is the length 0 alone.
  void putText(const cString& text);
  const std::vector<unsigned char>& bytes() const { return bytes_; }
  // Puts the bytes into the buffer, sized exactly (emptied when no block
  // can be had).
  void toBuffer(cBuffer& buffer) const;

 private:
  std::vector<unsigned char> bytes_;
};

class cByteReader {
 public:
  cByteReader(const void* data, size_t size) : data_(static_cast<const unsigned char*>(data)), size_(size) {}

  size_t offset() const { return at_; }
  void seek(size_t offset) { at_ = offset; }
  bool fits(size_t n) const { return at_ <= size_ && n <= size_ - at_; }
  // Each false, moving nothing, when the value does not lie inside.
  bool getI16(int16_t& v);
  bool getU16(uint16_t& v);
  bool getI32(int32_t& v);
  // A length of 0 or less is an empty text with no bytes after it; a text
  // must be shorter than limit bytes.
  bool getText(cString& text, int32_t limit);
  // A zero-terminated text in a field of n bytes; false when the field has
  // no zero.
  bool getFieldText(cString& text, size_t n);

 private:
  const unsigned char* data_;
  size_t size_;
  size_t at_ = 0;
};
