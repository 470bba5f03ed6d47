// The one-time conversion of a version-300 table file: records gain the
// 4-byte physical number slot after their flag byte.
// Exercised by tests/storage/tables/table_open_test.cpp.
#include <cstring>
#include <vector>

#include "core/error_state.h"
#include "core/files.h"
#include "core/little_endian.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/temp_file.h"
#include "storage/files/positioned_io.h"
#include "storage/repair/table_repair.h"
#include "storage/tables/field.h"
#include "storage/tables/field_descriptor.h"
#include "storage/tables/table.h"
#include "storage/tables/table_header_words.h"
#include "storage/tables/table_helpers.h"
#include "storage/tables/table_lock.h"
#include "storage/tables/table_users.h"

namespace {

constexpr int kSlot = 4;

// The converted file's bytes before its records: the old header, gap and
// security area with the version 301, the new record size, every field 4
// bytes further on, and the counters as they stand without the converting
// user (whose lock and count go with the old file).
bool convertedHead(HFILE file, const TABLEHEADER& h, const cFldList& fields, bool counted,
                   std::vector<unsigned char>& head) {
  head.assign(static_cast<size_t>(h.dataStart), 0);
  if (!qoio::readAt(file, 0, head.data(), h.dataStart)) return false;
  qole::putU16(head.data() + TH_OFFSET_VERSION, TABLE_VERSION_301);
  qole::putU16(head.data() + TH_OFFSET_RECORD_SIZE, static_cast<uint16_t>(h.recordSize + kSlot));
  unsigned char& lockCounter = head[TH_OFFSET_LOCK_COUNTER];
  if (lockCounter > 0) --lockCounter;
  int32_t counterAt = tableUserCounter(file, false);
  if (counterAt < 0 || counterAt + 4 > h.dataStart) return qoErrorSetMsg(kMsgBadFileStructure);
  int32_t users = qole::getI32(head.data() + counterAt);
  if (counted && users > 0) qole::putI32(head.data() + counterAt, users - 1);
  for (int i = 0; i < fields.count(); ++i) {
    cFld moved;
    moved.set(*fields.item(i), 0);
    moved.offset = static_cast<uint16_t>(moved.offset + kSlot);
    fldDescEncode(moved, TABLE_VERSION_301, head.data() + fldDescPos(i, TABLE_VERSION_301));
  }
  return true;
}

// Writes the records of the old file, each as its flag byte, four zero
// bytes and its other bytes, into the new file in blocks.
bool convertRecords(HFILE from, HFILE to, const TABLEHEADER& h, long count) {
  const int oldSize = h.recordSize;
  const int newSize = oldSize + kSlot;
  long perBlock = QO_TRANSFER_BUFFER / newSize;
  if (perBlock < 1) perBlock = 1;
  std::vector<char> oldBlock, newBlock;
  try {
    oldBlock.resize(static_cast<size_t>(perBlock) * oldSize);
    newBlock.resize(static_cast<size_t>(perBlock) * newSize);
  } catch (const std::bad_alloc&) {
    return qoErrorSetMsg(kMsgOutOfMemory);
  }
  for (long s = 0; s < count; s += perBlock) {
    long n = count - s < perBlock ? count - s : perBlock;
    if (!qoio::readAt(from, h.dataStart + static_cast<int64_t>(s) * oldSize, oldBlock.data(),
                      static_cast<int>(n * oldSize)))
      return false;
    for (long i = 0; i < n; ++i) {
      const char* old = oldBlock.data() + i * oldSize;
      char* converted = newBlock.data() + i * newSize;
      converted[0] = old[0];
      std::memset(converted + 1, 0, kSlot);
      std::memcpy(converted + 1 + kSlot, old + 1, static_cast<size_t>(oldSize - 1));
    }
    if (!qoio::writeAt(to, h.dataStart + static_cast<int64_t>(s) * newSize, newBlock.data(),
                       static_cast<int>(n * newSize)))
      return false;
  }
  return true;
}

}  // namespace

// The converted table is written as a new file beside the old one and
// renamed over it once complete: a failure at any point leaves the old
// file whole, to be converted at the next opening.
int convertTableTo301(cTable* table) {
  if (table->header.recordSize + kSlot > TABLE_MAX_RECORD_SIZE) return qoErrorSetMsg(kMsgBadFileStructure);
  if (!qoLockFile(table->file, 1)) return 0;
  table->noteChange();
  std::vector<unsigned char> head;
  char newName[QO_MAX_PATH] = {};
  HFILE out = convertedHead(table->file, table->header, table->fields, table->userCounted, head)
                  ? qoCreateTempFile(newName, table->folder, "TMP")
                  : nullptr;
  int ok = out && qoio::writeAt(out, 0, head.data(), static_cast<int>(head.size())) &&
           convertRecords(table->file, out, table->header, table->header.recordCount) && FlushFileBuffers(out);
  if (out && !qoCloseFile(out)) ok = 0;
  if (ok) ok = qoio::replaceFile(table->pathName, newName);
  if (!ok && newName[0]) {
    qoErrorStop();
    qoDeleteFile(newName);
    qoErrorStart();
  }
  qoLockFile(table->file, 0);
  return ok;
}
