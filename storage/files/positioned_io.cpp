// Exercised by tests/storage/tables/table_flush_failure_test.cpp.
#include "storage/files/positioned_io.h"

#include <string>

#include "core/app_identity.h"
#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/messages.h"
#include "platform/files/file_api.h"
#include "platform/files/folder_sync.h"
#include "platform/files/host_path.h"
#include "platform/system/last_error.h"

namespace qoio {

namespace {

void noteWriteFailure(DWORD error) {
  SetLastError(error);
  if (error != ERROR_SUCCESS)
    qoErrorSetSystem(kMsgCannotWriteFile);
  else
    qoErrorSetMsg(kMsgCannotWriteFile);
}

// Shown to the user as the file layer shows it, which empties the error
// state: the operation that fails because of it says why all the same.
bool reportWriteFailure() {
  DWORD error = GetLastError();
  noteWriteFailure(error);
  qoErrorShowFileFailure(QueryAppTopWindow());
  noteWriteFailure(error);
  return false;
}

}  // namespace

// Positioned reads and writes leave the handle's position alone.
namespace {

using PositionedRead = BOOL (*)(HFILE, int64_t, void*, DWORD, DWORD*);

bool readWith(PositionedRead read, HFILE file, int64_t pos, void* buffer, int count) {
  DWORD done = 0;
  if (!read(file, pos, buffer, static_cast<DWORD>(count), &done)) {
    qoErrorSetSystem(kMsgCannotReadFile);
    qoErrorShowFileFailure(QueryAppTopWindow());
    return false;
  }
  if (done == static_cast<DWORD>(count)) return true;
  qoErrorSetMsg(kMsgCannotReadFile);
  return false;
}

}  // namespace

bool readAt(HFILE file, int64_t pos, void* buffer, int count) { return readWith(qoplat::readFileAt, file, pos, buffer, count); }

bool readMappedAt(HFILE file, int64_t pos, void* buffer, int count) {
  return readWith(qoplat::readMappedAt, file, pos, buffer, count);
}

bool writeAt(HFILE file, int64_t pos, const void* data, int count) {
  DWORD done = 0;
  if (qoplat::writeFileAt(file, pos, data, static_cast<DWORD>(count), &done) && done == static_cast<DWORD>(count))
    return true;
  return reportWriteFailure();
}

bool flushFile(HFILE file) { return FlushFileBuffers(file) || reportWriteFailure(); }

bool fileExistsQuiet(const char* name) {
  qoErrorStop();
  bool exists = qoIsFile(name) != 0;
  qoErrorStart();
  return exists;
}

namespace {

bool renameOver(const char* target, const char* source, bool durable) {
  cString from, to;
  std::string hostTo;
  bool named = qoResolveAlias(source, from) && qoResolveAlias(target, to) && qoplat::hostPathOf(to, hostTo);
  // One rename puts the new file in place: at no moment is the name
  // missing or the old and new contents mixed.
  if (named && MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING)) {
    // The new file holds the name from here on, whatever the flush of the
    // folder gives: its failure is shown, and the caller goes on with the
    // new file, as it must.
    if (durable && !qoplat::syncFolderOf(hostTo)) {
      qoErrorSetSystem(kMsgCannotWriteFile);
      qoErrorSetFile(target);
      qoErrorShowFileFailure(QueryAppTopWindow());
    }
    return true;
  }
  cString text(kMsgCannotRenameFile);
  text << "\n" << source << "\n--> " << target;
  qoErrorSetSystem(text);
  return false;
}

}  // namespace

bool replaceFile(const char* target, const char* source) { return renameOver(target, source, true); }

bool syncFolderOf(const char* name) {
  cString resolved;
  std::string host;
  if (qoResolveAlias(name, resolved) && qoplat::hostPathOf(resolved, host) && qoplat::syncFolderOf(host)) return true;
  qoErrorSetSystem(kMsgCannotWriteFile);
  qoErrorSetFile(name);
  return false;
}

void syncFolderOfQuietly(const char* name) {
  qoErrorStop();
  syncFolderOf(name);
  qoErrorStart();
}

bool replaceWorkFile(const char* target, const char* source) { return renameOver(target, source, false); }

bool hostFolderOf(const char* name, std::string& folder) {
  cString resolved;
  std::string host;
  qoErrorStop();
  bool mapped = qoResolveAlias(name, resolved) && qoplat::hostPathOf(resolved, host);
  qoErrorStart();
  if (mapped) folder = host.substr(0, host.rfind('/') + 1);
  return mapped;
}

bool renameDurable(const char* from, const char* to, const char* noted) {
  std::string left, entered;
  bool oneFolder = hostFolderOf(from, left) && hostFolderOf(to, entered) && left == entered;
  if (syncFolderOf(to) && (oneFolder || syncFolderOf(from))) return true;
  qoErrorSetFile(noted);
  return false;
}

}  // namespace qoio
