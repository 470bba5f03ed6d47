// Form documents of any version from 1 to 339 written field by field from
// the format's layouts of each version, for tests of the reader: the
// record of its generation (54, 160, 98 or 100 bytes), the parts of an
// object block that version has, the old or present block 2, and the lists
// the version keeps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/forms/form_bytes_builder.h"

namespace qotest {

struct OldEvent {
  int16_t code;  // from version 334 only; older files store a fixed sequence
  std::string name;
  std::string param;
};

struct OldObject {
  uint16_t kind = 0;
  uint16_t contentState = 0;  // from version 301
  int32_t rect[4] = {};
  uint32_t colours[3] = {0, 0xFFFFFF, 0};  // text, fill, border as stored
  uint32_t flags = 0;
  uint16_t oldAction = 0;  // below version 150
  uint16_t border = 0;
  uint16_t font[4] = {16, 100, 0, 0};  // size, weight, italic, underline
  std::string face = "System";
  uint16_t layout[4] = {0, 0, 0, 1};  // text layout, zoom, line style, line width
  uint16_t counts[6] = {};            // across, down, children, data type, format, decimals
  std::string texts[8];               // name, caption, source, property texts 1 to 5
  // From 334: the slots as given. From 210 to 333: one pair per code of
  // the version's sequence, matched by code (absent codes empty).
  std::vector<OldEvent> events;
  std::string description;
  std::string image, mask, richText, property;
};

struct OldForm {
  int version = 339;
  int16_t style = 0;
  std::string base;
  int16_t across = 1, down = 1;
  int16_t paper[4] = {1, 9, 0, 0};  // orientation, size, length, width
  std::string designerText, stamp;
  int16_t designerValue = 0;
  uint32_t formFlags = 0;
  // Below 140: the page and the background colour of the old header.
  uint16_t pageWidth = 0, pageHeight = 0;
  uint32_t background = 0;
  OldObject root;
  std::vector<OldObject> objects;
  // Procedures, conditions, sorts, macros, menus, buffers 1 and 2, each
  // entry (name, content) in file order.
  std::vector<std::pair<std::string, std::string>> lists[7];
};

namespace oldform {

inline void record(FormBytes& out, int v, const OldObject& o, uint16_t children) {
  if (v < 191) {
    FormBytes r(v < 130 ? 54 : 160);
    r.putU16(0, o.kind);
    for (int i = 0; i < 4; ++i) r.putU16(2 + 2 * i, static_cast<uint16_t>(o.rect[i]));
    for (int i = 0; i < 3; ++i) r.putU32(10 + 4 * i, o.colours[i]);
    r.putU16(22, o.oldAction).putU16(24, static_cast<uint16_t>(o.flags)).putU16(30, o.border);
    for (int i = 0; i < 4; ++i) r.putU16(32 + 2 * i, o.font[i]);
    if (v >= 130) {
      r.putStr(40, o.face);
      for (int i = 0; i < 4; ++i) r.putU16(72 + 2 * i, o.layout[i]);
      for (int i = 0; i < 6; ++i) r.putU16(88 + 2 * i, i == 2 ? children : o.counts[i]);
    }
    out.append(r);
    return;
  }
  int shift = v <= 300 ? 2 : 0;  // the 98-byte record has no content state
  FormBytes r(v <= 300 ? 98 : 100);
  r.putU16(0, o.kind);
  if (!shift) r.putU16(2, o.contentState);
  for (int i = 0; i < 4; ++i) r.putU32(4 - shift + 4 * i, static_cast<uint32_t>(o.rect[i]));
  for (int i = 0; i < 3; ++i) r.putU32(20 - shift + 4 * i, o.colours[i]);
  if (shift) {
    r.putU16(30, static_cast<uint16_t>(o.flags));
  } else {
    r.putU32(32, o.flags);
  }
  r.putU16(38 - shift, o.border);
  for (int i = 0; i < 4; ++i) r.putU16(40 - shift + 2 * i, o.font[i]);
  r.putStr(48 - shift, o.face);
  for (int i = 0; i < 4; ++i) r.putU16(80 - shift + 2 * i, o.layout[i]);
  for (int i = 0; i < 6; ++i) r.putU16(88 - shift + 2 * i, i == 2 ? children : o.counts[i]);
  out.append(r);
}

// The codes of the pairs of versions 210 to 333, 0 for the dropped pair.
inline std::vector<int16_t> pairCodes(int v) {
  std::vector<int16_t> codes = {100, 101, 0, 105, 103, 104, 102, 200};
  if (v >= 329) codes.push_back(201);
  if (v >= 330) codes.insert(codes.end(), {202, 203});
  if (v >= 290) codes.push_back(204);
  if (v >= 328) codes.push_back(106);
  if (v >= 240) codes.push_back(300);
  if (v >= 280) codes.insert(codes.end(), {400, 401});
  return codes;
}

inline void events(FormBytes& out, int v, const OldObject& o) {
  if (v >= 334) {
    for (int slot = 0; slot < 20; ++slot) {
      OldEvent e = slot < static_cast<int>(o.events.size()) ? o.events[slot] : OldEvent{0, "", ""};
      out.i16(e.code).text16(e.name).text16(e.param);
    }
    return;
  }
  if (v < 210) return;
  for (int16_t code : pairCodes(v)) {
    OldEvent e{code, "", ""};
    for (const OldEvent& given : o.events)
      if (given.code == code && code) e = given;
    out.text16(e.name).text16(e.param);
  }
}

inline bool keepsPictures(uint16_t kind) { return kind == 4 || kind == 6 || kind == 4096; }

inline void tail(FormBytes& out, int v, const OldObject& o) {
  const int since[8] = {0, 270, 150, 150, 150, 300, 300, 300};
  for (int t = 0; t < 8; ++t)
    if (v >= since[t]) out.text16(o.texts[t]);
  events(out, v, o);
  if (v >= 230) out.text16(o.description);
  if (v >= 170) {
    out.text32(keepsPictures(o.kind) ? o.image : "");
    if (v >= 326) out.text32(keepsPictures(o.kind) ? o.mask : "");
  }
  if (o.kind == 7) out.text32(o.richText);
  if (v >= 337) out.text32(o.property);
}

}  // namespace oldform

inline std::string writeOldForm(const OldForm& f) {
  const int v = f.version;
  FormBytes out(512);
  out.putStr(0, "FD").putU16(2, static_cast<uint16_t>(v)).putU16(4, static_cast<uint16_t>(f.style));
  out.putStr(24, f.base);
  if (v < 140) {
    out.putU16(16, static_cast<uint16_t>(f.objects.size())).putU16(18, f.pageWidth).putU16(20, f.pageHeight);
    out.putU32(104, f.background);
    for (const OldObject& o : f.objects) {
      oldform::record(out, v, o, 0);
      out.text16(o.texts[0]);
    }
    return out.bytes();
  }
  out.putU16(108, static_cast<uint16_t>(f.across)).putU16(110, static_cast<uint16_t>(f.down));
  if (v >= 220)
    for (int i = 0; i < 4; ++i) out.putU16(112 + 2 * i, static_cast<uint16_t>(f.paper[i]));
  if (v >= 321) out.putStr(120, f.designerText);
  if (v >= 322) out.putU16(160, static_cast<uint16_t>(f.designerValue));
  if (v >= 324) out.putU32(162, f.formFlags);
  if (v >= 327) out.putStr(166, f.stamp);
  oldform::record(out, v, f.root, static_cast<uint16_t>(f.objects.size()));
  if (v < 160) {
    out.u16(0);
  } else {
    oldform::tail(out, v, f.root);
  }
  for (const OldObject& o : f.objects) {
    oldform::record(out, v, o, 0);
    oldform::tail(out, v, o);
  }
  int lists = v >= 333 ? 7 : v >= 332 ? 5 : v >= 331 ? 1 : 0;
  for (int l = 0; l < lists; ++l) {
    out.i32(static_cast<int32_t>(f.lists[l].size()));
    for (const auto& entry : f.lists[l]) out.text32(entry.first).text32(entry.second);
  }
  return out.bytes();
}

}  // namespace qotest
