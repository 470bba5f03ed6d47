/*
 * Turns the raw bytes of an item record into a cItemRecord and back. Decoding looks up a layout by
 * version, reads each field at the offset found there, then mends old values and at the end works
 * out a line's box. Encoding has its offsets written in and matches the last layout of the table.
 * Nothing is kept between calls and no length is checked: the caller's bytes must span the whole
 * record.
 */
#include "forms/form_file_record.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/little_endian.h"
#include "forms/user_item.h"

namespace {

using qole::getI16;
using qole::getI32;
using qole::getU16;
using qole::getU32;

// Where the fields that moved between generations lie. The 54-byte record
// has no face name and no line fields (offsets of -1).
struct RecordLayout {
  int size;
  bool wideRect;  // 4 x i32 rather than 4 x i16
  int contentState, rect, colours, oldAction, flags, flagsWidth, border, font, face, textLayout, repeat;
};

// 1 to 129, 130 to 190, 191 to 300, 301 on.
constexpr RecordLayout kLayouts[] = {
    {54, false, -1, 2, 10, 22, 24, 2, 30, 32, -1, -1, -1},
    {160, false, -1, 2, 10, 22, 24, 2, 30, 32, 40, 72, 88},
    {98, true, -1, 2, 18, -1, 30, 2, 36, 38, 46, 78, 86},
    {100, true, 2, 4, 20, -1, 32, 4, 38, 40, 48, 80, 88},
};

const RecordLayout& layoutOf(int version) {
  if (version < 130) return kLayouts[0];
  if (version <= 190) return kLayouts[1];
  if (version <= 300) return kLayouts[2];
  return kLayouts[3];
}

// Takes at most 31 bytes and fills the rest with zeros, so the result is terminated even when the
// field has no NUL, and bytes behind an early NUL are not carried along. Decoding and encoding
// both use it.
void copyFace(const unsigned char* field, char* face) {
  int n = 0;
  while (n < ITEMRECORD_FACE_SIZE - 1 && field[n]) ++n;
  std::memcpy(face, field, n);
  std::memset(face + n, 0, ITEMRECORD_FACE_SIZE - n);
}

void setFace(const char* text, char* face) {
  std::memset(face, 0, ITEMRECORD_FACE_SIZE);
  if (text) std::strncpy(face, text, ITEMRECORD_FACE_SIZE - 1);
}

bool hadOldBorder(uint16_t kind) {
  switch (kind) {
    case ITEM_FIELD:
    case ITEM_LABEL:
    case ITEM_CHILDTABLE:
    case ITEM_IMAGEBOX:
    case ITEM_VAR: return true;
    default: return false;
  }
}

// A line's record holds its two end points; the object's rectangle is
// their box, made as thick as the line across its run.
// The ends come from the file as they stand: measured and grown in 64 bits
// and kept within the coordinates' range, so that no end point overflows.
void placeLine(cItemRecord& r) {
  // Comes first because the lengths below are measured on the sorted box, where neither can be
  // negative.
  lineEndsToBox(r);
  const int64_t extra = int64_t{r.lineWidth} - 1;
  const int64_t across = int64_t{r.rect[2]} - r.rect[0];
  const int64_t down = int64_t{r.rect[3]} - r.rect[1];
  // Ends (10, 20) and (110, 20) with width 3 give across 100 and down 0, so the bottom grows by 2
  // to 22; a line that runs more down than across grows to the right instead.
  int32_t& grown = across >= down ? r.rect[3] : r.rect[2];
  grown = static_cast<int32_t>(std::clamp<int64_t>(grown + extra, INT32_MIN, INT32_MAX));
}

void correctOldRecord(int version, cItemRecord& r) {
  if (version < 100) {
    r.colorText = oldIndexedColour(r.colorText);
    r.colorFill = oldIndexedColour(r.colorFill);
    r.colorBorder = oldIndexedColour(r.colorBorder);
  }
  // The bit still has its sense from before 325 here: flipEnabledFlag later toggles it on a form's
  // objects other than buttons, so a label given it now ends up without it.
  if (version < 110 && r.kind != ITEM_FIELD) r.flags |= ITEMF_DISABLED;
  if (version < 120) {
    r.fontSize = 16;
    r.fontWeight = 100;
    r.italic = 0;
    r.underline = 0;
  }
  if (version < 180 && hadOldBorder(r.kind)) r.flags |= ITEMF_OLDBORDER;
}

}  // namespace

// The ends are saved before the rectangle is overwritten, and their direction lives on only there:
// (50, 10, 20, 40) gives the box (20, 10, 50, 40). A second call on the same record would take the
// box for the ends.
void lineEndsToBox(cItemRecord& r) {
  std::copy(r.rect, r.rect + 4, r.ends);
  r.rect[0] = std::min(r.ends[0], r.ends[2]);
  r.rect[2] = std::max(r.ends[0], r.ends[2]);
  r.rect[1] = std::min(r.ends[1], r.ends[3]);
  r.rect[3] = std::max(r.ends[1], r.ends[3]);
}

