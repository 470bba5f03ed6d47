/*
 * Builds the fixed parts of a new table file and carries the output and progress display of an
 * import. The header is zeroed and started first, and its record size and data start are filled in
 * afterwards, so that order must hold. The data start is computed in one place, and the zero fill
 * pads up to that same value; a header naming another offset would make the records unreadable.
 * The target must be created before its free space is asked for, because the folder comes from the
 * name stored then.
 */
#include "exchange/import_frame.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "core/value_type.h"
#include "services/progress.h"

void convWriteHeader(unsigned char* header, int fieldCount) {
  std::memset(header, 0, kImportHeaderSize);
  header[0] = 'Y';
  header[1] = 'B';
  qole::putU16(header + 2, 302);
  qole::putU16(header + 8, static_cast<uint16_t>(fieldCount));
  qole::putU16(header + 22, 1);
}

void convMakeFldDesc(unsigned char* out, const char* name, uint16_t type, uint16_t size, uint16_t offset,
                     uint16_t width, uint16_t decimals, uint16_t format, uint16_t number) {
  std::memset(out, 0, kImportDescSize);
  // The loop stops after 63 bytes, so byte 63 stays zero and the name is terminated even when cut.
  // A null name leaves it empty.
  for (int i = 0; i < kImportNameMax && name && name[i]; ++i) {
    char c = name[i];
    out[i] = static_cast<unsigned char>(c == '\r' || c == '\n' ? ' ' : c);
  }
  qole::putU16(out + 64, type);
  qole::putU16(out + 66, size);
  qole::putU16(out + 68, offset);
  qole::putU16(out + 70, width);
  qole::putU16(out + 72, decimals);
  qole::putU16(out + 74, format);
  qole::putU16(out + 76, number);
}

int32_t convDataStart(int fieldCount) {
  int32_t end = kImportHeaderSize + fieldCount * kImportDescSize;
  // Integer division does the rounding. Five fields end at 64 + 480 = 544, which gives 512 + 1024
  // = 1536. The gap after the descriptors is thus at least 513 bytes.
  return end / 512 * 512 + 1024;
}

void convSetRecLayout(unsigned char* header, uint16_t recordSize, int32_t dataStart) {
  qole::putU16(header + 10, recordSize);
  qole::putI32(header + 12, dataStart);
}

int32_t convDateYYMMDD(int32_t date) { return date >= 1 && date <= 999999 ? date + 19000000 : date; }

int convStorageSize(uint16_t type, int width) {
  switch (type) {
    case TYPE_INT:
    case TYPE_DATE:
    case TYPE_TIME:
      return 4;
    case TYPE_DOUBLE:
    case TYPE_BIGINT:
      return 8;
    default:
      return width;
  }
}

int convChunkRecords(int sourceRecordSize, int targetRecordSize) {
  // The larger record decides: sizes 100 and 250 allow 10240 and 4096 records, so 4096 are taken.
  // The inner max avoids a division by zero.
  int count = std::min(kImportChunkBytes / std::max(sourceRecordSize, 1), kImportChunkBytes / std::max(targetRecordSize, 1));
  return std::max(count, 1);
}

int cImportTarget::create(const char* name) {
  cString resolved;
  qoResolveAlias(name, resolved);
  target = resolved;
  return cExportTarget::create(resolved);
}

int cImportTarget::hasRoomFor(int64_t count) const {
  cString folder = cFileName(target).getDir();
  // A name without a folder is checked against the current directory, and a negative count is
  // treated as 0.
  if (qoDiskSpaceAvailable(folder.hasContent() ? folder.data() : ".", static_cast<ULONGLONG>(std::max<int64_t>(count, 0))))
    return 1;
  qoErrorSetTask(kMsgImportTask);
  return 0;
}

int32_t cImportTarget::padToData(int fieldCount) {
  int32_t start = convDataStart(fieldCount);
  // Relies on the header and all descriptors having been written already, since the fill is
  // measured from the bytes written so far.
  int64_t fill = start - written();
  if (fill > 0) cExportTarget::write(std::string(static_cast<size_t>(fill), '\0'));
  return start;
}

cImportProgress::cImportProgress() : bar(initProgress(kMsgImportProgressTitle)) {}

cImportProgress::~cImportProgress() {
  // The bar can be null, so both this and show test it first.
  if (bar) termProgress(bar);
}

void cImportProgress::show(int64_t total, int64_t done) {
  if (bar) paintProgress(bar, total, done);
}
