/*
 * Turns the store's headers and directory entries into fixed little-endian bytes and back, without
 * touching a file. Decoders of the two headers check only the two magic letters, so ranges of
 * offsets and lengths are left to the caller. Directory data starts with a count, which
 * bdDirectoryCount must accept before entries are read by index.
 */
#include "storage/files/block_store_format.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "core/little_endian.h"
#include "core/str_functions.h"

using namespace qole;

BdHeader bdNewHeader() {
  BdHeader h{};
  h.version = BD_VERSION;
  // An empty store ends right after its header, so its first block lands at offset 32; directory
  // stays 0, meaning none.
  h.end = BD_HEADER_SIZE;
  h.reserved = BD_HEADER_SIZE;
  return h;
}

void bdEncodeHeader(const BdHeader& header, unsigned char* out) {
  // The fields fill 20 of the 32 bytes; this zeroes the rest.
  std::memset(out, 0, BD_HEADER_SIZE);
  out[0] = 'B';
  out[1] = 'D';
  putU16(out + 2, header.version);
  putI32(out + 4, header.end);
  putI32(out + 8, header.reserved);
  putI32(out + 12, header.directory);
  putI32(out + 16, header.deletedBytes);
}

bool bdDecodeHeader(const unsigned char* in, BdHeader& header) {
  if (in[0] != 'B' || in[1] != 'D') return false;
  header.version = getU16(in + 2);
  header.end = getI32(in + 4);
  header.reserved = getI32(in + 8);
  header.directory = getI32(in + 12);
  header.deletedBytes = getI32(in + 16);
  return true;
}

void bdEncodeBlockHeader(const BdBlockHeader& block, unsigned char* out) {
  out[0] = 'B';
  out[1] = 'L';
  putU16(out + 2, block.kind);
  putI32(out + 4, block.length);
}

bool bdDecodeBlockHeader(const unsigned char* in, BdBlockHeader& block) {
  if (in[0] != 'B' || in[1] != 'L') return false;
  block.kind = getU16(in + 2);
  block.length = getI32(in + 4);
  return true;
}

void dicInfoEncode(const DICINFO& entry, unsigned char* out) {
  putI32(out, entry.offset);
  putU16(out + 4, entry.kind);
  std::memset(out + 6, 0, DICINFO_NAME_SIZE);
  size_t n = strnlen(entry.name, DICINFO_NAME_MAX);
  std::memcpy(out + 6, entry.name, n);
}

void dicInfoDecode(const unsigned char* in, DICINFO& entry) {
  entry.offset = getI32(in);
  entry.kind = getU16(in + 4);
  std::memcpy(entry.name, in + 6, DICINFO_NAME_SIZE);
  entry.name[DICINFO_NAME_MAX] = 0;
}

void dicInfoSet(DICINFO& entry, int32_t offset, uint16_t kind, const char* name) {
  size_t whole = name ? std::strlen(name) : 0;
  // A longer name is cut to what the field holds, never through a
  // two-byte character.
  int n = whole ? strCharBoundary(name, static_cast<int>(std::min<size_t>(whole, INT32_MAX)), DICINFO_NAME_MAX) : 0;
  // Zeroing first also supplies the name's NUL, since at most 39 of its 40 bytes are copied.
  std::memset(&entry, 0, sizeof entry);
  entry.offset = offset;
  entry.kind = kind;
  if (n > 0) std::memcpy(entry.name, name, static_cast<size_t>(n));
}

int bdDirectoryCount(const unsigned char* data, int length) {
  if (!data || length < BD_DIRECTORY_COUNT_SIZE) return -1;
  int32_t count = getI32(data);
  // Dividing the length avoids the overflow that multiplying a damaged count could cause: 4604
  // bytes allow (4604 - 4) / 46 = 100 entries.
  if (count < 0 || count > (length - BD_DIRECTORY_COUNT_SIZE) / DICINFO_SIZE) return -1;
  return count;
}

// Does not check index, which must lie below the count; index 2 starts at byte 4 + 2 * 46 = 96.
void bdDirectoryEntry(const unsigned char* data, int index, DICINFO& entry) {
  dicInfoDecode(data + BD_DIRECTORY_COUNT_SIZE + index * DICINFO_SIZE, entry);
}
