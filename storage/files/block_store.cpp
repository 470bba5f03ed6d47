#include "storage/files/block_store.h"

#include <algorithm>
#include <cstring>

#include "core/data_block.h"
#include "core/error_state.h"
#include "core/files.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "platform/clock/clock.h"
#include "platform/system/last_error.h"
#include "storage/files/block_store_io.h"

using namespace qobd;
using qoio::fileExistsQuiet;

namespace {

// Pause between tries while another process holds the store.
constexpr DWORD kRetryPauseMs = 5;

// The directory block of the store: its offset, its data length and a copy
// of its data with `extra` zero bytes of room after it. Old directories
// (version 100 and lower) are given their count in front.
struct Directory {
  int32_t offset = 0;
  int32_t length = 0;
  unsigned char* data = nullptr;
  int count = 0;
  // The count put in front of an old directory (not in the file).
  int front = 0;
  ~Directory() { qo_free(data); }
  // Where the entry at index lies in the file.
  int64_t entryAt(int index) const {
    return static_cast<int64_t>(offset) + BD_BLOCK_HEADER_SIZE + BD_DIRECTORY_COUNT_SIZE - front +
           static_cast<int64_t>(index) * DICINFO_SIZE;
  }
};

bool readDirectory(HFILE file, const BdHeader& header, int extra, Directory& dir) {
  BdBlockHeader block;
  if (!readBlockHeader(file, header.directory, block)) return errorMsg(kMsgCannotReadBlockInfo);
  bool old = header.version <= BD_VERSION_OLD_DIRECTORY;
  int front = old ? BD_DIRECTORY_COUNT_SIZE : 0;
  int64_t total = static_cast<int64_t>(block.length) + front + extra;
  if (total > INT32_MAX) return errorMsg(kMsgCannotReadBlockInfo);
  dir.data = static_cast<unsigned char*>(qo_calloc(1, static_cast<unsigned>(total)));
  if (!dir.data) return errorMsg(kMsgOutOfMemory);
  if (!readAt(file, static_cast<int64_t>(header.directory) + BD_BLOCK_HEADER_SIZE, dir.data + front, block.length))
    return errorMsg(kMsgCannotReadBlockInfo);
  if (old) qole::putI32(dir.data, block.length / DICINFO_SIZE);
  dir.offset = header.directory;
  dir.front = front;
  dir.length = block.length + front;
  dir.count = bdDirectoryCount(dir.data, dir.length);
  if (dir.count < 0) return errorMsg(kMsgCannotReadBlockInfo);
  return true;
}

// Makes the store's writes so far durable before a write that must not
// reach the disk ahead of them.
bool durable(HFILE file) { return qoio::flushFile(file); }

// Marks a block deleted that nothing names any more; one marked already
// (a store whose change was cut short) stays as it is.
void retire(HFILE file, int32_t offset) {
  BdBlockHeader block;
  qoErrorStop();
  bool live = readBlockHeader(file, offset, block) && block.kind != BD_KIND_DELETED;
  qoErrorStart();
  if (live) BdDeleteData(file, offset);
}

// Turns the header to a new directory block, which already holds every
// entry, then marks the old one deleted: wherever the writing stops, the
// header names a whole directory that is not marked deleted. In order
// (ordered), the new block reaches the disk before the header names it,
// and the header before the old block is marked.
bool switchDirectory(HFILE file, int32_t old, int32_t moved, bool ordered) {
  BdHeader header;
  if ((ordered && !durable(file)) || !readHeader(file, header)) return false;
  header.directory = moved;
  header.version = BD_VERSION;
  if (!writeHeader(file, header)) return false;
  if (!old) return true;
  if (ordered && !durable(file)) return false;
  retire(file, old);
  return true;
}

// Rewrites a version-100 directory with its count in front and stamps the
// store with the current version. Runs on every open for writing.
void convertDirectory(HFILE file, BdHeader header) {
  if (header.version > BD_VERSION_OLD_DIRECTORY) return;
  if (header.directory == 0) {
    header.version = BD_VERSION;
    writeHeader(file, header);
    return;
  }
  Directory dir;
  if (!readDirectory(file, header, 0, dir)) return;
  int32_t moved = BdNewData(file, BD_KIND_NAMED, dir.data, dir.length);
  if (moved && switchDirectory(file, dir.offset, moved, true)) durable(file);
}

// A new store's header is on the disk before any block is written after it.
bool createStore(const char* path) {
  HFILE file = qoCreateFile(path);
  if (!file) return false;
  bool ok = writeHeader(file, bdNewHeader()) && durable(file);
  qoCloseFile(file);
  if (!ok) _DeleteFile(path);
  return ok;
}

HFILE openFailed(const char* path) {
  qoErrorSetFile(path);
  return nullptr;
}

// Finds the entry index of a name and kind in a directory copy, -1 when none.
int findEntry(const unsigned char* data, int count, const char* name, uint16_t kind) {
  DICINFO entry;
  for (int i = 0; i < count; ++i) {
    bdDirectoryEntry(data, i, entry);
    if (entry.kind == kind && std::strcmp(entry.name, name) == 0) return i;
  }
  return -1;
}

// Enters an item whose block was appended at offset into the directory.
// In order (ordered), the item's block reaches the disk before the entry
// that names it is counted, so that a cut leaves no entry naming bytes the
// disk lacks.
bool enterItem(HFILE file, const char* name, uint16_t kind, int32_t offset, bool ordered) {
  DICINFO entry;
  dicInfoSet(entry, offset, kind, name);
  BdHeader header;
  if (!readHeader(file, header)) return false;
  if (!header.directory) {
    unsigned char fresh[BD_DIRECTORY_COUNT_SIZE + BD_DIRECTORY_STEP] = {};
    qole::putI32(fresh, 1);
    dicInfoEncode(entry, fresh + BD_DIRECTORY_COUNT_SIZE);
    int32_t moved = BdNewData(file, BD_KIND_NAMED, fresh, sizeof fresh);
    return moved && switchDirectory(file, 0, moved, ordered);
  }
  Directory dir;
  if (!readDirectory(file, header, BD_DIRECTORY_STEP, dir)) return false;
  int count = dir.count + 1;
  dicInfoEncode(entry, dir.data + BD_DIRECTORY_COUNT_SIZE + dir.count * DICINFO_SIZE);
  qole::putI32(dir.data, count);
  if (static_cast<int64_t>(count) * DICINFO_SIZE <= dir.length - BD_DIRECTORY_COUNT_SIZE) {
    // The entry goes into the room after the others, and the count takes
    // it in only once the entry (and the item's block) are on the disk: a
    // cut never counts an entry that is not there.
    const unsigned char* added = dir.data + BD_DIRECTORY_COUNT_SIZE + dir.count * DICINFO_SIZE;
    return writeAt(file, dir.entryAt(dir.count), added, DICINFO_SIZE) && (!ordered || durable(file)) &&
           writeAt(file, static_cast<int64_t>(dir.offset) + BD_BLOCK_HEADER_SIZE, dir.data, BD_DIRECTORY_COUNT_SIZE);
  }
  int32_t moved = BdNewData(file, BD_KIND_NAMED, dir.data, dir.length + BD_DIRECTORY_STEP);
  return moved && switchDirectory(file, dir.offset, moved, ordered);
}

// Writes the directory copy's entries from index on, moved up one place
// over the removed one, then its count, then clears the place the last
// entry left. The entries go front to back a page of the file at a time,
// each page on the disk before the next, and the count after them:
// wherever the writing stops, every other entry lies within the count, in
// its old place or its new one (then once more in the other), and nothing
// else does.
bool closeUp(HFILE file, const Directory& dir, int index) {
  // The disk writes a page whole or not at all.
  constexpr int64_t kDiskPage = 4096;
  int last = dir.count - 1;
  const unsigned char* bytes = dir.data + BD_DIRECTORY_COUNT_SIZE + index * DICINFO_SIZE;
  for (int64_t from = dir.entryAt(index), end = dir.entryAt(last); from < end;) {
    int64_t upTo = std::min(end, (from / kDiskPage + 1) * kDiskPage);
    int n = static_cast<int>(upTo - from);
    if (!writeAt(file, from, bytes, n) || !durable(file)) return false;
    from = upTo;
    bytes += n;
  }
  // A directory of the old form keeps no count: its last entry stays twice.
  if (dir.front) return true;
  static const unsigned char kCleared[DICINFO_SIZE] = {};
  return writeAt(file, static_cast<int64_t>(dir.offset) + BD_BLOCK_HEADER_SIZE, dir.data, BD_DIRECTORY_COUNT_SIZE) &&
         durable(file) && writeAt(file, dir.entryAt(last), kCleared, DICINFO_SIZE);
}

int32_t addItem(HFILE file, const char* name, uint16_t kind, const void* data, int32_t length, bool ordered) {
  if (!data || length <= 0) return errorMsg(kMsgNoDataInBdnNewData);
  int32_t offset = BdNewData(file, BD_KIND_NAMED, data, length);
  if (!offset) return 0;
  return enterItem(file, name, kind, offset, ordered) ? offset : 0;
}

}  // namespace

