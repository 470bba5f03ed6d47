// The block store: a "BD" file of appended, kind-tagged blocks of bytes with
// an optional directory that names blocks. Blob stores, table dictionaries
// and the forms' side files use it. A store is opened for one operation and
// closed again: writers without sharing, readers shared, waiting up to
// 2000 ms while another process holds it.
#pragma once

#include <cstdint>

#include "core/memory.h"
#include "platform/files/file_api.h"
#include "storage/block_store_format.h"

class cData;

// How long an open waits while another process holds the store.
constexpr DWORD BD_OPEN_WAIT_MS = 2000;

extern "C" {
HFILE BdOpen(const char* path, int forWrite, int create);
int BdClose(HFILE file);
int BdGetDataSize(HFILE file, int32_t offset);
int BdGetData(HFILE file, int32_t offset, uint16_t* kind, void* buffer);
int BdDeleteData(HFILE file, int32_t offset);
int32_t BdNewData(HFILE file, uint16_t kind, const void* data, int32_t length);
int BdnGetDataSize(HFILE file, const char* name, uint16_t kind, int32_t* size);
int BdnDeleteData(HFILE file, const char* name, uint16_t kind);
int32_t BdnNewData(HFILE file, const char* name, uint16_t kind, const void* data, int32_t length);
int dicIsName(HFILE file, const char* name, uint16_t kind);
}

// A copy of the directory block's data (count and entries), from qo_malloc;
// null when the store has no directory (no message) or the directory cannot
// be read. The count it holds has been checked against its length.
void* BdReadDirectory(HFILE file, int32_t* size);
// Whether the store has a directory (false also when its header cannot be
// read).
bool BdHasDirectory(HFILE file);
// The offset of the first entry of that kind and exactly that name.
int dicGetOffset(const void* directory, const char* name, uint16_t kind, int32_t* offset);
// The block's data with one NUL byte appended, moved into data.
int BdReadData(HFILE file, int32_t offset, cData& data);
