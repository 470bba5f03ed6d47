// Blob values: the values of text and image fields, one block each in the
// table's blob store (a block store with the extension ED). A record holds
// the block's offset, 0 for no value. A changed value is a new block: write
// the new block (cTableBlobs::blobNew), commit the record with its offset, and
// only then delete the old block (cTableBlobs::blobDelete), so that a failure on
// the way never leaves a record pointing at a freed block.
#pragma once

#include <cstdint>

#include "core/data_block.h"
#include "core/file_name.h"
#include "platform/files/file_api.h"
#include "storage/tables/table_part.h"

class cFld;
class cTable;

// Kinds of blob blocks.
enum : uint16_t {
  BLOB_OLD = 0,
  BLOB_DELETED = 1,
  BLOB_IMAGE_LINK = 2,
  BLOB_TEXT = 3,
  BLOB_IMAGE = 4,
  BLOB_RICH_TEXT = 5,
};

class cBlobData {
 public:
  cBlobData() {}
  ~cBlobData() {}
  void free_mem() {
    value.free_mem();
    kind = 0;
  }
  uint16_t type() const { return kind; }
  void setType(uint16_t k) { kind = k; }

  cData value;

 private:
  uint16_t kind = 0;
};

// The blob values of an open table in its ".ED" store.
class cTableBlobs : public cTablePart {
 public:
  using cTablePart::cTablePart;

  cFileName blobFileName() const;
  int blobKill() const;
  int blobSize(int32_t offset) const;
  bool blobRead(int32_t offset, cBlobData& out) const;
  int32_t blobNew(uint16_t kind, const void* data, int32_t length) const;
  bool blobDelete(int32_t offset) const;
  bool blobCopyFromFile(const char* sourcePath, long firstRecord, int firstField, int lastField);
  // Values written to the store are made durable before any record that
  // points at them: whoever writes or deletes a block notes it, and the
  // writer of the records flushes the store first (1, or 0 with the
  // message; nothing to do when nothing was written since the last flush).
  void noteBlobWritten() const { blobWritten = true; }
  // The flush makes the name of a store this table made durable as well
  // (one flush of its folder), before any record can point into it.
  int blobFlush() const;
  // Opens the store to add values, making it when the table has none yet
  // (BdOpen with create); null with the message.
  HFILE blobOpenToAdd() const;
  // The table is being made: its maker makes every name of it durable
  // once it is whole (a swap into place, or newNamesDurable), so a store
  // made meanwhile needs no folder flush of its own.
  void leaveStoreNameToMaker() const { storeNamedByMaker = true; }
  void tableClosing() override {
    blobWritten = false;
    storeMade = false;
    storeNamedByMaker = false;
  }

 private:
  // The blob store was written and not flushed since (see blobFlush).
  mutable bool blobWritten = false;
  // The store was made by this table and its name is not on the disk yet.
  mutable bool storeMade = false;
  mutable bool storeNamedByMaker = false;
};

extern "C" {
// The blob store of the table at path (BdOpen of the path with the
// extension ED).
HFILE openED(const char* tablePath, int forWrite, int create);
}

// Writes a blob offset into the field at fieldOffset of the stored record
// at physical, leaving the rest of the record as it is.
bool blobWriteOffset(HFILE table, int32_t dataStart, int recordSize, long physical, int fieldOffset, int32_t value);

// The blob offset a record buffer holds in a text or image field.
int32_t blobOffsetIn(const char* record, const cFld& f);
