// Global memory blocks: movable blocks known by a handle, locked to reach
// their bytes. The clipboard and DDE exchange data in them.
#pragma once

#include <cstddef>

#include "platform/wintypes.h"

QO_DECLARE_HANDLE(HGLOBAL);

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GMEM_DDESHARE 0x2000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

extern "C" {
// A new block of bytes (zero-filled with GMEM_ZEROINIT); null with
// ERROR_NOT_ENOUGH_MEMORY when it cannot be had.
HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
// The block's bytes, valid until the matching GlobalUnlock; null for a
// handle that names no block.
LPVOID GlobalLock(HGLOBAL memory);
// False once the lock count is back to 0 (and for a bad handle).
BOOL GlobalUnlock(HGLOBAL memory);
size_t GlobalSize(HGLOBAL memory);
// The block made the given size, its new bytes zero-filled; the same
// handle, or null (the block unchanged) when the handle names no block,
// the block is locked or the memory cannot be had.
HGLOBAL GlobalReAlloc(HGLOBAL memory, size_t bytes, UINT flags);
// Null when the block was freed; the handle itself when it names no block.
HGLOBAL GlobalFree(HGLOBAL memory);
}

namespace qoplat {
// Makes the table of blocks now if it is not made yet: an object of static
// storage made after this call is destroyed before the table, and may free
// blocks as it goes.
void globalBlocksFirst();
}  // namespace qoplat
