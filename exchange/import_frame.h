// What every import of another program's file shares: the new table file
// is written directly (64-byte header, 96-byte field descriptors, zero fill
// up to the data start, then the records), into a new file beside the
// target that takes the target's name only once it is complete, so a full
// disk, a failure or a cancel half way leaves no half table behind.
#pragma once

#include <cstdint>

#include "core/cstring.h"
#include "exchange/export_target.h"
#include "platform/wintypes.h"
#include "services/wait_cursor.h"

// Neither the source nor the target buffer of a transfer holds more bytes.
constexpr int kImportChunkBytes = 1024000;
constexpr int kImportHeaderSize = 64;
constexpr int kImportDescSize = 96;
constexpr int kImportNameMax = 63;
// The record sizes and data starts a converted file may have.
constexpr int kImportMaxRecordSize = 65535;
constexpr int kImportMaxFields = 4096;

// The 64-byte header of a new table: magic, version 302, field count, the
// word at 22 set to 1, everything else 0 (record size, data start and
// counts are set later).
void convWriteHeader(unsigned char* header, int fieldCount);
// One 96-byte descriptor: the name cut to 63 bytes with CR and LF made
// blanks and zeros after it, then the seven words.
void convMakeFldDesc(unsigned char* out, const char* name, uint16_t type, uint16_t size, uint16_t offset,
                     uint16_t width, uint16_t decimals, uint16_t format, uint16_t number);
// Where the records start after the descriptors of fieldCount fields: their
// end rounded down to a multiple of 512, plus 1024.
int32_t convDataStart(int fieldCount);
// Writes the record size at 10 and the data start at 12 of the header.
void convSetRecLayout(unsigned char* header, uint16_t recordSize, int32_t dataStart);
// A date of the years 1900 to 1999 written as YYMMDD (1 to 999999) becomes
// 19YYMMDD; every other value stays.
int32_t convDateYYMMDD(int32_t date);
// Bytes a field of the type takes in the record: 4 for integers, dates and
// times, 8 for reals and big integers, its width for fixed-width text.
int convStorageSize(uint16_t type, int width);
// How many records of each size fit in the transfer buffers together.
int convChunkRecords(int sourceRecordSize, int targetRecordSize);

// The new file of an import: written beside the target and put in its
// place only when complete (a target that exists is refused and left as it
// is); destroyed without commit, it leaves nothing behind.
class cImportTarget : public cExportTarget {
 public:
  int create(const char* name);
  // 1 when the target's drive has more free bytes than count; else 0 with
  // the disk-space message and the import's task.
  int hasRoomFor(int64_t count) const;
  void write(const void* data, size_t count) { cExportTarget::write(static_cast<const char*>(data), count); }
  // The zero fill after the descriptors of fieldCount fields; the data
  // start.
  int32_t padToData(int fieldCount);
  // The target's name, aliases resolved.
  const cString& name() const { return target; }

 private:
  cString target;
};

// The wait cursor and the shared progress bar of a running import.
class cImportProgress {
 public:
  cImportProgress();
  ~cImportProgress();
  cImportProgress(const cImportProgress&) = delete;
  cImportProgress& operator=(const cImportProgress&) = delete;

  void show(int64_t total, int64_t done);

 private:
  cWaitCursor wait;
  HWND bar;
};
