// Exercised by tests/storage/rewrites/table_copies_test.cpp.
#include "storage/rewrites/copy_records.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "core/str_functions.h"
#include "core/value_type.h"
#include "platform/files/host_path.h"
#include "storage/files/block_store.h"
#include "storage/files/block_store_format.h"
#include "storage/files/positioned_io.h"
#include "storage/records/record.h"
#include "storage/tables/blob_values.h"
#include "storage/tables/record_field_flags.h"
#include "storage/tables/table.h"
#include "storage/tables/table_helpers.h"

namespace {

// Moves records between two table layouts, and the text and picture values they refer to between
// blob stores. A record holds only a four-byte offset into its own table's store, so
// cFieldMap::copy first brings the source's offsets over as plain bytes, and cBlobCarrier::carry
// then replaces them with the offsets of new copies. Between those two steps the target records
// name blocks of the wrong store and must not be written. blobCopyFromFile applies the same
// carrying to records already in the table, and cBlobStoreMark keeps what is needed to cut
// appended blocks off again.
const char* textOf(const cString& text) { return text.data() ? text.data() : ""; }

bool isBlobType(uint16_t type) { return type == TYPE_TEXT || type == TYPE_IMAGE; }

std::string storeOf(const char* tablePath) {
  cFileName name(tablePath);
  name.changeExtension("ED");
  return std::string(static_cast<const char*>(name));
}

int32_t offsetAt(const char* record, int at) {
  return qole::getI32(reinterpret_cast<const unsigned char*>(record + at));
}

void putOffset(char* record, int at, int32_t value) { qole::putI32(reinterpret_cast<unsigned char*>(record + at), value); }

// The bytes and kind of a source block; false when it is empty, deleted or
// unreadable (no message: such a value is carried as no value).
bool readBlock(HFILE store, int32_t offset, std::vector<char>& bytes, uint16_t& kind) {
  // The header fills the start of the store, so no block begins below its size; this also turns
  // away zero and negative offsets.
  if (offset < BD_HEADER_SIZE) return false;
  qoErrorStop();
  int32_t length = BdGetDataSize(store, offset);
  bool ok = length > 0;
  if (ok) {
    // The buffer is sized from the block's own length first, because BdGetData is not told how
    // much room it has.
    bytes.resize(static_cast<size_t>(length));
    ok = BdGetData(store, offset, &kind, bytes.data()) != 0;
  }
  qoErrorStart();
  return ok;
}

}  // namespace

bool cFieldMap::build(const cTable& source, const cTable& target, const int32_t* chosen, int count) {
  entries.clear();
  blobs.clear();
  // Without a list every field starts as picked. With one, numbers out of range are passed over,
  // so a list of only such numbers maps nothing and build fails.
  std::vector<bool> picked(static_cast<size_t>(source.fldCount()), count <= 0 || !chosen);
  for (int k = 0; chosen && k < count; ++k)
    if (chosen[k] >= 0 && chosen[k] < source.fldCount()) picked[static_cast<size_t>(chosen[k])] = true;
  for (int i = 0; i < source.fldCount(); ++i) {
    const cFld* from = source.getFld(i);
    if (!picked[static_cast<size_t>(i)] || !from) continue;
    for (int j = 0; j < target.fldCount(); ++j) {
      const cFld* to = target.getFld(j);
      if (!to || to->type != from->type || std::strcmp(textOf(to->name), textOf(from->name)) != 0) continue;
      bool text = from->type == TYPE_STR;
      // Only texts may differ in size. A source of 20 and a target of 12 give size 12 and cutFrom
      // 20; a source of 12 and a target of 20 give size 12 and cutFrom 0, and the last 8 target
      // bytes are left to the caller's clearing.
      int size = text ? std::min<int>(from->size, to->size) : from->size;
      // copy checks no bounds itself, so a field reaching past the end of either record must stay
      // out of the map.
      if (to->offset + size > target.recSize() || from->offset + size > source.recSize()) break;
      entries.push_back({from->offset, to->offset, size, text && to->size < from->size ? from->size : 0});
      if (isBlobType(to->type)) blobs.push_back(to->offset);
      break;
    }
  }
  if (entries.empty()) {
    qoErrorSetMsg(kMsgNoSameFields);
    return false;
  }
  return true;
}

