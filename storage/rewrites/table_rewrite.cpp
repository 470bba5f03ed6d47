// Exercised by tests/storage/rewrites/table_pack_test.cpp.
#include "storage/rewrites/table_rewrite.h"

#include <algorithm>
#include <cstring>

#include "core/error_state.h"
#include "core/files.h"
#include "core/little_endian.h"
#include "core/temp_file.h"
#include "storage/files/positioned_io.h"
#include "storage/indexes/index_table_file.h"
#include "storage/sorting/physical_sort.h"
#include "storage/tables/table.h"
#include "storage/tables/table_format.h"

namespace {

// Writes go to the file in pieces of this size.
constexpr size_t kWriteBytes = 4 << 20;

}  // namespace

cTableRewrite::~cTableRewrite() {
  // Closed first, so that the deletion below does not meet our own open handle.
  if (file) qoCloseFile(file);
  if (replaced || !name.hasContent()) return;
  // Quietly: the failure that left the file has the message.
  qoErrorStop();
  if (qoIsFile(name)) qoDeleteFile(name);
  qoErrorStart();
}

bool cTableRewrite::begin(long records, const char* fixedName) {
  int64_t start = table->headerCopy().dataStart;
  int64_t length = start + static_cast<int64_t>(records) * table->recSize();
  // Asks for the full final size: a 512-byte start and 100 records of 40 bytes need 4512 bytes.
  if (!qoDiskSpaceAvailable(table->path(), static_cast<ULONGLONG>(length))) return false;
  char made[QO_MAX_PATH];
  file = fixedName ? qoCreateFileOver(fixedName) : qoCreateTempFile(made, table->dir(), "~YB");
  if (!file) return false;
  // Set only once the file exists, so after a failed creation the destructor has no file to
  // delete.
  name = fixedName ? fixedName : made;
  pending.resize(static_cast<size_t>(start));
  // The bytes before the records wait in the buffer and reach the file with the first flush.
  if (!qoio::readAt(table->fileHandle(), 0, pending.data(), static_cast<int>(start))) return false;
  // Room for one record beyond the flush limit, so that records written singly don't make the
  // buffer grow.
  pending.reserve(kWriteBytes + static_cast<size_t>(table->recSize()));
  return true;
}

bool cTableRewrite::write(const char* records, long count) {
  size_t bytes = static_cast<size_t>(count) * static_cast<size_t>(table->recSize());
  pending.insert(pending.end(), records, records + bytes);
  // False only when a due flush fails; smaller amounts just wait in memory.
  return pending.size() < kWriteBytes || flush();
}

bool cTableRewrite::flush() {
  bool ok = pending.empty() || qoWrite(file, pending.data(), static_cast<DWORD>(pending.size()));
  // Emptied after a failed write too, so the bytes can't be tried again and the caller has to give
  // up the rewrite.
  pending.clear();
  return ok;
}

bool cTableRewrite::complete(long recordCount, long deletedCount) {
  unsigned char word[4];
  // The copied header still carries the old counts and must be in the file before they are
  // overwritten.
  if (!flush()) return false;
  qole::putI32(word, static_cast<int32_t>(recordCount));
  if (!qoio::writeAt(file, TH_OFFSET_RECORD_COUNT, word, 4)) return false;
  qole::putI32(word, static_cast<int32_t>(deletedCount));
  if (!qoio::writeAt(file, TH_OFFSET_DELETED_COUNT, word, 4)) return false;
  if (!FlushFileBuffers(file)) return false;
  qoCloseFile(file);
  // Keeps the destructor from closing the handle a second time.
  file = nullptr;
  return true;
}

bool cTableRewrite::finish(long recordCount, long deletedCount) {
  const int every = FI_REBUILD_PRIMARY | FI_REBUILD_LINKS | FI_REBUILD_FIELDS;
  if (!complete(recordCount, deletedCount) || !replaceTableFile(table, name, every)) return false;
  // Set before the count is checked: from here the new file is the table, and a false result no
  // longer means the old one is still there.
  replaced = true;
  return table->rereadEntries() == recordCount;
}

bool cTableRewrite::handOver(long recordCount, long deletedCount) {
  if (!complete(recordCount, deletedCount)) return false;
  // From now on the destructor leaves the file alone, and deleting it after a later failure is up
  // to the caller.
  replaced = true;
  return true;
}
