// Reading a form document held whole in memory, field by field. Every
// read checks what is left: a count, a length or a size that reaches past
// the end makes the read fail and moves nothing, so a cut or damaged file
// can never lead the reader outside its bytes. Texts of objects carry an
// int16 length, named list entries and blocks an int32 length.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/cstring.h"
#include "core/data_block.h"

class cFormBytes {
 public:
  cFormBytes(const void* data, size_t size) : data_(static_cast<const unsigned char*>(data)), size_(size) {}

  size_t offset() const { return at_; }
  size_t left() const { return size_ - at_; }
  // The bytes from the present offset on (lent).
  const unsigned char* here() const { return data_ + at_; }

  // Each false, moving nothing, when the value does not lie inside.
  bool skip(size_t n);
  bool getU16(uint16_t& v);
  bool getI16(int16_t& v);
  bool getI32(int32_t& v);
  // A length, then that many bytes. A length of 0 is the empty text; a
  // negative length, or bytes reaching past the end, fail.
  bool getText16(cString& text);
  bool getText32(cString& text);
  // An int32 size, then that many bytes copied into the block (emptied
  // for size 0).
  bool getBlock32(cData& block);

 private:
  bool getText(int32_t length, cString& text);
  template <class Length>
  bool getLengthAndText(cString& text);

  const unsigned char* data_;
  size_t size_;
  size_t at_ = 0;
};
