// Exercised by tests/storage/files/query_report_files_test.cpp.
#include "storage/files/query_file.h"

#include <cstring>

#include "core/error_state.h"
#include "core/files.h"
#include "core/messages.h"
#include "storage/files/document_header.h"
#include "storage/files/positioned_io.h"

namespace {

// Checks and changes a query document through its fixed-size header, without reading the steps.
// Deleting and renaming go on only after check has accepted the tag and the stamp and closed its
// handle. The stamp changes do not call check: changeQueryStamp keeps one unshared handle from the
// read to the write, and changeStampField decides whether the stamp held allows the change.
int notQuery(const char* path) {
  qoErrorSetMsg(kMsgNotQueryFile);
  qoErrorSetFile(path);
  return 0;
}

int changeQueryStamp(const char* path, const char* stamp, StampChange change) {
  HFILE file = qoOpenFileNoShare(path);
  if (!file) return 0;
  unsigned char header[QUERYFILE_HEADER_SIZE] = {};
  int ok = qoio::readAt(file, 0, header, QUERYFILE_HEADER_SIZE) && isQueryHeader(header);
  if (!ok) {
    qoCloseFile(file);
    return notQuery(path);
  }
  bool changed = false;
  ok = changeStampField(header + QUERYFILE_STAMP_AT, QUERYFILE_STAMP_SIZE, stamp, change, changed);
  // The whole header goes back, though only bytes 16 to 31 can differ from what was read.
  if (ok && changed) ok = qoio::writeAt(file, 0, header, QUERYFILE_HEADER_SIZE);
  qoCloseFile(file);
  return ok;
}

}  // namespace

// The tag's NUL is compared too, 8 bytes in all, so a file beginning with QOQUERY2 is refused.
bool isQueryHeader(const unsigned char* header) { return std::memcmp(header, kQueryFileTag, sizeof kQueryFileTag) == 0; }

int cQueryFile::check() {
  HFILE file = qoOpenFileRead(path_);
  if (!file) return 0;
  unsigned char header[QUERYFILE_HEADER_SIZE] = {};
  bool read = qoio::readAt(file, 0, header, QUERYFILE_HEADER_SIZE);
  qoCloseFile(file);
  // A file shorter than the header fails the read and is told as no query.
  if (!read || !isQueryHeader(header)) return notQuery(path_);
  return stampFitsRunning(header + QUERYFILE_STAMP_AT, QUERYFILE_STAMP_SIZE, path_);
}

int cQueryFile::kill() {
  if (!check()) return 0;
  return qoDeleteFile(path_);
}

int cQueryFile::rename(const char* newPath) {
  if (!check()) return 0;
  return renameDocumentFile(path_, newPath);
}

int cQueryFile::setProjectStamp(const char* stamp) { return changeQueryStamp(path_, stamp, StampChange::Set); }

int cQueryFile::clearProjectStamp(const char* stamp) { return changeQueryStamp(path_, stamp, StampChange::Clear); }