extern "C" {

namespace {
void (*beforeWriteOpen)(const char* path) = nullptr;
}  // namespace

void BdSetBeforeWriteOpen(void (*beforeWrite)(const char* path)) { beforeWriteOpen = beforeWrite; }

HFILE BdOpen(const char* path, int forWrite, int create) {
  DWORD start = GetTickCount();
  bool write = forWrite != 0;
  if (write && beforeWriteOpen) beforeWriteOpen(path);
  for (bool first = true;; first = false) {
    if (!first) Sleep(kRetryPauseMs);
    if (GetTickCount() - start > BD_OPEN_WAIT_MS) {
      qoErrorSetMsg(kMsgWaitTimedOut);
      return openFailed(path);
    }
    // Another process may create the store at the same moment: then it is
    // opened like any existing store.
    if (write && create && !fileExistsQuiet(path) && !createStore(path) && !fileExistsQuiet(path))
      return openFailed(path);
    HFILE file = write ? qoOpenFileNoShare(path) : qoOpenFileRead(path);
    if (!file) {
      if (GetLastError() == ERROR_ACCESS_DENIED) continue;
      return openFailed(path);
    }
    // A store whose making was cut short before its header was written
    // holds nothing: it is made again.
    if (write && create && qoGetFileLength(file) == 0 && (!writeHeader(file, bdNewHeader()) || !durable(file))) {
      qoCloseFile(file);
      return openFailed(path);
    }
    BdHeader header;
    if (!readHeader(file, header)) {
      qoCloseFile(file);
      return openFailed(path);
    }
    if (write) {
      convertDirectory(file, header);
      return file;
    }
    if (header.version > BD_VERSION_OLD_DIRECTORY || header.directory == 0) return file;
    // An old store with a directory, opened for reading: convert it once.
    qoCloseFile(file);
    write = true;
  }
}

int BdClose(HFILE file) { return qoCloseFile(file); }

int BdGetDataSize(HFILE file, int32_t offset) {
  if (offset < BD_HEADER_SIZE) return 0;
  BdBlockHeader block;
  if (!readBlockHeader(file, offset, block) || block.kind == BD_KIND_DELETED) return 0;
  return block.length;
}

int BdGetData(HFILE file, int32_t offset, uint16_t* kind, void* buffer) {
  BdBlockHeader block;
  if (!readLiveBlock(file, offset, block, kMsgDeletedData)) return 0;
  if (kind) *kind = block.kind;
  if (buffer && !readAt(file, static_cast<int64_t>(offset) + BD_BLOCK_HEADER_SIZE, buffer, block.length)) return 0;
  return 1;
}

int BdDeleteData(HFILE file, int32_t offset) {
  if (offset < BD_HEADER_SIZE) return errorMsg(kMsgBadBlockPosition);
  BdBlockHeader block;
  if (!readBlockHeader(file, offset, block)) return 0;
  if (block.kind == BD_KIND_DELETED) return errorMsg(kMsgDeletedData);
  block.kind = BD_KIND_DELETED;
  if (!writeBlockHeader(file, offset, block)) return 0;
  BdHeader header;
  if (!readHeader(file, header)) return 0;
  header.deletedBytes += block.length + BD_BLOCK_HEADER_SIZE;
  return writeHeader(file, header);
}

int32_t BdNewData(HFILE file, uint16_t kind, const void* data, int32_t length) {
  int32_t offset = appendBlock(file, kind, data, length);
  if (!offset) qoErrorSetTask(kMsgTaskBdNewData);
  return offset;
}

int BdnGetDataSize(HFILE file, const char* name, uint16_t kind, int32_t* size) {
  if (!name) return errorMsg(kMsgNoNameInBdnGetDataSize);
  void* directory = BdReadDirectory(file, nullptr);
  int32_t offset = 0;
  int found = dicGetOffset(directory, name, kind, &offset);
  qo_free(directory);
  if (!found) return 0;
  BdBlockHeader block;
  if (!readBlockHeader(file, offset, block)) return 0;
  if (block.kind == BD_KIND_DELETED) return errorMsg(kMsgBlockIsDeletedInBdnGetDataSize);
  if (size) *size = block.length;
  return 1;
}

int BdnDeleteData(HFILE file, const char* name, uint16_t kind) { return BdnRemoveData(file, name, kind) >= 0; }

int32_t BdnNewData(HFILE file, const char* name, uint16_t kind, const void* data, int32_t length) {
  return addItem(file, name, kind, data, length, true);
}

int dicIsName(HFILE file, const char* name, uint16_t kind) {
  qoErrorStop();
  void* directory = BdReadDirectory(file, nullptr);
  int found = dicGetOffset(directory, name, kind, nullptr);
  qo_free(directory);
  qoErrorStart();
  return found;
}
}

