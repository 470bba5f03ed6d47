// Exercised by tests/exchange/import_frame_test.cpp.
#include "exchange/text_import_fields.h"

#include "core/error_state.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "exchange/import_frame.h"

// Lays out an imported table's record and writes the table's header, field descriptors and record
// count. The layout comes first, since the descriptors use its offsets and the header its record
// size; the count is patched in at the end.
int layoutImportFields(std::vector<ImportField>& fields) {
  int offset = 5;
  for (ImportField& f : fields) {
    f.offset = offset;
    // Storage sizes of 4 and 8 put the fields at 5 and 9 and return a record size of 17.
    offset += convStorageSize(f.type, f.length);
  }
  // An empty list is refused too, so a returned 0 always means failure.
  if (fields.empty() || offset > kImportMaxRecordSize) {
    qoErrorSetMsg(kMsgBadFileStructure);
    return 0;
  }
  return offset;
}

int32_t writeImportTable(cImportTarget& target, const std::vector<ImportField>& fields, int recordSize) {
  int count = static_cast<int>(fields.size());
  unsigned char header[kImportHeaderSize];
  convWriteHeader(header, count);
  convSetRecLayout(header, static_cast<uint16_t>(recordSize), convDataStart(count));
  target.write(header, sizeof header);
  unsigned char desc[kImportDescSize];
  for (int i = 0; i < count; ++i) {
    const ImportField& f = fields[static_cast<size_t>(i)];
    convMakeFldDesc(desc, f.name.c_str(), f.type, static_cast<uint16_t>(convStorageSize(f.type, f.length)),
                    static_cast<uint16_t>(f.offset), static_cast<uint16_t>(f.length), f.decimals, 0,
                    static_cast<uint16_t>(i));
    target.write(desc, sizeof desc);
  }
  return target.padToData(count);
}

int finishImportTable(cImportTarget& target, int32_t records) {
  unsigned char count[4];
  qole::putI32(count, records);
  return target.patch(4, count, 4);
}
