// Exercised by tests/storage/tables/table_open_test.cpp.
#include "storage/tables/table_header_words.h"

#include "core/error_state.h"
#include "core/files.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "platform/clock/clock.h"
#include "platform/system/last_error.h"
#include "storage/files/positioned_io.h"
#include "storage/tables/table.h"
#include "storage/tables/table_format.h"
#include "storage/tables/table_lock.h"

namespace {

constexpr DWORD kShareWaitMs = 2000;

}  // namespace

bool readU16At(HFILE file, int64_t at, uint16_t& value) {
  unsigned char b[2];
  if (!qoio::readAt(file, at, b, 2)) return false;
  value = qole::getU16(b);
  return true;
}

bool readI32At(HFILE file, int64_t at, int32_t& value) {
  unsigned char b[4];
  if (!qoio::readAt(file, at, b, 4)) return false;
  value = qole::getI32(b);
  return true;
}

bool writeU16At(HFILE file, int64_t at, uint16_t value) {
  unsigned char b[2];
  qole::putU16(b, value);
  return qoio::writeAt(file, at, b, 2);
}

bool writeI32At(HFILE file, int64_t at, int32_t value) {
  unsigned char b[4];
  qole::putI32(b, value);
  return qoio::writeAt(file, at, b, 4);
}

HFILE tableOpenShared(const char* path, bool readOnly) {
  DWORD start = GetTickCount();
  for (;;) {
    HFILE file = readOnly ? qoOpenFileRead(path) : qoOpenFile(path);
    if (file || GetLastError() != ERROR_ACCESS_DENIED || GetTickCount() - start > kShareWaitMs) return file;
    Sleep(QO_OPEN_RETRY_PAUSE_MS);
  }
}

HFILE tableOpenChecked(const char* path, bool readOnly) {
  HFILE file = tableOpenShared(path, readOnly);
  if (!file) return nullptr;
  if (IsTableFile(file) && !IsTableLocked(file)) return file;
  qoCloseFile(file);
  qoErrorSetFile(path);
  return nullptr;
}

namespace {

// A header word of the table file at path through a shared read-only open.
uint16_t styleThrough(HFILE file) {
  uint16_t style = 0;
  if (file && !readU16At(file, TH_OFFSET_FILE_STYLE, style)) style = 0;
  if (file) qoCloseFile(file);
  return style;
}

// A 16-bit header word of an open table, read from its file; 0 when it
// cannot be read.
uint16_t tableWord(cTable* table, int offset) {
  uint16_t value = 0;
  if (!checkTableHandle(table) || !table->isOpen()) return 0;
  if (!readU16At(table->fileHandle(), offset, value)) return 0;
  return value;
}

// Writes the word unless the table is on a read-only drive (1 for any
// valid handle then). The word is on the disk when the call returns; a
// write or flush that fails gives 0 with the file layer's message, not 1.
int setTableWord(cTable* table, int offset, uint16_t value) {
  if (!checkTableHandle(table)) return 0;
  if (!table->isOpen() || table->isReadOnly()) return 1;
  HFILE file = table->fileHandle();
  return writeU16At(file, offset, value) && qoio::flushFile(file);
}

}  // namespace

extern "C" {

int IsRecordLocked(HFILE file) {
  int32_t count = 0;
  return readI32At(file, TH_OFFSET_LOCKED_RECORDS, count) && count != 0;
}

int dbxIsFileLocked(const char* path, int* counter) {
  HFILE file = tableOpenShared(path, true);
  if (!file) return 0;
  unsigned char value = 0;
  qoio::readAt(file, TH_OFFSET_LOCK_COUNTER, &value, 1);
  qoCloseFile(file);
  if (counter) *counter = value;
  if (value) {
    qoErrorSetMsg(kMsgTableLocked);
    qoErrorSetFile(path);
  }
  return 1;
}

uint16_t dbxGetFileStyle(const char* path) { return styleThrough(tableOpenShared(path, true)); }

uint16_t dbxGetFileStyleFlag(const char* path) { return styleThrough(tableOpenChecked(path)); }

uint16_t dbGetFileStyleFlag(cTable* table) { return tableWord(table, TH_OFFSET_FILE_STYLE); }

int dbSetFileStyleFlag(cTable* table, uint16_t style) {
  // The open object keeps the style it read; the new one counts from the
  // next opening.
  return setTableWord(table, TH_OFFSET_FILE_STYLE, style);
}

uint16_t dbGetBackupFlag(cTable* table) { return tableWord(table, TH_OFFSET_BACKUP_FLAGS); }

int dbSetBackupFlag(cTable* table, uint16_t flags) { return setTableWord(table, TH_OFFSET_BACKUP_FLAGS, flags); }

long dbxGetEntries(const char* path) {
  HFILE file = tableOpenShared(path, true);
  if (!file) return -1;
  int32_t count = 0;
  bool read = readI32At(file, TH_OFFSET_RECORD_COUNT, count);
  qoCloseFile(file);
  return read ? count : -1;
}
}
