// Exercised by tests/storage/files/query_report_files_test.cpp.
// Exercised by tests/storage/files/any_file_test.cpp.
#include "storage/files/document_header.h"

#include <cstring>
#include <vector>

#include "core/error_state.h"
#include "core/file.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/str_functions.h"
#include "services/app_info.h"

// Moves text between NUL-terminated strings and fixed-width header fields, and builds the stamp
// rules on those two conversions. A given stamp is compared only after a trip through stampToField
// and stampOfField, so one too long for its field still matches the cut form stored earlier. The
// stamp functions work on bytes in memory and leave file access to their callers;
// documentHeaderBaseTable reads the header itself.
void stampToField(const char* stamp, unsigned char* field, int width) {
  std::memset(field, 0, static_cast<size_t>(width));
  if (!stamp) return;
  int n = strCharBoundary(stamp, strLen(stamp), width - 1);
  if (n > 0) std::memcpy(field, stamp, static_cast<size_t>(n));
}

std::string stampOfField(const unsigned char* field, int width) {
  const void* end = std::memchr(field, 0, static_cast<size_t>(width));
  size_t n = end ? static_cast<size_t>(static_cast<const unsigned char*>(end) - field) : static_cast<size_t>(width);
  return std::string(reinterpret_cast<const char*>(field), n);
}

int changeStampField(unsigned char* field, int width, const char* stamp, StampChange change, bool& changed) {
  changed = false;
  std::vector<unsigned char> given(static_cast<size_t>(width));
  stampToField(stamp, given.data(), width);
  std::string held = stampOfField(field, width);
  // An empty field belongs to nobody, so no comparison is made: clearing succeeds with nothing to
  // write, and setting takes the new stamp.
  if (held.empty()) {
    if (change == StampChange::Clear) return 1;
    std::memcpy(field, given.data(), given.size());
    changed = true;
    return 1;
  }
  // Past this test a Set finds its own stamp already there and returns 1 with changed still false,
  // so the caller skips the write.
  if (held != stampOfField(given.data(), width)) return qoErrorSetMsg(kMsgTableOfOtherProject);
  if (change == StampChange::Clear) {
    std::memset(field, 0, static_cast<size_t>(width));
    changed = true;
  }
  return 1;
}

int stampFitsRunning(const unsigned char* field, int width, const char* document) {
  std::string held = stampOfField(field, width);
  std::vector<unsigned char> running(static_cast<size_t>(width));
  stampToField(qoApp()->projectStamp(), running.data(), width);
  if (held.empty() || held == stampOfField(running.data(), width)) return 1;
  qoErrorSetMsg(kMsgTableOfOtherProject);
  qoErrorSetFile(document);
  return 0;
}

int renameDocumentFile(const char* path, const char* newPath) {
  // Error recording is off during the rename, so the message built below is the one kept.
  qoErrorStop();
  int renamed = qoRenameFile(path, newPath);
  qoErrorStart();
  if (renamed) return 1;
  cString text(kMsgCannotRenameFile);
  text << "\n" << path;
  return qoErrorSetMsg(text);
}

int documentHeaderBaseTable(const char* document, int at, int width, cString& out) {
  out.setBlank();
  cFile file;
  if (!file.openRead(document)) return 0;
  // Zeroed beforehand because the read's result is ignored: bytes a short file lacks stay zero.
  std::vector<unsigned char> header(static_cast<size_t>(at + width), 0);
  qoErrorStop();
  file.read(header.data(), static_cast<unsigned>(header.size()));
  qoErrorStart();
  file.close();
  // Leaves out the field's last byte, so a 128-byte field gives at most 127 bytes even without a
  // NUL.
  std::string base = stampOfField(header.data() + at, width - 1);
  if (base.empty()) return 1;
  cFileName full;
  full.fullWithFriend(base.c_str(), document, "YB");
  out = static_cast<const char*>(full);
  return 1;
}
