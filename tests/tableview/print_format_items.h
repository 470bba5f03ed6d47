// Print list items written field by field as the stored layout lays them
// out, for every version the reader takes: the same format (title, flags,
// margins, heights, fonts, printer, four columns of which GONE names no
// field of the people table) in each version's form.
#pragma once

#include <cstdint>
#include <string>

namespace gridtest {

class ItemBytes {
 public:
  ItemBytes& u16(uint16_t v) {
    bytes += static_cast<char>(v & 0xFF);
    bytes += static_cast<char>(v >> 8);
    return *this;
  }
  ItemBytes& u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
    return *this;
  }
  ItemBytes& text(const std::string& s) {
    u16(static_cast<uint16_t>(s.size()));
    bytes += s;
    return *this;
  }
  // A LOGFONT: height, width 0, escapement 0, orientation 0, weight, the
  // eight bytes (italic given, character set 129), the face in 32 bytes.
  // An empty face writes 60 zero bytes.
  ItemBytes& font(const std::string& face, int32_t height, int32_t weight, uint8_t italic = 0) {
    if (face.empty()) return zeros(60);
    u32(static_cast<uint32_t>(height)).u32(0).u32(0).u32(0).u32(static_cast<uint32_t>(weight));
    bytes += static_cast<char>(italic);
    bytes += std::string(2, '\0');
    bytes += static_cast<char>(129);
    bytes += std::string(4, '\0');
    std::string name = face;
    name.resize(32, '\0');
    bytes += name;
    return *this;
  }
  ItemBytes& zeros(size_t n) {
    bytes.append(n, '\0');
    return *this;
  }
  ItemBytes& fill(size_t n, char c) {
    bytes.append(n, c);
    return *this;
  }
  std::string bytes;
};

inline constexpr int32_t kStoredFlags = 0x0800 | 0x0008 | 0x0004 | 0x0002 | 0x0001;

// The format in the form of the version; `withGone` adds the column whose
// field the table lacks.
inline std::string storedFormat(uint16_t version, bool withGone = true) {
  ItemBytes b;
  b.u16(version).text("월간 명단").text("부서별").u32(kStoredFlags);
  b.u16(200).u16(180).u16(160).u16(140);
  if (version >= 110) b.u16(50).u16(40).u16(70).u16(60).u16(90);
  if (version < 120) {
    b.text("Dotum").u16(10).u16(700).fill(1, '\1');
  } else {
    b.font("Dotum", -13, 400).u32(0x112233);
    b.font("Gulim", -20, 700).u32(0x0000FF);
    b.font("", 0, 0).u32(0x00FF00);
    b.font("Dotum", -12, 700).u32(0x010203).u32(0xC0C0C0);
    if (version == 130) b.fill(68, '\xEE');
    if (version >= 140) {
      for (int i = 0; i < 20; ++i) b.font("Batang", -12 - i, 700).u32(static_cast<uint32_t>(i)).u32(0xF0F0F0u - i);
      b.font("Gulim", -14, 700).u32(0x123456).u32(0xABCDEF);
    }
  }
  b.text("office").u16(2).u16(9).u16(0).u16(0);
  b.u16(withGone ? 4 : 3);
  if (version < 120) {
    b.text(withGone ? "NAME;80;4;AGE;40;1;GONE;50;0;BORN;60;0;" : "NAME;80;4;AGE;40;1;BORN;60;0;");
    return b.bytes;
  }
  b.text("NAME").u16(80).u16(0x0005).font("", 0, 0).u32(0).u32(0xFFFFFF);
  b.text("AGE").u16(40).u16(0x000B).font("Gulim", -12, 400).u32(0x0000FF).u32(0xEEEEEE);
  if (withGone) b.text("GONE").u16(50).u16(0x0001).font("", 0, 0).u32(0).u32(0xFFFFFF);
  b.text("BORN").u16(60).u16(0x0011).font("", 0, 0).u32(0x00AA00).u32(0xFFFFFF);
  return b.bytes;
}

}  // namespace gridtest
