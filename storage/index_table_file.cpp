/*
 * Builds index files from the bytes of a table file, without opening the table itself. A view
 * checks the header and field descriptors and then hands out the records in batches; the key bytes
 * of each record that belongs in the index are gathered into a list, which fiBuildFromEntries
 * sorts and writes. fiBuildIndexOfFile makes one index this way, and fiRebuildIndexesOfFile
 * chooses indexes by flag and calls it for each.
 */
#include "storage/index_table_file.h"

#include <vector>

#include "core/error_state.h"
#include "core/files.h"
#include "core/value_type.h"
#include "storage/field.h"
#include "storage/field_descriptor.h"
#include "storage/index_build.h"
#include "storage/positioned_io.h"
#include "storage/table_format.h"

namespace {

// The bytes records are read in at a time.
constexpr int kTransferBytes = 1024000;

struct KeyField {
  int number;
  uint16_t type, size, offset, flags;
};

// The header and the fields of a table file, read without opening the
// table: the key fields an index needs and where the records lie.
class cTableFileView {
 public:
  // Closes the file after a failed open as well, so the early returns in open need no cleanup.
  ~cTableFileView() {
    if (file) qoCloseFile(file);
  }
  bool open(const char* path) {
    file = qoOpenFileRead(path);
    if (!file) return false;
    unsigned char bytes[TABLE_HEADER_SIZE];
    if (!qoio::readAt(file, 0, bytes, TABLE_HEADER_SIZE) || !tableHeaderHasTag(bytes)) return damaged();
    tableHeaderDecode(bytes, header);
    int descriptor = tableDescriptorSize(header.version);
    int64_t length = qoGetFileLength(file);
    // The file must hold every record the header counts: with data from byte 1000 and 10 records
    // of 50 bytes, fewer than 1500 bytes is damage, while a longer file passes.
    if (header.recordCount < 0 || header.recordSize < TABLE_FIRST_FIELD_OFFSET || header.fieldCount < 1 ||
        header.dataStart < fldDescPos(header.fieldCount, header.version) ||
        length < header.dataStart + static_cast<int64_t>(header.recordCount) * header.recordSize)
      return damaged();
    std::vector<unsigned char> descriptors(static_cast<size_t>(header.fieldCount) * descriptor);
    if (!qoio::readAt(file, fldDescPos(0, header.version), descriptors.data(), static_cast<int>(descriptors.size())))
      return damaged();
    for (int i = 0; i < header.fieldCount; ++i) {
      cFld f;
      fldDescDecode(descriptors.data() + static_cast<size_t>(i) * descriptor, header.version, f);
      // Later copies from a record rely on this bound: offset 10 with size 8 does not fit a
      // 16-byte record.
      if (f.offset < TABLE_FIRST_FIELD_OFFSET || f.offset + f.size > header.recordSize) return damaged();
      fields.push_back({i, f.type, f.size, f.offset, f.flags});
    }
    return true;
  }

  // Calls take(record bytes, record number) for every record in file order.
  template <typename Take>
  bool eachRecord(Take take) {
    // Records of 300 bytes are read 3413 at a time, so 5000 of them take two reads, the second of
    // 1587; a batch holds at least one record.
    int batch = std::max(1, kTransferBytes / header.recordSize);
    std::vector<unsigned char> buffer(static_cast<size_t>(batch) * header.recordSize);
    for (int32_t first = 0; first < header.recordCount; first += batch) {
      int n = std::min<int32_t>(batch, header.recordCount - first);
      int64_t at = header.dataStart + static_cast<int64_t>(first) * header.recordSize;
      if (!qoio::readAt(file, at, buffer.data(), n * header.recordSize)) return false;
      // The bytes passed on lie in a buffer that the next batch overwrites, so take must copy what
      // it keeps.
      for (int i = 0; i < n; ++i) take(buffer.data() + static_cast<size_t>(i) * header.recordSize, first + i);
    }
    return true;
  }

  bool damaged() {
    qoErrorSetMsg("서류 형식이 이상합니다.");
    return false;
  }

