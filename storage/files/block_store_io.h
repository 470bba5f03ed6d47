// The reads and writes the block store functions share: positioned reads
// and writes that check every byte count, and the header and block-header
// reads that check every offset and length against the file.
#pragma once

#include <cstdint>
#include <vector>

#include "storage/files/block_store_format.h"
#include "storage/files/positioned_io.h"

namespace qobd {

// Sets the message and returns 0, for one-line failures.
int errorMsg(const char* message);

using qoio::readAt;
using qoio::writeAt;

// The file header; "서류 형식이 이상합니다." when the file is too short, lacks
// the magic or names an end outside the file.
bool readHeader(HFILE file, BdHeader& header);
bool writeHeader(HFILE file, const BdHeader& header);

// A block header whose block lies wholly inside the file.
bool readBlockHeader(HFILE file, int32_t offset, BdBlockHeader& block);
bool writeBlockHeader(HFILE file, int32_t offset, const BdBlockHeader& block);
// A block header of a block that is not deleted; deletedMessage otherwise.
bool readLiveBlock(HFILE file, int32_t offset, BdBlockHeader& block, const char* deletedMessage);

// Appends a block at the end offset and moves the end on; its offset or 0.
int32_t appendBlock(HFILE file, uint16_t kind, const void* data, int32_t length);
// Puts a block (its header, then its data) at the end of `to`.
bool putBlock(std::vector<unsigned char>& to, uint16_t kind, const void* data, int32_t length);

}  // namespace qobd
