// Exercised by tests/exchange/import_frame_test.cpp.
#include "exchange/fixed_record_import.h"

#include <algorithm>
#include <cstring>

#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "exchange/import_frame.h"
#include "exchange/user_cancel.h"
#include "storage/indexes/primary_key.h"
#include "storage/repair/side_file_upgrade.h"
#include "storage/tables/blob_values.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"

namespace {

// Limits past which a header describes no file this system writes.
bool layoutFits(const FixedRecordSource& s) {
  // The layout is tested before anything is sized from it: copyRecords allocates its buffers from
  // these record sizes.
  if (s.recordCount < 0 || s.fieldCount < 1 || s.fieldCount > kImportMaxFields) return false;
  if (s.targetRecordSize < 1 || s.targetRecordSize > kImportMaxRecordSize) return false;
  if (s.dataStart < 1 || s.dataStart > kImportChunkBytes) return false;
  if (s.recordSize < 1 || s.recordSize > kImportChunkBytes) return false;
  // Every field inside the source record and the new one.
  return std::all_of(s.fields.begin(), s.fields.end(), [&](const ImportFieldMap& f) {
    // Offset 1 with width 10 fits a source record of 11 bytes; offset 2 with the same width does
    // not. The converter relies on this, as copyRecords checks no field again.
    return f.sourceOffset >= 1 && f.sourceWidth >= 0 && f.sourceOffset + f.sourceWidth <= s.recordSize &&
           f.offset + f.size <= s.targetRecordSize;
  });
}

// A fresh, empty blob store beside the new table.
int makeEmptyBlobStore(const char* tablePath) {
  char store[QO_MAX_PATH] = {};
  qoChangeExtension(store, tablePath, "ED");
  // Errors are stopped only while an old store is removed, so that a failure of openED can still
  // leave its reason.
  qoErrorStop();
  if (qoIsFile(store)) qoDeleteFile(store);
  qoErrorStart();
  HFILE file = openED(tablePath, 1, 1);
  if (!file) return 0;
  qoCloseFile(file);
  return 1;
}

void dropTable(const char* tablePath) {
  char store[QO_MAX_PATH] = {};
  qoChangeExtension(store, tablePath, "ED");
  // Both deletes run with errors stopped, so a store that was never made adds no message to the
  // one that led here.
  qoErrorStop();
  qoDeleteFile(store);
  qoDeleteFile(tablePath);
  qoErrorStart();
}

// Reads a chunk, converts it record by record and writes it out, counting the deleted records.
// Returns 0 on a failed read, a failed write or a cancel, and the caller then does not commit the
// target.
int copyRecords(HFILE source, const FixedRecordSource& layout, FixedRecordConvert convert, cImportTarget& target,
                cImportProgress& progress, int32_t& deleted) {
  // A chunk holds no more records than the source has: a table of a few
  // records is not read through two buffers of a megabyte each.
  int chunk = static_cast<int>(std::min<int64_t>(convChunkRecords(layout.recordSize, layout.targetRecordSize),
                                                 std::max<int32_t>(layout.recordCount, 1)));
  std::vector<unsigned char> in(static_cast<size_t>(chunk) * static_cast<size_t>(layout.recordSize));
  std::vector<unsigned char> out(static_cast<size_t>(chunk) * static_cast<size_t>(layout.targetRecordSize));
  cUserCancelTest cancel;
  int64_t at = layout.dataStart;
  for (int32_t done = 0; done < layout.recordCount;) {
    int count = static_cast<int>(std::min<int64_t>(chunk, layout.recordCount - done));
    uint32_t bytes = static_cast<uint32_t>(count) * static_cast<uint32_t>(layout.recordSize);
    if (!readSourceAt(source, at, in.data(), bytes)) return 0;
    at += bytes;
    // The buffer is reused, so it is cleared for each chunk: bytes the converter leaves alone are
    // 0 instead of remains of an earlier record, and byte 0 stays 0 for a record not deleted.
    std::fill_n(out.begin(), static_cast<size_t>(count) * static_cast<size_t>(layout.targetRecordSize), 0);
    for (int i = 0; i < count; ++i) {
      unsigned char* record = out.data() + static_cast<size_t>(i) * static_cast<size_t>(layout.targetRecordSize);
      // A true result from the converter means the source record was deleted. Byte 0 of the new
      // record carries that mark, which is why no field may be placed there.
      if (convert(layout, in.data() + static_cast<size_t>(i) * static_cast<size_t>(layout.recordSize), record)) {
        record[0] = 1;
        ++deleted;
      }
    }
    target.write(out.data(), static_cast<size_t>(count) * static_cast<size_t>(layout.targetRecordSize));
    // write returns nothing, so failure has to be asked for here, or the rest of the source would
    // be converted in vain.
    if (target.failed()) return 0;
    done += count;
    progress.show(layout.recordCount, done);
    // Asked after every chunk, the last included, so a cancel at the very end still abandons the
    // import.
    if (cancel.asked()) return 0;
  }
  return 1;
}

}  // namespace

