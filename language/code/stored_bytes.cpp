// Exercised by tests/language/actions/macro_buffer_test.cpp.
// Exercised by tests/language/actions/menu_test.cpp.
#include "language/code/stored_bytes.h"

#include <cstring>
#include <string>

#include "core/little_endian.h"

void cByteWriter::putBytes(const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  bytes_.insert(bytes_.end(), p, p + n);
}

void cByteWriter::putI16(int16_t v) { putU16(static_cast<uint16_t>(v)); }

void cByteWriter::putU16(uint16_t v) {
  unsigned char b[2];
  // The qole:: prefix is required: inside the class the member putU16 hides the free function of
  // that name.
  qole::putU16(b, v);
  putBytes(b, 2);
}

void cByteWriter::putI32(int32_t v) {
  unsigned char b[4];
  qole::putI32(b, v);
  putBytes(b, 4);
}

// The text "abc" becomes seven bytes: 3 0 0 0, then the three letters.
void cByteWriter::putText(const cString& text) {
  putI32(text.length());
  putBytes(text.data(), static_cast<size_t>(text.length()));
}

void cByteWriter::toBuffer(cBuffer& buffer) const {
  if (!buffer.alloc(static_cast<LONG>(bytes_.size()))) return;
  buffer.copy(bytes_.data(), static_cast<int>(bytes_.size()));
}

bool cByteReader::getI16(int16_t& v) {
  uint16_t u = 0;
  if (!getU16(u)) return false;
  v = static_cast<int16_t>(u);
  return true;
}

bool cByteReader::getU16(uint16_t& v) {
  if (!fits(2)) return false;
  v = qole::getU16(data_ + at_);
  at_ += 2;
  return true;
}

bool cByteReader::getI32(int32_t& v) {
  if (!fits(4)) return false;
  v = qole::getI32(data_ + at_);
  at_ += 4;
  return true;
}

bool cByteReader::getText(cString& text, int32_t limit) {
  // getI32 moves past the length before the text itself is checked, so the start is kept to go
  // back to when the text is refused.
  size_t start = at_;
  int32_t length = 0;
  if (!getI32(length)) return false;
  if (length <= 0) {
    text.setBlank();
    return true;
  }
  // With a limit of 10, lengths 1 to 9 are accepted, which leaves room for a terminating zero
  // within the limit.
  if (length >= limit || !fits(static_cast<size_t>(length))) {
    at_ = start;
    return false;
  }
  // The stored bytes have no terminating zero, so a temporary string supplies one before the text
  // is assigned.
  text = std::string(reinterpret_cast<const char*>(data_ + at_), static_cast<size_t>(length)).c_str();
  at_ += static_cast<size_t>(length);
  return true;
}

bool cByteReader::getFieldText(cString& text, size_t n) {
  if (!fits(n)) return false;
  const auto* field = reinterpret_cast<const char*>(data_ + at_);
  // The search stops at the field's end; without a zero inside it, the assignment below would read
  // on into the bytes that follow.
  const void* end = std::memchr(field, 0, n);
  if (!end) return false;
  text = field;
  // The whole field is consumed whatever the text's length: "ab" in a field of 8 moves the offset
  // by 8.
  at_ += n;
  return true;
}