  HFILE file = nullptr;
  TABLEHEADER header{};
  // In descriptor order, so a field's number is also its index here; fiBuildIndexOfFile looks
  // fields up that way.
  std::vector<KeyField> fields;
};

// The caller has already bounded the number of key fields and their total length; the header's
// slots and 16-bit key length are filled without another check.
bool gatherAndBuild(cTableFileView& table, const std::vector<KeyField>& keys, int kind, const char* indexPath) {
  FIHEADER h;
  h.kind = static_cast<uint16_t>(kind);
  int length = 0;
  for (size_t i = 0; i < keys.size(); ++i) {
    h.fieldNumbers[i] = static_cast<int16_t>(keys[i].number);
    h.fieldWidths[i] = static_cast<int16_t>(keys[i].size);
    h.fieldTypes[i] = static_cast<int16_t>(keys[i].type);
    length += keys[i].size;
  }
  h.keyFields = static_cast<int16_t>(keys.size());
  h.keyLength = static_cast<uint16_t>(length);
  cIndexEntries entries;
  entries.keyLength = length;
  std::vector<unsigned char> key(static_cast<size_t>(length));
  bool read = table.eachRecord([&](const unsigned char* record, int number) {
    bool live = !(record[0] & RECFLAG_DELETED);
    // A field index keeps deleted records too, because fiCheckFieldIndexes wants as many entries
    // as the table has records.
    if (kind != INDEX_FIELD && !live) return;
    size_t at = 0;
    for (const KeyField& f : keys) {
      // Leaves the whole record out, not just this field: one empty key field is enough.
      if (kind == INDEX_PRIMARY && qoIsEmptyValue(record + f.offset, f.type, f.size)) return;
      // Fields are packed without gaps in the order of keys: widths 4 and 10 go to bytes 0 and 4
      // of a 14-byte key.
      std::copy(record + f.offset, record + f.offset + f.size, key.begin() + static_cast<long>(at));
      at += f.size;
    }
    entries.add(key.data(), number);
  });
  // After a failed read nothing is built, so an index file already there stays as it was.
  return read && fiBuildFromEntries(indexPath, h, entries);
}

int cannotBuild(const char* indexPath) {
  qoErrorSetMsg("서류를 만들 수 없습니다.");
  qoErrorSetFile(indexPath);
  return 0;
}

}  // namespace

int fiBuildIndexOfFile(const char* tablePath, const int* fieldNumbers, int count, int kind, int number) {
  cString indexPath = fiFileName(tablePath, number, kind);
  cTableFileView table;
  if (!table.open(tablePath)) return cannotBuild(indexPath);
  std::vector<KeyField> keys;
  int length = 0;
  for (int i = 0; i < count; ++i) {
    if (fieldNumbers[i] < 0 || fieldNumbers[i] >= static_cast<int>(table.fields.size())) return cannotBuild(indexPath);
    keys.push_back(table.fields[static_cast<size_t>(fieldNumbers[i])]);
    length += keys.back().size;
  }
  // A key and the FI_ENTRY_KEY bytes before it in an entry must together fit in 16 bits.
  if (count < 1 || count > FI_MAX_KEY_FIELDS || length < 1 || length > 0xFFFF - FI_ENTRY_KEY)
    return cannotBuild(indexPath);
  return gatherAndBuild(table, keys, kind, indexPath) ? 1 : 0;
}

int fiRebuildIndexesOfFile(const char* tablePath, int flags) {
  std::vector<KeyField> fields;
  {
    // The inner block closes this view before the builds, each of which opens the table file
    // again.
    cTableFileView table;
    if (!table.open(tablePath)) return 0;
    fields = table.fields;
  }
  if (flags & FI_REBUILD_PRIMARY) {
    std::vector<int> key;
    for (const KeyField& f : fields)
      if (f.flags & FLD_PRIMARY) key.push_back(f.number);
    if (!key.empty() && !fiBuildIndexOfFile(tablePath, key.data(), static_cast<int>(key.size()), INDEX_PRIMARY, 0))
      return 0;
  }
  if (flags & FI_REBUILD_FIELDS) {
    // Files of fields no longer indexed go first, so a build that fails below does not leave them
    // behind.
    for (const KeyField& f : fields) {
      cString name = fiFileName(tablePath, f.number, INDEX_FIELD);
      if (!(f.flags & FLD_INDEX) && qoio::fileExistsQuiet(name)) _DeleteFile(name);
    }
    for (const KeyField& f : fields)
      if ((f.flags & FLD_INDEX) && !fiBuildIndexOfFile(tablePath, &f.number, 1, INDEX_FIELD, f.number)) return 0;
  }
  return 1;
}
