// Exercised by tests/storage/tables/table_open_test.cpp.
#include "storage/files/backup_copy.h"

#include <vector>

#include "core/error_state.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/temp_file.h"
#include "services/progress.h"
#include "storage/files/positioned_io.h"

namespace {

// Copies an open file block by block into a temporary file and flushes it; a separate call then
// renames it over the target. Until that succeeds the object owns the file, and its destructor
// deletes it.
constexpr int kBlock = 64 * 1024;

}  // namespace

cBackupCopy::~cBackupCopy() {
  if (!path[0] || placed) return;
  qoErrorStop();
  qoDeleteFile(path);
  qoErrorStart();
}

bool cBackupCopy::take(HFILE source, const char* folder, const char* title) {
  HFILE out = qoCreateTempFile(path, folder, "TMP");
  if (!out) return false;
  int64_t length = qoGetFileLength(source);
  bool ok = length >= 0;
  HWND progress = initProgress(title);
  std::vector<char> block(kBlock);
  for (int64_t at = 0; ok && at < length; at += kBlock) {
    // The last block is the remainder: 150000 bytes go as 65536, 65536 and 18928.
    int n = static_cast<int>(length - at < kBlock ? length - at : kBlock);
    ok = qoio::readAt(source, at, block.data(), n) && qoio::writeAt(out, at, block.data(), n);
    paintProgress(progress, length, at + n);
  }
  termProgress(progress);
  if (ok) ok = FlushFileBuffers(out) || qoErrorSetMsg(kMsgCannotWriteFile);
  // The close stands before the test of ok, so the handle is closed after a failed copy too.
  return qoCloseFile(out) && ok;
}

bool cBackupCopy::putInPlaceOf(const char* target) {
  placed = path[0] && qoio::replaceFile(target, path);
  return placed;
}
