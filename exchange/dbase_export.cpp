// The dBASE III table file: a 32-byte header, one 32-byte descriptor per
// field, 0x0D, then fixed-width records with a blank deletion flag.
#include <cstring>
#include <vector>

#include "core/error_state.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "exchange/export_columns.h"
#include "exchange/export_request.h"
#include "exchange/export_run.h"
#include "exchange/export_target.h"
#include "platform/clock/clock.h"
#include "platform/text/charcase.h"
#include "storage/tables/field.h"
#include "storage/tables/table.h"
#include "storage/tables/table_helpers.h"

namespace {

// One output field: its source field, its byte offset within the output record and its width
// there. The descriptors and the record loop both read these values, so they agree on where a
// field lies.
struct DbaseColumn {
  const cFld* field;
  int offset;
  int width;
};

// Bytes 8 to 11, the header and record lengths, stay zero here because neither is known yet;
// writeDbase patches them in at the end.
std::string dbaseHeader(uint32_t records) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  std::string h(32, '\0');
  h[0] = 3;
  h[1] = static_cast<char>(now.wYear % 100);
  h[2] = static_cast<char>(now.wMonth);
  h[3] = static_cast<char>(now.wDay);
  qole::putU32(reinterpret_cast<unsigned char*>(h.data()) + 4, records);
  return h;
}

std::string dbaseDescriptor(const DbaseColumn& column, int position) {
  std::string d(32, '\0');
  std::string name(column.field->name);
  // Bytes 0 to 10 hold the name and byte 11 the type letter, so 11 characters are the most that
  // fit. A 12-character name at position 4 becomes "I4".
  if (name.size() >= 12) name = "I" + std::to_string(position);
  std::vector<char> upper(name.begin(), name.end());
  // CharUpperA works on a zero-terminated string in place; the terminator is not copied into the
  // descriptor.
  upper.push_back('\0');
  CharUpperA(upper.data());
  std::memcpy(d.data(), upper.data(), name.size());
  d[11] = dbaseLetter(*column.field);
  qole::putU16(reinterpret_cast<unsigned char*>(d.data()) + 12, static_cast<uint16_t>(column.offset));
  d[16] = static_cast<char>(column.width & 0xFF);
  d[17] = static_cast<char>(column.field->decimals & 0xFF);
  return d;
}

// The range and the disk room are checked before the target is created, so a request failing
// either check creates no file.
int writeDbase(cTable* table, const cExport& request, cExportTarget& target) {
  cExportRun run(table);
  if (!run.checkRange(request)) return 0;
  if (!cExportTarget::hasRoomFor(request.fileName, *table)) return 0;
  if (!target.create(request.fileName)) return 0;
  // Both ends count: records 5 to 7 give 3.
  uint32_t count = static_cast<uint32_t>(request.lastRecord - request.firstRecord + 1);
  target.write(dbaseHeader(count));

  std::vector<DbaseColumn> columns;
  // Byte 0 of a record is the deletion flag, so the first field starts at 1. Widths 10 and 5 give
  // offsets 1 and 11 and a record length of 16.
  int length = 1;
  for (const cFld* field : exportFields(*table, request.fields)) {
    columns.push_back({field, length, dbaseWidth(*field)});
    length += columns.back().width;
  }
  // The header keeps its length, the record length and every field offset
  // in 16 bits.
  if (columns.size() > 2046 || length > 0xFFFF) return qoErrorSetMsg(kMsgDbaseTooWide);
  for (size_t i = 0; i < columns.size(); ++i) target.write(dbaseDescriptor(columns[i], static_cast<int>(i)));
  target.write("\r", 1);
  // Taken before any record is written, when the file holds only the header: three fields give 32
  // + 96 + 1 = 129. The limit of 2046 fields gives 65505, which still fits 16 bits.
  const int headerLength = static_cast<int>(target.written());

  int batch = minBufferRecCount(static_cast<unsigned>(table->recSize()), static_cast<unsigned>(length));
  std::vector<char> out;
  int ok = run.eachBatch(request.firstRecord, request.lastRecord, batch, request.lastRecord + 1, request.firstRecord,
                         [&](const char* records, long n, long) {
                           // The blanks also supply each record's deletion flag, which no column
                           // writes because offsets start at 1.
                           out.assign(static_cast<size_t>(n) * static_cast<size_t>(length), ' ');
                           for (long r = 0; r < n; ++r) {
                             char* line = out.data() + r * length;
                             const char* record = table->recPtr(const_cast<char*>(records), r);
                             for (const DbaseColumn& c : columns)
                               putDbaseValue(line + c.offset, c.width, *c.field, record);
                           }
                           target.write(out.data(), out.size());
                           return target.failed() ? 0 : 1;
                         });
  if (!ok) return 0;
  unsigned char lengths[4];
  qole::putU16(lengths, static_cast<uint16_t>(headerLength));
  qole::putU16(lengths + 2, static_cast<uint16_t>(length));
  // Header length at byte 8, record length at byte 10, where readDbaseLayout looks for them.
  if (!target.patch(8, lengths, 4)) return 0;
  return target.commit(cExportTarget::flushUnless(request.placedByCaller));
}

}  // namespace

// Returns 1 on success; on failure 0, with the task line set here for whichever step failed.
int toDBF(cTable* table, const cExport& request) {
  cExportTarget target;
  if (writeDbase(table, request, target)) return 1;
  qoErrorSetTask(kMsgExportProgressTitle);
  return 0;
}
