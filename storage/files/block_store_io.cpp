// Exercised by tests/storage/files/block_store_format_test.cpp.
#include "storage/files/block_store_io.h"

#include <cstring>
#include <vector>

#include "core/error_state.h"
#include "core/files.h"
#include "core/messages.h"

namespace qobd {

// The 0 serves as false and also as a failed offset, since no block can start inside the 32-byte
// file header.
int errorMsg(const char* message) {
  qoErrorSetMsg(message);
  return 0;
}

bool readHeader(HFILE file, BdHeader& header) {
  unsigned char bytes[BD_HEADER_SIZE];
  if (!readAt(file, 0, bytes, BD_HEADER_SIZE) || !bdDecodeHeader(bytes, header)) return errorMsg(kMsgBadFileFormat);
  // The file may be longer than end: an append cut short before its header write leaves bytes
  // there, and the next append writes over them.
  if (header.end < BD_HEADER_SIZE || header.end > qoGetFileLength(file)) return errorMsg(kMsgBadFileFormat);
  // The deleted-byte total is the sum over deleted blocks, all of which lie
  // before the end.
  if (header.deletedBytes < 0 || header.deletedBytes > header.end - BD_HEADER_SIZE) return errorMsg(kMsgBadFileFormat);
  return true;
}

// Replaces all the fields at once, so the caller must start from a header read after the last
// change; an older copy would put back an earlier end or directory.
bool writeHeader(HFILE file, const BdHeader& header) {
  unsigned char bytes[BD_HEADER_SIZE];
  bdEncodeHeader(header, bytes);
  return writeAt(file, 0, bytes, BD_HEADER_SIZE);
}

bool readBlockHeader(HFILE file, int32_t offset, BdBlockHeader& block) {
  int64_t length = qoGetFileLength(file);
  // The sum is taken in 64 bits, so an offset near INT32_MAX cannot wrap and pass.
  if (offset < BD_HEADER_SIZE || offset + static_cast<int64_t>(BD_BLOCK_HEADER_SIZE) > length)
    return errorMsg(kMsgCannotReadBlock);
  unsigned char bytes[BD_BLOCK_HEADER_SIZE];
  if (!readAt(file, offset, bytes, BD_BLOCK_HEADER_SIZE)) return errorMsg(kMsgCannotReadBlock);
  if (!bdDecodeBlockHeader(bytes, block)) return errorMsg(kMsgBadBlock);
  // The bound is the file's length, not the header's end.
  if (block.length <= 0 || offset + static_cast<int64_t>(BD_BLOCK_HEADER_SIZE) + block.length > length)
    return errorMsg(kMsgBadBlock);
  return true;
}

bool writeBlockHeader(HFILE file, int32_t offset, const BdBlockHeader& block) {
  unsigned char bytes[BD_BLOCK_HEADER_SIZE];
  bdEncodeBlockHeader(block, bytes);
  return writeAt(file, offset, bytes, BD_BLOCK_HEADER_SIZE);
}

bool readLiveBlock(HFILE file, int32_t offset, BdBlockHeader& block, const char* deletedMessage) {
  if (offset < BD_HEADER_SIZE) return errorMsg(kMsgBadBlockPosition);
  if (!readBlockHeader(file, offset, block)) return false;
  if (block.kind == BD_KIND_DELETED) return errorMsg(deletedMessage);
  return true;
}

bool putBlock(std::vector<unsigned char>& to, uint16_t kind, const void* data, int32_t length) {
  size_t at = to.size();
  to.resize(at + BD_BLOCK_HEADER_SIZE + static_cast<size_t>(length));
  // The position is kept as an index and data() is taken after the resize, which may move the
  // bytes.
  bdEncodeBlockHeader({kind, length}, to.data() + at);
  std::memcpy(to.data() + at + BD_BLOCK_HEADER_SIZE, data, static_cast<size_t>(length));
  return true;
}

int32_t appendBlock(HFILE file, uint16_t kind, const void* data, int32_t length) {
  if (length <= 0) return errorMsg(kMsgZeroLengthData);
  if (!data) return errorMsg(kMsgNullPointerError);
  BdHeader header;
  if (!readHeader(file, header)) return 0;
  int32_t offset = header.end;
  // Keeps the new end within the header's 32-bit field, and the block's size within the int passed
  // to writeAt.
  if (static_cast<int64_t>(offset) + BD_BLOCK_HEADER_SIZE + length > INT32_MAX)
    return errorMsg(kMsgCannotWriteFile);
  // The block's header and data in one write.
  std::vector<unsigned char> block;
  putBlock(block, kind, data, length);
  if (!writeAt(file, offset, block.data(), static_cast<int>(block.size()))) return 0;
  // The end moves only after the block is written, so a failed write leaves the store as it was.
  // Ten bytes added to an empty store go to offset 32, and the end becomes 32 + 8 + 10 = 50.
  header.end = offset + BD_BLOCK_HEADER_SIZE + length;
  return writeHeader(file, header) ? offset : 0;
}

}  // namespace qobd
