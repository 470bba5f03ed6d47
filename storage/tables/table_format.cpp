/*
 * Converts the table header between its stored bytes and TABLEHEADER, and works out where the
 * areas behind the field descriptors begin. Encoder and decoder must agree on the offset and width
 * of each field, or a header read and written back would change. The security position is the base
 * of the layout: the user counter and the data start are both derived from it.
 */
#include "storage/tables/table_format.h"

#include <cstring>

#include "core/little_endian.h"

using namespace qole;

void tableHeaderEncode(const TABLEHEADER& h, unsigned char* out) {
  // Bytes 56 to 63 belong to no field, so they go out as zero; out must have room for all 64
  // bytes.
  std::memset(out, 0, TABLE_HEADER_SIZE);
  out[0] = static_cast<unsigned char>(h.tag[0]);
  out[1] = static_cast<unsigned char>(h.tag[1]);
  putU16(out + TH_OFFSET_VERSION, h.version);
  putI32(out + TH_OFFSET_RECORD_COUNT, h.recordCount);
  putU16(out + TH_OFFSET_FIELD_COUNT, h.fieldCount);
  putU16(out + TH_OFFSET_RECORD_SIZE, h.recordSize);
  putI32(out + TH_OFFSET_DATA_START, h.dataStart);
  out[TH_OFFSET_LOCK_COUNTER] = h.lockCounter;
  out[17] = h.reserved1;
  putU16(out + TH_OFFSET_FILE_STYLE, h.fileStyle);
  putU16(out + TH_OFFSET_BACKUP_FLAGS, h.backupFlags);
  putU16(out + 22, h.reserved2);
  putI32(out + TH_OFFSET_SECURITY_POS, h.securityPos);
  putI32(out + TH_OFFSET_USER_COUNTER_POS, h.userCounterPos);
  putI32(out + TH_OFFSET_DELETED_COUNT, h.deletedCount);
  std::memcpy(out + TH_OFFSET_PROJECT_STAMP, h.projectStamp, TABLE_STAMP_SIZE);
  putI32(out + TH_OFFSET_LOCKED_RECORDS, h.lockedRecords);
}

void tableHeaderDecode(const unsigned char* in, TABLEHEADER& h) {
  h.tag[0] = static_cast<char>(in[0]);
  h.tag[1] = static_cast<char>(in[1]);
  h.version = getU16(in + TH_OFFSET_VERSION);
  h.recordCount = getI32(in + TH_OFFSET_RECORD_COUNT);
  h.fieldCount = getU16(in + TH_OFFSET_FIELD_COUNT);
  h.recordSize = getU16(in + TH_OFFSET_RECORD_SIZE);
  h.dataStart = getI32(in + TH_OFFSET_DATA_START);
  h.lockCounter = in[TH_OFFSET_LOCK_COUNTER];
  h.reserved1 = in[17];
  h.fileStyle = getU16(in + TH_OFFSET_FILE_STYLE);
  h.backupFlags = getU16(in + TH_OFFSET_BACKUP_FLAGS);
  h.reserved2 = getU16(in + 22);
  h.securityPos = getI32(in + TH_OFFSET_SECURITY_POS);
  h.userCounterPos = getI32(in + TH_OFFSET_USER_COUNTER_POS);
  h.deletedCount = getI32(in + TH_OFFSET_DELETED_COUNT);
  std::memcpy(h.projectStamp, in + TH_OFFSET_PROJECT_STAMP, TABLE_STAMP_SIZE);
  h.lockedRecords = getI32(in + TH_OFFSET_LOCKED_RECORDS);
}

bool tableHeaderHasTag(const unsigned char* in) { return in[0] == 'Y' && in[1] == 'B'; }

// Versions 300 and 301 thus share the 64-byte descriptor.
int tableDescriptorSize(unsigned version) { return version >= TABLE_VERSION ? 96 : 64; }

int32_t tableSecurityPos(int fieldCount, unsigned version) {
  int64_t end = TABLE_HEADER_SIZE + static_cast<int64_t>(fieldCount) * tableDescriptorSize(version);
  // Adding 1 after the division moves an end that is already a multiple of 512 on by a whole
  // block: 10 fields at version 302 end at 64 + 960 = 1024, which gives 1536, while at version 301
  // they end at 704, which gives 1024.
  return static_cast<int32_t>((end / TABLE_SECURITY_SIZE + 1) * TABLE_SECURITY_SIZE);
}

int32_t tableUserCounterPos(int fieldCount, unsigned version) {
  return tableSecurityPos(fieldCount, version) + TABLE_USER_COUNTER_OFFSET;
}

int32_t tableDataStart(int fieldCount, unsigned version) {
  // With the security area at 1536, records start at 2048.
  return tableSecurityPos(fieldCount, version) + TABLE_SECURITY_SIZE;
}
