// The byte layout of a block store ("BD" file): the 32-byte file header, the
// 8-byte block header and the 46-byte directory entries. Pure encoding and
// decoding; the file work is in block_store.h.
#pragma once

#include <cstdint>

constexpr int BD_HEADER_SIZE = 32;
constexpr int BD_BLOCK_HEADER_SIZE = 8;
constexpr uint16_t BD_VERSION = 101;
// Versions up to this one keep the directory without its leading count.
constexpr uint16_t BD_VERSION_OLD_DIRECTORY = 100;
constexpr uint16_t BD_KIND_DELETED = 1;
constexpr uint16_t BD_KIND_NAMED = 0;

constexpr int DICINFO_SIZE = 46;
constexpr int DICINFO_NAME_SIZE = 40;
constexpr int DICINFO_NAME_MAX = DICINFO_NAME_SIZE - 1;
// The directory grows by room for 100 entries at a time.
constexpr int BD_DIRECTORY_STEP = 100 * DICINFO_SIZE;
constexpr int BD_DIRECTORY_COUNT_SIZE = 4;

struct BdHeader {
  uint16_t version;
  int32_t end;
  int32_t reserved;
  int32_t directory;
  int32_t deletedBytes;
};

struct BdBlockHeader {
  uint16_t kind;
  int32_t length;
};

// One directory entry: the offset of the item's block, its kind and its
// name, NUL-terminated within 40 bytes.
struct DICINFO {
  int32_t offset;
  uint16_t kind;
  char name[DICINFO_NAME_SIZE];
};

// The header of a new, empty store.
BdHeader bdNewHeader();
void bdEncodeHeader(const BdHeader& header, unsigned char* out);
// False when the bytes do not start with the magic "BD".
bool bdDecodeHeader(const unsigned char* in, BdHeader& header);

void bdEncodeBlockHeader(const BdBlockHeader& block, unsigned char* out);
// False when the bytes do not start with the magic "BL".
bool bdDecodeBlockHeader(const unsigned char* in, BdBlockHeader& block);

// Writes 46 bytes; the bytes after the name's NUL are zeros.
void dicInfoEncode(const DICINFO& entry, unsigned char* out);
// Reads 46 bytes; the name is always NUL-terminated within its field.
void dicInfoDecode(const unsigned char* in, DICINFO& entry);
// Fills an entry; a name longer than 39 bytes is cut to 39, before a
// two-byte character that would not fit whole.
void dicInfoSet(DICINFO& entry, int32_t offset, uint16_t kind, const char* name);

// The number of entries a directory block's data holds, or -1 when the
// stored count does not fit in the data (a damaged directory).
int bdDirectoryCount(const unsigned char* data, int length);
// The entry at index of a directory block's data (version 101 layout).
void bdDirectoryEntry(const unsigned char* data, int index, DICINFO& entry);
