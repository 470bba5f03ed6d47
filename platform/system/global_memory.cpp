// Exercised by tests/platform/clipboard_test.cpp.
#include "platform/system/global_memory.h"

#include <cstring>
#include <new>
#include <vector>

#include "platform/system/locked_handle_table.h"

namespace {

// Hands out zero-filled memory blocks by handle, with a lock count on each. The table owns a block
// from GlobalAlloc until GlobalFree; callers reach the bytes through GlobalLock and give them back
// with GlobalUnlock, and while the count is above zero GlobalReAlloc refuses to resize.
struct GlobalBlock {
  std::vector<unsigned char> bytes;
  int locks = 0;
};

qoplat::LockedHandleTable<GlobalBlock>& blocks() {
  static qoplat::LockedHandleTable<GlobalBlock> table;
  return table;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT, size_t bytes) {
  GlobalBlock* block = new (std::nothrow) GlobalBlock;
  if (block) {
    try {
      // Every new block is zero-filled, which also satisfies GMEM_ZEROINIT.
      block->bytes.assign(bytes, 0);
    } catch (const std::bad_alloc&) {
      delete block;
      block = nullptr;
    }
  }
  if (!block) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  uint32_t id = blocks().add(block);
  // An id of 0 means the table did not take the block, so it is still ours to delete.
  if (!id) delete block;
  return HGLOBAL(id);
}

LPVOID GlobalLock(HGLOBAL memory) {
  GlobalBlock* block = blocks().get(static_cast<uint32_t>(memory));
  // An empty block gives null and its count stays put, so no unlock is due.
  if (!block || block->bytes.empty()) return nullptr;
  ++block->locks;
  return block->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL memory) {
  GlobalBlock* block = blocks().get(static_cast<uint32_t>(memory));
  if (!block) return FALSE;
  if (block->locks == 0) {
    SetLastError(ERROR_NOT_LOCKED);
    return FALSE;
  }
  --block->locks;
  // After two locks the first unlock returns true and the second false; last error 0 tells that
  // false from ERROR_NOT_LOCKED.
  if (block->locks == 0) SetLastError(0);
  return block->locks > 0;
}

size_t GlobalSize(HGLOBAL memory) {
  GlobalBlock* block = blocks().get(static_cast<uint32_t>(memory));
  return block ? block->bytes.size() : 0;
}

HGLOBAL GlobalReAlloc(HGLOBAL memory, size_t bytes, UINT) {
  GlobalBlock* block = blocks().get(static_cast<uint32_t>(memory));
  // Resizing can move the bytes, which would leave a locked pointer dangling.
  if (!block || block->locks > 0) return nullptr;
  try {
    block->bytes.resize(bytes, 0);
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return memory;
}

HGLOBAL GlobalFree(HGLOBAL memory) {
  GlobalBlock* block = blocks().remove(static_cast<uint32_t>(memory));
  if (!block) return memory;
  delete block;
  return nullptr;
}

void qoplat::globalBlocksFirst() { blocks(); }
