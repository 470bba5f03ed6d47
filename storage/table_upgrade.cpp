// The one-time conversion of a version-300 table file: records gain the
// 4-byte physical number slot after their flag byte.
#include <cstring>

#include "core/error_state.h"
#include "core/files.h"
#include "core/memory.h"
#include "storage/positioned_io.h"
#include "storage/table.h"
#include "storage/table_header_words.h"
#include "storage/table_helpers.h"
#include "storage/table_lock.h"

namespace {

constexpr int kSlot = 4;

}  // namespace

int cTable::_Convert300() {
  const int oldSize = header.recordSize;
  const int newSize = oldSize + kSlot;
  if (newSize > TABLE_MAX_RECORD_SIZE) return qoErrorSetMsg("서류의 구조가 잘못 되었습니다.");
  if (!qoLockFile(file, 1)) return 0;
  long perBlock = QO_TRANSFER_BUFFER / newSize;
  if (perBlock < 1) perBlock = 1;
  char* oldBlock = static_cast<char*>(qo_malloc(static_cast<unsigned>(perBlock * oldSize)));
  char* newBlock = static_cast<char*>(qo_malloc(static_cast<unsigned>(perBlock * newSize)));
  int ok = oldBlock && newBlock;
  if (!ok) qoErrorSetMsg("메모리가 부족합니다.");
  // Only records that are there are moved, whatever the count says.
  int64_t length = qoGetFileLength(file);
  long count = header.recordCount;
  if (length >= header.dataStart && (length - header.dataStart) / oldSize < count)
    count = static_cast<long>((length - header.dataStart) / oldSize);
  // From the end to the start, so nothing is overwritten before it is read.
  for (long m = count; ok && m > 0;) {
    long s = m - perBlock > 0 ? m - perBlock : 0;
    long n = m - s;
    ok = qoio::readAt(file, header.dataStart + static_cast<int64_t>(s) * oldSize, oldBlock, static_cast<int>(n * oldSize));
    for (long i = 0; ok && i < n; ++i) {
      char* from = oldBlock + i * oldSize;
      char* to = newBlock + i * newSize;
      to[0] = from[0];
      std::memset(to + 1, 0, kSlot);
      std::memcpy(to + 1 + kSlot, from + 1, oldSize - 1);
    }
    if (ok)
      ok = qoio::writeAt(file, header.dataStart + static_cast<int64_t>(s) * newSize, newBlock,
                         static_cast<int>(n * newSize));
    m = s;
  }
  if (ok) {
    for (int i = 0; i < fields.count(); ++i) fields.item(i)->offset += kSlot;
    header.recordSize = static_cast<uint16_t>(newSize);
    header.version = TABLE_VERSION_301;
    ok = _WriteFldAll() && writeU16At(file, TH_OFFSET_RECORD_SIZE, header.recordSize) &&
         writeU16At(file, TH_OFFSET_VERSION, header.version) && _ReadFldAll();
    FlushFileBuffers(file);
  }
  qo_free(oldBlock);
  qo_free(newBlock);
  qoLockFile(file, 0);
  return ok;
}