// Places the field directly behind the previous one and adds its descriptor. Starting from a
// targetRecordSize of 1, fields of 4 and 10 bytes get offsets 1 and 5, and the record grows to 15.
// fieldCount is not touched: whoever builds the layout must set it to match.
void addImportField(FixedRecordSource& layout, const ImportFieldShape& shape, int sourceOffset, int sourceWidth) {
  ImportFieldMap f;
  f.type = shape.type;
  f.sourceOffset = sourceOffset;
  f.sourceWidth = sourceWidth;
  f.size = shape.size;
  f.offset = layout.targetRecordSize;
  layout.targetRecordSize += f.size;
  size_t number = layout.fields.size();
  layout.fields.push_back(f);
  layout.descriptors.resize((number + 1) * kImportDescSize);
  // The descriptor's address is taken after the resize, which may move the whole block.
  convMakeFldDesc(layout.descriptors.data() + number * kImportDescSize, shape.name, shape.type,
                  static_cast<uint16_t>(f.size), static_cast<uint16_t>(f.offset), static_cast<uint16_t>(shape.width),
                  static_cast<uint16_t>(shape.decimals), static_cast<uint16_t>(shape.format),
                  static_cast<uint16_t>(number));
}

int readSourceAt(HFILE source, int64_t offset, void* buffer, uint32_t count) {
  if (qoSetFilePointer(source, offset, 0) != offset) {
    qoErrorSetMsg(kMsgBadFileStructure);
    return 0;
  }
  if (qoRead(source, buffer, count) != count) {
    // A short read with no error pending means the file ended early; a pending error is kept
    // because it names the real cause.
    if (!qoErrorPending()) qoErrorSetMsg(kMsgBadFileStructure);
    return 0;
  }
  return 1;
}

namespace {

// The key and the dictionary of an older table, taken from its source.
void makeKeyAndDictionary(const char* sourcePath, const char* made, const FixedRecordSource& layout) {
  if (layout.keys.count() > 0) {
    // The key is the source's; a key that cannot be made does not undo the
    // import.
    cTable table;
    qoErrorStop();
    if (table.open(made)) table.key().setKey(layout.keys);
    // Closed whether or not the open or the key succeeded, and before the dictionary step works on
    // the same table.
    table.close();
    qoErrorStart();
  }
  dicConvertFromENV(sourcePath, made);
}

}  // namespace

int importFixedRecords(const char* sourcePath, const char* targetPath, FixedRecordReadLayout readLayout,
                       FixedRecordConvert convert, bool withKeyAndDictionary) {
  cImportProgress progress;
  HFILE source = qoOpenFileReadNoShare(sourcePath);
  if (!source) return 0;
  cImportTarget target;
  // The target is claimed first, so one that cannot be made ends the import before the source's
  // header is interpreted.
  int ok = target.create(targetPath) && target.hasRoomFor(qoGetFileLength(source));
  FixedRecordSource layout;
  if (ok) ok = readLayout(source, layout);
  if (ok && !layoutFits(layout)) {
    qoErrorSetMsg(kMsgBadFileStructure);
    ok = 0;
  }
  int32_t deleted = 0;
  if (ok) {
    unsigned char header[kImportHeaderSize];
    convWriteHeader(header, layout.fieldCount);
    qole::putI32(header + 4, layout.recordCount);
    convSetRecLayout(header, static_cast<uint16_t>(layout.targetRecordSize), convDataStart(layout.fieldCount));
    target.write(header, sizeof header);
    target.write(layout.descriptors.data(), layout.descriptors.size());
    // Fills the gap after the descriptors. It takes the same field count as convDataStart above,
    // since the first record must lie where the header says it does.
    target.padToData(layout.fieldCount);
    ok = copyRecords(source, layout, convert, target, progress, deleted);
  }
  // Closed on success and failure alike, and before the dictionary step is given the source's
  // path.
  qoCloseFile(source);
  if (ok) {
    unsigned char count[4];
    // The number of deleted records is known only after the copy, so it is patched into the
    // finished header at byte 32.
    qole::putI32(count, deleted);
    // The blob store, key and dictionary are made beside it before its
    // names are flushed, once for all of them.
    ok = target.patch(32, count, 4) && target.commit(cExportTarget::NAME_FLUSHED_BY_CALLER);
  }
  if (!ok) return 0;
  cString made = target.name();
  // The table already has its final name by now, so a failure from here on must delete it
  // explicitly.
  if (!makeEmptyBlobStore(made)) {
    dropTable(made);
    return 0;
  }
  if (withKeyAndDictionary) makeKeyAndDictionary(sourcePath, made, layout);
  // Performs the name flush that commit left to its caller, now that the companion files exist;
  // its result is the result of the import.
  return cTableName(made).newNamesDurable();
}
