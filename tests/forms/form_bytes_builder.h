// Building form document bytes by hand in tests: little-endian numbers
// appended or put at an offset, texts with their 16- or 32-bit length, so
// that files of any version can be laid out field by field from the
// format's offsets without going through the writer under test.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

namespace qotest {

class FormBytes {
 public:
  FormBytes() {}
  explicit FormBytes(size_t size) : bytes_(size, '\0') {}

  FormBytes& u16(uint16_t v) { return raw(&v, 2); }
  FormBytes& i16(int16_t v) { return u16(static_cast<uint16_t>(v)); }
  FormBytes& u32(uint32_t v) { return raw(&v, 4); }
  FormBytes& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
  FormBytes& text16(const std::string& s) { return i16(static_cast<int16_t>(s.size())).str(s); }
  FormBytes& text32(const std::string& s) { return i32(static_cast<int32_t>(s.size())).str(s); }
  FormBytes& str(const std::string& s) {
    bytes_ += s;
    return *this;
  }
  FormBytes& zeros(size_t n) {
    bytes_.append(n, '\0');
    return *this;
  }
  FormBytes& append(const FormBytes& other) { return str(other.bytes_); }

  // Values put at an offset of bytes already there (the block grows with
  // zeros when needed).
  FormBytes& putU16(size_t at, uint16_t v) { return put(at, &v, 2); }
  FormBytes& putU32(size_t at, uint32_t v) { return put(at, &v, 4); }
  FormBytes& putStr(size_t at, const std::string& s) { return put(at, s.data(), s.size()); }

  const std::string& bytes() const { return bytes_; }
  size_t size() const { return bytes_.size(); }
  const unsigned char* data() const { return reinterpret_cast<const unsigned char*>(bytes_.data()); }

  void writeTo(const std::string& path) const {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes_;
  }

 private:
  // The test hosts are little-endian, as the format is.
  FormBytes& raw(const void* p, size_t n) {
    bytes_.append(static_cast<const char*>(p), n);
    return *this;
  }
  FormBytes& put(size_t at, const void* p, size_t n) {
    if (bytes_.size() < at + n) bytes_.resize(at + n, '\0');
    std::memcpy(&bytes_[at], p, n);
    return *this;
  }

  std::string bytes_;
};

inline uint16_t u16At(const std::string& s, size_t at) {
  uint16_t v;
  std::memcpy(&v, s.data() + at, 2);
  return v;
}
inline uint32_t u32At(const std::string& s, size_t at) {
  uint32_t v;
  std::memcpy(&v, s.data() + at, 4);
  return v;
}
inline int32_t i32At(const std::string& s, size_t at) { return static_cast<int32_t>(u32At(s, at)); }

}  // namespace qotest
