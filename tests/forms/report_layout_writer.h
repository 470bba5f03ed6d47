// Report layout files laid out by hand for tests, field by field from the
// format's offsets, for any version: the 512-byte header, band trees of
// entries (the 94-byte record from version 160, the 160-byte one before,
// and the texts and blocks each version carries), so that the reader is
// met with files it did not write itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/forms/form_bytes_builder.h"

namespace reporttest {

// One entry of a band tree as a file holds it.
struct Entry {
  uint16_t kind = 4096;
  uint16_t content = 0;
  int16_t rect[4] = {0, 0, 300, 40};
  uint32_t colours[3] = {0, 0xFFFFFF, 0xC0C0C0};  // text, fill, border
  uint32_t flags = 0;
  uint16_t border = 0;
  uint16_t font[4] = {};  // size, weight, italic, underline
  std::string face;
  uint16_t layout[4] = {};  // alignment, scaling, line style, line width
  uint16_t counts[2] = {};  // column count, second count
  uint16_t value[3] = {};   // value type, format flags, decimals
  // name, caption, source, second source, assignments (102), initial values (100), description
  std::string texts[7];
  std::string picture, mask, richText, property;
  std::vector<Entry> children;
};

inline std::string record(const Entry& e, int version) {
  qotest::FormBytes r(version >= 160 ? 94 : 160);
  const bool present = version >= 160;
  r.putU16(0, e.kind);
  if (present) r.putU16(2, e.content);
  for (int i = 0; i < 4; ++i) r.putU16((present ? 4 : 2) + 2 * i, static_cast<uint16_t>(e.rect[i]));
  for (int i = 0; i < 3; ++i) r.putU32((present ? 12 : 10) + 4 * i, e.colours[i]);
  if (present) {
    r.putU32(26, e.flags);
  } else {
    r.putU16(24, static_cast<uint16_t>(e.flags));
  }
  const size_t border = present ? 32 : 30;
  r.putU16(border, e.border);
  for (int i = 0; i < 4; ++i) r.putU16(border + 2 + 2 * i, e.font[i]);
  r.putStr(present ? 42 : 40, e.face);
  for (int i = 0; i < 4; ++i) r.putU16((present ? 74 : 72) + 2 * i, e.layout[i]);
  const size_t counts = present ? 82 : 88;
  r.putU16(counts, e.counts[0]);
  r.putU16(counts + 2, e.counts[1]);
  r.putU16(counts + 4, static_cast<uint16_t>(e.children.size()));
  for (int i = 0; i < 3; ++i) r.putU16(counts + 6 + 2 * i, e.value[i]);
  return r.bytes();
}

// The entry and its children as a file of that version holds them.
inline std::string entry(const Entry& e, int version) {
  qotest::FormBytes b;
  b.str(record(e, version));
  b.text16(e.texts[0]);
  if (version >= 150) b.text16(e.texts[1]).text16(e.texts[2]);
  if (version > 173) b.text16(e.texts[3]);
  if (version >= 110) b.text16(e.texts[4]);
  if (version >= 130) b.text16(e.texts[5]);
  if (version >= 150) b.text16(e.texts[6]);
  if (version >= 120) {
    b.text32(e.picture);
    if (version > 172) b.text32(e.mask);
  }
  if (e.kind == 7) b.text32(e.richText);
  if (version >= 178) b.text32(e.property);
  for (const Entry& child : e.children) b.str(entry(child, version));
  return b.bytes();
}

struct Header {
  int version = 178;
  uint32_t flags = 0;
  uint16_t kind = 0;
  int16_t margins[4] = {};
  std::string base;
  int16_t page[4] = {1, 9, 0, 0};
  std::string menu;
  int32_t reserved = 0;
  std::string stamp;
};

// A whole file: the header and the bands given (an empty optional band is
// left out with offset 0), each followed by its 32 zero bytes.
inline std::string layoutFile(const Header& h, const std::vector<const Entry*>& bands) {
  qotest::FormBytes f(512);
  f.putStr(0, "RD").putU16(2, static_cast<uint16_t>(h.version)).putU32(4, h.flags).putU16(16, h.kind);
  for (int i = 0; i < 4; ++i) f.putU16(18 + 2 * i, static_cast<uint16_t>(h.margins[i]));
  f.putStr(32, h.base);
  for (int i = 0; i < 4; ++i) f.putU16(208 + 2 * i, static_cast<uint16_t>(h.page[i]));
  f.putStr(216, h.menu).putU32(256, static_cast<uint32_t>(h.reserved)).putStr(260, h.stamp);
  for (size_t b = 0; b < bands.size(); ++b) {
    if (!bands[b]) continue;
    f.putU32(160 + 4 * b, static_cast<uint32_t>(f.size()));
    f.str(entry(*bands[b], h.version)).zeros(32);
  }
  return f.bytes();
}

// A band root with the elements given.
inline Entry band(std::vector<Entry> elements = {}) {
  Entry root;
  root.children = std::move(elements);
  return root;
}

// The data band: sixteen sub-bands, some with elements.
inline Entry dataBand(const std::vector<std::pair<int, Entry>>& placed = {}) {
  Entry root;
  root.children.resize(16);
  for (const auto& [sub, element] : placed) root.children[static_cast<size_t>(sub)].children.push_back(element);
  return root;
}

}  // namespace reporttest
