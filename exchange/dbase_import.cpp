// dBASE files: the header's record count and lengths, 32-byte field
// descriptors, values as text in fixed columns.
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/error_state.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "core/value_text.h"
#include "core/value_type.h"
#include "exchange/fixed_record_import.h"
#include "exchange/import_converters.h"
#include "exchange/import_frame.h"

namespace {

constexpr int kDbaseDescSize = 32;
constexpr unsigned char kDescriptorsEnd = 0x0D;

// Turns the header and descriptors into the layout that convertDbaseRecord follows for each
// record. Returns 0 when a read fails or the header length leaves no room for a descriptor.
int readDbaseLayout(HFILE source, FixedRecordSource& layout) {
  unsigned char header[12];
  if (!readSourceAt(source, 0, header, sizeof header)) return 0;
  layout.recordCount = qole::getI32(header + 4);
  int headerLength = qole::getU16(header + 8);
  layout.recordSize = qole::getU16(header + 10);
  layout.dataStart = headerLength;
  // The 33 bytes are the 32-byte header and the terminator: a header length of 129 gives (129 -
  // 33) / 32 = 3 fields. This is an upper bound, which the loop lowers if the terminator comes
  // sooner.
  layout.fieldCount = (headerLength - 33) / kDbaseDescSize;
  if (headerLength < 33 || layout.fieldCount < 1) return qoErrorSetMsg(kMsgBadFileStructure), 0;
  std::vector<unsigned char> descs(static_cast<size_t>(layout.fieldCount) * kDbaseDescSize);
  if (!readSourceAt(source, 32, descs.data(), static_cast<uint32_t>(descs.size()))) return 0;
  // Skips the deletion byte at the start of each record.
  int sourceOffset = 1;
  for (int i = 0; i < layout.fieldCount; ++i) {
    const unsigned char* d = descs.data() + static_cast<size_t>(i) * kDbaseDescSize;
    // The descriptors end at their terminator: writers that keep more in
    // the header after it (a FoxPro table's back link) describe no more
    // fields there.
    if (d[0] == kDescriptorsEnd) {
      layout.fieldCount = i;
      break;
    }
    // One byte longer than the 11 copied, so a name that fills its place still ends in zero.
    char name[12] = {};
    std::memcpy(name, d, 11);
    char letter = static_cast<char>(d[11]);
    int length = d[16];
    int decimals = d[17];
    uint16_t type = TYPE_STR;
    int format = 0;
    int width = length;
    if (letter == 'D') {
      type = TYPE_DATE;
      width = 8;
    } else if (letter == 'N' || letter == 'F') {
      // Nine digits reach 999,999,999 and fit a 32-bit integer; ten may not, so N fields of width
      // 10 or more become doubles even without decimals.
      if (decimals > 0 || length >= 10) {
        type = TYPE_DOUBLE;
        format = 1;
      } else {
        type = TYPE_INT;
        format = length >= 4 ? 1 : 0;
      }
    }
    addImportField(layout, {name, type, convStorageSize(type, length), width, decimals, format}, sourceOffset, length);
    // Advances by the width in the file, not by the width set above, which is 8 for a date
    // whatever its descriptor says.
    sourceOffset += length;
  }
  return 1;
}

// The deletion byte is not looked at: every record comes over live.
bool convertDbaseRecord(const FixedRecordSource& layout, const unsigned char* source, unsigned char* target) {
  // A descriptor keeps the field length in one byte, so 255 characters and the terminator fit.
  char text[256];
  for (const ImportFieldMap& f : layout.fields) {
    std::memcpy(text, source + f.sourceOffset, static_cast<size_t>(f.sourceWidth));
    // Fields lie side by side with nothing between them; without this zero a number would run on
    // into the next field's digits.
    text[f.sourceWidth] = '\0';
    unsigned char* to = target + f.offset;
    if (f.type == TYPE_INT || f.type == TYPE_DATE) {
      qole::putI32(to, strToInt(text));
    } else if (f.type == TYPE_DOUBLE) {
      double value = std::strtod(text, nullptr);
      uint64_t bits;
      std::memcpy(&bits, &value, sizeof bits);
      // Low half first: 1.0 is stored as 0, then 0x3FF00000.
      qole::putU32(to, static_cast<uint32_t>(bits));
      qole::putU32(to + 4, static_cast<uint32_t>(bits >> 32));
    } else {
      // A zero byte ends the text early, and trailing blanks are padding: "AB  " is stored as two
      // characters, while leading blanks stay.
      int end = static_cast<int>(std::strlen(text));
      while (end > 0 && text[end - 1] == ' ') --end;
      for (int i = 0; i < end; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // Control characters such as a tab become blanks; line breaks are kept.
        to[i] = (c < 32 && c != '\r' && c != '\n') ? ' ' : c;
      }
    }
  }
  return false;
}

}  // namespace

int dbConvDBF_YB(const char* sourcePath, const char* targetPath) {
  return importFixedRecords(sourcePath, targetPath, readDbaseLayout, convertDbaseRecord, false);
}