void* BdReadDirectory(HFILE file, int32_t* size) {
  if (size) *size = 0;
  BdHeader header;
  if (!readHeader(file, header) || !header.directory) return nullptr;
  Directory dir;
  if (!readDirectory(file, header, 0, dir)) return nullptr;
  if (size) *size = dir.length;
  void* copy = dir.data;
  dir.data = nullptr;
  return copy;
}

bool BdHasDirectory(HFILE file) {
  BdHeader header;
  return readHeader(file, header) && header.directory != 0;
}

int dicGetOffset(const void* directory, const char* name, uint16_t kind, int32_t* offset) {
  if (!name) return errorMsg(kMsgNoNameInDicGetOffset);
  if (!directory) return errorMsg(kMsgNoInfoDataInDicGetOffset);
  const unsigned char* data = static_cast<const unsigned char*>(directory);
  int index = findEntry(data, qole::getI32(data), name, kind);
  if (index < 0) {
    cString message(kMsgCanNotFindNameHead);
    message += name;
    errSetMsg(message, QO_ERRNO_NO_ENTRY);
    return 0;
  }
  if (offset) {
    DICINFO entry;
    bdDirectoryEntry(data, index, entry);
    *offset = entry.offset;
  }
  return 1;
}

int BdReadData(HFILE file, int32_t offset, cData& data) {
  BdBlockHeader block;
  if (!readLiveBlock(file, offset, block, kMsgBlockIsDeletedInBdReadData)) return 0;
  char* bytes = static_cast<char*>(qo_malloc(static_cast<unsigned>(block.length) + 1));
  if (!bytes) return errorMsg(kMsgOutOfMemory);
  if (!readAt(file, static_cast<int64_t>(offset) + BD_BLOCK_HEADER_SIZE, bytes, block.length)) {
    qo_free(bytes);
    return 0;
  }
  bytes[block.length] = 0;
  data.movePtrIn(bytes, block.length + 1);
  return 1;
}