void cFieldMap::copy(const char* source, char* target) const {
  recflagSet(target, static_cast<unsigned char>(recflagGet(source) & RECFLAG_DELETED));
  for (const Entry& e : entries) {
    int n = e.size;
    // A text that fills its field has no terminator, hence the bounded length. If byte 12 of a
    // 12-byte cut would be the first half of a character, n becomes 11 and the line after the copy
    // zeroes the byte left over.
    if (e.cutFrom) n = strCharBoundary(source + e.from, static_cast<int>(strnlen(source + e.from, e.cutFrom)), e.size);
    std::memcpy(target + e.to, source + e.from, static_cast<size_t>(n));
    if (n < e.size) std::memset(target + e.to + n, 0, static_cast<size_t>(e.size - n));
  }
}

std::vector<int> blobFieldOffsets(const cTable& table) {
  std::vector<int> offsets;
  for (int i = 0; i < table.fldCount(); ++i) {
    const cFld* f = table.getFld(i);
    if (f && isBlobType(f->type) && f->offset + 4 <= table.recSize()) offsets.push_back(f->offset);
  }
  return offsets;
}

// oneStore is computed from target, so target must stay declared before it in the class. The
// target table is held by reference and must outlive the carrier.
cBlobCarrier::cBlobCarrier(const char* sourceTable, const cTable& into, std::vector<int> fieldOffsets)
    : source(sourceTable), target(into.path()), targetTable(into),
      oneStore(sameTableFile(sourceTable, target.c_str())), offsets(std::move(fieldOffsets)) {}

// Rewrites the records in place. After a failure some hold new offsets and the rest still the
// source's, so the caller must discard them all.
bool cBlobCarrier::carry(char* records, long count, int recordSize) {
  bool any = false;
  for (long r = 0; r < count && !any; ++r)
    for (int at : offsets) any = any || offsetAt(records + r * static_cast<long>(recordSize), at) != 0;
  // Records that refer to no value leave both stores unopened.
  if (!any) return true;
  HFILE from = nullptr;
  if (!oneStore && qoio::fileExistsQuiet(storeOf(source.c_str()).c_str())) {
    qoErrorStop();
    from = openED(source.c_str(), 0, 0);
    qoErrorStart();
  }
  HFILE to = targetTable.blobs().blobOpenToAdd();
  if (!to) {
    if (from) BdClose(from);
    return false;
  }
  if (oneStore) from = to;
  // Noted before the first block is added, so that a call failing midway still counts as having
  // written the store.
  targetTable.blobs().noteBlobWritten();
  bool ok = true;
  std::vector<char> bytes;
  // The block's values go out together, the store's end once after them.
  cBlockAppender appender(to);
  for (long r = 0; ok && r < count; ++r) {
    char* record = records + r * static_cast<long>(recordSize);
    for (int at : offsets) {
      int32_t offset = offsetAt(record, at);
      if (!offset) continue;
      uint16_t kind = 0;
      int32_t copied = 0;
      if (from && readBlock(from, offset, bytes, kind)) {
        copied = appender.add(kind, bytes.data(), static_cast<int32_t>(bytes.size()));
        if (!copied) {
          ok = false;
          break;
        }
      }
      // Zero is stored too when nothing was copied: the old offset would name some unrelated block
      // in the target's store.
      putOffset(record, at, copied);
    }
  }
  ok = ok && appender.finish();
  // Within one store both names hold the same handle, which must be closed only once.
  if (from && from != to) BdClose(from);
  BdClose(to);
  return ok;
}

// The offsets are taken as the target store's own, so this may only follow a successful carry;
// which needs an entry for each record.
void cBlobCarrier::drop(char* records, long count, int recordSize, const std::vector<bool>& which) {
  HFILE store = nullptr;
  qoErrorStop();
  for (long r = 0; r < count; ++r) {
    if (!which[static_cast<size_t>(r)]) continue;
    char* record = records + r * static_cast<long>(recordSize);
    for (int at : offsets) {
      int32_t offset = offsetAt(record, at);
      if (!offset) continue;
      if (!store) store = openED(target.c_str(), 1, 0);
      if (store) BdDeleteData(store, offset);
      targetTable.blobs().noteBlobWritten();
      putOffset(record, at, 0);
    }
  }
  if (store) BdClose(store);
  qoErrorStart();
}

