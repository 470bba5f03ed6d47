// The block store: a "BD" file of appended, kind-tagged blocks of bytes with
// an optional directory that names blocks. Blob stores, table dictionaries
// and the forms' side files use it. A store is opened for one operation and
// closed again: writers without sharing, readers shared, waiting up to
// 2000 ms while another process holds it.
#pragma once

#include <cstdint>
#include <vector>

#include "core/memory.h"
#include "platform/files/file_api.h"
#include "storage/files/block_store_format.h"

class cData;

// How long an open waits while another process holds the store.
constexpr DWORD BD_OPEN_WAIT_MS = 2000;

extern "C" {
HFILE BdOpen(const char* path, int forWrite, int create);
// Called with the path before a store is opened for writing: a reader of
// this process that keeps the store open (storage/dictionary/dictionary.h)
// lets it go, since the writer shares the store with nobody.
void BdSetBeforeWriteOpen(void (*beforeWrite)(const char* path));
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

// The changes of named items that others read while they happen. Each
// write that a later one depends on reaches the disk first, so that a
// store cut short at any point (killed, out of room, without power) holds
// every item whole, in its old or its new form; what the last step wrote
// is made durable by BdFlush.
//
// BdnDeleteData that tells what it did: 1 removed, 0 no such item (nothing
// written), -1 failed.
int BdnRemoveData(HFILE file, const char* name, uint16_t kind);
// Puts data in the place of the named item, or adds it when there is
// none. The new block is appended, then the entry's offset alone is
// rewritten in place (one small write), then the old block is marked
// deleted; the entry keeps its place. The new block's offset, or 0.
int32_t BdnReplaceData(HFILE file, const char* name, uint16_t kind, const void* data, int32_t length);
// BdnNewData without the order, for a store that nobody reads before it
// is complete and flushed (a compaction's new file).
int32_t BdnAppendData(HFILE file, const char* name, uint16_t kind, const void* data, int32_t length);
// Makes every write to the store durable; false with the file layer's
// message.
bool BdFlush(HFILE file);

// Blocks appended one after another by one operation (the text and
// picture values of a block of records): the store's header is read once,
// the blocks are gathered in memory and written together, and the store's
// end is moved once, by finish, after them. A block's offset is final when
// add gives it; nothing may name it before finish has returned true. A
// store left without finish keeps its old end: the gathered blocks lie
// beyond it, unnamed. Nothing else appends to the store meanwhile.
class cBlockAppender {
 public:
  explicit cBlockAppender(HFILE file) : file(file) {}
  // The offset the block will have, or 0 with the message.
  int32_t add(uint16_t kind, const void* data, int32_t length);
  // Writes the blocks gathered and then the store's new end; false with
  // the message.
  bool finish();

 private:
  bool writeGathered();

  HFILE file;
  BdHeader header{};
  bool started = false;
  bool failed = false;
  // Blocks not yet written, from gatheredAt on.
  std::vector<unsigned char> gathered;
  int64_t gatheredAt = 0;
};