int itemRecordSize(int version) { return layoutOf(version).size; }

void decodeItemRecord(const unsigned char* b, int version, const char* defaultFace, cItemRecord& out) {
  const RecordLayout& at = layoutOf(version);
  cItemRecord r;
  r.kind = getU16(b);
  if (at.contentState >= 0) r.contentState = getU16(b + at.contentState);
  for (int i = 0; i < 4; ++i) r.rect[i] = at.wideRect ? getI32(b + at.rect + 4 * i) : getI16(b + at.rect + 2 * i);
  r.colorText = getU32(b + at.colours);
  r.colorFill = getU32(b + at.colours + 4);
  r.colorBorder = getU32(b + at.colours + 8);
  // Versions 150 to 190 share the layout of 130 to 149, so the offset alone does not decide; for
  // them the code stays 0.
  if (at.oldAction >= 0 && version < 150) r.oldAction = getU16(b + at.oldAction);
  r.flags = at.flagsWidth == 4 ? getU32(b + at.flags) : getU16(b + at.flags);
  r.borderStyle = getU16(b + at.border);
  r.fontSize = getU16(b + at.font);
  r.fontWeight = getU16(b + at.font + 2);
  r.italic = getU16(b + at.font + 4);
  r.underline = getU16(b + at.font + 6);
  if (at.face >= 0) {
    copyFace(b + at.face, r.face);
  } else {
    setFace(defaultFace, r.face);
  }
  if (at.textLayout >= 0) {
    r.textLayout = getU16(b + at.textLayout);
    r.zoom = getU16(b + at.textLayout + 2);
    r.lineStyle = getU16(b + at.textLayout + 4);
    r.lineWidth = getU16(b + at.textLayout + 6);
  }
  if (at.repeat >= 0) {
    r.repeatAcross = getU16(b + at.repeat);
    r.repeatDown = getU16(b + at.repeat + 2);
    r.childCount = getU16(b + at.repeat + 4);
    r.dataType = getU16(b + at.repeat + 6);
    r.displayFormat = getU16(b + at.repeat + 8);
    r.decimals = getU16(b + at.repeat + 10);
  }
  correctOldRecord(version, r);
  // Must come before placeLine, which grows the box by the width less 1; a 54-byte record has no
  // width field and gets its 1 here too.
  if (r.lineWidth == 0) r.lineWidth = 1;
  if (r.kind == ITEM_LINE) placeLine(r);
  out = r;
}

void encodeItemRecord(const cItemRecord& r, unsigned char* b) {
  using qole::putI32;
  using qole::putU16;
  using qole::putU32;
  // Bytes 36 and 37 belong to no field, so clearing the block first gives them a fixed value.
  std::memset(b, 0, ITEMRECORD_SIZE);
  putU16(b, r.kind);
  putU16(b + 2, r.contentState);
  // The box has been widened by the line's thickness, so writing it would move the ends at the
  // next load.
  const int32_t* corners = r.kind == ITEM_LINE ? r.ends : r.rect;
  for (int i = 0; i < 4; ++i) putI32(b + 4 + 4 * i, corners[i]);
  putU32(b + 20, r.colorText);
  putU32(b + 24, r.colorFill);
  putU32(b + 28, r.colorBorder);
  putU32(b + 32, r.flags);
  putU16(b + 38, r.borderStyle);
  putU16(b + 40, r.fontSize);
  putU16(b + 42, r.fontWeight);
  putU16(b + 44, r.italic);
  putU16(b + 46, r.underline);
  copyFace(reinterpret_cast<const unsigned char*>(r.face), reinterpret_cast<char*>(b + 48));
  const uint16_t tail[] = {r.textLayout,   r.zoom,       r.lineStyle, r.lineWidth,     r.repeatAcross,
                           r.repeatDown, r.childCount, r.dataType,  r.displayFormat, r.decimals};
  for (int i = 0; i < 10; ++i) putU16(b + 80 + 2 * i, tail[i]);
}

uint32_t oldIndexedColour(uint32_t value) {
  static const uint32_t kTable[16] = {0,        0xFF0000, 0x008000, 0x808000, 0x000080, 0x800080,
                                      0x008080, 0xC8C8C8, 0x828282, 0xFF0000, 0x00FF00, 0xFFFF00,
                                      0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  return value >= 1 && value <= 15 ? kTable[value] : value;
}

// name and param are set only on true and point to static strings, which the caller must not free.
// Code 6, like 0, is not in the table.
bool oldButtonAction(uint16_t code, const char*& name, const char*& param) {
  struct Old {
    uint16_t code;
    const char* name;
    const char* param;
  };
  static const Old kOld[] = {{1, "recGoTo", "-1"}, {2, "recGoTo", "-4"}, {3, "recGoTo", "-2"},
                             {4, "recGoTo", "-3"}, {5, "Close", ""},     {7, "SelectIf", ""},
                             {8, "Unselect", ""},  {9, "Print", ""}};
  for (const Old& old : kOld) {
    if (old.code == code) {
      name = old.name;
      param = old.param;
      return true;
    }
  }
  return false;
}