cBlobStoreMark::cBlobStoreMark(const char* tablePath) : name(storeOf(tablePath)) {
  existed = qoio::fileExistsQuiet(name.c_str());
  if (!existed) return;
  qoErrorStop();
  HFILE store = qoOpenFileRead(name.c_str());
  if (store) {
    length = qoGetFileLength(store);
    header.resize(BD_HEADER_SIZE);
    // An empty header marks a store that could not be read whole, and restore then refuses to
    // touch it.
    if (length < BD_HEADER_SIZE || !qoio::readAt(store, 0, header.data(), BD_HEADER_SIZE)) header.clear();
    qoCloseFile(store);
  }
  qoErrorStart();
}

bool cBlobStoreMark::restore() const {
  bool there = qoio::fileExistsQuiet(name.c_str());
  // With no store before, one that is still absent already counts as restored.
  if (!existed) return !there || qoDeleteFile(name.c_str());
  if (!there || header.empty()) return false;
  HFILE store = qoOpenFile(name.c_str());
  if (!store) return false;
  // Undoes appends only: a store of 5000 bytes grown to 8000 is cut back to 5000, but blocks
  // changed below that length keep their changes.
  bool ok = qoSetFileLength(store, length) && qoio::writeAt(store, 0, header.data(), BD_HEADER_SIZE) &&
            FlushFileBuffers(store);
  qoCloseFile(store);
  return ok;
}

bool sameTableFile(const char* a, const char* b) {
  cString resolvedA, resolvedB;
  if (!a || !b || !qoResolveAlias(a, resolvedA) || !qoResolveAlias(b, resolvedB)) return false;
  std::string nameA(textOf(resolvedA)), nameB(textOf(resolvedB));
  if (qoplat::sameNameIgnoringCase(nameA, nameB)) return true;
  std::string hostA, hostB;
  qoErrorStop();
  // If either name cannot be mapped, the two count as different files.
  bool mapped = qoplat::hostPathOf(nameA.c_str(), hostA) && qoplat::hostPathOf(nameB.c_str(), hostB);
  qoErrorStart();
  return mapped && hostA == hostB;
}

void deleteMadeTable(const char* path) {
  qoErrorStop();
  cFileName store(path);
  store.changeExtension("ED");
  if (qoIsFile(store)) qoDeleteFile(store);
  if (qoIsFile(path)) qoDeleteFile(path);
  qoErrorStart();
}

// Expects the records from firstRecord on to hold offsets into the source's store. A second run
// would take the new offsets for source ones.
bool cTableBlobs::blobCopyFromFile(const char* sourcePath, long firstRecord, int firstField, int lastField) {
  if (!owner.fldBlobCount()) return true;
  std::vector<int> offsets;
  for (int i = std::max(firstField, 0); i <= lastField && i < owner.fields.count(); ++i) {
    const cFld* f = owner.fields.item(i);
    if (isBlobType(f->type) && f->offset + 4 <= owner.recSize()) offsets.push_back(f->offset);
  }
  if (offsets.empty()) return true;
  // A source without a store fails as the store's open does. From the
  // table's own store the blocks are copied within it.
  if (!sameTableFile(sourcePath, owner.pathName)) {
    // Opened only as a test, since carry would take a missing store for empty values and zero the
    // offsets.
    HFILE source = openED(sourcePath, 0, 0);
    if (!source) return false;
    BdClose(source);
  }
  cBlobCarrier carrier(sourcePath, owner, offsets);
  int perBlock = 0;
  _GetBufferSize(&perBlock, owner.recSize());
  std::vector<char> block(static_cast<size_t>(perBlock) * static_cast<size_t>(owner.recSize()));
  std::vector<char> before;
  long total = owner.rereadEntries();
  owner.noteChange();
  for (long p = std::max(firstRecord, 0L); p < total; p += perBlock) {
    long got = std::min<long>(perBlock, total - p);
    if (!recReadPhysical(&owner, block.data(), p, got)) break;
    before.assign(block.begin(), block.begin() + got * owner.recSize());
    // The copies are on the disk before the offsets that name them.
    if (!carrier.carry(block.data(), got, owner.recSize()) || !blobFlush()) return false;
    for (long r = 0; r < got; ++r)
      for (int at : offsets) {
        size_t byte = static_cast<size_t>(r * owner.recSize() + at);
        // Only offsets that carry changed are written back, including those it set to 0.
        if (std::memcmp(&block[byte], &before[byte], 4) == 0) continue;
        int32_t offset = qole::getI32(reinterpret_cast<unsigned char*>(&block[byte]));
        // r counts within the block, so record 5 of a block starting at 200 is record 205 of the
        // file.
        blobWriteOffset(owner.file, owner.header.dataStart, owner.recSize(), p + r, at, offset);
      }
  }
  return true;
}
