// A block store as a file: its directory and every block it names, a walk
// over the blocks from the first, then the same store opened for writing,
// where a new block, a named block and deletions read the header and the
// directory again.
#include <cstdlib>
#include <string>
#include <vector>

#include "core/data_block.h"
#include "core/memory.h"
#include "storage/files/block_store.h"
#include "tests/fuzz/harnesses/harnesses.h"
#include "tests/fuzz/support/fuzz_support.h"

namespace {

constexpr int kMostBlocks = 64;

std::vector<DICINFO> directoryOf(HFILE file) {
  std::vector<DICINFO> entries;
  int32_t size = 0;
  void* directory = BdReadDirectory(file, &size);
  if (!directory) return entries;
  const auto* bytes = static_cast<const unsigned char*>(directory);
  int count = bdDirectoryCount(bytes, size);
  for (int i = 0; i < count && i < kMostBlocks; ++i) {
    DICINFO entry;
    bdDirectoryEntry(bytes, i, entry);
    int32_t offset = 0;
    dicGetOffset(directory, entry.name, entry.kind, &offset);
    entries.push_back(entry);
  }
  qo_free(directory);
  return entries;
}

// Reads the blocks one after another from the first, as far as their
// lengths lead, and each block the directory names.
void readBlocks(HFILE file, const std::vector<DICINFO>& entries) {
  int32_t offset = BD_HEADER_SIZE;
  for (int i = 0; i < kMostBlocks; ++i) {
    int size = BdGetDataSize(file, offset);
    if (size < 0) break;
    cData data;
    BdReadData(file, offset, data);
    offset += BD_BLOCK_HEADER_SIZE + size;
  }
  for (const DICINFO& entry : entries) {
    cData data;
    BdReadData(file, entry.offset, data);
    int32_t size = 0;
    BdnGetDataSize(file, entry.name, entry.kind, &size);
    dicIsName(file, entry.name, entry.kind);
  }
}

void writeBlocks(const std::string& path, const std::vector<DICINFO>& entries) {
  HFILE file = BdOpen(path.c_str(), 1, 0);
  if (!file) return;
  static const char kData[] = "새 자료";
  int32_t added = BdNewData(file, 3, kData, sizeof kData);
  BdnNewData(file, "이름", 7, kData, sizeof kData);
  for (const DICINFO& entry : entries) BdnDeleteData(file, entry.name, entry.kind);
  if (added > 0) BdDeleteData(file, added);
  BdDeleteData(file, BD_HEADER_SIZE);
  BdClose(file);
}

}  // namespace

int fuzzBlockStore(const uint8_t* data, size_t size) {
  fuzz::resetProcess();
  std::string path = fuzz::pathOf("t.ED");
  if (!fuzz::writeFile(path, fuzz::Part{data, size})) std::abort();
  std::vector<DICINFO> entries;
  if (HFILE file = BdOpen(path.c_str(), 0, 0)) {
    BdHasDirectory(file);
    entries = directoryOf(file);
    readBlocks(file, entries);
    BdClose(file);
  }
  writeBlocks(path, entries);
  return 0;
}
