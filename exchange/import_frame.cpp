#include "exchange/import_frame.h"

#include <algorithm>
#include <cstring>

#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "core/value_type.h"
#include "services/progress.h"

namespace {

constexpr size_t kTargetBufferBytes = 1 << 20;

}  // namespace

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
  int count = std::min(kImportChunkBytes / std::max(sourceRecordSize, 1), kImportChunkBytes / std::max(targetRecordSize, 1));
  return std::max(count, 1);
}

cImportTarget::~cImportTarget() { discard(); }

int cImportTarget::create(const char* name) {
  cString resolved;
  qoResolveAlias(name, resolved);
  HFILE claim = qoCreateFile(resolved);
  if (!claim) return 0;
  qoCloseFile(claim);
  target = resolved;
  claimed = true;
  cString folder = cFileName(resolved).getDir();
  char temp[QO_MAX_PATH] = {};
  _GetTempFileName(temp, folder.hasContent() ? folder.data() : ".", "~YB");
  file = qoCreateFile(temp);
  if (!file) {
    discard();
    return 0;
  }
  writing = temp;
  buffer.reserve(kTargetBufferBytes);
  return 1;
}

int cImportTarget::hasRoomFor(int64_t count) const {
  cString folder = cFileName(target).getDir();
  if (qoDiskSpaceAvailable(folder.hasContent() ? folder.data() : ".", static_cast<ULONGLONG>(std::max<int64_t>(count, 0))))
    return 1;
  qoErrorSetTask(kMsgImportTask);
  return 0;
}

void cImportTarget::write(const void* data, size_t count) {
  if (writeFailed) return;
  buffer.append(static_cast<const char*>(data), count);
  if (buffer.size() >= kTargetBufferBytes) flush();
}

int32_t cImportTarget::padToData(int fieldCount) {
  int32_t start = convDataStart(fieldCount);
  int64_t fill = start - written();
  if (fill > 0) buffer.append(static_cast<size_t>(fill), '\0');
  return start;
}

int cImportTarget::flush() {
  if (writeFailed) return 0;
  if (buffer.empty()) return 1;
  if (!qoWrite(file, buffer.data(), static_cast<DWORD>(buffer.size()))) {
    writeFailed = true;
    return 0;
  }
  position += static_cast<int64_t>(buffer.size());
  buffer.clear();
  return 1;
}

int cImportTarget::patch(int64_t offset, const void* data, uint32_t count) {
  if (!flush()) return 0;
  if (qoSetFilePointer(file, offset, 0) < 0 || !qoWrite(file, data, count) || qoSetFilePointer(file, 0, 2) < 0) {
    writeFailed = true;
    return 0;
  }
  return 1;
}

int cImportTarget::commit() {
  if (!file) return 0;
  int done = flush();
  qoCloseFile(file);
  file = nullptr;
  if (!done) {
    discard();
    return 0;
  }
  if (!qoPutWrittenInPlace(1, writing, target)) {
    writing = cString();
    discard();
    return 0;
  }
  writing = cString();
  claimed = false;
  return 1;
}

void cImportTarget::discard() {
  qoErrorStop();
  if (file) {
    qoCloseFile(file);
    file = nullptr;
  }
  if (writing.hasContent()) qoDeleteFile(writing);
  writing = cString();
  if (claimed) qoDeleteFile(target);
  claimed = false;
  qoErrorStart();
}

cImportProgress::cImportProgress() : bar(initProgress(kMsgImportProgressTitle)) {}

cImportProgress::~cImportProgress() {
  if (bar) termProgress(bar);
}

void cImportProgress::show(int64_t total, int64_t done) {
  if (bar) paintProgress(bar, total, done);
}
