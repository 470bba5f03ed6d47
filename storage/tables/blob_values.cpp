// Exercised by tests/storage/files/blob_values_test.cpp.
#include "storage/tables/blob_values.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/little_endian.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/value_type.h"
#include "storage/files/block_store.h"
#include "storage/files/positioned_io.h"
#include "storage/tables/table.h"
#include "storage/tables/table_header_words.h"
#include "storage/tables/table_helpers.h"

namespace {

cFileName storeName(const char* tablePath) {
  cFileName name(tablePath);
  name.changeExtension("ED");
  return name;
}

}  // namespace

extern "C" HFILE openED(const char* tablePath, int forWrite, int create) {
  return BdOpen(storeName(tablePath), forWrite, create);
}

bool blobWriteOffset(HFILE table, int32_t dataStart, int recordSize, long physical, int fieldOffset, int32_t value) {
  unsigned char bytes[4];
  qole::putI32(bytes, value);
  // The record number is widened before the multiplication, because a 32-bit product would
  // overflow once a table passes 2 GB. With dataStart 1000, recordSize 200, physical 3 and
  // fieldOffset 12 the four bytes go to 1612, so physical counts from 0.
  return qoio::writeAt(table, dataStart + static_cast<int64_t>(physical) * recordSize + fieldOffset, bytes, 4);
}

int32_t blobOffsetIn(const char* record, const cFld& f) {
  return qole::getI32(reinterpret_cast<const unsigned char*>(record + f.offset));
}

cFileName cTableBlobs::blobFileName() const { return storeName(owner.pathName); }

int cTableBlobs::blobKill() const {
  cFileName name = blobFileName();
  if (!qoio::fileExistsQuiet(name)) return 1;
  return qoDeleteFile(name);
}

int cTableBlobs::blobSize(int32_t offset) const {
  // Offsets inside the store's header cannot be a block; this also catches 0, the mark for no
  // value.
  if (offset < BD_HEADER_SIZE) return 0;
  // The pair encloses only the open, so qoErrorStart has to come before the null return below.
  qoErrorStop();
  HFILE store = openED(owner.pathName, 0, 0);
  qoErrorStart();
  if (!store) return 0;
  int size = BdGetDataSize(store, offset);
  BdClose(store);
  return size;
}

// out is emptied first, so a failed read leaves no earlier value in it. True with an empty
// BLOB_TEXT means the block has no data, false that the store or the block could not be read.
bool cTableBlobs::blobRead(int32_t offset, cBlobData& out) const {
  out.free_mem();
  HFILE store = openED(owner.pathName, 0, 0);
  if (!store) return false;
  int32_t length = BdGetDataSize(store, offset);
  bool ok = true;
  if (length > 0) {
    // The extra byte holds a closing zero for readers that take the value as a C string; length,
    // passed on without it, stays the stored size.
    char* bytes = static_cast<char*>(qo_malloc(static_cast<unsigned>(length) + 1));
    uint16_t kind = 0;
    ok = bytes && BdGetData(store, offset, &kind, bytes);
    if (ok) {
      bytes[length] = 0;
      out.value.movePtrIn(bytes, length);
      out.setType(kind);
    } else {
      qo_free(bytes);
      if (!bytes) qoErrorSetMsg(kMsgOutOfMemory);
      out.setType(BLOB_TEXT);
    }
  } else {
    out.setType(BLOB_TEXT);
  }
  BdClose(store);
  return ok;
}

HFILE cTableBlobs::blobOpenToAdd() const {
  // Must be asked before the open, which creates a missing file and would make a new store look
  // old.
  bool made = !qoio::fileExistsQuiet(blobFileName());
  HFILE store = openED(owner.pathName, 1, 1);
  if (store && made) storeMade = true;
  return store;
}

// 0 stands for nothing to store as well as for a failed open, and in a record it reads as no
// value.
int32_t cTableBlobs::blobNew(uint16_t kind, const void* data, int32_t length) const {
  if (!data || length <= 0) return 0;
  HFILE store = blobOpenToAdd();
  if (!store) return 0;
  int32_t offset = BdNewData(store, kind, data, length);
  BdClose(store);
  noteBlobWritten();
  return offset;
}

bool cTableBlobs::blobDelete(int32_t offset) const {
  cFileName name = blobFileName();
  if (!qoio::fileExistsQuiet(name)) return false;
  HFILE store = openED(owner.pathName, 1, 0);
  if (!store) return false;
  bool ok = BdDeleteData(store, offset) != 0;
  BdClose(store);
  noteBlobWritten();
  return ok;
}

int cTableBlobs::blobFlush() const {
  if (!blobWritten) return 1;
  cFileName name = blobFileName();
  // Another user's write holds the store alone for a moment: waited for.
  HFILE store = tableOpenShared(name, true);
  bool ok = store && FlushFileBuffers(store);
  if (store) qoCloseFile(store);
  // On failure blobWritten stays set, so the next flush tries again instead of reporting success.
  if (!ok) {
    qoErrorSetSystem(kMsgCannotWriteFile);
    qoErrorSetFile(name);
    return 0;
  }
  // A store made on the table's first value is named in its folder: a
  // power cut after the records that point into it are written must not
  // take it. A store that was there already needs no flush of the folder.
  if (storeMade && !storeNamedByMaker && !qoio::syncFolderOf(name)) return 0;
  storeMade = false;
  blobWritten = false;
  return 1;
}

cTableBlobs& cTable::blobs() const { return part<cTableBlobs>(TABLE_PART_BLOBS); }
