// The byte layout of a table file: the 64-byte header, the layout rule that
// places the security area and the record area, the security area, and the
// record flags. Pure encoding and decoding; files are handled elsewhere.
#pragma once

#include <cstdint>

constexpr int TABLE_HEADER_SIZE = 64;
constexpr int TABLE_SECURITY_SIZE = 512;
constexpr int TABLE_USER_COUNTER_OFFSET = 30;  // within the security area
constexpr int TABLE_STAMP_SIZE = 16;
constexpr int TABLE_SUPERVISOR_ID_SIZE = 21;
constexpr int TABLE_SUPERVISOR_PWD_SIZE = 9;

constexpr uint16_t TABLE_VERSION_300 = 300;
constexpr uint16_t TABLE_VERSION_301 = 301;
constexpr uint16_t TABLE_VERSION = 302;
constexpr int TABLE_MAX_FIELDS = 4096;
constexpr int TABLE_MAX_RECORD_SIZE = 65535;
// The flag byte and the 4-byte physical number slot come before the fields.
constexpr int TABLE_FIRST_FIELD_OFFSET = 5;

// Header offsets the counters and flag words are read from and written to.
enum {
  TH_OFFSET_VERSION = 2,
  TH_OFFSET_RECORD_COUNT = 4,
  TH_OFFSET_FIELD_COUNT = 8,
  TH_OFFSET_RECORD_SIZE = 10,
  TH_OFFSET_DATA_START = 12,
  TH_OFFSET_LOCK_COUNTER = 16,
  TH_OFFSET_FILE_STYLE = 18,
  TH_OFFSET_BACKUP_FLAGS = 20,
  TH_OFFSET_SECURITY_POS = 24,
  TH_OFFSET_USER_COUNTER_POS = 28,
  TH_OFFSET_DELETED_COUNT = 32,
  TH_OFFSET_PROJECT_STAMP = 36,
  TH_OFFSET_LOCKED_RECORDS = 52,
};

// Bytes of the header that carry only the turns of two locks (see
// storage/lock_turn.h): the append lock's and the counter lock's. Nothing
// is written there for them; they are locked, not stored.
constexpr int64_t TH_TURN_APPEND_LOCK = 17;
constexpr int64_t TH_TURN_COUNTER_LOCK = 3;

// File style bits.
enum : uint16_t {
  FILESTYLE_OTHERS_OPEN = 0x0001,
  FILESTYLE_OTHERS_MODIFY = 0x0002,
  FILESTYLE_OTHERS_ADD = 0x0004,
  FILESTYLE_HIDE_DELETED = 0x0008,
  FILESTYLE_SERVER = 0x8000,
};

// Backup flag bits: operations before which the table is copied.
enum : uint16_t {
  BACKUP_SORT = 0x0002,
  BACKUP_PACK = 0x0008,
  BACKUP_RELATION = 0x0010,
  // What creation writes for style 0.
  BACKUP_NEW_TABLE = 0x0001 | 0x0004 | 0x0010,
};

struct TABLEHEADER {
  char tag[2];
  uint16_t version;
  int32_t recordCount;
  uint16_t fieldCount;
  uint16_t recordSize;
  int32_t dataStart;
  uint8_t lockCounter;
  uint8_t reserved1;
  uint16_t fileStyle;
  uint16_t backupFlags;
  uint16_t reserved2;
  int32_t securityPos;
  int32_t userCounterPos;
  int32_t deletedCount;
  char projectStamp[TABLE_STAMP_SIZE];
  int32_t lockedRecords;
};

void tableHeaderEncode(const TABLEHEADER& header, unsigned char* out);
void tableHeaderDecode(const unsigned char* in, TABLEHEADER& header);
bool tableHeaderHasTag(const unsigned char* in);

// Descriptor size of a version: 96 bytes from 302 on, 64 below.
int tableDescriptorSize(unsigned version);
// The layout rule: the security area starts at the smallest multiple of 512
// greater than the end of the descriptors; the user counter is 30 bytes into
// it; the records start right after it.
int32_t tableSecurityPos(int fieldCount, unsigned version);
int32_t tableUserCounterPos(int fieldCount, unsigned version);
int32_t tableDataStart(int fieldCount, unsigned version);
