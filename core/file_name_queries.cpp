// The file queries and operations of cFileName, over the file layer.
// Exercised by tests/core/file_name_test.cpp.
#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "platform/system/last_error.h"

int cFileName::exists() const { return qoIsFile(name); }

// Brackets the check with qoErrorStop and qoErrorStart, because qoIsFile notes a missing file in
// the error state.
int cFileName::isExistNoError() const {
  qoErrorStop();
  int found = qoIsFile(name);
  qoErrorStart();
  return found;
}

int cFileName::isOpened() const {
  // A missing file is not in use.
  if (!isExistNoError()) return 0;
  qoErrorStop();
  // The open refuses sharing and does not wait, so another handle on the file makes it fail at
  // once. The probe handle is closed again, or it would itself keep the file in use.
  HFILE file = qoOpenFileNoShare(name);
  qoErrorStart();
  if (!file) return 1;
  qoCloseFile(file);
  return 0;
}

int cFileName::kill() const { return qoDeleteFile(name); }

int cFileName::rename(const char* newName) const { return qoRenameFile(name, newName); }

int64_t cFileName::size() const {
  WIN32_FIND_DATAA found;
  if (!qoFindFile(name, found)) return 0;
  // The high half is widened before the shift, as a 32-bit value cannot be shifted by 32: high 1
  // and low 5 give 4294967301.
  return static_cast<int64_t>((static_cast<uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow);
}

cTimestamp cFileName::time(int kind) const {
  // A file that is not found gives the empty timestamp.
  qoErrorStop();
  cTimestamp stamp(static_cast<int64_t>(0));
  qoErrorStart();
  WIN32_FIND_DATAA found;
  if (!qoFindFile(name, found)) return stamp;
  const FILETIME& utc = kind == 1 ? found.ftLastAccessTime : kind == 2 ? found.ftLastWriteTime : found.ftCreationTime;
  FILETIME local;
  SYSTEMTIME parts;
  if (FileTimeToLocalFileTime(&utc, &local) && FileTimeToSystemTime(&local, &parts)) stamp.set(parts);
  return stamp;
}

// Folds only slashes and ASCII letters, so "C:\Data" equals "c:/data"; null counts as an empty
// path, and "." or ".." parts are not resolved.
bool qoSamePath(const char* a, const char* b) {
  a = a ? a : "";
  b = b ? b : "";
  for (;; ++a, ++b) {
    char x = *a == '\\' ? '/' : *a, y = *b == '\\' ? '/' : *b;
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
    if (!x) return true;
  }
}
