// Exercised by tests/forms/report_layout_file_test.cpp.
#include "forms/report_file_record.h"

#include <cstring>

#include "core/little_endian.h"
#include "forms/user_item.h"

namespace {

using qole::getI16;
using qole::getU16;
using qole::getU32;

// Where the fields lie in each generation of the record.
struct ReportRecordPlaces {
  int size;
  int contentState;  // -1: none
  int rect;
  int colours;
  int flags;
  // Width in bytes: 4 reads the flags as 32 bits, anything else as 16.
  int flagsWidth;
  int border;  // border style, then size, weight, italic, underline
  int face;
  int layout;  // alignment, image scaling, line style, line width
  int counts;  // column count, second count, child count, value type, format, decimals
};

// The counts at 82 directly follow the four 16-bit layout values at 74, and encodeReportRecord
// depends on that.
constexpr ReportRecordPlaces kPresentPlaces = {REPORTRECORD_SIZE, 2, 4, 12, 26, 4, 32, 42, 74, 82};
// Here the layout values end at 80 but the counts start at 88; the bytes between are not read.
constexpr ReportRecordPlaces kOldPlaces = {REPORTRECORD_OLD_SIZE, -1, 2, 10, 24, 2, 30, 40, 72, 88};

// Kind 8 of old layouts was drawn as a box.
constexpr uint16_t kOldBoxKind = 8;

// The last byte is forced to 0, so a name filling the whole field is still terminated.
void copyFaceField(const unsigned char* from, char* to) {
  std::memcpy(to, from, ITEMRECORD_FACE_SIZE);
  to[ITEMRECORD_FACE_SIZE - 1] = 0;
}

}  // namespace

int reportRecordSize(int version) { return version >= 160 ? REPORTRECORD_SIZE : REPORTRECORD_OLD_SIZE; }

// Version 160 decides where the fields lie, while 170 and 176 change only how values are taken.
// Fields an old record lacks keep the defaults of cItemRecord. The caller must supply at least
// reportRecordSize(version) bytes.
void decodeReportRecord(const unsigned char* b, int version, cItemRecord& out) {
  const ReportRecordPlaces& at = version >= 160 ? kPresentPlaces : kOldPlaces;
  cItemRecord r;
  r.kind = getU16(b);
  if (at.contentState >= 0) r.contentState = getU16(b + at.contentState);
  for (int i = 0; i < 4; ++i) r.rect[i] = getI16(b + at.rect + 2 * i);
  r.colorText = getU32(b + at.colours);
  r.colorFill = getU32(b + at.colours + 4);
  r.colorBorder = getU32(b + at.colours + 8);
  r.flags = at.flagsWidth == 4 ? getU32(b + at.flags) : getU16(b + at.flags);
  // Before version 170 only the low 16 bits count, even where four bytes are stored: 0x00050003 in
  // a version 165 record becomes 0x0003.
  if (version < 170) r.flags &= 0xFFFF;
  uint16_t* const fontValues[] = {&r.borderStyle, &r.fontSize, &r.fontWeight, &r.italic, &r.underline};
  for (int i = 0; i < 5; ++i) *fontValues[i] = getU16(b + at.border + 2 * i);
  copyFaceField(b + at.face, r.face);
  uint16_t* const layoutValues[] = {&r.textLayout, &r.zoom, &r.lineStyle, &r.lineWidth};
  for (int i = 0; i < 4; ++i) *layoutValues[i] = getU16(b + at.layout + 2 * i);
  uint16_t* const countValues[] = {&r.repeatAcross, &r.repeatDown,    &r.childCount,
                                   &r.dataType,     &r.displayFormat, &r.decimals};
  for (int i = 0; i < 6; ++i) *countValues[i] = getU16(b + at.counts + 2 * i);
  // A line's four numbers are its end points, not a box, so they are converted after reading; a
  // width of 0 is raised to 1.
  if (r.kind == ITEM_LINE) {
    if (r.lineWidth == 0) r.lineWidth = 1;
    lineEndsToBox(r);
  }
  if (version < 176 && r.kind == kOldBoxKind) r.kind = ITEM_BOX;
  // Old records carry no content state, so an image box is taken to hold a picture.
  if (at.contentState < 0 && r.kind == ITEM_IMAGEBOX) r.contentState = CONTENT_PICTURE;
  out = r;
}

void encodeReportRecord(const cItemRecord& r, unsigned char* b) {
  using qole::putI16;
  using qole::putU16;
  using qole::putU32;
  const ReportRecordPlaces& at = kPresentPlaces;
  // Clearing first gives the gaps between fields, bytes 24 to 25 and 30 to 31, a fixed value.
  std::memset(b, 0, REPORTRECORD_SIZE);
  putU16(b, r.kind);
  putU16(b + at.contentState, r.contentState);
  // Lines are stored by their end points, the counterpart of lineEndsToBox in the decoder.
  const int32_t* corners = r.kind == ITEM_LINE ? r.ends : r.rect;
  for (int i = 0; i < 4; ++i) putI16(b + at.rect + 2 * i, static_cast<int16_t>(corners[i]));
  putU32(b + at.colours, r.colorText);
  putU32(b + at.colours + 4, r.colorFill);
  putU32(b + at.colours + 8, r.colorBorder);
  putU32(b + at.flags, r.flags);
  const uint16_t fontValues[] = {r.borderStyle, r.fontSize, r.fontWeight, r.italic, r.underline};
  for (int i = 0; i < 5; ++i) putU16(b + at.border + 2 * i, fontValues[i]);
  std::memcpy(b + at.face, r.face, ITEMRECORD_FACE_SIZE);
  b[at.face + ITEMRECORD_FACE_SIZE - 1] = 0;
  const uint16_t tail[] = {r.textLayout, r.zoom,       r.lineStyle, r.lineWidth,     r.repeatAcross,
                           r.repeatDown, r.childCount, r.dataType,  r.displayFormat, r.decimals};
  // Layout values and counts go out as one run of ten: the first lands at 74, the fifth at 82
  // where the counts begin, and the last at 92.
  for (int i = 0; i < 10; ++i) putU16(b + at.layout + 2 * i, tail[i]);
}