int BdnRemoveData(HFILE file, const char* name, uint16_t kind) {
  BdHeader header;
  if (!readHeader(file, header)) return -1;
  if (!header.directory || !name) return 0;
  Directory dir;
  if (!readDirectory(file, header, 0, dir)) return -1;
  int index = findEntry(dir.data, dir.count, name, kind);
  if (index < 0) return 0;
  DICINFO entry;
  bdDirectoryEntry(dir.data, index, entry);
  unsigned char* at = dir.data + BD_DIRECTORY_COUNT_SIZE + index * DICINFO_SIZE;
  std::memmove(at, at + DICINFO_SIZE, static_cast<size_t>(dir.count - index - 1) * DICINFO_SIZE);
  qole::putI32(dir.data, dir.count - 1);
  if (dir.count > 1) {
    if (!closeUp(file, dir, index)) return -1;
  } else {
    if (!BdDeleteData(file, dir.offset)) return -1;
    if (!readHeader(file, header)) return -1;
    header.directory = 0;
    if (!writeHeader(file, header)) return -1;
  }
  // A block already marked deleted (a damaged store) is gone all the same.
  BdBlockHeader block;
  if (readBlockHeader(file, entry.offset, block) && block.kind == BD_KIND_DELETED) return 1;
  return BdDeleteData(file, entry.offset) ? 1 : -1;
}

