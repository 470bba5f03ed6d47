// Exercised by tests/storage/files/query_report_files_test.cpp.
#include "storage/files/report_file.h"

#include <cstring>

#include "core/error_state.h"
#include "core/file.h"
#include "core/files.h"
#include "core/messages.h"
#include "storage/files/any_file_kinds.h"
#include "storage/files/document_header.h"
#include "storage/files/positioned_io.h"
#include "storage/files/table_documents.h"

namespace {

// Works on a report layout through its header, with the table documents called in to load or
// rewrite the whole layout. Deleting, renaming and stamp changes pass check first, which tests the
// header and then has the layout loaded. The base-table methods skip check, so they also work on a
// layout that check would refuse.
int refuseLayout(const char* message, const char* path) {
  qoErrorSetMsg(message);
  qoErrorSetFile(path);
  return 0;
}

// Stored low byte first: version 178 is the bytes 178 and 0, giving 178 | (0 << 8).
int layoutVersion(const unsigned char* header) { return header[REPORTFILE_VERSION_AT] | (header[REPORTFILE_VERSION_AT + 1] << 8); }

// The header read from the open file passes what loading a layout asks of
// it: its whole size, the magic, a version this system reads, and no stamp
// of another application.
int headerUsable(HFILE file, const char* path, unsigned char* header) {
  if (!qoio::readAt(file, 0, header, REPORTFILE_HEADER_SIZE)) return refuseLayout(kMsgFormHeaderDamaged, path);
  if (header[0] != 'R' || header[1] != 'D') return refuseLayout(kMsgNotReportDocument, path);
  int version = layoutVersion(header);
  if (version > REPORTFILE_VERSION) return refuseLayout(kMsgFormVersionTooHigh, path);
  // Layouts below version 175 keep no stamp, so the bytes at the stamp's place are not compared;
  // versions 175 to 178 go on to the stamp test.
  if (version < REPORTFILE_FIRST_STAMPED_VERSION) return 1;
  return stampFitsRunning(header + REPORTFILE_STAMP_AT, REPORTFILE_STAMP_SIZE, path);
}

}  // namespace

int cReportFile::basefile(cString& out) {
  return documentHeaderBaseTable(path_, REPORTFILE_BASE_AT, REPORTFILE_BASE_SIZE, out);
}

int cReportFile::renameBasefile(const char* tablePath) {
  HFILE file = qoOpenFileNoShare(path_);
  if (!file) return 0;
  unsigned char header[REPORTFILE_HEADER_SIZE] = {};
  int done = qoio::readAt(file, 0, header, REPORTFILE_HEADER_SIZE);
  if (!done) refuseLayout(kMsgFormHeaderDamaged, path_);
  if (done) {
    unsigned char field[REPORTFILE_BASE_SIZE];
    // The folder is dropped, since basefile looks in the layout's own folder. The field is filled
    // with NULs to its end, so a shorter name leaves nothing of a longer old one: SALES.YB takes 8
    // bytes and 120 zeros follow.
    stampToField(cFileName(tablePath).getNameExt(), field, REPORTFILE_BASE_SIZE);
    done = qoio::writeAt(file, REPORTFILE_BASE_AT, field, REPORTFILE_BASE_SIZE);
  }
  qoCloseFile(file);
  return done;
}

int cReportFile::check() {
  HFILE file = qoOpenFileRead(path_);
  if (!file) return 0;
  unsigned char header[REPORTFILE_HEADER_SIZE];
  int usable = headerUsable(file, path_, header);
  qoCloseFile(file);
  // The loader gets the path only after the header has passed and the handle is closed.
  return usable && tableDocuments().loads(path_, ANYFILE_REPORT);
}

int cReportFile::kill() {
  if (!check()) return 0;
  return qoDeleteFile(path_);
}

int cReportFile::rename(const char* newPath) {
  if (!check()) return 0;
  return renameDocumentFile(path_, newPath);
}

int cReportFile::changeStamp(const char* stamp, bool set) {
  if (!check()) return 0;
  HFILE file = qoOpenFileNoShare(path_);
  if (!file) return 0;
  unsigned char header[REPORTFILE_HEADER_SIZE];
  // Read again through the unshared handle: check closed its own, and the bytes changed below must
  // come from this one.
  int ok = headerUsable(file, path_, header);
  if (ok && layoutVersion(header) < REPORTFILE_FIRST_STAMPED_VERSION) {
    // The layout has no place for a stamp: it reads as one of nobody, and
    // setting one writes it again as the present version first.
    qoCloseFile(file);
    if (!set) return 1;
    if (!tableDocuments().rewrite(path_, ANYFILE_REPORT)) return 0;
    // Starts over with check and a new handle, because the rewrite replaced the header read above.
    return changeStamp(stamp, set);
  }
  if (ok) {
    bool changed = false;
    unsigned char* field = header + REPORTFILE_STAMP_AT;
    ok = changeStampField(field, REPORTFILE_STAMP_SIZE, stamp, set ? StampChange::Set : StampChange::Clear, changed);
    // Only the stamp's 252 bytes are written, from offset 260 to the header's end at 512; the rest
    // of the file stays as it was.
    if (ok && changed) ok = qoio::writeAt(file, REPORTFILE_STAMP_AT, field, REPORTFILE_STAMP_SIZE);
  }
  qoCloseFile(file);
  return ok;
}

int cReportFile::setProjectStamp(const char* stamp) { return changeStamp(stamp, true); }

int cReportFile::clearProjectStamp(const char* stamp) { return changeStamp(stamp, false); }
