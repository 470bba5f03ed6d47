// Tables of the older version 200: 32-byte field descriptors, dates as
// YYMMDD, texts wider than 60 bytes kept as lines of 60.
#include <cstring>
#include <string>

#include "core/error_state.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "core/value_type.h"
#include "exchange/fixed_record_import.h"
#include "exchange/import_converters.h"
#include "exchange/import_frame.h"

namespace {

constexpr int kOldVersion = 200;
constexpr int kOldDescSize = 32;
constexpr int kOldLineWidth = 60;

// Reads the 16-byte header at 0 and the field descriptors, which begin at 32, and fills the layout
// from them. A failure returns 0, possibly with the layout partly filled.
int readOldLayout(HFILE source, FixedRecordSource& layout) {
  unsigned char header[16];
  if (!readSourceAt(source, 0, header, sizeof header)) return 0;
  if (qole::getU16(header + 2) != kOldVersion) return qoErrorSetMsg(kMsgImportVersionWrong), 0;
  layout.recordCount = qole::getI32(header + 4);
  layout.fieldCount = qole::getI16(header + 8);
  // The stored size leaves out the byte that leads each record; the field offsets below get the
  // same 1 added, so a stored offset of 0 means byte 1.
  layout.recordSize = qole::getU16(header + 10) + 1;
  layout.dataStart = qole::getI32(header + 12);
  // Checked before the count sizes the descriptor buffer, since the signed number from the file
  // may be zero or negative.
  if (layout.fieldCount < 1 || layout.fieldCount > kImportMaxFields) return qoErrorSetMsg(kMsgBadFileStructure), 0;
  std::vector<unsigned char> descs(static_cast<size_t>(layout.fieldCount) * kOldDescSize);
  if (!readSourceAt(source, 32, descs.data(), static_cast<uint32_t>(descs.size()))) return 0;
  for (int i = 0; i < layout.fieldCount; ++i) {
    const unsigned char* d = descs.data() + static_cast<size_t>(i) * kOldDescSize;
    // A name may fill all 16 bytes without a NUL; the 17th byte ends it.
    char name[17] = {};
    std::memcpy(name, d, 16);
    const char* shown = name;
    // A leading star marks a key field and is not part of the name. Keys are gathered in field
    // order.
    if (name[0] == '*') {
      layout.keys.append(i);
      ++shown;
    }
    uint16_t sourceType = qole::getU16(d + 16);
    int width = qole::getU16(d + 18);
    uint16_t flags = qole::getU16(d + 22);
    uint16_t type;
    if (sourceType == 1)
      type = TYPE_STR;
    else if (sourceType == 4)
      type = (flags & 2) ? TYPE_DATE : TYPE_INT;
    else if (sourceType == 8)
      type = TYPE_DOUBLE;
    else
      return qoErrorSetMsg(kMsgImportBadFieldType), 0;
    // The high byte holds the decimals and the low byte the format: 0x0205 means 2 decimals and
    // format 5, which becomes 1.
    int decimals = flags >> 8;
    int format = flags & 0xFF;
    if (format == 5) format = 1;
    else if (format == 4) format = 0;
    int shownWidth = width;
    if (type == TYPE_DATE) {
      shownWidth = 8;
      format = 0;
    } else if (decimals != 0) {
      // The width counts the decimals and their point: 10 with 2 decimals leaves 7 before the
      // point, and a width too small for that gives 1.
      shownWidth = width > decimals + 1 ? width - decimals - 1 : 1;
    }
    int size = convStorageSize(type, width);
    // Numbers are copied as stored; a text takes its width.
    addImportField(layout, {shown, type, size, shownWidth, decimals, format}, qole::getU16(d + 20) + 1,
                   type == TYPE_STR ? width : size);
  }
  return 1;
}

// A text of lines of 60 bytes joined as they stand, its trailing line ends
// and blanks dropped; a narrow one with its trailing blanks and control
// bytes made NULs.
void copyOldText(const unsigned char* from, const ImportFieldMap& f, unsigned char* to) {
  if (f.size <= kOldLineWidth) {
    // The bytes are unsigned, so letters above 127 are kept and only blanks and control bytes at
    // the end go.
    int end = f.size;
    while (end > 0 && from[end - 1] <= 32) --end;
    // Only the kept bytes are written; the NULs behind them must already be in the target.
    std::memcpy(to, from, static_cast<size_t>(end));
    return;
  }
  // Only whole lines count: a text of 150 bytes is taken as 120 before its end is trimmed.
  int end = f.size / kOldLineWidth * kOldLineWidth;
  while (end > 0 && (from[end - 1] == '\r' || from[end - 1] == '\n' || from[end - 1] == ' ')) --end;
  std::memcpy(to, from, static_cast<size_t>(end));
}

// Moves each field from its old offset to its new one. The result is bit 0 of the record's leading
// byte, the one that the layout adds to size and offsets.
bool convertOldRecord(const FixedRecordSource& layout, const unsigned char* source, unsigned char* target) {
  for (const ImportFieldMap& f : layout.fields) {
    const unsigned char* from = source + f.sourceOffset;
    unsigned char* to = target + f.offset;
    if (f.type == TYPE_STR) {
      copyOldText(from, f, to);
    } else if (f.type == TYPE_DATE) {
      // Dates are the one numeric type that is converted; the other numbers keep their stored
      // bytes.
      qole::putI32(to, convDateYYMMDD(qole::getI32(from)));
    } else {
      std::memcpy(to, from, static_cast<size_t>(f.size));
    }
  }
  return (source[0] & 1) != 0;
}

}  // namespace

int dbConvB_YB(const char* sourcePath, const char* targetPath) {
  return importFixedRecords(sourcePath, targetPath, readOldLayout, convertOldRecord, true);
}
