// Building and reading stored byte layouts in tests: little-endian words,
// length-prefixed texts, and buffers made of bytes and back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/buffer.h"

using Bytes = std::vector<unsigned char>;

inline void put32(Bytes& b, int32_t v) {
  // The cast to unsigned makes the shifts well defined for negative values. 258 is stored as 2, 1,
  // 0, 0 and -1 as four bytes of 255.
  for (int k = 0; k < 4; ++k) b.push_back(static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * k)));
}
inline void put16(Bytes& b, uint16_t v) {
  b.push_back(static_cast<unsigned char>(v));
  b.push_back(static_cast<unsigned char>(v >> 8));
}
// The length counts bytes and no closing zero is stored: "ab" becomes 2, 0, 0, 0, 'a', 'b'.
inline void putText(Bytes& b, const std::string& t) {
  put32(b, static_cast<int32_t>(t.size()));
  b.insert(b.end(), t.begin(), t.end());
}
inline cBuffer bufferOf(const Bytes& b) {
  cBuffer buffer;
  // Empty input gives back a buffer on which alloc was never called.
  if (!b.empty()) {
    buffer.alloc(static_cast<LONG>(b.size()));
    buffer.copy(b.data(), static_cast<int>(b.size()));
  }
  return buffer;
}
inline Bytes bytesOf(const cBuffer& buffer) {
  const auto* p = reinterpret_cast<const unsigned char*>(static_cast<const char*>(buffer));
  return Bytes(p, p + buffer.size());
}
