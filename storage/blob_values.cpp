/*
 * Keeps a table's text and image values in a block store beside it, the table's path with the
 * extension ED. A record holds only the 4-byte offset of its value's block, and 0 stands for no
 * value. The cTable methods that read or change values open the store, work on it and close it
 * again before they return. Storing a block and pointing a record at it are separate steps:
 * blobNew hands back the offset, and blobWriteOffset puts one into a record on disk.
 */
#include "storage/blob_values.h"

#include <vector>

#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/little_endian.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/value_type.h"
#include "storage/block_store.h"
#include "storage/positioned_io.h"
#include "storage/record.h"
#include "storage/table.h"

namespace {

cFileName storeName(const char* tablePath) {
  cFileName name(tablePath);
  name.changeExtension("ED");
  return name;
}

bool isBlobType(uint16_t type) { return type == TYPE_TEXT || type == TYPE_IMAGE; }

// Copies one block of the source store into the target store with its
// kind; 0 when the source block is empty, deleted or unreadable.
int32_t copyBlock(HFILE source, HFILE target, int32_t offset) {
  qoErrorStop();
  int32_t length = BdGetDataSize(source, offset);
  int32_t copied = 0;
  if (length > 0) {
    std::vector<char> bytes(static_cast<size_t>(length));
    uint16_t kind = 0;
    if (BdGetData(source, offset, &kind, bytes.data())) copied = BdNewData(target, kind, bytes.data(), length);
  }
  qoErrorStart();
  return copied;
}

}  // namespace

extern "C" HFILE openED(const char* tablePath, int forWrite, int create) {
  return BdOpen(storeName(tablePath), forWrite, create);
}

// The position is dataStart + physical * recordSize + fieldOffset, with physical counted from 0:
// data at 1000, records of 50 bytes, record 3 and field offset 10 give 1160. The cast makes the
// product 64 bits wide, so a large table does not overflow it.
bool blobWriteOffset(HFILE table, int32_t dataStart, int recordSize, long physical, int fieldOffset, int32_t value) {
  unsigned char bytes[4];
  qole::putI32(bytes, value);
  return qoio::writeAt(table, dataStart + static_cast<int64_t>(physical) * recordSize + fieldOffset, bytes, 4);
}

cFileName cTable::blobFileName() const { return storeName(pathName); }

int cTable::blobKill() const {
  cFileName name = blobFileName();
  // A store that does not exist counts as removed.
  if (!qoio::fileExistsQuiet(name)) return 1;
  return qoDeleteFile(name);
}

int cTable::blobSize(int32_t offset) const {
  // No block can start inside the store's header, so such offsets, 0 among them, have size 0 and
  // the store is not opened.
  if (offset < BD_HEADER_SIZE) return 0;
  qoErrorStop();
  HFILE store = openED(pathName, 0, 0);
  qoErrorStart();
  if (!store) return 0;
  int size = BdGetDataSize(store, offset);
  BdClose(store);
  return size;
}

bool cTable::blobRead(int32_t offset, cBlobData& out) const {
  out.free_mem();
  HFILE store = openED(pathName, 0, 0);
  if (!store) return false;
  int32_t length = BdGetDataSize(store, offset);
  bool ok = true;
  if (length > 0) {
    // The extra byte holds a closing NUL that the length passed on does not count. Once movePtrIn
    // has run, the buffer belongs to out; on failure it is freed here.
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
    // A block without data is no failure: out stays empty, is marked as text, and the result is
    // true.
    out.setType(BLOB_TEXT);
  }
  BdClose(store);
  return ok;
}

int32_t cTable::blobNew(uint16_t kind, const void* data, int32_t length) const {
  // Nothing to store gives 0, the same offset that marks a record without a value.
  if (!data || length <= 0) return 0;
  HFILE store = openED(pathName, 1, 1);
  if (!store) return 0;
  int32_t offset = BdNewData(store, kind, data, length);
  BdClose(store);
  return offset;
}

bool cTable::blobDelete(int32_t offset) const {
  cFileName name = blobFileName();
  if (!qoio::fileExistsQuiet(name)) return false;
  HFILE store = openED(pathName, 1, 0);
  if (!store) return false;
  bool ok = BdDeleteData(store, offset) != 0;
  BdClose(store);
  return ok;
}

// Expects records already copied into this table whose offsets still point into the source's
// store. Each value is copied into this table's own store and the record's offset is rewritten to
// match, so running it twice over the same records would take new offsets for old ones.
bool cTable::blobCopyFromFile(const char* sourcePath, long firstRecord, int firstField, int lastField) {
  if (!fldBlobCount()) return true;
  HFILE source = openED(sourcePath, 0, 0);
  if (!source) return false;
  HFILE target = openED(pathName, 1, 1);
  if (!target) {
    BdClose(source);
    return false;
  }
  std::vector<char> record(static_cast<size_t>(recSize()));
  long total = rereadEntries();
  noteChange();
  if (firstRecord < 0) firstRecord = 0;
  if (firstField < 0) firstField = 0;
  if (lastField >= fields.count()) lastField = fields.count() - 1;
  for (long p = firstRecord; p < total; ++p) {
    if (!recReadPhysical(this, record.data(), p, 1)) break;
    for (int i = firstField; i <= lastField; ++i) {
      const cFld* f = fields.item(i);
      // The second test keeps the 4-byte read below inside the record buffer.
      if (!isBlobType(f->type) || f->offset + 4 > recSize()) continue;
      int32_t offset = qole::getI32(reinterpret_cast<unsigned char*>(record.data() + f->offset));
      if (!offset) continue;
      // A block that cannot be copied gives 0, which clears the field rather than leaving an
      // offset that belongs to the other store.
      blobWriteOffset(file, header.dataStart, recSize(), p, f->offset, copyBlock(source, target, offset));
    }
  }
  BdClose(source);
  BdClose(target);
  return true;
}