int32_t BdnReplaceData(HFILE file, const char* name, uint16_t kind, const void* data, int32_t length) {
  if (!data || length <= 0) return errorMsg(kMsgNoDataInBdnNewData);
  BdHeader header;
  if (!readHeader(file, header)) return 0;
  Directory dir;
  if (header.directory && !readDirectory(file, header, 0, dir)) return 0;
  int index = name ? findEntry(dir.data, dir.count, name, kind) : -1;
  int32_t offset = BdNewData(file, BD_KIND_NAMED, data, length);
  if (!offset) return 0;
  if (index < 0) return enterItem(file, name, kind, offset, true) ? offset : 0;
  DICINFO old;
  bdDirectoryEntry(dir.data, index, old);
  unsigned char named[4];
  qole::putI32(named, offset);
  if (!durable(file) || !writeAt(file, dir.entryAt(index), named, sizeof named) || !durable(file)) return 0;
  retire(file, old.offset);
  return offset;
}

int32_t BdnAppendData(HFILE file, const char* name, uint16_t kind, const void* data, int32_t length) {
  return addItem(file, name, kind, data, length, false);
}

bool BdFlush(HFILE file) { return durable(file); }

namespace {

// Gathered blocks go out once they pass this size.
constexpr size_t kAppenderWriteBytes = size_t{1} << 20;

}  // namespace

int32_t cBlockAppender::add(uint16_t kind, const void* data, int32_t length) {
  if (failed) return 0;
  if (length <= 0) return errorMsg(kMsgZeroLengthData);
  if (!data) return errorMsg(kMsgNullPointerError);
  if (!started) {
    if (!readHeader(file, header)) {
      failed = true;
      return 0;
    }
    started = true;
    gatheredAt = header.end;
  }
  int64_t offset = gatheredAt + static_cast<int64_t>(gathered.size());
  if (offset + BD_BLOCK_HEADER_SIZE + length > INT32_MAX) return errorMsg(kMsgCannotWriteFile);
  putBlock(gathered, kind, data, length);
  if (gathered.size() >= kAppenderWriteBytes && !writeGathered()) return 0;
  return static_cast<int32_t>(offset);
}

bool cBlockAppender::writeGathered() {
  if (gathered.empty()) return true;
  if (!writeAt(file, gatheredAt, gathered.data(), static_cast<int>(gathered.size()))) {
    failed = true;
    return false;
  }
  gatheredAt += static_cast<int64_t>(gathered.size());
  gathered.clear();
  return true;
}

bool cBlockAppender::finish() {
  if (failed) return false;
  if (!started) return true;
  if (!writeGathered()) return false;
  header.end = static_cast<int32_t>(gatheredAt);
  started = false;
  return writeHeader(file, header);
}
