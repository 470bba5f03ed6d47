// Exercised by tests/storage/tables/table_name_test.cpp.
#include "storage/files/file_moves.h"

#include <set>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/messages.h"
#include "platform/files/file_api.h"
#include "platform/system/last_error.h"
#include "storage/files/positioned_io.h"

namespace {

constexpr int kAsideTries = 16;

// The drive and folder part of a file's full name.
cString folderOfMoved(const char* name) {
  char full[QO_MAX_PATH];
  full[0] = 0;
  qoMakeFullName(full, name, nullptr, nullptr);
  char folder[QO_MAX_PATH];
  folder[0] = 0;
  qoSplitPath(folder, full, QO_PATH_DRIVE_FOLDER);
  return cString(folder);
}

}  // namespace

bool cFileMoves::move(const char* from, const char* to) {
  qoErrorStop();
  bool moved = qoRenameFile(from, to) != 0;
  if (!moved) lastError = GetLastError();
  qoErrorStart();
  if (moved) moves.push_back({cString(from), cString(to)});
  return moved;
}

bool cFileMoves::moveAside(const char* from) {
  // The aside name lies in the file's own folder, so that the move is a
  // rename on one file system.
  cString folder = folderOfMoved(from);
  for (int i = 0; i < kAsideTries; ++i) {
    char aside[QO_MAX_PATH];
    aside[0] = 0;
    _GetTempFileName(aside, folder, "~DL");
    if (!aside[0]) break;
    if (move(from, aside)) return true;
    if (lastError != ERROR_ALREADY_EXISTS) return false;
  }
  return false;
}

bool cFileMoves::namesDurable() {
  // A file of each folder names the folder to flush; the folders are told
  // apart as the disk knows them (names may differ in separators or case).
  std::set<std::string> folders;
  std::vector<cString> named;
  for (const Move& m : moves)
    for (const cString* name : {&m.from, &m.to}) {
      std::string folder;
      if (!qoio::hostFolderOf(*name, folder)) folder = std::string(*name);
      if (folders.insert(folder).second) named.push_back(*name);
    }
  for (const cString& name : named) {
    qoErrorStop();
    bool synced = qoio::syncFolderOf(name);
    if (!synced) lastError = GetLastError();
    qoErrorStart();
    if (!synced) return false;
  }
  madeDurable = true;
  return true;
}

void cFileMoves::undo() {
  qoErrorStop();
  for (auto m = moves.rbegin(); m != moves.rend(); ++m)
    if (qoio::fileExistsQuiet(m->to)) qoRenameFile(m->to, m->from);
  // Names that reached the disk go back there too: otherwise a power cut
  // could bring back what was undone. The failure told stays the first.
  if (madeDurable) {
    unsigned long cause = lastError;
    namesDurable();
    lastError = cause;
  }
  qoErrorStart();
  moves.clear();
  madeDurable = false;
}

int cFileMoves::fail(const char* message, const char* file) {
  undo();
  SetLastError(static_cast<DWORD>(lastError));
  qoErrorSetSystem(message);
  qoErrorSetFile(file);
  return 0;
}

int cFileMoves::dropAside(const char* message, const char* file, DeletionFlush flush) {
  if (moves.empty()) return 1;
  qoErrorStop();
  bool gone = DeleteFileA(moves.back().to) != 0;
  if (!gone) lastError = GetLastError();
  qoErrorStart();
  if (!gone) return fail(message, file);
  for (auto m = moves.rbegin() + 1; m != moves.rend(); ++m) _DeleteFile(m->to);
  // The deletions reach the disk in one flush of each folder before the
  // return: a power cut must not bring back what was reported deleted.
  // The files are gone whatever the flush gives; its failure is told.
  bool durable = flush == DeletionFlush::ByCaller || namesDurable();
  moves.clear();
  madeDurable = false;
  if (durable) return 1;
  SetLastError(static_cast<DWORD>(lastError));
  qoErrorSetSystem(kMsgCannotWriteFile);
  qoErrorSetFile(file);
  return 0;
}
