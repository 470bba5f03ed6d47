// Reading and writing the fixed-width little-endian numbers of the table
// file, block stores and dictionary items, one field at a time, so that no
// in-memory struct layout ever reaches a file.
// Exercised by tests/storage/tables/table_format_test.cpp.
// Exercised by tests/app/program_file_test.cpp.
#pragma once

#include <cstdint>
#include <vector>

namespace qole {

inline uint16_t getU16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline int16_t getI16(const unsigned char* p) { return static_cast<int16_t>(getU16(p)); }
inline uint32_t getU32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
inline int32_t getI32(const unsigned char* p) { return static_cast<int32_t>(getU32(p)); }

inline void putU16(unsigned char* p, uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
inline void putI16(unsigned char* p, int16_t v) { putU16(p, static_cast<uint16_t>(v)); }
inline void putU32(unsigned char* p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
  p[2] = static_cast<unsigned char>(v >> 16);
  p[3] = static_cast<unsigned char>(v >> 24);
}
inline void putI32(unsigned char* p, int32_t v) { putU32(p, static_cast<uint32_t>(v)); }
// Appends the 4 little-endian bytes of v to a growing record.
inline void appendI32(std::vector<unsigned char>& out, int32_t v) {
  unsigned char word[4];
  putI32(word, v);
  out.insert(out.end(), word, word + 4);
}

}  // namespace qole
